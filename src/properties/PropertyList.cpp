#include "PropertyList.h"

#include <algorithm>

#include "properties/EntryKinds.h"

namespace melvort {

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
    Declarations_.push_back(std::make_unique<TDeclaration>());
    return *Declarations_.back();
}

void TPropertyList::AddRows(TEEListing& listing) const {
    for (const auto& declaration : Declarations_) {
        if (!declaration->MakeRow) {
            continue;
        }
        TEEEintrag* row = declaration->MakeRow(listing);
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
