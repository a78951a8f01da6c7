/*
 * Fills a property grid with the editable rows of the selected role nodes, or of the role itself
 * when nothing is selected. Each node's pass walks the row table of its type, reads the current
 * values, adds rows under a current heading, then adds the options of the node's category. The
 * members m_heading and m_type carry state between these steps, so both are set before the rows
 * that depend on them. The show rules test the whole selection, not the node being filled, so
 * SetSelection has to come before a fill.
 */
#include "editors/role/PRoleSheet.h"

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "editors/role/RoleRows.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "project/PProjectModel.h"
#include "roles/PRoleBox.h"
#include "roles/PRoleBoxCondition.h"
#include "roles/PRoleBoxConditionList.h"
#include "roles/PRoleBoxTask.h"
#include "roles/RoleTypes.h"

namespace {

constexpr const char* kTrue = "True";
constexpr const char* kFalse = "False";
// A number row that takes a variable: the integer kind with the variable button.
constexpr uint64_t kVariableNumber = SGuiListSub::kKindInteger | SGuiListSub::kTypeBrowseButton;

const char* FlagText(bool on) {
    return on ? kTrue : kFalse;
}

SString DecimalText(int64_t value) {
    SString text;
    // The cast matches the argument to %lld on platforms where int64_t is long rather than long
    // long.
    text.Format("%lld", static_cast<long long>(value));
    return text;
}

// The integer member as decimal text; "0" when missing or not an integer.
SString ReadIntegerText(const SJsonObj* object, const char* key) {
    // A null object takes the same path as a missing member. The type test is strict: an order
    // stored as the string "3" shows as "0".
    const SJsonValue* value = object ? SJsonItem::AsValue(object->Get(key)) : nullptr;
    return value && value->GetType() == SJsonValue::TypeInt ? DecimalText(value->GetInt64())
                                                            : SString("0");
}

const SStringArray& GetVocabularyList(const VOCABULARY& vocabulary, RoleVocabulary list) {
    switch (list) {
    case RoleVocabulary::Directions:
        return vocabulary.directionNames;
    case RoleVocabulary::CameraAxes:
        return vocabulary.axisNames;
    case RoleVocabulary::SceneLayers:
        return vocabulary.layerCodes;
    case RoleVocabulary::FlagNumbers:
        return vocabulary.digitNames;
    // ThreeWay has no case of its own and lands here, as would None; AddTypeRow tests for None
    // before it calls.
    default:
        return vocabulary.booleanNames;
    }
}

bool HasNoRows(int type) {
    return type == kRoleRestart || type == kRoleOr || type == kRoleRandom;
}

// A type carries its category in the bits above the low eight, so a category's types start just
// above category * 256. Both bounds are exclusive: the bare category number itself counts as no
// action.
bool IsAction(int type) {
    return type > kRoleCategoryAction * 256 && type < kRoleCategoryCondition * 256;
}

bool IsCondition(int type) {
    return type > kRoleCategoryCondition * 256 && type < kRoleCategoryEvent * 256;
}

// There is no upper bound here, so a category numbered above the events would be taken for an
// event too.
bool IsEvent(int type) {
    return type > kRoleCategoryEvent * 256;
}

} // namespace

// The grid and the project are held by reference and must outlive the sheet.
PRoleSheet::PRoleSheet(SGuiList& grid, PProjectModel& project)
    : m_grid(grid), m_project(project), m_choices(project) {}

// Copies the pointers, not the nodes. IsRowShown and FillSelection dereference them later, so the
// selection must be set again before a selected node is destroyed, and it must hold no null.
void PRoleSheet::SetSelection(std::span<PRoleBox* const> selection) {
    m_selection.assign(selection.begin(), selection.end());
}

void PRoleSheet::FillSelection(const SJsonObj* role) {
    if (m_selection.empty()) {
        FillBoxProperties(nullptr, role);
        return;
    }
    // Cleared once, before the loop: FillBoxProperties only adds, which lets the rows of several
    // nodes gather in one grid. The empty case above needs no clear because FillRoleProperties
    // does its own.
    m_grid.Clear(/*notify=*/true);
    for (PRoleBox* node : m_selection)
        FillBoxProperties(node);
}

