/*
 * Looks after a cell's stored data: copying it, testing its kind, filling its strip of parts and
 * giving up its editor on deletion. Images, colour bars and tips sit in separate arrays that grow
 * on their own, each padded up to the part being set, so one may be longer than another.
 */
#include "gui/list/SGuiListSub.h"

#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"

SGuiListSub::SGuiListSub() = default;

// Without a row or a list to take it, the editor is destroyed along with the cell.
SGuiListSub::~SGuiListSub() {
    // The editor may be the window whose message is being answered, as when the
    // owner rebuilds the list while told of an edit: the list keeps it a while.
    if (editor && row && row->list) row->list->RetireEditor(std::move(editor));
}

void SGuiListSub::CopyFrom(const SGuiListSub& source) {
    column = source.column;
    type = source.type;
    backgroundColor = source.backgroundColor;
    textColor = source.textColor;
    markerColor = source.markerColor;
    text = source.text;
    enabled = source.enabled;
    alignment = source.alignment;
    check = source.check;
    partImages = source.partImages;
    partKinds = source.partKinds;
    partColors = source.partColors;
    partWidths = source.partWidths;
    partTexts.Assign(source.partTexts);
    key = source.key;
    intData = source.intData;
    format = source.format;
    // Just the pointer is copied, so both cells then refer to the same object.
    pointerData = source.pointerData;
    defaultText = source.defaultText;
    choices.Assign(source.choices);
}

// The kinds share bit 8 and each adds a bit of its own: 0x208 matches the choice kind, while 8
// alone matches none.
bool SGuiListSub::IsPropertyValue() const {
    for (uint64_t kind : {kKindFlag, kKindColor, kKindDecimal, kKindFixed, kKindInteger,
                          kKindChoice, kKindText, kKindPassword, kKindColorAlpha})
        if (IsKind(kind)) return true;
    return false;
}

void SGuiListSub::SetPartImage(int image, int part) {
    if (part < 0) return;
    if (part < partImages.GetCount()) {
        partImages[part] = image;
        return;
    }
    // Skipped parts get no image: setting part 3 when one exists fills 1 and 2, then appends 3.
    partImages.AddN(kNoImage, part - partImages.GetCount());
    partImages.Add(image);
}

void SGuiListSub::SetPartColor(uint32_t color, int part) {
    if (part < 0) return;
    // The length of partKinds stands for all three arrays, so they must be extended together. The
    // images are untouched, so a bar alone does not raise GetPartCount.
    if (part >= partKinds.GetCount()) {
        const int missing = part + 1 - partKinds.GetCount();
        partKinds.AddN(kPartNone, missing);
        partColors.AddN(kNoColor, missing);
        partWidths.AddN(-1, missing);
    }
    partKinds[part] = kPartColorBar;
    partColors[part] = color;
    partWidths[part] = kPartBarWidth;
}

void SGuiListSub::SetPartText(const char* text, int part) {
    if (part < 0) return;
    if (part < partTexts.GetCount()) {
        partTexts.SetAt(part, text);
        return;
    }
    // Skipped parts get empty tips, so the new text lands exactly at its part number.
    partTexts.Add("", -1, part - partTexts.GetCount());
    partTexts.Add(text);
}

SString SGuiListSub::GetPartText(int part) const {
    return partTexts.GetString(part);
}
