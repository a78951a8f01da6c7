#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "core/formats/SJsonObj.h"
#include "dialog/DialogBox.h"
#include "project/DocumentReads.h"

namespace {
using PDialogTreeEdit = DialogFixture;
} // namespace

TEST_F(PDialogTreeEdit, NewBoxesTakeTheCounterWhichSavingKeeps) {
    LoadBoxes(R"({"id":1})", /*nextId=*/5);
    tree.SelectBox(Box(1));
    host.calls.clear();
    SJsonObj* first = tree.NewBox(nullptr, /*choice=*/false);
    SJsonObj* second = tree.NewBox(nullptr, /*choice=*/true);
    EXPECT_EQ(TextOf(first), R"({"id":5,"choice":false})");
    EXPECT_EQ(TextOf(second), R"({"id":6,"choice":true})");
    EXPECT_EQ(Shape(), "1 5 6");
    EXPECT_EQ(Ids(tree.GetSelection()), std::vector<int>{1});
    EXPECT_EQ(host.TakeCalls(),
              (std::vector<std::string>{"Modified", "BoxAdded 5", "Modified", "BoxAdded 6"}));
    tree.Save();
    SJsonObj reloaded;
    ASSERT_TRUE(reloaded.Parse(AssetText().c_str(), nullptr));
    ASSERT_TRUE(tree.Load(&reloaded));
    EXPECT_EQ(GetBoxId(tree.NewBox(tree.FindBoxById(5), /*choice=*/false)), 7);
    EXPECT_EQ(ShapeOf(tree.GetRoot()), "1 5[7] 6");
}

// A counter missing, not a number or at or below an id of the tree starts above
// the highest id, so that a new box never takes an id a box holds.
TEST_F(PDialogTreeEdit, TheCounterStartsAboveEveryIdOfTheTree) {
    struct CASE {
        const char* name;
        const char* counter; // the member "nextID", or none
        int next;
    };
    const CASE cases[] = {
        {"stale", R"("nextID":3,)", 42},     {"missing", "", 42},
        {"text", R"("nextID":"x",)", 42},    {"zero", R"("nextID":0,)", 42},
        {"current", R"("nextID":42,)", 42},  {"ahead", R"("nextID":90,)", 90},
        {"negative", R"("nextID":-7,)", 42},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        LoadAsset(std::string(R"({"uid":"D_TALK","dialog":{)") + c.counter +
                  R"("sentence":{"sentences":[{"id":3,"sentences":[{"id":41}]},{"id":7}]}}})");
        EXPECT_EQ(tree.GetNextId(), c.next);
        EXPECT_EQ(GetBoxId(tree.NewBox(nullptr, /*choice=*/false)), c.next);
        tree.Save();
        EXPECT_EQ(ReadInt(ReadObj(&asset, "dialog"), "nextID"), c.next + 1);
    }
    // An id at the end of the range leaves no new one.
    LoadBoxes(R"({"id":2147483647})", /*nextId=*/5);
    EXPECT_EQ(tree.NewBox(nullptr, /*choice=*/false), nullptr);
}

TEST_F(PDialogTreeEdit, DeleteBoxLiftsItsChildrenIntoItsPlace) {
    LoadBoxes(R"({"id":1},{"id":2},{"id":3},{"id":4,"sentences":[{"id":5},{"id":6}]},{"id":7})");
    EXPECT_TRUE(tree.DeleteBox(Box(4), /*refresh=*/true));
    EXPECT_EQ(Shape(), "1 2 3 5 6 7");
    EXPECT_EQ(host.TakeCalls(),
              (std::vector<std::string>{"Removed 4", "ShowTexts none", "Modified"}));
    LoadBoxes(R"({"id":1},{"id":2},{"id":3},{"id":4,"sentences":[{"id":5},{"id":6}]},{"id":7})");
    EXPECT_TRUE(tree.DeleteBranch(Box(4), /*refresh=*/false));
    EXPECT_EQ(Shape(), "1 2 3 7");
    EXPECT_EQ(host.TakeCalls(), std::vector<std::string>{"Removed 4 5 6"});
}

