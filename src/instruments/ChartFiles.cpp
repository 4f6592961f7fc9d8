/*
 * Builds a chart's menu and takes a csv export from the proposed name to the written file.
 * AskAndSaveCsv gets the path and hands it to the caller's save function, which can end in
 * WriteCsvFile, as TChartElement::SaveCsv does. The file dialog and the error message come from
 * static functions of TChartElement, and both are tested before use because an empty std::function
 * throws when called.
 */
#include "ChartFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <fstream>

#include "core/ChartCsv.h"
#include "elements/Workspace.h"
#include "instruments/ChartElement.h"
#include "properties/QtConvert.h"

namespace melvort {

// Each connection keeps its own copy of its function, so actions may be a temporary; with owner as
// the context, the connections end when it is destroyed.
QMenu* CreateChartMenu(QWidget* owner, const TChartMenu& actions) {
    auto* menu = new QMenu(owner);
    menu->addAction(QCoreApplication::translate("melvort::TChartElement", "Ansicht zurücksetzen"),
                    owner, actions.Unzoom);
    if (!WS().Edit.EditMode) {
        if (actions.Paused) {
            menu->addAction(QCoreApplication::translate("melvort::TChartElement", "Fortsetzen"),
                            owner, actions.Resume);
        } else {
            menu->addAction(QCoreApplication::translate("melvort::TChartElement", "Anhalten"),
                            owner, actions.Pause);
        }
        menu->addAction(QCoreApplication::translate("melvort::TChartElement", "Als CSV speichern…"),
                        owner, actions.SaveCsv);
    }
    return menu;
}

QString ProposedCsvPath(const QString& dir, const std::string& chartName,
                        const std::string& title) {
    const QString name = Q(CsvFileNameFor(chartName, title));
    return dir.isEmpty() ? name : QDir(dir).filePath(name);
}

void AskAndSaveCsv(QWidget* owner, const QString& proposed,
                   const std::function<bool(const QString& path)>& save) {
    const QString path =
        TChartElement::AskCsvFile ? TChartElement::AskCsvFile(owner, proposed) : QString();
    if (path.isEmpty()) {
        return;
    }
    // A folder stays as it is, so the failure names what was chosen.
    save(QFileInfo(path).isDir() ? path : Q(WithCsvSuffix(path.toStdString())));
}

bool WriteCsvFile(QWidget* owner, const QString& path,
                  const std::function<void(std::ostream& out)>& write) {
    // Binary mode writes the line ends as given, without conversion on Windows.
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    if (out) {
        write(out);
        out.close();
    }
    // Tested again after close, which writes out the buffer: a full disk may show only there.
    if (!out) {
        if (TChartElement::ShowError) {
            TChartElement::ShowError(
                owner, QCoreApplication::translate(
                           "melvort::TChartElement",
                           "Fehler beim Speichern: Datei kann nicht geöffnet werden.\n%1")
                           .arg(path));
        }
        return false;
    }
    return true;
}

}  // namespace melvort
