/*
 * Fills the property grid for the current selection and writes committed values back into the
 * layout. FillProperties clears the grid and lists the window's rows or the selected cell's, a
 * control's rows being read from its JSON description. Each value cell stores an integer key, and
 * ApplyProperty uses that key alone to reach the window, a slot of a line, the cell or the
 * control. Window and cell values are set in place, while a control edit changes the description
 * and rebuilds the control from it. The flag and number tables serve both showing and applying.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <memory>

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/text/SString.h"
#include "gui/core/ControlFactory.h"
#include "gui/core/LayoutValues.h"
#include "gui/core/SGuiCell.h"
#include "gui/designer/DesignerValues.h"
#include "gui/designer/SGuiEditor.h"
#include "gui/designer/SGuiEditorPanels.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"

namespace {

constexpr uint32_t kGroupBand = 0x505050;
constexpr uint64_t kGroupFlags = SGuiListItem::kFlagGroup | SGuiListItem::kFlagNoSelect;
// Kinds of the rows: plain text (not editable), then as the grid's kinds.
constexpr uint64_t kKindPlain = 0;
constexpr uint64_t kKindFlag = SGuiListSub::kKindFlag;
constexpr uint64_t kKindInteger = SGuiListSub::kKindInteger;
constexpr uint64_t kKindChoice = SGuiListSub::kKindChoice;
constexpr uint64_t kKindText = SGuiListSub::kKindText;

// Keys of the rows.
constexpr int kKeySlotLimit = 1000;
// ApplyProperty dispatches by range. Keys below kKeySlotLimit are computed from a slot, 1001 to
// 1007 belong to the selected cell, 1008 to 1023 to the window, and 1025 to 1098 to the control. A
// new key must be unique and lie in the range of its target, or the commit goes to the wrong
// method.
constexpr int kKeyColor = 1001;
constexpr int kKeyPage = 1002;
constexpr int kKeyParam = 1003;
constexpr int kKeyWidth = 1008;
constexpr int kKeyHeight = 1009;
constexpr int kKeyMinWidth = 1010;
constexpr int kKeyMinHeight = 1011;
constexpr int kKeyMaxWidth = 1012;
constexpr int kKeyMaxHeight = 1013;
constexpr int kKeyCaptionText = 1014;
constexpr int kKeyType = 1024;
constexpr int kKeyName = 1025;
constexpr int kKeyCaption = 1026;
constexpr int kKeyTip = 1027;
constexpr int kKeyHorzAlign = 1028;
constexpr int kKeyVertAlign = 1029;
constexpr int kKeyHorzScroll = 1030;
constexpr int kKeyVertScroll = 1031;
constexpr int kKeyButtonImageMode = 1037;
constexpr int kKeyTextImageMode = 1087;
// The highest key passed on to ApplyControlProperty. A control row with a larger key would show
// but its edits would be dropped, so this bound has to grow with new rows.
constexpr int kKeyControlLast = 1098;
constexpr int kKeySubControl = -1;
constexpr int kSlotEntries = 3; // size, minimum size, flexible flag

// Left and Top have no bits of their own: they are the state in which both bits of their direction
// are clear.
constexpr uint32_t kAlignCenter = 0x1;
constexpr uint32_t kAlignRight = 0x2;
constexpr uint32_t kAlignMiddle = 0x10;
constexpr uint32_t kAlignBottom = 0x20;
constexpr uint32_t kAlignHorizontal = kAlignCenter | kAlignRight;
constexpr uint32_t kAlignVertical = kAlignMiddle | kAlignBottom;

// A style bit of the window: a row, and the bits it sets and clears. A row
// without a clear bit flips its set bits.
struct WINDOWSTYLE {
    const char* label;
    int key;
    uint64_t bit;
    // The style's own bit together with the bits it depends on. For CAPTION, 0x3 is the caption
    // bit 0x2 plus the border bit 0x1.
    uint64_t setMask;
    // The single bit removed on switching off, so that the bits the style depends on stay set.
    uint64_t clearBit;
};
constexpr WINDOWSTYLE kWindowStyles[] = {
    {"BORDER", 1015, 0x1, 0x1, 0},     {"CAPTION", 1016, 0x2, 0x3, 0x2},
    {"MINIMIZE", 1017, 0x4, 0x7, 0x4}, {"MAXIMIZE", 1018, 0x8, 0xB, 0x8},
    {"CLOSE", 1019, 0x10, 0x13, 0x10}, {"RESIZE", 1020, 0x20, 0x21, 0x20},
    {"TOOL", 1021, 0x40, 0x40, 0},     {"TOPMOST", 1022, 0x80, 0x80, 0},
    {"TRAY", 1023, 0x200, 0x200, 0}};

struct CELLBORDER {
    const char* label;
    int key;
    uint32_t flag;
};
constexpr CELLBORDER kCellBorders[] = {{"Left Border", 1004, SGuiCell::kBorderLeft},
                                       {"Top Border", 1005, SGuiCell::kBorderTop},
                                       {"Right Border", 1006, SGuiCell::kBorderRight},
                                       {"Bottom Border", 1007, SGuiCell::kBorderBottom}};

// A flag row of a control: a bit mask of its "style" or its "option".
struct FLAGROW {
    const char* label;
    int key;
    // Chooses the word the mask applies to: true for "option", false for "style".
    bool option;
    // A mask of several bits counts as on only when all of them are set. It is 64 bits wide
    // because DRAW uses 0x100000000, which does not fit in 32.
    uint64_t mask;
};
// Flag rows whose bits go on and off together.
constexpr int kKeyFloat = 1073;
constexpr int kKeyInteger = 1075;

constexpr FLAGROW kButtonStyles[] = {
    {"CHECKBOX", 1034, false, 0x2}, {"CHECKBUTTON", 1033, false, 0x1}, {"ROUND", 1035, false, 0x4}};
constexpr FLAGROW kButtonOptions[] = {{"BOLD", 1036, true, 0x1}};
constexpr FLAGROW kListOptions[] = {{"COLHEADER", 1038, true, 0x1},
                                    {"DELETABLE", 1039, true, 0x1000},
                                    {"DRAG", 1040, true, 0x400},
                                    {"EDITABLE", 1041, true, 0x10000},
                                    {"EXPANDDISABLE", 1043, true, 0x40},
                                    {"EXPANDICON", 1042, true, 0x10},
                                    {"HIGHLIGHT", 1044, true, 0x8},
                                    {"INSENSITIVE", 1045, true, 0x2000},
                                    {"MULTIPROPERTY", 1046, true, 0x100000},
                                    {"MULTISEL", 1047, true, 0x800},
                                    {"NOCOLLINES", 1048, true, 0x20000},
                                    {"NOINDENT", 1050, true, 0x80},
                                    {"NOFOCUS", 1049, true, 0x200},
                                    {"NOROOTICON", 1051, true, 0x20},
                                    {"NOROWLINES", 1052, true, 0x4000},
                                    {"NOSEL", 1053, true, 0x100},
                                    {"NOWHEEL", 1054, true, 0x80000},
                                    {"ROWHEADER", 1055, true, 0x2},
                                    {"SINGLECOLHEADER", 1056, true, 0x4},
                                    {"TAG", 1057, true, 0x40000},
                                    {"TREELINES", 1058, true, 0x8000}};
constexpr FLAGROW kSliderStyles[] = {
    {"SMOOTH", 1061, false, 0x4}, {"STATIC", 1060, false, 0x1}, {"VERTICAL", 1059, false, 0x2}};
constexpr FLAGROW kTabOptions[] = {
    {"CLOSE", 1064, true, 0x1}, {"DRAG", 1065, true, 0x2}, {"SCROLL", 1066, true, 0x4}};
constexpr FLAGROW kThumbnailOptions[] = {
    {"LABEL", 1089, true, 0x1},     {"NOSEL", 1090, true, 0x2},       {"MULTISEL", 1091, true, 0x4},
    {"HIGHLIGHT", 1092, true, 0x8}, {"HORIZONTAL", 1093, true, 0x10}, {"FLAT", 1094, true, 0x20}};
constexpr FLAGROW kTextStyles[] = {
    {"EDIT", 1067, false, 0x1}, {"STATUS", 1068, false, 0x2}, {"GROUP", 1069, false, 0x4}};
constexpr FLAGROW kTextOptions[] = {{"BOLD", 1070, true, 0x1},
                                    {"BRTAG", 1071, true, 0x20},
                                    {"COMMENTCOLOR", 1072, true, 0x80},
                                    {"DRAW", 1032, true, 0x100000000},
                                    {"FLOAT", kKeyFloat, true, 0x1400},
                                    {"INDENT", 1074, true, 0x10},
                                    {"INTEGER", kKeyInteger, true, 0xC00},
                                    {"LINENUMBER", 1076, true, 0x40},
                                    {"LOWER", 1077, true, 0x10000},
                                    {"READONLY", 1078, true, 0x2},
                                    {"SINGLELINE", 1079, true, 0x4},
                                    {"STATIC", 1080, true, 0x2000},
                                    {"STRINGCOLOR", 1081, true, 0x100},
                                    {"UPPER", 1082, true, 0x8000},
                                    {"UPPERCOLOR", 1083, true, 0x200},
                                    {"VARIABLE", 1084, true, 0x20000},
                                    {"WRAPPING", 1085, true, 0x8}};

// Every table of control flag rows, for applying a key whatever the type.
struct FLAGTABLE {
    const FLAGROW* rows;
    size_t count;
};
// Takes the length from the array's type, so a row added to a table is counted without a second
// edit.
template <size_t N> constexpr FLAGTABLE Table(const FLAGROW (&rows)[N]) {
    return {rows, N};
}
// A new flag table has to be listed here as well as in AddControlProperties; otherwise its rows
// show, but FindFlagRow does not find their keys.
constexpr FLAGTABLE kFlagTables[] = {
    Table(kButtonStyles), Table(kButtonOptions),    Table(kListOptions), Table(kSliderStyles),
    Table(kTabOptions),   Table(kThumbnailOptions), Table(kTextStyles),  Table(kTextOptions)};

// An integer row of a control, read from and written to its member.
struct NUMBERROW {
    const char* label;
    int key;
    const char* member;
};
constexpr NUMBERROW kSliderValues[] = {{"Max Value", 1062, "maxValue"}, {"Value", 1063, "value"}};
constexpr NUMBERROW kThumbnailValues[] = {{"Space", 1095, "space"},
                                          {"Width", 1096, "width"},
                                          {"Height", 1097, "height"},
                                          {"Label Height", 1098, "labelHeight"}};
constexpr NUMBERROW kTextMargin[] = {{"Margin", 1086, "margin"}};
constexpr NUMBERROW kTextExpandPage[] = {{"Expand Page", 1088, "expandPage"}};
constexpr const NUMBERROW* kNumberTables[] = {kSliderValues, kThumbnailValues, kTextMargin,
                                              kTextExpandPage};
// Runs parallel to kNumberTables: entry t is the length of table t, so both arrays must keep the
// same order and length.
constexpr size_t kNumberCounts[] = {std::size(kSliderValues), std::size(kThumbnailValues),
                                    std::size(kTextMargin), std::size(kTextExpandPage)};

// Needs no control type, because no key occurs twice in the tables. The label DRAG, for example,
// appears for lists as 1040 and for tabs as 1065, and each key leads to its own mask.
const FLAGROW* FindFlagRow(int key) {
    for (const FLAGTABLE& table : kFlagTables)
        for (size_t i = 0; i < table.count; i++)
            if (table.rows[i].key == key) return &table.rows[i];
    return nullptr;
}

const NUMBERROW* FindNumberRow(int key) {
    for (size_t t = 0; t < std::size(kNumberTables); t++)
        for (size_t i = 0; i < kNumberCounts[t]; i++)
            if (kNumberTables[t][i].key == key) return &kNumberTables[t][i];
    return nullptr;
}

SString FormatInt(int64_t value) {
    SString text;
    text.Format("%d", int(value));
    return text;
}

const char* FlagText(bool on) {
    return on ? "1" : "0";
}

bool IsLineOrPages(const SGuiCell* cell) {
    return cell->kind == SGuiCell::kColumns || cell->kind == SGuiCell::kRows ||
           cell->kind == SGuiCell::kPages;
}

// "Width" in columns, else "Height"; the minimum's label the same way.
const char* SizeLabel(const SGuiCell* line) {
    return line->kind == SGuiCell::kColumns ? "Width" : "Height";
}
const char* MinimumLabel(const SGuiCell* line) {
    return line->kind == SGuiCell::kColumns ? "Min width (auto)" : "Min height (auto)";
}

} // namespace

// Only a group at the root becomes the current group, under which AddPropertyRow then places its
// rows. A nested group is made and expanded but leaves the current one in force, so its rows would
// have to name it as their parent.
void SGuiEditor::AddGroupRow(ID& row, const char* title, ID parentRow) {
    row = propertyPanel->AddTextItem(title, parentRow, SGuiList::kLast, SGuiList::kRoot);
    propertyPanel->SetItemFlags(row, kGroupFlags);
    propertyPanel->SetSubColor(row, kGroupBand, SGuiList::kRoot);
    propertyPanel->ExpandItem(row, /*expand=*/true, /*withChildren=*/false, /*withParents=*/false,
                              /*update=*/true);
    if (parentRow == SGuiList::kRoot) currentGroupRow = row;
}

