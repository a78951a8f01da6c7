#pragma once
#include "core/text/SString.h"
#include "gui/core/SGuiBase.h"

// The view of the game's interface layout on the project page's Layout tab.
// Made empty: no items, no pictures, no owner.
class PGuiLayout : public SGuiBase {
public:
    static constexpr const char* kTypeName = "PGuiLayout";

    void GetType(SString& type) const override;
};