TEST_F(PDialogTreeEdit, MovesBeforeAndInto) {
    struct CASE {
        const char* name;
        bool branch;
        int box;
        int target;
        bool into;
        const char* shape; // afterwards; the loaded shape when refused
    };
    const char* boxes = R"({"id":1},{"id":2,"sentences":[{"id":21},{"id":22}]},{"id":3},)"
                        R"({"id":4,"sentences":[{"id":41,"sentences":[{"id":42}]}]})";
    const char* before = "1 2[21 22] 3 4[41[42]]";
    const CASE cases[] = {
        {"box before a later sibling", false, 2, 4, false, "1 21 22 3 2 4[41[42]]"},
        {"box before its own child", false, 2, 22, false, "1 21 2 22 3 4[41[42]]"},
        {"box before its only child", false, 41, 42, false, "1 2[21 22] 3 4[41 42]"},
        {"box into its own child", false, 2, 21, true, "1 21[2] 22 3 4[41[42]]"},
        {"box into a box", false, 4, 1, true, "1[4] 2[21 22] 3 41[42]"},
        {"branch before an earlier sibling", true, 4, 2, false, "1 4[41[42]] 2[21 22] 3"},
        {"branch before a later sibling", true, 1, 3, false, "2[21 22] 1 3 4[41[42]]"},
        {"branch into its own parent", true, 21, 2, true, "1 2[22 21] 3 4[41[42]]"},
        {"branch into another branch", true, 2, 42, true, "1 3 4[41[42[2[21 22]]]]"},
        {"branch before a box of another array", true, 3, 42, false, "1 2[21 22] 4[41[3 42]]"},
        {"branch onto its own branch", true, 4, 42, true, before},
        {"branch before its own child", true, 2, 22, false, before},
        {"box onto itself", false, 3, 3, false, before},
        {"branch onto itself", true, 3, 3, true, before},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBoxes(boxes);
        const std::string loaded = AssetText();
        const bool moved = c.branch ? tree.MoveBranch(Box(c.box), Box(c.target), c.into)
                                    : tree.MoveBox(Box(c.box), Box(c.target), c.into);
        EXPECT_EQ(moved, std::string(c.shape) != before);
        EXPECT_EQ(Shape(), c.shape);
        if (!moved) {
            EXPECT_EQ(AssetText(), loaded);
        }
        EXPECT_EQ(host.TakeCalls(),
                  moved ? std::vector<std::string>{"Modified"} : std::vector<std::string>{});
    }
}

