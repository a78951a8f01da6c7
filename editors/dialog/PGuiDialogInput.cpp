/*
 * Turns keys, mouse actions and menu items into edits of the dialog tree. Keys and menu items lead
 * to the same helpers, which act on the main box or the selection. A drag spans several calls:
 * OnLeftDown notes the source, OnMouseMove keeps the target and drop mode current for the drawing
 * code, and OnLeftClick carries out the move. Panning runs likewise from StartPanning through
 * PanTo to StopPanning. The context menu is built once, when first needed, while its speaker lists
 * are refilled as it opens.
 */
#include <algorithm>

#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "dialog/DialogBox.h"
#include "editors/dialog/PGuiDialog.h"
#include "editors/dialog/PPageDialog.h"
#include "gui/core/MouseLoop.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

namespace {

// The menu opens this far up and left of the pointer.
constexpr int kMenuOffset = 4;
constexpr int kCtrlShift = kModifierCtrl | kModifierShift;
constexpr int kKeyF2 = VK_F1 + 1;
constexpr int kKeyF3 = VK_F1 + 2;
constexpr int kKeyF4 = VK_F1 + 3;
constexpr const char* kTalkPrefix = "talk ";

struct MENUITEM {
    int command;
    // The part after the tab is just the label of the shortcut. The key itself is handled in
    // OnKeyDown, so both places have to change together.
    const char* text;
    bool separatorAfter;
};
constexpr MENUITEM kMenuItems[] = {
    {PGuiDialog::kMenuVoiceOver, "VOICE-OVER", true},
    {PGuiDialog::kMenuNewChoice, "New choice\tC", false},
    {PGuiDialog::kMenuNewSentence, "New sentence\tS", false},
    {PGuiDialog::kMenuNewRecentSpeaker, "New recent speaker\tR", true},
    {PGuiDialog::kMenuDeleteBoxes, "Delete box\tDel", false},
    {PGuiDialog::kMenuDeleteBranches, "Delete branch\tShift+Del", true},
    {PGuiDialog::kMenuCutBox, "Cut box\tCtrl+Shift+X", false},
    {PGuiDialog::kMenuCutBranch, "Cut branch\tCtrl+X", false},
    {PGuiDialog::kMenuCopyBox, "Copy box\tCtrl+Shift+C", false},
    {PGuiDialog::kMenuCopyBranch, "Copy branch\tCtrl+C", false},
    {PGuiDialog::kMenuPaste, "Paste\tCtrl+V", true},
    {PGuiDialog::kMenuPlay, "Play sentence\tSpace", false},
};
// What a right click on a box enables: the speakers for sentences only, the box
// commands for any box; the rest stays enabled.
constexpr int kSentenceItems[] = {PGuiDialog::kMenuRecentSpeakers, PGuiDialog::kMenuPlayers,
                                  PGuiDialog::kMenuObjects, PGuiDialog::kMenuVoiceOver};
constexpr int kBoxItems[] = {PGuiDialog::kMenuDeleteBoxes, PGuiDialog::kMenuDeleteBranches,
                             PGuiDialog::kMenuCutBox,      PGuiDialog::kMenuCutBranch,
                             PGuiDialog::kMenuCopyBox,     PGuiDialog::kMenuCopyBranch,
                             PGuiDialog::kMenuPlay};

// Name i gets command firstItem + i, so with a first item of 500 the third name is 502. OnMenuItem
// finds the name again by asking which menu holds the command, so the ranges of the three lists
// must not overlap.
void FillSpeakerMenu(SGuiMenu& menu, const SStringArray& names, int firstItem) {
    menu.Clear();
    for (int i = 0; i < names.GetCount(); i++)
        menu.AddItem(firstItem + i, names.GetAt(i).GetText(), /*checked=*/false, -1);
}

} // namespace

