#pragma once
// The headless main window with the panel of its layout, and a fresh panel placed as the Restore command places it.

#include "paneldesc/components/Application.h"
#include "paneldesc/components/Panel.h"
#include "paneldesc/core/Stream.h"
#include "paneldesc/streaming/ReadComponent.h"
#include "paneldesc/streaming/WriteComponent.h"
#include "paneldesc/window/PanelCommands.h"
#include "paneldesc/window/Unit1.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

class PanelFixture : public ::testing::Test {
protected:
    // Frees the window's panel and places a fresh one, owned by the window.
    TPanel& FreshPanel() {
        DiscardPanel(*Form);
        return PlaceFreshPanel(*Form);
    }

    static std::string Written(TPanel& panel);
    static void Apply(std::string_view bytes, TPanel& panel) {
        TMemoryStream stream;
        LoadStream(stream, bytes);
        ReadComponent(stream, panel);
    }

    TApplication App;
    TForm1* Form = new TForm1(&App);
};

inline std::string PanelFixture::Written(TPanel& panel) {
    TMemoryStream stream;
    WriteComponent(stream, panel);
    return StreamBytes(stream);
}
