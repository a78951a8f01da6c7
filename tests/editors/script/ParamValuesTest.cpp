/*
 * Checks how text typed for a parameter becomes the form stored in the script. The first tests
 * call the normalising and prototype functions directly; the fixture then parses a line, applies
 * one value and writes the line again, which also shows what happens to the arguments and comment
 * around it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "editors/script/ParamValues.h"
#include "editors/script/ProcessInterpreter.h"
#include "editors/script/VisualCode.h"
#include "script/ParamKinds.h"

namespace {

// Box names lose case, blanks and quotes and get exactly one "#". A scene item drops its scene
// only when that equals the role's scene. Other values are quoted unless they are a well-formed
// variable: "$score" stays, but a lone "$" does not. Quotes inside are doubled, while text already
// quoted is kept, so normalising it again changes nothing.
TEST(ParamValues, NormalisedByKind) {
    struct CASE {
        int kind;
        const char* value;
        const char* roleScene;
        const char* stored;
    } cases[] = {
        {kKindPuzzleBox, "Door Open", "", "#dooropen"},
        {kKindSequenceBox, "#Intro\t\"x\"", "", "#introx"},
        {kKindSceneItem, "S_HOME . O_DOOR", "", "S_HOME.O_DOOR"},
        {kKindSceneItem, "S_HOME . O_DOOR", "S_HOME", "O_DOOR"},
        {kKindSceneItem, "S_YARD.O_DOOR", "S_HOME", "S_YARD.O_DOOR"},
        {kKindValue, "$score", "", "$score"},
        {kKindValue, "$", "", "\"$\""},
        {kKindValue, "@a-b", "", "\"@a-b\""},
        {kKindValue, "x y", "", "\"x y\""},
        {kKindValue, "say \"hi\"", "", "\"say \"\"hi\"\"\""},
        {kKindValue, "\"a \"\"b\"\"\"", "", "\"a \"\"b\"\"\""},
        {kKindInteger, "-5", "", "\"-5\""},
        {kKindDecimal, "1.5", "", "\"1.5\""},
        {kKindValue, "", "", "\"\""},
        {kKindObject, "O_KEY", "", "O_KEY"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_STREQ(NormaliseParamValue(c.kind, SString(c.value), SString(c.roleScene)).GetText(),
                     c.stored);
    }
}

// A tab counts as a blank just like a space, and an entry already in quotes is not quoted twice.
TEST(ParamValues, ValueEntriesAreQuotedWhenTheyHoldBlanks) {
    const std::pair<const char*, const char*> cases[] = {
        {"two words", "\"two words\""},
        {"\"already \"\"quoted\"\"\"", "\"already \"\"quoted\"\"\""},
        {"word", "word"},
        {"tab\there", "\"tab\there\""},
    };
    for (const auto& [entry, stored] : cases) {
        SCOPED_TRACE(entry);
        EXPECT_STREQ(NormaliseValueEntry(SString(entry)).GetText(), stored);
    }
}

// The index counts parameters from 0, without the function name. An index past the end marks none,
// and a function without parameters gives empty text.
TEST(ParamValues, PrototypeMarksTheEditedParameter) {
    const SString prototype("said DIALOG SENTENCE");
    EXPECT_STREQ(MarkPrototype(prototype, 1).GetText(), "said  DIALOG  <SENTENCE>");
    EXPECT_STREQ(MarkPrototype(prototype, 0).GetText(), "said  <DIALOG>  SENTENCE");
    EXPECT_STREQ(MarkPrototype(prototype, 5).GetText(), "said  DIALOG  SENTENCE");
    EXPECT_STREQ(MarkPrototype(SString("quit"), 0).GetText(), "");
}

class ParamApplyTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ProcessInterpreter::Make(); }
    static void TearDownTestSuite() { ProcessInterpreter::Drop(); }

    // The line must parse to at least one block, as only the first is changed. The scene passed is
    // empty.
    std::string Apply(const char* line, int index, int kind, const char* value) {
        VisualBlocks blocks;
        ParseVisualBlocks(*Interpreter, SString(line), blocks);
        ApplyParamValue(*blocks[0], index, kind, SString(value), SString());
        return WriteVisualBlocks(*Interpreter, blocks, false).GetText();
    }
};

// A sentence value sets number and comment together, so "12" alone removes the old "Hi". In "hello
// there" the first word is no number, which leaves the argument unset and the rest as comment; 0
// also unsets it.
TEST_F(ParamApplyTest, SentencesTakeTheirNumberAndComment) {
    EXPECT_EQ(Apply("said D_TALK 3", 1, kKindSentence, "12 // Hello there"),
              "said D_TALK 12 // Hello there");
    EXPECT_EQ(Apply("said D_TALK 3 // Hi", 1, kKindSentence, "12"), "said D_TALK 12");
    EXPECT_EQ(Apply("said D_TALK 3", 1, kKindSentence, "hello there"), "said D_TALK // there");
    EXPECT_EQ(Apply("said D_TALK 3", 1, kKindSentence, "0"), "said D_TALK");
    EXPECT_EQ(Apply("add x 3", 1, kKindInteger, "-5"), "add x \"-5\"");
}

} // namespace
