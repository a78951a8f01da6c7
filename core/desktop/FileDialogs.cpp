#include "core/desktop/FileDialogs.h"

#include <string>
#include <vector>

#include "platform/FileDialogs.h"

// FIXME: without the dialog program the dialogs answer as cancelled; the
// toolkit's path-entry box is to stand in for it.

namespace {

std::vector<platform::FileFilter> ToFileFilters(const SStringArray* filters) {
    std::vector<platform::FileFilter> result;
    for (int i = 0; filters && i < filters->GetCount(); i++) {
        const SString& text = filters->GetAt(i);
        int bar = text.FindChar('|');
        if (bar < 0)
            result.push_back({text.GetText(), ""});
        else
            result.push_back({text.Left(bar).GetText(), text.Mid(bar + 1).GetText()});
    }
    return result;
}

} // namespace

SString BrowseForFolder(HWND /*owner*/, const char* title, const char* startFolder) {
    SString folder(platform::ChooseFolder(title, startFolder).c_str());
    if (!folder.IsEmpty() && folder.GetText()[folder.GetLength() - 1] != '\\') folder += "\\";
    return folder;
}

SStringArray OpenFileDialog(HWND /*owner*/, const SStringArray* filters, uint32_t flags) {
    SStringArray paths;
    bool multiple = (flags & kOpenMultipleFiles) != 0;
    for (const std::string& path : platform::ChooseFilesToOpen(ToFileFilters(filters), multiple))
        paths.Add(path.c_str());
    return paths;
}

SString SaveFileDialog(HWND /*owner*/, const SStringArray* filters) {
    return SString(platform::ChooseFileToSave(ToFileFilters(filters)).c_str());
}
