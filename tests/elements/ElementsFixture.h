#pragma once

// A workspace with a run page form, one sheet and the numeric display class, as the program
// has after start-up; edit mode is on unless a test switches it off.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>

#include "core/CompilePass.h"
#include "core/FileLoad.h"
#include "core/NumberText.h"
#include "core/Terminal.h"
#include "elements/EditMode.h"
#include "elements/Element.h"
#include "elements/RunSheet.h"
#include "elements/Sheet.h"
#include "elements/SheetBckgnd.h"
#include "elements/Workspace.h"
#include "instruments/Instruments.h"
#include "instruments/NumericDisp.h"
#include "properties/PropertyEditor.h"

namespace melvort::testing {

class ElementsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDecimalSeparator(',');
        // The run page form and the property panel share one window, as in the program.
        Window = std::make_unique<QWidget>();
        Window->resize(1200, 521);
        Panel = new QWidget(Window.get());
        Panel->setGeometry(800, 0, 400, 521);
        auto* form = new QWidget(Panel);
        Editor.EEInit(Panel, form);
        Editor.ShowMessage = [this](const QString& text) { Messages << text; };
        Ws = std::make_unique<Workspace>(Editor);
        RegisterElementClasses(Ws->Classes);
        Pass = std::make_unique<TCompilePass>(Terminal, *Ws);
        Ws->Terminal = &Terminal;
        Ws->CompilePass = Pass.get();
        QObject::connect(Ws.get(), &Workspace::TabColorChanged,
                         [this](TColor c) { TabColors.push_back(c); });
        Run = new TRunSheet(Window.get());
        Run->resize(800, 521);
        Window->show();
        QApplication::setActiveWindow(Window.get());
        First = CreateFirstSheet();
        Ws->Classes.BuildListings(Editor);
        TSheetBckgnd::BuildListing(Editor);
        Ws->Classes.BuildFileSets(Files);
        EnterEditMode();
    }

    void TearDown() override {
        Editor.Reset();
        Window.reset();
        Ws.reset();
        Pass.reset();
        QApplication::clipboard()->clear();
    }

    // A numeric display created like the add button does, then placed.
    TKXNumericDisp* AddDisplay(int x = 0, int y = 0) {
        TKXElement* e = Ws->Classes.Find(TKXNumericDisp::SectionName)->ElemCreate();
        e->SetLeft(x);
        e->SetTop(y);
        return static_cast<TKXNumericDisp*>(e);
    }

    // Decodes a command as the manual receive field does.
    void Receive(std::string_view command) {
        bool forwarded = false;
        TDecodeLockGuard lock(Terminal.DecodeLock());
        Terminal.Decode(command, nullptr, forwarded);
    }

    static bool ClipboardHoldsElement() {
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        return mime != nullptr && mime->hasFormat(TCopyPaste::MimeType);
    }

    const std::vector<TKXElement*>& Elements() const { return Ws->CurrentSheet->Elements; }

    TTerminal Terminal;
    TFileLoad Files;
    // The property panel, as the main window owns it.
    TPropertyPanel Editor;
    std::unique_ptr<QWidget> Window;
    QWidget* Panel = nullptr;
    std::unique_ptr<Workspace> Ws;
    std::unique_ptr<TCompilePass> Pass;
    TRunSheet* Run = nullptr;
    TSheet* First = nullptr;
    QStringList Messages;
    std::vector<TColor> TabColors;
};

}  // namespace melvort::testing
