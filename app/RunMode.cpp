#include "app/RunMode.h"

#include <cstring>

namespace {

bool Is(const char* argument, const char* name) {
    return argument && std::strcmp(argument, name) == 0;
}

} // namespace

RUNMODE ReadRunMode(const char* first, const char* second) {
    if (Is(first, "-extension")) return {RunKind::Extension, -1};
    for (int job = 0; job < kOneShotCount; job++)
        if (Is(first, kOneShotSwitches[job])) return {RunKind::OneShot, job};
    if (Is(second, "-build")) return {RunKind::HeadlessBuild, -1};
    return {RunKind::Editor, -1};
}
