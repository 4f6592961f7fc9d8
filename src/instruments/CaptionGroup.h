#pragma once

#include <string>

#include "core/Accessors.h"

namespace melvort {

class TPropertyList;

// The caption group of an instrument: the "Name" row, the input row and the "Einheit" row,
// each with its "Zeigen" flag, and their keys. The texts' keys ("denom", "source", "unit")
// take the place TextsAt of the section, the flags' keys the place FlagsAt, each in that
// order. A group without ShowSource has no input row, one without Unit no unit row.
struct TCaptionGroup {
    TAccessor<bool> ShowName{};
    TAccessor<bool> ShowSource{};
    TAccessor<std::string> Unit{};
    TAccessor<bool> ShowUnit{};
    std::string ShowNameKey = "showName";
    std::string SourceKey = "source";
    int TextsAt = 0;
    int FlagsAt = 0;

    // The whole group of an instrument whose accessors carry the usual names (GetShowName,
    // GetShowSource, GetUnit, GetShowUnit and their setters).
    template <class C>
    static TCaptionGroup NameInputAndUnit(int textsAt, int flagsAt) {
        return {.ShowName = Bind<C>(&C::GetShowName, &C::SetShowName),
                .ShowSource = Bind<C>(&C::GetShowSource, &C::SetShowSource),
                .Unit = Bind<C>(&C::GetUnit, &C::SetUnit),
                .ShowUnit = Bind<C>(&C::GetShowUnit, &C::SetShowUnit),
                .TextsAt = textsAt,
                .FlagsAt = flagsAt};
    }
    // The name and the input without a unit, the name's flag saved as "showDenom".
    template <class C>
    static TCaptionGroup DenomAndInput(int textsAt, int flagsAt) {
        return {.ShowName = Bind<C>(&C::GetShowDenom, &C::SetShowDenom),
                .ShowSource = Bind<C>(&C::GetShowSource, &C::SetShowSource),
                .ShowNameKey = "showDenom",
                .TextsAt = textsAt,
                .FlagsAt = flagsAt};
    }

    void Declare(TPropertyList& list) const;
    // The rows on their own, for a class with rows of its own between them.
    void DeclareName(TPropertyList& list) const;
    void DeclareInput(TPropertyList& list) const;
    void DeclareUnit(TPropertyList& list) const;
};

}  // namespace melvort
