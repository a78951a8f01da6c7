#pragma once
#include <string>
#include <vector>

// The desktop's dialogs for choosing files and folders, shown by the zenity
// program. Each waits until the user answers and gives internal paths; a cancel,
// a failure, a missing program or no display (neither DISPLAY nor
// WAYLAND_DISPLAY set) give an empty answer. Chosen names that the internal form
// cannot hold are left out. Where no window manager runs, a dialog shows centred on
// the program's window and takes the keyboard, which comes back after it.
namespace platform {

// The dialog program: an internal path or a name looked up in PATH; "zenity"
// unless set, null or "" sets it back.
void SetDialogProgram(const char* program);
std::string GetDialogProgram();
// Whether the dialog program is there to run: a path names an executable file, a
// name one found in PATH.
bool IsDialogProgramInstalled();
// Whether a dialog can be shown at all: DISPLAY or WAYLAND_DISPLAY is set.
bool HasDialogDisplay();

// One entry of a dialog's file type list; the first one is selected.
struct FileFilter {
    std::string description; // Windows-1252
    // Windows' form: masks separated by ';' ("*.bmp;*.jpg"), matched without
    // regard to case. Empty: the entry matches nothing.
    std::string patterns;
};

// Each dialog shows the title (Windows-1252); a null or empty one leaves the
// program's own.
// Existing files only. Without multiple, at most one path.
std::vector<std::string> ChooseFilesToOpen(const char* title,
                                           const std::vector<FileFilter>& filters, bool multiple);
// Asks before an existing file is overwritten.
std::string ChooseFileToSave(const char* title, const std::vector<FileFilter>& filters);
// An existing folder, without a trailing separator unless it is the root. The
// dialog opens at startFolder when it is not empty.
std::string ChooseFolder(const char* title, const char* startFolder);

} // namespace platform
