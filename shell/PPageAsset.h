#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "core/base/ID.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "gui/Forward.h"
#include "gui/list/SGuiMenu.h"
#include "shell/Forward.h"
#include "shell/PPage.h"

// The base of the pages that edit one asset at a time: the open asset, the
// navigator list with its filter box, clear button and thumbnail, its context
// menu and the common asset commands. The application keeps auxiliary instances
// (numbers 0 to 2) that are never shown; their factories make private controls.
class PPageAsset : public PPage {
public:
    // Commands of the context menu.
    static constexpr int kCommandOpen = 2;
    static constexpr int kCommandFix = 3;
    static constexpr int kCommandRename = 4;
    static constexpr int kCommandDuplicate = 7;
    static constexpr int kCommandClone = 8;
    static constexpr int kCommandCreateRole = 9;
    static constexpr int kCommandExport = 10;
    static constexpr int kCommandExportZip = 11;
    static constexpr int kCommandDelete = 12;
    static constexpr int kCommandExplore = 13;
    // The repair of the selected assets: ids, assets and their previews.
    static constexpr int kFixSelectedFlags = 22;
    static constexpr int kShownInstance = -1;
    static constexpr int kRowHeight = 40;
    static constexpr int kClearFilterIcon = 511;
    static constexpr int kNoPreviewIcon = 522;
    static constexpr uint32_t kPreviewColor = 0x282828;
    static constexpr uint32_t kTitleColor = 0x573127;
    static constexpr uint32_t kTitleTextColor = 0xE0E0E0;
    // The caption over the navigator: the asset kind's name in the list's colours.
    static constexpr uint32_t kCaptionColor = 0x282757;
    static constexpr uint32_t kCaptionTextColor = 0xE0E0E0;

    // The ids of the navigator's controls and of the open asset's title.
    struct NAVIGATOR {
        uint32_t captionId;
        uint32_t listId;
        uint32_t inputId;
        uint32_t previewId;
        uint32_t clearId;
        uint32_t titleId;
    };

    // What the context menu enables for a selection of count items whose current
    // item is of an asset kind, on a page of a kind.
    struct MENUSTATE {
        int command;
        bool enabled;
    };
    static std::vector<MENUSTATE> GetMenuStates(int selectionCount, int currentKind, int pageKind);

    int GetPageKind() const override { return -1; }
    bool IsAssetPage() const override { return true; }
    bool IsOpen() const override { return !openName.IsEmpty(); }
    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;

    // Makes the asset the open one; false without its document.
    virtual bool Load(SJsonObj* json);
    virtual void Reload() {}
    virtual void Close();
    // After the open asset showed: the place of a find result (its box, its text),
    // or a place text of the page's own (a dialog's node id).
    virtual void ShowFindResult(const FINDCODE_RESULT*) {}
    virtual void ShowPlace(const char*) {}
    SString GetOpenAssetFolder() const;

    // The navigator list: the thumbnail of the one selected asset, and the rows
    // whose name holds the filter text in any letter case.
    void ShowSelectedThumbnail();
    // The same for a selection just made, but a thumbnail still to be made is made
    // once the message that changed the selection is done.
    void OnSelectionChanged();
    void FilterList();
    // The open asset's row, when the filter shows it, becomes the one selected.
    void SelectOpenRow();
    // Makes a role "R..." for each selected asset, naming it in a selected scene;
    // answers how many were made.
    int CreateRoles();

    // Controls of an id: the shown page's from the layout (null when the layout has
    // none), an auxiliary instance's made for it alone.
    SGuiBase* MakeButton(uint32_t controlId);
    SGuiBase* MakeCombo(uint32_t controlId);
    SGuiBase* MakeList(uint32_t controlId);
    SGuiBase* MakeSlider(uint32_t controlId);
    SGuiBase* MakeTab(uint32_t controlId);
    SGuiBase* MakeText(uint32_t controlId);
    SGuiBase* MakeThumbnailView(uint32_t controlId);
    // A text of the id in the colours given (0xBBGGRR); null without one.
    SGuiBase* MakeColoredText(uint32_t controlId, uint32_t background, uint32_t textColor);
    // A property grid of the id: a value column beside the labels' column, which
    // takes the width given where the grid has room for the values too; null
    // without one.
    SGuiList* MakePropertyGrid(uint32_t controlId, int labelWidth);
    // The navigator's list, filter input and thumbnail of those ids.
    void MakeNavigator(uint32_t listId, uint32_t inputId, uint32_t previewId);
    // The caption with the text given, the navigator, its clear button and the title.
    void MakeNavigatorHead(const NAVIGATOR& ids, const char* caption);
    // The same rule for a control class of a library above the shell.
    SGuiBase* MakeControl(uint32_t controlId,
                          const std::function<std::unique_ptr<SGuiBase>()>& make);

    // The selected asset names, the current one first; the count as the menu takes it.
    SStringArray GetSelectedNames() const;
    int GetSelectionCount() const;

    int instance = kShownInstance;
    SGuiList* list = nullptr;
    SGuiBase* filter = nullptr;
    SGuiButton* clearFilter = nullptr;
    SGuiBase* thumbnail = nullptr;
    SGuiBase* title = nullptr;
    SGuiMenu menu;
    SString openName;
    SJsonObj* openJson = nullptr;
    // The open asset's "sid" when it is an integer, else 0.
    int sid = 0;

private:
    template <class CONTROL> SGuiBase* Make(uint32_t controlId);
    // The current row when it is an asset row, else none.
    ID GetCurrentAsset() const;
    void OpenSelected();
    // Closes the open assets and repairs the selected ones behind the busy page.
    void FixSelected();
    void DeleteSelected(const char* what);
    // Renames the current asset with the name the author gives; a new name is saved.
    void RenameCurrent();
    void OnMenuCommand(int command);
};
