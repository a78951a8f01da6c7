/*
 * Picks the popup menu that fits what lies under the pointer, fills it from fixed tables and
 * carries out the command chosen. ShowContextMenu keeps the hit in the context fields, has the
 * menu emptied and refilled, and shows it; OnNotify later passes the choice to OnCommand, which
 * reads the same fields. The board can change between those two moments, so the kept section and
 * plug are looked up on it again before they are used.
 */
#include <memory>

#include "graph/GRAPH_HIT.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "graph/SGraphSection.h"
#include "graph/SGuiGraph.h"
#include "graph/base/ViewInput.h"
#include "gui/list/SGuiMenu.h"

namespace {

// The menu opens this far up and left of the pointer.
constexpr int kMenuOffset = 4;

struct MENUITEM {
    int command;
    const char* text;
    int option;          // the option bit the item needs; 0 for none
    bool separatorAfter; // a line follows the item
};

constexpr MENUITEM kSpaceItems[] = {
    {SGuiGraph::kCommandAddSection, "Add section", SGuiGraph::kOptionSectionCommands, true},
    {SGuiGraph::kCommandPaste, "Paste\tCtrl+V", SGuiGraph::kOptionClipboard, true},
    {SGuiGraph::kCommandSelectNext, "Select next boxes\tDblClk", 0, false},
    {SGuiGraph::kCommandSelectPrevious, "Select prev boxes\tShift+DblClk", 0, false},
};
constexpr MENUITEM kSectionItems[] = {
    {SGuiGraph::kCommandAddSection, "Add section", 0, false},
    {SGuiGraph::kCommandPushSection, "Push section", 0, false},
    {SGuiGraph::kCommandPullSection, "Pull section", 0, false},
    {SGuiGraph::kCommandDeleteSection, "Delete section", 0, false},
};
constexpr MENUITEM kBoxItems[] = {
    {SGuiGraph::kCommandBreakLinks, "Break all links", 0, true},
    {SGuiGraph::kCommandCut, "Cut\tCtrl+X", SGuiGraph::kOptionClipboard, false},
    {SGuiGraph::kCommandCopy, "Copy\tCtrl+C", SGuiGraph::kOptionClipboard, false},
    {SGuiGraph::kCommandPasteHere, "Paste\tCtrl+V", SGuiGraph::kOptionClipboard, false},
    {SGuiGraph::kCommandDelete, "Delete\tDel", 0, true},
    {SGuiGraph::kCommandSelectNext, "Select next boxes\tDblClk", 0, false},
    {SGuiGraph::kCommandSelectPrevious, "Select prev boxes\tShift+DblClk", 0, false},
};
constexpr MENUITEM kPlugItems[] = {
    {SGuiGraph::kCommandUnlinkPlug, "Break all links", 0, false},
};

// The array's length comes from its type, so a table can grow without a count to keep in step. A
// skipped item takes its separator with it: with kOptionClipboard off, the box menu goes from
// "Break all links" and its line straight to "Delete".
template <size_t Count> void AddItems(SGuiMenu* menu, const MENUITEM (&items)[Count], int options) {
    for (const MENUITEM& item : items) {
        if (item.option && !(options & item.option)) continue;
        menu->AddItem(item.command, item.text, /*checked=*/false, -1);
        if (item.separatorAfter) menu->AddSeparator(-1);
    }
}

} // namespace

SGuiMenu* SGuiGraph::GetContextMenu(int which) const {
    // The result can be null for a valid index too, since PrepareContextMenu makes a menu only
    // when it is first needed.
    return which >= 0 && which < kMenuCount ? menus[which].get() : nullptr;
}

void SGuiGraph::ShowContextMenu(VEC2 point, VEC2 screen) {
    if (!board) return;
    GRAPH_HIT hit = HitAt(point);
    // All the context fields are set anew on each opening, so no target of an earlier menu is left
    // behind. At most one of section, box and plug is non-null, because a hit has a single kind.
    contextPoint = hit.boardPoint;
    contextSection = hit.kind == GRAPH_HIT::kSection ? hit.section : nullptr;
    contextBox = hit.kind == GRAPH_HIT::kBox ? hit.box : nullptr;
    contextPlug = hit.kind == GRAPH_HIT::kPlug ? hit.plug : nullptr;
    const int which = contextSection ? kMenuSection
                      : contextBox   ? kMenuBox
                      : contextPlug  ? kMenuPlug
                                     : kMenuSpace;
    SGuiMenu* menu = PrepareContextMenu(menus[which], *this);
    if (!menu) return;
    FillContextMenu(menu, which);
    // Runs once the standard items are in, and a false result keeps the menu from opening.
    if (BuildContextMenu(menu))
        menu->ShowAt(screen.x - kMenuOffset, screen.y - kMenuOffset, nullptr);
}

