/*
 * Tests how a project's assets are copied: singly under a typed name, as a numbered series, as an
 * object clone, and as JSON on the clipboard. The tests work on a project folder on disk and a
 * RecordingProject, which takes typed names from inputAnswers and logs calls as text, so that
 * document, files and call order can be checked together. TakeCalls hands over the log and empties
 * it, so what follows sees only later calls. The clipboard tests have a fixture of their own with
 * a smaller project.
 */
#include "project/PProjectModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "AssetFixture.h"
#include "RecordingProject.h"
#include "common/StandInClipboard.h"

namespace {

// The text is the inside of a JSON object, without its braces. nextAssetID is 4, so the first copy
// gets sid 4 and a second one 5. O_KEY already has a clone value, O_OLD, to show that cloning
// replaces it. The lower-case r_guard1005 shows that a taken name is noticed whatever its case.
constexpr const char* kDuplicatedAssets = R"(
"scenes": [{"sid": 1, "uid": "S_HALL", "scene": {"role": "R_GUARD", "nextID": 3}}],
"objects": [{"sid": 2, "uid": "O_KEY", "object": {"width": 40, "clone": "O_OLD"},
    "anims": [{"name": "STOP"}]}],
"roles": [{"sid": 3, "uid": "R_GUARD", "graph": {"board": {"nextid": 9}}},
    {"uid": "r_guard1005"}],
"meta": {"nextAssetID": 4}
)";

class AssetDuplication : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        MakeFolder("Demo/ASSET/OBJECT/O_KEY/ANIM/STOP");
        MakeFile("Demo/ASSET/OBJECT/O_KEY/ANIM/STOP/RIGHT_000.png", "frame");
        MakeFolder("Demo/ASSET/SCENE/S_HALL/LAYER");
        MakeFile("Demo/ASSET/SCENE/S_HALL/LAYER/BACK.png", "back");
        ASSERT_TRUE(OpenAssets(kDuplicatedAssets));
    }
    // The asset without its number and name.
    std::string ContentOf(const char* name) {
        // The members are removed from a copy, so the project's asset keeps its sid and uid. The
        // name must exist, because the pointer is dereferenced at once.
        SJsonObj copy(*project.FindAsset(name));
        copy.RemoveAt(copy.FindKey("sid"));
        copy.RemoveAt(copy.FindKey("uid"));
        return copy.ToString(0).GetText();
    }
};

// The typed o_key2 ends up as O_KEY2, so names are raised to upper case. Copy and source must have
// the same members in their top level and the same content; only sid and uid differ.
TEST_F(AssetDuplication, AnObjectIsCopiedWithItsMediaAndRebuiltByTheBusyTask) {
    project.inputAnswers = {"o_key2"};
    ASSERT_TRUE(project.DuplicateAsset("O_KEY"));
    EXPECT_EQ(project.TakeCalls(),
              (Calls{"ShowInputBox O_KEY O_KEY 1 163840", "FlushPages", "RunBusyTask 1 0 O_KEY2"}));
    SJsonObj* copy = project.FindAsset("O_KEY2");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(KeysOf(copy), KeysOf(project.FindAsset("O_KEY")));
    EXPECT_EQ(ContentOf("O_KEY2"), ContentOf("O_KEY"));
    EXPECT_EQ(ValueAt(copy, "sid"), "4");
    EXPECT_EQ(ValueAt(copy, "uid"), "O_KEY2");
    EXPECT_EQ(ReadFile("Demo/ASSET/OBJECT/O_KEY2/ANIM/STOP/RIGHT_000.png"), "frame");
    EXPECT_EQ(project.GetObjectsJson()->GetCount(), 2);
}

