/*
 * Checks the bytes that BuildDialog writes for a dialog asset. A test opens a small JSON project,
 * compiles D_TALK into a memory stream against a list of voice file names, and compares the result
 * with a byte string put together by hand. The stream holds the dialog's tags, the number of
 * top-level nodes, the node records depth first, and last the list of default nodes. A puzzle name
 * resolves only after a scenario board has been set, and a test that opens a project per case
 * closes it before the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/Bytes.h"
#include "builder/compilers/CompilerFixture.h"
#include "builder/compilers/DialogCompiler.h"
#include "core/text/SStringArray.h"
#include "roles/BoardText.h"
#include "roles/RoleFixture.h"
#include "roles/PScenarioView.h"

namespace {
class DialogCompilerTest : public CompilerFixture {
protected:
    // Opens a project whose one dialog D_TALK has the top-level nodes, and the
    // object O_KEY.
    void OpenDialog(const std::string& nodes,
                    const std::string& languages = R"({"english":"1","french":"1"})") {
        // A failed ASSERT_TRUE returns from this helper alone and without a value, so the helper
        // has to stay void. The tag "a b" is there to be dropped: the expected streams start with
        // a single tag, t1.
        ASSERT_TRUE(
            OpenAssets(R"("objects":[{"uid":"O_KEY","sid":2}],)"
                       R"("dialogs":[{"uid":"D_TALK","sid":1,"dialog":{"tags":["t1","a b"],)"
                       R"("sentence":{"sentences":[)" +
                           nodes + "]}}}]",
                       languages));
    }
    // The build's scenario, of the boxes given.
    void UseScenario(const std::string& boxes) {
        scenario.SetMeasure(&measure);
        ASSERT_TRUE(LoadBoardText(scenario, "{\"boxes\":[" + boxes + "]}"));
        builder.SetScenarioBoard(scenario.GetScenarioBoard());
    }
    // The body of D_TALK against the voice files, and the compiler's answer.
    std::string Compile(const std::vector<std::string>& files, bool* result = nullptr) {
        // Voices are matched by name in this list, so no sound file has to exist on disk.
        SStringArray voices;
        for (const std::string& file : files)
            voices.AddSorted(file.c_str());
        SMem stream;
        const bool built = BuildDialog(builder, Asset("D_TALK"), stream, voices);
        // The bytes are returned for a failed build too, which lets a test check how far the
        // compiler got.
        if (result) *result = built;
        return BytesOf(stream);
    }
    // A node record's fields up to the task from a node without members.
    static Bytes& EmptyNodeStart(Bytes& bytes, int id, bool choice) {
        // The 255 is the direction of a node whose "dir" is missing or unknown. The three 32-bit
        // zeros are the puzzle ids, and the last two bytes say that there is no task and no mutual
        // show id.
        bytes.U16(id).U8(0).U8(choice).U8(0).U8(0).U16(0).U8(0).U8(255);
        return bytes.Text("").U8(0).Text("").U8(0).U32(0).U32(0).U32(0).U8(0).U8(0);
    }

    RoleMeasure measure;
    PScenarioView scenario;
};
} // namespace

TEST_F(DialogCompilerTest, TreeWithVoicesPuzzlesAndDefaults) {
    OpenDialog(R"({"id":1,"tags":["a"],"randomly":true,"goto":5,"dir":"front","lookat":"O_KEY",)"
               R"("keepDir":true,"anim":"talk","onShow":"#open","taskName":"go",)"
               R"("taskRole":"R_A","taskArg":"x","mutualShow":"3,0;7","defaultIfEmpty":true,)"
               R"("duration":12,"speaker":"R_A","text":{"en":"Hello","fr":""},)"
               R"("sentences":[{"id":2,"choice":true,"hidden":true,"locked":true,"icon":"O_KEY",)"
               R"("dir":"nowhere","defaultIfEmpty":true,)"
               R"("text":{"en":"One\r\n\r\nTwo\r\n\r\nThree"}}]},)"
               R"({"id":9,"defaultIfEmpty":true})");
    // The node asks for "#open" and the box is called "#Open", so the lookup has to ignore case.
    // The box's id 42 then appears in the second of the three puzzle fields.
    UseScenario(R"({"type":256,"id":42,"name":"#Open","plugs":[]})");
    builder.choice = true;
    Bytes expected;
    expected.U8(1).Text("t1").U16(2);
    // The sentence: flags, puzzles, task, mutual show, its own fields and texts.
    expected.U16(1).U8(1).Text("a").U8(0).U8(1).U8(0).U16(5).U8(0).U8(2);
    expected.Text("O_KEY").U8(1).Text("talk").U8(0).U32(0).U32(42).U32(0);
    // The list "3,0;7" becomes a count of 2 followed by 3 and 7, because a zero is dropped.
    expected.U8(1).Text("R_A").Text("go").Text("x").U8(2).U16(3).U16(7);
    expected.U8(1).U8(12).Text("R_A").Wide(u"Hello").Wide(u"");
    // A 1 announces voices, then comes a number of parts with their keys for each language: one
    // for English, none for the empty French text. The final 16-bit value counts the child nodes.
    expected.U8(1).U8(1).Text("D_TALK/ENGLISH_1.ogg").U8(0).U16(1);
    // The choice below it: three parts, only the third voiced.
    EmptyNodeStart(expected, 2, /*choice=*/true);
    expected.U8(0).U8(0).U8(0).U8(1).Text("O_KEY");
    // Blank lines split the text into parts joined by U+0002. A \x escape swallows every hex digit
    // after it, so this spelling works only because T is not one.
    expected.Wide(u"One\x0002Two\x0002Three").Wide(u"");
    // Part numbers in file names start at 0, so ENGLISH_2_2 belongs to the third part and the
    // first two keys stay empty. The file of D_OTHER must not be picked up.
    expected.U8(1).U8(3).Text("").Text("").Text("D_TALK/ENGLISH_2_2.ogg").U8(0).U16(0);
    // A bare sentence without voices.
    EmptyNodeStart(expected, 9, /*choice=*/false);
    expected.U8(1).U8(0).Text("").Wide(u"").Wide(u"").U8(0).U16(0);
    // Default nodes: sentences only, depth first.
    expected.U8(2).U16(1).U16(9);
    bool result = false;
    EXPECT_EQ(Compile({"D_TALK/ENGLISH_1.ogg", "D_TALK/ENGLISH_2_2.ogg", "D_OTHER/ENGLISH_2.ogg"},
                      &result),
              expected.Get());
    EXPECT_TRUE(result);
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(DialogCompilerTest, VoiceKeyTriesTheLanguageThenTheDefaultLanguage) {
    struct CASE {
        std::vector<std::string> files;
        const char* french; // the key written for the French text
    };
    // The last case has near misses only: lower case, the short language code and another
    // extension give no key.
    const CASE cases[] = {
        {{"D_TALK/FRENCH_3.ogg", "D_TALK/ENGLISH_3.ogg"}, "D_TALK/FRENCH_3.ogg"},
        {{"D_TALK/ENGLISH_3.ogg"}, "D_TALK/ENGLISH_3.ogg"},
        {{"D_TALK/english_3.ogg", "D_TALK/FR_3.ogg", "D_TALK/FRENCH_3.mp3"}, nullptr},
    };
    OpenDialog(R"({"id":3,"text":{"fr":"Salut"}})",
               R"({"english":"1","french":"1","default":"english"})");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.files.front());
        Bytes expected;
        expected.U8(1).Text("t1").U16(1);
        EmptyNodeStart(expected, 3, /*choice=*/false);
        expected.U8(0).U8(0).Text("").Wide(u"").Wide(u"Salut");
        // English has no text here, so its part count is 0 even though ENGLISH_3.ogg is listed.
        // With no key in either language the single 0 replaces both counts.
        if (c.french)
            expected.U8(1).U8(0).U8(1).Text(c.french);
        else
            expected.U8(0);
        expected.U16(0).U8(0);
        EXPECT_EQ(Compile(c.files), expected.Get());
    }
}