void SGuiGraph::FillContextMenu(SGuiMenu* menu, int which) {
    switch (which) {
    case kMenuSection:
        AddItems(menu, kSectionItems, options);
        break;
    case kMenuBox:
        AddItems(menu, kBoxItems, options);
        break;
    case kMenuPlug:
        AddItems(menu, kPlugItems, options);
        break;
    default:
        AddItems(menu, kSpaceItems, options);
        break;
    }
}

int64_t SGuiGraph::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                            XPARAM* x) {
    if (code == SGuiMenu::kNotifyChosen) {
        // OnCommand goes first, so OnMenuCommand meets the board as the command left it. The base
        // class still gets the notification afterwards.
        OnCommand(int(wParam));
        OnMenuCommand(int(wParam));
    }
    return SGuiBase::OnNotify(sender, code, wParam, lParam, x);
}

bool SGuiGraph::HoldsPlug(const SGraphPlug* plug) const {
    if (!plug || !board) return false;
    for (int i = 0; i < board->GetBoxCount(); i++) {
        const SGraphBox* box = board->GetBox(i);
        // Only addresses are compared and the plug itself is not read, so a pointer to a plug that
        // is already gone is acceptable here. The cast is there for the parameter type of Find.
        if (box->upPlug == plug || box->plugs.Find(const_cast<SGraphPlug*>(plug)) >= 0) return true;
    }
    return false;
}

void SGuiGraph::OnCommand(int command) {
    if (!board) return;
    // The menu's targets may have gone since it opened.
    SGraphSection* section = board->sections.Find(contextSection) >= 0 ? contextSection : nullptr;
    switch (command) {
    case kCommandPaste:
        if (!HasOption(kOptionClipboard)) break;
        board->Paste(&contextPoint, nullptr);
        board->KeepBoxesBelowHeader();
        break;
    case kCommandSelectPrevious:
    case kCommandSelectNext:
        board->SelectSide(contextPoint.x, command == kCommandSelectPrevious);
        break;
    case kCommandAddSection:
        board->AddSection(section);
        break;
    case kCommandDeleteSection:
        DeleteSection(section);
        break;
    case kCommandPullSection:
        board->MoveSectionLeft(section);
        break;
    case kCommandPushSection:
        board->MoveSectionRight(section);
        break;
    case kCommandBreakLinks: {
        // The loop walks a copy, so its count and order hold even if breaking links should touch
        // the selection.
        SArray<SGraphBox*> selected(board->selection);
        for (int i = 0; i < selected.GetCount(); i++)
            selected[i]->BreakAllLinks();
        break;
    }
    case kCommandCut:
        // Cut, Copy, Paste and Delete leave by return and so pass over the Invalidate that ends
        // the other cases.
        Cut();
        return;
    case kCommandCopy:
        Copy();
        return;
    case kCommandPasteHere:
        Paste();
        return;
    case kCommandDelete:
        Delete();
        return;
    case kCommandUnlinkPlug:
        // The check must come before the call, as the plug may have been destroyed while the menu
        // was open.
        if (HoldsPlug(contextPlug)) contextPlug->UnlinkAll(/*record=*/true);
        break;
    default:
        break;
    }
    Invalidate();
}

void SGuiGraph::DeleteSection(SGraphSection* section) {
    const int at = board->sections.Find(section);
    // This also covers a null section, which OnCommand passes when the menu's target has left the
    // board.
    if (at < 0) return;
    // Worked out while the section is still listed; after DeleteAt its pointer is compared but no
    // longer followed.
    const int freed = section->width + SGraphSection::kGap;
    board->sections.DeleteAt(at);
    if (contextSection == section) contextSection = nullptr;
    // After the removal the same index names the section that followed. It takes over the freed
    // width and gap, as far as FitWidth lets it; when the last section goes, no other one grows.
    if (at < board->sections.GetCount()) {
        SGraphSection* next = board->sections[at];
        next->width = next->FitWidth(next->width + freed);
    }
    board->OnSectionsChanged();
}
