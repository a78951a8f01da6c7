/*
 * Tests whether paths exist, lists folders through masks, and deletes or renames files and
 * folders. ListFiles settles the flags and hands the pattern to a FolderListing, which splits it
 * into folder part and mask, calls itself for subfolders and fills the caller's lists and
 * counters. FileExists and FolderExists first resolve the path into m_path, then use a one-entry
 * listing to tell a file from a folder. The special-folder and temporary-file calls write m_path
 * too, so a caller has to read it before the next such call.
 */
#include "core/disk/SDisk.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/io/FolderTree.h"
#include "core/text/SPath.h"
#include "core/text/SStringArray.h"
#include "platform/FileSystem.h"

namespace {

// These filters judge folders only; ListFiles drops them when no folders are asked for.
constexpr uint32_t kContentFilters = SDisk::kListSkipWithFiles | SDisk::kListSkipWithoutFiles |
                                     SDisk::kListSkipWithFolders | SDisk::kListSkipWithoutFolders;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The path must not be null; an empty one has no last character to look at and answers false.
bool EndsWithSeparator(const char* path) {
    size_t length = strlen(path);
    return length > 0 && IsSeparator(path[length - 1]);
}

// Where a listing and each of its descents put what they list.
struct ListingOutput {
    // Each pointer may be null, which means that the caller does not want that output.
    SStringArray* fullList = nullptr;
    int* fileCount = nullptr;
    int* folderCount = nullptr;
    SStringArray* relativeList = nullptr;
    int cut = 0;
    bool sorted = false;
};

// One listing of ListFiles, with its flags already settled.
class FolderListing {
public:
    FolderListing(uint32_t flags, const ListingOutput& output) : m_flags(flags), m_output(output) {}

    // Answers the number of entries listed here and in every descent.
    int List(const char* pattern) const {
        // The mask starts after the last separator of either kind: "a\b\*.txt" gives the folder
        // part "a\b\" and the mask "*.txt". Without a separator the folder part is empty and the
        // whole pattern is the mask.
        const char* mask = pattern;
        for (const char* c = pattern; *c; c++)
            if (IsSeparator(*c)) mask = c + 1;
        SString folderPart;
        folderPart.SetN(pattern, int(mask - pattern));
        // Only '*' leads to the walk, so kListDescend has no effect on a mask such as "a?.txt".
        if (strchr(mask, '*')) return ListWildcard(folderPart, pattern, mask);
        return ListNamed(folderPart, pattern);
    }

private:
    bool Has(uint32_t flag) const { return (m_flags & flag) != 0; }

    bool IsSkipped(const platform::FolderEntry& entry) const {
        return entry.isHidden && Has(SDisk::kListSkipHidden);
    }

    // One pass, no descent: a mask without '*' names one entry, or a few with '?'.
    int ListNamed(const SString& folderPart, const char* pattern) const {
        int count = 0;
        for (const platform::FolderEntry& entry : platform::ListFolder(pattern)) {
            if (IsSkipped(entry)) continue;
            bool listed = entry.isFolder ? Has(SDisk::kListFolders) &&
                                               PassesContentFilters(folderPart + entry.name.c_str())
                                         : Has(SDisk::kListFiles);
            if (!listed) continue;
            Emit(folderPart, entry);
            count++;
            if (Has(SDisk::kListFirstOnly)) break;
        }
        return count;
    }

