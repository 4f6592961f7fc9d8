/*
 * Keeps a class's declarations and replays them later in two orders: AddRows makes the rows as
 * declared, AddKeys makes the file keys sorted by place. Title, Line, Description, Row and Key
 * append a declaration with a closure, and no row or key exists until one of the two Add methods
 * runs it. Rows made from source texts also pass through MarkSourceTexts, which compares the words
 * a child widget shows with the translated sources to learn which source belongs to it, so that a
 * change of language can set it anew.
 */
#include "PropertyList.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>

#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"
#include "properties/Retranslating.h"

namespace melvort {
namespace {

// What a row shows for a source text: translated, its line breaks as a description keeps
// them, a title clipped as the rows clip it.
bool ShowsSource(const QString& shown, const char* context, const char* source) {
    const QString text = QCoreApplication::translate(context, source);
    // An empty translation matches nothing; otherwise it would claim the blank labels of the row.
    return !text.isEmpty() &&
           (shown == text || shown == PlainLines(text) || shown == Clipped(text, kMaxTitle));
}

// The first match wins, plain texts before numbered ones. A widget that matches none keeps the
// marks it already has, if any.
void MarkText(QWidget* widget, const QString& shown, const char* context,
              const TRowSources& sources) {
    for (const char* source : sources.Texts) {
        if (ShowsSource(shown, context, source)) {
            SetSourceText(widget, context, source);
            return;
        }
    }
    // Without a translation, "Leuchtfarbe (=%1)" with Number 3 is compared as "Leuchtfarbe (=3)".
    for (const TNumberedSource& numbered : sources.Numbered) {
        if (shown == row_texts::Shown(context, numbered) ||
            shown == Clipped(row_texts::Shown(context, numbered), kMaxTitle)) {
            SetSourceText(widget, context, numbered.Source, numbered.Number);
            return;
        }
    }
}

bool ListShows(const QComboBox* list, const char* context, const TSourceList& sources) {
    // Equal counts also keep sources[i] in range below.
    if (list->count() != static_cast<int>(sources.size())) {
        return false;
    }
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i) != QCoreApplication::translate(context, sources[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Works on the words shown at this moment, so it must run in the language the row was made in and
// before a setup changes a caption.
void MarkSourceTexts(TEEEintrag& row, const char* context, const TRowSources& sources) {
    for (QLabel* label : row.findChildren<QLabel*>()) {
        MarkText(label, label->text(), context, sources);
    }
    for (QAbstractButton* button : row.findChildren<QAbstractButton*>()) {
        MarkText(button, button->text(), context, sources);
    }
    for (QPlainTextEdit* memo : row.findChildren<QPlainTextEdit*>()) {
        MarkText(memo, memo->toPlainText(), context, sources);
    }
    for (QComboBox* list : row.findChildren<QComboBox*>()) {
        for (const TSourceList& items : sources.Lists) {
            if (ListShows(list, context, items)) {
                SetSourceItems(list, context, items);
                break;
            }
        }
    }
}

// Keeps the pointer, not a copy, so the text must outlive the list; a string literal does.
const char* TPropertyList::SetTextContext(const char* context) {
    const char* before = context_;
    context_ = context;
    return before;
}

void TPropertyList::Title(const char* source) {
    // Copied here because the closure runs later, when context_ may already belong to another
    // group.
    const char* context = context_;
    Row([context, source](TEEListing& listing) {
        auto* row = new TEEETitel(listing, row_texts::Shown(context, source));
        MarkSourceTexts(*row, context, {.Texts = {source}});
        return row;
    });
}

void TPropertyList::Description(int height, const char* source) {
    const char* context = context_;
    Row([height, context, source](TEEListing& listing) {
        auto* row = new TEEEBeschreibung(listing, height, row_texts::Shown(context, source));
        MarkSourceTexts(*row, context, {.Texts = {source}});
        return row;
    });
}

void TPropertyList::Title(const QString& title) {
    Row([title](TEEListing& listing) { return new TEEETitel(listing, title); });
}

void TPropertyList::Line() {
    Row([](TEEListing& listing) { return new TEEELinie(listing); });
}

void TPropertyList::Description(int height, const QString& text) {
    Row([height, text](TEEListing& listing) {
        return new TEEEBeschreibung(listing, height, text);
    });
}

TPropertyList::TDeclaration& TPropertyList::Row(RowMaker make) {
    TDeclaration& declaration = Declare();
    declaration.MakeRow = std::move(make);
    return declaration;
}

TPropertyList::TDeclaration& TPropertyList::Key(int place, KeyMaker make) {
    TDeclaration& declaration = Declare();
    declaration.Keys.push_back({place, std::move(make), {}});
    return declaration;
}

TPropertyList::TDeclaration& TPropertyList::Declare() {
    // The declarations live behind unique_ptr, so references handed out earlier stay valid when
    // the vector grows.
    Declarations_.push_back(std::make_unique<TDeclaration>());
    return *Declarations_.back();
}

void TPropertyList::AddRows(TEEListing& listing) const {
    for (const auto& declaration : Declarations_) {
        // Declarations with keys alone have no row maker.
        if (!declaration->MakeRow) {
            continue;
        }
        TEEEintrag* row = declaration->MakeRow(listing);
        // Set after construction, so a row's constructor can't rely on it; the setups below can
        // see and change it.
        row->Index = declaration->Index;
        for (const auto& setup : declaration->RowSetups) {
            setup(*row);
        }
    }
}

void TPropertyList::AddKeys(TFLSet& set) const {
    struct TPlaced {
        int Place;
        const TDeclaration* Declaration;
        const TDeclaration::TKey* Key;
    };
    std::vector<TPlaced> placed;
    for (const auto& declaration : Declarations_) {
        for (const auto& key : declaration->Keys) {
            placed.push_back({key.Place, declaration.get(), &key});
        }
    }
    // Must be stable: places 8, 3, 8 come out as 3, then the first 8, then the second.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const TPlaced& a, const TPlaced& b) { return a.Place < b.Place; });
    for (const TPlaced& p : placed) {
        TFLEintrag& entry = p.Key->Make(set);
        entry.Index = p.Declaration->Index;
        for (const auto& setup : p.Key->Setups) {
            setup(entry);
        }
    }
}

}  // namespace melvort
