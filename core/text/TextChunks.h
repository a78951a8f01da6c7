#pragma once
#include <bit>
#include <cstring>

// The bytes one step of a chunked compare reads.
constexpr int kTextChunk = 16;

#if defined(__SSE2__)
// The first index below n at which the 16-byte chunks of a and b differ, or n
// or more; both buffers must hold whole chunks past n. Written with vector
// extensions rather than the intrinsics header, which every file comparing
// texts would then pay for.
[[gnu::always_inline]] inline int MismatchChunks16(const unsigned char* a, const unsigned char* b,
                                                   int n) {
    using Chunk = char __attribute__((vector_size(kTextChunk)));
    constexpr unsigned kAllSame = 0xFFFFu;
    int i = 0;
    unsigned differ;
    do {
        Chunk x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        differ = unsigned(__builtin_ia32_pmovmskb128(Chunk(x == y))) ^ kAllSame;
    } while (!differ && (i += kTextChunk) < n);
    return i + std::countr_zero(differ | (kAllSame + 1));
}
#endif
