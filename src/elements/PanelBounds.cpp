/*
 * Enforces the limits on elements per sheet, elements per project and sheets per project, and
 * tallies what a load leaves out. MayAddElement and MayAddSheet answer a single request and can
 * word the refusal. Between BeginLoad and EndLoad, AdmitSheet and AdmitElement check each section;
 * outside a load they let everything through. AdmitSheet has to be called before the elements of
 * its sheet, because it decides how they are counted. LeftOutLines turns the tallies into
 * messages.
 */
#include "PanelBounds.h"

#include <QCoreApplication>

#include "elements/Sheet.h"
#include "elements/Workspace.h"

namespace melvort {
namespace {

// The context must equal the one in the callers' QT_TRANSLATE_NOOP marks, or the lookup misses the
// translation and returns the source text.
QString Translated(const char* source) {
    return QCoreApplication::translate("melvort::TPanelBounds", source);
}

size_t ElementCount(const Workspace& ws) {
    size_t count = 0;
    for (const TSheet* sheet : ws.SheetList) {
        count += sheet->Elements.size();
    }
    return count;
}

// A load adds sheets at the end and reads into the last one, so the search starts there.
size_t CurrentSheetIndex(const Workspace& ws) {
    const auto& list = ws.SheetList;
    // The index is unsigned, so it is tested before it is decremented: three sheets are tried as
    // 2, 1, 0, and an empty list skips the loop.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i] == ws.CurrentSheet) {
            return i;
        }
    }
    return 0;
}

QString SheetFullText(const TPanelBounds::TLimits& limits) {
    return Translated(
               QT_TRANSLATE_NOOP("melvort::TPanelBounds", "ein Blatt fasst höchstens %1 Elemente"))
        .arg(limits.ElementsPerSheet);
}

QString ProjectFullText(const TPanelBounds::TLimits& limits) {
    return Translated(QT_TRANSLATE_NOOP("melvort::TPanelBounds",
                                        "ein Projekt fasst höchstens %1 Elemente"))
        .arg(limits.Elements);
}

QString SheetsFullText(const TPanelBounds::TLimits& limits) {
    return Translated(
               QT_TRANSLATE_NOOP("melvort::TPanelBounds", "ein Projekt fasst höchstens %1 Blätter"))
        .arg(limits.Sheets);
}

// "Kein Platz mehr: ein Blatt fasst höchstens 4000 Elemente."
QString Refusal(const QString& reason) {
    return Translated(QT_TRANSLATE_NOOP("melvort::TPanelBounds", "Kein Platz mehr: %1."))
        .arg(reason);
}

}  // namespace

bool TPanelBounds::MayAddElement(const TSheet& sheet, QString* refusal) const {
    QString reason;
    // The sheet is checked before the project, so when both are full the refusal names the sheet.
    // With a limit of 4000, a sheet of 3999 still takes one more and a sheet of 4000 takes none.
    if (sheet.Elements.size() >= Limits.ElementsPerSheet) {
        reason = SheetFullText(Limits);
    } else if (ElementCount(workspace_) >= Limits.Elements) {
        reason = ProjectFullText(Limits);
    } else {
        return true;
    }
    if (refusal != nullptr) {
        *refusal = Refusal(reason);
    }
    return false;
}

bool TPanelBounds::MayAddSheet(QString* refusal) const {
    if (workspace_.SheetList.size() < Limits.Sheets) {
        return true;
    }
    if (refusal != nullptr) {
        *refusal = Refusal(SheetsFullText(Limits));
    }
    return false;
}

void TPanelBounds::BeginLoad() {
    loading_ = true;
    leftOut_.clear();
    inLeftOutSheet_ = false;
    sheetsLeftOut_ = 0;
    elementsOfLeftOutSheets_ = 0;
    projectFull_ = false;
}

void TPanelBounds::EndLoad() {
    // The tallies are kept, so LeftOutLines can still report them until the next BeginLoad clears
    // them.
    loading_ = false;
    inLeftOutSheet_ = false;
    projectFull_ = false;
}

bool TPanelBounds::AdmitSheet() {
    if (!loading_) {
        return true;
    }
    // The first sheet section of a file fills the sheet that is there already.
    inLeftOutSheet_ = !workspace_.ReuseFirstSheet && !MayAddSheet();
    // The flag is set anew for each sheet section, so an admitted sheet ends the counting for a
    // refused one before it.
    if (inLeftOutSheet_) {
        ++sheetsLeftOut_;
    }
    return !inLeftOutSheet_;
}

bool TPanelBounds::AdmitElement() {
    if (!loading_) {
        return true;
    }
    // This comes before any look at CurrentSheet, which is not the refused sheet; its elements
    // would otherwise land on another one.
    if (inLeftOutSheet_) {
        ++elementsOfLeftOutSheets_;
        return false;
    }
    const TSheet* sheet = workspace_.CurrentSheet;
    if (sheet == nullptr) {
        return false;
    }
    if (sheet->Elements.size() >= Limits.ElementsPerSheet) {
        // Tallies go by sheet index rather than name, so sheets of the same name stay apart. An
        // element refused here returns at once and is not counted again under the project limit.
        ++leftOut_[CurrentSheetIndex(workspace_)].sheetFull;
        return false;
    }
    // A load only adds, so a full project stays full; the walk over all sheets is then spared
    // for the rest of a large file.
    projectFull_ = projectFull_ || ElementCount(workspace_) >= Limits.Elements;
    if (projectFull_) {
        ++leftOut_[CurrentSheetIndex(workspace_)].projectFull;
        return false;
    }
    return true;
}

QStringList TPanelBounds::LeftOutLines(
    const std::function<QString(size_t sheetIndex)>& sheetName) const {
    QStringList lines;
    auto line = [&](size_t index, size_t count, const QString& reason) {
        if (count > 0) {
            // In one go: a sheet name holding "%2" stays as it is.
            lines << Translated(QT_TRANSLATE_NOOP("melvort::TPanelBounds",
                                                  "Blatt „%1“: %2 Elemente weggelassen (%3)."))
                         .arg(sheetName(index), QString::number(count), reason);
        }
    };
    for (const auto& [index, left] : leftOut_) {
        line(index, left.sheetFull, SheetFullText(Limits));
        line(index, left.projectFull, ProjectFullText(Limits));
    }
    // Refused sheets share one line: two of them with 5 and 7 elements are reported as 2 sheets
    // with 12 elements.
    if (sheetsLeftOut_ > 0) {
        lines << Translated(QT_TRANSLATE_NOOP(
                                "melvort::TPanelBounds",
                                "%1 weitere Blätter mit zusammen %2 Elementen weggelassen (%3)."))
                     .arg(QString::number(sheetsLeftOut_),
                          QString::number(elementsOfLeftOutSheets_), SheetsFullText(Limits));
    }
    return lines;
}

}  // namespace melvort
