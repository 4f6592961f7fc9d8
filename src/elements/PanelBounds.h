#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <map>

namespace melvort {

class TSheet;
class Workspace;

// How large a panel may grow, and what a project read from a file left out to stay within.
//
// Elements of one sheet are sibling widgets, and Qt paints overlapping siblings by recursing
// once per sibling (QWidgetPrivate::paintSiblingsRecursive). Numeric displays stacked at one
// place (the default position) on the edit page, with the default 8 MB main stack: the
// release build painted 28 000 and crashed at 30 000; under AddressSanitizer 26 000 held and
// 30 000 overflowed the stack. The bound per sheet stays about seven times below. The bounds of
// the project keep a file of 10 MB within about half a gigabyte and two seconds of reading
// (10 000 time charts, the heaviest elements, on three sheets).
class TPanelBounds {
  public:
    static constexpr size_t kMaxElementsPerSheet = 4000;
    static constexpr size_t kMaxSheets = 500;
    static constexpr size_t kMaxElements = 10000;

    // Counts the sheets and elements of `workspace`, which holds these bounds.
    explicit TPanelBounds(const Workspace& workspace) : workspace_(workspace) {}

    // The bounds in force; tests lower them to show their effect on small panels.
    struct TLimits {
        size_t ElementsPerSheet = kMaxElementsPerSheet;
        size_t Sheets = kMaxSheets;
        size_t Elements = kMaxElements;
    };
    TLimits Limits;

    // Whether one more element may be placed on `sheet` now; otherwise why not, in words.
    bool MayAddElement(const TSheet& sheet, QString* refusal = nullptr) const;
    bool MayAddSheet(QString* refusal = nullptr) const;

    // Reading a project: the sections GetItem gives no object to are left out and counted
    // here, per sheet. A left-out sheet takes the elements that follow it along. Outside a
    // load (undo rebuilding elements through GetItem) everything is admitted: what it brings
    // back was within the bounds.
    void BeginLoad();
    // The counts stay for LeftOutLines.
    void EndLoad();
    // Whether the sheet section being read gets a sheet.
    bool AdmitSheet();
    // Whether the element section being read gets an element on the current sheet.
    bool AdmitElement();
    bool LeftOutAny() const { return !leftOut_.empty() || sheetsLeftOut_ > 0; }
    // What was left out, one German line per sheet (named by `sheetName` from its index in
    // the sheet list) and one for the sheets; empty if nothing was.
    QStringList LeftOutLines(const std::function<QString(size_t sheetIndex)>& sheetName) const;

  private:
    struct TLeftOut {
        size_t sheetFull = 0;
        size_t projectFull = 0;
    };
    const Workspace& workspace_;
    // Indexes in the sheet list, which a load only appends to, with what each lost.
    std::map<size_t, TLeftOut> leftOut_;
    bool loading_ = false;
    bool inLeftOutSheet_ = false;
    size_t sheetsLeftOut_ = 0;
    size_t elementsOfLeftOutSheets_ = 0;
    bool projectFull_ = false;
};

}  // namespace melvort
