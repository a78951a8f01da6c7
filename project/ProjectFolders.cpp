/*
 * Makes, empties and checks folders of a project while keeping links from leading the work
 * elsewhere. MakeOwnFolder and ResetOwnFolder go through ReplaceFolderLink first, because emptying
 * a folder before that would empty the link's target. IsOwnPath changes nothing: it compares
 * texts, then asks the disk about each part below the base.
 */
#include "project/ProjectFolders.h"

#include "core/disk/SDisk.h"
#include "core/text/SStringArray.h"

SString GetPathFolder(const SPath& path) {
    return path.GetFolderPath();
}

namespace {

// The path with every '/' turned into '\\', the one separator walked below.
SString Backslashed(SString path) {
    path.ReplaceChar('/', '\\');
    return path;
}

SString WithoutSeparator(SString path) {
    // Stops at one character, so the root "\" remains a path.
    while (path.GetLength() > 1 && path.GetText()[path.GetLength() - 1] == '\\')
        path.SetLength(path.GetLength() - 1);
    return path;
}

// The last part of a path, after its last separator.
const char* LastPart(const SString& path) {
    int separator = path.ReverseFindChars(path.GetLength() - 1, {'\\'});
    return path.GetText() + separator + 1;
}

} // namespace

bool ReplaceFolderLink(const SString& folder) {
    if (!SDisk::IsLink(folder.GetText())) return true;
    // The final separator is taken off so that the path names the link and not the folder behind
    // it. If the delete fails, no folder is made.
    return DeleteFileForce(WithoutSeparator(folder).GetText()) &&
           SDisk().CreateFolder(folder.GetText());
}

bool HasExactFolder(const SString& folder) {
    SString path = WithoutSeparator(folder);
    SStringArray found;
    SDisk().ListFiles(&found, path.GetText(), SDisk::kListFolders);
    // When "Sound" is wanted, a folder found as "SOUND" does not match.
    for (int i = 0; i < found.GetCount(); i++)
        if (SString(LastPart(WithoutSeparator(found.GetAt(i)))).Equals(LastPart(path))) return true;
    return false;
}

bool MakeOwnFolder(const SString& folder) {
    return ReplaceFolderLink(folder) && SDisk().CreateFolder(folder.GetText());
}

bool ResetOwnFolder(const SString& folder) {
    return ReplaceFolderLink(folder) && SDisk().ResetFolder(folder.GetText());
}

bool IsOwnPath(const SString& path, const SString& base) {
    const SString own = WithoutSeparator(Backslashed(base));
    const SString place = Backslashed(path);
    const int cut = own.GetLength();
    if (own.IsEmpty() || place.GetLength() < cut || place.Left(cut).Compare(own) != 0) return false;
    // The base's last name ends there: "\p\Game" holds nothing of "\p\Games".
    const bool ownEndsFolder = own.GetText()[cut - 1] == '\\';
    if (place.GetLength() > cut && !ownEndsFolder && place.GetText()[cut] != '\\') return false;
    // Each part below the base, walked down from it.
    SString walked = ownEndsFolder ? own.Left(cut - 1) : own;
    const char* part = place.GetText() + cut;
    while (*part) {
        while (*part == '\\')
            part++;
        const char* end = part;
        while (*end && *end != '\\')
            end++;
        SString name;
        name.SetN(part, int(end - part));
        part = end;
        if (name.IsEmpty() || name.Equals(".")) continue;
        // Refused even where the result would stay inside, as in "\p\Game\a\..\b".
        if (name.Equals("..")) return false;
        walked += "\\" + name;
        // For the base "\p\Game" and the path "\p\Game\a\b.txt" this asks about "\p\Game\a", then
        // "\p\Game\a\b.txt".
        if (SDisk::IsLink(walked.GetText())) return false;
    }
    return true;
}
