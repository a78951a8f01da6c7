#pragma once
#include <cstdint>
#include <unordered_map>

#include "core/base/ID.h"
#include "core/containers/SArray.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "gui/controls/Forward.h"
#include "gui/list/Forward.h"
#include "library/Forward.h"
#include "shell/PSheet.h"

// The interface library sheet (6): the library folders as a tree whose leaves are
// the interface packages, the chosen package's pictures as thumbnails; OK copies
// the selected pictures into the project's image folder under their own names.
class PSheetLibInterface : public PSheet {
public:
    static constexpr int kSheetIndex = 6;
    static constexpr uint32_t kItemId = 590;
    static constexpr uint32_t kImageId = 591;
    static constexpr uint32_t kSelectId = 592;
    static constexpr uint32_t kDeselectId = 593;
    static constexpr const char* kTitle = "LIBRARY \x95 INTERFACE";

    PSheetLibInterface();
    ~PSheetLibInterface() override;

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    SString GetTitle() override;
    void OnShow(WPARAM, LPARAM, XPARAM*) override;
    // True when every selected picture was written; otherwise the sheet stays.
    bool OnOk(uint32_t) override;

    // Fills the tree below the parent from the nodes; null nodes start over from
    // the library tree unless the tree is built. Answers the interface packages
    // found at that level and below.
    int ListInterfaces(const SJsonArray* nodes, ID parent);
    // The pictures of the chosen package.
    void LoadPreview();
    // Forgets the tree, its packages and the pictures; the next showing lists again.
    void Reset();

private:
    // The record of an interface row; null for any other row.
    const LIBRARY* FindRecord(ID row) const;

    SGuiList* m_tree = nullptr;
    SGuiThumbnail* m_images = nullptr;
    SArray<SSurface*> m_rowIcons;
    // An interface row to its record's serial; the records belong to the library index.
    std::unordered_map<ID, uint64_t> m_rows;
};
