/*
 * Generates CJK fonts for several languages and font settings, and checks that each holds the
 * Latin table plus the characters the language uses. The generated description and pages are then
 * packed and passed through ReadFontDescription, so the generator's output is also checked against
 * the reader that the game data relies on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/BuildFixture.h"
#include "builder/GameProject.h"
#include "builder/data/CjkFonts.h"
#include "builder/data/FontBlock.h"
#include "common/GraphicsDevice.h"
#include "common/SavedPicture.h"
#include "core/containers/SArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/STextState.h"
#include "graphics/SImage.h"
#include "project/LANGUAGE.h"

namespace {

class CjkFontsTest : public BuildFixture, public GraphicsDevice {
protected:
    // The package of a description and its pages, as the game data reads it.
    static bool WriteBlock(SJsonObj& description, FontPageList& pages, SMem& out) {
        // The reader expects the description as the first stream and the pages after it in order.
        SArray<SMem*> package;
        SMem* text = new SMem();
        package.Add(text);
        bool written = description.Write(text, 0, 0);
        for (const std::unique_ptr<SImage>& page : pages) {
            SMem* png = new SMem();
            package.Add(png);
            // After a failure the remaining pages are no longer saved, but their streams still
            // join the package and are freed with it below.
            written = written && page->SavePng(png, nullptr, false);
        }
        written = written && ReadFontDescription(out, nullptr, package, /*noSlot=*/true);
        package.DeleteItems();
        return written;
    }
};

TEST_F(CjkFontsTest, FontsHoldTheTableAndTheUsedCharacters) {
    struct CASE {
        const char* name;
        const char* language;
        const char* game; // members of the game settings
        std::u16string used;
    };
    // The font settings cover a named family, one that is not installed, none at all, and a number
    // where a name belongs. Each must still give a font.
    const CASE cases[] = {
        {"ideographic space in Japanese text", "Japanese", R"(,"fontJapan":"DejaVu Sans")",
         u"\u3000\u3042"},
        {"a family not installed falls back", "Japanese", R"(,"fontJapan":"Nowhere Sans")",
         u"\u3042"},
        {"Korean's own face", "Korean", "", u"\uD55C"},
        {"Chinese for any other language", "TraditionalChinese", R"(,"fontChina":7)", u"\u4E2D"},
        {"no CJK character at all", "Japanese", "", u""},
    };
    const int tableCount = TextState->latinSet.GetCount();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        project.CloseProject();
        ASSERT_TRUE(Open(GameProject(c.game)));
        LANGUAGE* language = project.FindLanguageByName(c.language);
        ASSERT_NE(language, nullptr);
        // The case's characters replace whatever loading the project left in the list, as the
        // expected count depends on them alone.
        language->characters.RemoveAll();
        for (char16_t used : c.used)
            language->characters.Add(used);
        SJsonObj description;
        FontPageList pages;
        ASSERT_TRUE(BuildCjkFonts(builder, *language, description, pages));
        // The two characters of the first case give the table's count plus 2; the last case gives
        // the table alone and still needs a page.
        const int count = tableCount + int(c.used.size());
        EXPECT_EQ(LastLine(), "  " + std::to_string(count) + " characters");
        SJsonObj* general = description.GetObj("general");
        EXPECT_EQ(general->GetInt("charCount"), count);
        EXPECT_EQ(general->GetInt("texSize"), 1024);
        EXPECT_TRUE(general->GetBool("cjk"));
        ASSERT_FALSE(pages.empty());
        SaveTestPicture(*pages[0], std::string("cjk-") + c.language);
        SMem block;
        ASSERT_TRUE(WriteBlock(description, pages, block));
        EXPECT_EQ(block.GetSize(), GetFontBlockSize(count, int(pages.size())));
        // The first case names DejaVu Sans as its font, so it is left out of the width check.
        if (!c.used.empty() && std::string(c.name) != "ideographic space in Japanese text") {
            // A real CJK face draws the used character: wider than a space block.
            SJsonObj* last = description.GetArray("chars")->GetObjAt(count - 1);
            // Used characters follow the table in the description, so the entry at count - 1 is
            // the last one used.
            EXPECT_GT(last->GetInt("w"), 16);
        }
        language->characters.RemoveAll();
    }
}

} // namespace
