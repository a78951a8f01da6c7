/*
 * Tests which languages a project offers and how texts are kept under their codes. Built-in
 * languages hold slots 0 to 12, and opening a project adds up to four custom ones from
 * TEXT/LOCALIZATION.jsn in slots 13 to 16, so a test must write that file before it calls
 * OpenWithLanguages. The languages object in the game settings then decides which of them the
 * project uses. ReadLanguageTexts and WriteLanguageTexts carry texts between an array indexed by
 * slot and a JSON object whose members are language codes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "common/StringText.h"
#include "core/formats/SJsonArray.h"
#include "project/LanguageTexts.h"

namespace {

// Gives the member names in stored order, so that tests can check where a written member was
// placed.
std::vector<std::string> Keys(const SJsonObj& obj) {
    std::vector<std::string> keys;
    for (int p = 0; p < obj.GetCount(); p++)
        keys.push_back(obj.GetKeyAt(p));
    return keys;
}

// A custom languages document of the given member names.
std::string CustomLanguages(std::initializer_list<const char*> names) {
    // The codes count up from c0, so the fourth name gets c3. Each language has three texts: its
    // own name, Neu, and the number 7, which must not be taken as text.
    std::string text = "{";
    int i = 0;
    for (const char* name : names) {
        if (i) text += ",";
        text += std::string("\"") + name + "\":{\"settings\":{\"id\":\"c" + std::to_string(i) +
                "\",\"cjk\":true,\"rightToLeft\":true,\"fast\":5},\"texts\":[\"" + name +
                "\",\"Neu\",7]}";
        i++;
    }
    return text + "}";
}

class ProjectLanguages : public ProjectFixture {
protected:
    // Opens a project whose game settings hold the languages object given.
    bool OpenWithLanguages(const std::string& languages) {
        std::string bytes = "{\"general\":{\"version\":\"15\"},\"project\":{\"game\":{"
                            "\"languages\":" +
                            languages + "}}}";
        return project.OpenProject(WriteProject(bytes).c_str(), false);
    }
};

// Three members add no language at all, four add four, and a fifth is ignored. A file cut off
// after 120 bytes adds none either, not even the members that were complete before the cut.
// Opening the project succeeds in every row.
TEST_F(ProjectLanguages, CustomLanguagesNeedAtLeastFourMembers) {
    struct CASE {
        const char* name;
        std::string file; // empty: none
        int added;
    } cases[] = {
        {"none", "", 0},
        {"three", CustomLanguages({"Alpha", "Beta", "Gamma"}), 0},
        {"four", CustomLanguages({"Alpha", "Beta", "Gamma", "DeltaForce"}), 4},
        {"five", CustomLanguages({"Alpha", "Beta", "Gamma", "DeltaForce", "Epsilon"}), 4},
        {"damaged", CustomLanguages({"Alpha", "Beta", "Gamma", "DeltaForce"}).substr(0, 120), 0},
        {"not JSON", "\xEF\xBB\xBF{}", 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFolder("Demo/TEXT");
        // The folder is shared by all rows, so a row without a file has to remove what an earlier
        // row may have left. Removing a file that does not exist is no error here.
        if (!c.file.empty())
            MakeFile("Demo/TEXT/LOCALIZATION.jsn", c.file);
        else
            std::filesystem::remove(Os("Demo/TEXT/LOCALIZATION.jsn"));
        ASSERT_TRUE(OpenWithLanguages("{\"alpha\":\"1\",\"english\":\"1\"}"));
        for (int slot = 13; slot < 17; slot++)
            EXPECT_EQ(project.GetLanguage(slot) != nullptr, slot < 13 + c.added) << slot;
        // English is switched on in every row. The setting alpha counts only when the custom
        // language Alpha was loaded, and it is matched although the cases differ.
        EXPECT_EQ(project.GetProjectLanguages().GetCount(), c.added ? 2 : 1);
        project.CloseProject();
        EXPECT_EQ(project.GetLanguage(13), nullptr) << "closing deletes custom languages";
        EXPECT_TRUE(project.GetTerms()[0][13].IsEmpty());
    }
}

// DeltaForce is the fourth member, so it lands in slot 13 + 3 = 16 with code c3, and its display
// name gains a space before the inner capital. leftToRight is the opposite of the file's
// rightToLeft, and slow, which the file lacks, becomes 0. Codes are found in either case. In the
// terms, the row is the text's position in the file and the column is the slot.
TEST_F(ProjectLanguages, CustomLanguagesTakeSlotsAndTerms) {
    MakeFolder("Demo/TEXT");
    MakeFile("Demo/TEXT/LOCALIZATION.jsn",
             CustomLanguages({"Alpha", "Beta", "Gamma", "DeltaForce", "Epsilon"}));
    ASSERT_TRUE(OpenWithLanguages("{}"));
    const LANGUAGE* delta = project.GetLanguage(16);
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->index, 16);
    EXPECT_STREQ(delta->key.GetText(), "DeltaForce");
    EXPECT_STREQ(delta->keyUpper.GetText(), "DELTAFORCE");
    EXPECT_STREQ(delta->keyLower.GetText(), "deltaforce");
    EXPECT_STREQ(delta->displayName.GetText(), "Delta Force");
    EXPECT_STREQ(delta->id.GetText(), "c3");
    EXPECT_TRUE(delta->cjk);
    EXPECT_FALSE(delta->leftToRight);
    EXPECT_EQ(delta->fast, 5);
    EXPECT_EQ(delta->slow, 0);
    EXPECT_EQ(project.FindLanguage("C0"), project.GetLanguage(13));
    EXPECT_EQ(project.FindLanguageByName("epsilon"), nullptr);
    const std::vector<TERM>& terms = project.GetTerms();
    EXPECT_STREQ(terms[0][16].GetText(), "DeltaForce");
    EXPECT_STREQ(terms[1][16].GetText(), "Neu");
    EXPECT_STREQ(terms[2][16].GetText(), "") << "a number is no text";
    EXPECT_STREQ(terms[3][16].GetText(), "") << "beyond the document's texts";
    EXPECT_STREQ(terms[0][0].GetText(), "English") << "built-in texts stay";
}

// Texts are kept under language codes: a custom language whose code is empty or
// already held would take another language's texts.
TEST_F(ProjectLanguages, ACustomLanguageWithoutACodeOfItsOwnIsLeftOut) {
    // Alpha's EN clashes with built-in English, Gamma's C1 with Beta's c1, and Delta has no code.
    // Beta moves up into slot 13, as places left by others are not kept free. Omega is the fifth
    // member, so it is neither loaded nor named in the message, even though three of the first
    // four dropped out.
    MakeFolder("Demo/TEXT");
    MakeFile("Demo/TEXT/LOCALIZATION.jsn",
             R"({"Alpha":{"settings":{"id":"EN"}},"Beta":{"settings":{"id":"c1"}},)"
             R"("Gamma":{"settings":{"id":"C1"}},"Delta":{"settings":{"id":""}},)"
             R"("Omega":{"settings":{"id":"c9"}}})");
    ASSERT_TRUE(OpenWithLanguages("{\"english\":\"1\",\"beta\":\"1\"}"));
    EXPECT_EQ(project.CallsOf("ShowMessage"),
              std::vector<std::string>{
                  "ShowMessage These languages of TEXT\\LOCALIZATION.jsn were left out, their "
                  "code being empty or already taken:\r\nAlpha\r\nGamma\r\nDelta"});
    ASSERT_NE(project.GetLanguage(13), nullptr);
    EXPECT_STREQ(project.GetLanguage(13)->key.GetText(), "Beta");
    EXPECT_EQ(project.GetLanguage(14), nullptr);
    EXPECT_EQ(project.FindLanguage("en"), project.GetLanguage(0));

    // Writes and reads back through JSON to show that slot 0 and slot 13 keep separate texts.
    LanguageStrings texts;
    texts[0] = "Hello";
    texts[13] = "Beta text";
    SJsonObj item;
    WriteLanguageTexts(project, texts, &item, "text");
    LanguageStrings read;
    ReadLanguageTexts(project, read, &item, "text");
    EXPECT_STREQ(read[0].GetText(), "Hello");
    EXPECT_STREQ(read[13].GetText(), "Beta text");
}

// A language is on when its setting is a text holding a number other than zero: 2, 1 and -1 with a
// leading blank count, while 0 and yes do not. Russian is given as a JSON number instead of a text
// and stays off.
TEST_F(ProjectLanguages, ProjectLanguagesAreSwitchedOnInSlotOrder) {
    ASSERT_TRUE(OpenWithLanguages("{\"german\":\"2\",\"english\":\"0\",\"french\":\"1\","
                                  "\"italian\":\"yes\",\"spanish\":\" -1\",\"russian\":1}"));
    EXPECT_EQ(TextsOf(project.ListProjectLanguages(false)),
              (std::vector<std::string>{"French", "German", "Spanish"}));
    EXPECT_EQ(TextsOf(project.ListProjectLanguages(true)),
              (std::vector<std::string>{"FRENCH", "GERMAN", "SPANISH"}));
    const SArray<LANGUAGE*>& list = project.GetProjectLanguages();
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list[0]->index, 1) << "slot order, whatever the member order";
    EXPECT_EQ(list[1]->index, 2);
    EXPECT_EQ(list[2]->index, 9);
}

TEST_F(ProjectLanguages, ListIsSortedByName) {
    ASSERT_TRUE(OpenWithLanguages("{\"vietnamese\":\"1\",\"english\":\"1\",\"turkish\":\"1\"}"));
    EXPECT_EQ(TextsOf(project.ListProjectLanguages(false)),
              (std::vector<std::string>{"English", "Turkish", "Vietnamese"}));
}

// A native or default language applies only if it is switched on. Italian is not, so the first
// project language, French, takes its place, and a missing default falls back in the same way. The
// name is matched in either case, as english gives English. With no language on, names and key are
// empty.
TEST_F(ProjectLanguages, NativeAndDefaultFallBackToTheFirst) {
    struct CASE {
        const char* languages;
        const char* native;
        const char* defaultName;
        const char* nativeKey;
    } cases[] = {
        {"{\"english\":\"1\",\"french\":\"1\",\"native\":\"French\",\"default\":\"english\"}",
         "French", "English", "fr"},
        {"{\"french\":\"1\",\"german\":\"1\",\"native\":\"Italian\"}", "French", "French", "fr"},
        {"{\"german\":\"1\",\"native\":\"Simplified Chinese\"}", "German", "German", "de"},
        {"{\"english\":\"0\",\"native\":\"English\"}", "", "", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.languages);
        ASSERT_TRUE(OpenWithLanguages(c.languages));
        EXPECT_STREQ(project.GetNativeLanguageName().GetText(), c.native);
        EXPECT_STREQ(project.GetDefaultLanguageName().GetText(), c.defaultName);
        EXPECT_STREQ(project.GetNativeLanguageKey().GetText(), c.nativeKey);
        // The expected name is empty exactly in the row with no project language, where the
        // pointer must be null.
        EXPECT_EQ(project.GetNativeLanguage() == nullptr, !*c.native);
        project.CloseProject();
    }
    EXPECT_EQ(project.GetNativeLanguage(), nullptr) << "no project";
}

// The list of project languages is built once and kept, so a changed setting shows only after
// LoadProjectLanguages runs again.
TEST_F(ProjectLanguages, ReloadingFollowsTheSettings) {
    ASSERT_TRUE(OpenWithLanguages("{\"english\":\"1\"}"));
    project.GetLanguagesJson()->SetString("korean", "1");
    EXPECT_EQ(project.GetProjectLanguages().GetCount(), 1);
    project.LoadProjectLanguages();
    EXPECT_EQ(TextsOf(project.ListProjectLanguages(false)),
              (std::vector<std::string>{"English", "Korean"}));
}

// Each read first clears all slots, which is why the stale text in slot 3 must vanish even though
// the JSON has nothing for it. Unknown codes and values that are not texts are skipped. With a
// null member name the object itself holds the codes, and a null object just leaves every slot
// empty.
TEST_F(ProjectLanguages, ReadsTextsByCodeIgnoringCase) {
    ASSERT_TRUE(OpenWithLanguages("{\"english\":\"1\"}"));
    SJsonObj item;
    ASSERT_TRUE(item.Parse("{\"text\":{\"EN\":\"Hello\",\"xx\":\"Bonjour\",\"fr\":5},"
                           "\"title\":\"plain\",\"twice\":{\"de\":\"A\",\"DE\":\"B\"}}",
                           nullptr));
    LanguageStrings texts;
    texts[3] = "stale";
    ReadLanguageTexts(project, texts, &item, "text");
    EXPECT_STREQ(texts[0].GetText(), "Hello");
    for (int slot = 1; slot < LanguageCount; slot++)
        EXPECT_TRUE(texts[size_t(slot)].IsEmpty()) << slot;

    ReadLanguageTexts(project, texts, &item, "title");
    for (const SString& text : texts)
        EXPECT_TRUE(text.IsEmpty()) << "a text member holds no languages";
    ReadLanguageTexts(project, texts, &item, "missing");
    EXPECT_TRUE(texts[0].IsEmpty());
    ReadLanguageTexts(project, texts, item.GetObj("twice"), nullptr);
    EXPECT_STREQ(texts[2].GetText(), "B") << "the later member wins";
    ReadLanguageTexts(project, texts, nullptr, "text");
    EXPECT_TRUE(texts[2].IsEmpty());
}

// Project languages are written even when their text is empty, as fr shows. Other languages follow
// after them, and only if they have a text: it is written, while de is left out.
TEST_F(ProjectLanguages, WritesProjectLanguagesFirst) {
    ASSERT_TRUE(OpenWithLanguages("{\"english\":\"1\",\"french\":\"1\"}"));
    LanguageStrings texts;
    texts[0] = "Hi";
    texts[3] = "Ciao";
    SJsonObj item;
    WriteLanguageTexts(project, texts, &item, "text");
    SJsonObj* text = item.GetObj("text");
    EXPECT_EQ(Keys(*text), (std::vector<std::string>{"en", "fr", "it"}));
    EXPECT_STREQ(text->GetString("en").GetText(), "Hi");
    EXPECT_STREQ(text->GetString("fr").GetText(), "");
    EXPECT_STREQ(text->GetString("it").GetText(), "Ciao");
}

// The empty German slot does not wipe Hallo, because German is not a project language here, and
// the unknown xx stays as well. en is replaced in its place, and the new vi goes to the end.
TEST_F(ProjectLanguages, WritingLeavesOtherMembersInPlace) {
    ASSERT_TRUE(OpenWithLanguages("{\"english\":\"1\"}"));
    SJsonObj text;
    ASSERT_TRUE(text.Parse("{\"de\":\"Hallo\",\"xx\":\"?\",\"en\":\"Old\"}", nullptr));
    LanguageStrings texts;
    texts[0] = "New";
    texts[12] = "Xin ch~00E0o";
    WriteLanguageTexts(project, texts, &text, nullptr);
    EXPECT_EQ(Keys(text), (std::vector<std::string>{"de", "xx", "en", "vi"}));
    EXPECT_STREQ(text.GetString("de").GetText(), "Hallo");
    EXPECT_STREQ(text.GetString("en").GetText(), "New");

    SJsonObj item;
    item.SetString("text", "plain");
    WriteLanguageTexts(project, texts, &item, "text");
    EXPECT_TRUE(item.Get("text")->IsObj()) << "a member of another kind is replaced";
}

} // namespace
