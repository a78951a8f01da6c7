#pragma once
#include <array>
#include <cstdint>

#include "core/base/ID.h"
#include "effects/EffectDocument.h"
#include "effects/PShader.h"
#include "graphics/SClipboard.h"
#include "graphics/SImage.h"
#include "gui/Forward.h"
#include "project/Forward.h"
#include "shell/PPageAsset.h"

// The page of effects: the built-in effect kinds, the open effect's items with
// their parameters, curves and output targets, and a live preview of the effect
// over the built-in picture, a dropped picture or a scene of the project, with
// the luminance histogram of the result. It edits the asset's "effect" in the
// project document in place.
class PPageEffect : public PPageAsset {
public:
    static constexpr uint32_t kAssetsId = 396;
    static constexpr uint32_t kNavClearId = 356;
    static constexpr uint32_t kNavInputId = 357;
    static constexpr uint32_t kNavigatorId = 358;
    static constexpr uint32_t kNavPreviewId = 359;
    static constexpr uint32_t kLabelFileId = 281;
    static constexpr uint32_t kBuiltInId = 286;
    static constexpr uint32_t kAddId = 287;
    static constexpr uint32_t kItemsId = 289;
    static constexpr uint32_t kUpId = 290;
    static constexpr uint32_t kDownId = 291;
    static constexpr uint32_t kDeleteId = 292;
    static constexpr uint32_t kPropertyId = 293;
    static constexpr uint32_t kCurveTabsId = 205;
    static constexpr uint32_t kResetCurveId = 210;
    static constexpr uint32_t kCurveId = 193;
    static constexpr uint32_t kHistogramId = 206;
    static constexpr uint32_t kOutputId = 284;
    static constexpr uint32_t kSceneId = 295;
    static constexpr uint32_t kExportId = 194;
    static constexpr uint32_t kCopyId = 195;
    static constexpr uint32_t kPreviewId = 297;
    // The saved thumbnail's size.
    static constexpr int kThumbnailWidth = 300;
    static constexpr int kThumbnailHeight = 169;
    static constexpr const char* kExportFilter = "PNG files|*.png";
    static constexpr const char* kExportTitle = "Export preview";
    static constexpr const char* kDeleteQuestion = "Are your sure?";

    explicit PPageEffect(const VOCABULARY& vocabulary);
    ~PPageEffect() override;

    int GetPageKind() const override { return kEffectPage; }
    void Init() override;
    // Fills the bound controls: the output list's value column, the built-in
    // effects, the parameter sheet's columns, the button icons and curve tabs.
    void PrepareControls();
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    bool Load(SJsonObj* json) override;
    void Close() override;
    // Writes the effect's thumbnail into TEMP\ from the picture source.
    void Save() override;

    // Renders the open effect and shows it with its histogram; at the clock's
    // seconds while animating, else at 1.0. Nothing while the preview is held.
    void RenderPreview();
    // Held, edits change the document without rendering each one, for a caller
    // that makes many edits and renders once.
    bool previewHeld = false;

    // The item list.
    void FillItemList();
    void UpdateButtons();
    void AddItem();
    void DeleteItem();
    // Swaps the selected item with its neighbour before (-1) or after (1).
    void MoveItem(int step);
    // The row of a built-in effect name, in any letter case; -1 for none.
    int FindBuiltInIndex(const char* name) const;
    // The selected item and its kind; null when none is selected, its name is no
    // built-in kind or its entry is no object.
    SJsonObj* GetSelectedItem(int* kind) const;

    // The item editors.
    void FillParameterSheet();
    // Writes the edited row into the selected item; false when nothing was written.
    bool ApplyParameter(const SGuiListSub* cell);
    void FillOutputList();
    // The output row of the key toggled to the text's value; false without an item.
    bool ApplyOutputToggle(const char* key, const char* text);
    // Keeps the ordered groups tails after the key's row was toggled; true when
    // something changed, then all seventeen members are written.
    bool ApplyOutputOrder(const char* key);
    void ShowCurve();
    void StoreCurve();
    void ResetCurve();
    // The preview over the first picture of the paths; false, the source kept,
    // when none is read or a project file is among them.
    bool DropPictures(const SStringArray& paths);
    void ExportPreview();
    void CopyPreview();
    // The scene of the combo's entry as the preview's source; the empty entry or
    // a scene that can't be shown leaves the picture.
    void ChooseScene(const char* name);

    SClipboard clipboard;
    SGuiList* builtIn = nullptr;
    SGuiButton* add = nullptr;
    SGuiList* itemList = nullptr;
    SGuiButton* up = nullptr;
    SGuiButton* down = nullptr;
    SGuiButton* remove = nullptr;
    SGuiList* properties = nullptr;
    SGuiTab* curveTabs = nullptr;
    SGuiButton* resetCurve = nullptr;
    SGuiCurve* curve = nullptr;
    SGuiBase* histogram = nullptr;
    SGuiList* outputs = nullptr;
    SGuiCombo* scenes = nullptr;
    SGuiButton* exportPreview = nullptr;
    SGuiButton* copyPreview = nullptr;
    SGuiBase* preview = nullptr;
    SJsonObj* effect = nullptr;
    SJsonArray* items = nullptr;
    PShader renderer;
    ID valueColumn;
    ID layerTitleRow;
    SImage previewImage;
    SImage histogramImage;
    bool histogramResized = true;
    // Set by the application: whether its animation clock runs, and the clock's
    // seconds so far.
    bool animating = false;
    float clockSeconds = 0.0f;

private:
    const VOCABULARY& m_vocabulary;
    // The output list's row of each target.
    std::array<ID, kEffectTargets> m_targetRows{};
    // The selected row's position in the item list, -1 for none.
    int GetSelectedIndex() const;
    // Rebuilds the output rows, every one false and the list disabled.
    void ResetOutputList();
    void FillSceneChoices();
    // The tab's curve channel; -1 for none.
    int GetCurveChannel() const;
    void MarkModified();
    // After the item list changed: curve, buttons, preview and the modified mark.
    void AfterItemsChanged();
};
