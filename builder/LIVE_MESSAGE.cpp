/*
 * Unpacks a live message's two words into fields by shifting, then masking. The plug straddles
 * both: 0x01 above 0x0203 gives 0x010203.
 */
#include "builder/LIVE_MESSAGE.h"

LIVE_COMMAND LIVE_COMMAND::Decode(const LIVE_MESSAGE& message) {
    constexpr uint64_t kField = 0xFFFFFF;
    const uint64_t w = message.wParam;
    const uint64_t l = message.lParam;
    LIVE_COMMAND command;
    command.command = int(w >> 56);
    command.asset = int(w >> 32 & kField);
    command.box = int(w >> 8 & kField);
    command.plug = int((w & 0xFF) << 16 | (l >> 48 & 0xFFFF));
    command.link = int(l >> 24 & kField);
    return command;
}
