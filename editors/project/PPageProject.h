#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/ID.h"
#include "core/containers/SArray.h"
#include "core/io/Forward.h"
#include "core/text/LanguageStrings.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "editors/script/Forward.h"
#include "graphics/Forward.h"
#include "graphics/SImage.h"
#include "gui/Forward.h"
#include "project/FontPages.h"
#include "project/FontSettings.h"
#include "project/Forward.h"
#include "shell/PPage.h"

class PGuiLayout;
class PShader;
struct GAMEKEY;

// Editor page 0: the open project's own settings. The game settings on the left;
// on the right eight tabs: the build configurations, the interface layout and
// images, the fonts, the named colours, the colour adjustments, the general
// script and the credits. Every edit goes straight into the project document.
class PPageProject : public PPage {
public:
    // Controls of the page.
    static constexpr uint32_t kSettingId = 32;
    static constexpr uint32_t kTabId = 384;
    static constexpr uint32_t kCoverId = 47;
    static constexpr uint32_t kBuildConfigId = 176;
    static constexpr uint32_t kBuildAddId = 174;
    static constexpr uint32_t kBuildDuplicateId = 226;
    static constexpr uint32_t kBuildRemoveId = 175;
    static constexpr uint32_t kBuildPropId = 225;
    static constexpr uint32_t kLayoutViewId = 520;
    static constexpr uint32_t kLayoutItemId = 518;
    static constexpr uint32_t kLayoutPropertyId = 519;
    static constexpr uint32_t kImageThumbId = 385;
    static constexpr uint32_t kImageReplaceId = 375;
    static constexpr uint32_t kImageRemoveId = 376;
    static constexpr uint32_t kImageLibraryId = 187;
    static constexpr uint32_t kImageFolderId = 377;
    static constexpr uint32_t kFontTextureId = 60;
    static constexpr uint32_t kFontPreviewId = 61;
    static constexpr uint32_t kFontTabId = 442;
    static constexpr uint32_t kFontListId = 443;
    static constexpr uint32_t kFontLibraryId = 179;
    static constexpr uint32_t kFontSpaceId = 49;
    static constexpr uint32_t kFontSpacingId = 52;
    static constexpr uint32_t kFontLineSpacingId = 56;
    static constexpr uint32_t kFontAlphabetId = 36;
    static constexpr uint32_t kFontFaceId = 37;
    static constexpr uint32_t kFontActiveId = 44;
    static constexpr uint32_t kFontSizeId = 39;
    static constexpr uint32_t kFontStrokeId = 42;
    static constexpr uint32_t kFontBoldId = 46;
    static constexpr uint32_t kFontOffsetId = 54;
    static constexpr uint32_t kFontCapsId = 59;
    static constexpr uint32_t kFontCreateId = 441;
    static constexpr uint32_t kPaletteId = 427;
    static constexpr uint32_t kAdjustModelsId = 567;
    static constexpr uint32_t kAdjustPreviewId = 563;
    static constexpr uint32_t kAdjustNamesId = 564;
    static constexpr uint32_t kAdjustAddId = 565;
    static constexpr uint32_t kAdjustDelId = 566;
    static constexpr uint32_t kAdjustLumId = 562;
    static constexpr uint32_t kAdjustSatId = 561;
    static constexpr uint32_t kAdjustHueId = 560;
    static constexpr uint32_t kAdjustResetLumId = 554;
    static constexpr uint32_t kAdjustResetSatId = 553;
    static constexpr uint32_t kAdjustResetHueId = 543;
    static constexpr uint32_t kAdjustColorId = 558;
    static constexpr uint32_t kAdjustHistogramId = 559;
    static constexpr uint32_t kCodeId = 62;
    static constexpr uint32_t kVisualId = 196;
    static constexpr uint32_t kCreditsLangId = 34;
    static constexpr uint32_t kCreditsTextId = 35;
    // Its cells: the tabs' pages, the font tab's two pages and the script's two views.
    static constexpr int kTabPagesCell = 33;
    static constexpr int kFontPagesCell = 25;
    static constexpr int kScriptCell = 11;
    // The tabs, in the strip's order.
    static constexpr int kConfigsTab = 0;
    static constexpr int kPaletteTab = 4;
    static constexpr int kScriptTab = 6;
    static constexpr int kCreditsTab = 7;
    static constexpr int kTabCount = 8;
    static constexpr int kAlphabetCount = 3;
    // Sheets and the busy task the "Library" buttons open.
    static constexpr int kSheetFontLibrary = 5;
    static constexpr int kSheetInterfaceLibrary = 6;
    static constexpr int kTaskLoadLibraries = 6;
    static constexpr const char* kPlatformTitle = "Platform";
    static constexpr const char* kInvalidName = "Invalid name";
    static constexpr const char* kPaletteTitle = "Game";
    static constexpr const char* kEraseFontQuestion =
        "Are you sure to erase the current user font?";

