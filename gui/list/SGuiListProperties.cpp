/*
 * Fills a list with property rows, the label in the first column and the value, as text, in the
 * second. The typed add methods turn their value and default into text and pass through
 * AddProperty, which makes a new row or, in multi-property style, folds the value into a matching
 * one and marks it mixed when the two differ. The value cell holds the state the methods share:
 * text, default, key, type bits, format and choices. A range is attached after its row exists,
 * since it takes its fallback from the cell's default text.
 */
#include <algorithm>
#include <memory>

#include "core/geometry/Color.h"
#include "core/text/SStringArray.h"
#include "gui/core/SGui.h"
#include "gui/list/PropertyText.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListPropertyGui.h"
#include "gui/list/SGuiListRangeFloat.h"
#include "gui/list/SGuiListRangeInt.h"
#include "gui/list/SGuiListSub.h"

namespace {

// Two row kinds that AddProperty handles itself; neither gets an editor kind or a reset button on
// its value cell.
constexpr uint64_t kKindTitle = 0;
constexpr uint64_t kKindInfo = SGuiListSub::kTypeValue;
// A title row: a group row the user does not select, its label on a band.
constexpr uint64_t kTitleFlags = SGuiListItem::kFlagGroup | SGuiListItem::kFlagNoSelect;
constexpr const char* kMixed = "{...}";
// This mark in the cell's format, not the text above, is what makes a cell mixed, so a value that
// really reads "{...}" is not mistaken for one.
constexpr const char* kMixedFormat = "*";
constexpr int kMergeKeep = 1;

// A flag's text: "True" for "1" or "True" in any case, else "False".
SString FlagText(const char* value) {
    return ParseFlagText(value) ? "True" : "False";
}

bool HasChoice(const SStringArray* choices, const char* value) {
    return choices && choices->Find(value) >= 0;
}

// The text a value of the kind is kept as: a flag's as "True" or "False"; a value
// not among the choices given as the default.
SString StoredText(uint64_t kind, const char* value, const char* defaultValue,
                   const SStringArray* choices) {
    // Flags are settled first, so choices have no say in them. Null choices accept whatever value
    // is given, while an empty list accepts none. With choices Left and Right and default Left,
    // the value Up is kept as Left; the default itself is not checked against the list.
    if (kind == SGuiListSub::kKindFlag) return FlagText(value);
    if (choices && !HasChoice(choices, value)) return defaultValue;
    return value;
}

bool IsMixed(const SGuiListSub& cell) {
    return cell.format.GetFirstChar() == kMixedFormat[0];
}

} // namespace

// Gives null for an unknown row or a list with fewer than two columns; callers rely on that to
// turn such requests into no-ops.
SGuiListSub* SGuiList::GetValueCell(ID row) const {
    const SGuiListItem* item = GetItem(row);
    return item && columns.size() >= 2 ? item->GetSub(kSecond) : nullptr;
}

// A title is recognised by the band colour of its first cell, not by its flags, because icon rows
// carry the same flags. Recolouring that cell changes the answer.
bool SGuiList::IsTitleRow(const SGuiListItem* row) const {
    const SGuiListSub* first = row ? row->GetSub(kRoot) : nullptr;
    return first && first->backgroundColor == kTitleBand;
}