// S_HALL2/OLD lies on disk though the document has no such scene, and must not mix with the copied
// files. The copy loses its role but keeps nextID 3, and the source keeps R_GUARD. Where an object
// copy ends in a busy task, a scene copy refreshes the list, closes editors and reaches the
// project file.
TEST_F(AssetDuplication, ASceneCopyForgetsItsRoleAndIsSaved) {
    MakeFolder("Demo/ASSET/SCENE/S_HALL2/OLD");
    MakeFile("Demo/ASSET/SCENE/S_HALL2/OLD/stale.png", "stale");
    project.inputAnswers = {"S_HALL2"};
    ASSERT_TRUE(project.DuplicateAsset("S_HALL"));
    EXPECT_EQ(project.TakeCalls(),
              (Calls{"ShowInputBox S_HALL S_HALL 1 163840", "FlushPages",
                     "RefreshAssetList 1 scripts", "CloseAssetEditors 1", "FlushPages"}));
    EXPECT_EQ(ValueAt(project.FindAsset("S_HALL2"), "scene role"), "");
    EXPECT_EQ(ValueAt(project.FindAsset("S_HALL2"), "scene nextID"), "3");
    EXPECT_EQ(ValueAt(project.FindAsset("S_HALL"), "scene role"), "R_GUARD");
    EXPECT_EQ(NamesIn("ASSET/SCENE/S_HALL2"), (std::vector<std::string>{"LAYER"}))
        << "the folder is emptied first";
    EXPECT_EQ(ReadFile("Demo/ASSET/SCENE/S_HALL2/LAYER/BACK.png"), "back");
    EXPECT_NE(ReadFile(ProjectFile("Demo")).find("S_HALL2"), std::string::npos);
}

// S_KEY and r_guard begin with the letter of another kind than O_KEY, and O KEY holds a space.
// o_key becomes O_KEY and so meets its own source. For O_NONE the box still opens before the
// missing source is reported, while X_KEY is refused without a box.
TEST_F(AssetDuplication, TheNewNameIsChecked) {
    struct CASE {
        const char* name;
        std::optional<std::string> typed;
        // Null when no message is expected: an empty optional in typed stands for a cancelled box,
        // which returns false silently.
        const char* message;
    } cases[] = {
        {"O_KEY", "S_KEY", "Name not valid"},
        {"O_KEY", "O KEY", "Name not valid"},
        {"O_KEY", "o_key", "The new name already exists"},
        {"O_KEY", "r_guard", "Name not valid"},
        {"O_NONE", "O_OTHER", "The current name doesn't exist"},
        {"O_KEY", std::nullopt, nullptr},
    };
    std::string before = Document();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.typed ? *c.typed : "(cancel)");
        project.inputAnswers = {c.typed};
        EXPECT_FALSE(project.DuplicateAsset(c.name));
        Calls expected = {std::string("ShowInputBox ") + c.name + " " + c.name + " 1 163840"};
        if (c.message) expected.push_back(std::string("ShowMessage ") + c.message);
        EXPECT_EQ(project.TakeCalls(), expected);
    }
    EXPECT_FALSE(project.DuplicateAsset("X_KEY"));
    EXPECT_TRUE(project.TakeCalls().empty()) << "no name box for a name of no kind";
    EXPECT_EQ(Document(), before);
}

