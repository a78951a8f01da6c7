#pragma once
#include <array>
#include <cstdint>

#include "core/base/ID.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "graphics/Forward.h"
#include "gui/Forward.h"
#include "shell/PPageAsset.h"

// The page of players: a player's four icons, which the author replaces by
// clicking them, the property grid of its settings and tags, and a command row
// with "Open folder" and "Estimate size". The page edits the player's JSON in the
// project document in place; Save renews its thumbnail.
class PPagePlayer : public PPageAsset {
public:
    // Controls of the page's layout.
    static constexpr uint32_t kAssetsId = 333;
    static constexpr uint32_t kNavClearId = 171;
    static constexpr uint32_t kNavInputId = 172;
    static constexpr uint32_t kNavigatorId = 173;
    static constexpr uint32_t kNavPreviewId = 255;
    static constexpr uint32_t kLabelFileId = 177;
    static constexpr uint32_t kPanelTitleId = 323;
    static constexpr uint32_t kPanelId = 326;
    static constexpr uint32_t kIconTitleId = 178;
    static constexpr std::array<uint32_t, 4> kIconIds = {329, 336, 347, 348};
    static constexpr uint32_t kPropertyId = 371;
    // The command row's parts.
    static constexpr int kOpenFolderPart = 0;
    static constexpr int kEstimatePart = 1;

    PPagePlayer();
    ~PPagePlayer() override;

    int GetPageKind() const override { return kPlayerPage; }
    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    bool Load(SJsonObj* asset) override;
    void Close() override;
    void Save() override;
    // The ICON folder changed: the icons are shown again.
    void RefreshFromDisk() override { LoadImages(); }

    // The four icons of the open player; a missing one shows nothing.
    void LoadImages();
    // The property grid of the player's settings, and its tags' group.
    void FillProperties();
    void AddTagRows(SJsonArray* tags);
    // The edited row into the document; false refuses the edit.
    bool ApplyProperty(SGuiListSub* cell);
    // The tags become the texts of the group's rows, all four.
    void ApplyTags(SJsonArray* tags, const char* groupKey);
    // Bytes of the player compiled as a release build; 0 when it does not compile.
    int EstimateReleaseSize();
    // Icon n asked for, or taken from the picture file.
    void ImportIcon(int n);
    bool ImportIconFile(int n, const char* path);

    std::array<SGuiBase*, 4> icons{};
    SGuiList* properties = nullptr;
    SGuiList* panel = nullptr;
    // The command row's images: a spiral, a folder.
    SArray<SSurface*> panelImages;
    ID panelRow;
    // The open player's "player" object; null while none is open.
    SJsonObj* player = nullptr;

private:
    void OnPanelPart(int part);
};