TEST_F(DialogCompilerTest, UnknownPuzzleStopsBeforeTheNode) {
    struct CASE {
        const char* member;
        const char* line;
    };
    const CASE cases[] = {
        {"onSay", "ERROR: #seq not found in onSay property"},
        {"onShow", "ERROR: #seq not found in onShow property"},
        {"onSuccess", "ERROR: #seq not found in onSuccess property"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.member);
        // No scenario is loaded in this test, so "#seq" is unknown whichever member holds it.
        OpenDialog(R"({"id":1,"sentences":[{"id":2,")" + std::string(c.member) + R"(":"#seq"}]})");
        host.lines.clear();
        bool result = true;
        const std::string bytes = Compile({}, &result);
        EXPECT_FALSE(result);
        EXPECT_EQ(host.lines, std::vector<std::string>{c.line});
        // The parent's record and its child count, nothing of the child.
        Bytes written;
        written.U8(1).Text("t1").U16(1);
        EmptyNodeStart(written, 1, /*choice=*/false);
        written.U8(0).U8(0).Text("").Wide(u"").Wide(u"").U8(0).U16(1);
        EXPECT_EQ(bytes, written.Get());
        project.CloseProject();
    }
}

TEST_F(DialogCompilerTest, MutualShowAndChoiceIcons) {
    struct CASE {
        const char* mutualShow;
        std::vector<int> ids;
        bool choiceIcons;
        const char* icon;
        const char* written;
    };
    // Runs of digits are the ids and anything else separates them, so "12.5" gives 12 and 5. An id
    // is cut to 16 bits: 70000 is written as 4464. The icon is kept only if it names an existing
    // object and choice icons are switched on.
    const CASE cases[] = {
        {"3, 0;7", {3, 7}, true, "O_KEY", "O_KEY"},
        {"", {}, true, "D_TALK", ""},
        {"x|12.5:0", {12, 5}, false, "O_KEY", ""},
        {"70000", {70000 & 0xFFFF}, true, "O_NONE", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.mutualShow);
        OpenDialog(R"({"id":4,"choice":true,"doNotSay":true,"neverHide":true,"mutualShow":")" +
                   std::string(c.mutualShow) + R"(","icon":")" + c.icon + R"("})");
        builder.choice = c.choiceIcons;
        Bytes expected;
        expected.U8(1).Text("t1").U16(1);
        expected.U16(4).U8(0).U8(1).U8(0).U8(0).U16(0).U8(0).U8(255);
        expected.Text("").U8(0).Text("").U8(0).U32(0).U32(0).U32(0).U8(0);
        expected.U8(uint32_t(c.ids.size()));
        for (int id : c.ids)
            expected.U16(uint32_t(id));
        // The four flag bytes are the exact opposite of those expected for the hidden, locked
        // choice in the first test, so the two tests together pin both values of each.
        expected.U8(1).U8(1).U8(1).U8(0).Text(c.written).Wide(u"").Wide(u"").U8(0).U16(0).U8(0);
        EXPECT_EQ(Compile({}), expected.Get());
        project.CloseProject();
    }
}

TEST_F(DialogCompilerTest, MembersOfTheWrongTypeReadAsEmpty) {
    // A wrong type is no error: the quoted id reads as 0, the quoted choice as false, and the
    // numeric onSay as no puzzle. The bare 12 is not an object and is left out of the node count,
    // which stays 1.
    OpenDialog(R"({"id":"7","choice":"true","goto":1.5,"dir":3,"tags":"a","text":["x"],)"
               R"("onSay":5,"sentences":{"id":8}},12)");
    Bytes expected;
    expected.U8(1).Text("t1").U16(1);
    EmptyNodeStart(expected, 0, /*choice=*/false);
    expected.U8(0).U8(0).Text("").Wide(u"").Wide(u"").U8(0).U16(0).U8(0);
    bool result = false;
    EXPECT_EQ(Compile({}, &result), expected.Get());
    EXPECT_TRUE(result);
}
