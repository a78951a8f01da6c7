/*
 * Draws pseudo-random numbers from the C library and makes short text identifiers. Seeding and the
 * fallback for an empty text both take variety from the fraction of a second of GetTime. An
 * identifier is a hash written as hexadecimal, so equal non-empty texts give equal identifiers.
 */
#include "core/time/Random.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/time/Clock.h"
#include "core/time/STimer.h"

namespace {

uint64_t HashFnv1a(const char* text, size_t n) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (size_t i = 0; i < n; i++) {
        hash ^= static_cast<unsigned char>(text[i]);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The local date and time to the millisecond, the microseconds below it, and a
// call count: the clock alone repeats for calls within one tick.
SString MakeUniqueText() {
    static std::atomic<uint64_t> calls{0};
    STimer timer;
    timer.SetDateToNow();
    SString text = timer.FormatDate();
    float time = GetTime();
    // Keeps what the milliseconds of FormatDate leave out: a fraction of .345678 becomes 345678,
    // then 678.
    uint64_t microseconds = uint64_t((time - std::floor(time)) * 1000000.0f) % 1000;
    SString tail;
    // The atomic count still differs when two threads arrive in the same microsecond.
    tail.Format("%llu.%llu", (unsigned long long)microseconds, (unsigned long long)calls++);
    return text + tail;
}

} // namespace

void SeedRandom() {
    float time = GetTime();
    srand(unsigned((time - std::floor(time)) * 1000000.0f));
}

uint32_t Random32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; i++)
        value = value << 8 | uint32_t(rand() % 255);
    return value;
}

uint32_t RandomBelow(uint32_t n) {
    return n > 1 ? Random32() % n : 0;
}

SString MakeHashId(const char* text) {
    uint64_t hash;
    if (text && *text) {
        hash = HashFnv1a(text, strlen(text));
    } else {
        SString unique = MakeUniqueText();
        hash = HashFnv1a(unique.GetText(), size_t(unique.GetLength()));
    }
    SString id;
    id.FromHex(hash, 12);
    return id;
}
