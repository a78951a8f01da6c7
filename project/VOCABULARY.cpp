/*
 * Fills the record of fixed name lists from literals, a colour table, a digit loop and a text
 * resource. Positions serve as stored numbers, so the order of the entries is data: inserting,
 * removing or sorting entries changes what saved numbers mean, while adding at the end of a list
 * keeps them. FillVocabulary does all the work in one pass and only appends, so a second call on
 * the same record would double the entries.
 */
#include "project/VOCABULARY.h"

#include <initializer_list>

#include "core/io/SMem.h"

namespace {

// Must agree with the id under which the BINARY resource is built into the program.
constexpr int kLutStylesResource = 152;

void Append(SStringArray& list, std::initializer_list<const char*> names) {
    for (const char* name : names)
        list.Add(name);
}

// Blue sits in the high byte and red in the low one: "Orange", 0x0080FF, is red 255, green 128,
// blue 0.
struct NAMED_COLOR {
    const char* name;
    int value; // 0x00BBGGRR
};

// The row number becomes the colour's position, from "Blue" at 0 to "White" at 15.
constexpr NAMED_COLOR kColors[] = {
    {"Blue", 0xFF8000},   {"Brown", 0x2060A0},  {"Cyan", 0xE8F248},   {"DarkGreen", 0x008000},
    {"Gold", 0x20A0E0},   {"Gray", 0x9EAAAD},   {"Green", 0x57E657},  {"Magenta", 0xEA55DE},
    {"Maroon", 0x0000A0}, {"Orange", 0x0080FF}, {"Pink", 0xC0C0FF},   {"Purple", 0x91418A},
    {"Red", 0x3C14DC},    {"Silver", 0xC0C0C0}, {"Yellow", 0x60FFFF}, {"White", 0xFFFFFF},
};

// "Grayscale" takes position 0, so the first line of the resource lands at 1, and reordering its
// lines renumbers the styles.
void FillLutStyles(SStringArray& list) {
    list.Add("Grayscale");
    SMem styles("BINARY", kLutStylesResource);
    // Ends when the read position reaches the size, so it depends on ReadLine moving forward on
    // each turn.
    while (styles.Tell() < styles.GetSize())
        list.Add(styles.ReadLine(/*keepSpaces=*/true, -1, nullptr).GetText());
}

} // namespace

