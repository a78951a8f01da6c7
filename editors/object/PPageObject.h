#pragma once
#include <cstdint>

#include "shell/PPageAsset.h"

// The page of objects. Its navigator lists the objects and shows the selected
// one's thumbnail; the editor half of its layout is still empty, so no object
// opens here yet.
class PPageObject : public PPageAsset {
public:
    static constexpr uint32_t kNavInputId = 271;
    static constexpr uint32_t kNavigatorId = 273;
    static constexpr uint32_t kNavPreviewId = 280;

    int GetPageKind() const override { return kObjectPage; }
    void Init() override;
    bool Load(SJsonObj*) override { return false; }
    // The animation preview read again, for the named object or every one.
    // FIXME: the preview comes with the object editor.
    void ReloadPreview(const char*) {}
};
