#pragma once
#include <cstdint>

#include "graphics/SImage.h"
#include "graphics/SVideo.h"
#include "gui/Forward.h"
#include "project/CinematicDocument.h"
#include "shell/PPageAsset.h"

// The page of cinematics: per project language the video, audio track and
// subtitles chosen among the files of the cinematic's MEDIA\ folder, the skip
// mode and the effect in a property grid, and a preview of any frame of a
// video of the folder. Edits are written into the asset's "cinematic" at once.
class PPageCinematic : public PPageAsset {
public:
    static constexpr uint32_t kAssetsId = 395;
    static constexpr uint32_t kNavClearId = 352;
    static constexpr uint32_t kNavInputId = 353;
    static constexpr uint32_t kNavigatorId = 354;
    static constexpr uint32_t kNavPreviewId = 355;
    static constexpr uint32_t kLabelFileId = 272;
    static constexpr uint32_t kPropertyId = 274;
    static constexpr uint32_t kLanguageId = 277;
    static constexpr uint32_t kSliderId = 278;
    static constexpr uint32_t kPreviewId = 190;
    static constexpr int kPropertyLabelWidth = 150;
    static constexpr const char* kAssetsTitle = "C I N E M A T I C S";

    int GetPageKind() const override { return kCinematicPage; }
    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    bool Load(SJsonObj* json) override;
    void Close() override;
    // Makes the open cinematic's thumbnail again.
    void Save() override;

    // Writes the edited row into the document and marks the project modified.
    bool ApplyProperty(SGuiListSub* row);
    // Opens a video of the media folder for the preview and shows its frame 0;
    // an empty name does nothing.
    void ShowVideo(const char* file);
    // The frame of the shown video at the slider's value.
    void ShowSliderFrame();

    SGuiList* properties = nullptr;
    SGuiCombo* videoChooser = nullptr;
    SGuiSlider* slider = nullptr;
    SGuiBase* preview = nullptr;
    SString videoPath;
    SImage previewFrame;
    // Kept open on the shown video, so that a move forward decodes on.
    SVideo video;

private:
    void FillProperties();
    void AddLanguageRows(const LANGUAGE& language);
    // Reads a frame of the open video into the preview; false leaves the picture.
    bool ShowFrame(int index);

    CINEMATIC_MEDIA m_media;
};