// The two rows fail at different points. O_KEY2 is a plain file where a folder is needed, while
// S_HALL2 can be created but its source holds a link to nothing. Both must leave the document text
// as it was and start no busy task.
TEST_F(AssetDuplication, ACopyWhoseFilesCannotBeMadeIsTakenBack) {
    MakeFile("Demo/ASSET/OBJECT/O_KEY2", "a file where the folder goes");
    // A link that leads nowhere cannot be copied.
    ASSERT_EQ(symlink("missing.png", Os("Demo/ASSET/SCENE/S_HALL/LAYER/broken.png").c_str()), 0);
    std::string before = Document();
    struct CASE {
        const char* name;
        const char* typed;
        const char* folder;
        // Names expected in the folder afterwards. No part of S_HALL2 may remain, but O_KEY2 does,
        // being the file that was there before the attempt.
        std::vector<std::string> left;
    } cases[] = {
        {"O_KEY", "O_KEY2", "ASSET/OBJECT", {"O_KEY", "O_KEY2"}},
        {"S_HALL", "S_HALL2", "ASSET/SCENE", {"S_HALL"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.typed);
        project.inputAnswers = {c.typed};
        EXPECT_FALSE(project.DuplicateAsset(c.name));
        EXPECT_EQ(project.CallsOf("ShowMessage"),
                  Calls{std::string("ShowMessage Cannot create the files of ") + c.typed});
        EXPECT_TRUE(project.CallsOf("RunBusyTask").empty());
        project.calls.clear();
        EXPECT_EQ(Document(), before);
        EXPECT_EQ(project.FindAsset(c.typed), nullptr);
        EXPECT_EQ(NamesIn(c.folder), c.left);
    }
    EXPECT_EQ(ReadFile("Demo/ASSET/OBJECT/O_KEY2"), "a file where the folder goes");
}

// The rows share one project, so copies made by one row are taken names for the next. The range 2
// to 1003 would be 1002 copies and is refused; 2 to 1002 is 1001 copies and goes through. A last
// number of -1 asks for the first number alone: 2 is taken by then, 1003 is still free.
TEST_F(AssetDuplication, ASeriesIsNumberedAfterTheSource) {
    struct CASE {
        const char* name;
        int first;
        int last;
        // Copies the row adds. A range is made whole or not at all: 1005 is taken, so 1004 is not
        // made either.
        int made;
    } cases[] = {
        {"R_GUARD", 2, 1003, 0},  {"R_GUARD", 2, 1002, 1001}, {"R_GUARD", 2, -1, 0}, // taken by now
        {"R_GUARD", 1003, -1, 1}, {"R_GUARD", 1004, 1005, 0}, // r_guard1005 is taken
        {"R_GUARD", -1, 4, 0},    {"R_GUARD", 5, 4, 0},       {"R_NONE", 2, 2, 0},
        {"r_guard", 7, 7, 0},     {"X_GUARD", 2, 2, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.first) + " " +
                     std::to_string(c.last));
        int before = project.GetRolesJson()->GetCount();
        EXPECT_EQ(project.DuplicateAssetAs(c.name, c.first, c.last), c.made > 0);
        EXPECT_EQ(project.GetRolesJson()->GetCount() - before, c.made);
        project.calls.clear();
    }
    EXPECT_NE(project.FindAsset("R_GUARD2"), nullptr);
    EXPECT_NE(project.FindAsset("R_GUARD1003"), nullptr);
    EXPECT_EQ(project.FindAsset("R_GUARD1004"), nullptr);
    EXPECT_EQ(ValueAt(project.FindAsset("R_GUARD1002"), "graph board nextid"), "9");
}

// A series shows no input box, since the numbers give the names, and it keeps the scene's role,
// which a single copy drops. The sids rise with the numbers: S_HALL2 gets 4 and S_HALL3 gets 5.
TEST_F(AssetDuplication, ASeriesKeepsTheRoleAndRebuildsObjectsAtOnce) {
    ASSERT_TRUE(project.DuplicateAssetAs("S_HALL", 2, 3));
    EXPECT_EQ(project.TakeCalls(),
              (Calls{"RefreshAssetList 0", "RefreshAssetList 1", "RefreshAssetList 2",
                     "RefreshAssetList 3", "RefreshAssetList 4", "RefreshAssetList 5",
                     "RefreshAssetList 6 scripts", "CloseAssetEditors 0"}))
        << "neither written back nor saved nor marked";
    EXPECT_EQ(ValueAt(project.FindAsset("S_HALL3"), "scene role"), "R_GUARD");
    EXPECT_EQ(ReadFile("Demo/ASSET/SCENE/S_HALL3/LAYER/BACK.png"), "back");
    EXPECT_EQ(ValueAt(project.FindAsset("S_HALL2"), "sid"), "4");
    EXPECT_EQ(ValueAt(project.FindAsset("S_HALL3"), "sid"), "5");

    ASSERT_TRUE(project.DuplicateAssetAs("O_KEY", 1, 2));
    EXPECT_EQ(project.CallsOf("UpdateObject"),
              (Calls{"UpdateObject O_KEY1 force silent", "UpdateObject O_KEY2 force silent"}));
}

