#pragma once
#include <cstdint>
#include <functional>

#include "core/base/ID.h"
#include "core/containers/SArray.h"
#include "core/text/SStringArray.h"
#include "editors/scenario/BoxRenaming.h"
#include "editors/scenario/Forward.h"
#include "graphics/Forward.h"
#include "gui/controls/Forward.h"
#include "gui/core/SGui.h"
#include "gui/list/Forward.h"
#include "gui/text/Forward.h"

// The modal dialog that renames several scenario boxes: it shows the chapter and
// sequence the names share, lets the author change them and previews every new
// name with a mark. It changes nothing itself; after OK the caller reads the new
// names, entry i standing for old name i.
class PDlgRenameBox : public SGui {
public:
    static constexpr int kLayoutResource = 202;
    static constexpr int kGoodIcon = 24;
    static constexpr int kBadIcon = 30;
    static constexpr uint32_t kCancelId = 34;
    static constexpr uint32_t kOkId = 35;
    static constexpr uint32_t kChapterId = 39;
    static constexpr uint32_t kSequenceId = 40;
    static constexpr uint32_t kListId = 42;
    static constexpr int kNameWidth = 400;
    static constexpr int kMarkWidth = 18;
    static constexpr int64_t kResultOk = 0;
    static constexpr int64_t kResultCancel = -1;
    static constexpr const char* kPlacementValue = "dlg_rename_box";

    // isTaken answers whether a box of the scenario already bears a name.
    PDlgRenameBox(const SStringArray& names, std::function<bool(const char*)> isTaken);
    ~PDlgRenameBox() override;

    // The window from the layout resource, analysed and previewed; false when the
    // layout does not read or build.
    bool Open(SGui* parent);
    // Reads the fields and shows the new names and their marks.
    void Preview();

    const SStringArray& GetNewNames() const { return newNames; }
    bool HasError() const { return error; }

    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;

    SGuiButton* okButton = nullptr;
    SGuiText* chapterField = nullptr;
    SGuiText* sequenceField = nullptr;
    SGuiList* previewList = nullptr;
    ID nameColumn;
    ID markColumn;

private:
    void BindControls();
    void Analyse();

    SStringArray oldNames;
    SStringArray newNames;
    RENAME_FIELDS analysed;
    bool error = false;
    SArray<SSurface*> images;
    SArray<ID> rows;
    std::function<bool(const char*)> isTakenName;
};
