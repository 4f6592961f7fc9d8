/*
 * Registers the "KXGENERAL" section, tying each key to a getter and an apply method of TSettings,
 * which reach the hooks.
 */
#include "Settings.h"

#include "core/Accessors.h"
#include "core/FileLoad.h"

namespace melvort {

TFLSet& TSettings::BuildFileSet(TFileLoad& fileLoad) {
    // The callback captures this object and hands it back, so it must outlive any read through the
    // set.
    TFLSet& set = fileLoad.AddSet("KXGENERAL", [this]() -> TFileObject* {
        ApplyAutoReconnect(kAutoReconnectDefault);  // for files without the key
        return this;
    });
    set.AddBool("showCompileState",
                Bind<TSettings>(&TSettings::ShowCompileState, &TSettings::ApplyShowCompileState));
    set.AddBool("consoleActive",
                Bind<TSettings>(&TSettings::ConsoleActive, &TSettings::ApplyConsoleActive));
    set.AddBool("autoReconnect",
                Bind<TSettings>(&TSettings::AutoReconnect, &TSettings::ApplyAutoReconnect));
    return set;
}

}  // namespace melvort
