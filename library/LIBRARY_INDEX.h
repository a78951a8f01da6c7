#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "library/Forward.h"

// The packages of the library folder: the records of each kind in the order of
// the folder listing, and the folder tree the library sheets show. A file entry
// of a package that is listed holds its kind ("cat") and its record's serial
// ("lib"). An index is built whole off the main thread and handed over; the
// main thread swaps it in and nothing changes it afterwards.
struct LIBRARY_INDEX {
    LIBRARY_INDEX();
    ~LIBRARY_INDEX();
    LIBRARY_INDEX(const LIBRARY_INDEX&) = delete;
    LIBRARY_INDEX& operator=(const LIBRARY_INDEX&) = delete;

    // Lists every .library file below the folder (a separator after it) into this
    // empty index, making the folder when missing; false when it cannot be made.
    bool Load(const char* folder);
    // The record of the serial, or null.
    const LIBRARY* FindBySerial(uint64_t serial) const;

    std::vector<std::unique_ptr<LIBRARY>> libraryInterfaces;
    std::vector<std::unique_ptr<LIBRARY>> libraryScenes;
    std::vector<std::unique_ptr<LIBRARY>> libraryObjects;
    SJsonArray libraryTree;
};
