#pragma once
#include <cstdint>

#include "shell/PPageAsset.h"

// The page of players. Its navigator lists the players and shows the selected
// one's thumbnail; the editor half of its layout is still empty, so no player
// opens here yet.
class PPagePlayer : public PPageAsset {
public:
    static constexpr uint32_t kNavInputId = 172;
    static constexpr uint32_t kNavigatorId = 173;
    static constexpr uint32_t kNavPreviewId = 255;

    int GetPageKind() const override { return kPlayerPage; }
    void Init() override;
    bool Load(SJsonObj*) override { return false; }
};