    // A user-font alphabet's settings.
    using ALPHABET = FONT_ALPHABET;

    explicit PPageProject(const VOCABULARY& vocabulary);
    ~PPageProject() override;

    int GetPageKind() const override { return kProjectPage; }
    bool IsOpen() const override { return projectJson != nullptr; }
    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t id,
                                            SJsonObj* description) override;

    // The project: binding fills every tab; unbinding empties them and shows the
    // first tabs again.
    bool OnProjectOpen();
    void OnProjectClose();
    void ShowGameSettings();
    void ShowScriptTab();
    // The shown tab of the strip, 0 to 7; -1 without the strip.
    int GetShownTab() const;
    // The alphabet selected in the font editor: 0 Latin, 1 Cyrillic, 2 Vietnamese,
    // -1 none.
    int GetAlphabetIndex() const;
    static const SString& GetLanguageSlot(const LanguageStrings& texts, int slot);

    // Build configurations.
    void AddBuild();
    void DuplicateBuild();
    void RemoveBuild();
    void ShowBuildSettings();
    // The edited row of the configuration grid stored; false refuses it.
    bool ApplyBuildSetting(SGuiListSub* cell);
    SString MakeUniqueBuildName(const SString& base, bool allowSelf) const;

    // Palette and credits.
    void FillPalette();
    // The row of the colour name takes the colour written as six digits, red first.
    void ApplyPaletteColor(const SGuiListSub* cell);
    void FillCreditsLanguages();
    void ShowCredits();
    void StoreCredits();

    // The interface pictures of the image folder, one thumbnail per name of the
    // interface list, and the cover. Replace and Remove take the item's file;
    // ImportImage writes count bytes of the source under the title when it names
    // one of the pictures, and answers whether it wrote them, telling why not in
    // failure when given. A Replace that fails says why.
    void RefreshImages();
    void ReplaceImage(ID image);
    void RemoveImage();
    bool ImportImage(const char* title, SStream* source, int count, SString* failure = nullptr);
    // The image folder watched, not its sub-folders; a change is taken when the
    // window next gains the focus.
    void WatchImageFolder();
    void RefreshFromDisk() override;

    // The Fonts tab: the game fonts' pages and the user font's design.
    void RefreshFontTab();
    void ReadFontSettings();
    void SaveFontSettings();
    void ShowAlphabet(int alphabet);
    bool RenderAlphabet(int alphabet, bool rebuildPages);
    // Pages of the included alphabets, shown; with a path also written there.
    // Position -1 keeps the selected page.
    bool BuildFontPages(const char* path, int position);
    void ShowGameFontPages();
    void GenerateUserFont();
    void ShowFontTexture();
    FONT_SETTINGS GetFontSettings() const;

    void FillLayoutSheet();
    bool ApplyLayoutProperty(SGuiListSub* cell);

    // The game settings column, filled from the document; an edited row is
    // stored at once (always accepted) and an effect or adjustment renders the
    // previews again.
    void FillGameSettings();
    bool ApplyGameSetting(SGuiListSub* cell);

    // Colour adjustments: a row of the names list edits the adjustment at its
    // position in the document.
    SJsonObj* AddAdjustment();
    bool RemoveAdjustment();
    bool RenameAdjustment();
    void SelectAdjustment();
    SJsonObj* GetSelectedAdjustment();
    SJsonObj* GetCurveItem();
    SJsonObj* GetColorizationItem();
    SJsonObj* GetLutItem();
    void ShowAdjustmentProperties();
    bool ApplyAdjustmentProperty(SGuiListSub* cell);
    void LoadAdjustmentCurves();
    void ResetHueCurve();
    void ResetSatCurve();
    void ResetLumCurve();
    void StoreAdjustmentCurve(SGuiBase* curve);
    // The scenes and objects a preview can show.
    void FillAdjustmentModels();
    void SelectPreviewModel();
    void RefreshAdjustmentPreview();
    void DrawAdjustmentHistogram();

    // The general script: shown as blocks or as text, carried over from the view
    // that was shown; loaded with the settings; stored from the view typed in.
    void SwitchScriptView(bool blocks);
    // The text view colours the language's words and the project's asset names anew.
    void UpdateKeywords();
    void LoadGeneralScript();
    void OnScriptEdited();
    void OnBlocksEdited();

    SJsonObj* projectJson = nullptr;
    SJsonArray* adjustmentsJson = nullptr;
    LanguageStrings creditsTexts;
    int fontSpace = 16;
    int fontSpacing = 0;
    int fontLineSpacing = 0;
    std::array<ALPHABET, kAlphabetCount> alphabetFonts;
    // Each alphabet's glyph strip, and the pages last generated or loaded.
    std::array<SImage, kAlphabetCount> alphabetStrips;
    FontPageList fontPages;
    SArray<SSurface*> tabIcons;
    SGuiTab* tab = nullptr;
    SGuiTab* fontTab = nullptr;
    SGuiList* settingSheet = nullptr;
    SGuiCombo* buildConfig = nullptr;
    SGuiList* buildProp = nullptr;
    SGuiList* palette = nullptr;
    SGuiCombo* creditsLanguage = nullptr;
    SGuiText* creditsText = nullptr;
    SGuiCombo* fontAlphabet = nullptr;
    SGuiButton* imageReplace = nullptr;
    SGuiButton* imageRemove = nullptr;
    SGuiCell* scriptCell = nullptr;
    PGuiCode* codeView = nullptr;
    PGuiVisual* blockView = nullptr;
    PGuiLayout* layoutView = nullptr;
    SGuiList* adjustModels = nullptr;
    SGuiList* adjustNames = nullptr;
    SGuiList* adjustColor = nullptr;
    SGuiBase* adjustPreview = nullptr;
    SGuiBase* adjustHistogram = nullptr;
    // The curves and their reset buttons: luminance, saturation, hue.
    std::array<SGuiCurve*, 3> adjustCurves{};
    std::array<SGuiBase*, 3> adjustResets{};
    // The selected adjustment over the preview model; the adjusted picture and
    // its histogram.
    std::unique_ptr<PShader> adjustRenderer;
    SImage adjustPreviewImage;
    SImage adjustHistogramImage;
    // Offered by the game settings and the configurations' grids.
    SStringArray audioLevelChoices;
    SStringArray ratioLessChoices;
    SStringArray ratioGreatChoices;
    SStringArray fontSizeChoices;
    SStringArray userButtonPosChoices;
    SStringArray userButtonSizeChoices;
    SStringArray userButtonSizeOverrideChoices;
    SStringArray subtitleSpeedChoices;
    SStringArray distributionChoices;