    // The mask picks the names listed; every subfolder is walked, matching or not.
    int ListWildcard(const SString& folderPart, const char* pattern, const char* mask) const {
        int count = 0;
        // The marked listing also yields entries that the mask does not match; without them
        // "*.txt" would never reach a subfolder named "sub".
        for (const platform::FolderEntry& entry : platform::ListFolderMarked(pattern)) {
            if (IsSkipped(entry)) continue;
            SString path = folderPart + entry.name.c_str();
            const bool listed = entry.matchesMask &&
                                Has(entry.isFolder ? SDisk::kListFolders : SDisk::kListFiles) &&
                                (!entry.isFolder || PassesContentFilters(path));
            if (listed) {
                Emit(folderPart, entry);
                count++;
                if (Has(SDisk::kListFirstOnly)) return count;
            }
            // A link to a folder is not walked: it may lead out of the tree or
            // back into it.
            if (!entry.isFolder || entry.isLink || !Has(SDisk::kListDescend)) continue;
            // The subfolder's path becomes the new folder part: "a\*.txt" goes on as
            // "a\sub\*.txt". Listed paths thus keep the start of the caller's pattern, and a
            // folder is listed before its contents.
            count += List((path + "\\" + mask).GetText());
            if (count && Has(SDisk::kListFirstOnly)) return count;
        }
        return count;
    }

    // Counts what the folder holds directly and answers whether it stays listed.
    bool PassesContentFilters(const SString& folder) const {
        // This also ends the recursion: the counting listing below carries no content filters, so
        // it does not count inside the folders it meets.
        if ((m_flags & kContentFilters) == 0) return true;
        int files = 0;
        int folders = 0;
        ListingOutput counters;
        counters.fileCount = &files;
        counters.folderCount = &folders;
        // Hidden entries count only when the outer listing shows them. With kListSkipHidden, a
        // folder whose one file is hidden has files == 0 and is treated as holding none.
        uint32_t flags =
            SDisk::kListFolders | SDisk::kListFiles | (m_flags & SDisk::kListSkipHidden);
        FolderListing(flags, counters).List((folder + "\\*.*").GetText());
        if (Has(SDisk::kListSkipWithoutFolders) && folders == 0) return false;
        if (Has(SDisk::kListSkipWithFiles) && files > 0) return false;
        if (Has(SDisk::kListSkipWithoutFiles) && files == 0) return false;
        return !(Has(SDisk::kListSkipWithFolders) && folders > 0);
    }

    void Emit(const SString& folderPart, const platform::FolderEntry& entry) const {
        SString text = folderPart + entry.name.c_str();
        if (entry.isFolder) text += "\\";
        if (m_output.fullList) m_output.fullList->Add(text.GetText());
        if (SStringArray* relative = m_output.relativeList) {
            // With cut 4, "src\a\b.txt" becomes "a\b.txt".
            SString cutText = text.Mid(m_output.cut);
            // The tag is the count after adding, less one, whatever index the entry got. A third
            // entry sorted to the front has index 0 and tag 2, so the order of discovery can be
            // recovered from a sorted list.
            int index = m_output.sorted ? relative->AddSorted(cutText.GetText())
                                        : relative->Add(cutText.GetText());
            (*relative)[index]->SetTag(0, relative->GetCount() - 1);
        }
        if (int* counter = entry.isFolder ? m_output.folderCount : m_output.fileCount) ++*counter;
    }

    uint32_t m_flags;
    // The copy shares the caller's lists and counters through its pointers, so they must outlive
    // the listing.
    ListingOutput m_output;
};

} // namespace

bool SDisk::SetLocalFolder(SPath& folder, const char* path) {
    return path && *path && folder.SetFolder(path) == SPath::kLocal && folder.IsFolder();
}

bool SDisk::ResolvePath(const char* path) {
    // Cleared first, so that a failed test does not leave the path of an earlier one.
    m_path = "";
    // A wildcard outside the names of existing folders makes a pattern, never found.
    if (!path || !*path || !HoldsOnlyInFolders(path, kWildcards) || !platform::GetFileInfo(path))
        return false;
    std::string full = platform::GetFullPath(path);
    // The limit applies to the absolute path, not to the text passed in: 1024 bytes pass, 1025
    // fail.
    if (full.size() > size_t(kMaxPath)) return false;
    m_path = SString(std::move(full));
    return !m_path.IsEmpty();
}

bool SDisk::Exists(const char* path) {
    return ResolvePath(path);
}

