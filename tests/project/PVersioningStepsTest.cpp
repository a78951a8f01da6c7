/*
 * Runs the upgrade steps of PVersioning one at a time: a project is put in the Demo folder, its
 * document is loaded, a single step works on it, and the file on disk, the document in memory and
 * the recorded calls are then compared with the expected outcome. The first test covers all twelve
 * steps with the fixture folders, while the others take up the edge cases of one step, mostly with
 * small projects written in place. Answers must be queued in project.answers before a step that
 * asks, and the document must be loaded before the step runs.
 */
#include "project/PVersioning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UpgradeFixture.h"

namespace {

using Calls = std::vector<std::string>;

// Helpers to run one step outside the chain. Steps that take an askFirst argument get false, which
// keeps the general question out of the recorded calls; version 10 still asks its own question
// about losing data.
class UpgradeStep : public UpgradeFixture {
protected:
    // Runs the step of the version alone; only the version-2 step asks first.
    bool RunStep(int version, SJsonObj& document) {
        // This string has to live until the step returns, because file points into its buffer.
        std::string path = Path("Demo\\Demo.varnok");
        const char* file = path.c_str();
        switch (version) {
        case 2:
            return versioning.UpgradeFromVersion2(file, &document);
        case 3:
            return versioning.UpgradeFromVersion3(file, &document, false);
        case 4:
            return versioning.UpgradeFromVersion4(file, &document, false);
        case 5:
            return versioning.UpgradeFromVersion5(file, &document, false);
        case 6:
            return versioning.UpgradeFromVersion6(file, &document, false);
        case 7:
            return versioning.UpgradeFromVersion7(file, &document, false);
        case 8:
            return versioning.UpgradeFromVersion8(file, &document, false);
        case 9:
            return versioning.UpgradeFromVersion9(file, &document, false);
        case 10:
            return versioning.UpgradeFromVersion10(file, &document, false);
        case 11:
            return versioning.UpgradeFromVersion11(file, &document, false);
        case 12:
            return versioning.UpgradeFromVersion12(file, &document, false);
        case 14:
            return versioning.UpgradeFromVersion14(file, &document, false);
        // A version without a step, such as 13, counts as a failed run.
        default:
            return false;
        }
    }
    // Copies the version's project and runs its step on the document read from it.
    bool CopyAndRunStep(int version, SJsonObj& document) {
        CopyProject("v" + std::to_string(version));
        // The step is skipped when the document does not load, so false can mean either failure.
        return LoadDocument(document) && RunStep(version, document);
    }
    static std::string WalkFolder() { return "Demo/ASSET/OBJECT/O_HERO/ANIM/walk"; }
};

TEST_F(UpgradeStep, EachStepLeavesTheDocumentItsVersionPairShows) {
    for (int version : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14}) {
        std::string folder = "v" + std::to_string(version);
        SCOPED_TRACE(folder);
        // All versions share the Demo folder, so files left by the previous round would otherwise
        // mix with the next fixture.
        std::filesystem::remove_all(Os("Demo"));
        project.calls.clear();
        // One yes is enough for each round: only versions 2 and 10 ask here, and each asks once.
        // For the other ten the expected call list stays empty, which also proves that they show
        // no message.
        project.answers = {true};
        SJsonObj document;
        ASSERT_TRUE(CopyAndRunStep(version, document));
        Calls expected;
        if (version == 2) expected.push_back(std::string("AskYesNo ") + kObsoleteQuestion);
        if (version == 10) expected.push_back(std::string("AskYesNo ") + kLosingQuestion);
        EXPECT_EQ(project.calls, expected);
        std::string after = ExpectedAfter(folder);
        // The step has to bring the file and the document in memory to the same state, because the
        // next step of a chain goes on from that document.
        EXPECT_EQ(DocumentOf("Demo/Demo.varnok"), after);
        EXPECT_STREQ(document.ToString(0).GetText(), after.c_str());
    }
}