// Returns the new row, the existing row the value was merged into, or kNone when the parent does
// not exist. A data of -1 makes the merge lookup go by key alone.
ID SGuiList::AddProperty(uint64_t kind, const char* key, const char* label, const char* value,
                         const char* defaultValue, const SStringArray* choices, int data, ID parent,
                         bool expand) {
    const ID valueColumn = columns.size() >= 2 ? columns[1]->id : kNone;
    // A parent below kRoot stands for the last top-level row, so properties added after a title
    // land under it; in an empty list they go to the root.
    if (parent < kRoot) parent = root->children.empty() ? kRoot : root->children.back()->id;
    SGuiListItem* parentRow = GetItem(parent);
    if (!parentRow) return kNone;
    SGuiListItem source(this);
    source.AddSub(GetCol(kRoot), kind == kKindInfo && !*label ? "" : label);
    ID made = kNone;

    if (kind == kKindTitle) {
        // Titles go to the top level whatever parent was passed, and their label doubles as the
        // key.
        made = AddItem(source, kRoot, kLast, /*update=*/true);
        if (valueColumn != kNone) {
            SetSubKey(made, label, valueColumn);
            SetSubData(made, data, valueColumn);
        }
        SetItemFlags(made, kTitleFlags);
        SetSubColor(made, kTitleBand, kRoot);
    } else {
        if ((style & kStyleMultiProperty) && valueColumn != kNone) {
            // The search covers direct children of the parent, so the same key under another title
            // remains a separate property.
            const ID found = data != -1
                                 ? FindItemByKeyAndData(key, data, valueColumn, parent,
                                                        /*recursive=*/false, /*matchCase=*/true)
                                 : FindItemByKey(key, valueColumn, parent, /*recursive=*/false,
                                                 /*matchCase=*/true);
            if (found != kNone) {
                // Values compare byte by byte, letter case counting, in the form they
                // are kept in.
                const SString stored = StoredText(kind, value, defaultValue, choices);
                // A mixed cell stays mixed: for the values 5, 7, 5 the second turns the text into
                // "{...}", and the third differs from that too.
                const bool differs =
                    GetSubText(found, valueColumn).Compare(stored, /*caseSensitive=*/true) != 0;
                // The choices both objects offer, then the mixed mark in front of them.
                if (kind == SGuiListSub::kKindChoice)
                    SetSubChoices(found, choices, valueColumn, kMergeKeep);
                // Has to follow the choice merge, which may leave something other than the mixed
                // mark at the front of the list.
                if (differs) SetPropertyMixed(found);
                // The row keeps its first label, default and data, and its expanded state is left
                // as it is.
                return found;
            }
        }
        // A parent with resettable children gets a reset button of its own: in the label cell for
        // a group row, in the last cell otherwise. Info rows have nothing to reset, and the root
        // is no visible row.
        if (kind != kKindInfo && parent != kRoot)
            AddSubFlags(parent, SGuiListSub::kTypeResetButton,
                        (parentRow->flags & SGuiListItem::kFlagGroup) ? kRoot : kLast);
        made = AddItem(source, parent, kLast, /*update=*/true);
        if (valueColumn != kNone) {
            SetSubData(made, data, valueColumn);
            if (kind == kKindInfo) {
                SetSubText(made, value, valueColumn);
                SetSubDefault(made, defaultValue, valueColumn);
                SetSubKey(made, key, valueColumn);
            } else {
                SetSubText(made, StoredText(kind, value, defaultValue, choices).GetText(),
                           valueColumn);
                // The default takes the same form as the text, so "1" becomes "True" in both. The
                // pointer from FlagText belongs to a temporary that lives until this call ends; do
                // not move it into a local variable.
                SetSubDefault(made,
                              kind == SGuiListSub::kKindFlag ? FlagText(defaultValue).GetText()
                                                             : defaultValue,
                              valueColumn);
                SetSubKey(made, key, valueColumn);
                SetSubType(made, kind | SGuiListSub::kTypeResetButton, valueColumn);
                if (kind == SGuiListSub::kKindChoice) SetSubChoices(made, choices, valueColumn, 0);
            }
        }
        // An info row with neither key nor value serves as a heading. Being a group, it later
        // receives its children's reset button in its label cell.
        if (kind == kKindInfo && !*key && !*value) SetItemFlags(made, SGuiListItem::kFlagGroup);
    }
    if (expand && made != kNone)
        ExpandItem(made, /*expand=*/true, /*withChildren=*/false, /*withParents=*/false,
                   /*update=*/true);
    return made;
}

ID SGuiList::AddPropertyTitle(const char* label) {
    return AddProperty(kKindTitle, "", label, "", "", nullptr, 0, kNone, /*expand=*/true);
}

ID SGuiList::AddPropertyBool(const char* key, const char* label, bool value, bool defaultValue,
                             ID parent, bool expand) {
    // Passing 0 as data, as the other adds without a data parameter do, means that merging matches
    // on key and data 0, not on key alone.
    return AddProperty(SGuiListSub::kKindFlag, key, label, value ? "1" : "0",
                       defaultValue ? "1" : "0", nullptr, 0, parent, expand);
}

ID SGuiList::AddPropertyBoolText(const char* key, const char* label, const char* value,
                                 const char* defaultValue, int data, ID parent) {
    return AddProperty(SGuiListSub::kKindFlag, key, label, value, defaultValue, nullptr, data,
                       parent, /*expand=*/true);
}