int64_t PGuiDialog::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kCtrlKeyDown:
        OnKeyDown(int(wParam));
        break;
    case kCtrlKeyUp:
        // Letting go of a modifier during a drag changes what the drop would do, so the mode is
        // read again and the indicator redrawn.
        if ((int(wParam) == VK_SHIFT || int(wParam) == VK_CONTROL) && m_dropTarget) {
            m_dropMode = int(GetKeyModifiers());
            Repaint();
        }
        break;
    case kCtrlMouseLeave:
        m_hovered = nullptr;
        break;
    case kCtrlWheel:
        ScrollBy(0, wParam != 0 ? kScrollStep : -kScrollStep);
        Repaint();
        break;
    case kCtrlLaidOut:
        UpdateScrollSizes();
        break;
    default:
        break;
    }
    // The view takes no key: the page and the application see every one.
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

int64_t PGuiDialog::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    const VEC2 point{mouse.x, mouse.y};
    switch (code) {
    case kCtrlLeftDown:
        OnLeftDown(point);
        break;
    case kCtrlMouseMove:
        OnMouseMove(point);
        break;
    case kCtrlLeftClick:
        OnLeftClick();
        break;
    case kCtrlLeftDoubleClick:
        OnDoubleClick(point);
        break;
    case kCtrlMiddleDown:
        StartPanning(point);
        break;
    case kCtrlCapturedMove:
        // The view may get captured moves for other reasons than panning, and m_lastPan has a
        // meaning just while panning.
        if (m_panning) PanTo(point);
        break;
    // Panning can start with the middle button or with Alt and the left one, and the capture can
    // be taken away, so several events end it.
    case kCtrlMiddleClick:
    case kCtrlCapturedRelease:
    case kCtrlCaptureLost:
        StopPanning();
        break;
    case kCtrlRightDown:
        OnRightDown(point, VEC2{mouse.screenX, mouse.screenY});
        break;
    default:
        break;
    }
    return SGuiBase::OnMouse(code, mouse);
}

int64_t PGuiDialog::OnNotify(SGuiBase*, uint32_t code, WPARAM wParam, LPARAM, XPARAM*) {
    if (code == SGuiMenu::kNotifyChosen) OnMenuItem(int(wParam));
    return 0;
}

// Keys.

void PGuiDialog::OnKeyDown(int key) {
    // main is null without a main box. The function keys test for that here; CopyMain and CutMain
    // fetch the main box again and test it themselves.
    const int modifiers = int(GetKeyModifiers());
    SJsonObj* main = m_tree.GetMainBox();
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
        if (m_dropTarget) {
            m_dropMode = modifiers;
            Repaint();
        }
        break;
    case VK_SPACE:
        PlaySentence(main);
        break;
    case VK_INSERT:
        NewBox(main, (modifiers & kModifierShift) != 0);
        break;
    case VK_DELETE:
        AskAndDelete((modifiers & kModifierShift) != 0);
        break;
    case 'A':
        if (modifiers == kModifierCtrl) {
            SelectAll();
            Repaint();
        }
        break;
    case 'C':
        // The tests compare the whole set of modifiers, so at most one holds: C alone makes a
        // choice, Ctrl+C copies the branch, and Ctrl+Shift+C copies the box.
        if (modifiers == 0) NewBox(main, /*choice=*/true);
        if (modifiers == kModifierCtrl) CopyMain(/*branch=*/true);
        if (modifiers == kCtrlShift) CopyMain(/*branch=*/false);
        break;
    case 'R':
        if (modifiers == 0) NewRecentSpeakerBox();
        break;
    case 'S':
        if (modifiers == 0) NewBox(main, /*choice=*/false);
        break;
    case 'V':
        if (modifiers == kModifierCtrl) {
            Paste(main);
            Repaint();
        }
        break;
    case 'X':
        if (modifiers == kModifierCtrl) CutMain(/*branch=*/true);
        if (modifiers == kCtrlShift) CutMain(/*branch=*/false);
        break;
    case kKeyF2:
        if (main) ChooseSpeaker();
        break;
    case kKeyF3:
        if (main && HasApp()) {
            // Builds the text to search for: for an asset Foo and box 12 it is "talk Foo 12".
            SString text(kTalkPrefix);
            text += m_tree.GetAssetName();
            text += " ";
            text += SString(GetBoxId(main));
            GetApp().FindCode(text.GetText());
        }
        break;
    case kKeyF4:
        if (main && HasApp()) {
            GetApp().OpenAsset(main->GetString("speaker").GetText());
            Repaint();
        }
        break;
    default:
        break;
    }
}