// The plain file S_HALL4 blocks the third of four copies. Nothing of 2 and 3 may remain in the
// document or on disk, while the blocking file stays because the series did not make it.
TEST_F(AssetDuplication, ASeriesThatFailsMidwayLeavesNoCopy) {
    MakeFile("Demo/ASSET/SCENE/S_HALL4", "a file where the folder goes");
    std::string before = Document();
    EXPECT_FALSE(project.DuplicateAssetAs("S_HALL", 2, 5));
    EXPECT_EQ(Document(), before);
    EXPECT_EQ(project.FindAsset("S_HALL2"), nullptr);
    EXPECT_EQ(NamesIn("ASSET/SCENE"), (std::vector<std::string>{"S_HALL", "S_HALL4"}));
}

// The clone value becomes O_KEY, the object named in the call, in place of the O_OLD that O_KEY
// itself holds. Width 40 is taken over, but the media is not: the folder exists and is empty, with
// the old subfolder gone too.
TEST_F(AssetDuplication, ACloneShowsItsSourceAndHasAnEmptyFolder) {
    MakeFolder("Demo/ASSET/OBJECT/O_SHADOW/OLD");
    project.inputAnswers = {"o_shadow"};
    ASSERT_TRUE(project.DuplicateObjectClone("O_KEY"));
    EXPECT_EQ(project.TakeCalls(), (Calls{"ShowInputBox O_KEY O_KEY 1 163840", "FlushPages",
                                          "RunBusyTask 1 0 O_SHADOW"}));
    SJsonObj* clone = project.FindAsset("O_SHADOW");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(ValueAt(clone, "object clone"), "O_KEY");
    EXPECT_EQ(ValueAt(clone, "object width"), "40");
    EXPECT_EQ(ValueAt(clone, "sid"), "4");
    EXPECT_TRUE(OsExists("Demo/ASSET/OBJECT/O_SHADOW"));
    EXPECT_TRUE(NamesIn("ASSET/OBJECT/O_SHADOW").empty());
    EXPECT_EQ(project.FindCloneSource("O_SHADOW"), project.FindAsset("O_KEY"));

    EXPECT_FALSE(project.DuplicateObjectClone("S_HALL"));
    EXPECT_TRUE(project.TakeCalls().empty()) << "only objects are cloned";
    project.inputAnswers = {"S_SHADOW"};
    EXPECT_FALSE(project.DuplicateObjectClone("O_KEY"));
    EXPECT_EQ(project.CallsOf("ShowMessage"), Calls{"ShowMessage Name not valid"});
}

// An unpacked archive can carry an asset folder that is a link to a folder
// outside the project: the link becomes a folder of the project's own.
TEST_F(AssetDuplication, ALinkedAssetFolderIsNeverWrittenThrough) {
    struct CASE {
        const char* folder;
        std::function<bool()> run;
    } cases[] = {
        {"OBJECT/O_COPY",
         [&] {
             project.inputAnswers = {"O_COPY"};
             return project.DuplicateAsset("O_KEY");
         }},
        {"SCENE/S_HALL7", [&] { return project.DuplicateAssetAs("S_HALL", 7, 7); }},
        {"OBJECT/O_CLONE",
         [&] {
             project.inputAnswers = {"O_CLONE"};
             return project.DuplicateObjectClone("O_KEY");
         }},
        {"SCENE/S_NEW", [&] { return project.CreateAsset("S_NEW", true, nullptr, nullptr); }},
        {"OBJECT/O_NEW", [&] { return project.CreateAsset("O_NEW", true, nullptr, nullptr); }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.folder);
        std::string outside = std::string("Outside/") + c.folder;
        std::string folder = std::string("Demo/ASSET/") + c.folder;
        MakeFolder(outside);
        MakeFile(outside + "/marker.txt", "marker");
        // The link sits exactly where the asset's folder must go. Copying through it would put
        // files beside the marker, and emptying through it would delete the marker.
        ASSERT_EQ(symlink(Os(outside).c_str(), Os(folder).c_str()), 0);
        EXPECT_TRUE(c.run());
        EXPECT_EQ(OsNames(outside), std::vector<std::string>{"marker.txt"});
        EXPECT_EQ(ReadFile(outside + "/marker.txt"), "marker");
        struct stat status;
        // lstat examines the entry itself; stat would follow a link and report a directory even if
        // the link were still there.
        ASSERT_EQ(lstat(Os(folder).c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode)) << "the link became a folder of its own";
    }
}