// A parent below kRoot stands for the current group, or for the root while no group has been
// opened. Callers pass kNone for this, so the order of AddGroupRow and AddPropertyRow calls
// decides where a row lands. The key goes into the value cell's data, where ApplyProperty reads it
// back.
void SGuiEditor::AddPropertyRow(ID& row, const char* label, uint64_t kind, int key,
                                const char* value, const SStringArray* choices, ID parentRow) {
    const ID parent = parentRow.value < SGuiList::kRoot.value
                          ? (currentGroupRow == SGuiList::kNone ? SGuiList::kRoot : currentGroupRow)
                          : parentRow;
    row = propertyPanel->AddTextItem(label, parent, SGuiList::kLast, SGuiList::kRoot);
    propertyPanel->SetSubType(row, kind, valueColumn);
    propertyPanel->SetSubChoices(row, choices, valueColumn, 0);
    propertyPanel->SetSubData(row, key, valueColumn);
    const char* shown = value ? value : "";
    // Flags arrive as "1" or "0" and are shown as words. Only the first character counts, so a
    // null or empty value shows as "False".
    if (kind == kKindFlag) shown = shown[0] == '1' ? "True" : "False";
    propertyPanel->SetSubText(row, shown, valueColumn);
}

// Rebuilds the grid from nothing, so row IDs and value cells obtained earlier must not be used
// after this call. The panel is hidden while its rows are replaced and shown again at the end.
void SGuiEditor::FillProperties() {
    if (!propertyPanel) return;
    propertyPanel->visible = false;
    propertyPanel->Clear(/*notify=*/false);
    // The old group row went away with the Clear; without this reset a row added before the first
    // group would be hung under a stale ID.
    currentGroupRow = SGuiList::kNone;
    if (SGuiCell* selected = GetSelectedCell())
        AddCellProperties(selected);
    else
        AddWindowProperties();
    propertyPanel->visible = true;
}

