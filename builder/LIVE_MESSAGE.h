#pragma once
#include <cstdint>

// One message of the live link from a running game: its two 64-bit words.
struct LIVE_MESSAGE {
    uint64_t wParam = 0;
    uint64_t lParam = 0;
};

// The fields of a live message (24 bits each but the command's 8).
struct LIVE_COMMAND {
    // Commands outside 1..kLastCommand are ignored.
    static constexpr int kLastCommand = 11;

    // C: W bits 56-63; E: W bits 32-55; H: W bits 8-31; I: W bits 0-7 above L bits
    // 48-63; F: L bits 24-47.
    static LIVE_COMMAND Decode(const LIVE_MESSAGE& message);

    int command = 0; // C
    int asset = 0;   // E, an asset's "sid"
    int box = 0;     // H, a box id
    int plug = 0;    // I, a plug or source number
    int link = 0;    // F, a link number
};
