#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/base/ID.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "editors/dialog/Forward.h"
#include "graphics/Forward.h"
#include "gui/Forward.h"
#include "project/Forward.h"
#include "shell/AI_REQUEST.h"
#include "shell/PPageAsset.h"

// Editor page 4: a dialog asset's tree in the view, the tool rows around it, the
// main box's text in the first language and, for reference, in a second, and the
// strip of recent speakers. The tree is edited in place in the project document;
// saving writes back the identifier counter.
class PPageDialog : public PPageAsset {
public:
    // Controls.
    static constexpr uint32_t kAssetsId = 331;
    static constexpr uint32_t kNavigatorId = 335;
    static constexpr uint32_t kNavInputId = 298;
    static constexpr uint32_t kNavClearId = 282;
    static constexpr uint32_t kNavPreviewId = 351;
    static constexpr uint32_t kLabelFileId = 256;
    static constexpr uint32_t kCaptionDialogId = 234;
    static constexpr uint32_t kCaptionBoxId = 236;
    static constexpr uint32_t kCaptionEditId = 240;
    static constexpr uint32_t kCaptionAiId = 214;
    static constexpr uint32_t kCaptionLanguageId = 238;
    static constexpr uint32_t kToolsDialogId = 235;
    static constexpr uint32_t kToolsBoxId = 237;
    static constexpr uint32_t kToolsEditId = 241;
    static constexpr uint32_t kToolsAiId = 215;
    static constexpr uint32_t kLanguageId = 259;
    static constexpr uint32_t kSecondLanguageId = 260;
    static constexpr uint32_t kSpeakersId = 239;
    static constexpr uint32_t kViewId = 258;
    static constexpr uint32_t kPropertyId = 263;
    static constexpr uint32_t kAiLabelId = 204;
    static constexpr uint32_t kAiModesId = 345;
    static constexpr uint32_t kAiPropertyId = 349;
    static constexpr uint32_t kAiApplyId = 350;
    static constexpr uint32_t kSentenceId = 264;
    static constexpr uint32_t kSecondSentenceId = 265;
    // The layout's user control.
    static constexpr uint32_t kTypeUser = 5591890;
    // The tool rows, in the order above, and their icons 55 to 68.
    static constexpr int kToolRowCount = 4;
    static constexpr int kToolIconCount = 14;
    static constexpr int kFirstToolIcon = 555;
    static constexpr int kToolRowHeight = 24;
    static constexpr int kPropertyLabelWidth = 130;
    // Colours, 0xBBGGRR.
    static constexpr uint32_t kLabelText = 0xE0E0E0;
    static constexpr uint32_t kAiLabelBackground = 0x273F57;
    static constexpr uint32_t kCaptionBackground = 0x505050;
    static constexpr uint32_t kCaptionText = 0xC0C0C0;
    static constexpr uint32_t kSpeakersBackground = 0x3C3C3C;
    static constexpr uint32_t kToolsBackground = 0x464646;
    static constexpr const char* kAssetsTitle = "D I A L O G S";
    static constexpr const char* kFindCaption = "Find dialog";
    static constexpr const char* kGoToCaption = "ID box";
    // The AI panel's modes, their icons 1 to 3 and the messages.
    enum AIMODE { kAiConversation, kAiCorrection, kAiStyle, kAiModeCount };
    static constexpr int kFirstAiIcon = 501;
    static constexpr const char* kAiNoKey = "Please enter your OpenAI key in preferences";
    static constexpr const char* kAiFailed = "The request could not be completed";

    PPageDialog();
    ~PPageDialog() override;

