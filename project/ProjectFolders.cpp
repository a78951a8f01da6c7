#include "project/ProjectFolders.h"

#include "core/disk/SDisk.h"
#include "core/text/SStringArray.h"

SString GetPathFolder(const SPath& path) {
    return path.GetFolderPath();
}

namespace {

SString WithoutSeparator(SString path) {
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
    return DeleteFileForce(WithoutSeparator(folder).GetText()) &&
           SDisk().CreateFolder(folder.GetText());
}

bool HasExactFolder(const SString& folder) {
    SString path = WithoutSeparator(folder);
    SStringArray found;
    SDisk().ListFiles(&found, path.GetText(), SDisk::kListFolders);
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
    if (base.IsEmpty() || path.GetLength() < base.GetLength() ||
        path.Left(base.GetLength()).Compare(base, /*caseSensitive=*/false) != 0)
        return false;
    SString place = WithoutSeparator(path);
    while (place.GetLength() > base.GetLength()) {
        if (SString(LastPart(place)).Equals("..") || SDisk::IsLink(place.GetText())) return false;
        const int separator = place.ReverseFindChars(place.GetLength() - 1, {'\\'});
        if (separator < 0) break;
        place.SetLength(separator);
    }
    return true;
}