void PRoleSheet::FillBoxProperties(PRoleBox* node, const SJsonObj* role) {
    if (!node) {
        FillRoleProperties(role);
        return;
    }
    const int type = node->GetType();
    // These types return before any heading is made, so a selection of nothing else leaves the
    // grid empty.
    if (HasNoRows(type)) return;
    // Set before any row is added, because AddRow and PutChoices store it as the data of same-type
    // rows.
    m_type = type;
    if (type == kRoleComment)
        AddHeading("Information box");
    else if (type != kRoleConditionCall)
        AddHeading(node->name.GetText());
    for (const ROLE_ROW& row : FindRoleRows(type))
        AddTypeRow(row, *node);
    // For these three types a fill also changes the node, since it has its output plugs rebuilt.
    if (type == kRoleConditionDialog || type == kRoleConditionDialogItem ||
        type == kRoleConditionList)
        node->RebuildOutputPlugs();
    // Has to follow the type rows: it moves the current heading, and rows added later would land
    // under the option heading.
    AddOptionGroup(*node);
    // Headings are made before the rules decide on their rows. With two nodes of different types
    // selected, for instance, same-type rows are refused and a name heading may stay empty.
    RemoveEmptyHeadings();
}

void PRoleSheet::FillRoleProperties(const SJsonObj* role) {
    m_grid.Clear(/*notify=*/true);
    AddHeading("Role");
    // A missing role object gives the same "False" as a role without the flag.
    const bool start = role && role->GetBool("start");
    m_grid.AddProperty(SGuiListSub::kKindFlag, "start", "Auto start", FlagText(start), kFalse,
                       nullptr, 0, m_heading, /*expand=*/true);
    // The always rule keeps this row visible even when the role's rows are asked for while nodes
    // are selected.
    AddNumberRow(kRuleAlways, "order", "Execution order", ReadIntegerText(role, "order").GetText(),
                 "0", /*ranged=*/true, PRoleBox::kMinOrder, PRoleBox::kMaxOrder,
                 /*variable=*/false);
}

// Rules outside 1 to 3 count as always. For two nodes of one category but different types, rule 1
// and rule 2 fail while rule 3 passes. An empty selection fails rule 1 only.
bool PRoleSheet::IsRowShown(int rule) const {
    if (rule != kRuleSingle && rule != kRuleSameType && rule != kRuleSameCategory) return true;
    if (rule == kRuleSingle) return m_selection.size() == 1;
    if (m_selection.empty()) return true;
    const PRoleBox* first = m_selection.front();
    // Comparing with the first node is enough, as equality with it makes all of them equal to each
    // other.
    for (const PRoleBox* node : m_selection) {
        if (rule == kRuleSameType && node->GetType() != first->GetType()) return false;
        if (rule == kRuleSameCategory && node->GetCategory() != first->GetCategory()) return false;
    }
    return true;
}

// The search covers top-level items only and respects case. Nodes with the same name therefore
// share one heading, and so does a node whose name equals a fixed text such as "Event options".
void PRoleSheet::AddHeading(const char* text) {
    m_heading = m_grid.FindItemByText(text, SGuiList::kRoot, SGuiList::kRoot,
                                      /*recursive=*/false, /*matchCase=*/true);
    if (m_heading == SGuiList::kNone) m_heading = m_grid.AddPropertyTitle(text);
}

ID PRoleSheet::AddRow(int rule, uint64_t kind, const char* key, const char* label,
                      const char* value, const char* defaultValue, const SStringArray* choices,
                      bool variable) {
    if (!IsRowShown(rule)) return SGuiList::kNone;
    // Same-type rows carry the node type as their data, the others 0. PutChoices follows the same
    // scheme and has to stay in step with it.
    const int data = rule == kRuleSameType ? m_type : 0;
    const ID row = m_grid.AddProperty(kind, key, label, value, defaultValue, choices, data,
                                      m_heading, /*expand=*/true);
    if (variable) m_grid.MarkValueCell(row);
    return row;
}

ID PRoleSheet::AddBoolRow(int rule, const char* key, const char* label, const char* value,
                          const char* defaultValue, bool variable) {
    return AddRow(rule, SGuiListSub::kKindFlag, key, label, value, defaultValue, nullptr, variable);
}

ID PRoleSheet::AddNumberRow(int rule, const char* key, const char* label, const char* value,
                            const char* defaultValue, bool ranged, int minimum, int maximum,
                            bool variable) {
    const ID row =
        AddRow(rule, SGuiListSub::kKindInteger, key, label, value, defaultValue, nullptr, variable);
    // A refused row has no ID, so the range is set only on a row that was really added.
    if (row != SGuiList::kNone && ranged) m_grid.SetRangeInt(row, minimum, maximum, 1);
    return row;
}

