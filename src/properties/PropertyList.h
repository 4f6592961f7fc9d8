#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/FileEntries.h"
#include "core/FileLoad.h"
#include "properties/PropertyEditor.h"

namespace melvort {

// The properties of one class, each declared once: its accessors, its row of the property
// listing and its keys of the file section. Declarations are written in the listing's order;
// each key carries its place in the section, so that the two orders, which differ, both come
// from the one list. Keys of the same place keep the order they were declared in.
//
//   using C = TKXNumericDisp;
//   list.Title(QStringLiteral("Numerische Digitalanzeige"));
//   list.Line();
//   list.Property(Bind<C>(&C::GetDecimal, &C::SetDecimal))
//       .Row<TEEEIntFeld>(QStringLiteral("Nachkommastellen"))
//       .Key<TFLEInteger>(8, "decimal");
//
// A row kind R is made as new R(listing, arguments..., accessors...), a key kind K as
// set.Add<K>(name, arguments..., accessor) for one accessor of the property (the first unless
// KeyOf names another) or, with KeyOfAll, all of them (a position's x and y).
class TPropertyList {
  public:
    using RowMaker = std::function<TEEEintrag*(TEEListing&)>;
    using KeyMaker = std::function<TFLEintrag&(TFLSet&)>;

    // A declaration's options, applied to the row and keys as they are made.
    struct TDeclaration {
        RowMaker MakeRow;
        int Index = 0;
        std::vector<std::function<void(TEEEintrag&)>> RowSetups;
        struct TKey {
            int Place = 0;
            KeyMaker Make;
            std::vector<std::function<void(TFLEintrag&)>> Setups;
        };
        std::vector<TKey> Keys;
    };

    // Declares a property with one or more accessors; rows and keys follow on the result.
    template <class... V>
    class TProperty;
    template <class... V>
    TProperty<V...> Property(TAccessor<V>... accessors);

    // Rows without a key.
    void Title(const QString& title);
    void Line();
    void Description(int height, const QString& text);
    // A row of any kind made by `make`, for a row that is not a plain property.
    TDeclaration& Row(RowMaker make);
    // A key without a row.
    TDeclaration& Key(int place, KeyMaker make);

    // Makes the rows in `listing`, in declaration order.
    void AddRows(TEEListing& listing) const;
    // Adds the keys to `set` in the order of their places.
    void AddKeys(TFLSet& set) const;

  private:
    TDeclaration& Declare();

    std::vector<std::unique_ptr<TDeclaration>> Declarations_;
};

template <class... V>
class TPropertyList::TProperty {
  public:
    TProperty(TDeclaration& declaration, TAccessor<V>... accessors)
        : Declaration_(declaration), Accessors_(std::move(accessors)...) {}

    // The property's row: new R(listing, arguments..., accessors...).
    template <class R, class... A>
    TProperty& Row(A... arguments) {
        Declaration_.MakeRow = [arguments = std::make_tuple(std::move(arguments)...),
                                accessors = Accessors_](TEEListing& listing) -> TEEEintrag* {
            return std::apply(
                [&listing](auto&&... all) -> TEEEintrag* { return new R(listing, all...); },
                std::tuple_cat(arguments, accessors));
        };
        return *this;
    }

    // A key for the property's first accessor at `place`: set.Add<K>(name, arguments..., first).
    template <class K, class... A>
    TProperty& Key(int place, std::string name, A... arguments) {
        return KeyOf<0, K>(place, std::move(name), std::move(arguments)...);
    }

    // A key for the property's accessor number I.
    template <size_t I, class K, class... A>
    TProperty& KeyOf(int place, std::string name, A... arguments) {
        auto accessor = std::get<I>(Accessors_);
        Declaration_.Keys.push_back(
            {place,
             [name = std::move(name), arguments = std::make_tuple(std::move(arguments)...),
              accessor](TFLSet& set) -> TFLEintrag& {
                 return std::apply(
                     [&](auto&&... all) -> TFLEintrag& {
                         return set.Add<K>(name, all..., accessor);
                     },
                     arguments);
             },
             {}});
        return *this;
    }

    // A key for all the property's accessors together.
    template <class K>
    TProperty& KeyOfAll(int place, std::string name) {
        Declaration_.Keys.push_back(
            {place,
             [name = std::move(name), accessors = Accessors_](TFLSet& set) -> TFLEintrag& {
                 return std::apply(
                     [&](auto&&... all) -> TFLEintrag& { return set.Add<K>(name, all...); },
                     accessors);
             },
             {}});
        return *this;
    }

    // The number the row and the keys publish before their accessors run.
    TProperty& Index(int index) {
        Declaration_.Index = index;
        return *this;
    }

    // Runs `setup` on the row once it is made (a colour, a hidden row, a changed caption).
    template <class R = TEEEintrag, class F>
    TProperty& OnRow(F setup) {
        Declaration_.RowSetups.push_back([setup](TEEEintrag& row) { setup(static_cast<R&>(row)); });
        return *this;
    }

    // Runs `setup` on the last declared key once it is made (WrittenFor, AbsentValue, Enabled).
    template <class K = TFLEintrag, class F>
    TProperty& OnKey(F setup) {
        Declaration_.Keys.back().Setups.push_back(
            [setup](TFLEintrag& key) { setup(static_cast<K&>(key)); });
        return *this;
    }

  private:
    TDeclaration& Declaration_;
    std::tuple<TAccessor<V>...> Accessors_;
};

template <class... V>
TPropertyList::TProperty<V...> TPropertyList::Property(TAccessor<V>... accessors) {
    return TProperty<V...>(Declare(), std::move(accessors)...);
}

}  // namespace melvort
