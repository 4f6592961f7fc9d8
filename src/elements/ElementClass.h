#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace melvort {

class TEEListing;
class TPropertyPanel;
class TFLSet;
class TFileLoad;
class TKXElement;
class TPropertyList;

// One instrument class: its project-file section, its add button and its class-level
// operations. Listing and section schema are built once and live as long as the registry.
class TElementClass {
  public:
    std::string SectionName;
    // Caption of the add button on the edit page.
    QString AddCaption;

    // Creates a new element of the class on the current sheet (at 0, 0), whether or not the
    // sheet has room (see TPanelBounds); the element knows its class when it returns.
    std::function<TKXElement*()> Create;
    // Declares the class's properties once; the listing and the section are built from the
    // declarations.
    void DeclareProperties(const std::function<void(TPropertyList&)>& declare);
    std::shared_ptr<const TPropertyList> Properties;

    TEEListing* Listing = nullptr;
    TFLSet* FileSet = nullptr;

    // The class-level operations: ElemCreate also refreshes the new element's image, so it
    // shows the element as constructed.
    TKXElement* ElemCreate() const;
    // Builds the listing on `panel`, which shows it.
    void BuildListing(TPropertyPanel& panel);
    // Registers the section in `fileLoad`; reading a section of it creates a new element.
    void BuildFileSet(TFileLoad& fileLoad);
};

// The element classes in start-up order.
class TElementClasses {
  public:
    TElementClasses();
    ~TElementClasses();
    TElementClasses(const TElementClasses&) = delete;
    TElementClasses& operator=(const TElementClasses&) = delete;

    TElementClass& Register(std::string sectionName, QString addCaption);
    const std::vector<std::unique_ptr<TElementClass>>& All() const { return classes_; }
    TElementClass* Find(std::string_view sectionName) const;

    // BuildListing and BuildFileSet of every class, in registration order.
    void BuildListings(TPropertyPanel& panel);
    void BuildFileSets(TFileLoad& fileLoad);

  private:
    std::vector<std::unique_ptr<TElementClass>> classes_;
};

// Registers the instrument class T under its SectionName with the add button `addCaption`:
// its create routine, which also tells the new element its class, and T's properties, from
// its DeclareProperties. T befriends this helper, so that stays private to T.
template <class T>
void RegisterInstrument(TElementClasses& classes, QString addCaption) {
    TElementClass& c = classes.Register(T::SectionName, std::move(addCaption));
    c.Create = [&c]() -> TKXElement* {
        T* element = new T();
        element->SetClass(&c);
        return element;
    };
    c.DeclareProperties(&T::DeclareProperties);
}

}  // namespace melvort
