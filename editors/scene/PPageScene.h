#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/ID.h"
#include "core/base/REC2.h"
#include "core/containers/SArray.h"
#include "core/containers/SHash32.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "editors/scene/Forward.h"
#include "editors/script/Forward.h"
#include "graphics/Forward.h"
#include "gui/Forward.h"
#include "scene/PSceneHost.h"
#include "scene/SceneLayerParams.h"
#include "shell/PPageAsset.h"

// The editor page of scenes (page kind 3): the scene view with its command panels,
// the item lists and the Properties sheet, the timeline area, and the services
// the view asks of the page. It hosts the view's scene model. The application
// keeps two more instances that are never shown: 0 renders asset thumbnails and
// 1 the scenes of effect previews; they skip every step of the user interface.
class PPageScene : public PPageAsset, public PSceneHost {
public:
    static constexpr int kThumbnailInstance = 0;
    static constexpr int kEffectInstance = 1;
    // Controls of the page's layout.
    static constexpr uint32_t kAssetsId = 69;
    static constexpr uint32_t kNavigatorId = 360;
    static constexpr uint32_t kNavInputId = 91;
    static constexpr uint32_t kNavClearId = 70;
    static constexpr uint32_t kNavPreviewId = 361;
    static constexpr uint32_t kLabelFileId = 296;
    static constexpr uint32_t kLabelEventsId = 116;
    static constexpr uint32_t kModeCaptionId = 71;
    static constexpr uint32_t kModeIconId = 78;
    static constexpr uint32_t kModeTitleId = 79;
    static constexpr uint32_t kModeNumberId = 80;
    static constexpr uint32_t kPenPanelId = 87;
    static constexpr uint32_t kSceneCaptionId = 81;
    static constexpr uint32_t kLayerCaptionId = 83;
    static constexpr uint32_t kItemCaptionId = 85;
    static constexpr uint32_t kZoomCaptionId = 89;
    static constexpr uint32_t kScenePanelId = 82;
    static constexpr uint32_t kLayerPanelId = 84;
    static constexpr uint32_t kItemPanelId = 86;
    static constexpr uint32_t kZoomPanelId = 90;
    static constexpr uint32_t kZoomSliderId = 92;
    static constexpr uint32_t kThumbId = 93;
    static constexpr uint32_t kViewId = 94;
    static constexpr uint32_t kTabId = 95;
    static constexpr uint32_t kSearchClearId = 104;
    static constexpr uint32_t kSearchId = 105;
    static constexpr uint32_t kUpId = 114;
    static constexpr uint32_t kDownId = 115;
    static constexpr uint32_t kPropertyId = 221;
    static constexpr uint32_t kItemListIds[6] = {246, 261, 406, 407, 413, 428};
    static constexpr uint32_t kTimelineNamesId = 136;
    static constexpr uint32_t kTimelinePreviewId = 137;
    static constexpr uint32_t kTimelineCodeId = 138;
    static constexpr uint32_t kTimelineViewId = 139;
    static constexpr uint32_t kTimelineNewId = 151;
    static constexpr uint32_t kTimelineDeleteId = 154;
    static constexpr uint32_t kTimelineDuplicateId = 155;
    static constexpr uint32_t kTimelineSongId = 156;
    static constexpr uint32_t kTimelineTitleId = 158;
    static constexpr uint32_t kTimelineScriptIconId = 160;
    static constexpr uint32_t kTimelineTextIconId = 159;
    static constexpr uint32_t kTimelineChannelXId = 163;
    static constexpr uint32_t kTimelineChannelYId = 164;
    static constexpr uint32_t kTimelineChannelZoomId = 165;
    static constexpr uint32_t kTimelineChannelLightId = 166;
    static constexpr uint32_t kTimelineRuleId = 167;
    static constexpr uint32_t kTimelineLanguageId = 168;
    static constexpr uint32_t kTimelineVisualId = 201;
    static constexpr uint32_t kTimelineSkipId = 208;
    static constexpr uint32_t kTimelineChannelLinkId = 568;
    // Pages cells: the item lists and the timeline's script panel.
    static constexpr int kItemListCell = 10;
    static constexpr int kScriptPanelCell = 15;
    // Layout type codes the page makes controls for.
    static constexpr uint32_t kTypeText = 5527636;
    static constexpr uint32_t kTypeUser = 5591890;
    // The zoom slider shows the percentage less 10.
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 100;
    // The scene panel's icon that turns still editing on.
    static constexpr int kStillPart = 1;
    // The layer row's parts: masks 0-3, the background 4, far layers 5-8.
    static constexpr int kLayerParts = 9;
    static constexpr int kBackPart = 4;
    // Icon colours of the layer row (0x00BBGGRR).
    static constexpr uint32_t kNoImageColor = 0x808080;
    static constexpr uint32_t kHiddenColor = 0x0080FF;
    static constexpr uint32_t kShownColor = 0x22C028;

