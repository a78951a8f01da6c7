#pragma once
#include <vector>

#include "core/io/Forward.h"
#include "core/text/SString.h"

// The folders and files that one asset operation makes, remembered when they
// were not there before, so that a failing operation can take them back and
// leave what was there alone. Folder paths end with '\'.
class PAssetFiles {
public:
    PAssetFiles() = default;
    PAssetFiles(const PAssetFiles&) = delete;
    PAssetFiles& operator=(const PAssetFiles&) = delete;

    // Making. Each answers whether the folder or file is there afterwards.
    // With its missing parents, the outermost of which is remembered. A link in
    // the place of the folder (here and below) becomes a folder of its own.
    bool MakeFolder(const SString& folder);
    // Empties an existing folder, which stays; makes a missing one.
    bool ResetFolder(const SString& folder);
    // Writes (replaces) the file.
    bool WriteFile(const SString& path, const SMem& bytes);
    bool WriteResource(const SString& path, const char* type, int id);
    // For a file another call is about to make: remember it when it is not
    // there yet, and tell afterwards whether it is.
    void Expect(const SString& path);
    bool HasFile(const SString& path) const;

    // Deletes what was made, the last first.
    void TakeBack();

private:
    void Remember(const SString& path, bool wasThere);

    std::vector<SString> m_made;
};
