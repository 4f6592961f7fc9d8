#pragma once

#include <QObject>
#include <atomic>

#include "core/Interpreter.h"

namespace melvort {

class TTabLeiste;

// What the "sheet" function of an input sees of the sheets. It runs in the thread that
// decodes, so it reads the number of sheets and the shown sheet as the user-interface thread
// last published them, and a switch it asks for is carried out in the user-interface thread
// by selecting the sheet's tab.
class TSheetSwitcher : public QObject, public TSheetSwitch {
  public:
    // Follows the tabs of `strip` and installs itself as the hook of "sheet".
    explicit TSheetSwitcher(TTabLeiste& strip);
    // Uninstalls the hook; no receive thread may be running then.
    ~TSheetSwitcher() override;

    // Takes the number of tabs and the selected one from the strip again. The strip's signals
    // do this by themselves; a reset of the strip, which sends none, needs the call.
    void Publish();

    int SheetCount() const override;
    int ShownSheet() const override;
    void ShowSheet(int number) override;

  private:
    TTabLeiste& strip_;
    std::atomic<int> count_{1};
    std::atomic<int> shown_{1};
};

}  // namespace melvort