ID SGuiList::AddPropertyColor(const char* key, const char* label, uint32_t color,
                              uint32_t defaultColor, ID parent) {
    return AddProperty(SGuiListSub::kKindColor, key, label, ColorToHexRGB(color).GetText(),
                       ColorToHexRGB(defaultColor).GetText(), nullptr, 0, parent,
                       /*expand=*/true);
}

ID SGuiList::AddPropertyColorAlpha(const char* key, const char* label, uint32_t color,
                                   uint32_t defaultColor, ID parent) {
    return AddProperty(SGuiListSub::kKindColorAlpha, key, label, ColorToHexRGBA(color).GetText(),
                       ColorToHexRGBA(defaultColor).GetText(), nullptr, 0, parent,
                       /*expand=*/true);
}

ID SGuiList::AddPropertyFloat(const char* key, const char* label, float value, float defaultValue,
                              ID parent) {
    // CheckRange writes numbers back with the same formatter, so an accepted value keeps the form
    // it was added in.
    return AddProperty(SGuiListSub::kKindDecimal, key, label, FormatDecimalText(value).GetText(),
                       FormatDecimalText(defaultValue).GetText(), nullptr, 0, parent,
                       /*expand=*/true);
}

ID SGuiList::AddPropertyInt(const char* key, const char* label, int value, int defaultValue,
                            ID parent) {
    return AddProperty(SGuiListSub::kKindInteger, key, label, FormatIntegerText(value).GetText(),
                       FormatIntegerText(defaultValue).GetText(), nullptr, 0, parent,
                       /*expand=*/true);
}

ID SGuiList::AddPropertyCombo(const char* key, const char* label, const char* value,
                              const char* defaultValue, const SStringArray* choices, int data,
                              ID parent) {
    // A value missing from the choices is replaced by the default on the way in.
    return AddProperty(SGuiListSub::kKindChoice, key, label, value, defaultValue, choices, data,
                       parent, /*expand=*/true);
}

ID SGuiList::AddPropertyText2(const char* key, const char* label, const char* value,
                              const char* defaultValue, int data, ID parent) {
    return AddProperty(SGuiListSub::kKindText, key, label, value, defaultValue, nullptr, data,
                       parent, /*expand=*/true);
}

ID SGuiList::AddPropertyPassword(const char* key, const char* label, const char* value, ID parent) {
    return AddProperty(SGuiListSub::kKindPassword, key, label, value, "", nullptr, 0, parent,
                       /*expand=*/true);
}

ID SGuiList::AddPropertyIcons(const SArray<int>* images, const SStringArray* tips, ID parent) {
    const ID made = AddProperty(kKindInfo, "", "", "", "", nullptr, 0, parent, /*expand=*/true);
    SGuiListItem* row = GetItem(made);
    if (!row) return kNone;
    row->flags |= kTitleFlags;
    // The list's own background replaces a title's band, which lets IsTitleRow tell this row from
    // a title.
    SetSubColor(made, backgroundColor, kRoot);
    SetSubType(made, SGuiListSub::kTypeImageStrip, kRoot);
    for (int i = 0; images && i < images->GetCount(); i++) {
        SetSubPartImage(made, (*images)[i], kRoot, i);
        // Tips pair with images by index; with three images and two tips, the third has none.
        if (tips && i < tips->GetCount()) SetSubPartText(made, tips->GetAt(i).GetText(), kRoot, i);
    }
    return made;
}

// Adds to the type bits, keeping the kind and reset button, and hands the row back so that an add
// call can be wrapped in it.
ID SGuiList::MarkValueCell(ID row) {
    if (SGuiListSub* cell = GetValueCell(row)) cell->type |= SGuiListSub::kTypeBrowseButton;
    return row;
}

// The last parameter is ignored. Set the default before the range, as the fallback text is taken
// from it now.
void SGuiList::SetRangeInt(ID row, int minimum, int maximum, int) {
    SGuiListItem* item = GetItem(row);
    SGuiListSub* cell = GetValueCell(row);
    if (!item || !cell) return;
    item->range = std::make_unique<SGuiListRangeInt>(minimum, maximum, cell->defaultText.GetText());
    // CheckRange would parse "{...}" as a number and overwrite it, losing the mixed state.
    if (IsMixed(*cell)) return;
    // The notified handler may change the list's cells. An unchanged count after the call means
    // item and cell can still be used, so it must be compared after Notify, not before. A nonzero
    // answer from the handler skips the check.
    const uint32_t generation = cellsGeneration;
    if (Notify(kNotifyValueTyped, reinterpret_cast<WPARAM>(cell), 0, nullptr) == 0 &&
        generation == cellsGeneration)
        CheckRange(item, cell);
}

