// The Save command.
#include "paneldesc/window/PanelCommands.h"

#include "paneldesc/window/Unit1.h"

#include "paneldesc/components/Application.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/Stream.h"
#include "paneldesc/streaming/WriteComponent.h"
#include "paneldesc/textwriter/BinaryToText.h"

#include <memory>

// Builds the whole description in memory and touches the file last, so a missing panel or a failed
// conversion leaves an earlier file as it was.
void SavePanelCommand(TForm1& form) {
    TBusyScope busy;
    TPanel* panel = form.Panel1;
    auto binary = std::make_unique<TMemoryStream>();
    auto text = std::make_unique<TMemoryStream>();
    if (!panel) throw EInvalidOperation(Format(Messages::SNoPanelToSave, {"Panel1"}));
    WriteComponent(*binary, *panel);
    // Writing left the position at the end; the conversion reads from the start.
    binary->SetPosition(0);
    ConvertBinaryToText(*binary, *text);
    text->SaveToFile(DescriptionFileName);
}
