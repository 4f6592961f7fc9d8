#include "ElementClass.h"

#include "core/FileLoad.h"
#include "elements/AnalogDisp.h"
#include "elements/Bargraph.h"
#include "elements/Button.h"
#include "elements/Element.h"
#include "elements/FileRec.h"
#include "elements/InOut.h"
#include "elements/Led.h"
#include "elements/MultiTimeChart.h"
#include "elements/NumericDisp.h"
#include "elements/Picture.h"
#include "elements/RemoteLabel.h"
#include "elements/StringSend.h"
#include "elements/Switch.h"
#include "elements/TimeChart.h"
#include "elements/Workspace.h"
#include "properties/PropertyEditor.h"

namespace melvort {

TKXElement* TElementClass::ElemCreate() const {
    if (!Create) {
        return nullptr;
    }
    TKXElement* element = Create();
    element->RefreshEditComp();
    return element;
}

void TElementClass::BuildListing() {
    Listing = new TEEListing();
    if (AddRows) {
        AddRows();
    }
}

void TElementClass::BuildFileSet(TFileLoad& fileLoad) {
    // A section beyond the bounds of its sheet or the project is read into nothing.
    FileSet = &fileLoad.AddSet(SectionName, [this]() -> TFileObject* {
        return WS().Bounds.AdmitElement() ? ElemCreate() : nullptr;
    });
    if (AddKeys) {
        AddKeys(*FileSet);
    }
}

TElementClasses::TElementClasses() = default;
TElementClasses::~TElementClasses() = default;

TElementClass& TElementClasses::Register(std::string sectionName, QString addCaption) {
    auto entry = std::make_unique<TElementClass>();
    entry->SectionName = std::move(sectionName);
    entry->AddCaption = std::move(addCaption);
    classes_.push_back(std::move(entry));
    return *classes_.back();
}

TElementClass* TElementClasses::Find(std::string_view sectionName) const {
    for (const auto& c : classes_) {
        if (c->SectionName == sectionName) {
            return c.get();
        }
    }
    return nullptr;
}

void TElementClasses::BuildListings() {
    for (const auto& c : classes_) {
        c->BuildListing();
    }
}

void TElementClasses::BuildFileSets(TFileLoad& fileLoad) {
    for (const auto& c : classes_) {
        c->BuildFileSet(fileLoad);
    }
}

// Order of the classes, which is the order of the add buttons: analog gauge, numeric display,
// time chart, multi time chart, remote label, string send, button, switch, LED, file recorder,
// picture, in/out channel, bar graph. Each instrument registers itself at its place in this
// list.
void RegisterElementClasses(TElementClasses& classes) {
    TKXAnalogDisp::Register(classes);
    TKXNumericDisp::Register(classes);
    TKXTimeChart::Register(classes);
    TKXMultiTimeChart::Register(classes);
    TKXRemoteLabel::Register(classes);
    TKXStringSend::Register(classes);
    TKXButton::Register(classes);
    TKXSwitch::Register(classes);
    TKXled::Register(classes);
    TKXFileRec::Register(classes);
    TKXPicture::Register(classes);
    TKXInOut::Register(classes);
    TKXBargraph::Register(classes);
}

}  // namespace melvort
