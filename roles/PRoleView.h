#pragma once
#include <cstdint>
#include <memory>

#include "core/text/SString.h"
#include "graph/SGuiGraph.h"
#include "roles/Forward.h"

// The model half of the role graph view: it makes role boards and role nodes,
// keeps the role graph's options, and holds the hooks through which its board and
// nodes reach the page and the application, quiet until an editor fills them.
class PRoleView : public SGuiGraph {
public:
    // Clipboard on, no undo, node and plug names left out of saved graphs.
    static constexpr int kRoleOptions = kOptionClipboard | kOptionNoBoxNames | kOptionNoPlugNames;

    PRoleView();

    // The view's slots.
    bool Create(uint64_t styleWord) override;
    std::unique_ptr<SGraphBoard> CreateBoard() override;
    // A role node of the type; type 0 a plain framework node; null otherwise.
    std::unique_ptr<SGraphBox> CreateBox(int type) override;

    // The default title of a type; empty for an id without one.
    SString GetBoxTitle(int type) const;

    // Hooks.
    virtual void SetModified(bool) {}
    // The sheet rows of the node, or the role's own rows for none.
    virtual void FillBoxProperties(PRoleBox*) {}
    virtual void ClearBoxProperties() {}
    // The current node changed; none when it is not a role node.
    virtual void OnBoxSelected(PRoleBox*) {}
    virtual SString GetDialogSentenceText(const SString&, int) { return SString(); }
    // Icon n of the editor's icon set; null draws no badge.
    virtual SSurface* GetIcon(int) { return nullptr; }
};
