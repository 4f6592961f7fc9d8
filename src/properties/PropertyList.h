#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QStringList>

#include "core/FileEntries.h"
#include "core/FileLoad.h"
#include "properties/PropertyEditor.h"

namespace melvort {

// The source texts of a list's items, one per item.
using TSourceList = std::vector<const char*>;

// A numbered source text ("Leuchtfarbe (=%1)"): Number fills its %1.
struct TNumberedSource {
    const char* Source;
    int Number;
};

// The source texts a row was made with, so that its labels, check boxes and lists can be set
// anew in another language.
struct TRowSources {
    std::vector<const char*> Texts = {};
    std::vector<TSourceList> Lists = {};
    std::vector<TNumberedSource> Numbered = {};
};

namespace row_texts {
inline QString Shown(const char* context, const char* source) {
    return QCoreApplication::translate(context, source);
}
inline QStringList Shown(const char* context, const TSourceList& sources) {
    QStringList shown;
    for (const char* source : sources) {
        shown.append(QCoreApplication::translate(context, source));
    }
    return shown;
}
inline QString Shown(const char* context, const TNumberedSource& numbered) {
    return QCoreApplication::translate(context, numbered.Source).arg(numbered.Number);
}
template <class A>
const A& Shown(const char*, const A& argument) {
    return argument;
}
inline void Collect(TRowSources& sources, const char* source) {
    sources.Texts.push_back(source);
}
inline void Collect(TRowSources& sources, const TSourceList& list) {
    sources.Lists.push_back(list);
}
inline void Collect(TRowSources& sources, const TNumberedSource& numbered) {
    sources.Numbered.push_back(numbered);
}
template <class A>
void Collect(TRowSources&, const A&) {}
}  // namespace row_texts

// Gives the labels, check boxes and lists of `row` that show one of `sources` (translated in
// `context`) that source text, and has the row set them anew on a change of language.
void MarkSourceTexts(TEEEintrag& row, const char* context, const TRowSources& sources);

// The properties of one class, each declared once: its accessors, its row of the property
// listing and its keys of the file section. Declarations are written in the listing's order;
// each key carries its place in the section, so that the two orders, which differ, both come
// from the one list. Keys of the same place keep the order they were declared in.
//
//   using C = TKXNumericDisp;
//   list.SetTextContext("melvort::TKXNumericDisp");
//   list.Title(QT_TRANSLATE_NOOP("melvort::TKXNumericDisp", "Numerische Digitalanzeige"));
//   list.Line();
//   list.Property(Bind<C>(&C::GetDecimal, &C::SetDecimal))
//       .Row<TEEEIntFeld>(QT_TRANSLATE_NOOP("melvort::TKXNumericDisp", "Nachkommastellen"))
//       .Key<TFLEInteger>(8, "decimal");
//
// The texts a row shows are German source texts, marked for lupdate with QT_TRANSLATE_NOOP in
// the context the list is set to (the class that declares them, as above): Title, Description
// and Row take a `const char*` (or a TSourceList for a list's items, a TNumberedSource) as a
// source text, show it translated and set it anew when the language changes. A QString is
// shown as it is.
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

    // The context the following source texts are translated in; returns the one before, so
    // that a group declared for several classes can set its own and give it back.
    const char* SetTextContext(const char* context);
    const char* TextContext() const { return context_; }

    // Sets the list's text context for a group's declarations and gives the one before back.
    class TContextScope {
      public:
        TContextScope(TPropertyList& list, const char* context)
            : list_(list), before_(list.SetTextContext(context)) {}
        ~TContextScope() { list_.SetTextContext(before_); }
        TContextScope(const TContextScope&) = delete;
        TContextScope& operator=(const TContextScope&) = delete;

      private:
        TPropertyList& list_;
        const char* before_;
    };

    // Rows without a key.
    void Title(const char* source);
    void Title(const QString& title);
    void Line();
    void Description(int height, const char* source);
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
    const char* context_ = "melvort::TPropertyList";
};

template <class... V>
class TPropertyList::TProperty {
  public:
    TProperty(TDeclaration& declaration, const char* context, TAccessor<V>... accessors)
        : Declaration_(declaration), context_(context), Accessors_(std::move(accessors)...) {}

    // The property's row: new R(listing, arguments..., accessors...), each source text among the
    // arguments translated.
    template <class R, class... A>
    TProperty& Row(A... arguments) {
        Declaration_.MakeRow = [context = context_,
                                arguments = std::make_tuple(std::move(arguments)...),
                                accessors = Accessors_](TEEListing& listing) -> TEEEintrag* {
            TEEEintrag* row = std::apply(
                [&](auto&&... all) -> TEEEintrag* {
                    return std::apply(
                        [&](auto&&... access) -> TEEEintrag* {
                            return new R(listing, row_texts::Shown(context, all)..., access...);
                        },
                        accessors);
                },
                arguments);
            TRowSources sources;
            std::apply([&](auto&&... all) { (row_texts::Collect(sources, all), ...); }, arguments);
            MarkSourceTexts(*row, context, sources);
            return row;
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
    const char* context_;
    std::tuple<TAccessor<V>...> Accessors_;
};

template <class... V>
TPropertyList::TProperty<V...> TPropertyList::Property(TAccessor<V>... accessors) {
    return TProperty<V...>(Declare(), context_, std::move(accessors)...);
}

}  // namespace melvort
