/*
 * Checks how the replies of a text AI turn into dialog boxes or into proposals on boxes. The
 * prompt makers are compared with fixed texts; the other tests load a tree, pack replies with
 * Reply, hand them to ApplyAiReplies and read the result back from the tree. Under
 * kAiMakeSentences the lines of a reply become a chain of new boxes, returned in "made". Under
 * kAiPerBox each reply goes to the box at its own index, as its "aiText".
 */
#include "dialog/AiText.h"

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "dialog/BoxSearch.h"

namespace {

class AiTextTest : public DialogFixture {
protected:
    // The boxes' ids with their speaker and text under "en", one a line.
    static std::string Describe(const std::vector<SJsonObj*>& boxes) {
        // The SString temporaries live until the end of the whole += expression, so the GetText
        // pointers are still good while the line is put together.
        std::string text;
        for (SJsonObj* box : boxes)
            text += std::to_string(GetBoxId(box)) + " " + box->GetString("speaker").GetText() +
                    ": " + ReadBoxText(box, SString("en")).GetText() + "\n";
        return text;
    }
    // "none" means the box has no "aiText" at all, which the tests tell apart from the empty
    // object "{}".
    static std::string Proposals(const SJsonObj* box) {
        const SJsonItem* proposals = box->Get("aiText");
        return proposals ? proposals->ToString(0).GetText() : "none";
    }
    // Speakers A and B stand in for P1 and P2, both as the speaker of a line and where a line's
    // text names them.
    AI_REPLIES Reply(int bits, std::vector<SJsonObj*> boxes, std::vector<const char*> replies) {
        AI_REPLIES request;
        request.bits = bits;
        request.key = "en";
        request.boxes = std::move(boxes);
        for (const char* reply : replies)
            request.replies.Add(reply);
        request.speaker1 = "A";
        request.speaker2 = "B";
        return request;
    }
};

} // namespace

TEST(AiPromptTest, PromptsReadAsTheServiceIsToldThem) {
    struct CASE {
        SString prompt;
        const char* expected;
    };
    // An empty style, topic or description drops its whole phrase from the conversation prompt.
    // The texts are compared exactly, so a changed space or full stop fails too.
    const CASE cases[] = {
        {MakeConversationPrompt("English", "Academic", "", "", ""),
         "Write a movie dialog in English between 2 characters (P1) and (P2) in an academic "
         "style."},
        {MakeConversationPrompt("Simplified Chinese", "", "", "", ""),
         "Write a movie dialog in Simplified Chinese between 2 characters (P1) and (P2)."},
        {MakeConversationPrompt("English", "Poetic", "a lost key", "old", "young"),
         "Write a movie dialog in English between 2 characters (P1) and (P2) in a poetic style "
         "about this topic: \"a lost key\". (P1) has this description: \"old\". (P2) has this "
         "description: \"young\"."},
        {MakeConversationPrompt("English", "", "", "", "tall"),
         "Write a movie dialog in English between 2 characters (P1) and (P2). (P2) has this "
         "description: \"tall\"."},
        {MakeCorrectionPrompt("English"),
         "Correct spelling, grammar and syntax in English. Reply OK if the text is correct."},
        {MakeStylePrompt("English", "Old"),
         "Without excessively modifying the length of the text, no inclusive writing, rewrite "
         "it in an old style in English."},
        {MakeStylePrompt("English", "Unique"),
         "Without excessively modifying the length of the text, no inclusive writing, rewrite "
         "it in a unique style in English."},
        {MakeStylePrompt("English", "Yellow"),
         "Without excessively modifying the length of the text, no inclusive writing, rewrite "
         "it in an yellow style in English."},
        {MakeStylePrompt("English", ""),
         "Without excessively modifying the length of the text, no inclusive writing, rewrite "
         "it in a  style in English."},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(c.prompt.GetText(), c.expected);
    }
}

TEST_F(AiTextTest, AConversationIsAChainOfSentencesUnderTheMainBox) {
    OpenTalk();
    Select({7});
    std::vector<SJsonObj*> made;
    // Of seven lines four make boxes: "Narrator" is no speaker and one line has no colon, while
    // the blank line is skipped. "P12" counts as the first speaker, blanks around the name and the
    // text go, and "P2:" still makes a box with an empty text. Inside a text (P2) becomes [B].
    ASSERT_TRUE(ApplyAiReplies(tree,
                               Reply(kAiMakeSentences, {},
                                     {"P1: Hello (P2)!\r\nNarrator: Night falls.\nno colon here\n\n"
                                      "P12: Both\n  (P2) : \tBye (P1) and (P1).  \nP2:"}),
                               made));
    EXPECT_EQ(Describe(made), "9 A: Hello [B]!\n10 A: Both\n11 B: Bye [A] and [A].\n12 B: \n");
    // Each new box must be the first child of the one before it, starting at the selected box 7,
    // so the order of "made" is also the order of depth.
    SJsonObj* parent = Box(7);
    for (SJsonObj* box : made) {
        EXPECT_EQ(ReadBoxChildren(parent)->GetItemAt(0), box);
        EXPECT_FALSE(IsChoiceBox(box));
        parent = box;
    }
}