bool SDisk::FolderExists(const char* path) {
    if (!ResolvePath(path)) return false;
    SString folder(path);
    // With the separator left on, the mask would be empty; "a\b\" must be listed as "a\b" for "b"
    // to be the name looked for.
    if (EndsWithSeparator(path)) folder.SetLength(folder.GetLength() - 1);
    return ListFiles(nullptr, folder.GetText(), kListFolders | kListFirstOnly) == 1;
}

bool SDisk::FileExists(const char* path) {
    // The null test comes first because EndsWithSeparator reads the text.
    if (!path || EndsWithSeparator(path) || !ResolvePath(path)) return false;
    return ListFiles(nullptr, path, kListFiles | kListFirstOnly) == 1;
}

bool SDisk::HasFiles(const char* folder) {
    if (!FolderExists(folder)) return false;
    uint32_t flags = kListFolders | kListFiles | kListFirstOnly;
    // The mask is appended directly: "a\" gives "a\*.*", while "a" would give "a*.*" and search
    // beside the folder. A subfolder counts as well as a file.
    return ListFiles(nullptr, (SString(folder) + "*.*").GetText(), flags) == 1;
}

bool SDisk::IsLink(const char* path) {
    if (!path || !*path) return false;
    SString named(path);
    // The length test keeps a lone separator, which names the root.
    while (named.GetLength() > 1 && EndsWithSeparator(named.GetText()))
        named.SetLength(named.GetLength() - 1);
    // The name as it stands, wildcards included: a link may be called anything.
    std::optional<platform::FolderEntry> found = platform::FindEntry(named.GetText());
    return found && found->isLink;
}

int SDisk::ListFiles(SStringArray* fullList, const char* pattern, uint32_t flags, int* fileCount,
                     int* folderCount, SStringArray* relativeList, int cut, bool sorted) {
    if (!pattern) return 0;
    // Asking to skip folders both with and without files (or subfolders) rules out every folder,
    // so only kListFolders is dropped and files may still be listed. Flags 0x32 lose 0x2 and list
    // nothing; 0x36 still list files.
    if ((flags & kListFolders) == 0)
        flags &= ~kContentFilters;
    else if ((flags & kListSkipWithFiles && flags & kListSkipWithoutFiles) ||
             (flags & kListSkipWithFolders && flags & kListSkipWithoutFolders))
        flags &= ~kListFolders;
    if ((flags & (kListFolders | kListFiles)) == 0) return 0;
    ListingOutput output{fullList, fileCount, folderCount, relativeList, cut, sorted};
    return FolderListing(flags, output).List(pattern);
}

bool SDisk::CreateFolder(const char* path) {
    return CreateFolderTree(path);
}

bool SDisk::DeleteFolder(const char* path, bool deleteContents, bool removeFolder) {
    SPath folder;
    if (!SetLocalFolder(folder, path)) return false;
    SString base = folder.GetFolderPath();
    if (base.GetLength() > 1) base.SetLength(base.GetLength() - 1);
    // A link's contents belong to wherever it leads: only the link itself goes.
    if (IsLink(base.GetText())) return removeFolder && platform::RemoveFolder(base.GetText());
    // Contents go before the folder itself, and a failure there leaves the folder in place.
    if (deleteContents && !DeleteContents(base)) return false;
    return !removeFolder || platform::RemoveFolder(base.GetText());
}

bool SDisk::DeleteContents(const SString& folder) {
    SString pattern = folder + "\\*.*";
    SStringArray files;
    // No kListSkipHidden here: a hidden file left behind would keep its folder from being empty.
    // The listing is complete before the first deletion, and the first failure stops the work,
    // with earlier deletions standing.
    ListFiles(&files, pattern.GetText(), kListFiles | kListDescend);
    for (int i = 0; i < files.GetCount(); i++)
        if (!DeleteFileForce(files.GetAt(i).GetText())) return false;

    SStringArray folders;
    ListFiles(&folders, pattern.GetText(), kListFolders | kListDescend);
    struct Subfolder {
        int depth;
        const SString* path;
    };
    // The entries point into folders, which must stay unchanged while this order is in use.
    std::vector<Subfolder> order;
    for (int i = 0; i < folders.GetCount(); i++)
        order.push_back({SPath(folders.GetAt(i).GetText()).GetFolderCount(), &folders.GetAt(i)});
    // "a\b\c\" has to go before "a\b\", since a folder must be empty to be removed. Folders of
    // equal depth keep their listing order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Subfolder& a, const Subfolder& b) { return a.depth > b.depth; });
    for (const Subfolder& subfolder : order)
        if (!platform::RemoveFolder(subfolder.path->GetText())) return false;
    return true;
}

