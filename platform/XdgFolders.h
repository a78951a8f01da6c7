#pragma once
#include <string>

// The user's base folders of the XDG base-directory rules, as OS paths (UTF-8,
// '/') without a trailing '/'; "" when the home folder is unknown. A variable
// that is unset, empty or relative is ignored, as the rules say.
namespace platform {

std::string GetOsHomeFolder(); // $HOME, else the password entry
std::string GetConfigHome();   // $XDG_CONFIG_HOME, else ~/.config
std::string GetDataHome();     // $XDG_DATA_HOME, else ~/.local/share

// Makes an OS folder and its missing parents; new ones get mode 0700. True when
// the folder exists afterwards.
bool MakePrivateFolders(const std::string& folder);

// Without a desktop session XDG_RUNTIME_DIR is missing, and the display and sound
// libraries complain on standard error: when it is unset, empty or relative, it is
// set to a folder of the program's own in the temporary folder, made with mode 0700
// (an existing one must be a folder of this user, not a link). Call before any
// thread starts. Returns the folder the variable names, or "" when none could be made.
std::string ProvideRuntimeFolder();

} // namespace platform
