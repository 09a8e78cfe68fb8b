// The Save command.
#include "PanelCommands.h"

#include "Unit1.h"

#include "description/BinaryToText.h"
#include "description/WriteComponent.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/Stream.h"

#include <memory>

void SavePanelCommand(TForm1& form) {
    TPanel* panel = form.Panel1;
    auto binary = std::make_unique<TMemoryStream>();
    auto text = std::make_unique<TMemoryStream>();
    // Thrown before anything is written, so an existing file keeps its content.
    if (!panel) throw EInvalidOperation(Format(Messages::SNoPanelToSave, {"Panel1"}));
    WriteComponent(*binary, *panel);
    // Writing left the position at the end; the converter reads from the current one, so without
    // this it would find no data.
    binary->SetPosition(0);
    ConvertBinaryToText(*binary, *text);
    text->SaveToFile(DescriptionFileName);
}
