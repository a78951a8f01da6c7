/*
 * Writes the layout documents of the standard boxes as JSON text, built from the inside out.
 * Control and Empty make cells, Child gives a cell its size, Rows and Columns join children, and
 * Document wraps the root cell with the window's size, style and caption. GetBoxLayout picks the
 * frame and the measures by box kind. Strings are joined without escaping, so names and captions
 * must hold no quotes or backslashes. SGuiBox finds its controls by the names written here, such
 * as OK and TEXT, so a name has to change on both sides together.
 */
#include "gui/boxes/BoxLayouts.h"

#include <initializer_list>
#include <string>

#include "gui/boxes/SGuiBox.h"
#include "gui/core/ControlFactory.h"

namespace {

// Cell colours as the documents write them: signed 32-bit values.
constexpr const char* kDefaultColor = "-16777216"; // 0xFF000000, the cell default
constexpr const char* kDarkColor = "-15724528";    // 0xFF101010, separators and spacers

// Size of a child that takes the room its fixed neighbours leave, as the spacers at both ends of a
// button bar do.
constexpr int kFlexible = -1;
constexpr int kSeparator = 10;
constexpr int kButtonBar = 30;
constexpr int kButtonWidth = 70;
constexpr int kWideButtonWidth = 150;

// Type codes of the controls, as the documents write them.
const std::string kText = std::to_string(kTypeText);
const std::string kButton = std::to_string(kTypeButton);
const std::string kListCode = std::to_string(kTypeList);
const std::string kDiagram = std::to_string(kTypeDiagram);
const std::string kUser = std::to_string(kTypeUser);

using Text = std::string;

// One child of a rows or columns cell.
Text Child(int size, const Text& cell) {
    // The cell goes in as it is, so it must already be a complete object: size 70 and an empty
    // cell give {"size":70,"cell":{"color":...}}.
    return "{\"size\":" + std::to_string(size) + ",\"cell\":" + cell + "}";
}

// Joins the children into one cell whose type code tells rows from columns. The comma goes before
// a child once there is text already, so children a and b give [a,b] and a single one gives [a].
Text Line(int type, std::initializer_list<Text> children) {
    Text cells;
    for (const Text& child : children)
        cells += (cells.empty() ? "" : ",") + child;
    return "{\"type\":" + std::to_string(type) + ",\"color\":" + kDefaultColor + ",\"cells\":[" +
           cells + "]}";
}

// Cell type 3 stacks its children from top to bottom.
Text Rows(std::initializer_list<Text> children) {
    return Line(3, children);
}

// Cell type 2 sets its children side by side.
Text Columns(std::initializer_list<Text> children) {
    return Line(2, children);
}

// An empty cell of a colour: a separator or a spacer.
Text Empty(const char* color) {
    return Text("{\"color\":") + color + "}";
}

// A control cell; the members follow the type code.
Text Control(const std::string& type, const Text& members) {
    // Cell type 1 holds a control. A comma follows the control's type code in any case, so empty
    // members would leave a trailing comma and a text that is not valid JSON.
    return Text("{\"type\":1,\"color\":") + kDefaultColor + ",\"ctrl\":{\"type\":" + type + "," +
           members + "}}";
}

// The flag first adds option 1, which the bars give to their confirming button: OK, Yes or Retry.
// Cancel, No and Ignore go without the member.
Text Button(int id, const char* name, const char* caption, bool first) {
    return Control(kButton, "\"id\":" + std::to_string(id) + ",\"name\":\"" + name +
                                "\",\"caption\":\"" + caption + "\",\"align\":17" +
                                (first ? ",\"option\":1" : ""));
}

// The empty plain text that fills the rest of a button bar.
Text Filler(int id) {
    // The filler has no name, so the box's lookup by name does not bind it to a pointer.
    return Control(kText, "\"id\":" + std::to_string(id) +
                              ",\"style\":2,\"hscroll\":true,\"vscroll\":true,\"margin\":2,"
                              "\"align\":16,\"imageMode\":8");
}

Text Document(int width, int height, int minWidth, int minHeight, int style, const char* caption,
              const Text& root) {
    Text document = "{\"version\":1,\"width\":" + std::to_string(width) +
                    ",\"height\":" + std::to_string(height);
    // A minWidth of 0 leaves out both minimum members, whatever minHeight is. A null caption is
    // left out too, so the input box starts
    // {"version":1,"width":300,"height":72,"style":19,"root":...}.
    if (minWidth)
        document += ",\"minWidth\":" + std::to_string(minWidth) +
                    ",\"minHeight\":" + std::to_string(minHeight);
    document += ",\"style\":" + std::to_string(style);
    if (caption) document += Text(",\"caption\":\"") + caption + "\"";
    return document + ",\"root\":" + root + "}";
}

// The body control of the standard frame.
Text StandardBody(int kind) {
    switch (kind) {
    case SGuiBox::kInput:
        return Control(kText, "\"id\":32,\"name\":\"TEXT\",\"style\":1,\"option\":4,"
                              "\"align\":16,\"margin\":6");
    case SGuiBox::kTextEdit:
        return Control(kText, "\"id\":32,\"name\":\"TEXT\",\"style\":1,\"align\":16,"
                              "\"margin\":2,\"vscroll\":true,\"hscroll\":true");
    case SGuiBox::kList:
        // This body is bound as listControl by its name LIST, so a list box has no textControl.
        return Control(kListCode, "\"id\":32,\"name\":\"LIST\",\"vscroll\":true");
    // Differs from the input field in the option alone: 3076 is 0xC04, the input's 4 with 0x400
    // and 0x800 added.
    case SGuiBox::kGoto:
        return Control(kText, "\"id\":32,\"name\":\"TEXT\",\"style\":1,\"option\":3076,"
                              "\"align\":16,\"margin\":6");
    // The message and question kinds share this text. It bears the name TEXT like the input
    // fields, so SetValue with index 0 fills the message as well.
    default:
        return Control(kText, "\"id\":32,\"name\":\"TEXT\",\"option\":9,\"align\":17,"
                              "\"margin\":2");
    }
}

Text StandardButtons(int kind) {
    // The children are built up front and the switch only chooses among them. Cancel has id 34
    // beside OK but 35 in the yes and retry bars, where 34 belongs to No or Ignore; the box acts
    // on the name, so both Cancel buttons do the same.
    const Text ok = Child(kButtonWidth, Button(33, "OK", "OK", true));
    const Text cancel34 = Child(kButtonWidth, Button(34, "CANCEL", "Cancel", false));
    const Text cancel35 = Child(kButtonWidth, Button(35, "CANCEL", "Cancel", false));
    const Text yes = Child(kButtonWidth, Button(33, "YES", "Yes", true));
    const Text no = Child(kButtonWidth, Button(34, "NO", "No", false));
    const Text retry = Child(kButtonWidth, Button(33, "RETRY", "Retry", true));
    const Text ignore = Child(kButtonWidth, Button(34, "IGNORE", "Ignore", false));
    const Text spacer = Child(kFlexible, Empty(kDarkColor));
    // Only the text edit box ends its bar with the filler text; the other kinds get a second dark
    // spacer.
    const Text last = Child(kFlexible, kind == SGuiBox::kTextEdit ? Filler(36) : Empty(kDarkColor));
    switch (kind) {
    case SGuiBox::kMessage:
        return Columns({spacer, ok, last});
    case SGuiBox::kYesNo:
        return Columns({spacer, yes, no, last});
    case SGuiBox::kYesNoCancel:
        return Columns({spacer, yes, no, cancel35, last});
    case SGuiBox::kRetryCancel:
        return Columns({spacer, retry, cancel35, last});
    case SGuiBox::kRetryIgnoreCancel:
        return Columns({spacer, retry, ignore, cancel35, last});
    // Serves the OK/Cancel, input, text edit, list and go-to boxes.
    default:
        return Columns({spacer, ok, cancel34, last});
    }
}

Text StandardFrame(int kind) {
    // The two one-line boxes have a fixed body: 30 for the field, 10 for the separator and 30 for
    // the bar make 70 of their 72 height. In the other kinds the body takes what is left, so a
    // message box of height 200 has up to 160 for its text.
    const int bodySize = kind == SGuiBox::kInput || kind == SGuiBox::kGoto ? 30 : kFlexible;
    return Rows({Child(bodySize, StandardBody(kind)), Child(kSeparator, Empty(kDarkColor)),
                 Child(kButtonBar, StandardButtons(kind))});
}

Text ColorLayout() {
    // Ids 36 and 35 must equal kGridId and kHueId, by which CreateControl picks the class. The
    // widths 256 and 40 match the two pictures and leave 204 of the box's 500 for the rows and the
    // colour sample. The height works the same way: 298 less the bar's 30 and the separator's 10
    // leaves 258 for pictures 256 high.
    const Text picker = Columns(
        {Child(256, Control(kUser, "\"id\":36,\"name\":\"GRID\"")),
         Child(40, Control(kUser, "\"id\":35,\"name\":\"HUE\"")),
         Child(kFlexible,
               Rows({Child(kFlexible, Control(kListCode, "\"id\":32,\"name\":\"PROPERTY\","
                                                         "\"option\":32816,\"vscroll\":true")),
                     Child(40, Control(kText, "\"id\":37,\"name\":\"COLOR\",\"hscroll\":true,"
                                              "\"vscroll\":true,\"margin\":2,\"align\":16,"
                                              "\"imageMode\":8"))}))});
    const Text buttons = Columns({Child(kFlexible, Empty(kDarkColor)),
                                  Child(kButtonWidth, Button(33, "OK", "OK", true)),
                                  Child(kButtonWidth, Button(34, "CANCEL", "Cancel", false)),
                                  Child(kFlexible, Empty(kDarkColor))});
    return Rows({Child(kFlexible, picker), Child(kSeparator, Empty(kDarkColor)),
                 Child(kButtonBar, buttons)});
}

Text TextViewLayout() {
    // There is no Cancel button here; Escape and the window's own close remain as the ways to
    // leave without OK.
    const Text buttons = Columns(
        {Child(kFlexible, Empty(kDarkColor)),
         Child(kWideButtonWidth, Control(kButton, "\"id\":33,\"name\":\"OK\",\"caption\":\"OK\","
                                                  "\"align\":17,\"imageMode\":8,\"option\":1")),
         Child(kFlexible, Filler(34))});
    return Rows(
        {Child(kFlexible, Control(kText, "\"id\":32,\"name\":\"TEXT\",\"style\":1,\"option\":2,"
                                         "\"margin\":2,\"vscroll\":true,\"hscroll\":true")),
         Child(kSeparator, Empty(kDarkColor)), Child(kButtonBar, buttons)});
}

// The find rows add up to 20 + 20 + 25 = 65 of a height of 68, the replace rows to 85 of 89, so a
// new row also needs a larger height in GetBoxLayout. SGuiBox keeps no pointer to REPLACE or
// MATCHCASE; code that needs them has to look them up by name.
Text FindLayout(bool replace) {
    const Text field = "\"style\":1,\"option\":4,\"align\":16,\"margin\":2";
    const Text text = Child(20, Control(kText, "\"id\":32,\"name\":\"TEXT\"," + field));
    const Text replacement = Child(20, Control(kText, "\"id\":35,\"name\":\"REPLACE\"," + field));
    const Text matchCase =
        Child(20, Control(kButton, "\"id\":34,\"name\":\"MATCHCASE\",\"caption\":\"Match case\","
                                   "\"align\":16,\"imageMode\":8,\"style\":2"));
    const Text buttons = Child(
        25, Columns({Child(kFlexible, Empty(kDefaultColor)),
                     Child(kButtonWidth, Control(kButton, Text("\"id\":33,\"name\":\"OK\","
                                                               "\"caption\":\"") +
                                                              (replace ? "Replace" : "Find") +
                                                              "\",\"option\":1,\"align\":17"))}));
    return replace ? Rows({text, replacement, matchCase, buttons})
                   : Rows({text, matchCase, buttons});
}

// TEXT holds field 0 of SetValue and GetValue, TEXT2 field 1. The fixed rows take 20 + 200 + 10 +
// 30 = 260, so at the opening height of 800 the diagram gets up to 540.
Text SectionLayout() {
    const Text name = Columns(
        {Child(50, Control(kText, "\"id\":33,\"caption\":\"Name\",\"hscroll\":true,"
                                  "\"vscroll\":true,\"margin\":2,\"align\":17,\"imageMode\":8")),
         Child(kFlexible, Control(kText, "\"id\":32,\"name\":\"TEXT\",\"style\":1,"
                                         "\"option\":12,\"align\":16,\"margin\":2"))});
    const Text buttons = Columns(
        {Child(kFlexible, Empty(kDarkColor)),
         Child(kWideButtonWidth, Control(kButton, "\"id\":37,\"name\":\"OK\",\"caption\":\"OK\","
                                                  "\"align\":17,\"imageMode\":8,\"option\":1")),
         Child(kFlexible, Filler(36))});
    return Rows({Child(20, name),
                 Child(200, Control(kText, "\"id\":35,\"name\":\"TEXT2\",\"style\":1,\"option\":64,"
                                           "\"hscroll\":true,\"vscroll\":true,\"margin\":2,"
                                           "\"imageMode\":8")),
                 Child(kFlexible, Control(kDiagram, "\"id\":34,\"name\":\"DIAGRAM\"")),
                 Child(kSeparator, Empty(kDarkColor)), Child(kButtonBar, buttons)});
}

} // namespace

