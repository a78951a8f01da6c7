#pragma once
#include <atomic>
#include <cstdint>

#include "core/formats/SJsonArray.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"

// One library package found in the library folder: where it is, how it is shown,
// and its two file tables, each entry {"path", "size", "pos"} with pos an
// absolute offset in the file. Read by ReadLibraryHeader; the item operations
// open the file again. A record is named outside its index by its serial, which
// no other record of the process shares.
struct LIBRARY {
    static constexpr int kKindNone = 0;
    static constexpr int kKindInterface = 1;
    static constexpr int kKindScene = 2;
    static constexpr int kKindObject = 3;

    LIBRARY();
    LIBRARY(const LIBRARY&) = delete;
    LIBRARY& operator=(const LIBRARY&) = delete;

    // Merges the content block's members that target lacks into it; false when
    // the package is damaged (length field or CRC) or its content does not parse.
    bool LoadItemJson(SJsonObj& target) const;
    // Writes every content file under the prefix (a folder ending with '\');
    // false when the package is damaged or a file cannot be written in the folder.
    bool ExtractAll(const char* prefix) const;
    // Appends the content file of the path (letter case aside) to out.
    bool ReadFile(SStream* out, const char* path) const;
    // Decodes the content file of the path.
    bool LoadImage(SImage* image, const char* path) const;
    // Decodes the bytes of a table entry straight from the file: a position
    // outside the file reads at its end, a size of -1 reads to the end.
    bool LoadEntryImage(SImage* image, const SJsonItem* entry) const;
    // The first thumbnail entry, the package's picture.
    bool LoadThumbnail(SImage* image) const;

    int kind = kKindNone;
    SString path;
    SString name;
    int contentOffset = 0;
    SJsonArray thumbnailFiles;
    SJsonArray contentFiles;
    int manifestFont = -1;
    int contentFont = -1;
    const uint64_t serial;

private:
    // The whole package, its length field and CRC checked once for the record.
    bool LoadChecked(SMem& bytes) const;

    mutable std::atomic<bool> m_checked{false};
};