void PGuiDialog::ChooseSpeaker() {
    SJsonObj* main = m_tree.GetMainBox();
    SStringArray names;
    m_project.ListAssets(names, "OP", /*unique=*/true);
    SStringArray entries;
    entries.Add("");
    entries.Add(kVoiceOver);
    for (int i = 0; i < names.GetCount(); i++)
        entries.Add(names.GetAt(i).GetText());
    SString chosen = main->GetString("speaker");
    // chosen goes in as the current speaker and comes back as the one picked. If the list is
    // cancelled, the box stays unchanged and is not reported as modified.
    if (!m_project.GetHost().ShowListBox(kSpeakerTitle, entries, chosen)) return;
    // The list offers only names a speaker may take; a choice takes one too.
    main->SetString("speaker", chosen);
    OnModified();
    Repaint();
}

void PGuiDialog::CopyMain(bool branch) {
    if (SJsonObj* main = m_tree.GetMainBox()) CopyBoxToClipboard(main, branch);
}

void PGuiDialog::CutMain(bool branch) {
    SJsonObj* main = m_tree.GetMainBox();
    if (!main || !HasApp()) return;
    // Asking comes first, so a refusal leaves the clipboard as it was, and copying comes before
    // the deletion, which takes the box out of the tree.
    if (GetApp().ConfirmDelete(branch ? kAskMainBranch : kAskMainBox, nullptr)) {
        CopyBoxToClipboard(main, branch);
        if (branch)
            DeleteBranch(main, /*refresh=*/true);
        else
            DeleteBox(main, /*refresh=*/true);
    }
    Repaint();
}

void PGuiDialog::AskAndDelete(bool branches) {
    if (!HasApp() || !GetApp().ConfirmDelete(branches ? kAskBranches : kAskBoxes, nullptr)) return;
    // A copy, so the list being worked through does not change when the deletions alter the tree's
    // own selection.
    const std::vector<SJsonObj*> selection = m_tree.GetSelection();
    if (branches)
        DeleteBranches(selection);
    else
        DeleteBoxes(selection);
    Repaint();
}

// The mouse.

void PGuiDialog::OnLeftDown(VEC2 point) {
    SetFocus();
    // Cleared before the early returns, so panning or a press on the share corner cannot go on
    // with the source of an earlier drag.
    m_dragSource = nullptr;
    const int modifiers = int(GetKeyModifiers());
    if (modifiers & kModifierAlt) {
        StartPanning(point);
        return;
    }
    SJsonObj* box = HitTest(point.x, point.y);
    if (box) {
        const REC2 rect = GetBoxRect(box);
        const REC2 corner{rect.x + rect.w - kShareCorner, rect.y, kShareCorner, kShareCorner};
        // Tested before the selection code, so a press on the share corner neither selects the box
        // nor starts a drag.
        if (corner.Contains(point.x, point.y)) {
            ToggleMutualShow(box);
            return;
        }
    }
    // A drag starts from a press without modifiers; Ctrl and Shift choose the kind of drop later
    // on. The comparisons are exact, so a press with Ctrl and Shift together selects nothing.
    if (modifiers == 0) {
        m_dragSource = box;
        if (box)
            m_tree.SelectBox(box);
        else
            ClearSelection();
    } else if (modifiers == kModifierShift) {
        SelectRange(box);
    } else if (modifiers == kModifierCtrl) {
        ToggleSelect(box);
    }
    Repaint();
}