TEST_F(PDialogTreeEdit, WhatIsNoBoxOfTheTreeChangesNothing) {
    LoadBoxes(R"({"id":1,"text":{"id":9},"sentences":[{"id":2}]},{"id":3})");
    SJsonObj stranger;
    ASSERT_TRUE(stranger.Parse(R"({"id":5,"sentences":[{"id":6}]})", nullptr));
    SJsonObj* root = tree.GetRoot();
    SJsonObj* text = Box(1)->GetObj("text");
    const std::string loaded = AssetText();
    for (SJsonObj* box : {static_cast<SJsonObj*>(nullptr), &stranger, root, text}) {
        SCOPED_TRACE(TextOf(box));
        EXPECT_FALSE(tree.DeleteBox(box, /*refresh=*/true));
        EXPECT_FALSE(tree.DeleteBranch(box, /*refresh=*/true));
        EXPECT_FALSE(tree.DeleteBoxes({box}));
        EXPECT_FALSE(tree.DeleteBranches({box}));
        EXPECT_FALSE(tree.MoveBox(box, Box(3), /*into=*/false));
        EXPECT_FALSE(tree.MoveBranch(Box(3), box, /*into=*/true));
        EXPECT_FALSE(tree.SetSpeaker(box, "P_HERO", /*refresh=*/true));
        EXPECT_FALSE(tree.ToggleMutualShow(box));
        if (box) {
            EXPECT_EQ(tree.NewBox(box == root ? &stranger : box, /*choice=*/false), nullptr);
        }
        EXPECT_EQ(AssetText(), loaded);
    }
    // Only objects of the arrays "sentences" are boxes.
    EXPECT_EQ(Box(9), nullptr);
    EXPECT_EQ(Box(6), nullptr);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PDialogTreeEdit, SpeakersOfSentencesOnly) {
    LoadBoxes(R"({"id":1},{"id":2,"choice":true,"anim":"x"})");
    struct CASE {
        int box;
        const char* name;
        bool set;
        std::vector<std::string> recent; // afterwards
    };
    const CASE cases[] = {
        {2, "P_HERO", false, {}},
        {1, "voice-over", true, {"voice-over"}},
        {1, "O_NOBODY", true, {"O_NOBODY", "voice-over"}},
        {1, "X_HERO", false, {"O_NOBODY", "voice-over"}},
        {1, "VOICE-OVER", true, {"voice-over", "O_NOBODY"}},
        {1, "", true, {"voice-over", "O_NOBODY"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = TextOf(Box(c.box));
        EXPECT_EQ(tree.SetSpeaker(Box(c.box), c.name, /*refresh=*/true), c.set);
        std::vector<std::string> recent;
        for (int i = 0; i < tree.GetRecentSpeakers().GetCount(); i++)
            recent.push_back(tree.GetRecentSpeakers().GetAt(i).GetText());
        EXPECT_EQ(recent, c.recent);
        if (!c.set) {
            EXPECT_EQ(TextOf(Box(c.box)), before);
            EXPECT_TRUE(host.TakeCalls().empty());
            continue;
        }
        EXPECT_STREQ(Box(c.box)->GetString("speaker").GetText(), c.name);
        std::vector<std::string> calls = {"RefreshSheet", "Modified", "Repaint"};
        if (*c.name) calls.insert(calls.begin(), std::string("AddSpeaker ") + c.name);
        EXPECT_EQ(host.TakeCalls(), calls);
    }
}

TEST_F(PDialogTreeEdit, NewRecentSpeakerBoxGoesUnderTheMainBox) {
    LoadBoxes(R"({"id":1})", /*nextId=*/8);
    tree.NewRecentSpeakerBox();
    EXPECT_EQ(Shape(), "1");
    tree.SetSpeaker(Box(1), "O_KEY", /*refresh=*/false);
    tree.SelectBox(Box(1));
    host.calls.clear();
    tree.NewRecentSpeakerBox();
    EXPECT_EQ(Shape(), "1[8]");
    EXPECT_EQ(TextOf(Box(8)), R"({"id":8,"choice":false,"speaker":"O_KEY","anim":""})");
    EXPECT_EQ(host.TakeCalls(),
              (std::vector<std::string>{"Modified", "BoxAdded 8", "AddSpeaker O_KEY",
                                        "RefreshSheet", "Modified", "Repaint"}));
}

TEST_F(PDialogTreeEdit, RecentSpeakersOfNoAssetArePrunedOnLoad) {
    OpenTalk();
    for (const char* name : {"O_KEY", "O_GONE", "voice-over", "P_HERO", "p_hero"})
        tree.SetSpeaker(Box(1), name, /*refresh=*/false);
    ASSERT_EQ(tree.GetRecentSpeakers().GetCount(), 4);
    ASSERT_TRUE(tree.Load(project.FindAsset("D_TALK")));
    std::vector<std::string> recent;
    for (int i = 0; i < tree.GetRecentSpeakers().GetCount(); i++)
        recent.push_back(tree.GetRecentSpeakers().GetAt(i).GetText());
    // "p_hero" moved P_HERO to the front; VOICE-OVER stays in any case of letters.
    EXPECT_EQ(recent, (std::vector<std::string>{"P_HERO", "voice-over", "O_KEY"}));
}

TEST_F(PDialogTreeEdit, PlaySentenceFindsTheVoiceFile) {
    OpenTalk();
    const SArray<LANGUAGE*>& languages = project.GetProjectLanguages();
    ASSERT_EQ(languages.GetCount(), 2);
    const LANGUAGE* english = languages[0];
    const LANGUAGE* chinese = languages[1];
    MakeFolder("Talk/ASSET/DIALOG/D_TALK/VOICE");
    MakeFile("Talk/ASSET/DIALOG/D_TALK/VOICE/ENGLISH_1.ogg", "o");
    MakeFile("Talk/ASSET/DIALOG/D_TALK/VOICE/ENGLISH_1.mp3", "m");
    MakeFile("Talk/ASSET/DIALOG/D_TALK/VOICE/SIMPLIFIED CHINESE_4.ogg", "o");
    struct CASE {
        int box;
        const LANGUAGE* language;
        const char* path;
    };
    const CASE cases[] = {
        {1, english, "ASSET\\DIALOG\\D_TALK\\VOICE\\ENGLISH_1.ogg"},
        {2, english, "ASSET\\DIALOG\\D_TALK\\VOICE\\ENGLISH_2.mp3"},
        {4, chinese, "ASSET\\DIALOG\\D_TALK\\VOICE\\SIMPLIFIED CHINESE_4.ogg"},
        {1, nullptr, "ASSET\\DIALOG\\D_TALK\\VOICE\\_1.mp3"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        SString path;
        EXPECT_TRUE(tree.PlaySentence(Box(c.box), c.language, path));
        EXPECT_STREQ(path.GetText(), c.path);
    }
    SJsonObj* noId = tree.NewBox(nullptr, /*choice=*/false);
    noId->SetString("id", "3");
    SString path;
    EXPECT_TRUE(tree.PlaySentence(noId, english, path));
    EXPECT_STREQ(path.GetText(), "ASSET\\DIALOG\\D_TALK\\VOICE\\ENGLISH_0.mp3");
    // Without a box the page stops playing.
    EXPECT_FALSE(tree.PlaySentence(nullptr, english, path));
    tree.Reset();
    EXPECT_FALSE(tree.PlaySentence(&asset, english, path));
}

TEST_F(PDialogTreeEdit, ResetForgetsTheTreeButNotTheSpeakers) {
    LoadBoxes(R"({"id":1})", /*nextId=*/40);
    tree.SetSpeaker(Box(1), "O_KEY", /*refresh=*/false);
    tree.SelectAll();
    const SJsonObj* one = Box(1);
    host.calls.clear();
    tree.Reset();
    EXPECT_EQ(tree.GetRoot(), nullptr);
    EXPECT_EQ(tree.GetMainBox(), nullptr);
    EXPECT_TRUE(tree.GetSelection().empty());
    EXPECT_FALSE(tree.IsSelected(one));
    EXPECT_EQ(tree.GetNextId(), 1);
    EXPECT_EQ(tree.GetRecentSpeakers().GetCount(), 1);
    EXPECT_EQ(tree.NewBox(nullptr, /*choice=*/false), nullptr);
    EXPECT_FALSE(tree.Paste(nullptr, PDialogTree::MakeClipboardRecord(&asset, true).GetText()));
    EXPECT_EQ(host.TakeCalls(), std::vector<std::string>{"TreeReset"});
}
