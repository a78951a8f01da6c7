/*
 * Makes folders and files for an operation and keeps a list of the paths that were absent
 * beforehand. Existence is tested before the disk is touched, since afterwards new and old look
 * alike. TakeBack walks the list to undo the work; replaced files and emptied folders do not get
 * their former contents back.
 */
#include "project/PAssetFiles.h"

#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "project/ProjectFolders.h"

namespace {

bool IsFolderPath(const SString& path) {
    return path.GetLength() > 0 && path.GetText()[path.GetLength() - 1] == '\\';
}

// The outermost of the folder and its parents that is missing; empty when the
// folder exists.
SString FindOutermostMissing(const SString& folder) {
    SDisk disk;
    SString missing;
    SString at = folder;
    while (at.GetLength() > 1 && !disk.Exists(at.GetText())) {
        missing = at;
        int separator = at.ReverseFindChars(at.GetLength() - 2, {'\\'});
        if (separator < 0) break;
        at = at.Left(separator + 1);
    }
    return missing;
}

} // namespace

bool PAssetFiles::MakeFolder(const SString& folder) {
    SString missing = FindOutermostMissing(folder);
    bool made = MakeOwnFolder(folder);
    // Recorded even when making failed, because some of the parents may have been made by then.
    if (!missing.IsEmpty()) m_made.push_back(missing);
    return made;
}

bool PAssetFiles::ResetFolder(const SString& folder) {
    bool wasThere = SDisk().Exists(folder.GetText());
    bool made = ResetOwnFolder(folder);
    Remember(folder, wasThere);
    return made;
}

bool PAssetFiles::WriteFile(const SString& path, const SMem& bytes) {
    Expect(path);
    return bytes.SaveFile(path.GetText());
}

bool PAssetFiles::WriteResource(const SString& path, const char* type, int id) {
    // The target folder must exist already, as the extraction is told not to make it.
    Expect(path);
    return SDisk::ExtractResource(path.GetText(), /*overwrite=*/true, /*makeFolder=*/false, id,
                                  type);
}

void PAssetFiles::Expect(const SString& path) {
    Remember(path, SDisk().Exists(path.GetText()));
}

bool PAssetFiles::HasFile(const SString& path) const {
    return SDisk().FileExists(path.GetText());
}

void PAssetFiles::TakeBack() {
    SDisk disk;
    // Newest first, so files go before the folders made earlier to hold them.
    for (auto made = m_made.rbegin(); made != m_made.rend(); ++made) {
        // The trailing backslash is the only mark of a folder in the list; a folder path without
        // it would be treated as a file.
        if (IsFolderPath(*made))
            disk.DeleteFolder(made->GetText(), /*deleteContents=*/true, /*removeFolder=*/true);
        else
            DeleteFileForce(made->GetText());
    }
    m_made.clear();
}

void PAssetFiles::Remember(const SString& path, bool wasThere) {
    if (!wasThere) m_made.push_back(path);
}
