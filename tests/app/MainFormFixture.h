#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/MainForm.h"
#include "app/PageBand.h"
#include "core/NumberText.h"
#include "elements/EditMode.h"
#include "elements/Element.h"
#include "elements/Sheet.h"
#include "elements/TabBar.h"
#include "elements/TabLeiste.h"
#include "elements/Workspace.h"
#include "persistence/DesktopSettings.h"
#include "persistence/RecorderPermission.h"
#include "properties/PropertyEditor.h"

namespace melvort::testing {

// A fresh main window per test, shown on the offscreen platform; messages are collected.
class MainFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDecimalSeparator(',');
        // Each test starts without remembered window state or recent projects.
        TDesktopSettings().Clear();
        form = std::make_unique<TMainForm>();
        form->ShowMessage = [this](const QString& text) { messages << text; };
        // The questions answer at once, as the program did before it asked: changes are
        // discarded and files overwritten. Tests of the questions set their own answers.
        form->Files().AskSaveChanges = [](const QString&) { return TSaveChoice::Discard; };
        form->Files().AskOverwrite = [](const QString&) { return true; };
        // A recorder writing outside the project's folder is not allowed unless a test says.
        form->RecorderPermission().AskWriteOutside = [](const QString&, const QString&) {
            return false;
        };
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        form.reset();
        SetDecimalSeparator('.');
    }

    TElementClass& NumericClass() { return *WS().Classes.Find("KXNUMERICDISP"); }
    TKXElement* AddNumericDisplay() { return NumericClass().ElemCreate(); }
    void SelectMode(int index) { form->ModeBar->SelectTab(index); }
    TSheet& Sheet(int index) { return *WS().SheetList.at(static_cast<size_t>(index)); }
    QString Path(const QString& name) const { return dir.filePath(name); }

    // "Speichern unter" and "Öffnen" with their file dialogs answered by `path`.
    void SaveAs(const QString& path) {
        form->Files().AskSaveFile = [path] { return path; };
        form->Files().SaveProjectAs();
    }
    void Open(const QString& path) {
        form->Files().AskOpenFile = [path] { return path; };
        form->Files().OpenProject();
    }
    static QByteArray ReadAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<TMainForm> form;
    QStringList messages;
    QTemporaryDir dir;
};

}  // namespace melvort::testing
