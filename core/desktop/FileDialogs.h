#pragma once
#include <cstdint>
#include <functional>

#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "platform/Messages.h"

// The desktop's dialogs for choosing files and folders. A filter list holds
// texts "description|pattern" ("Image|*.bmp;*.jpg"): the first '|' separates,
// later ones stay in the pattern, a text without one has no pattern; the first
// filter is selected. A cancel and every failure give an empty answer. The owner
// is taken and not used: the dialog is another program's window.

// Told once, after it is set, when a dialog cannot show because the dialog program
// is missing: the text says which Debian package brings it. The dialog then answers
// as cancelled. Null stops the telling.
using FileDialogNotice = std::function<void(const char* text)>;
void SetFileDialogNotice(FileDialogNotice notice);
// The text of that notice.
inline constexpr const char* kDialogProgramMissing =
    "Files and folders are chosen with the program zenity, which is missing: install the "
    "Debian package zenity, then choose again.";

// The extra flag of OpenFileDialog that allows choosing several files.
constexpr uint32_t kOpenMultipleFiles = 0x200;

// Each dialog shows the title, which says what is chosen; an empty one leaves the
// dialog program's own.
// A folder path ending with '\'. The dialog opens at startFolder when it is
// given, else at the desktop's default place.
SString BrowseForFolder(HWND owner, const char* title, const char* startFolder = nullptr);
// Full paths of existing files, in the order the dialog lists them; the other
// bits of flags mean nothing here.
SStringArray OpenFileDialog(HWND owner, const char* title, const SStringArray* filters,
                            uint32_t flags);
// The dialog asks before an existing file is overwritten.
SString SaveFileDialog(HWND owner, const char* title, const SStringArray* filters);
