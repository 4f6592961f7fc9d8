#include "SheetSwitcher.h"

#include "elements/TabLeiste.h"
#include "elements/UiPost.h"

namespace melvort {

TSheetSwitcher::TSheetSwitcher(TTabLeiste& strip) : strip_(strip) {
    // Connected after the sheet operations, so these run once the sheets have followed.
    connect(&strip, &TTabLeiste::OnChange, this, [this] { Publish(); });
    connect(&strip, &TTabLeiste::OnAdd, this, [this] { Publish(); });
    connect(&strip, &TTabLeiste::OnDelete, this, [this] { Publish(); });
    connect(&strip, &TTabLeiste::OnMove, this, [this] { Publish(); });
    Publish();
    SetSheetSwitch(this);
}

TSheetSwitcher::~TSheetSwitcher() {
    SetSheetSwitch(nullptr);
}

void TSheetSwitcher::Publish() {
    count_.store(strip_.TabCount(), std::memory_order_relaxed);
    shown_.store(strip_.ActiveIndex() + 1, std::memory_order_relaxed);
}

int TSheetSwitcher::SheetCount() const {
    return count_.load(std::memory_order_relaxed);
}

int TSheetSwitcher::ShownSheet() const {
    return shown_.load(std::memory_order_relaxed);
}

void TSheetSwitcher::ShowSheet(int number) {
    // Queued also from the user-interface thread: the evaluation asking for it runs under the
    // decode lock, and switching sheets must not happen inside it.
    PostToUserInterface(this, [this, number] { strip_.SelectTab(number - 1); });
}

}  // namespace melvort
