/*
 * Finds resources by scanning a constant table in order, and holds one program-wide table pointer
 * that is never null, as an empty table stands in.
 */
#include "core/io/SResourceModule.h"

namespace {

// Both are set up before dynamic initialisers run, so a table registered by one is not overwritten
// later.
constinit const SResourceModule EmptyModule(nullptr, 0);
constinit const SResourceModule* ProgramModule = &EmptyModule;

char FoldCase(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

bool SameType(const char* a, const char* b) {
    while (*a && FoldCase(*a) == FoldCase(*b)) {
        a++;
        b++;
    }
    // Rejects a type that is only the beginning of the other.
    return FoldCase(*a) == FoldCase(*b);
}

} // namespace

const SRESOURCE* SResourceModule::Find(const char* type, int id) const {
    if (!type) return nullptr;
    // An id of 65537 looks up number 1.
    int number = id & 0xFFFF;
    for (int i = 0; i < m_count; i++) {
        const SRESOURCE& entry = m_entries[i];
        if (entry.id == number && SameType(entry.type, type)) return &entry;
    }
    return nullptr;
}

const SResourceModule* SResourceModule::GetProgram() {
    return ProgramModule;
}

void SResourceModule::SetProgram(const SResourceModule* module) {
    ProgramModule = module ? module : &EmptyModule;
}