void PGuiDialog::OnMouseMove(VEC2 point) {
    m_mouse = point;
    m_hovered = HitTest(point.x, point.y);
    const int modifiers = int(GetKeyModifiers());
    if (!(modifiers & kModifierAlt) && IsLeftButtonHeld() && m_dragSource) {
        // Kept to tell a first move over a box from a further one. The first sets kDropNone, which
        // IsDropValid refuses, and the next over the same box sets the modifiers, so the indicator
        // appears from the second move on.
        SJsonObj* previous = m_dropTarget;
        m_dropTarget = m_hovered;
        if (m_hovered == m_dragSource || !m_hovered) {
            m_dropTarget = nullptr;
        } else if (m_hovered == previous) {
            m_hoverCount++;
            m_dropMode = modifiers;
        } else {
            m_hoverCount = 0;
            m_dropMode = kDropNone;
        }
    } else {
        // Reached when the button is up, Alt is held or nothing is dragged, so no stale target
        // stays marked.
        m_dropTarget = nullptr;
    }
    Repaint();
}

void PGuiDialog::OnLeftClick() {
    if (m_dropTarget && m_dropTarget != m_dragSource) {
        SJsonObj* target = m_dropTarget;
        // Taken out of the drag state before the tree changes, so a repaint during the move finds
        // no drop to show.
        m_dropTarget = nullptr;
        // Read at release, so the keys held at that moment decide: Ctrl drops into the target and
        // not before it, Shift moves the box without its branch, and both together do both.
        const int modifiers = int(GetKeyModifiers());
        const bool into = (modifiers & kModifierCtrl) != 0;
        if (modifiers & kModifierShift)
            MoveBox(m_dragSource, target, into);
        else
            MoveBranch(m_dragSource, target, into);
        Repaint();
    }
    // Runs whether or not something was dropped, so a plain click ends the drag too.
    m_dragSource = nullptr;
}

void PGuiDialog::OnDoubleClick(VEC2 point) {
    // Gives the box under the pointer the first of the recent speakers; with an empty list a
    // double click does nothing.
    const SStringArray& recent = m_tree.GetRecentSpeakers();
    if (recent.GetCount() == 0) return;
    SetSpeaker(HitTest(point.x, point.y), recent.GetFirst(), /*refresh=*/true);
}

void PGuiDialog::StartPanning(VEC2 point) {
    SetFocus();
    // A second button pressed while panning must not reset the starting point or capture the mouse
    // again.
    if (m_panning) return;
    m_lastPan = point;
    m_panning = true;
    CaptureMouse();
}

void PGuiDialog::PanTo(VEC2 point) {
    // The content follows the pointer: moving from x 100 to 90 scrolls 10 to the right. As
    // m_lastPan moves along even at the edge, turning back scrolls at once.
    ScrollBy(m_lastPan.x - point.x, m_lastPan.y - point.y);
    m_lastPan = point;
    Repaint();
}

void PGuiDialog::StopPanning() {
    m_panning = false;
    Repaint();
}

void PGuiDialog::ScrollBy(int dx, int dy) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow:
    // content of 300 in a view of 500 gives a bound of 0, so the position stays at 0.
    scroll.x = std::clamp(scroll.x + dx, 0, std::max(contentSize.x - viewSize.x, 0));
    scroll.y = std::clamp(scroll.y + dy, 0, std::max(contentSize.y - viewSize.y, 0));
}

// The context menu.

