#pragma once
#include <optional>

#include "core/text/SString.h"
#include "platform/ReadOnlyFile.h"

// The folder of the file last asked about, held open while files of the same
// folder follow. A listing gives a folder's files together, so that a reader of
// its files opens each folder once and each file by its name alone.
class HeldFolder {
public:
    // The open folder of the file (an internal path).
    const platform::OpenFolder& Of(const SString& file);

private:
    std::optional<platform::OpenFolder> m_folder;
    SString m_path;
};
