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

} // namespace platform
