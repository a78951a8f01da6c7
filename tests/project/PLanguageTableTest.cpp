/*
 * Checks how a JSON document becomes a table of languages and their texts. A language's slot
 * number ties the parts together: it is the argument of GetLanguage, the index stored in the
 * language and the second subscript of the terms, as in terms[term][slot]. The program's own
 * document is loaded through RecordingProject, while a short handmade one goes straight into
 * PLanguageTable to show the defaults.
 */
#include "project/PLanguageTable.h"

#include <gtest/gtest.h>

#include "RecordingProject.h"

namespace {

TEST(BuiltInLanguages, ThirteenLanguagesFromTheProgramsDocument) {
    RecordingProject project;
    ASSERT_TRUE(project.LoadBuiltInLanguages());
    struct CASE {
        const char* key;
        const char* id;
        bool cjk;
        const char* displayName;
    } cases[] = {
        {"English", "en", false, "English"},
        {"French", "fr", false, "French"},
        {"German", "de", false, "German"},
        {"Italian", "it", false, "Italian"},
        {"Japanese", "ja", true, "Japanese"},
        {"Korean", "ko", true, "Korean"},
        {"Portuguese", "pt", false, "Portuguese"},
        {"Russian", "ru", false, "Russian"},
        {"SimplifiedChinese", "cn", true, "Simplified Chinese"},
        {"Spanish", "es", false, "Spanish"},
        {"TraditionalChinese", "tw", true, "Traditional Chinese"},
        {"Turkish", "tr", false, "Turkish"},
        {"Vietnamese", "vi", false, "Vietnamese"},
    };
    // The position in the table above is the slot, so this loop also fixes the order of the
    // languages. Other tests rely on it, for example French in slot 1 and SimplifiedChinese in
    // slot 8.
    for (int slot = 0; slot < 13; slot++) {
        const CASE& c = cases[slot];
        SCOPED_TRACE(c.key);
        const LANGUAGE* language = project.GetLanguage(slot);
        ASSERT_NE(language, nullptr);
        EXPECT_EQ(language->index, slot);
        EXPECT_STREQ(language->key.GetText(), c.key);
        EXPECT_STREQ(language->id.GetText(), c.id);
        EXPECT_STREQ(language->keyUpper.GetText(), SString(c.key).Upper().GetText());
        EXPECT_STREQ(language->keyLower.GetText(), SString(c.key).Lower().GetText());
        EXPECT_STREQ(language->displayName.GetText(), c.displayName);
        EXPECT_EQ(language->cjk, c.cjk);
        EXPECT_TRUE(language->leftToRight);
        EXPECT_EQ(language->fast, 0);
        EXPECT_EQ(language->slow, 0);
        EXPECT_EQ(language->characters.GetCount(), 0);
    }
    EXPECT_EQ(project.GetLanguage(13), nullptr);
    EXPECT_EQ(project.GetLanguage(-1), nullptr);
    // A term has room for 17 texts, but languages end at slot 12, so numbers from either limit
    // give null.
    EXPECT_EQ(project.GetLanguage(17), nullptr);
}

TEST(BuiltInLanguages, SixtyTermsInEveryLanguage) {
    RecordingProject project;
    ASSERT_TRUE(project.LoadBuiltInLanguages());
    const std::vector<TERM>& terms = project.GetTerms();
    ASSERT_EQ(terms.size(), 60u);
    const char* english[] = {"English", "New Game", "Load Game", "Save Game"};
    for (int j = 0; j < 4; j++)
        EXPECT_STREQ(terms[size_t(j)][0].GetText(), english[j]);
    for (size_t j = 0; j < terms.size(); j++) {
        for (int slot = 0; slot < 13; slot++)
            EXPECT_FALSE(terms[j][size_t(slot)].IsEmpty()) << "term " << j << " slot " << slot;
        // The four slots after the last language stay empty in each term.
        for (int slot = 13; slot < 17; slot++)
            EXPECT_TRUE(terms[j][size_t(slot)].IsEmpty());
    }
    // Each language's first text is its own name, in the tilde form beyond Windows-1252.
    EXPECT_STREQ(terms[0][1].GetText(), "Fran\xE7"
                                        "ais");
    EXPECT_STREQ(terms[0][7].GetText(), "~0420~0443~0441~0441~043A~0438~0439");
    EXPECT_STREQ(terms[0][4].GetText(), "~65E5~672C~8A9E");
    // The literal is split because a hex escape takes in all hex digits that follow: \xE7 directly
    // before e would be read as \xE7e.
    EXPECT_STREQ(terms[0][11].GetText(), "T\xFCrk\xE7"
                                         "e");
}

TEST(PLanguageTable, AShortDocumentStillGivesThirteenSlots) {
    SJsonObj document;
    ASSERT_TRUE(document.Parse("{\"English\":{\"settings\":{\"id\":\"en\",\"rightToLeft\":true,"
                               "\"fast\":3,\"slow\":\"4\"},\"texts\":[\"English\",\"Go\"]},"
                               "\"Short\":{\"texts\":[\"Kurz\",7,\"extra\"]}}",
                               nullptr));
    PLanguageTable table;
    table.LoadBuiltIn(document);
    // The count follows the English list of two texts; the third text of Short gets no term.
    ASSERT_EQ(table.GetTerms().size(), 2u);
    const LANGUAGE* english = table.GetLanguage(0);
    EXPECT_FALSE(english->leftToRight);
    EXPECT_EQ(english->fast, 3);
    EXPECT_EQ(english->slow, 0) << "a text is no number";
    EXPECT_STREQ(table.GetTerms()[1][1].GetText(), "") << "a number is no text";
    EXPECT_STREQ(table.GetTerms()[0][1].GetText(), "Kurz");
    ASSERT_NE(table.GetLanguage(12), nullptr);
    // The document has no entry for slot 12, yet it is a language with an empty key that runs left
    // to right.
    EXPECT_TRUE(table.GetLanguage(12)->key.IsEmpty());
    EXPECT_TRUE(table.GetLanguage(12)->leftToRight);
    // Short has no id and the later slots have no entry, so a plain comparison would match an
    // empty code there.
    EXPECT_EQ(table.FindLanguage(""), nullptr) << "the empty code names no language";
}

TEST(PLanguageTable, FindsByCodeAndByNameIgnoringCase) {
    RecordingProject project;
    ASSERT_TRUE(project.LoadBuiltInLanguages());
    EXPECT_EQ(project.FindLanguage("FR"), project.GetLanguage(1));
    EXPECT_EQ(project.FindLanguage("xx"), nullptr);
    EXPECT_EQ(project.FindLanguage(nullptr), nullptr);
    EXPECT_EQ(project.FindLanguageByName("simplifiedchinese"), project.GetLanguage(8));
    // The name is matched against the key, not the display name, so the form with a space finds
    // nothing.
    EXPECT_EQ(project.FindLanguageByName("Simplified Chinese"), nullptr);
    EXPECT_EQ(project.FindLanguageByName(nullptr), nullptr);
}

} // namespace
