#include "shell/ProgramFolders.h"

#include "core/desktop/SRegistry.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"
#include "project/Preferences.h"

namespace {

// The placements whose layout changed with this generation of the preferences.
constexpr const char* kResetPlacements[] = {"gui", "dlg_graph", "dlg_rename_box"};

} // namespace

SString GetProgramToolsFolder() {
    SString folder = AppState ? AppState->applicationFolder : SString();
    return folder + "Tools\\";
}

void MigratePreferences() {
    SRegistry().SetLayoutVersion(GetPreferencesKey().GetText());
    for (const char* placement : kResetPlacements)
        ResetWindowPlacement(kPreferencesMaker, kPreferencesProduct, placement);
}
