#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "core/base/REC2.h"
#include "core/containers/SArray.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "gui/Forward.h"
#include "shell/PPageAsset.h"

// The page of objects: an object's animations by direction, the strip of the
// shown direction's frames and a preview that plays them through the object's
// colour adjustment and animated effect. The page edits the object's JSON in
// the project document in place.
class PPageObject : public PPageAsset {
public:
    class _PPreview;

    // Controls of the page's layout.
    static constexpr uint32_t kAssetsId = 332;
    static constexpr uint32_t kNavInputId = 271;
    static constexpr uint32_t kNavigatorId = 273;
    static constexpr uint32_t kNavPreviewId = 280;
    static constexpr uint32_t kLabelFileId = 125;
    static constexpr uint32_t kWidthId = 152;
    static constexpr uint32_t kHeightId = 153;
    static constexpr uint32_t kCloneId = 148;
    static constexpr uint32_t kFirstIconId = 127;
    static constexpr uint32_t kListDefId = 250;
    static constexpr uint32_t kListId = 251;
    static constexpr uint32_t kSubListId = 253;
    static constexpr uint32_t kSubAddId = 254;
    static constexpr uint32_t kSubDeleteId = 429;
    static constexpr uint32_t kPanelSubId = 146;
    static constexpr uint32_t kPanelResizeId = 145;
    static constexpr uint32_t kPanelFilesId = 142;
    static constexpr int kOpenFolderIcon = 0;
    static constexpr int kRebuildIcon = 1;
    static constexpr int kEstimateIcon = 2;
    static constexpr int kStretchIcon = 0;
    static constexpr int kCropIcon = 1;
    static constexpr uint32_t kPropertiesId = 437;
    static constexpr uint32_t kImageId = 439;
    static constexpr uint32_t kInfoId = 436;
    static constexpr uint32_t kPlayId = 435;
    static constexpr uint32_t kTimelineId = 438;
    static constexpr uint32_t kReindexId = 213;
    static constexpr uint32_t kRenameId = 211;
    static constexpr uint32_t kEraseId = 430;
    static constexpr uint32_t kDeleteId = 431;
    static constexpr uint32_t kMaskId = 432;
    static constexpr uint32_t kRepeatId = 433;
    static constexpr uint32_t kRevertId = 434;
    static constexpr std::array<uint32_t, 8> kDirectionIds = {132, 133, 169, 131,
                                                              134, 170, 157, 440};
    static constexpr int kIconCount = 4;
    // The built-in 48 x 48 "no" sign an icon shows when its file does not decode.
    static constexpr int kNoIconPicture = 304;
    // The frame line's separator: three blanks, a bullet and three blanks.
    static constexpr const char* kInfoSeparator = "   \x95   ";
    // Direction toggles: text colour of a mirrored direction with frames, else.
    static constexpr uint32_t kMirroredTextColor = 0x080808;
    static constexpr uint32_t kToggleTextColor = 0xE0E0E0;
    // The sub-objects' colours (0xAABBGGRR); sub-object k takes colour k mod 8.
    static constexpr std::array<uint32_t, 8> kSubObjectColors = {0xff2626d9, 0xffd94f26, 0xff26d926,
                                                                 0xff26d9d9, 0xffd9d926, 0xffd926d9,
                                                                 0xff2680d9, 0xff6d136d};
    // The marker of an animation whose frames hold several sub-objects' rectangles.
    static constexpr int kSeveralSubObjects = 8;
    // Thumbnails are at most this many pixels on their longer side.
    static constexpr int kThumbnailSize = 72;

    PPageObject();
    ~PPageObject() override;

