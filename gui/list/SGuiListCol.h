#pragma once
#include <cstdint>

#include "core/base/ID.h"
#include "core/text/SString.h"

// A column of a list: title, width and flags. A column a caller builds is a
// template: it carries no ID and the list copies it.
class SGuiListCol {
public:
    static constexpr int kFlexible = -1; // shares the free width
    static constexpr int kCentred = 17;
    static constexpr uint32_t kNoColor = 0xFF000000;
    // Flags.
    static constexpr uint64_t kFlagBoldTitle = 0x1;
    static constexpr uint64_t kFlagFirstPartOnly = 0x4; // the text starts after one image slot
    static constexpr uint64_t kFlagCheckBoxes = 0x8;
    static constexpr uint64_t kFlagFitStart = 0x10; // a text too wide loses its start, not its end

    SGuiListCol() = default;
    virtual ~SGuiListCol() = default;

    ID id;
    uint64_t flags = 0;
    int width = kFlexible;
    uint32_t headerColor = kNoColor;
    SString title;
    int titleAlignment = kCentred;
};
