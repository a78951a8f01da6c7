#pragma once
#include <string>
#include <vector>

// What the desktop does with files: opening them with the user's application,
// the trash and launcher files. Paths are internal paths (FileSystem.h).
namespace platform {

// The program that opens documents, folders and addresses with the user's chosen
// application: an internal path or a name looked up in PATH. "xdg-open" unless
// set; null or "" sets it back.
void SetOpenerProgram(const char* program);
std::string GetOpenerProgram();

// Opens target as the desktop does. An executable file, or a program name found
// in PATH, runs with the arguments, in folder when one is given (RunProgram); an
// existing document or folder, or an address ("scheme:..."), goes to the opener,
// without the arguments. A missing file is refused. With wait, true only when the
// program or the opener exited with status 0.
bool ShellOpen(const char* target, const std::vector<std::string>& arguments, const char* folder,
               bool wait);

// Moves a file or folder (an absolute path; a link is moved itself) to the trash
// laid out as freedesktop.org desktops expect: the home trash under $XDG_DATA_HOME, or,
// on another file system, the trash at the top of that file system. False leaves
// it where it was.
bool MoveToTrash(const char* path);

// Launchers are desktop entry files with this extension.
constexpr const char* kShortcutExtension = "desktop";

// Writes a desktop entry named after the file: an application entry that runs an
// executable target in workingFolder, or a link entry that opens any other target.
// The file is made executable, as desktops ask of launchers.
bool WriteShortcut(const char* shortcutPath, const char* targetPath, const char* workingFolder,
                   const char* description);

} // namespace platform
