#pragma once
#include <cstdint>
#include <memory>

#include "core/base/REC2.h"
#include "core/containers/SArray.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "gui/core/Forward.h"
#include "gui/list/Forward.h"

// A cell: what one row shows in one column. It exists once any value was set for
// it; a missing cell reads as empty. Besides its text and colours it carries a
// strip of parts (an image each, with a colour bar and a tip), a check state and,
// for a property row's value, the property's kind, key, default and choices.
class SGuiListSub {
public:
    static constexpr uint32_t kNoColor = 0xFF000000;
    static constexpr int kCentred = 17;
    // Type bits.
    static constexpr uint64_t kTypeBold = 0x1;
    static constexpr uint64_t kTypeImageStrip = 0x2; // the part under the pointer is highlighted
    static constexpr uint64_t kTypeNoIndent = 0x4;
    static constexpr uint64_t kTypeValue = 0x8;
    static constexpr uint64_t kTypeResetButton = 0x800;
    static constexpr uint64_t kTypeBrowseButton = 0x4000;
    // Property kinds: a cell is of a kind when its type holds all the kind's bits.
    static constexpr uint64_t kKindFlag = 0x18;
    static constexpr uint64_t kKindColor = 0x28;
    static constexpr uint64_t kKindDecimal = 0x48;
    static constexpr uint64_t kKindFixed = 0x88;
    static constexpr uint64_t kKindInteger = 0x108;
    static constexpr uint64_t kKindChoice = 0x208;
    static constexpr uint64_t kKindText = 0x408;
    static constexpr uint64_t kKindPassword = 0x1008;
    static constexpr uint64_t kKindColorAlpha = 0x2008;
    // Part kinds, and the width of a new colour bar.
    static constexpr int kPartNone = -1;
    static constexpr int kPartColorBar = 1;
    static constexpr int kPartBarWidth = 8;
    static constexpr int kNoImage = -1;

    SGuiListSub();
    virtual ~SGuiListSub();
    SGuiListSub(const SGuiListSub&) = delete;
    SGuiListSub& operator=(const SGuiListSub&) = delete;

    // Every field of the source but the owner row and the editor.
    void CopyFrom(const SGuiListSub& source);
    bool IsKind(uint64_t kind) const { return (type & kind) == kind; }
    // A value of one of the nine property kinds; a plain text row (8 alone) is not.
    bool IsPropertyValue() const;

    // Property values. Each tells the owner through the list: 4016 before an
    // editor opens, 4019 when a number was typed, 4017 when the value changed
    // (a non-zero answer puts the old text back). The owner may rebuild the list
    // while it is told, and the cell may be gone afterwards.
    // The default back; false when the owner refused it.
    bool RestoreDefault();
    // Flags and colours change at once; numbers and texts open a text box, choices
    // a list of them, in a popup over the cell. False when the cell takes no edit
    // now; the cell may be gone once a change was told.
    bool OpenEditor();
    // Ends an edit, storing the popup's value unless cancelled.
    void CommitValue(bool cancel);

    // The parts. A negative part number changes nothing and reads as empty.
    int GetPartCount() const { return partImages.GetCount(); }
    void SetPartImage(int image, int part);
    // The part becomes a colour bar 8 pixels wide.
    void SetPartColor(uint32_t color, int part);
    void SetPartText(const char* text, int part);
    SString GetPartText(int part) const;

    SGuiListItem* row = nullptr;
    SGuiListCol* column = nullptr;
    uint64_t type = 0;
    uint32_t backgroundColor = kNoColor;
    uint32_t textColor = kNoColor;
    uint32_t markerColor = kNoColor; // a line along the left edge
    SString text;
    bool enabled = true;
    int alignment = 0;
    int check = -1;         // 1 checked, anything else not
    SArray<int> partImages; // indices into the control's image list, -1 none
    SArray<int> partKinds;  // these three grow together
    SArray<uint32_t> partColors;
    SArray<int> partWidths; // -1 spans the image
    SStringArray partTexts; // tips
    SString key;
    int intData = 0;
    SString format;
    void* pointerData = nullptr; // not owned
    SString defaultText;
    SStringArray choices;
    std::unique_ptr<SGui> editor; // the value editor of the last edit

private:
    // Sends a notification about this cell through its list; 0 without one.
    int64_t NotifyList(uint32_t code) const;
    // The value the popup holds, or false for none.
    bool GetEditedText(SString& out) const;
    // Stores a typed or chosen value unless it is the mixed mark left alone; true
    // when stored. Numbers are then told (4019) and normalised and checked.
    bool StoreEdited(const SString& edited);
    // Tells 4017 for a changed value and, refused, puts the old text back.
    void TellChanged(const SString& old);
    // The colour box on the current colour; true, the text changed, on OK.
    bool ChooseColor();
    // The one-line text box of a typed value, over the cell's screen rectangle.
    bool OpenTextBox(const REC2& rect);
};
