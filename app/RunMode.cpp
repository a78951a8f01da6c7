/*
 * Classifies the command line by exact text comparison, in two separate steps. ReadInfoSwitch has
 * to be asked first, because ReadRunMode knows none of its switches and would refuse "--help" like
 * an unknown one. Neither function prints or starts anything; the caller acts on the value
 * returned.
 */
#include "app/RunMode.h"

#include <cstring>

namespace {

bool Is(const char* argument, const char* name) {
    return argument && std::strcmp(argument, name) == 0;
}

bool IsSwitchLike(const char* argument) {
    return argument && argument[0] == '-';
}

} // namespace

const char* const kUsageText =
    "Usage: VarnokStudio [<project.varnok> [-build]] | <switch> [<arguments>]\n"
    "  <project.varnok>                     open the project in the editor\n"
    "  <project.varnok> -build              build the project's checked platforms, no window\n"
    "  -extension                           make the desktop open .varnok files with VarnokStudio\n"
    "  -clean <folder>                      empty the build outputs of the projects in the folder\n"
    "  -unityImport                         import the runtime players Unity built\n"
    "  -unityBuild <project> <output> <platform>  build a runtime player with Unity\n"
    "  -unityRun                            start the Unity editor\n"
    "  -unityVersion <changelog>            stamp the Unity version in a change log\n"
    "  -obfuscate <project>                 rename the runtime's sources\n"
    "  -replace <file> <old> <new> ...      replace texts in a file\n"
    "  -json <file> <path> <value> ...      set values in a JSON file\n"
    "  -updateVersion <header> <resources>  carry a version into a resource script\n"
    "  -makeLibraryCatalog <folder> <version file> <zip>  make a library catalogue\n"
    "  --help, -h                           show this help\n"
    "  --version                            show the version\n";

InfoSwitch ReadInfoSwitch(const char* first) {
    if (Is(first, "--help") || Is(first, "-h")) return InfoSwitch::Help;
    if (Is(first, "--version")) return InfoSwitch::Version;
    // Tested after the known names, which begin with "--" too. "-help" has a single dash, so it
    // gives None here and is then refused by ReadRunMode.
    if (first && std::strncmp(first, "--", 2) == 0) return InfoSwitch::Unknown;
    return InfoSwitch::None;
}

RUNMODE ReadRunMode(const char* first, const char* second) {
    if (Is(first, "-extension")) return {RunKind::Extension, -1};
    for (int job = 0; job < kOneShotCount; job++)
        if (Is(first, kOneShotSwitches[job])) return {RunKind::OneShot, job};
    // Has to follow the switch table, or the one-shot switches would be refused. "-build" in first
    // place ends here, as it counts only as the second argument. The result keeps the argument's
    // pointer, so the text must outlive it.
    if (IsSwitchLike(first)) return {RunKind::Refused, -1, first};
    if (Is(second, kBuildSwitch)) return {RunKind::HeadlessBuild, -1};
    if (IsSwitchLike(second)) return {RunKind::Refused, -1, second};
    return {RunKind::Editor, -1};
}
