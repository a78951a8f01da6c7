#pragma once
#include <cstdint>

#include "core/base/REC2.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "graphics/Forward.h"
#include "gui/Forward.h"
#include "shell/PSheet.h"

// The "IMPORT OBJECT" side sheet: PNG layers of one canvas become the STOP/RIGHT
// frames of a new or chosen object, cut to the box the object covers in any of
// them, with its anchor picked on the stacked picture and the object placed in
// the chosen scenes where it was drawn.
class PSheetImportObject : public PSheet {
public:
    static constexpr int kSheetIndex = 1;
    static constexpr uint32_t kScenesId = 468;
    static constexpr uint32_t kObjectsId = 462;
    static constexpr uint32_t kLockedId = 474;
    static constexpr uint32_t kFileNameId = 471;
    static constexpr uint32_t kPreviewId = 466;
    static constexpr uint32_t kScenePreviewId = 470;
    static constexpr uint32_t kMediaId = 472;
    static constexpr uint32_t kNewId = 463;
    static constexpr uint32_t kNewNameId = 464;
    static constexpr int kPlaceholderIcon = 522;
    static constexpr int kCrossIcon = 600;
    static constexpr int kCrossHalf = 8;
    static constexpr int kMaxPreviewFrames = 99;
    static constexpr uint32_t kHatchColor = 0x606060;
    static constexpr int kHatchStep = 8;
    static constexpr const char* kTitle = "IMPORT OBJECT";
    static constexpr const char* kNameNotValid = "The object name is not valid";
    static constexpr const char* kNameExists = "The object name already exists";
    static constexpr const char* kCannotCreate = "Cannot create the new object";
    static constexpr const char* kSelectObject = "Please select an object";
    static constexpr const char* kNoVisiblePixel = "The pictures have no visible pixel";

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    SString GetTitle() override { return kTitle; }
    // lParam: the SStringArray of PNG paths.
    void OnShow(WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    bool OnOk(uint32_t button) override;

    // The layers stacked in list order; empty when file 0 does not load. Answers
    // the composite's visible box.
    REC2 ComposeFrames(SImage& composite) const;
    void ShowObjectPreview();
    void ShowScenePreview();
    // The frame file n of the object's STOP/RIGHT frames.
    static SString GetFramePath(const char* name, int frame);
    // A point of the media view in composite pixels.
    void SetOriginFromClick(int x, int y);

    SGuiList* scenes = nullptr;
    SGuiList* objects = nullptr;
    SGuiButton* locked = nullptr;
    SGuiBase* fileCaption = nullptr;
    SGuiBase* objectPreview = nullptr;
    SGuiBase* scenePreview = nullptr;
    SGuiBase* media = nullptr;
    SGuiButton* newToggle = nullptr;
    SGuiText* nameField = nullptr;
    SStringArray files;
    SString defaultName;
    bool nameEdited = false;
    int mediaWidth = 0;
    int mediaHeight = 0;
    int originX = 0;
    int originY = 0;
    int objectFrameWidth = 0;
    int objectFrameHeight = 0;
    // The chosen object's anchor in frame pixels; (-1, -1) without one.
    int objectMarkerX = -1;
    int objectMarkerY = -1;
    bool objectPreviewShown = false;
    bool scenePreviewShown = false;

private:
    // The MD5 of what importing the single file would write as frame 0.
    SString GetSingleFrameMd5() const;
    // The name OK works on: the new one checked, or the chosen row; empty after
    // the refusal's message.
    SString TakeTargetName();
    void WriteFrames(const char* name, const REC2& box) const;
    void PlaceInScenes(const char* name) const;
    void ProposeName();
    void ShowPlaceholder(SGuiBase* view);
    void DrawCross(SGpu* gpu, const REC2& view, int pictureWidth, int pictureHeight, int x,
                   int y) const;
    void DrawMediaBackground(SGpu* gpu, const REC2& rect, uint32_t background) const;
    // The shown box of a picture in a view: its aspect, centred, never enlarged.
    static REC2 GetShownBox(const REC2& view, int width, int height);

    // Set while the sheet itself writes the name field.
    bool m_settingName = false;
};