    int GetPageKind() const override { return kObjectPage; }
    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t id, SJsonObj* ctrl) override;
    bool Load(SJsonObj* asset) override;
    void Close() override;
    void Save() override;
    // The ICON folder changed: the object is updated from its frames.
    void RefreshFromDisk() override;

    // The page refilled from the open object, showing the animation and direction.
    bool UpdateViews(const char* anim, int direction);
    void ShowDefaultAnimation();
    // The object's placements in the scenes follow a moved anchor.
    void ShiftScenePlacements();
    // F4 on a property row: the asset its value names opens.
    void OpenPropertyAsset();
    SString GetAnimFolder(const char* anim) const;
    // Whether a frame command may change the file or folder: it lies in the
    // project's own folders, reached through no link; else, with tell, the
    // author is told.
    bool IsOwnFramePlace(const SString& path, bool tell) const;
    int GetObjectWidth() const;
    int GetObjectHeight() const;

    // Selection and frame display.
    SString GetSelectedAnimName() const;
    bool IsDefaultAnimSelected() const;
    int GetSelectedDirection() const;
    void SetDirection(int direction);
    SJsonObj* GetAnimDir(const char* name, int direction) const;
    bool LoadFrames(const char* name, int direction);
    bool ShowFrame(const char* name, int direction, int frame, bool refreshProperties,
                   bool stopPlayback);
    void ShowAnimation(bool refreshProperties);
    void ShowFrameAt(int frame);
    void PlayAnimation();
    void StopAnimation();
    bool OnAnimationSelected(const char* name);
    void SelectAnimRow(const char* name);

    // Commands on the selected animations and their frame folders. Only names
    // of letters, digits and '_' are acted on.
    void ReindexSelectedAnims();
    void EraseSelectedAnims();
    void DeleteSelectedAnims();
    bool RenameAnim(const char* name);
    // Frame files renumbered from 000 in the order of their numbers; false when
    // the name is in neither list.
    bool ReindexAnimFrames(const char* name);
    bool EraseAnimFrames(const char* name);

    // Frame files of the selected animation and direction (-1: the current
    // thumbnail's), and a frame's backup; empty when there is none, or when
    // the place is reached through a link.
    SString GetFramePrefix() const;
    SString GetFramePath(int frame) const;
    static SString GetBackupPath(const SString& framePath);
    // Moves the direction's frames, and their backups, to the trash.
    void DeleteDirectionFrames();
    // The shown frame made transparent where an object in front of it in a scene
    // covers it, from its unmasked backup (made by the first mask); repeat takes
    // the last scene and object chosen again. Revert puts the backup back. Both
    // end with the object update; false when nothing changed.
    bool MaskFrame(bool repeat);
    bool RevertMask();
    // Icon n asked for, or taken from the picture file.
    void ImportIcon(int n);
    bool ImportIconFile(int n, const char* path);
    // The pictures among the files become the direction's frames, cut to what
    // they show, and the object is updated.
    void ReplaceDirectionFrames(const SStringArray& paths);
    // Every frame of the object cut to a size x size canvas, or scaled by a
    // percentage the author enters; all frames are rewritten or none. True when
    // they were rewritten.
    bool CropFrames(int size);
    bool StretchFrames(int defaultPercent);
    // The stretch at a percentage from 1 to 100, without asking.
    bool ScaleFrames(int percent);
    // Bytes of the object compiled as a release build; 0 when it does not compile.
    int EstimateReleaseSize();

    // The preview's effects and their clock.
    void ReloadPreview(bool refreshProperties);
    void UpdateEffectTime();
    // Between picture pixels and the preview's drawing coordinates; false,
    // mapping nothing, while the preview shows no picture or has no room.
    bool ImageToPreview(int point[2]) const;
    bool PreviewToImage(int point[2]) const;
    // The size of the picture the preview shows; false while it shows none.
    bool GetPictureSize(int& width, int& height) const;
    // A point of the preview in picture pixels held inside the picture, as the
    // build stores rectangles without sign; false while no picture shows.
    bool MapIntoPicture(int point[2]) const;
    // The sub-object rectangle drawn from the drag anchor to the point.
    void DragSubFrame(const int point[2]);

    // The preview's drawing hooks: the hatched background with the object's
    // box, then the current frame's sub-object rectangles and the anchor.
    void DrawPreviewBackground(SGpu* gpu, const REC2* rect, uint32_t background);
    void DrawPreviewOverlay(SGpu* gpu);

    // The property grid of the selection: rectangle, sub-object, animation, object.
    void FillProperties();
    // False refuses the edit: the grid puts the previous text back.
    bool ApplyProperty(SGuiListSub* cell);
    void AddTitleRows(const char* key, SJsonObj* titles);
    void AddTagRows(SJsonArray* tags);
    void StoreTags(SJsonArray* tags, const char* key);

    // Sub-objects and their rectangles in the frames.
    // -1 none, the sub-object's colour 0 to 7, or kSeveralSubObjects.
    int GetAnimSubObjectMarker(const char* name) const;
    bool AddSubObject();
    bool DeleteSubObject(ID row);
    void DeleteSelectedSubObjects();
    int GetSelectedSubObjectIndex() const;
    void OnSubObjectSelected();
    void UpdateSubObjectMarkers();
    // The selected sub-object's rectangle record in the current frame, or null.
    SJsonObj* GetSelectedSubFrame() const;
    void DrawSubFramesOnThumbnail(SImage* thumbnail, SJsonArray* subFrames, int frame) const;

    SJsonObj* object = nullptr;
    SJsonArray* anims = nullptr;
    SJsonArray* subs = nullptr;
    SGuiCombo* clone = nullptr;
    SGuiBase* widthText = nullptr;
    SGuiBase* heightText = nullptr;
    std::array<SGuiBase*, kIconCount> icons{};
    _PPreview* preview = nullptr;
    SGuiBase* info = nullptr;
    SGuiButton* play = nullptr;
    SGuiList* listDef = nullptr;
    SGuiList* listAnims = nullptr;
    SGuiList* subList = nullptr;
    SGuiButton* subAdd = nullptr;
    SGuiButton* subDelete = nullptr;
    SGuiList* panelSub = nullptr;
    SGuiList* panelResize = nullptr;
    SGuiList* panelFiles = nullptr;
    SGuiList* properties = nullptr;
    std::array<SGuiButton*, 8> directions{};
    SGuiThumbnail* timeline = nullptr;
    SShader* effectChain = nullptr;
    SShader* flame = nullptr;
    SArray<SSurface*> markerImages;
    SArray<SSurface*> panelImages;
    int subFrameClipboard[4] = {};
    int anchorX = 0;
    int anchorY = 0;
    int dragAnchor[2] = {};
    int dragRect[4] = {};
    bool framesChanged = false;
    // The scene and object of the last mask choice, which Repeat takes again.
    SString maskScene;
    SString maskObject;

