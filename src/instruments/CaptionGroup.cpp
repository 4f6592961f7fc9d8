/*
 * Turns the accessors of a caption group into property rows, each pairing a text with the flag
 * that shows it and giving both a key. Key names the first accessor of a row and KeyOf<1> the
 * second, at the places TextsAt and FlagsAt. The row methods open the text context themselves, so
 * they work when called on their own as well as through Declare.
 */
#include "CaptionGroup.h"

#include "elements/Element.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"

namespace melvort {

void TCaptionGroup::Declare(TPropertyList& list) const {
    const TPropertyList::TContextScope texts(list, "melvort::TCaptionGroup");
    DeclareName(list);
    // Tests whether the accessor is bound, not whether the flag is set. DenomAndInput leaves Unit
    // unbound, so its group gets two rows.
    if (ShowSource) {
        DeclareInput(list);
    }
    if (Unit) {
        DeclareUnit(list);
    }
}

void TCaptionGroup::DeclareName(TPropertyList& list) const {
    const TPropertyList::TContextScope texts(list, "melvort::TCaptionGroup");
    list.Property(TKXElement::DenomAccess(), ShowName)
        .Row<TEEEZeichenUAuswahl>(QT_TRANSLATE_NOOP("melvort::TCaptionGroup", "Name"),
                                  QT_TRANSLATE_NOOP("melvort::TCaptionGroup", "Zeigen"))
        .Key<TFLEString>(TextsAt, "denom")
        .KeyOf<1, TFLEBool>(FlagsAt, ShowNameKey);
}

void TCaptionGroup::DeclareInput(TPropertyList& list) const {
    const TPropertyList::TContextScope texts(list, "melvort::TCaptionGroup");
    list.Property(TKXElement::SourceAccess(), ShowSource)
        .Row<TEEEEingangUAuswahl>()
        .Key<TFLEString>(TextsAt, SourceKey)
        .KeyOf<1, TFLEBool>(FlagsAt, "showSource");
}

void TCaptionGroup::DeclareUnit(TPropertyList& list) const {
    const TPropertyList::TContextScope texts(list, "melvort::TCaptionGroup");
    list.Property(Unit, ShowUnit)
        .Row<TEEEZeichenUAuswahl>(QT_TRANSLATE_NOOP("melvort::TCaptionGroup", "Einheit"),
                                  QT_TRANSLATE_NOOP("melvort::TCaptionGroup", "Zeigen"))
        .Key<TFLEString>(TextsAt, "unit")
        .KeyOf<1, TFLEBool>(FlagsAt, "showUnit");
}

}  // namespace melvort
