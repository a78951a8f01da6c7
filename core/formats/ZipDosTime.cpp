/*
 * Packs a local date and time into the two 16-bit fields of zip records.
 */
#include "core/formats/ZipDosTime.h"

#include <algorithm>
#include <chrono>

ZIP_DOS_TIME GetZipDosTime(const platform::LocalDateTime& local) {
    int year = std::clamp(local.year, 1980, 2107);
    ZIP_DOS_TIME dos;
    // Halving drops odd seconds: 13:45:31 gives 26624 + 1440 + 15 = 28079.
    dos.time = uint16_t(local.hour * 2048 + local.minute * 32 + local.second / 2);
    dos.date = uint16_t((year - 1980) * 512 + local.month * 32 + local.day);
    return dos;
}

ZIP_DOS_TIME GetZipDosTimeNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return GetZipDosTime(platform::ToLocalDateTime(milliseconds));
}
