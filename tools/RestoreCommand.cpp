#include "RestoreCommand.h"

#include "paneldesc/components/Application.h"
#include "paneldesc/core/Stream.h"
#include "paneldesc/streaming/WriteComponent.h"
#include "paneldesc/textwriter/BinaryToText.h"
#include "paneldesc/window/PanelCommands.h"
#include "paneldesc/window/Unit1.h"

// The steps of the Restore command on a window in its design state, without the file, the memo and the pause:
// the window's panel is freed, a fresh panel owned by the window is placed in it, the text is converted and
// applied. The panel is then described again, whatever name it got.
void RunRestoreCommand(TStream& input, TStream& output) {
    TApplication application;
    auto* form = new TForm1(&application);
    DiscardPanel(*form);
    TPanel& panel = PlaceFreshPanel(*form);
    ApplyDescriptionText(input, panel);

    TMemoryStream description;
    WriteComponent(description, panel);
    description.SetPosition(0);
    ConvertBinaryToText(description, output);
}