TEST_F(UpgradeStep, Version4StopsAtACharacterTheOldCodeLacks) {
    // The hex escape ends at q, which is not a hex digit, so the text is three bytes: A, 0x81 and
    // q.
    std::string bytes = "{\"general\":{\"version\":\"4\"},\"texts\":{\"Russian\":\"A\x81q\"}}";
    WriteProject(bytes);
    SJsonObj document;
    ASSERT_TRUE(LoadDocument(document));
    EXPECT_FALSE(RunStep(4, document));
    // The message quotes the whole text that holds the character, not just the character. The step
    // then fails without writing, so the bytes on disk stay as they were.
    EXPECT_EQ(project.calls, Calls{"ShowMessage Character not found in\r\n\r\nA\x81q"});
    EXPECT_EQ(ReadFile("Demo/Demo.varnok"), bytes);
}

TEST_F(UpgradeStep, Version4ReadsTheFileAgainOnlyToRepairIt) {
    for (bool repairs : {false, true}) {
        SCOPED_TRACE(repairs);
        // The 0xA0 byte sits in a literal of its own because a hex escape takes every hex digit
        // after it: written together with the 1 it would be read as the single escape A01.
        std::string bytes = std::string("{\"general\":{\"version\":\"4\"},\"name\":\"Demo") +
                            (repairs ? "\xA0" : " ") + "1\"}";
        WriteProject(bytes);
        SJsonObj document;
        ASSERT_TRUE(LoadDocument(document));
        // This edit exists only in memory, so it shows which source the step wrote from. With a
        // plain space in the name the document in memory is written and the edit reaches the disk;
        // with 0xA0 the file is read again and the edit is lost. The name comes out as "Demo 1"
        // both times.
        document.SetString("unsaved", "edit");
        ASSERT_TRUE(RunStep(4, document));
        SJsonObj written;
        ASSERT_TRUE(written.Parse(ReadFile("Demo/Demo.varnok").c_str(), nullptr));
        EXPECT_STREQ(written.GetString("name").GetText(), "Demo 1");
        EXPECT_EQ(written.Get("unsaved") != nullptr, !repairs);
    }
}

TEST_F(UpgradeStep, Version4FailsWhenTheRepairedTextDoesNotParse) {
    // The file went bad after it was read: the repairs cannot give a document.
    std::string bytes = "{\"general\":{\"version\":\"4\"},\"name\":\"\xB6\"";
    // The closing brace is missing as well, so the text stays invalid whatever happens to the 0xB6
    // byte.
    WriteProject(bytes);
    SJsonObj document;
    // The document comes from a sound text of its own instead of the file, so that the step gets
    // as far as reading the file again.
    ASSERT_TRUE(document.Parse("{\"general\":{\"version\":\"4\"}}", nullptr));
    EXPECT_FALSE(RunStep(4, document));
    EXPECT_EQ(ReadFile("Demo/Demo.varnok"), bytes);
}

// The old project has only a game name, so the new members have to come from defaults: an empty
// zip and the full list of eight builds. Optional sections that were absent, such as postbuild,
// must not be invented.
TEST_F(UpgradeStep, Version5GivesEveryBuildEvenWithoutOldSettings) {
    WriteProject("{\"general\":{\"version\":\"5\"},\"project\":{\"game\":{\"name\":\"x\"}}}");
    SJsonObj document;
    ASSERT_TRUE(LoadDocument(document));
    ASSERT_TRUE(RunStep(5, document));
    SJsonObj* settings = document.GetObj("project");
    EXPECT_EQ(settings->GetCount(), 1) << "no postbuild, no plugin";
    SJsonObj* game = settings->GetObj("game");
    EXPECT_STREQ(game->GetString("zip").GetText(), "");
    // Checked apart from the empty text above, to prove that the member is really there.
    EXPECT_NE(game->Get("zip"), nullptr);
    SJsonArray* builds = game->GetArray("builds");
    ASSERT_EQ(builds->GetCount(), 8);
    const char* names[] = {"play_windows", "windows", "mac", "ios",
                           "tvos",         "android", "web", "play_web"};
    // The order of the builds counts too, since the checks below pick them by index: 2 is mac, 3
    // is ios and 7 is play_web.
    for (int i = 0; i < 8; i++)
        EXPECT_STREQ(builds->GetObjAt(i)->GetString("name").GetText(), names[i]);
    EXPECT_STREQ(builds->GetObjAt(2)->GetString("versionCode").GetText(), "1");
    EXPECT_EQ(builds->GetObjAt(3)->Get("versionCode"), nullptr);
    EXPECT_STREQ(builds->GetObjAt(7)->GetString("distribution").GetText(), "Local");
    EXPECT_EQ(builds->GetObjAt(7)->Get("webStore"), nullptr);
}

