/*
 * Builds the main form and its peers afresh for each test but leaves the window hidden. A derived
 * SetUp has to run this one first, because Form and Window are null until then, and ShowWindow has
 * to come before anything that needs the keyboard focus.
 */
#pragma once
// The main window built from its stored layout with its on-screen peers, for the tests of the Qt side.

#include "paneldesc/window/Unit1.h"

#include "paneldesc/qt/ButtonPeer.h"
#include "paneldesc/qt/Conversions.h"
#include "paneldesc/qt/Fonts.h"
#include "paneldesc/qt/FormPeer.h"
#include "paneldesc/qt/MemoPeer.h"
#include "paneldesc/qt/PanelPeer.h"
#include "paneldesc/qt/QtApplication.h"
#include "paneldesc/qt/TrappingApplication.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class TWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cast result is dereferenced at once, so the running qApp has to be the
        // TTrappingApplication made in main.
        Application = std::make_unique<TQtApplication>(*qobject_cast<TTrappingApplication*>(qApp));
        TScreenMetrics metrics;
        metrics.PixelsPerInch = ScreenPixelsPerInch();
        metrics.MeasureTextHeight = [](const TFont& font) { return PlatformTextHeight(ToQFont(font)); };
        Application->CreateForm(Form, metrics);
        CreatePeers(*Form);
        Window = dynamic_cast<TFormPeer*>(TControlPeer::Find(*Form));
        ASSERT_NE(Window, nullptr);
    }
    void TearDown() override {
        Application.reset();
        // Form is a plain pointer, cleared so that it does not outlive the application object's
        // form.
        Form = nullptr;
    }
    void ShowWindow() {
        Window->ShowFirstTime();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
    }
    // Gives null both for a null control and for one without a peer.
    static QWidget* WidgetOf(const TControl* control) {
        TControlPeer* peer = control != nullptr ? TControlPeer::Find(*control) : nullptr;
        return peer != nullptr ? &peer->Widget() : nullptr;
    }
    // The control whose widget has the keyboard focus, or null.
    static TControl* FocusedControl() {
        TControlPeer* peer = TControlPeer::OfWidget(QApplication::focusWidget());
        return peer != nullptr ? peer->Control() : nullptr;
    }
    static bool AtDensity(int dpi) { return ScreenPixelsPerInch() == dpi; }

    std::unique_ptr<TQtApplication> Application;
    TForm1* Form = nullptr;
    TFormPeer* Window = nullptr;
};