void SGuiEditor::AddWindowProperties() {
    ID row;
    AddGroupRow(row, "Size", SGuiList::kRoot);
    const SGui& window = designedWindow;
    // Width and Height are the editor's nominal size. The designed window's designWidth and
    // designHeight would be wrong here, since they follow the size of the preview panel.
    const struct {
        const char* label;
        int key;
        int value;
    } sizes[] = {{"Width", kKeyWidth, width},
                 {"Height", kKeyHeight, height},
                 {"Min Width", kKeyMinWidth, window.minWidth},
                 {"Min Height", kKeyMinHeight, window.minHeight},
                 {"Max Width", kKeyMaxWidth, window.maxWidth},
                 {"Max Height", kKeyMaxHeight, window.maxHeight}};
    for (const auto& size : sizes)
        AddPropertyRow(row, size.label, kKindInteger, size.key, FormatInt(size.value).GetText(),
                       nullptr, SGuiList::kNone);
    AddGroupRow(row, "Styles", SGuiList::kRoot);
    // Only the style's own bit is tested, not the bits it depends on: with a style of 0x3, BORDER
    // and CAPTION show "True" and RESIZE shows "False".
    for (const WINDOWSTYLE& bit : kWindowStyles)
        AddPropertyRow(row, bit.label, kKindFlag, bit.key,
                       FlagText((window.style & bit.bit) == bit.bit), nullptr, SGuiList::kNone);
    AddGroupRow(row, "General", SGuiList::kRoot);
    AddPropertyRow(row, "Caption", kKindText, kKeyCaptionText, window.caption.GetText(), nullptr,
                   SGuiList::kNone);
}

