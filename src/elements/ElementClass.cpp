/*
 * Keeps the registry of element classes and turns each class's declared properties into listing
 * rows and section keys. Register appends an entry, DeclareProperties fills its property list, and
 * BuildListing and BuildFileSet read that list, so they must run after the declarations. While a
 * section is read, the loader's callback leads back to ElemCreate.
 */
#include "ElementClass.h"

#include "core/FileLoad.h"
#include "elements/Element.h"
#include "elements/Workspace.h"
#include "properties/PropertyEditor.h"
#include "properties/PropertyList.h"

namespace melvort {

TKXElement* TElementClass::ElemCreate() const {
    if (!Create) {
        return nullptr;
    }
    TKXElement* element = Create();
    element->RefreshEditComp();
    return element;
}

void TElementClass::DeclareProperties(const std::function<void(TPropertyList&)>& declare) {
    auto list = std::make_shared<TPropertyList>();
    declare(*list);
    Properties = std::move(list);
}

void TElementClass::BuildListing(TPropertyPanel& panel) {
    Listing = new TEEListing(panel);
    if (Properties) {
        Properties->AddRows(*Listing);
    }
}

void TElementClass::BuildFileSet(TFileLoad& fileLoad) {
    // A section beyond the bounds of its sheet or the project is read into nothing.
    FileSet = &fileLoad.AddSet(SectionName, [this]() -> TFileObject* {
        // The bounds are asked first, because ElemCreate already puts the new element on the
        // current sheet.
        return WS().Bounds.AdmitElement() ? ElemCreate() : nullptr;
    });
    if (Properties) {
        Properties->AddKeys(*FileSet);
    }
}

TElementClasses::TElementClasses() = default;
TElementClasses::~TElementClasses() = default;

TElementClass& TElementClasses::Register(std::string sectionName, QString addCaption) {
    // Each entry has its own heap block, so the returned reference and the pointers captured in
    // callbacks stay valid when classes_ grows.
    auto entry = std::make_unique<TElementClass>();
    entry->SectionName = std::move(sectionName);
    entry->AddCaption = std::move(addCaption);
    classes_.push_back(std::move(entry));
    return *classes_.back();
}

// With duplicate names the first registered class wins.
TElementClass* TElementClasses::Find(std::string_view sectionName) const {
    for (const auto& c : classes_) {
        if (c->SectionName == sectionName) {
            return c.get();
        }
    }
    return nullptr;
}

void TElementClasses::BuildListings(TPropertyPanel& panel) {
    for (const auto& c : classes_) {
        c->BuildListing(panel);
    }
}

void TElementClasses::BuildFileSets(TFileLoad& fileLoad) {
    for (const auto& c : classes_) {
        c->BuildFileSet(fileLoad);
    }
}

}  // namespace melvort