TEST_F(UpgradeStep, Version7RenamesTheInterfaceImagesWithoutReplacingAny) {
    SJsonObj document;
    ASSERT_TRUE(CopyAndRunStep(7, document));
    EXPECT_EQ(OsNames("Demo/IMAGE"),
              (std::vector<std::string>{"ITEM_MENU.png", "LAYOUT_AUTOSAVE.png", "LAYOUT_MENU.png",
                                        "LAYOUT_USER1.png"}));
    // The content of each image tells which file it began as. LAYOUT_USER1.png now holds ITEM_BAR,
    // so that image was renamed, while ITEM_MENU.png kept its name because LAYOUT_MENU.png was
    // already taken and must keep its own content.
    EXPECT_EQ(ReadFile("Demo/IMAGE/LAYOUT_MENU.png"), "LAYOUT_MENU");
    EXPECT_EQ(ReadFile("Demo/IMAGE/ITEM_MENU.png"), "ITEM_MENU");
    EXPECT_EQ(ReadFile("Demo/IMAGE/LAYOUT_USER1.png"), "ITEM_BAR");
}

// A missing IMAGE folder is not an error: the script is still converted, setFlag becoming
// set_flag, and the step does not create the folder.
TEST_F(UpgradeStep, Version7GoesOnWithoutAnImageFolder) {
    WriteProject("{\"general\":{\"version\":\"7\"},\"script\":\"setFlag(1)\"}");
    SJsonObj document;
    ASSERT_TRUE(LoadDocument(document));
    ASSERT_TRUE(RunStep(7, document));
    EXPECT_STREQ(document.GetString("script").GetText(), "set_flag(1)");
    EXPECT_EQ(OsNames("Demo"), std::vector<std::string>{"Demo.varnok"});
}

TEST_F(UpgradeStep, Version10RenumbersFrameFiles) {
    SJsonObj document;
    // Queued before the run because version 10 asks even when askFirst is false.
    project.answers = {true};
    ASSERT_TRUE(CopyAndRunStep(10, document));
    // Frame numbers are padded to three digits, so 7 becomes 007. Names that do not fit the
    // pattern stay in the list as they are, such as RIGHT_x.png without a number, FRONT_3.txt with
    // another extension and BACK_1234.png with four digits.
    EXPECT_EQ(OsNames(WalkFolder()),
              (std::vector<std::string>{"BACK_1234.png", "FRONT_3.txt", "FR_012.png",
                                        "LEFT_000.png", "LEFT_007.png", "LEFT_012.png",
                                        "RIGHT_000.png", "RIGHT_x.png", "front_003.png"}));
    EXPECT_EQ(ReadFile(WalkFolder() + "/LEFT_007.png"), "LEFT_7.png");
    // Its own name as content shows that no other frame was moved over it.
    EXPECT_EQ(ReadFile(WalkFolder() + "/RIGHT_000.png"), "RIGHT_000.png");
}

