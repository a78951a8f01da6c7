/*
 * Checks the read-only queries about objects and dialogs: animation and sub names, the adjustment,
 * sentence and choice lists, and the short text of a sentence. Most queries take an asset's JSON,
 * return whether it was of the right kind, and fill a string array owned by the caller. The assets
 * come from QueriesFixture, and some tests change them in place or parse their own to reach a
 * special case. Null, foreign and ill-typed input must give empty or neutral answers.
 */
#include "project/PProjectModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QueriesFixture.h"
#include "core/formats/SJsonArray.h"
#include "project/ObjectQueries.h"

namespace {

// Sentence lists carry the sentence id in tag 0 of each entry, apart from the shown text.
std::vector<int> Tags(const SStringArray& list) {
    std::vector<int> tags;
    for (int i = 0; i < list.GetCount(); i++)
        tags.push_back(list.GetAt(i).GetTag(0));
    return tags;
}

class ObjectAndDialogQueries : public QueriesFixture {
protected:
    // A missing asset is reported but does not stop the test, as the fatal ASSERT macros need a
    // function returning void. The caller then goes on with null.
    SJsonObj* Asset(const char* name) {
        SJsonObj* asset = project.FindAsset(name);
        EXPECT_TRUE(asset) << name;
        return asset;
    }
};

TEST_F(ObjectAndDialogQueries, AnimsAndSubsFollowOneClone) {
    // The one result applies to the three queries. With perDirection, a name is joined to each of
    // its directions, as in WALK.LEFT, and an animation without directions, such as IDLE, drops
    // out. Equal sub names are kept, so hat is listed twice.
    struct CASE {
        const char* object;
        bool result;
        Names anims;
        Names perDirection;
        Names subs;
    } cases[] = {
        {"O_KEY", true, {"IDLE", "WALK"}, {"WALK.FL", "WALK.LEFT"}, {"hat", "hat"}},
        {"O_BASE", true, {"IDLE", "WALK"}, {"WALK.FL", "WALK.LEFT"}, {"hat", "hat"}},
        // O_COPY clones O_BASE, whose own clone is not followed.
        {"O_COPY", true, {"OWN"}, {}, {"own"}},
        {"O_LOST", false, {}, {}, {}},
        {"O_WRONG", false, {}, {}, {}},
        {"S_YARD", false, {}, {}, {}},
        {"D_TALK", false, {}, {}, {}},
    };
    // An object with a clone lists the clone's names in place of its own: O_BASE shows the same as
    // O_KEY, while OWN, its own animation, appears just for O_COPY.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.object);
        SJsonObj* object = Asset(c.object);
        SStringArray anims, perDirection, subs;
        EXPECT_EQ(project.ListObjectAnims(object, anims, /*perDirection=*/false), c.result);
        EXPECT_EQ(project.ListObjectAnims(object, perDirection, /*perDirection=*/true), c.result);
        EXPECT_EQ(project.ListObjectSubs(object, subs), c.result);
        EXPECT_EQ(Entries(anims), c.anims);
        EXPECT_EQ(Entries(perDirection), c.perDirection);
        EXPECT_EQ(Entries(subs), c.subs);
    }
    SStringArray none;
    EXPECT_FALSE(project.ListObjectAnims(nullptr, none, false));
    EXPECT_FALSE(project.ListObjectSubs(nullptr, none));
}

