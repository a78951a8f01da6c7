/*
 * Creates folder chains and decides whether a path really lies inside a given folder. Creation
 * recurses upward until it meets a folder that exists, then makes the missing ones on the way
 * back. The containment test compares canonical paths as text, so GetCanonicalFolder and
 * LiesInFolder both end them with a separator.
 */
#include "core/io/FolderTree.h"

#include <string>

#include "core/text/SPath.h"
#include "platform/FileSystem.h"

namespace {

bool IsLocalFolder(SPath& folder, const char* path) {
    return path && *path && folder.SetFolder(path) == SPath::kLocal && folder.IsFolder();
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

// The canonical path of the deepest part of path that exists: what the path
// leads to once every link on the way is resolved. "" when nothing exists.
std::string FindDeepestExisting(const char* path) {
    // Each failed pass cuts one component: "C:\a\b" is tried next as "C:\a\". The trailing
    // separators go first, otherwise the cut would find the same one again and the loop would
    // never end.
    std::string text = path;
    for (;;) {
        std::string canonical = platform::GetCanonicalPath(text.c_str());
        if (!canonical.empty()) return canonical;
        while (!text.empty() && IsSeparator(text.back()))
            text.pop_back();
        size_t cut = text.find_last_of("\\/");
        if (cut == std::string::npos) return {};
        text.resize(cut + 1);
    }
}

} // namespace

bool CreateFolderTree(const char* path) {
    SPath folder;
    if (!IsLocalFolder(folder, path)) return false;
    SString full = folder.GetFullPath();
    std::optional<platform::FileInfo> info = platform::GetFileInfo(full.GetText());
    if (info && info->isFolder) return true;
    // Creation is tried directly first, so the parent is visited only when it is reported missing.
    switch (platform::CreateFolder(full.GetText())) {
    case platform::FolderCreation::Created:
        return true;
    case platform::FolderCreation::Failed:
        return false;
    case platform::FolderCreation::ParentMissing:
        break;
    }
    SString parent = folder.GetParentFolder();
    // The folder check ends the recursion when no usable parent is left.
    if (!SPath(parent, /*folder=*/true).IsFolder() || !CreateFolderTree(parent.GetText()))
        return false;
    return platform::CreateFolder(full.GetText()) == platform::FolderCreation::Created;
}

SString GetCanonicalFolder(const char* folder) {
    std::string canonical = platform::GetCanonicalPath(folder ? folder : "");
    return canonical.empty() ? SString() : SString(WithSeparator(canonical).c_str());
}

bool LiesInFolder(const char* folder, const SString& canonicalBase) {
    if (canonicalBase.IsEmpty() || !folder) return false;
    // The closing separator keeps a sibling with the same beginning out: "C:\ab\" does not start
    // with "C:\a\", while the base folder itself still matches.
    std::string reached = WithSeparator(FindDeepestExisting(folder));
    return reached.size() >= size_t(canonicalBase.GetLength()) &&
           reached.compare(0, size_t(canonicalBase.GetLength()), canonicalBase.GetText()) == 0;
}