ID PRoleSheet::AddFreeTextRow(int rule, const char* key, const char* label, const char* value,
                              const char* defaultValue) {
    return AddRow(rule, SGuiListSub::kKindText, key, label, value, defaultValue, nullptr,
                  /*variable=*/true);
}

ID PRoleSheet::AddListRow(int rule, SStringArray choices, const char* key, const char* label,
                          const char* value, const char* defaultValue) {
    if (!IsRowShown(rule)) return SGuiList::kNone;
    // The array was passed by value, so the extra entry stays out of the vocabulary. A value
    // "$count" becomes the last choice, while an empty value adds nothing. The value must not be
    // null, as its first character is read.
    if (*value == '$') choices.Add(value);
    return AddRow(rule, SGuiListSub::kKindChoice, key, label, value, defaultValue, &choices,
                  /*variable=*/true);
}

ID PRoleSheet::AddNameListRow(const char* key, const char* label, const char* value) {
    // Rule and default are fixed here, so those two fields of a NameList table row have no effect.
    return AddListRow(kRuleSameType, m_project.GetVocabulary().booleanNames, key, label, value, "");
}

ID PRoleSheet::AddColorRow(const char* value) {
    // Key, label, default and rule are fixed too; the table row's key still decides which
    // parameter ReadRowValue reads.
    return AddRow(kRuleSameType, SGuiListSub::kKindColorAlpha, "diffuse", "Diffuse (rgba)", value,
                  "", nullptr, /*variable=*/true);
}

SString PRoleSheet::ReadRowValue(const ROLE_ROW& row, const PRoleBox& node) const {
    switch (row.source) {
    case RoleRowSource::Order:
        return DecimalText(node.order);
    case RoleRowSource::PlugCount:
        return DecimalText(node.plugCount);
    case RoleRowSource::Name:
        return node.name;
    case RoleRowSource::Comment:
        return node.comment;
    case RoleRowSource::Task: {
        // A node of another class yields an empty text instead of failing; the list value below is
        // guarded in the same way.
        const auto* task = dynamic_cast<const PRoleBoxTask*>(&node);
        return task ? task->task : SString();
    }
    case RoleRowSource::ListValue: {
        const auto* list = dynamic_cast<const PRoleBoxConditionList*>(&node);
        return list ? list->GetValue(row.listValue) : SString();
    }
    default:
        return node.GetParam(row.key);
    }
}

void PRoleSheet::AddTypeRow(const ROLE_ROW& row, PRoleBox& node) {
    // Held in a local for the whole switch because text points into it.
    const SString value = ReadRowValue(row, node);
    const char* text = value.GetText();
    switch (row.kind) {
    case RoleRowKind::Bool:
        AddBoolRow(row.rule, row.key, row.label, text, row.defaultValue, row.variable);
        break;
    case RoleRowKind::Number:
        AddNumberRow(row.rule, row.key, row.label, text, row.defaultValue, row.ranged, row.minimum,
                     row.maximum, row.variable);
        break;
    case RoleRowKind::Text:
        AddFreeTextRow(row.rule, row.key, row.label, text, row.defaultValue);
        break;
    case RoleRowKind::List: {
        SStringArray choices;
        // Vocabulary entries come first and literal choices are appended, so a row that gives both
        // shows both. The assignment copies the list, which keeps the additions out of the shared
        // vocabulary.
        if (row.vocabulary != RoleVocabulary::None)
            choices = GetVocabularyList(m_project.GetVocabulary(), row.vocabulary);
        for (const char* choice : row.choices)
            choices.Add(choice);
        AddListRow(row.rule, std::move(choices), row.key, row.label, text, row.defaultValue);
        break;
    }
    case RoleRowKind::NameList:
        AddNameListRow(row.key, row.label, text);
        break;
    case RoleRowKind::Color:
        AddColorRow(text);
        break;
    case RoleRowKind::Filler:
        // The returned text is dropped: it matters only in a refresh, while a fill just needs the
        // row added.
        AddFillerRow(row, node, value, row.bits);
        break;
    }
}

// Picks the group from the range of the type number; a type outside the three ranges gets none.
// The rows use the same-category rule, so a selection of mixed categories shows none of them.
void PRoleSheet::AddOptionGroup(PRoleBox& node) {
    const int type = node.GetType();
    if (IsAction(type)) {
        AddHeading("Action options");
        AddBoolRow(kRuleSameCategory, "lock", "Lock game", FlagText(node.lock), kFalse,
                   /*variable=*/false);
    } else if (IsCondition(type)) {
        AddHeading("Condition options");
        const auto* condition = dynamic_cast<const PRoleBoxCondition*>(&node);
        // A node that is not a PRoleBoxCondition shows "False".
        AddBoolRow(kRuleSameCategory, "while", "Loop box", FlagText(condition && condition->loop),
                   kFalse, /*variable=*/false);
    } else if (IsEvent(type)) {
        AddEventGroup(node);
    }
}