// Every query, given another kind of asset or ill-typed members, answers neutrally
// and leaves the asset as it was.
TEST_F(ObjectAndDialogQueries, ForeignAndIllTypedAssetsGiveNeutralAnswers) {
    // The letter before the underscore in "uid" decides the kind, so the dialog and the scene are
    // turned away even though they have members that would suit another kind.
    const char* assets[] = {
        nullptr,
        R"({"uid":"D_TALK","anims":[{"name":"WALK"}],"subs":[{"name":"hat"}]})",
        R"({"uid":"S_YARD","objects":"O_KEY","dialog":{"sentence":{"sentences":[{"id":3}]}}})",
        R"({"uid":"O_ODD","object":"x","anims":"WALK","subs":{"name":"hat"}})",
        R"({"uid":"O_ODD","object":{"clone":7},"anims":[3,null,{"dirs":"LEFT"},{"dirs":[1]}]})",
        R"({"uid":"D_ODD","dialog":{"sentence":{"sentences":"x"}}})",
        R"({"uid":"D_ODD","dialog":{"sentence":{"sentences":[{"id":"3"},7,{"id":4,"text":"x",
            "sentences":{"id":5}}]}}})",
        R"({"uid":"D_ODD","dialog":"x"})",
    };
    for (const char* json : assets) {
        SCOPED_TRACE(json ? json : "null");
        SJsonObj asset;
        if (json) {
            ASSERT_TRUE(asset.Parse(json, nullptr));
        }
        // In the first case the queries get null and asset stays an empty object, which keeps the
        // comparisons below valid.
        const SJsonObj* tested = json ? &asset : nullptr;
        std::string before = asset.ToString(0).GetText();
        SStringArray anims, perDirection, subs, sentences, choices;
        project.ListObjectAnims(tested, anims, false);
        project.ListObjectAnims(tested, perDirection, true);
        project.ListObjectSubs(tested, subs);
        project.ListDialogSentences(tested, sentences);
        project.ListDialogChoices(tested, choices);
        // These loops also accept an empty list, since most of the inputs yield nothing.
        for (const std::string& entry : Entries(anims))
            EXPECT_EQ(entry, "") << "only unnamed animations";
        EXPECT_TRUE(Entries(perDirection).empty());
        EXPECT_TRUE(Entries(subs).empty());
        // An id counts only as a number, so "3" in quotes is skipped. The text of sentence 4 is a
        // plain string instead of an object by language, so its entry has the number alone.
        for (const std::string& entry : Entries(sentences))
            EXPECT_EQ(entry, "4") << "only the numbered sentence of a dialog";
        EXPECT_TRUE(Entries(choices).empty());
        // An object without a usable adjustment takes the game's, which is Night; the other kinds
        // get an empty string.
        bool object = asset.GetString("uid").GetFirstChar() == 'O';
        EXPECT_STREQ(project.GetObjectAdjustment(tested).GetText(), object ? "Night" : "");
        EXPECT_FALSE(HasTurningAnim(tested));
        EXPECT_EQ(asset.ToString(0).GetText(), before);
    }
}

// Two unnamed animations and a stray string give one empty entry, so animation names are not
// repeated. The object need not belong to the project.
TEST_F(ObjectAndDialogQueries, UnnamedAnimationAddsTheEmptyNameOnce) {
    SJsonObj object;
    ASSERT_TRUE(object.Parse(R"({"uid":"O_NEW","anims":[{"fps":6},"x",{"name":""}]})", nullptr));
    SStringArray anims;
    ASSERT_TRUE(project.ListObjectAnims(&object, anims, false));
    EXPECT_EQ(Entries(anims), (Names{""}));
}

TEST_F(ObjectAndDialogQueries, AdjustmentFallsBackToTheGame) {
    EXPECT_STREQ(project.GetObjectAdjustment(Asset("O_KEY")).GetText(), "Gold");
    EXPECT_STREQ(project.GetObjectAdjustment(Asset("O_BASE")).GetText(), "Night");
    EXPECT_STREQ(project.GetObjectAdjustment(Asset("S_YARD")).GetText(), "");
    EXPECT_STREQ(project.GetObjectAdjustment(nullptr).GetText(), "");
    // The copy is made before closing because the asset belongs to the open project. With the
    // project closed there is no game left to fall back on.
    SJsonObj copy(*Asset("O_BASE"));
    project.CloseProject();
    EXPECT_STREQ(project.GetObjectAdjustment(&copy).GetText(), "");
}

TEST_F(ObjectAndDialogQueries, ChildNamesComeFromEveryArrayOfTheKey) {
    SStringArray names;
    // The list is added to, not replaced: the IDLE already in it is kept once, and the result is
    // sorted.
    names.Add("IDLE");
    project.ListChildNames(names, "anims");
    EXPECT_EQ(Entries(names), (Names{"IDLE", "OWN", "WALK"}));
    SStringArray exact;
    project.ListChildNames(exact, "Anims");
    EXPECT_TRUE(Entries(exact).empty()) << "keys compare exactly";
    SStringArray labels;
    project.ListChildNames(labels, "labels");
    EXPECT_EQ(Entries(labels), (Names{"sign"}));
}

