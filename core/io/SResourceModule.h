#pragma once
#include <cstdint>

// One file compiled into the program.
struct SRESOURCE {
    const char* type;
    int id;
    const void* data;
    int size;
};

// A table of compiled-in files looked up by type name and number: what a
// module handle's resources are to the rest of the system. The build
// generates the program's own table from resources/<TYPE>/<number>*.
class SResourceModule {
public:
    constexpr SResourceModule(const SRESOURCE* entries, int count)
        : m_entries(entries), m_count(count) {}

    // Type names compare without regard to case; the number is taken as 16 bits.
    // Null when there is no such resource.
    const SRESOURCE* Find(const char* type, int id) const;

    // The program's own table; an empty one until the generated table registers.
    static const SResourceModule* GetProgram();
    static void SetProgram(const SResourceModule* module);

private:
    const SRESOURCE* m_entries;
    int m_count;
};
