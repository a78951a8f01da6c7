#pragma once
#include <cstdint>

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
    // The loopback port of the live link a running game reports to; 0 for none.
    virtual uint64_t GetLiveLinkPort() { return 0; }
    // Checks the scenario and its box scripts before a build, marking the faulty
    // boxes on the scenario page; false stops the build.
    // FIXME: the scenario board model and its CheckScripts plug in here, keeping the
    // board for the compilers of the run.
    virtual bool CheckScenario() { return true; }
    // The id of the scenario box of that type (256 puzzle, 258 sequence start) and
    // name, letter case ignored; 0 when there is none.
    virtual int FindScenarioBoxId(int, const char*) { return 0; }
    // The release build's repair of the project's PNG files.
    virtual void SolidifyPngFiles() {}
    // The author's one-time consent to run a release build's after-build command of
    // this project; false refuses it.
    virtual bool ConfirmAfterBuildCommand(const char*) { return false; }
};