// Lists up to three kinds of groups: the cell as a slot of its parent, then either its control or,
// for columns and rows, one group per child. The top cell has no parent and so gets no "Cell"
// group.
void SGuiEditor::AddCellProperties(SGuiCell* selected) {
    ID row;
    if (SGuiCell* parent = selected->parent) {
        const int i = selected->GetIndex();
        AddGroupRow(row, "Cell", SGuiList::kRoot);
        // Pages get no size rows: sizes are offered only for the slots of a parent that lays its
        // children out as columns or rows.
        if (parent->kind != SGuiCell::kPages) {
            // Negative keys mean a slot of the parent, the added 1 keeping the first slot clear of
            // key 0. The cell at index 2 gets -7 for its size, -8 for its minimum and -9 for the
            // flexible flag. ApplySlotProperty undoes this, so both must change together.
            AddPropertyRow(row, SizeLabel(parent), kKindInteger, -(kSlotEntries * i + 1),
                           FormatInt(parent->declaredSizes[i]).GetText(), nullptr, SGuiList::kNone);
            AddPropertyRow(row, MinimumLabel(parent), kKindInteger, -(kSlotEntries * i + 2),
                           FormatInt(parent->minimumSizes[i]).GetText(), nullptr, SGuiList::kNone);
            AddPropertyRow(row, "Flexible (no auto)", kKindFlag, -(kSlotEntries * i + 3),
                           FlagText(parent->flexible[i]), nullptr, SGuiList::kNone);
        }
        AddPropertyRow(row, "Color", kKindText, kKeyColor,
                       FormatColorText(selected->color).GetText(), nullptr, SGuiList::kNone);
        if (selected->kind == SGuiCell::kPages)
            AddPropertyRow(row, "Page", kKindInteger, kKeyPage, FormatInt(selected->id).GetText(),
                           nullptr, SGuiList::kNone);
        AddPropertyRow(row, "Param", kKindInteger, kKeyParam, FormatInt(selected->param).GetText(),
                       nullptr, SGuiList::kNone);
        for (const CELLBORDER& border : kCellBorders)
            AddPropertyRow(row, border.label, kKindFlag, border.key,
                           FlagText(selected->borders & border.flag), nullptr, SGuiList::kNone);
    }
    SGuiBase* control = selected->control.get();
    // The rows are read from the description rather than from the live control, so a control
    // without one gets no "Control" group.
    if (selected->kind == SGuiCell::kControl && control && control->description) {
        AddGroupRow(row, "Control", SGuiList::kRoot);
        SString type;
        control->GetType(type);
        AddPropertyRow(row, "Type", kKindPlain, kKeyType, type.GetText(), nullptr, SGuiList::kNone);
        AddPropertyRow(row, "Name", kKindText, kKeyName,
                       control->description->GetString("name").GetText(), nullptr, SGuiList::kNone);
        AddControlProperties(control->description.get());
        return;
    }
    if (selected->kind != SGuiCell::kColumns && selected->kind != SGuiCell::kRows) return;
    for (int j = 0; j < selected->GetChildCount(); j++) {
        SString title;
        title.Format("Sub-Cell %d", j + 1);
        AddGroupRow(row, title.GetText(), SGuiList::kRoot);
        const SGuiCell* child = selected->GetChild(j);
        if (child->kind == SGuiCell::kControl && child->control) {
            SString type;
            child->control->GetType(type);
            AddPropertyRow(row, "Control", kKindPlain, kKeySubControl, type.GetText(), nullptr,
                           SGuiList::kNone);
        }
        // Keys from 0 up mean a slot of the selected cell itself. "Sub-Cell 3" has j = 2 and gets
        // 6, 7 and 8 for size, minimum and flexible flag.
        AddPropertyRow(row, SizeLabel(selected), kKindInteger, kSlotEntries * j,
                       FormatInt(selected->declaredSizes[j]).GetText(), nullptr, SGuiList::kNone);
        AddPropertyRow(row, MinimumLabel(selected), kKindInteger, kSlotEntries * j + 1,
                       FormatInt(selected->minimumSizes[j]).GetText(), nullptr, SGuiList::kNone);
        AddPropertyRow(row, "Flexible (no auto)", kKindFlag, kSlotEntries * j + 2,
                       FlagText(selected->flexible[j]), nullptr, SGuiList::kNone);
    }
}

