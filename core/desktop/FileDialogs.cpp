/*
 * Asks the platform's dialog program for folders and files and turns its answers into the
 * library's strings. The three dialog calls first pass IsDialogProgramReady, which may give a
 * notice and end the call with an empty answer. The notice and its told mark are shared by all
 * threads under one mutex.
 */
#include "core/desktop/FileDialogs.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileDialogs.h"

namespace {

std::mutex NoticeLock;
FileDialogNotice Notice;
bool Told = false;

// False, after telling the author once, when no dialog program can run.
bool IsDialogProgramReady() {
    // Without a display the missing program is not what stops the dialog, so no notice is spent
    // and the platform call goes ahead.
    if (!platform::HasDialogDisplay() || platform::IsDialogProgramInstalled()) return true;
    FileDialogNotice tell;
    {
        // The notice is copied under the lock and called after it, so it may itself call
        // SetFileDialogNotice without a deadlock.
        std::lock_guard<std::mutex> lock(NoticeLock);
        if (!Told) tell = Notice;
        Told = true;
    }
    if (tell) tell(kDialogProgramMissing);
    return false;
}

std::vector<platform::FileFilter> ToFileFilters(const SStringArray* filters) {
    std::vector<platform::FileFilter> result;
    for (int i = 0; filters && i < filters->GetCount(); i++) {
        const SString& text = filters->GetAt(i);
        // "Image|*.bmp" has its bar at 5: Left(5) gives "Image", Mid(6) gives "*.bmp".
        int bar = text.FindChar('|');
        if (bar < 0)
            result.push_back({text.GetText(), ""});
        else
            result.push_back({text.Left(bar).GetText(), text.Mid(bar + 1).GetText()});
    }
    return result;
}

} // namespace

void SetFileDialogNotice(FileDialogNotice notice) {
    std::lock_guard<std::mutex> lock(NoticeLock);
    Notice = std::move(notice);
    Told = false;
}

SString BrowseForFolder(HWND /*owner*/, const char* title, const char* startFolder) {
    if (!IsDialogProgramReady()) return SString();
    SString folder(platform::ChooseFolder(title, startFolder).c_str());
    // An empty answer stays empty, so a cancel never turns into the path "\".
    if (!folder.IsEmpty() && folder.GetText()[folder.GetLength() - 1] != '\\') folder += "\\";
    return folder;
}

SStringArray OpenFileDialog(HWND /*owner*/, const char* title, const SStringArray* filters,
                            uint32_t flags) {
    SStringArray paths;
    if (!IsDialogProgramReady()) return paths;
    bool multiple = (flags & kOpenMultipleFiles) != 0;
    for (const std::string& path :
         platform::ChooseFilesToOpen(title, ToFileFilters(filters), multiple))
        paths.Add(path.c_str());
    return paths;
}

SString SaveFileDialog(HWND /*owner*/, const char* title, const SStringArray* filters) {
    if (!IsDialogProgramReady()) return SString();
    return SString(platform::ChooseFileToSave(title, ToFileFilters(filters)).c_str());
}
