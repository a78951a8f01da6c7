#pragma once
#include <cstdint>

#include "platform/LocalTime.h"

// The MS-DOS time and date fields that zip records carry.
struct ZIP_DOS_TIME {
    uint16_t time = 0; // hour * 2048 + minute * 32 + second / 2
    uint16_t date = 0; // (year - 1980) * 512 + month * 32 + day
};

// Years outside what the fields hold are clamped to 1980 and 2107.
ZIP_DOS_TIME GetZipDosTime(const platform::LocalDateTime& local);
ZIP_DOS_TIME GetZipDosTimeNow();
