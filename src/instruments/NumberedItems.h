#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/FileEntries.h"
#include "properties/EntryKinds.h"

namespace melvort {

class TEEListing;
class TFLSet;

// The LED and the picture keep up to ten numbered items (colours, picture files) of which the
// first `count` are in use; their rows and keys carry the item's number as Index.
inline constexpr int32_t kMaxNumberedItems = 10;

// Limits an item count to 1 ... 10.
int32_t ClampItemCount(int32_t count);

// The item a value selects among `count` items: 0 for values below 0.000001; i for values
// from i - 1 + 0.000001 up to below i + 0.000001, so values between two whole numbers take
// the higher one; `count` from count - 1 + 0.000001 on, and for NaN.
int32_t ItemForValue(double value, int32_t count);

// Shows the numbered rows 2 ... count of `listing` and hides the higher ones (row 1 always
// shows); the panel closes the gaps when it shows the listing.
void ShowNumberedRows(TEEListing* listing, int32_t count);

// Enables the numbered keys 2 ... count named `prefix` and a number, and disables the higher
// ones, so only the items in use are written.
void EnableNumberedKeys(TFLSet* set, std::string_view prefix, int32_t count);

// Lets an object's numbered rows and keys follow its item count (ShowNumberedRows and
// EnableNumberedKeys for that count).
using TFollowItemCount = std::function<void(TFileObject&)>;

// The count's row ("Anzahl Farben", "Anzahl Bilder"): once it shows an object's count, the
// numbered rows of that many items show. The count's getter stays free of that work.
class TItemCountRow : public TEEEIntFeld {
  public:
    TItemCountRow(TEEListing& listing, const QString& title, TFollowItemCount follow,
                  TAccessor<int32_t> accessor);

    void LoadValue(TFileObject& object) override;

  private:
    TFollowItemCount follow_;
};

// The count's key: before it writes an object's count, the numbered keys of that many items
// are enabled, so that the keys after it write only the items in use.
class TItemCountKey : public TFLEInteger {
  public:
    TItemCountKey(std::string name, TFollowItemCount follow, TAccessor<int32_t> access);
    void ToText(TFileObject& object, std::string& out) override;

  private:
    TFollowItemCount follow_;
};

}  // namespace melvort
