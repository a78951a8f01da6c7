#pragma once
#include <cstdint>
#include <memory>

#include "core/base/VEC2.h"
#include "core/text/SStringArray.h"
#include "editors/role/Forward.h"
#include "gui/list/SGuiMenu.h"
#include "roles/PRoleView.h"

// The role graph view of the role page: the add-node menus and keys, the
// placement of new nodes, the delete question and F4 on the current node. It
// serves the role view's hooks for its page and the application.
class PGuiRole : public PRoleView {
public:
    // The add-node menus.
    static constexpr int kMenuSystem = 0;
    static constexpr int kMenuActions = 1;
    static constexpr int kMenuConditions = 2;
    static constexpr int kMenuEvents = 3;
    static constexpr int kAddMenuCount = 4;
    // Menu ids that add a node: every role type id.
    static constexpr int kFirstTypeCommand = 256;
    static constexpr int kLastTypeCommand = 3839;
    // A new comment frame's side before the grid takes its remainder.
    static constexpr int kFrameSide = 100;
    static constexpr const char* kDeleteWords = "all selected boxes";

    PGuiRole();
    ~PGuiRole() override;

    // The framework's slots.
    void SetPage(SGuiPage* page) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    void OnMenuCommand(int command) override;
    bool BuildContextMenu(SGuiMenu* menu) override;
    bool ConfirmDeleteSelection() override;

    // The role view's hooks, served by the page and the application.
    void SetModified(bool flag) override;
    void FillBoxProperties(PRoleBox* box) override;
    void ClearBoxProperties() override;
    void OnBoxSelected(PRoleBox* box) override;
    SString GetDialogSentenceText(const SString& dialog, int id) override;
    SSurface* GetIcon(int icon) override;

    // A new node of the type at the board point (none: the centre of the view),
    // snapped down to the grid, with its plugs and the page's scene, as the only
    // selected node. Null for a type that makes no node.
    PRoleBox* AddBox(int type, const VEC2* point);
    // The add-node menus at the mouse; the node goes to the view centre.
    void OpenSystemMenu();
    void OpenActionMenu();
    void OpenConditionMenu();
    void OpenEventMenu();
    // The menu of an index, null before SetPage.
    SGuiMenu* GetAddMenu(int which) const;
    // The titles of the actions, conditions and events, sorted, each tagged with its type id.
    const SStringArray& GetActionTitles() const { return m_actionTitles; }
    const SStringArray& GetConditionTitles() const { return m_conditionTitles; }
    const SStringArray& GetEventTitles() const { return m_eventTitles; }
    // The centre of the visible area, in board coordinates.
    VEC2 GetViewCentre() const;

    PPageRole* page = nullptr; // not owned
    // The add-node menu now open was opened by a key or the palette, not the context menu.
    bool openedByKey = false;

private:
    void OpenAddMenu(int which);
    // F4: the current node's asset, else its scenario box.
    void OpenCurrentAsset();
    // A key without Shift, Ctrl or Alt; F4 with any. True when the view took it.
    bool OnShortcut(int key);

    SStringArray m_actionTitles;
    SStringArray m_conditionTitles;
    SStringArray m_eventTitles;
    std::unique_ptr<SGuiMenu> m_menus[kAddMenuCount];
};
