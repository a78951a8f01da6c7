#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/base/ID.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "gui/list/Forward.h"
#include "project/SceneEntries.h"
#include "shell/PSheet.h"

// The side sheet that works on the scene assets of the document without opening
// them: the entries of a source scene in seven ticked lists, deleted from it or
// copied into every ticked target scene.
class PSheetSceneManager : public PSheet {
public:
    static constexpr int kSheetIndex = 0;
    static constexpr uint32_t kSourceId = 338;
    // The category lists and their delete buttons, in the order of SceneEntries.
    static constexpr uint32_t kListIds[kEntryCategoryCount] = {457, 446, 447, 448, 449, 118, 185};
    static constexpr uint32_t kDeleteIds[kEntryCategoryCount] = {450, 452, 453, 454, 455, 119, 181};
    static constexpr uint32_t kTargetsId = 459;
    static constexpr uint32_t kCopyId = 460;
    // The stills' pictures fit this square; their column and image slot are wider.
    static constexpr int kThumbnailSide = 32;
    static constexpr int kThumbnailSlot = 36;

    // The thumbnails belong to the drawing context, which frees them with itself.
    ~PSheetSceneManager() override = default;

    void Init() override;
    // Check boxes on the lists' rows, and the stills' picture column.
    void StyleLists();
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) override;
    SString GetTitle() override { return "SCENE MANAGER"; }
    void OnShow(WPARAM, LPARAM, XPARAM*) override;
    void OnClosed() override { ReleaseThumbnails(); }

    // The scene asset of the name (null: the source combo's text), or null.
    SJsonObj* LoadSceneJson(const char* name);
    // The source scene's entries into the seven lists, with the stills' pictures.
    void FillSourceLists();
    void ReleaseThumbnails();
    // Each answers true when it changed something.
    bool DeleteStills() { return DeleteEntries(kEntryStills); }
    bool DeleteObjects() { return DeleteEntries(kEntryObjects); }
    bool DeleteLabels() { return DeleteEntries(kEntryLabels); }
    bool DeleteDoors() { return DeleteEntries(kEntryDoors); }
    bool DeleteShots() { return DeleteEntries(kEntryShots); }
    bool DeleteWalls() { return DeleteEntries(kEntryWalls); }
    bool DeleteTimelines() { return DeleteEntries(kEntryTimelines); }
    // The checked entries copied into the checked targets.
    bool Run();

    SGuiCombo* source = nullptr;
    std::array<SGuiList*, kEntryCategoryCount> lists = {};
    SGuiList* targets = nullptr;
    SArray<SSurface*> thumbnails;

private:
    bool DeleteEntries(int category);
    // The entry indices of the checked rows of the category's list, in row order.
    std::vector<int> GetCheckedIndices(int category) const;
    void FillCategory(SJsonObj* scene, int category);
    void AddStillPicture(const SString& folder, int id, ID row);
    // A button: asked, every asset closed, its operation run.
    void OnButton(uint32_t id);

    ID m_pictureColumn;
    SGpu* m_thumbnailGpu = nullptr;
};
