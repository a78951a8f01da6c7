/*
 * Checks the parts of the project page that work without opening it: the factory for custom
 * controls, the lookup of language texts and the contents of the choice lists. A page is built
 * from a vocabulary alone, and its lists are filled from then on. CreateControl hands over
 * ownership of what it makes, or null for a control it does not know.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/text/SString.h"
#include "editors/project/PGuiLayout.h"
#include "editors/project/PPageProject.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "project/VOCABULARY.h"

TEST(ProjectPageControls, TheFactoryMakesTheThreeCustomControlsOnly) {
    const VOCABULARY vocabulary;
    PPageProject page(vocabulary);
    constexpr uint32_t kTxt = 5527636;
    constexpr uint32_t kUsr = 5591890;
    constexpr uint32_t kLst = 5002068;
    enum Made { kNull, kCode, kVisual, kLayout };
    // Type and id have to match together: id 196 makes a control with kUsr but none with kTxt, and
    // 62 the reverse.
    struct CASE {
        uint32_t type;
        uint32_t id;
        Made made;
    } cases[] = {
        {kTxt, 62, kCode}, {kUsr, 196, kVisual}, {kUsr, 520, kLayout}, {kTxt, 196, kNull},
        {kUsr, 62, kNull}, {kTxt, 35, kNull},    {kLst, 520, kNull},   {kUsr, 0, kNull},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.id));
        const std::unique_ptr<SGuiBase> control = page.CreateControl(c.type, c.id, nullptr);
        // A dynamic_cast of null gives null, so these four checks also hold for the refused pairs,
        // and together they rule out a control of the wrong class.
        EXPECT_EQ(control == nullptr, c.made == kNull);
        EXPECT_EQ(dynamic_cast<PGuiCode*>(control.get()) != nullptr, c.made == kCode);
        EXPECT_EQ(dynamic_cast<PGuiVisual*>(control.get()) != nullptr, c.made == kVisual);
        EXPECT_EQ(dynamic_cast<PGuiLayout*>(control.get()) != nullptr, c.made == kLayout);
    }
}

TEST(ProjectPageControls, LanguageSlotsOutsideTheTableGiveTheFirst) {
    LanguageStrings texts;
    for (int slot = 0; slot < LanguageCount; slot++)
        texts[size_t(slot)] = SString("slot ") + std::to_string(slot).c_str();
    // 17 is the first slot past the table and 16 the last inside it; negative slots fall back to
    // slot 0 as well.
    for (int slot : {-1, 17, 1000, -1000})
        EXPECT_STREQ(PPageProject::GetLanguageSlot(texts, slot).GetText(), "slot 0") << slot;
    // Comparing addresses proves that the caller's own table entry is returned, not a copy, so the
    // table must outlive the reference.
    for (int slot : {0, 5, 16})
        EXPECT_EQ(&PPageProject::GetLanguageSlot(texts, slot), &texts[size_t(slot)]) << slot;
}

TEST(ProjectPageControls, ChoiceListsOfferTheirEntriesInOrder) {
    const VOCABULARY vocabulary;
    PPageProject page(vocabulary);
    EXPECT_EQ(page.ratioLessChoices.GetCount(), 7);
    EXPECT_STREQ(page.ratioLessChoices.GetAt(0).GetText(), "Scroll");
    EXPECT_EQ(page.ratioGreatChoices.GetCount(), 6);
    EXPECT_STREQ(page.fontSizeChoices.GetAt(3).GetText(), "3 (0.9x)");
    // The count is asserted first, since reading entry 16 below makes sense only if there are 17.
    ASSERT_EQ(page.userButtonSizeOverrideChoices.GetCount(), 17);
    EXPECT_STREQ(page.userButtonSizeOverrideChoices.GetAt(0).GetText(), "");
    EXPECT_STREQ(page.userButtonSizeOverrideChoices.GetAt(16).GetText(), "x4");
    // One entry fewer than the override list, so the same index need not mean the same size in
    // both.
    EXPECT_EQ(page.userButtonSizeChoices.GetCount(), 16);
    EXPECT_STREQ(page.distributionChoices.GetAt(1).GetText(), "Public");
    // A page that has only been constructed is closed and has no alphabet chosen, which -1 stands
    // for.
    EXPECT_FALSE(page.IsOpen());
    EXPECT_EQ(page.GetAlphabetIndex(), -1);
}
