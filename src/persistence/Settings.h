#pragma once

#include <cstdint>
#include <functional>

#include "core/FileObject.h"

namespace melvort {

class TFileLoad;
class TFLSet;

// The general settings of a project: whether compile states are shown, whether the console
// is active and whether a lost device is waited for. The options live where they are used;
// this object only reaches them through the hooks the main window sets, for the "KXGENERAL"
// section.
class TSettings : public TFileObject {
  public:
    std::function<bool()> GetShowCompileState;
    std::function<void(bool)> SetShowCompileState;
    std::function<bool()> GetConsoleActive;
    std::function<void(bool)> SetConsoleActive;

    bool ShowCompileState() const { return GetShowCompileState ? GetShowCompileState() : true; }
    void ApplyShowCompileState(bool on) {
        if (SetShowCompileState) {
            SetShowCompileState(on);
        }
    }
    bool ConsoleActive() const { return GetConsoleActive ? GetConsoleActive() : false; }
    void ApplyConsoleActive(bool on) {
        if (SetConsoleActive) {
            SetConsoleActive(on);
        }
    }

    // "Automatisch wieder verbinden". Files from before this option lack its key: reading a
    // "KXGENERAL" section first puts it back to its default, so they load with that.
    static constexpr bool kAutoReconnectDefault = true;
    std::function<bool()> GetAutoReconnect;
    std::function<void(bool)> SetAutoReconnect;
    bool AutoReconnect() const {
        return GetAutoReconnect ? GetAutoReconnect() : kAutoReconnectDefault;
    }
    void ApplyAutoReconnect(bool on) {
        if (SetAutoReconnect) {
            SetAutoReconnect(on);
        }
    }

    // The refresh tick's interval in ms ("Aktualisierung"). Files without its key load with
    // the default, and the default is not written, so such files stay as they were.
    static constexpr int kRefreshIntervalDefault = 400;
    std::function<int()> GetRefreshInterval;
    std::function<void(int)> SetRefreshInterval;
    int RefreshInterval() const {
        return GetRefreshInterval ? GetRefreshInterval() : kRefreshIntervalDefault;
    }
    void ApplyRefreshInterval(int32_t ms) {
        if (SetRefreshInterval) {
            SetRefreshInterval(ms);
        }
    }

    // Puts the options whose keys older files lack back to their defaults; reading a
    // "KXGENERAL" section starts with it, so such a section gives the defaults.
    void ApplyNewerKeyDefaults();

    // Registers the "KXGENERAL" section; reading it fills this object.
    TFLSet& BuildFileSet(TFileLoad& fileLoad);
};

}  // namespace melvort
