#pragma once
#include <cstdint>

#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "graph/Forward.h"
#include "gui/Forward.h"

// What the build asks of the application around it; each answer is quiet until the
// application gives one. Called from the build's threads unless said otherwise.
class PBuildHost {
public:
    // Runtimes whose template the Unity bridge built with this editor version.
    static constexpr int kWindowsRuntime = 0;
    static constexpr int kAndroidRuntime = 1;
    static constexpr int kWebRuntime = 2;

    virtual ~PBuildHost() = default;

    // One line of the build log; from any build thread at once.
    virtual void Log(const char*) {}
    // The console that receives the log for a run; null ends it.
    virtual void SetLogView(SGuiText*) {}
    virtual bool IsRuntimeCurrent(int) { return false; }
    // On the calling thread: the Unity bridge built the runtime with this editor
    // version.
    virtual void RecordRuntimeVersion(int) {}
    // The loopback port of the live link a running game reports to; 0 for none.
    virtual uint64_t GetLiveLinkPort() { return 0; }
    // The scenario box that failed the build's check, for the scenario page to bring up.
    virtual void ShowFailedBox(int) {}
    // The release build's repair of the project's PNG files.
    virtual void SolidifyPngFiles() {}
    // The author's one-time consent to run a release build's after-build command of
    // this project; false refuses it.
    virtual bool ConfirmAfterBuildCommand(const char*) { return false; }

    // On the main thread, for the live link and the play commands: the scenario
    // page's board, the role page's board while it has a role open and that role's
    // "sid", and the uid of the scene the scene page has open; null, 0 or empty
    // while there is none.
    virtual SGraphBoard* GetLiveScenarioBoard() { return nullptr; }
    virtual SGraphBoard* GetLiveRoleBoard() { return nullptr; }
    virtual int GetLiveRoleSid() { return 0; }
    virtual SString GetOpenSceneUid() { return SString(); }
    // The author picks one of the scenes' uids; false when nothing was chosen.
    virtual bool ChooseScene(const SStringArray&, SString&) { return false; }
};
