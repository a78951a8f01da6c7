#pragma once

// What the command line asks of the program, read from its first two arguments
// after the program's path. Switches compare exactly, letter case included.

// The one-shot switches of the first argument, in the order they are tried.
inline constexpr const char* kOneShotSwitches[] = {
    "-unityImport", "-unityBuild", "-unityRun", "-unityVersion",  "-obfuscate",
    "-clean",       "-replace",    "-json",     "-updateVersion", "-makeLibraryCatalog"};
inline constexpr int kOneShotCount = int(sizeof kOneShotSwitches / sizeof kOneShotSwitches[0]);
// The second argument that builds the project of the first without a window.
inline constexpr const char* kBuildSwitch = "-build";

enum class RunKind {
    Editor,        // the editor, opening the first argument as a project when given
    Extension,     // "-extension": the file association, then the end
    OneShot,       // a one-shot job, then the end
    HeadlessBuild, // a project, then "-build": the build without a window
    Refused,       // an argument that begins with '-' and is no switch in its place
};

struct RUNMODE {
    RunKind kind = RunKind::Editor;
    int job = -1;                  // the one-shot switch's index
    const char* refused = nullptr; // the refused argument
};

// Missing arguments are empty texts (null counts as empty).
RUNMODE ReadRunMode(const char* first, const char* second);

// What a first argument of the "--" kind (or "-h") asks, answered before anything
// else starts: no window, no framework.
enum class InfoSwitch {
    None,    // not one: the run mode decides
    Help,    // "--help" or "-h": the usage on standard output
    Version, // "--version": the version on standard output
    Unknown, // another "--" argument: one line on standard error
};
InfoSwitch ReadInfoSwitch(const char* first);

// The usage: the project argument and every switch, one line each.
extern const char* const kUsageText;