// Picks the groups by the description's "type", which must be an integer; with a missing type or
// one of another kind no rows are added. A type without a case below ends the same way, leaving
// just the Type and Name rows of the caller.
void SGuiEditor::AddControlProperties(SJsonObj* description) {
    const SJsonValue* typeValue = SJsonItem::AsValue(description->Get("type"));
    if (!typeValue || typeValue->GetType() != SJsonValue::TypeInt) return;
    const uint32_t type = uint32_t(ReadLayoutInt(description, "type"));
    const uint64_t styleWord = uint64_t(ReadLayoutInt(description, "style"));
    const uint64_t optionWord = uint64_t(ReadLayoutInt(description, "option"));
    ID row;
    // Opens a group and adds a row per table entry. Comparing with the whole mask matters for
    // masks of several bits: an option word of 0x400 holds one bit of FLOAT's 0x1400, and the row
    // still shows "False".
    auto flags = [&](const char* group, const FLAGTABLE& table) {
        AddGroupRow(row, group, SGuiList::kRoot);
        for (size_t i = 0; i < table.count; i++) {
            const FLAGROW& flag = table.rows[i];
            const uint64_t word = flag.option ? optionWord : styleWord;
            AddPropertyRow(row, flag.label, kKindFlag, flag.key,
                           FlagText((word & flag.mask) == flag.mask), nullptr, SGuiList::kNone);
        }
    };
    // Opens no group of its own, so the rows join whichever group was opened last.
    auto numbers = [&](const NUMBERROW* rows, size_t count) {
        for (size_t i = 0; i < count; i++)
            AddPropertyRow(row, rows[i].label, kKindInteger, rows[i].key,
                           FormatInt(ReadLayoutInt(description, rows[i].member)).GetText(), nullptr,
                           SGuiList::kNone);
    };
    // The order of calls in a case is the order on screen, and each row helper relies on the group
    // opened before it. Moving a helper across an AddGroupRow or flags call moves its rows to
    // another group.
    switch (type) {
    case kTypeButton:
        flags("Styles", Table(kButtonStyles));
        flags("Options", Table(kButtonOptions));
        AddGroupRow(row, "General", SGuiList::kRoot);
        AddCaptionProperty(description);
        AddTipProperty(description);
        AddAlignProperties(description);
        AddGroupRow(row, "Values", SGuiList::kRoot);
        AddImageModeProperty(description, kKeyButtonImageMode);
        break;
    case kTypeList:
        flags("Options", Table(kListOptions));
        AddGroupRow(row, "General", SGuiList::kRoot);
        AddScrollProperties(description);
        break;
    case kTypeSlider:
        AddGroupRow(row, "General", SGuiList::kRoot);
        AddTipProperty(description);
        flags("Styles", Table(kSliderStyles));
        AddGroupRow(row, "Values", SGuiList::kRoot);
        numbers(kSliderValues, std::size(kSliderValues));
        break;
    case kTypeTab:
        flags("Options", Table(kTabOptions));
        break;
    case kTypeThumbnail:
        flags("Options", Table(kThumbnailOptions));
        AddGroupRow(row, "General", SGuiList::kRoot);
        AddScrollProperties(description);
        AddGroupRow(row, "Values", SGuiList::kRoot);
        numbers(kThumbnailValues, std::size(kThumbnailValues));
        break;
    case kTypeText:
        flags("Styles", Table(kTextStyles));
        flags("Options", Table(kTextOptions));
        AddGroupRow(row, "General", SGuiList::kRoot);
        AddCaptionProperty(description);
        AddTipProperty(description);
        AddAlignProperties(description);
        AddScrollProperties(description);
        numbers(kTextMargin, std::size(kTextMargin));
        AddGroupRow(row, "Values", SGuiList::kRoot);
        AddImageModeProperty(description, kKeyTextImageMode);
        numbers(kTextExpandPage, std::size(kTextExpandPage));
        break;
    case kTypeUser:
        AddGroupRow(row, "General", SGuiList::kRoot);
        AddScrollProperties(description);
        break;
    default:
        break;
    }
}