TEST_F(AiTextTest, WithoutAMainBoxTheChainHangsUnderTheRoot) {
    OpenTalk();
    // Clearing the selection leaves no main box; the chain then goes after the root's existing
    // children. The reply also shows that a bare "1" names the first speaker.
    tree.ClearSelection();
    std::vector<SJsonObj*> made;
    ASSERT_TRUE(ApplyAiReplies(tree, Reply(kAiMakeSentences, {}, {"1: one"}), made));
    ASSERT_EQ(made.size(), 1u);
    const SJsonArray* top = ReadBoxChildren(tree.GetRoot());
    EXPECT_EQ(top->GetItemAt(top->GetCount() - 1), made[0]);
    // No usable line: nothing made, and nothing to tell.
    made.clear();
    // A reply without usable lines still returns true, while a request without any reply returns
    // false.
    EXPECT_TRUE(ApplyAiReplies(tree, Reply(kAiMakeSentences, {}, {"x\ny: z"}), made));
    EXPECT_TRUE(made.empty());
    EXPECT_FALSE(ApplyAiReplies(tree, Reply(kAiMakeSentences, {}, {}), made));
}

TEST_F(AiTextTest, ALongConversationEndsAtTheDepthLimitAndTheDialogStillSaves) {
    LoadBoxes(R"({"id":1})");
    // The reply has more lines than the tree has levels, so the limit ends the chain and not the
    // text. Box 1 fills one level itself, which leaves kMaxBoxLevel - 1 for new boxes.
    std::string reply;
    for (int i = 0; i < 400; i++)
        reply += "P1: x\n";
    std::vector<SJsonObj*> made;
    tree.SelectBox(Box(1));
    ASSERT_TRUE(ApplyAiReplies(tree, Reply(kAiMakeSentences, {}, {reply.c_str()}), made));
    EXPECT_EQ(int(made.size()), kMaxBoxLevel - 1);
    // Saving and parsing again proves that the deepest chain still fits what the JSON parser
    // accepts.
    tree.Save();
    SJsonObj reread;
    EXPECT_TRUE(reread.Parse(asset.ToString(0).GetText(), nullptr));
}

TEST_F(AiTextTest, ProposalsFailuresAndOkReplies) {
    LoadBoxes(R"({"id":1,"text":{"en":"one"}},{"id":2,"text":{"en":"two"}},)"
              R"({"id":3,"text":{"en":7}})");
    // An empty reply marks a failed call. The text of box 3 is the number 7 and no string, so its
    // marked proposal is empty rather than "7".
    std::vector<SJsonObj*> boxes = {Box(1), Box(2), Box(3)};
    std::vector<SJsonObj*> made;
    // The second call failed twice: it and the third keep their own texts, marked.
    EXPECT_TRUE(ApplyAiReplies(tree, Reply(kAiPerBox, boxes, {"One.", "", ""}), made));
    EXPECT_EQ(Proposals(Box(1)), R"({"en":"One.","ene":false})");
    EXPECT_EQ(Proposals(Box(2)), R"({"en":"two","ene":true})");
    EXPECT_EQ(Proposals(Box(3)), R"({"en":"","ene":true})");
    EXPECT_TRUE(made.empty());
    // Every reply "OK" in any case: empty proposals, and the author is told.
    LoadBoxes(R"({"id":1,"text":{"en":"one"}},{"id":2,"text":{"en":"two"}})");
    // The replies count as "no change" only with kAiOkMeansNoChange set. The member is still
    // written, as an empty object, and false is returned since no box got a proposal.
    EXPECT_FALSE(ApplyAiReplies(
        tree, Reply(kAiPerBox | kAiOkMeansNoChange, {Box(1), Box(2)}, {"OK", "ok"}), made));
    EXPECT_EQ(Proposals(Box(1)), "{}");
    EXPECT_EQ(Proposals(Box(2)), "{}");
    // Without the OK bit "OK" is a proposal like any other.
    EXPECT_TRUE(ApplyAiReplies(tree, Reply(kAiPerBox, {Box(1)}, {"OK"}), made));
    // The new proposal replaces the empty object left by the call before.
    EXPECT_EQ(Proposals(Box(1)), R"({"en":"OK","ene":false})");
    // More replies than boxes: the extra ones are left.
    EXPECT_TRUE(ApplyAiReplies(tree, Reply(kAiPerBox, {Box(2)}, {"Two.", "Three."}), made));
    // Replies are matched by position in the request and not by id: box 2 is the only box here, so
    // it takes the first reply.
    EXPECT_EQ(Proposals(Box(2)), R"({"en":"Two.","ene":false})");
}