// The control type strings above are built while the program's static objects are initialised, so
// a static initialiser in another source file must not call this.
std::string GetBoxLayout(int kind) {
    // Each style adds one number to the one before: 51 is 19 + 32 and 59 is 51 + 8.
    constexpr int kStyleFixed = 19, kStyleResizable = 51, kStyleMaximizable = 59;
    switch (kind) {
    case SGuiBox::kMessage:
    case SGuiBox::kOkCancel:
        return Document(300, 200, 0, 0, kStyleFixed, nullptr, StandardFrame(kind));
    case SGuiBox::kYesNo:
    case SGuiBox::kYesNoCancel:
    case SGuiBox::kRetryCancel:
    case SGuiBox::kRetryIgnoreCancel:
        return Document(300, 216, 0, 0, kStyleFixed, nullptr, StandardFrame(kind));
    case SGuiBox::kColor:
        return Document(500, 298, 0, 0, kStyleFixed, "Color", ColorLayout());
    case SGuiBox::kInput:
        return Document(300, 72, 0, 0, kStyleFixed, nullptr, StandardFrame(kind));
    case SGuiBox::kTextEdit:
        return Document(300, 126, 300, 126, kStyleResizable, nullptr, StandardFrame(kind));
    case SGuiBox::kTextView:
        return Document(600, 600, 600, 600, kStyleResizable, nullptr, TextViewLayout());
    case SGuiBox::kList:
        return Document(300, 400, 0, 0, kStyleFixed, nullptr, StandardFrame(kind));
    case SGuiBox::kGoto:
        return Document(200, 72, 0, 0, kStyleFixed, "Goto", StandardFrame(kind));
    case SGuiBox::kFind:
        return Document(400, 68, 0, 0, kStyleFixed, "Find", FindLayout(/*replace=*/false));
    case SGuiBox::kReplace:
        return Document(400, 89, 0, 0, kStyleFixed, "Replace", FindLayout(/*replace=*/true));
    case SGuiBox::kSection:
        return Document(800, 800, 200, 200, kStyleMaximizable, nullptr, SectionLayout());
    // The empty text is how Setup learns that the kind does not exist.
    default:
        return {};
    }
}