void SGuiEditor::AddCaptionProperty(SJsonObj* description) {
    ID row;
    AddPropertyRow(row, "Caption", kKindText, kKeyCaption,
                   description->GetString("caption").GetText(), nullptr, SGuiList::kNone);
}

void SGuiEditor::AddTipProperty(SJsonObj* description) {
    ID row;
    AddPropertyRow(row, "Tip", kKindText, kKeyTip, description->GetString("tip").GetText(), nullptr,
                   SGuiList::kNone);
}

// Splits the one "align" word into two independent choices. A word of 0x12 shows as "Right" and
// "Middle", and 0 as "Left" and "Top". If both bits of a direction are set, Center or Middle wins
// because it is tested first.
void SGuiEditor::AddAlignProperties(SJsonObj* description) {
    const uint32_t align = uint32_t(ReadLayoutInt(description, "align"));
    SStringArray horizontal, vertical;
    for (const char* choice : {"Left", "Center", "Right"})
        horizontal.Add(choice);
    for (const char* choice : {"Top", "Middle", "Bottom"})
        vertical.Add(choice);
    const char* across = align & kAlignCenter ? "Center" : align & kAlignRight ? "Right" : "Left";
    const char* down = align & kAlignMiddle ? "Middle" : align & kAlignBottom ? "Bottom" : "Top";
    ID row;
    AddPropertyRow(row, "Horz Align", kKindChoice, kKeyHorzAlign, across, &horizontal,
                   SGuiList::kNone);
    AddPropertyRow(row, "Vert Align", kKindChoice, kKeyVertAlign, down, &vertical, SGuiList::kNone);
}

void SGuiEditor::AddScrollProperties(SJsonObj* description) {
    ID row;
    AddPropertyRow(row, "Horz Scroll", kKindFlag, kKeyHorzScroll,
                   FlagText(description->GetBool("hscroll")), nullptr, SGuiList::kNone);
    AddPropertyRow(row, "Vert Scroll", kKindFlag, kKeyVertScroll,
                   FlagText(description->GetBool("vscroll")), nullptr, SGuiList::kNone);
}

// The description stores the mode as an index into imageModeNames. An index outside the list shows
// the first name, while the stored value stays as it is until the row is committed. Buttons and
// texts use different keys for the same member.
void SGuiEditor::AddImageModeProperty(SJsonObj* description, int key) {
    const int64_t mode = ReadLayoutInt(description, "imageMode");
    const int index = mode < 0 || mode >= imageModeNames.GetCount() ? 0 : int(mode);
    ID row;
    AddPropertyRow(row, "Image Mode", kKindChoice, key, imageModeNames.GetAt(index).GetText(),
                   &imageModeNames, SGuiList::kNone);
}

// Tries the window's keys first, as they need no selected cell; the remaining ranges all act on
// the selection and do nothing without one.
void SGuiEditor::ApplyProperty(SGuiListSub* valueCell) {
    if (!valueCell) return;
    const int key = valueCell->intData;
    // A copy, not a reference into the grid: applying can run FillProperties, which clears the
    // rows while the text is still in use. For the same reason valueCell must not be touched after
    // this line.
    const SString text = valueCell->text;
    if (ApplyWindowProperty(key, text)) return;
    SGuiCell* selected = GetSelectedCell();
    if (!selected) return;
    // The tests run from the lowest range up, so each needs only its upper bound. Negative slot
    // keys fall under the first one too.
    if (key < kKeySlotLimit)
        ApplySlotProperty(key, text);
    else if (key < kKeyName)
        ApplyCellProperty(key, text);
    else if (key <= kKeyControlLast)
        ApplyControlProperty(key, text);
    // Slot and cell edits only change stored values, so the layout and the picture are brought up
    // to date here. Window edits have returned by now and repaint for themselves where needed.
    LayoutDesigned();
    RepaintDesigner();
}

