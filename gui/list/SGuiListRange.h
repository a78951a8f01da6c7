#pragma once
#include "core/text/SUniString.h"

// The bounds a property row keeps its number within; the property grid makes the
// integer and decimal kinds. Painting shows the range as a hint in the value cell.
class SGuiListRange {
public:
    SGuiListRange() = default;
    virtual ~SGuiListRange() = default;
    SGuiListRange(const SGuiListRange&) = delete;
    SGuiListRange& operator=(const SGuiListRange&) = delete;

    // Empty when both bounds are open.
    virtual SUniString GetRangeText() const = 0;
};
