/*
 * Carries one edit of the property sheet into the role's data. With nodes selected,
 * ApplyBoxProperty copies the nodes and the row's key and text, then runs a _NodeEdit on one node
 * after another, which looks for the key among the rows of the node's type and then among those of
 * its category. The outcomes of the nodes are combined into the return value, and the board is
 * written once after the loop. With nothing selected, the edit goes to the role's own JSON
 * settings instead.
 */
#include <cstring>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "editors/role/PGuiRole.h"
#include "editors/role/PPageRole.h"
#include "editors/role/PRoleSheet.h"
#include "editors/role/RoleEdits.h"
#include "editors/role/RoleRows.h"
#include "graph/SGraphBoard.h"
#include "gui/list/SGuiListSub.h"
#include "roles/PRoleBox.h"
#include "roles/PRoleBoxCondition.h"
#include "roles/PRoleBoxConditionList.h"
#include "roles/PRoleBoxEvent.h"
#include "roles/PRoleBoxTask.h"
#include "roles/RoleTypes.h"

// One edit applied to one node: the type's own rows first, then its family's.
class PPageRole::_NodeEdit {
public:
    // Ignored means the key found no place on this node; Refused means the value failed the
    // variable check and was not written.
    enum class Outcome : uint8_t { Ignored, Stored, Refused };

    // Key and value are kept as references, so both strings must outlive the object.
    // ApplyBoxProperty meets this with local copies and a _NodeEdit that lives for a single
    // expression.
    _NodeEdit(PRoleBox& node, const SString& key, const SString& value, PRoleSheet* sheet)
        : m_node(node), m_key(key), m_value(value), m_sheet(sheet) {}

    Outcome Apply() {
        // A match ends the search whatever its outcome, so a type row hides a family row of the
        // same key: "order" on an event node reaches ApplyEvent only when its type lists no such
        // row.
        for (const ROLE_ROW& row : FindRoleRows(m_node.GetType()))
            if (m_key.Equals(row.key)) return Updated(ApplyRow(row));
        switch (m_node.GetCategory()) {
        case kRoleCategoryAction:
            return ApplyAction();
        case kRoleCategoryCondition:
            return ApplyCondition();
        case kRoleCategoryEvent:
            return ApplyEvent();
        default:
            return Outcome::Ignored;
        }
    }

private:
    Outcome Updated(Outcome outcome) {
        // The layout is redone only after a stored value; a refused or ignored edit leaves the box
        // as it was drawn.
        if (outcome == Outcome::Stored) m_node.UpdateLayout();
        return outcome;
    }

    Outcome ApplyRow(const ROLE_ROW& row) {
        switch (row.source) {
        case RoleRowSource::Order:
            m_node.order = ReadIntegerValue(m_value);
            return Outcome::Stored;
        case RoleRowSource::PlugCount:
            m_node.SetPlugCount(ReadIntegerValue(m_value));
            return Outcome::Stored;
        case RoleRowSource::Name:
            m_node.name = m_value;
            return Outcome::Stored;
        case RoleRowSource::Comment:
            m_node.comment = m_value;
            return Outcome::Stored;
        case RoleRowSource::Task:
            if (auto* task = dynamic_cast<PRoleBoxTask*>(&m_node)) task->task = m_value;
            return Outcome::Stored;
        case RoleRowSource::ListValue:
            if (auto* list = dynamic_cast<PRoleBoxConditionList*>(&m_node))
                list->SetValue(row.listValue, m_value);
            // Comes after SetValue, so the plugs are rebuilt from the new list value and not the
            // old one.
            m_node.RebuildOutputPlugs();
            return Outcome::Stored;
        case RoleRowSource::Param:
            return ApplyParam();
        }
        return Outcome::Ignored;
    }

    Outcome ApplyParam() {
        // A parameter without an edit entry is still accepted: it is stored as plain text and has
        // no dependent rows.
        const ROLE_EDIT* edit = FindRoleEdit(m_node.GetType(), m_key.GetText());
        const RoleConversion conversion = edit ? edit->conversion : RoleConversion::Text;
        // Checked before SetParam, so a refusal leaves both the parameter and its dependent rows
        // untouched.
        if (conversion == RoleConversion::Guarded && !IsVariableValue(m_value))
            return Outcome::Refused;
        const SString stored =
            conversion == RoleConversion::Sentence ? ReadSentenceNumber(m_value) : m_value;
        if (!m_node.SetParam(m_key.GetText(), stored)) return Outcome::Ignored;
        // Dependents are refreshed only once the new value is in the node, because RefreshRow is
        // handed the node and has to find the new context there.
        if (edit)
            for (const char* dependent : edit->refresh)
                Refresh(dependent);
        return Outcome::Stored;
    }