// True tells ApplyProperty that the key is dealt with, even when the value did not change; false
// sends it on to the cell ranges.
bool SGuiEditor::ApplyWindowProperty(int key, const SString& text) {
    SGui& window = designedWindow;
    switch (key) {
    case kKeyWidth:
        // Only the nominal size changes. The designed window keeps the preview panel's size, so
        // neither a new layout nor a repaint follows.
        width = ParseInt(text.GetText());
        return true;
    case kKeyHeight:
        height = ParseInt(text.GetText());
        return true;
    case kKeyMinWidth:
        window.minWidth = ClampLayoutLimit(ParseInt(text.GetText()));
        return true;
    case kKeyMinHeight:
        window.minHeight = ClampLayoutLimit(ParseInt(text.GetText()));
        return true;
    case kKeyMaxWidth:
        window.maxWidth = ClampLayoutLimit(ParseInt(text.GetText()));
        return true;
    case kKeyMaxHeight:
        window.maxHeight = ClampLayoutLimit(ParseInt(text.GetText()));
        return true;
    case kKeyCaptionText:
        // An unchanged caption is not set again. The repaint is needed here because ApplyProperty
        // returns before its own.
        if (!window.caption.Equals(text.GetText())) window.SetCaption(text.GetText());
        RepaintDesigner();
        return true;
    default:
        break;
    }
    for (const WINDOWSTYLE& bit : kWindowStyles) {
        if (bit.key != key) continue;
        // The committed text is not read; the new state follows from the present bits. From style
        // 0, CAPTION sets 0x3 and so brings the border along. A second commit finds both bits set
        // and clears just 0x2, leaving the border at 0x1.
        if (!bit.clearBit)
            window.style ^= bit.setMask;
        else if ((window.style & bit.setMask) == bit.setMask)
            window.style &= ~bit.clearBit;
        else
            window.style |= bit.setMask;
        // Border and caption take room from the content, so its origin is worked out again before
        // the repaint.
        window.UpdateContentOrigin();
        // The bits a dependent style switched on show at once.
        if (bit.clearBit) FillProperties();
        RepaintDesigner();
        return true;
    }
    return false;
}

// Stores one size, minimum or flexible flag of a line. The sign of the key chooses the line:
// negative for the parent of the selected cell, otherwise the selected cell itself.
void SGuiEditor::ApplySlotProperty(int key, const SString& text) {
    SGuiCell* selected = GetSelectedCell();
    SGuiCell* line = key < 0 ? selected->parent : selected;
    // Reverses the numbering of AddCellProperties. Key -8 becomes slot 7, and 7 / 3 = 2 with
    // remainder 1 is the minimum size of the child at index 2. Key 8 is slot 8, the flexible flag
    // of the selected cell's own child at index 2.
    const int slot = key < 0 ? -key - 1 : key;
    const int child = slot / kSlotEntries;
    // Guards the array accesses below: the top cell has no parent, other kinds of cell are not
    // lines, and the index must name an existing child.
    if (!line || !IsLineOrPages(line) || child >= line->GetChildCount()) return;
    switch (slot % kSlotEntries) {
    case 0:
        line->declaredSizes[child] = SGuiCell::NormalizeSize(ParseInt(text.GetText()));
        break;
    case 1:
        line->minimumSizes[child] = ClampLayoutLimit(ParseInt(text.GetText()));
        break;
    default:
        line->flexible[child] = ReadFlagText(text.GetText());
        break;
    }
    // Sizes worked out from the old values are dropped, so the layout that ApplyProperty runs next
    // does not start from them.
    line->workingSizes.RemoveAll();
}

// Sets a value of the selected cell itself; the caller has made sure that there is one. A key in
// this range without a match, such as that of the Type row, changes nothing.
void SGuiEditor::ApplyCellProperty(int key, const SString& text) {
    SGuiCell* selected = GetSelectedCell();
    switch (key) {
    case kKeyColor:
        selected->color = ReadColorText(text.GetText());
        return;
    case kKeyPage:
        selected->id = ParseInt(text.GetText());
        return;
    case kKeyParam:
        selected->param = ParseInt(text.GetText());
        return;
    default:
        break;
    }
    for (const CELLBORDER& border : kCellBorders) {
        if (border.key != key) continue;
        // Borders take the state from the committed text, unlike the style and option flags, which
        // flip their bits. Committing the same text twice therefore gives the same result.
        if (ReadFlagText(text.GetText()))
            selected->borders |= border.flag;
        else
            selected->borders &= ~border.flag;
    }
}