TEST_F(ObjectAndDialogQueries, SentencesAreNumberedAndSortedByText) {
    SStringArray sentences;
    // An entry the caller put in beforehand takes part like the others: its empty text and tag 42
    // come out as "42".
    sentences.Add("");
    sentences[0]->SetTag(0, 42);
    ASSERT_TRUE(project.ListDialogSentences(Asset("D_TALK"), sentences));
    // Sorting goes by the text before the number is put in front, or "3: B" would precede "5: A".
    // Empty texts come first, and a line break inside a text is dropped, joining "line one" and
    // "line two".
    EXPECT_EQ(Entries(sentences),
              (Names{"11", "42", "5: A", "3: B", "7: D", "8: line oneline two"}));
    EXPECT_EQ(Tags(sentences), (std::vector<int>{11, 42, 5, 3, 7, 8}));

    SStringArray choices;
    ASSERT_TRUE(project.ListDialogChoices(Asset("D_TALK"), choices));
    EXPECT_EQ(Entries(choices), (Names{"5: A", "7: D"}));
    EXPECT_FALSE(project.ListDialogSentences(Asset("S_YARD"), choices));
    EXPECT_FALSE(project.ListDialogChoices(nullptr, choices));
}

TEST_F(ObjectAndDialogQueries, ListedTextsAreCutToEightyBytes) {
    SJsonObj* talk = Asset("D_TALK");
    SJsonObj* sentence =
        talk->GetObj("dialog")->GetObj("sentence")->GetArray("sentences")->GetObjAt(0);
    // The first sentence has id 3, and its French text is the one the queries show.
    sentence->GetObj("text")->SetString("fr", std::string(100, 'x').c_str());
    SStringArray sentences;
    ASSERT_TRUE(project.ListDialogSentences(talk, sentences));
    // The 80 bytes do not include the "3: " in front. The entry is last because x sorts after the
    // other texts.
    EXPECT_EQ(sentences.GetAt(sentences.GetCount() - 1).GetText(), "3: " + std::string(80, 'x'));
    // The summary has its own limit of 60 bytes, and without a space no line break is put in.
    EXPECT_EQ(project.GetDialogSentenceText("D_TALK", 3).GetText(),
              std::string(30, 'x') + std::string(30, 'x'));
}

TEST_F(ObjectAndDialogQueries, SentenceSummary) {
    // The second sentence in the array is the one with id 5, which the loop asks for.
    SJsonObj* sentences =
        Asset("D_TALK")->GetObj("dialog")->GetObj("sentence")->GetArray("sentences")->GetObjAt(1);
    // A carriage return ends the summary, a line feed does not. In the 45-byte text the space at
    // offset 33 turns into a line break and the one at 10 stays. In the last case the cut at 60
    // bytes leaves 30 + 1 + 29, so one r is lost per byte over.
    struct CASE {
        std::string text;
        std::string summary;
    } cases[] = {
        {"short", "short"},
        {"first line\rsecond", "first line"},
        {"first line\nsecond", "first line\nsecond"},
        {std::string(10, 'a') + " " + std::string(22, 'b') + " " + std::string(11, 'c'),
         std::string(10, 'a') + " " + std::string(22, 'b') + "\n" + std::string(11, 'c')},
        {std::string(45, 'z'), std::string(45, 'z')},
        {std::string(30, 'q') + " " + std::string(40, 'r'),
         std::string(30, 'q') + "\n" + std::string(29, 'r')},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        sentences->GetObj("text")->SetString("fr", c.text.c_str());
        EXPECT_EQ(project.GetDialogSentenceText("D_TALK", 5).GetText(), c.summary);
    }
    EXPECT_STREQ(project.GetDialogSentenceText("D_TALK", 0).GetText(), "");
    EXPECT_STREQ(project.GetDialogSentenceText("D_TALK", 99).GetText(), "");
    EXPECT_STREQ(project.GetDialogSentenceText("D_TALK", 1).GetText(), "")
        << "the root is no sentence";
    EXPECT_STREQ(project.GetDialogSentenceText("S_YARD", 1).GetText(), "");
    EXPECT_STREQ(project.GetDialogSentenceText("D_NONE", 3).GetText(), "");
    EXPECT_STREQ(project.GetDialogSentenceText(nullptr, 3).GetText(), "");
    EXPECT_STREQ(project.GetDialogSentenceText("D_TALK", 7).GetText(), "D") << "at any depth";
}

} // namespace
