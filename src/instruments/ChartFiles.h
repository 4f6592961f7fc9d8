#pragma once

#include <QString>
#include <functional>
#include <iosfwd>
#include <string>

class QMenu;
class QWidget;

namespace melvort {

// What the menu of a chart's plot does: "Ansicht zurücksetzen", and in run mode "Anhalten"
// or "Fortsetzen" and "Als CSV speichern…".
struct TChartMenu {
    bool Paused = false;
    std::function<void()> Unzoom;
    std::function<void()> Pause;
    std::function<void()> Resume;
    std::function<void()> SaveCsv;
};
// The caller owns the menu.
QMenu* CreateChartMenu(QWidget* owner, const TChartMenu& actions);

// The csv file offered for a chart: its name (or `title` without one) in the project's folder.
QString ProposedCsvPath(const QString& dir, const std::string& chartName, const std::string& title);

// Asks for the csv file (TChartElement::AskCsvFile), offering `proposed`, and saves it through
// `save` with ".csv" added where the name has no suffix.
void AskAndSaveCsv(QWidget* owner, const QString& proposed,
                   const std::function<bool(const QString& path)>& save);

// Writes `path` through `write`; false, and the failure shown (TChartElement::ShowError),
// when the file cannot be written.
bool WriteCsvFile(QWidget* owner, const QString& path,
                  const std::function<void(std::ostream& out)>& write);

}  // namespace melvort