// Edits one member of the control's JSON description and then builds the control anew from it, so
// the description is the source and the live control follows. The early returns, for a refused
// name or a key with no row, skip the rebuild.
void SGuiEditor::ApplyControlProperty(int key, const SString& text) {
    SGuiCell* selected = GetSelectedCell();
    SGuiBase* control = selected->kind == SGuiCell::kControl ? selected->control.get() : nullptr;
    if (!control || !control->description) return;
    SJsonObj& copy = *control->description;
    // Both words are read in full, since a flag edit must write the untouched bits back along with
    // the changed ones.
    const uint64_t styleWord = uint64_t(ReadLayoutInt(&copy, "style"));
    const uint64_t optionWord = uint64_t(ReadLayoutInt(&copy, "option"));
    const uint32_t align = uint32_t(ReadLayoutInt(&copy, "align"));
    if (key == kKeyName) {
        // A name that is no identifier would have no line in gui.h: the old one stays.
        if (!text.IsEmpty() && !IsIdentifier(text.GetText())) {
            // Refilling the grid puts the old name back in place of the refused text. An empty
            // name is accepted.
            FillProperties();
            return;
        }
        copy.SetString("name", text);
        SString type;
        control->GetType(type);
        // The label goes to the tree's current row, which therefore has to be the row of the
        // selected cell.
        if (treePanel)
            treePanel->SetSubText(treePanel->currentRow,
                                  MakeTreeLabel(type.GetText(), text.GetText()).GetText(),
                                  SGuiList::kRoot);
    } else if (key == kKeyCaption) {
        copy.SetString("caption", text);
    } else if (key == kKeyTip) {
        copy.SetString("tip", text);
    } else if (key == kKeyHorzAlign) {
        // Clears just this direction's bits, so the vertical choice survives. From 0x21, Center
        // and Bottom, choosing Right gives 0x20 | 0x2 = 0x22. A text that is neither Center nor
        // Right leaves the bits clear, which reads as Left.
        const uint32_t rest = align & ~kAlignHorizontal;
        copy.SetInt64("align", text.Compare("CENTER", false) == 0  ? rest | kAlignCenter
                               : text.Compare("RIGHT", false) == 0 ? rest | kAlignRight
                                                                   : rest);
    } else if (key == kKeyVertAlign) {
        const uint32_t rest = align & ~kAlignVertical;
        copy.SetInt64("align", text.Compare("MIDDLE", false) == 0   ? rest | kAlignMiddle
                               : text.Compare("BOTTOM", false) == 0 ? rest | kAlignBottom
                                                                    : rest);
    } else if (key == kKeyHorzScroll || key == kKeyVertScroll) {
        copy.SetBool(key == kKeyHorzScroll ? "hscroll" : "vscroll", ReadFlagText(text.GetText()));
    } else if (key == kKeyButtonImageMode || key == kKeyTextImageMode) {
        // The grid commits the name; the description stores its position in the list, which
        // AddImageModeProperty turns back into the name.
        copy.SetInt("imageMode", imageModeNames.Find(text.GetText()));
    } else if (const NUMBERROW* number = FindNumberRow(key)) {
        copy.SetInt(number->member, ParseInt(text.GetText()));
    } else if (const FLAGROW* flag = FindFlagRow(key)) {
        // The grid flipped the shown text already: the bit flips whatever it says.
        const uint64_t word = flag->option ? optionWord : styleWord;
        uint64_t changed = word ^ flag->mask;
        // FLOAT (0x1400) and INTEGER (0xC00) share the bit 0x400, so a plain flip does not do.
        // With INTEGER on, flipping FLOAT in would give 0xC00 ^ 0x1400 = 0x1800 and lose the
        // shared bit; setting the whole mask gives 0x1C00, where both rows read as on.
        if (key == kKeyFloat || key == kKeyInteger)
            changed = (word & flag->mask) == flag->mask ? word & ~flag->mask : word | flag->mask;
        // Written as 64 bits because the option word can hold DRAW's bit above the lower 32.
        copy.SetInt64(flag->option ? "option" : "style", int64_t(changed));
    } else {
        return;
    }
    // The factory empties the cell before it fills it, and the description belongs to the control
    // that goes away with that. Building from a clone keeps the source alive; control and copy
    // must not be used after the call.
    std::unique_ptr<SJsonItem> clone = copy.Clone();
    if (!CreateControlFromJson(SJsonItem::AsObj(clone.get()), selected, nullptr,
                               /*sample=*/true))
        return;
    // The rebuilt control's cell starts over as the factory's own cells do.
    selected->color = SGuiCell::kNoColor;
    selected->borders = SGuiCell::kBordersAll;
    selected->id = 0;
    selected->param = 0;
    LayoutDesigned();
    SelectCell(selected);
}

// The code decides what wParam points to: the committed value cell for a changed value, a mouse
// record for a right click.
int64_t SGuiEditor::_SPropertyCtrl::OnNotify(SGuiBase*, uint32_t code, WPARAM wParam, LPARAM,
                                             XPARAM*) {
    // Applying may rebuild the grid, so the cell behind wParam may be gone when this returns.
    if (code == kNotifyValueChanged) editor->ApplyProperty(reinterpret_cast<SGuiListSub*>(wParam));
    if (code == kNotifyRightClick)
        editor->OnContextRequest(this, reinterpret_cast<const GUIMOUSE*>(wParam));
    return 0;
}
