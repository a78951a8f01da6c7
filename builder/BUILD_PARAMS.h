#pragma once
#include "core/text/SString.h"
#include "core/text/SStringArray.h"

// What one build run hands to every stage: the flag word, the live start item and
// the temporary files that receive the data files and each job's Config.dat.
struct BUILD_PARAMS {
    // Bits of the flag word.
    static constexpr int kLive = 0x01;
    static constexpr int kDebug = 0x02;
    static constexpr int kRelease = 0x04;
    static constexpr int kQuantisedPng = 0x08;
    static constexpr int kFullColourPng = 0x10;
    static constexpr int kRun = 0x80;

    BUILD_PARAMS() = default;
    void Assign(const BUILD_PARAMS& other);
    bool IsLive() const { return (flags & kLive) != 0; }
    bool IsRelease() const { return (flags & kRelease) != 0; }

    int flags = 0;
    SString startItem;
    SString gameDataFile;
    SString graphicsDataFile;
    SString soundsDataFile;
    SStringArray configFiles;
};
