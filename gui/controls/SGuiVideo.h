#pragma once
#include "gui/core/SGuiBase.h"

// A black area reserved for video in a layout (type "VID").
class SGuiVideo : public SGuiBase {
public:
    static constexpr uint32_t kBlack = 0;

    void GetType(SString& type) const override;
    // Black, whatever the text, image or colours.
    void Draw(SGpu* gpu, const REC2& view) override;
};