void PRoleSheet::AddEventGroup(PRoleBox& node) {
    static constexpr const char* kPuzzleLabels[] = {"Resolved puzzle", "Resolving puzzle",
                                                    "Unresolved puzzle"};
    static constexpr const char* kPuzzleKeys[] = {"resolved", "resolving", "unresolved"};
    static constexpr const char* kSequenceLabels[] = {"Started sequence", "Playing sequence",
                                                      "Ended sequence", "Unstarted sequence"};
    static constexpr const char* kSequenceKeys[] = {"started", "playing", "ended", "unstarted"};
    constexpr int kTagged = kFillCreate | kFillTags;

    AddHeading("Event options");
    // The temporary text lives until the call returns, which is long enough for the pointer handed
    // in.
    AddNumberRow(kRuleSameCategory, "order", "Execution order", DecimalText(node.order).GetText(),
                 "0", /*ranged=*/true, PRoleBox::kMinOrder, PRoleBox::kMaxOrder,
                 /*variable=*/false);
    // The row shows the opposite of the stored flag: propagate false reads as Consume "True",
    // which is also the default. Code that writes the row back has to invert it again.
    AddBoolRow(kRuleSameCategory, "consume", "Consume", FlagText(!node.propagate), kTrue,
               /*variable=*/false);
    AddHeading("Only if the specified parameters match");
    // AddPlayerRow and AddSceneRow apply the same-type rule, unlike the rest of this group. Two
    // events of different types therefore lose these two rows but keep the puzzle, sequence and
    // variable rows.
    if (node.HasPlayerFilter())
        AddPlayerRow(node.GetCurPlayer().GetText(), kTagged, "Current player", "curPlayer");
    if (node.HasSceneFilter())
        AddSceneRow(node.GetCurScene().GetText(), kTagged, "Current scene", "curScene");
    // One index serves the label, the key and the node's state filter, so the arrays must keep the
    // filter's order: index 1 is "Resolving puzzle", key "resolving" and filter 1. The sequence
    // loop relies on the same match.
    for (int i = 0; i < int(std::size(kPuzzleKeys)); i++)
        AddPuzzleRow(kRuleSameCategory, node.GetPuzzleStateFilter(i).GetText(), kPuzzleLabels[i],
                     kPuzzleKeys[i]);
    for (int i = 0; i < int(std::size(kSequenceKeys)); i++)
        AddSequenceRow(kRuleSameCategory, node.GetSequenceStateFilter(i).GetText(),
                       kSequenceLabels[i], kSequenceKeys[i]);
    AddFreeTextRow(kRuleSameCategory, "varName", "Variable name", node.GetVarName().GetText(), "");
    AddListRow(kRuleSameCategory, m_project.GetVocabulary().comparisonOperators, "varCmp",
               "Variable operator", node.GetVarCmp().GetText(), "==");
    AddFreeTextRow(kRuleSameCategory, "varValue", "Variable value", node.GetVarValue().GetText(),
                   "");
}

void PRoleSheet::RemoveEmptyHeadings() {
    SArray<ID> headings;
    // The IDs are collected first, so removing a heading does not disturb the walk.
    m_grid.GetChildren(&headings, SGuiList::kRoot, /*recursive=*/false);
    for (int i = 0; i < headings.GetCount(); i++) {
        const SGuiListItem* heading = m_grid.GetItem(headings[i]);
        if (heading && heading->children.empty())
            m_grid.RemoveItem(headings[i], /*notify=*/false, nullptr);
    }
}

int64_t PRoleSheet::AnswerValueTyped(const SGuiListSub* cell) {
    // Both parts of the mask must be present: an integer row without the button matches only in
    // part and answers 0.
    if (!cell || (cell->type & kVariableNumber) != kVariableNumber) return 0;
    // With the default "0", a cell holding "$n" answers -1, while "12" and an empty text answer 0.
    // An empty text answers -1 only when the default is empty as well.
    const bool takenAsTyped =
        cell->text.GetFirstChar() == '$' || (cell->text.IsEmpty() && cell->defaultText.IsEmpty());
    return takenAsTyped ? -1 : 0;
}