    static constexpr const char* kDefaultTimelineName = "TIMELINE";
    // Modes of the channel buttons: X, Y and zoom linked, then each channel.
    static constexpr int kChannelLinked = 0;
    static constexpr int kChannelModes = 5;

    // One timeline of the scene: its element of "timelines" and the name its
    // row shows.
    struct _PTimeline {
        _PTimeline(PPageScene* owner, SJsonObj* object) : page(owner), json(object) {}
        // The object's "name" when it is a non-empty identifier.
        void LoadName();

        PPageScene* page;
        SJsonObj* json; // not owned
        SString name = kDefaultTimelineName;
    };

    PPageScene();
    // The view outlives the page in its window: the page is closed first.
    ~PPageScene() override;

    // The page's slots.
    int GetPageKind() const override { return kScenePage; }
    void Init() override;
    std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t id,
                                            SJsonObj* description) override;
    // Opens the scene: the view filled from the asset's object, ids repaired (on
    // the shown page), zoom and scroll restored. False only without an object.
    bool Load(SJsonObj* json) override;
    void Close() override;
    // The next id into "scene", and the thumbnail TEMP\<scene>.png made again.
    void Save() override;
    // The next id into "scene" and the open timeline, without the thumbnail.
    void WriteIntoDocument() override;
    // Files of the scene changed on disk: its pictures are read again.
    void RefreshFromDisk() override;
    // What the page's controls and menus tell (PPageSceneNotify.cpp).
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    // A hit in a timeline script selects it there.
    void ShowFindResult(const FINDCODE_RESULT* result) override;
    // The timeline's script in blocks or as text, handed over from the view left.
    void SwitchCodeView(bool toBlocks);
    // The code editor's colouring of keywords, functions and asset names made again.
    void UpdateKeywords();

    // The open scene's document; null (empty for the role) while closed.
    SJsonObj* GetSceneJson();
    SString GetLinkedRole();

    // Layer settings of mask and far layers 0-3, for the view's drawing.
    void GetMaskLayerTile(int layer, bool& x, bool& y);
    void GetMaskLayerOffset(int layer, int& x, int& y);
    void GetMaskLayerSpeed(int layer, float& x, float& y);
    float GetMaskLayerParallax(int layer);
    void GetFarLayerTile(int layer, bool& x, bool& y);
    void GetFarLayerOffset(int layer, int& x, int& y);
    void GetFarLayerSpeed(int layer, float& x, float& y);
    float GetFarLayerParallax(int layer);

    // The layer row's icons coloured by whether each layer has a picture and is
    // shown; GetLayerState reads them back.
    void UpdateLayerMenu();
    void GetLayerState(int part, bool& hasImage, bool& shown) const;
    // Zoom in percent (10-100) kept in "scene" > "zoom", optionally about a view
    // point; the largest zoom that shows the whole camera frame; the pan kept.
    void SetZoom(int percent, const VEC2* anchor);
    void ZoomToFit() override;
    void SetPenSize(int size);
    void SaveScrollPosition();
    void ShowItemLists(bool on);

    // The item lists (PPageSceneLists.cpp). Rows carry their items; objects are
    // also found by the name their row shows, once per scene.
    // Empties the other lists' selections, the view's selection and the mode title.
    void ClearOtherListSelections(uint32_t listId);
    // The up and down buttons enabled for the current row of the shown list.
    void UpdateUpDownButtons();
    // Rows whose name does not contain the search text are hidden and unselected.
    void FilterItemLists();
    // The current entry of the shown list swapped with its previous or next one.
    void MoveCurrentEntry(bool up);
    // The names the rows of a kind's list show, appended sorted and each once;
    // they feed the Properties sheet's choices.
    void ListObjectNames(SStringArray& names, const char* leaveOut) const;
    void ListLabelNames(SStringArray& names) const;
    void ListDoorNames(SStringArray& names) const;
    void ListBokehNames(SStringArray& names) const;
    // The thumbnail strip holds, in name order, the objects owning a grid cell or
    // a path spot; a press on one edits it.
    void RefreshGridObjectList();

    // New items and stills (PPageScenePanels.cpp); each returns the new item, or
    // null when none was made.
    void OpenObjectPicker();
    PSceneModel::_PItem* NewLabel();
    PSceneModel::_PItem* NewDoor();
    PSceneModel::_PItem* NewShot();
    PSceneModel::_PItem* NewWall();
    PSceneModel::_PItem* NewBokeh();
    // PNG files the author picks added as stills; the first one added, or null.
    PSceneModel::_PItem* ImportStills();
    // The still's picture replaced by a PNG file the author picks.
    bool ReplaceStill(PSceneModel::_PItem* still);
    void RefreshShotPreviews() override;

    // Offscreen rendering and animation. The effects-off switch is the
    // application's unless noEffects points to another answer.
    bool RenderImage(SImage& image, const REC2* rect, bool prepare, float time,
                     const bool* noEffects);
    bool RenderShots(SHash32<SImage*>& images, int shotId, bool onlyTimeline, const bool* noEffects,
                     int height, float time);
    void PrepareRender(bool force, float time);
    // The bytes the open scene takes in a release build; 0 when it does not compile.
    int64_t EstimateSize();
    void AnimateItems(uint32_t elapsedMilliseconds);
    void RefreshAnimatedItems();
    // The pictures read again; with a name only when the scene uses that object.
    void ReloadImages(const char* objectName);

    // Pictures of the layer folder, layers numbered as the layer row's parts.
    // Imports decode a BMP, JPEG or PNG file the author picks, or the clipboard's
    // picture after a question, and write it as PNG through a temporary file: a
    // write that fails keeps the old picture and changes nothing else. Removed
    // pictures go to the trash.
    void ImportBackImage(bool fromClipboard);
    void ImportDepthImage(bool fromClipboard);
    void RemoveDepthImage();
    void ToggleBackHidden(bool shown);
    void ImportLayerImage(int part);
    void RemoveLayerImage(int part);
    void ToggleLayerHidden(int part, bool shown);
    // A new object asset the author names, whose first frame is the still's
    // picture; false when none was made or the picture could not be copied.
    bool CloneStillAsObject(const PSceneModel::_PItem* still);

    PGuiScene* GetView() const { return view; }
    // The Properties sheet, "SCENE_PROPERTY".
    SGuiList* GetPropertyList() const { return properties; }

    // The timelines list and the open timeline's panel.
    void ClearTimelines();
    _PTimeline* NewTimeline();
    bool DuplicateTimeline();
    // False, keeping the row's text, for a name that is not an identifier.
    bool RenameTimeline(ID row, const SString& text);
    bool DeleteTimeline(_PTimeline* record);
    void DeleteSelectedTimelines();
    bool OpenTimeline(ID row);
    void CloseTimeline();
    ID GetCurrentTimelineId() const;
    void ShowTimelineScript(const SString* text);
    void UpdateTimelineTime();
    void RefreshTimelineShots();
    void SetTimelineChannel(int mode);
    bool SelectTimelineItem(int id, int time, int offset, int length);
    // The language whose name the language combo shows, else the native one.
    const LANGUAGE* GetTimelineLanguage() const;

    // The host of the view's model.
    PProjectModel* GetProject() override;
    SJsonObj* GetSceneAsset() override { return openJson; }
    SJsonArray* GetItemArray(int kind) override;
    int TakeNextId() override { return nextId++; }
    int GetNextId() override { return nextId; }
    void AddItemRow(int kind, const SString& name, PSceneModel::_PItem* item) override;
    void MarkItemRow(int kind, PSceneModel::_PItem* item, bool mark) override;
    void UnmarkItemRows() override;
    void RemoveItemRow(int kind, int index, const SString& name) override;
    void SwapItemRows(int kind, PSceneModel::_PItem* a, PSceneModel::_PItem* b) override;
    void ShowMode(int mode, const char* title, const char* number) override;
    void SetModeNumber(const char* number) override;
    void RemoveGridObject(const SString& name) override;
    void SetModified() override;
    bool AskInput(const char* caption, SString& text) override;
    int GetPenSize() override { return penSize; }
    void FillPropertySheet() override;
    void SetModeTitle(const char* title) override;
    bool IsRealTime() override;
    void StartRealTime() override;
    void Invalidate() override;
    SGpu* GetGpu() override;
    VEC2 GetViewSize() override;
    VEC2 GetContentSize() override;
    void SetContentSize(int width, int height) override;
    VEC2 GetScroll() override;
    void SetScroll(VEC2 position) override;

    int penSize = 1;
    int nextId = 1;
    SStringArray gridObjectNames;
    int menuLayer = 0;

    // Controls; the window's layout owns them (the application window the hidden
    // instances' own).
    PGuiScene* view = nullptr;
    PGuiTimeline* timeline = nullptr;
    PGuiCode* code = nullptr;
    PGuiVisual* visual = nullptr;
    SGuiButton* upButton = nullptr;
    SGuiButton* downButton = nullptr;
    SGuiSlider* zoomSlider = nullptr;
    SGuiList* scenePanel = nullptr;
    SGuiList* layerPanel = nullptr;
    SGuiList* itemPanel = nullptr;
    SGuiList* zoomPanel = nullptr;
    SGuiList* penPanel = nullptr;
    SGuiBase* modeCaption = nullptr;
    SGuiBase* modeIcon = nullptr;
    SGuiBase* modeTitle = nullptr;
    SGuiBase* modeNumber = nullptr;
    SGuiBase* thumbStrip = nullptr;
    SGuiList* properties = nullptr;
    SGuiBase* search = nullptr;
    SGuiButton* searchClear = nullptr;
    std::array<SGuiList*, 6> itemLists = {};
    SGuiList* timelineNames = nullptr;
    SGuiBase* timelinePreview = nullptr;
    SGuiBase* timelineTitle = nullptr;
    SGuiCombo* songCombo = nullptr;
    SGuiCombo* languageCombo = nullptr;
    SGuiTab* tabs = nullptr;
    SGuiCell* itemListCell = nullptr;
    ID penRow;
    ID sceneRow;
    ID layerRow;
    // The background, layer and pen menus, on the visible page only.
    std::unique_ptr<SGuiMenu> backMenu;
    std::unique_ptr<SGuiMenu> layerMenu;
    std::unique_ptr<SGuiMenu> penMenu;
    // The effects the view draws through, made in Init on the application's
    // drawing context.
    SShader* softLightEffect = nullptr;
    SShader* dimEffect = nullptr;
    SShader* sceneChain = nullptr;
    SArray<SSurface*> tabIcons;
    SArray<SSurface*> panelIcons;
    SArray<SSurface*> penIcons;
    // The scene's "timelines" and their records, ordered by address.
    SJsonArray* timelineArray = nullptr;
    std::vector<std::unique_ptr<_PTimeline>> timelineRecords;

