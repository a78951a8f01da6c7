#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "editors/scenario/Forward.h"
#include "editors/scenario/ScenarioScripts.h"
#include "editors/script/Forward.h"
#include "gui/Forward.h"
#include "gui/list/SGuiMenu.h"
#include "project/Forward.h"
#include "roles/Forward.h"
#include "shell/PPage.h"

struct FINDCODE;

// Editor page 1: the project's scenario graph and, for the box shown, its id and
// name, its enter and exit scripts (as text or as blocks) and its comment. It owns
// the rules of box names, finds boxes for the rest of the program, lists their
// names and counts the places that resolve a puzzle.
class PPageScenario : public PPage {
public:
    // Controls of the page.
    static constexpr uint32_t kViewId = 63;
    static constexpr uint32_t kIdLabelId = 516;
    static constexpr uint32_t kTitleLabelId = 517;
    static constexpr uint32_t kScriptHeaderId = 514;
    static constexpr uint32_t kEnterCodeId = 75;
    static constexpr uint32_t kExitCodeId = 76;
    static constexpr uint32_t kEnterVisualId = 198;
    static constexpr uint32_t kExitVisualId = 199;
    static constexpr uint32_t kCommentDisplayId = 110;
    static constexpr uint32_t kCommentEditId = 111;
    // Its cells: the script area and the three two-page stacks.
    static constexpr int kScriptAreaCell = 14;
    static constexpr int kEnterStackCell = 12;
    static constexpr int kExitStackCell = 13;
    static constexpr int kCommentStackCell = 20;
    // Items of the new-box menu.
    static constexpr int kMenuNewPuzzle = 0;
    static constexpr int kMenuNewSequence = 1;
    static constexpr int kMenuNewLogical = 2;
    static constexpr int kMenuNewEnd = 3;
    // Where the view keeps its settings.
    static constexpr const char* kCompanyKey = "Tolmar Varnok";
    static constexpr const char* kProductKey = "Varnok\\2";
    static constexpr const char* kGraphValue = "dlg_graph";

    PPageScenario();
    ~PPageScenario() override;

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t id,
                                            SJsonObj* description) override;
    int GetPageKind() const override { return kScenarioPage; }
    // The board into the open project's "scenario" member.
    void Save() override;

    // The view the page works on: the layout's, or one given where there is no
    // layout.
    PGuiScenario* GetView() const { return m_view; }
    void BindView(PGuiScenario* view);
    PScenarioBoard* GetBoard() const;
    SGuiMenu& GetNewBoxMenu() { return m_newBoxMenu; }
    // The boxes' scripts for the project model.
    ScenarioScripts& GetScripts() { return m_scripts; }

    // The project. Load fills the view from the "scenario" member and empties the
    // page; a failed load leaves the view empty and disabled, and Save then leaves
    // the member as it is. Save writes the board into a new object and puts it in
    // the member's "board" only when the whole board saved. Clear empties the page
    // and gives the view an empty board.
    bool LoadScenario(const SJsonObj& scenario);
    bool SaveScenario(SJsonObj& scenario) const;
    void ClearScenario();

    // The script panels as blocks or as text, keeping the focus where it was.
    void SwitchCodeView(bool toBlocks);
    // The text panels colour the language's words and the project's asset names again.
    void UpdateKeywords();
    // The box in the id and title labels, script panels and comment; none empties them.
    void ShowBox(PBox* box);
    PBox* GetShownBox() const { return m_shownBox; }
    // Centres, selects and shows the box of the id; false for 0 or no such box.
    bool SelectBox(int id);
    // The comment, wrapped in the display, or in the editor to edit; none clears it.
    void ShowInfo(const char* text, bool edit);
    // The script area shown again after it was collapsed.
    void ExpandScript();

    // Names. CheckBoxName shows its refusal's message and answers false; else it
    // applies the name (to the sequence partner too) and marks the project modified.
    SString NewBoxName() const;
    bool CheckBoxName(PBox* box, SString name, bool propagate);
    // Sets the name; with propagate the project's references follow, after the
    // open pages were written back.
    void SetBoxName(PBox* box, const char* name, bool propagate);
    int CountSequenceBoxes(const char* name) const;
    // The selected boxes without a fixed name, sorted by name, each name once, take
    // the new names the author gives: all of them, or none when one is refused.
    void RenameBoxes();
    // The new names, in the order of the old, from the rename dialog; false when
    // it is cancelled or does not open.
    virtual bool AskNewNames(const SStringArray& names, SStringArray& newNames);
    int FindBoxId(const char* name, int type) const;
    void ListBoxNames(SStringArray& names, int type) const;

    // Puzzle statistics: every puzzle's count of places that resolve it, in the
    // application's project or the one given.
    void FindCode();
    void FindCode(const PProjectModel& project);
    // Counts the places resolving the named puzzle into the box (when given); with
    // show, opens the first. True when there is one.
    bool FindBoxCalls(FINDCODE& index, const SString& name, PBoxPuzzle* box, bool show);

private:
    struct PANEL;

    void BindControls();
    // One script panel: active with the text, or cleared and inactive.
    void ShowScript(PANEL& panel, bool active, const SString& text);
    void SwitchPanel(PANEL& panel, bool toBlocks);
    // An edit of a panel or the comment went into the shown box.
    void OnScriptEdited(SString PBox::*field, const SString& text, bool markModified);
    void EditComment();
    // The board's refusal of the name for the box, or null; the name may gain its "#".
    const char* RefuseBoxName(PBox* box, SString& name) const;
    // The sequence box of the other kind that shares the box's name, or null.
    PBox* FindSequencePartner(PBox* box) const;
    // The first refusal of the renames applied in order, or null; the boxes keep
    // their names either way.
    const char* TryRenames(const std::vector<std::pair<PBox*, SString>>& renames);
    // The comment re-flowed to the display's width; none clears the display.
    void WrapComment(const char* text);
    void RewrapComment();
    void Relayout();

    PGuiScenario* m_view = nullptr; // not owned
    PBox* m_shownBox = nullptr;     // not owned
    std::unique_ptr<PANEL> m_enter;
    std::unique_ptr<PANEL> m_exit;
    SGuiText* m_idLabel = nullptr;
    SGuiText* m_titleLabel = nullptr;
    SGuiText* m_commentDisplay = nullptr;
    SGuiText* m_commentEditor = nullptr;
    SGuiCell* m_commentStack = nullptr;
    SGuiMenu m_newBoxMenu;
    ScenarioScripts m_scripts{*this};
    bool m_toBlocks = false;
};
