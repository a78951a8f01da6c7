#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/base/ID.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "editors/role/Forward.h"
#include "editors/role/PRoleChoices.h"
#include "gui/list/Forward.h"
#include "project/Forward.h"
#include "roles/Forward.h"

// The property sheet of the role page: the rows of the selected nodes, or of the
// role itself, in a property grid with the update style (0x100000), so that
// nodes sharing a heading share rows. Rows are found by their key; the sheet
// keeps no state beyond the selection and what a fill sets while it runs.
class PRoleSheet {
public:
    PRoleSheet(SGuiList& grid, PProjectModel& project);

    // The board's selection, in selection order; the show rules test all of it.
    void SetSelection(std::span<PRoleBox* const> selection);
    // Refresh: 0 gives the first node's choices, 1 keeps those a further node shares.
    void SetMergeFlag(int merge) { m_merge = merge; }

    // The whole sheet: cleared, then each selected node's rows, or the role's own
    // rows (of its "role" object) when nothing is selected.
    void FillSelection(const SJsonObj* role);
    // One node's rows added to what the grid holds; null: the role's rows alone.
    void FillBoxProperties(PRoleBox* node, const SJsonObj* role = nullptr);

    // The show rules: 0 always, 1 one node, 2 one type, 3 one category.
    bool IsRowShown(int rule) const;
    // Finds or adds the top-level heading of the text and makes it current.
    void AddHeading(const char* text);

    // Row adders: each adds under the current heading when the rule allows it and
    // answers the row (none when not added).
    ID AddBoolRow(int rule, const char* key, const char* label, const char* value,
                  const char* defaultValue, bool variable);
    ID AddNumberRow(int rule, const char* key, const char* label, const char* value,
                    const char* defaultValue, bool ranged, int minimum, int maximum, bool variable);
    ID AddFreeTextRow(int rule, const char* key, const char* label, const char* value,
                      const char* defaultValue);
    // A value that is a variable reference joins the choices.
    ID AddListRow(int rule, SStringArray choices, const char* key, const char* label,
                  const char* value, const char* defaultValue);
    ID AddNameListRow(const char* key, const char* label, const char* value);
    ID AddColorRow(const char* value);

    // The fillers: a list row of names of project things. With the create bit
    // (0x01) they add the row and answer ""; without it they give the existing row
    // of the key the new choices, keep the value only when it is one of them and
    // answer the value the node must take. A null label or key takes the default.
    SString AddAnimRow(const char* object, const char* value, int bits);
    SString AddCellRow(const char* scene, const char* object, const char* value, bool eventsOnly,
                       int bits, const char* label = nullptr, const char* key = nullptr);
    SString AddSpotRow(const char* scene, const char* object, const char* value, int bits);
    SString AddCinematicRow(const char* value);
    SString AddDialogRow(const char* value, int bits);
    SString AddDoorRow(const char* scene, const char* value, int bits);
    SString AddLabelRow(const char* scene, const char* value, int bits);
    SString AddObjectRow(const char* scene, const char* value, int bits,
                         const char* label = nullptr, const char* key = nullptr);
    SString AddPlayerRow(const char* value, int bits, const char* label = nullptr,
                         const char* key = nullptr);
    SString AddPuzzleRow(int rule, const char* value, const char* label = nullptr,
                         const char* key = nullptr);
    SString AddRoleRow(const char* value);
    SString AddSceneRow(const char* value, int bits, const char* label = nullptr,
                        const char* key = nullptr);
    SString AddSentenceRow(const char* dialog, const char* value, bool choicesOnly,
                           const char* label, const char* key, int bits);
    SString AddSequenceRow(int rule, const char* value, const char* label = nullptr,
                           const char* key = nullptr);
    SString AddShotRow(const char* scene, const char* value, int bits, const char* label = nullptr,
                       const char* key = nullptr);
    SString AddStillRow(const char* scene, const char* value, int bits);
    SString AddSongRow(const char* value);
    SString AddSubObjectRow(const char* object, const char* value, int bits,
                            const char* label = nullptr);
    SString AddTimelineRow(const char* scene, const char* value, int bits);

    // Refills the node type's filler row of the key from the node's context, as a
    // refresh; answers the value the node's parameter takes (the value itself when
    // the type or the sheet has no such row).
    SString RefreshRow(const PRoleBox& node, const char* key, const SString& value);

    // The page's answer to the grid's 4019 for a cell: -1 (take the text as typed)
    // for a number row with the variable button holding a variable reference, or
    // empty without a default; 0 otherwise.
    static int64_t AnswerValueTyped(const SGuiListSub* cell);

private:
    void FillRoleProperties(const SJsonObj* role);
    void AddTypeRow(const ROLE_ROW& row, PRoleBox& node);
    SString AddFillerRow(const ROLE_ROW& row, const PRoleBox& node, const SString& value, int bits);
    SString ReadRowValue(const ROLE_ROW& row, const PRoleBox& node) const;
    // The options every node of the category shares.
    void AddOptionGroup(PRoleBox& node);
    void AddEventGroup(PRoleBox& node);
    // Headings left without rows go, without notifications.
    void RemoveEmptyHeadings();
    // Adds a row of the kind under the current heading, with the data of its rule.
    ID AddRow(int rule, uint64_t kind, const char* key, const char* label, const char* value,
              const char* defaultValue, const SStringArray* choices, bool variable);
    // A filler's row in create mode is skipped when its rule fails.
    bool IsSkipped(int bits, int rule) const;
    // The filler's last steps: the variable value joins the list, then the row is
    // added or refreshed.
    SString PutChoices(SStringArray choices, const char* key, const char* label, const char* value,
                       int bits, int rule, bool variable);

    SGuiList& m_grid;
    PProjectModel& m_project;
    PRoleChoices m_choices;
    std::vector<PRoleBox*> m_selection;
    ID m_heading;
    int m_type = 0;
    int m_merge = 0;
};
