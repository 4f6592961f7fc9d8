#pragma once

#include <functional>

namespace melvort {

class TMainForm;

// Switches the program between its five pages when the mode tab bar changes: run, edit,
// console, terminal and interface.
class TSheetSelect {
  public:
    explicit TSheetSelect(TMainForm& form) : form_(form) {}

    void OnChange(int index);

    // The interface page refreshes its port boxes; the console view scrolls to its end.
    std::function<void()> RefreshPortBoxes;
    std::function<void()> PrepareInterfacePage;
    std::function<void()> ScrollConsoleToEnd;
    std::function<void()> HideChannelList;

  private:
    enum class View { Run, Console, Terminal, Interface };
    void ShowOnly(View view);
    void Call(const std::function<void()>& hook) const {
        if (hook) {
            hook();
        }
    }

    TMainForm& form_;
};

}  // namespace melvort