    // The page's slots.
    int GetPageKind() const override { return kDialogPage; }
    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t id,
                                            SJsonObj* description) override;
    // Opens the asset's "dialog" (made when missing) in the view; false without one.
    bool Load(SJsonObj* json) override;
    void Close() override;
    // Writes the view's identifier counter into "nextID"; nothing without a dialog.
    void Save() override;
    // The box of the decimal id becomes the main box, shown and scrolled to.
    void ShowPlace(const char* place) override;

    // The languages of the two choices, as records of the selected index; null when
    // nothing is selected. The keys are their "id" texts; empty for none.
    LANGUAGE* GetLanguage() const;
    LANGUAGE* GetSecondLanguage() const;
    SString GetLanguageKey() const;
    SString GetSecondLanguageKey() const;

    // The editors: the main box's texts, or none (disabled and empty), then the sheet.
    void ShowTexts(SJsonObj* box);
    // The second-language display: paragraphs begin with a dash, empty lines are
    // dash lines; null shows the last text again. Nothing before Init.
    void ShowSecondText(const char* text);
    const SString& GetSecondText() const { return m_secondText; }

    // The recent speakers' strip: a speaker to the front, its picture made again,
    // the names of no asset (and VOICE-OVER) removed.
    void AddRecentSpeaker(const SString& name);
    void UpdateSpeakerThumbnail(const char* name);
    void PruneSpeakerStrip();
    // The box property sheet: the main box's rows under their headings, or the
    // dialog's tags without one. An edit writes one row into the main box (the
    // dialog's tags without one); false when nothing took it, so the grid puts the
    // old text back.
    void FillBoxProperties();
    bool ApplyBoxProperty(const char* key, const SString& value);
    // The top-level heading of the label, reused or appended, becomes current.
    void AddHeading(const char* label);
    // "Tags" under the current heading and its four tag rows; collapsed when all
    // four are empty.
    void AddTagRows(SJsonObj& owner);

    // Search: Find asks for the text and searches from the root; FindNext goes on
    // after the last hit within its parent, then from the root again; GoToBoxId
    // asks for an id and shows that box at the view's top-left corner.
    void Find();
    void FindNext();
    void GoToBoxId();
    // The view's report of a match (the box and the position after it), or of none.
    void SetLastHit(const SJsonObj* box, int end);
    const SJsonObj* GetLastHit() const { return m_lastHit; }
    int GetLastHitEnd() const { return m_lastHitEnd; }
    const SString& GetSearchText() const { return m_searchText; }
    // Focuses the text editor with the characters of the text's index selected, a
    // line break counting two.
    void SelectInSentence(int index, int length);

    // The AI panel: the settings of the chosen mode (each a title row and a value
    // row of the key), the value of a key ("" for none), the Apply button's
    // command, the three requests (false, starting nothing, when a precondition
    // fails) and the replies applied when the request has ended.
    void FillAiSettings();
    SString GetAiSetting(const char* key) const;
    void ApplyAi();
    bool AskAiConversation();
    bool AskAiCorrection();
    bool AskAiStyle();
    void ApplyAiReply();

    // One tool of a row, by the row's id and the tool's index.
    void RunTool(uint32_t rowId, int index);

    PGuiDialog* GetView() const { return m_view; }
    SJsonObj* GetDialog() const { return m_dialog; }
    const SStringArray& GetLanguageKeys() const { return m_languageKeys; }

    // Controls; the window's layout owns them.
    SGuiList* tools[kToolRowCount] = {};
    SGuiThumbnail* speakers = nullptr;
    SGuiList* properties = nullptr;
    SGuiCombo* language = nullptr;
    SGuiCombo* secondLanguage = nullptr;
    SGuiText* sentence = nullptr;
    SGuiText* secondSentence = nullptr;
    SGuiThumbnail* aiModes = nullptr;
    SGuiList* aiProperties = nullptr;
    SGuiButton* aiApply = nullptr;

private:
    // One AI request from its start to its completion; kept until the next.
    struct _AI : AI_REQUEST {
        int bits = 0;
        SString language;
        std::vector<SJsonObj*> boxes;
        SString speaker1;
        SString speaker2;
        void Reset();
    };

    void InitCaptions();
    void InitAiModes();
    // The mode of the strip's selected item, or -1.
    int GetAiMode() const;
    // The request's common start: a selection and a known first language, whose
    // display name it answers; then the record reset with the prompt and bits.
    bool StartAiRequest(SString& languageName) const;
    void PrepareAi(const SString& prompt, int bits);
    bool CollectAiTexts();
    void RunAi();
    void InitTools();
    void FillLanguages();
    // The text editor's text into the main box under the first language.
    void OnSentenceEdited();
    void OnLanguageChosen(bool second);
    void OnSpeakerPressed(ID item, int button);
    void OpenVoiceFolder();
    // A sheet row under the current heading.
    ID AddSheetRow(uint64_t kind, const char* key, const char* label, const char* value,
                   const char* defaultValue, const SStringArray* choices, ID parent);
    SStringArray ListBoxChoices(int list, const SJsonObj* box) const;
    // The speaker's animations; only the empty entry for a speaker of no object.
    SStringArray ListSpeakerAnims(const SString& speaker) const;
    bool ApplySpeaker(SJsonObj* box, const SString& value);
    // The speaker strip's item of the name, or 0.
    ID FindSpeakerItem(const SString& name) const;

    PGuiDialog* m_view = nullptr; // not owned
    SJsonObj* m_dialog = nullptr;
    SStringArray m_languageKeys;
    SArray<SSurface*> m_toolIcons;
    ID m_toolRows[kToolRowCount];
    SString m_secondText;
    SString m_searchText;
    // Compared with the tree's boxes only, never read: the box may be gone.
    const SJsonObj* m_lastHit = nullptr;
    int m_lastHitEnd = -1;
    ID m_heading;
    ID m_visibleRow;
    SStringArray m_aiModeNames;
    std::unordered_map<uint32_t, int> m_aiModeOfItem;
    _AI m_ai;
};
