/*
 * Links an item count to what the user sees and what gets written. An input value is mapped to one
 * of the items in use, and the rows and keys numbered above the count are hidden or disabled. The
 * count's own row and key call their follow function before the base class handles the count, so
 * rows and keys already fit the object at hand.
 */
#include "NumberedItems.h"

#include <algorithm>

#include "core/FileLoad.h"
#include "properties/PropertyEditor.h"

namespace melvort {
namespace {

// Values just above a whole number still select it; only a real step beyond takes the next.
constexpr double kSelectTolerance = 0.000001;

}  // namespace

int32_t ClampItemCount(int32_t count) {
    return std::clamp(count, 1, kMaxNumberedItems);
}

int32_t ItemForValue(double value, int32_t count) {
    const double d = value - kSelectTolerance;
    for (int32_t i = 0; i < count; ++i) {
        // With count 3, a value of 1.0 gives d = 0.999999 and item 1, 1.4 gives item 2, and 7
        // leaves the loop for item 3.
        if (d < i) {
            return i;
        }
    }
    return count;
}

void ShowNumberedRows(TEEListing* listing, int32_t count) {
    if (listing == nullptr) {
        return;
    }
    for (TEEEintrag* row : listing->Entries) {
        if (row->Index >= 2) {
            row->setHidden(row->Index > count);
        }
    }
    if (listing->Panel().ShownListing() == listing) {
        listing->Panel().ArrangeEntries();
    }
}

void EnableNumberedKeys(TFLSet* set, std::string_view prefix, int32_t count) {
    if (set == nullptr) {
        return;
    }
    for (const auto& key : set->Entries()) {
        // The prefix keeps keys of other names out of this, even if they carry an Index too.
        if (key->Index >= 2 && std::string_view(key->Name).starts_with(prefix)) {
            key->Enabled = key->Index <= count;
        }
    }
}

TItemCountRow::TItemCountRow(TEEListing& listing, const QString& title, TFollowItemCount follow,
                             TAccessor<int32_t> accessor)
    : TEEEIntFeld(listing, title, std::move(accessor)), follow_(std::move(follow)) {}

void TItemCountRow::LoadValue(TFileObject& object) {
    follow_(object);
    TEEEIntFeld::LoadValue(object);
}

TItemCountKey::TItemCountKey(std::string name, TFollowItemCount follow, TAccessor<int32_t> access)
    : TFLEInteger(std::move(name), std::move(access)), follow_(std::move(follow)) {}

void TItemCountKey::ToText(TFileObject& object, std::string& out) {
    follow_(object);
    TFLEInteger::ToText(object, out);
}

}  // namespace melvort