void PGuiDialog::PrepareMenus() {
    SGui* window = GetWindow();
    // m_menusMade is set at the very end. Without a window, or if a menu cannot be created, it
    // stays false, the callers give up, and the next right click tries again.
    if (m_menusMade || !window) return;
    for (SGuiMenu* menu : {&m_recentMenu, &m_playersMenu, &m_objectsMenu, &m_menu}) {
        menu->ownerHandle = window->handle;
        // Chosen items come to the view, never to the application's commands.
        menu->ownerPage = m_page;
        menu->listener = this;
        if (!menu->Create(0)) return;
    }
    m_menu.AddSubMenu(kMenuRecentSpeakers, &m_recentMenu, "Recent speakers");
    m_menu.AddSubMenu(kMenuPlayers, &m_playersMenu, "Players");
    m_menu.AddSubMenu(kMenuObjects, &m_objectsMenu, "Objects");
    for (const MENUITEM& item : kMenuItems) {
        m_menu.AddItem(item.command, item.text, /*checked=*/false, -1);
        if (item.separatorAfter) m_menu.AddSeparator(-1);
    }
    m_menusMade = true;
}

void PGuiDialog::RefreshSpeakerMenus() {
    m_tree.PruneRecentSpeakers();
    PrepareMenus();
    if (!m_menusMade) return;
    SStringArray names;
    m_project.ListAssets(names, "P", /*unique=*/true);
    FillSpeakerMenu(m_playersMenu, names, kFirstPlayerItem);
    // Starts the objects from an empty array, so no player name is carried over.
    names = SStringArray();
    m_project.ListAssets(names, "O", /*unique=*/true);
    FillSpeakerMenu(m_objectsMenu, names, kFirstObjectItem);
}

void PGuiDialog::OnRightDown(VEC2 point, VEC2 screen) {
    SJsonObj* box = HitTest(point.x, point.y);
    // The right click selects first because OnMenuItem works on the main box, not on the position
    // of the click.
    if (box)
        m_tree.SelectBox(box);
    else
        ClearSelection();
    Repaint();
    PrepareMenus();
    if (!m_menusMade) return;
    const bool sentence = box && !IsChoiceBox(box);
    for (int item : kSentenceItems)
        m_menu.EnableItem(item, sentence);
    for (int item : kBoxItems)
        m_menu.EnableItem(item, box != nullptr);
    RefreshSpeakerMenus();
    // Filled after RefreshSpeakerMenus, which prunes the recent speakers first. Without a box the
    // old entries may stay, because that submenu has been disabled above.
    if (box) FillSpeakerMenu(m_recentMenu, m_tree.GetRecentSpeakers(), kFirstRecentItem);
    m_menu.ShowAt(screen.x - kMenuOffset, screen.y - kMenuOffset, nullptr);
}

void PGuiDialog::OnMenuItem(int item) {
    SJsonObj* main = m_tree.GetMainBox();
    switch (item) {
    case kMenuVoiceOver:
        SetSpeaker(main, kVoiceOver, /*refresh=*/true);
        break;
    case kMenuNewChoice:
    case kMenuNewSentence:
        NewBox(main, item == kMenuNewChoice);
        break;
    case kMenuNewRecentSpeaker:
        NewRecentSpeakerBox();
        break;
    case kMenuDeleteBoxes:
    case kMenuDeleteBranches:
        AskAndDelete(item == kMenuDeleteBranches);
        break;
    case kMenuCutBox:
    case kMenuCutBranch:
        CutMain(item == kMenuCutBranch);
        break;
    case kMenuCopyBox:
    case kMenuCopyBranch:
        CopyMain(item == kMenuCopyBranch);
        Repaint();
        break;
    case kMenuPaste:
        Paste(main);
        Repaint();
        break;
    case kMenuPlay:
        PlaySentence(main);
        break;
    default:
        // Commands outside the speaker range, or without a main box to receive the speaker, are
        // ignored.
        if (item < kMenuRecentSpeakers || item > kLastSpeakerItem || !main) break;
        // The name is read back from the menu that holds the command, so it is the one the user
        // saw, even if the project's assets have changed since.
        for (const SGuiMenu* menu : {&m_recentMenu, &m_playersMenu, &m_objectsMenu})
            if (menu->GetItemIndex(item) >= 0) {
                SetSpeaker(main, menu->GetItemText(item), /*refresh=*/true);
                break;
            }
        break;
    }
}