    // A dependent row refilled for the node's new context; sentences of another
    // dialog mean nothing, so they start from empty.
    void Refresh(const char* key) {
        // Tests the key that was edited, not the dependent one passed in: after a change of
        // "dialog", every dependent starts from empty.
        const bool sentence = std::strcmp(m_key.GetText(), "dialog") == 0;
        const SString current = sentence ? SString() : m_node.GetParam(key);
        // Without a sheet there is nothing to refill from, so the current text is written back as
        // it is.
        m_node.SetParam(key, m_sheet ? m_sheet->RefreshRow(m_node, key, current) : current);
    }

    Outcome ApplyAction() {
        if (!m_key.Equals("lock")) return Outcome::Ignored;
        m_node.lock = ReadFlagValue(m_value);
        return Updated(Outcome::Stored);
    }

    Outcome ApplyCondition() {
        auto* condition = dynamic_cast<PRoleBoxCondition*>(&m_node);
        if (!condition || !m_key.Equals("while")) return Outcome::Ignored;
        condition->loop = ReadFlagValue(m_value);
        condition->SetConditionColors();
        return Outcome::Stored;
    }

    Outcome ApplyEvent() {
        auto* event = dynamic_cast<PRoleBoxEvent*>(&m_node);
        if (!event) return Outcome::Ignored;
        if (m_key.Equals("order")) {
            event->order = ReadIntegerValue(m_value);
        } else if (m_key.Equals("consume")) {
            // The row says "consume" while the node stores the opposite: a flag read as true sets
            // propagate to false.
            event->propagate = !ReadFlagValue(m_value);
        } else if (SString* filter = event->FindFilter(m_key.GetText())) {
            // FindFilter returns the place of the filter inside the event, so the check has to
            // come before the write through that pointer.
            const bool guarded = m_key.Equals("curPlayer") || m_key.Equals("curScene");
            if (guarded && !IsVariableValue(m_value)) return Outcome::Refused;
            *filter = m_value;
        } else {
            return Outcome::Ignored;
        }
        return Updated(Outcome::Stored);
    }

    PRoleBox& m_node;
    const SString& m_key;
    const SString& m_value;
    PRoleSheet* m_sheet;
};

bool PPageRole::ApplyBoxProperty(SGuiListSub* cell) {
    if (!cell) return true;
    SGraphBoard* board = view ? view->GetBoard() : nullptr;
    if (!board || board->selection.GetCount() == 0) {
        // The role's own settings are never refused: other keys are passed over and the answer is
        // true either way.
        if (!roleJson) return true;
        if (cell->key.Equals("start")) roleJson->SetBool("start", ReadFlagValue(cell->text));
        if (cell->key.Equals("order")) roleJson->SetInt("order", ReadIntegerValue(cell->text));
        return true;
    }
    // The selection first, as a refresh may repaint the grid.
    std::vector<PRoleBox*> nodes;
    // Selected boxes that are not role nodes are left out. If none remain, the loop below does
    // nothing and the result is true.
    for (int i = 0; i < board->selection.GetCount(); i++)
        if (auto* node = dynamic_cast<PRoleBox*>(board->selection[i])) nodes.push_back(node);
    // Copied for the same reason as the nodes: a repaint of the grid during the loop could change
    // or drop the cell.
    const SString key = cell->key;
    const SString value = cell->text;
    bool stored = false;
    bool refused = false;
    for (size_t i = 0; i < nodes.size(); i++) {
        // Set before Apply, since RefreshRow may run inside it: the first node works with flag 0,
        // each later one with 1.
        if (sheet) sheet->SetMergeFlag(i == 0 ? 0 : 1);
        const auto outcome = _NodeEdit(*nodes[i], key, value, sheet.get()).Apply();
        stored = stored || outcome == _NodeEdit::Outcome::Stored;
        refused = refused || outcome == _NodeEdit::Outcome::Refused;
    }
    WriteBoard();
    // False needs a refusal and no store at all. One node stored and two refused gives true; one
    // ignored and one refused gives false; all ignored gives true.
    return stored || !refused;
}
