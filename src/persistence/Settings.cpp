/*
 * Ties a project's general options to their keys in the file, through accessors that forward to
 * the hooks. The section's factory returns this object instead of a new one, so reading changes
 * the live options.
 */
#include "Settings.h"

#include "core/Accessors.h"
#include "core/FileLoad.h"

namespace melvort {

void TSettings::ApplyNewerKeyDefaults() {
    ApplyAutoReconnect(kAutoReconnectDefault);
    ApplyRefreshInterval(kRefreshIntervalDefault);
}

TFLSet& TSettings::BuildFileSet(TFileLoad& fileLoad) {
    TFLSet& set = fileLoad.AddSet("KXGENERAL", [this]() -> TFileObject* {
        ApplyNewerKeyDefaults();
        return this;
    });
    set.AddBool("showCompileState",
                Bind<TSettings>(&TSettings::ShowCompileState, &TSettings::ApplyShowCompileState));
    set.AddBool("consoleActive",
                Bind<TSettings>(&TSettings::ConsoleActive, &TSettings::ApplyConsoleActive));
    set.AddBool("autoReconnect",
                Bind<TSettings>(&TSettings::AutoReconnect, &TSettings::ApplyAutoReconnect));
    TFLEInteger& refresh = set.AddInteger(
        "refreshInterval",
        Bind<TSettings>(&TSettings::RefreshInterval, &TSettings::ApplyRefreshInterval));
    // An interval of 400 is left out and 250 is written; on loading, the missing key yields 400
    // through ApplyNewerKeyDefaults.
    refresh.WrittenFor = [](TFileObject& object) {
        return static_cast<TSettings&>(object).RefreshInterval() != kRefreshIntervalDefault;
    };
    return set;
}

}  // namespace melvort