// Two kinds of link are tried. A linked frame, LEFT_9.png, gets the padded name LEFT_009.png and
// stays a link, while its target remains LEFT_5.png. A linked folder, O_LINK, is not entered, so
// the LEFT_1.png behind it keeps its short name.
TEST_F(UpgradeStep, Version10RenamesLinksNeverWhatTheyLeadTo) {
    CopyProject("v10");
    MakeFolder("outside/frames");
    MakeFile("outside/LEFT_5.png", "outside");
    MakeFile("outside/frames/LEFT_1.png", "outside");
    std::filesystem::create_symlink(Os("outside/LEFT_5.png"), Os(WalkFolder() + "/LEFT_9.png"));
    std::filesystem::create_symlink(Os("outside/frames"), Os("Demo/ASSET/OBJECT/O_LINK"));
    SJsonObj document;
    ASSERT_TRUE(LoadDocument(document));
    project.answers = {true};
    ASSERT_TRUE(RunStep(10, document));
    EXPECT_TRUE(std::filesystem::is_symlink(Os(WalkFolder() + "/LEFT_009.png")));
    EXPECT_EQ(ReadFile(WalkFolder() + "/LEFT_009.png"), "outside");
    EXPECT_EQ(OsNames("outside"), (std::vector<std::string>{"LEFT_5.png", "frames"}));
    EXPECT_EQ(OsNames("outside/frames"), std::vector<std::string>{"LEFT_1.png"});
    EXPECT_TRUE(std::filesystem::is_symlink(Os("Demo/ASSET/OBJECT/O_LINK")));
}

TEST_F(UpgradeStep, NoToVersion10sQuestionChangesNothing) {
    CopyProject("v10");
    // Listed before the step runs, so that a rename made ahead of the answer would show up as a
    // difference.
    std::vector<std::string> frames = OsNames(WalkFolder());
    SJsonObj document;
    ASSERT_TRUE(LoadDocument(document));
    project.answers = {false};
    EXPECT_FALSE(RunStep(10, document));
    EXPECT_EQ(project.calls, Calls{std::string("AskYesNo ") + kLosingQuestion});
    EXPECT_EQ(ReadFile("Demo/Demo.varnok"), ReadOriginal("v10"));
    EXPECT_EQ(OsNames(WalkFolder()), frames);
}

// New identifiers start at the larger of nextid and the highest id in use plus one, counting boxes
// and plugs alike. In the first case the ids 1, 3 and 2 give 4 and 5 to the new plugs and leave
// nextid at 6; in the second, nextid 20 gives 20 and 21 and becomes 22. A board without any id
// ends with nextid 0.
TEST_F(UpgradeStep, Version14NumbersNewPlugsPastEveryIdentifierInUse) {
    struct CASE {
        const char* name;
        const char* board;
        const char* expected;
    } cases[] = {
        {"no nextid", "{\"boxes\":[{\"id\":1,\"type\":261},{\"id\":3,\"plugs\":[{\"id\":2}]}]}",
         "{\"boxes\":[{\"id\":1,\"type\":261,\"name\":\"or\",\"plugs\":[{},{\"id\":4,\"type\":2},"
         "{},{\"id\":5,\"type\":3}]},{\"id\":3,\"plugs\":[{\"id\":2}]}],\"nextid\":6}"},
        {"nextid past them", "{\"nextid\":20,\"boxes\":[{\"id\":1,\"type\":261}]}",
         "{\"nextid\":22,\"boxes\":[{\"id\":1,\"type\":261,\"name\":\"or\",\"plugs\":[{},"
         "{\"id\":20,\"type\":2},{},{\"id\":21,\"type\":3}]}]}"},
        {"an empty board", "{}", "{\"boxes\":[],\"nextid\":0}"},
        {"no type 261", "{\"boxes\":[{\"id\":7,\"type\":260}]}",
         "{\"boxes\":[{\"id\":7,\"type\":260}],\"nextid\":8}"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProject(std::string("{\"general\":{\"version\":\"14\"},\"scenario\":{\"board\":") +
                     c.board + "}}");
        SJsonObj document;
        ASSERT_TRUE(LoadDocument(document));
        ASSERT_TRUE(RunStep(14, document));
        // The comparison is on text, so member order counts: a nextid that was present keeps its
        // place, and a new one goes to the end.
        EXPECT_STREQ(document.GetObj("scenario")->GetObj("board")->ToString(0).GetText(),
                     c.expected);
    }
}

} // namespace