void FillVocabulary(VOCABULARY& v) {
    Append(v.comparisonOperators, {"==", "!=", "<", "<=", ">", ">="});
    Append(v.scenarioStates, {"ended", "playing", "resolved", "resolving", "started", "success",
                              "unresolved", "unstarted"});
    // Not in alphabetical order throughout (PREV stands before NEXT), so sorting the list would
    // move entries.
    Append(v.interfaceImages, {"BALLOON.png",
                               "CHEAT.png",
                               "CHEAT_DOOR.png",
                               "CHEAT_LABEL.png",
                               "CHEAT_OBJECT.png",
                               "CHOICE.png",
                               "COVER.png",
                               "CURSOR.png",
                               "CURSOR_BUSY.png",
                               "CURSOR_DOOR.png",
                               "CURSOR_OBJECT.png",
                               "HELP.png",
                               "LAYOUT_AUTOSAVE.png",
                               "LAYOUT_BAG.png",
                               "LAYOUT_DETACH.png",
                               "LAYOUT_MAGNIFY.png",
                               "LAYOUT_MENU.png",
                               "LAYOUT_OBJECT.png",
                               "LAYOUT_OBJECT_PREV.png",
                               "LAYOUT_OBJECT_NEXT.png",
                               "LAYOUT_PLAYER.png",
                               "LAYOUT_PLAYER_PREV.png",
                               "LAYOUT_PLAYER_NEXT.png",
                               "LAYOUT_SHUTUP.png",
                               "LAYOUT_USER1.png",
                               "LAYOUT_USER2.png",
                               "LAYOUT_USER3.png",
                               "LAYOUT_USER4.png",
                               "LAYOUT_USER5.png",
                               "LAYOUT_USER6.png",
                               "LAYOUT_USER7.png",
                               "LAYOUT_USER8.png",
                               "MENU.png",
                               "SPLASH1.png",
                               "SPLASH2.png",
                               "USERBTN1.png",
                               "USERBTN2.png",
                               "USERBTN3.png",
                               "USERBTN4.png",
                               "USERBTN5.png",
                               "USERBTN6.png",
                               "WAY.png"});
    Append(v.layoutButtons,
           {"AUTOSAVE", "BAG", "DETACH", "ITEMS", "LEGEND", "MAGNIFY", "MENU", "PLAYERS", "SHUTUP",
            "USER1", "USER2", "USER3", "USER4", "USER5", "USER6", "USER7", "USER8"});
    v.layoutButtons.SetFlags(SStringArray::NoCase);
    Append(v.triggerModes, {"Always", "Click"});
    Append(v.gameFontNames,
           {"User", "Adventure", "Cartoon", "Comic", "Courier", "Pixel", "Roman", "Standard"});
    // Name and values are added in the same turn, which keeps the three arrays parallel: index 4
    // is "Gold" in colorNames and 0x20A0E0 in both value arrays.
    for (const NAMED_COLOR& color : kColors) {
        v.colorNames.Add(color.name);
        v.colorValues.Add(color.value);
        v.colorValuesCopy.Add(color.value);
    }
    v.colorNames.SetFlags(SStringArray::NoCase);
    Append(v.fusionModes, {"Default", "Addition", "Mask"});
    Append(v.effectNames, {"BCS", "BEACON", "BLUR", "COLORIZATION", "CURVE", "FIRE", "GRAIN",
                           "GRAYSCALE", "LUT", "PARALLAX", "RAIN"});
    FillLutStyles(v.lutStyles);
    // The blank first entry makes 0 mean no choice, so "Neutral" is 1 and "Shy" is 9. Other lists
    // that open with a blank count the same way.
    Append(v.moodNames, {"", "Neutral", "Angry", "Arrogant", "Calm", "Hysteric", "Modest",
                         "Nervous", "Proud", "Shy"});
    Append(v.animationModes, {"", "Animation", "Loop", "Frame"});
    Append(v.directionNames, {"", "LEFT", "RIGHT", "FRONT", "BACK", "FL", "FR", "BL", "BR"});
    // No blank here: "Undefined" itself holds position 0.
    Append(v.visibilityNames, {"Undefined", "Show", "Hide"});
    Append(v.boxAlignNames, {"", "Left", "Right", "Top", "Bottom", "Top Left", "Top Right",
                             "Bottom Left", "Bottom Right"});
    // "Justify" at 3 shifts what follows, so numbers cannot be exchanged with boxAlignNames: "Top"
    // is 3 there and 4 here.
    Append(v.textAlignNames,
           {"", "Left", "Right", "Justify", "Top", "Bottom", "Top Left", "Top Right", "Top Justify",
            "Bottom Left", "Bottom Right", "Bottom Justify"});
    Append(v.anchorNames, {"Near", "Center", "Far", "Size"});
    Append(v.layerBlendModes, {"Default", "Addition"});
    // Position 2 is "Soft Light" here but "Mask" in fusionModes; only 0 and 1 agree.
    Append(v.objectBlendModes, {"Default", "Addition", "Soft Light"});
    // Numbered differently from layerCodes: "BACK" is 7 here and 5 there.
    Append(v.layerNames, {"HUD A", "HUD B", "MASK A", "MASK B", "MASK C", "MASK D", "OBJECT",
                          "BACK", "FAR A", "FAR B", "FAR C", "FAR D", "CLEAR"});
    // The blank shifts each digit up by one: "0" is stored as 1 and "9" as 10.
    v.digitNames.Add("");
    for (int digit = 0; digit <= 9; digit++)
        v.digitNames.Add(SString(digit).GetText());
    Append(v.rangeEndNames, {"", "FROM", "TO"});
    // These positions are not C++ truth values: "True" is 1 and "False" is 2.
    Append(v.booleanNames, {"", "True", "False"});
    // "NONE" is a choice of its own at 3, distinct from the blank at 0; axisNames does likewise.
    Append(v.inOutNames, {"", "IN", "OUT", "NONE"});
    Append(v.axisNames, {"", "HORZ", "VERT", "NONE"});
    Append(v.layerCodes, {"", "MA", "MB", "MC", "MD", "BACK", "FA", "FB", "FC", "FD"});
    // Without a blank, "Academic" is 0 and "Vulgar" is 8.
    Append(v.textStyles, {"Academic", "Childish", "Familiar", "Literary", "Old", "Poetic",
                          "Sustained", "Theatrical", "Vulgar"});
}
