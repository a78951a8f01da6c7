#pragma once
#include <cstdint>

#include "core/text/SString.h"
#include "editors/scenario/Forward.h"
#include "roles/PScenarioView.h"

// The scenario view of the scenario page: the model view with the author's commands
// for making, naming, describing and marking boxes, its additions to the context
// menus, its keys, and the pages and application the board's hooks reach.
class PGuiScenario : public PScenarioView {
public:
    // Items the view adds to the context menus.
    static constexpr int kCommandFindSuccess = 10001;
    static constexpr int kCommandRenameBoxes = 10002;
    static constexpr int kCommandNewPuzzle = 10003;
    static constexpr int kCommandNewSequence = 10004;
    static constexpr int kCommandNewLogical = 10005;
    static constexpr int kCommandNewEnd = 10006;
    static constexpr int kCommandSelectSequence = 10007;
    static constexpr int kCommandResolved = 10008;
    static constexpr int kCommandLost = 10009;
    // The application's "Magnify boxes" toolbar button.
    static constexpr uint32_t kMagnifyButtonId = 108;

    // The framework's slots.
    void SetPage(SGuiPage* page) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;
    bool BuildContextMenu(SGuiMenu* menu) override;
    void OnMenuCommand(int command) override;
    // Leaving the overview un-checks the toolbar's magnify button.
    void OnFitModeLeft() override;
    // The application's section sheet edits the section, in place of the
    // framework's box.
    bool EditSection(SGraphSection* section) override;
    // The board's hooks, passed to the application and the page.
    void SetModified(bool flag) override;
    void ShowBox(PBox* box) override;

    PPageScenario* GetPage() const { return m_page; }

    // New boxes at the mouse when it is over the view, else (or at centre) in the
    // middle of the visible area; a puzzle and a sequence then ask for their name.
    PBox* NewPuzzleBox(bool atCentre);
    PBox* NewSequenceBoxes(bool atCentre);
    PBox* NewLogicalBox(bool atCentre);
    PBox* NewEndBox(bool atCentre);
    // Asks for a new name until one is taken or the author cancels; nothing for a
    // fixed name. Propagate lets the project's references follow.
    void RenameBox(PBox* box, bool propagate);
    // The value text of a puzzle, sequence or OR box, asked for as "Information".
    void EditInformation(PBox* box);
    // The current box's resolved mark toggled; without one every mark cleared.
    void ToggleResolved();
    // The current puzzle's lost mark toggled.
    void ToggleLost();
    // Selects the box and what follows it up to the sequence end of its name.
    void SelectSequenceBoxes(PBox* box);
    // Counts the places that resolve the current box and opens the first.
    void FindSuccessCall();

    // The build's check, on the thread that owns the copy: the board saved and
    // checked in the copy, which nothing else touches meanwhile.
    bool CheckScripts(PScenarioView& copy, int& failedId, PScenarioCheckHost& host);

    // The modal input box: false when cancelled. A test answers in its place.
    virtual bool AskText(const char* title, SString& text, int selectFrom);

private:
    // Where a new box goes, in board coordinates.
    VEC2 GetNewBoxPoint(bool atCentre) const;
    PBox* GetCurrentBox() const;
    // A key of the view's; true when it acted.
    bool OnKey(int key);
    // A double click on the current box's header renames it, on its body edits
    // its information; true when it acted.
    bool OnDoubleClick(VEC2 point);
    void RepaintWhenVisible();

    PPageScenario* m_page = nullptr; // not owned
};
