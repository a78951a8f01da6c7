/*
 * Holds the global pointer to the framework's record and reads from it.
 */
#include "gui/core/SAPPSTATE.h"

SAPPSTATE* AppState = nullptr;

const uint32_t* GetReservedId(int index) {
    return &AppState->reservedIds[index];
}

SString GetCommandLineArg(int index) {
    // Argument 0 is the program, so index 0 gives the one after it.
    size_t at = size_t(index) + 1;
    if (index < 0 || at >= AppState->arguments.size()) return SString("");
    SString argument(AppState->arguments[at]);
    argument.FromUtf8();
    return argument;
}
