/*
 * Checks the word lists and colour tables that FillVocabulary puts into a VOCABULARY record. The
 * tests share one record, filled on first use and read only after that. They pin the length and
 * both ends of each listed table, chosen positions inside some of them, and how a search treats
 * upper and lower case. Positions matter because colorNames and colorValues belong together by
 * index.
 */
#include "project/VOCABULARY.h"

#include <gtest/gtest.h>

namespace {

// The record as start-up fills it.
struct FILLED_VOCABULARY : VOCABULARY {
    // Filling in the constructor lets the shared record below be const from the start.
    FILLED_VOCABULARY() { FillVocabulary(*this); }
};

const VOCABULARY& GetFilled() {
    // A local static is set up once, on the first call, and lives until the program ends, so the
    // returned reference stays valid for every test.
    static const FILLED_VOCABULARY filled;
    return filled;
}

TEST(VOCABULARY, ListsHaveTheirEntriesInOrder) {
    const VOCABULARY& v = GetFilled();
    struct CASE {
        const char* name;
        // A reference, so the lists are looked at inside the shared record and not copied.
        const SStringArray& list;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {"comparisonOperators", v.comparisonOperators, 6, "==", ">="},
        {"scenarioStates", v.scenarioStates, 8, "ended", "unstarted"},
        {"interfaceImages", v.interfaceImages, 42, "BALLOON.png", "WAY.png"},
        {"layoutButtons", v.layoutButtons, 17, "AUTOSAVE", "USER8"},
        {"triggerModes", v.triggerModes, 2, "Always", "Click"},
        {"gameFontNames", v.gameFontNames, 8, "User", "Standard"},
        {"colorNames", v.colorNames, 16, "Blue", "White"},
        {"fusionModes", v.fusionModes, 3, "Default", "Mask"},
        {"effectNames", v.effectNames, 11, "BCS", "RAIN"},
        {"lutStyles", v.lutStyles, 91, "Grayscale", "White Diffusion"},
        {"moodNames", v.moodNames, 10, "", "Shy"},
        {"animationModes", v.animationModes, 4, "", "Frame"},
        {"directionNames", v.directionNames, 9, "", "BR"},
        {"visibilityNames", v.visibilityNames, 3, "Undefined", "Hide"},
        {"boxAlignNames", v.boxAlignNames, 9, "", "Bottom Right"},
        {"textAlignNames", v.textAlignNames, 12, "", "Bottom Justify"},
        {"anchorNames", v.anchorNames, 4, "Near", "Size"},
        {"layerBlendModes", v.layerBlendModes, 2, "Default", "Addition"},
        {"objectBlendModes", v.objectBlendModes, 3, "Default", "Soft Light"},
        {"layerNames", v.layerNames, 13, "HUD A", "CLEAR"},
        {"digitNames", v.digitNames, 11, "", "9"},
        {"rangeEndNames", v.rangeEndNames, 3, "", "TO"},
        {"booleanNames", v.booleanNames, 3, "", "False"},
        {"inOutNames", v.inOutNames, 4, "", "NONE"},
        {"axisNames", v.axisNames, 4, "", "NONE"},
        {"layerCodes", v.layerCodes, 10, "", "FD"},
        {"textStyles", v.textStyles, 9, "Academic", "Vulgar"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Fatal, because GetAt(count - 1) below relies on the length. A wrong length therefore
        // ends the whole test, and the lists after it are not checked.
        ASSERT_EQ(c.list.GetCount(), c.count);
        EXPECT_STREQ(c.list.GetAt(0).GetText(), c.first);
        EXPECT_STREQ(c.list.GetAt(c.count - 1).GetText(), c.last);
    }
}

TEST(VOCABULARY, LookUpStylesFollowGrayscale) {
    const SStringArray& styles = GetFilled().lutStyles;
    // Grayscale holds index 0, so the first style after it is 1; with 91 entries the last index is
    // 90.
    EXPECT_EQ(styles.Find("Aged"), 1);
    EXPECT_EQ(styles.Find("B&W Crunch"), 3);
    EXPECT_EQ(styles.Find("Warm & Fuzzy"), 88);
    for (int i = 0; i < styles.GetCount(); i++) {
        const SString& style = styles.GetAt(i);
        EXPECT_FALSE(style.IsEmpty()) << i;
        // A carriage return left at the end of an entry would be part of its text, and a search
        // for the plain name would miss it.
        EXPECT_EQ(style.FindChar('\r'), -1) << i;
    }
}

TEST(VOCABULARY, ColorsAndLayoutButtonsIgnoreCase) {
    const VOCABULARY& v = GetFilled();
    EXPECT_EQ(v.colorNames.Find("gold"), 4);
    // The index found by name also picks the colour: gold is 4, and 0x20A0E0 reads as blue 20,
    // green A0, red E0.
    EXPECT_EQ(v.colorValues[4], 0x20A0E0);
    EXPECT_EQ(v.layoutButtons.Find("menu"), 6);
    EXPECT_EQ(v.effectNames.Find("fire"), -1) << "other lists compare exactly";
    EXPECT_EQ(v.effectNames.Find("FIRE"), 5);
}

TEST(VOCABULARY, ColorValuesAreBlueGreenRed) {
    const VOCABULARY& v = GetFilled();
    // Both lengths are checked first, since the loop below reads 16 values from each table.
    ASSERT_EQ(v.colorValues.GetCount(), 16);
    ASSERT_EQ(v.colorValuesCopy.GetCount(), 16);
    // The highest of the three bytes is blue and the lowest red: the first entry, Blue, is
    // 0xFF8000, with blue FF, green 80 and red 00.
    const int values[] = {0xFF8000, 0x2060A0, 0xE8F248, 0x008000, 0x20A0E0, 0x9EAAAD,
                          0x57E657, 0xEA55DE, 0x0000A0, 0x0080FF, 0xC0C0FF, 0x91418A,
                          0x3C14DC, 0xC0C0C0, 0x60FFFF, 0xFFFFFF};
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(v.colorValues[i], values[i]) << v.colorNames.GetAt(i).GetText();
        EXPECT_EQ(v.colorValuesCopy[i], values[i]);
    }
}

} // namespace