bool SDisk::ResetFolder(const char* path) {
    if (!path || !*path) return false;
    // An existing folder is emptied in place rather than removed and made again.
    if (FolderExists(path))
        return DeleteFolder(path, /*deleteContents=*/true, /*removeFolder=*/false);
    return CreateFolder(path);
}

bool SDisk::RenameFolder(const char* path, const char* newPath) {
    return path && *path && newPath && *newPath && FolderExists(path) &&
           platform::RenamePath(path, newPath);
}

int SDisk::DeleteFiles(const char* pattern) {
    SStringArray files;
    ListFiles(&files, pattern, kListFiles);
    int deleted = 0;
    // A file that cannot be deleted is passed over, not counted: three matches with one failure
    // answer 2. A null pattern lists nothing and answers 0.
    for (int i = 0; i < files.GetCount(); i++)
        if (!files.GetAt(i).IsEmpty() && DeleteFileForce(files.GetAt(i).GetText())) deleted++;
    return deleted;
}

bool SDisk::RenameFile(const char* path, const char* newPath) {
    // Equal texts are refused too, before the disk is touched.
    if (!path || !newPath || SString(path).Compare(newPath, /*caseSensitive=*/false) == 0)
        return false;
    return FileExists(path) && platform::RenamePath(path, newPath);
}

SString SDisk::GetDocumentsFolder() {
    m_path = SString(platform::GetDocumentsFolder());
    return m_path;
}

SString SDisk::GetDesktopFolder() {
    m_path = SString(platform::GetDesktopFolder());
    return m_path;
}

SString SDisk::MakeTempFilePath() {
    m_path = SString(platform::CreateTempFile());
    return m_path;
}

SString GetExeFolder() {
    SString path(platform::GetExecutablePath());
    // "\opt\bin\app" gives "\opt\bin\"; the added 1 keeps the separator.
    return path.Left(path.ReverseFindChars(-1, {'\\'}) + 1);
}

int GetPathAttributes(const char* path) {
    std::optional<platform::FileInfo> info = platform::GetFileInfo(path);
    // Attributes 0x23 answer 3, read-only and hidden. A readable path gives 0 to 7, so -1 cannot
    // be mistaken for a set of bits.
    return info ? info->attributes & 7 : -1;
}

SString GetPathInsideFolder(const char* path, const char* folder) {
    std::string file = platform::GetCanonicalPath(path);
    std::string root = platform::GetCanonicalPath(folder);
    if (file.empty() || root.empty()) return SString();
    // The closing separator makes the prefix end at a folder boundary; without it "\data2\x" would
    // pass as lying inside "\data".
    if (root.back() != '\\') root += '\\';
    // The length test leaves out the folder itself, and the comparison respects letter case.
    if (file.size() <= root.size() || file.compare(0, root.size(), root) != 0) return SString();
    return SString(std::move(file));
}

bool DeleteFileForce(const char* path) {
    if (!path || !*path) return false;
    if (platform::DeleteFile(path)) return true;
    std::optional<platform::FileInfo> info = platform::GetFileInfo(path);
    // The second attempt is only for a read-only file; a folder, a missing path or another cause
    // of failure ends here with the attributes untouched.
    if (!info || info->isFolder || (info->attributes & platform::kAttributeReadOnly) == 0)
        return false;
    return platform::SetReadOnly(path, false) && platform::DeleteFile(path);
}
