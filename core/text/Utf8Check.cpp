/*
 * Checks bytes for well-formed UTF-8 in one pass. GetLead tells from the lead byte how many bytes
 * follow and which second bytes are allowed; the later ones need only be continuation bytes. Empty
 * input passes.
 */
#include "core/text/Utf8Check.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr uint8_t kContinuationMask = 0xC0;
constexpr uint8_t kContinuation = 0x80;

bool IsContinuation(uint8_t byte) {
    return (byte & kContinuationMask) == kContinuation;
}

// The bytes a sequence takes after its lead byte, and the least and greatest
// second byte the lead allows; -1 for a byte that cannot lead.
struct LEAD {
    int more;
    uint8_t low;
    uint8_t high;
};

LEAD GetLead(uint8_t byte) {
    if (byte < 0x80) return {0, 0, 0};
    if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x80, 0xBF};
    if (byte == 0xE0) return {2, 0xA0, 0xBF};
    // E0 and ED must be tested before the general E1 to EF line or beside it with their own
    // limits: ED followed by A0 or more would encode a surrogate.
    if (byte == 0xED) return {2, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {2, 0x80, 0xBF};
    if (byte == 0xF0) return {3, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3) return {3, 0x80, 0xBF};
    if (byte == 0xF4) return {3, 0x80, 0x8F};
    return {-1, 0, 0};
}

} // namespace

bool IsUtf8(std::string_view bytes) {
    const size_t size = bytes.size();
    for (size_t i = 0; i < size;) {
        const LEAD lead = GetLead(uint8_t(bytes[i]));
        // A sequence cut off by the end fails here, before its missing bytes are read: a final E2
        // leaves 1 byte, and 1 <= 2.
        if (lead.more < 0 || size - i <= size_t(lead.more)) return false;
        if (lead.more > 0) {
            const uint8_t second = uint8_t(bytes[i + 1]);
            if (second < lead.low || second > lead.high) return false;
            for (int k = 2; k <= lead.more; k++)
                if (!IsContinuation(uint8_t(bytes[i + size_t(k)]))) return false;
        }
        i += size_t(lead.more) + 1;
    }
    return true;
}