private:
    class _TimelineHost;
    bool IsShown() const { return instance == kShownInstance; }
    // The page's list of an item kind, or null.
    SGuiList* GetItemList(int kind) const;
    void InitCaptions();
    // Notifications: a menu's command, a key in an item list.
    void OnMenuCommand(SGuiMenu* menu, int command);
    void OnItemListKey(int kind, int key);
    // The item lists' selections, the tabs, the search and the up and down buttons.
    bool OnItemListsNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, XPARAM* x);
    void OnItemListSelection(int kind, const XPARAM& change);
    void ShowItemListOfTab();
    void ListRowNames(int kind, SStringArray& names, const char* leaveOut) const;
    // The item a row of a kind's list stands for, or null.
    PSceneModel::_PItem* GetRowItem(int kind, ID row) const;
    // The kind of the selected tab's list, or -1.
    int GetShownListKind() const;
    // The icons of the panels, and files dropped on the page; -1 when the drop was taken.
    void OnPanelIcon(SGuiList* panel, int part, int button);
    void OnScenePanelIcon(int part);
    void OnLayerPanelIcon(int part, bool rightButton);
    void OnItemPanelIcon(int part);
    int64_t OnFilesDropped(const SStringArray& paths, const VEC2* point);
    void OnGridObjectPressed(ID item, WPARAM button);
    void RemoveGridObjectThumbnail(const SString& name);
    // A new item of a kind but objects and stills, the only one selected.
    PSceneModel::_PItem* NewItemOfKind(int kind);
    // The background, layer and pen menus of the visible page.
    void CreatePanelMenus();
    void OpenPanelMenu(SGuiMenu* menu, int offset);
    int64_t OnPropertyEdited(SGuiListSub* cell);
    void InitPanels();
    void InitTimelineControls();
    void CreateEffects();
    // The view's frame back to zoom 1 at the origin with the project's game size.
    void ResetViewFrame();
    // The next id from "scene" > "nextID": 1 for a missing or smaller value.
    void ReadNextId();
    void ClearLists();
    void WatchSceneFolder();
    bool IsEffectsOff() const;
    // The layer row's icon cell, whose part colours hold the layers' states.
    SGuiListSub* GetLayerIcons() const;
    void SetLayerColor(int part, uint32_t color);
    // The background or the depth map from a file or the clipboard.
    void ImportBackPicture(const char* title, bool fromClipboard);
    // A picture the author chose for the layer of the title, decoded; false when
    // there is none.
    bool ReadChosenPicture(SImage& image, const char* layerTitle) const;
    // A mask or far layer part: its document object, its picture, reload.
    SJsonObj* GetLayerJson(int part);
    SString GetLayerPath(int part) const;
    void ReloadLayer(int part);
    // After a picture or its visibility changed.
    void RefreshAfterLayerChange();
    // The timeline list built from the scene's "timelines".
    void LoadTimelines();
    void InsertTimelineRecord(std::unique_ptr<_PTimeline> record);
    ID AddTimelineRow(_PTimeline* record);
    void SortTimelineRows();
    _PTimeline* GetTimelineRecord(ID row) const;
    SGuiButton* GetTimelineButton(uint32_t id) const;
    void EnableTimelineControls(bool on);
    void FillTimelineLanguages();
    // The project's songs after an empty entry, the combo disabled.
    void FillSongs();
    // The open timeline's song of the current language, else the empty entry.
    void SelectTimelineSong();
    // The code editor and the block view emptied, holding no script.
    void ClearScriptViews();
    void OnTimelineSelection();
    void OnTimelineTitleChanged();
    void OnTimelineCodeChanged();
    // The timeline panel's notifications; false for those of other controls.
    bool OnTimelineNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                          int64_t& answer);

    std::unique_ptr<_TimelineHost> timelineHost;
};