private:
    // The toggle's direction, or -1.
    int FindDirection(const SGuiBase* control) const;
    void OnCloneChosen();
    void EnableAnimLists(bool on);
    void SelectNoAnimation();
    void SetAnchor(const int point[2]);
    void StepFrameByKey(bool forward);
    // Busy task 2 for the open object with the animation and direction.
    void RunUpdate(const char* anim, int direction);
    void FillIcons();
    void FillAnimList();
    // The shown picture's size and the box it is fitted into; false when
    // either is empty.
    bool GetFitBox(int& width, int& height, float& fx, float& fy, float& fw, float& fh) const;
    void StartDrag(const int point[2]);
    // The stored direction's entry and whether its pictures are mirrored.
    SJsonObj* GetStoredDir(const char* name, int direction, bool& mirrored) const;
    SJsonObj* FindAnim(const char* name) const;
    // The sub-object panel's icons: copy, paste and reset the current rectangle.
    void OnSubPanelIcon(int icon);
    // The markers of the animation rows, only those of that name unless null.
    void MarkAnimRows(const char* only);
    // The current thumbnail drawn again with its rectangles.
    void RedrawCurrentThumbnail();
    // The panels' icon rows.
    void MakePanels();
    SGuiList* MakeIconPanel(uint32_t id, std::span<const int> icons,
                            std::span<const char* const> tips);
    // Animation commands: names of the lists' selections, the buttons' states
    // for the shown animation (none: null), and the steps around a command.
    bool IsListedAnim(const char* name) const;
    bool IsStandardAnim(const char* name) const;
    bool IsSafeAnimName(const char* name) const;
    SStringArray GetSelectedAnimNames() const;
    void EnableAnimCommands(const char* shown);
    void RunAnimCommand(bool (PPageObject::*command)(const char*));
    void FinishAnimCommand(bool changed);
    bool AskNewAnimName(const SString& oldName, SString& newName);
    // The current thumbnail's position in the strip, or -1.
    int GetCurrentFrame() const;
    // Frame tools: every frame file of the object, the frames rewritten through
    // change (false when any cannot be), the new size taken afterwards.
    SStringArray ListObjectFrames() const;
    bool RewriteFrames(const std::function<bool(SImage&)>& change);
    void FinishFrameRewrite(int width, int height);
    void ScaleSubFrames(float f);
    // Masks: the scene and object asked for unless Repeat has them, the object
    // update after a frame changed, the buttons, and their clicks.
    bool ChooseMaskSource(bool repeat);
    void FinishMaskChange();
    void EnableMaskCommands(bool on);
    void OnMaskCommand(uint32_t id);
    // The resize panel's icons: stretch, crop; the files panel's: open the
    // folder, update the object, estimate its size.
    void OnResizePanelIcon(int icon);
    void OnFilesPanelIcon(int icon);
    // Property sheet sections and the edits of each.
    void AddFrameRows(const SJsonObj* frame);
    void AddSubObjectRows(SJsonObj* sub);
    void AddAnimationRows(const SJsonObj* anim, const SString& name);
    void AddObjectRows();
    bool ApplyObjectProperty(SGuiListSub* cell, const SString& key, const SString& prefix);
    bool ApplySubObjectProperty(SGuiListSub* cell, const SString& key, const SString& prefix);
    void ApplyAnimationProperty(const SGuiListSub* cell, const SString& key);
    void ApplyFrameProperty(const SGuiListSub* cell, const SString& key);
    bool IsCloneChosen() const;
    // The thumbnail's scale of the object's rectangles; false for an object without size.
    bool GetThumbnailScale(float& scale) const;
    // The rectangles of the sub-objects in the frame, outlined on the picture.
    void DrawSubFrames(SImage* picture, SJsonArray* subFrames, int frame, float scale) const;
};