// The clipboard's stand-in and an open project of its own.
class AssetClipboard : public StandInClipboard {
protected:
    void SetUp() override {
        StandInClipboard::SetUp();
        ASSERT_TRUE(project.LoadBuiltInLanguages());
        MakeFolder("Demo");
        MakeFile("Demo/Demo.varnok",
                 R"({"general":{"version":"15"},"objects":[{"uid":"O_KEY","object":{"x":0}},)"
                 R"({"uid":"O_BOX","tags":["a"]}]})");
        ASSERT_TRUE(project.OpenProject(Path("Demo\\Demo.varnok").c_str(), false));
    }
    // Undoes SetUp in reverse: the project is closed before the base class tears down its part.
    void TearDown() override {
        project.CloseProject();
        StandInClipboard::TearDown();
    }
    bool Copy(std::initializer_list<const char*> names) {
        SStringArray list;
        for (const char* name : names)
            list.Add(name);
        return project.CopyAssetsToClipboard(&list);
    }
    // The clipboard's block: its length, its text, and whether a zero byte ends it.
    std::string BlockText() const {
        // The shortest valid block has 5 bytes, four for the length and one for the closing zero.
        // The length counts neither, so a text of 5 characters makes a block of 10. A bad block
        // yields a text in angle brackets, which makes the comparison fail with the reason in
        // view.
        std::string block = Content();
        if (block.size() < 5) return "<short>";
        uint32_t length = 0;
        std::memcpy(&length, block.data(), 4);
        if (length != block.size() - 5 || block.back() != '\0') return "<bad length>";
        return block.substr(4, length);
    }

    RecordingProject project;
};

// Assets follow the order of the names asked for, so O_BOX comes before O_KEY although the project
// file has them the other way round. O_NONE is skipped without failing the call.
TEST_F(AssetClipboard, TheAssetsJsonGoesAsOneArray) {
    ASSERT_TRUE(Copy({"O_BOX", "O_NONE", "O_KEY"}));
    EXPECT_EQ(Target(), "application/x-varnok-assets");
    std::string text = BlockText();
    EXPECT_EQ(text,
              "[\r\n\t{\r\n\t\t\"uid\": \"O_BOX\",\r\n\t\t\"tags\": [\r\n\t\t\t\"a\"\r\n\t\t]\r\n"
              "\t},\r\n\t{\r\n\t\t\"uid\": \"O_KEY\",\r\n\t\t\"object\": {\r\n\t\t\t\"x\": 0\r\n"
              "\t\t}\r\n\t}\r\n]");
    SJsonObj parsed;
    // The array is wrapped as a member of an object so that SJsonObj can parse it.
    ASSERT_TRUE(parsed.Parse(("{\"a\":" + text + "}").c_str(), nullptr)) << text;
    SJsonArray* assets = parsed.GetArray("a");
    ASSERT_EQ(assets->GetCount(), 2);
    EXPECT_STREQ(assets->GetObjAt(0)->GetString("uid").GetText(), "O_BOX");
    EXPECT_STREQ(assets->GetObjAt(1)->ToString(0).GetText(),
                 "{\"uid\":\"O_KEY\",\"object\":{\"x\":0}}")
        << "empty members are kept";
}

// Names must match in case, so o_key finds nothing. The call still succeeds with an empty array;
// only the null list makes it return false.
TEST_F(AssetClipboard, UnknownNamesGiveAnEmptyArray) {
    ASSERT_TRUE(Copy({"O_NONE", "o_key"}));
    EXPECT_EQ(BlockText(), "[\r\n\t]");
    // The length is stored low byte first. The size 4 is given to std::string because the literal
    // holds zero bytes, at which it would otherwise end.
    EXPECT_EQ(Content().substr(0, 4), std::string("\x05\0\0\0", 4));
    EXPECT_FALSE(project.CopyAssetsToClipboard(nullptr));
}

} // namespace