// Works like SetRangeInt, but the step is kept in the range.
void SGuiList::SetRangeFloat(ID row, float minimum, float maximum, float step) {
    SGuiListItem* item = GetItem(row);
    SGuiListSub* cell = GetValueCell(row);
    if (!item || !cell) return;
    item->range =
        std::make_unique<SGuiListRangeFloat>(minimum, maximum, step, cell->defaultText.GetText());
    if (IsMixed(*cell)) return;
    const uint32_t generation = cellsGeneration;
    if (Notify(kNotifyValueTyped, reinterpret_cast<WPARAM>(cell), 0, nullptr) == 0 &&
        generation == cellsGeneration)
        CheckRange(item, cell);
}

void SGuiList::CheckRange(SGuiListItem* row, SGuiListSub* cell) {
    if (!row || !cell || !row->range) return;
    const auto* integers = dynamic_cast<const SGuiListRangeInt*>(row->range.get());
    const auto* decimals = dynamic_cast<const SGuiListRangeFloat*>(row->range.get());
    if (!integers && !decimals) return;
    // Doubles hold both int and float limits exactly, so one comparison serves both range types.
    const double minimum = integers ? integers->minimum : decimals->minimum;
    const double maximum = integers ? integers->maximum : decimals->maximum;
    const SString& fallback = integers ? integers->fallbackText : decimals->fallbackText;
    // The cell's kind, not the range's type, decides how the text is parsed. Limits are inclusive,
    // and a value outside falls back instead of being clamped: with 0 to 100 and fallback "50",
    // 100 stays and 120 becomes "50".
    if (cell->IsKind(SGuiListSub::kKindDecimal)) {
        const float value = ParseDecimalText(cell->text.GetText());
        cell->text = value < minimum || value > maximum ? fallback : FormatDecimalText(value);
    } else {
        const int value = ParseIntegerText(cell->text.GetText());
        cell->text = value < minimum || value > maximum ? fallback : FormatIntegerText(value);
    }
}

// Returns the text the cell ends up with, or the given value when no cell has the key.
SString SGuiList::SetPropertyChoices(const char* key, const SStringArray* newChoices,
                                     const char* value, int mergeMode) {
    const ID valueColumn = columns.size() >= 2 ? columns[1]->id : kNone;
    const ID row = valueColumn == kNone ? kNone
                                        : FindItemByKey(key, valueColumn, kRoot,
                                                        /*recursive=*/true, /*matchCase=*/true);
    SGuiListSub* cell = GetValueCell(row);
    if (!cell) return value;
    if (newChoices && newChoices->GetCount() > 0) {
        if (mergeMode == 0)
            cell->choices.Assign(*newChoices);
        else
            cell->choices.Merge(mergeMode, newChoices);
        // Tested against the resulting list, so a value dropped by the merge leaves the cell
        // empty; unlike AddProperty, this does not turn to the default.
        cell->text = HasChoice(&cell->choices, value) ? value : "";
    } else {
        cell->choices.DeleteAll();
        cell->text = "";
    }
    return cell->text;
}

void SGuiList::SetPropertyMixed(ID row) {
    SGuiListSub* cell = GetValueCell(row);
    if (!cell) return;
    cell->text = kMixed;
    cell->format = kMixedFormat;
    // The mark goes in at index 0 so that the cell's text is among its choices; the test keeps a
    // further differing object from adding it twice.
    if (cell->IsKind(SGuiListSub::kKindChoice) && !cell->choices.GetFirst().Equals(kMixed))
        cell->choices.Add(kMixed, 0);
}

// Takes ownership and keeps the editor alive, hidden, instead of destroying it here. The popup's
// cell pointer is cleared before hiding, so nothing set off by Show can reach the cell through it.
void SGuiList::RetireEditor(std::unique_ptr<SGui> editor) {
    if (!editor) return;
    if (auto* popup = dynamic_cast<SGuiListPropertyGui*>(editor.get())) popup->cell = nullptr;
    editor->Show(false);
    retiredEditors.push_back(std::move(editor));
}