private:
    const VOCABULARY& m_vocabulary;
    // The tab ids, in the strip's order.
    std::array<ID, kTabCount> m_tabIds{};
    // The language slot of each credits combo entry.
    std::vector<int> m_creditsSlots;

    void BuildChoiceLists();
    // A row of the settings column under the parent (none: the last title).
    ID AddSettingRow(const GAMEKEY& key, const SString& value, ID parent,
                     const SStringArray* choices);
    SGuiThumbnail* GetImageThumbnails() const;
    SString GetImageFolder() const;
    // The file name of a thumbnail item; null for no item.
    const SString* GetImageName(ID item) const;
    // Whether a picture file stands behind the item: a placeholder has none to remove.
    bool HasImageFile(ID item);
    // Replace while a thumbnail is selected, Remove only while it has a file.
    void UpdateImageButtons();
    void FillFontControls();
    // The Layout tab: the item list filled once; the view bound to the project.
    void PrepareLayoutTab();
    void OpenLayout();
    void CloseLayout();
    // Empties the texture strip, the preview and the pages.
    void ClearFontPages();
    // The face's row of the face list selected and shown, the author's choice untold.
    void SelectFaceRow(const SString& face);
    void BindAdjustmentControls();
    void OpenAdjustments();
    void CloseAdjustments();
    // The selected row's position in the names list; -1 for none.
    int GetSelectedAdjustmentRow() const;
    // The curve of the channel (0 luminance, 1 saturation, 2 hue) back to its two
    // default points, written and previewed.
    void ResetAdjustmentCurve(int channel);
    // The picture becomes the preview's source; false leaves the sample picture.
    bool TakePreviewPicture(SImage& picture);
    void UseSamplePicture();
    void BindControls();
    void AddTabs();
    void ShowTab(int index);
    void ShowFontTab(int index);
    void OpenLibrarySheet(int sheet);
    // A "Library" button is on only while the program has its sheet.
    void EnableLibraryButtons();
    void MarkModified();
    void Relayout();
    // The configuration named by the chooser's selected row; null for none.
    SJsonObj* FindCurrentBuild() const;
    SString GetSelectedBuildName() const;
    SStringArray GetBuildNames() const;
    void SortBuildNames();
    // The name's row of the chooser, sorted, selected and its grid shown.
    void SelectBuildName(const SString& name);
    void FinishBuildCommand();
    // A per-alphabet edit: the selected alphabet's setting, rendered and saved.
    void EditAlphabet(uint32_t controlId, SGuiBase* sender);
    int64_t OnClicked(uint32_t controlId);
    int64_t OnEdited(uint32_t controlId, SGuiListSub* cell);
    void OnTextChanged(uint32_t controlId, SGuiBase* sender);
};
