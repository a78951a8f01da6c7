/*
 * Checks how PInterpreter turns a whole script into a list of linked records. Parsing splits the
 * text into lines, reads each one, and gives block keywords the indices of the records where the
 * run goes on. Targets are record indices while error lines are line numbers of the script, both
 * counted from 0; they drift apart because blank lines give no record and an else_if adds one.
 * Three ways of parsing are compared: strict, keeping comments, and the game's. The last tests
 * cover deep nesting, threads, odd bytes and huge input.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "InterpreterFixture.h"
#include "script/PInstruction.h"

namespace {

// The links of one record: for a condition, jumpTo is where it goes when it holds and elseTo where
// it goes when it fails. An end uses elseTo for the record that follows it in the run. -1 means no
// link.
struct TARGETS {
    int keyword;
    int jumpTo;
    int elseTo;
};

// A script and the line that its failure must name, counted from 0; -1 means that no line is
// blamed.
struct ERROR_CASE {
    const char* script;
    int errorLine;
};

using PInterpreterParseTest = InterpreterTest;

// Parses strictly and expects success.
PInstructionList ParseStrict(const PInterpreter& interpreter, const std::string& script) {
    PInstructionList records;
    // Starts at 0 so that the -1 checked below has to come from Parse.
    int errorLine = 0;
    EXPECT_TRUE(interpreter.Parse(records, SString(script), errorLine, /*keepComments=*/false));
    EXPECT_EQ(errorLine, -1);
    return records;
}

void ExpectTargets(const PInstructionList& records, const std::vector<TARGETS>& expected) {
    // Guards the indexing below. A failed ASSERT leaves only this helper, not the test that called
    // it, and it needs a function that returns void.
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i]->keyword, expected[i].keyword);
        EXPECT_EQ(records[i]->jumpTo, expected[i].jumpTo);
        EXPECT_EQ(records[i]->elseTo, expected[i].elseTo);
    }
}

std::string Repeat(const char* line, int n) {
    std::string text;
    for (int i = 0; i < n; i++)
        text += line;
    return text;
}

} // namespace

TEST_F(PInterpreterParseTest, BlankAndCommentLinesPerMode) {
    const char* script = "  \t \n// a note \nquit // bye\n\nfoo bar\r\nset\r";
    PInstructionList strict;
    int errorLine = 0;
    EXPECT_FALSE(interpreter->Parse(strict, SString(script), errorLine, /*keepComments=*/false));
    EXPECT_EQ(errorLine, 4);

    PInstructionList kept;
    ASSERT_TRUE(interpreter->Parse(kept, SString(script), errorLine, /*keepComments=*/true));
    EXPECT_EQ(errorLine, -1);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_TRUE(kept[0]->isText);
    EXPECT_EQ(kept[0]->line, 1);
    EXPECT_STREQ(kept[0]->textLine.GetText(), "a note");
    EXPECT_STREQ(kept[1]->functionName.GetText(), "quit");
    EXPECT_STREQ(kept[1]->trailingComment.GetText(), "bye");
    // What stops a strict parse is kept as a text record here, so no line of the user's is lost.
    EXPECT_TRUE(kept[2]->isText);
    EXPECT_STREQ(kept[2]->textLine.GetText(), "foo bar");
    EXPECT_EQ(kept[2]->line, 4);
    // A call short of arguments stays as far as it was read.
    EXPECT_FALSE(kept[3]->isText);
    EXPECT_STREQ(kept[3]->functionName.GetText(), "set");
    EXPECT_STREQ(kept[3]->textLine.GetText(), "set");
    EXPECT_EQ(kept[3]->line, 5);
}

TEST_F(PInterpreterParseTest, CommentMarksInsideQuotesAreText) {
    // Only the second // starts a comment; the first lies inside the quotes and belongs to the
    // argument.
    PInstructionList records = ParseStrict(*interpreter, "alert \"a // b\" // note");
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0]->arguments.GetCount(), 1);
    EXPECT_STREQ(records[0]->arguments.GetAt(0).GetText(), "\"a // b\"");
}

TEST_F(PInterpreterParseTest, BlanksAreNormalised) {
    // Runs of tabs and blanks between words separate them like a single blank, while the two
    // blanks inside the quotes are kept.
    PInstructionList records = ParseStrict(*interpreter, "\tset \t x   \"a  b\"  ");
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0]->arguments.GetCount(), 2);
    EXPECT_STREQ(records[0]->arguments.GetAt(1).GetText(), "\"a  b\"");
}

TEST_F(PInterpreterParseTest, IfElseIfElseChainIsFiveRecords) {
    // Four lines give five records, because a branch end is put in before the else_if. If the
    // first condition holds, record 1 jumps to 5, past the chain. If it fails, the run goes to the
    // else_if at 2, and from there to 3 when it holds or to 4, behind the else, when it fails. The
    // else at 3 is met only by a branch that is finished, so it leads out to 5.
    PInstructionList records = ParseStrict(*interpreter, "if talking\nelse_if locked\nelse\nend\n");
    ExpectTargets(records, {{kKeywordIf, 1, 2},
                            {kKeywordBranchEnd, 5, 5},
                            {kKeywordElseIf, 3, 4},
                            {kKeywordElse, 5, 5},
                            {kKeywordEnd, -1, 5}});
    // The added record has no line in the script, and the else_if after it keeps its own line
    // number.
    EXPECT_EQ(records[1]->line, -1);
    EXPECT_EQ(records[2]->line, 1);
}

TEST_F(PInterpreterParseTest, EmptyBranchJumpsToItsBranchEnd) {
    // With no else to go to, a failing else_if leaves the chain: its elseTo is 5, the index behind
    // the end.
    PInstructionList records = ParseStrict(*interpreter, "if talking\nelse_if locked\nquit\nend");
    ExpectTargets(records, {{kKeywordIf, 1, 2},
                            {kKeywordBranchEnd, 5, 5},
                            {kKeywordElseIf, 3, 5},
                            {-1, -1, -1},
                            {kKeywordEnd, -1, 5}});
}

TEST_F(PInterpreterParseTest, ReturnJumpsPastTheLastRecord) {
    PInstructionList records =
        ParseStrict(*interpreter,
                    "if talking\nreturn\nelse_if locked\nquit\nelse_if mouse\nquit\nend\nreturn 1");
    // Eight lines and two added branch ends make ten records. A return jumps to 10, the final
    // count, so its target can be known only once the records after it are there.
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[1]->keyword, kKeywordReturn);
    EXPECT_EQ(records[1]->jumpTo, 10);
    EXPECT_EQ(records[9]->jumpTo, 10);
    EXPECT_EQ(records[9]->elseTo, -1);
}

TEST_F(PInterpreterParseTest, LoopTargets) {
    PInstructionList records =
        ParseStrict(*interpreter, "while talking\nif locked\nbreak\nend\ncontinue\nend\nquit");
    // The break at 2 lies inside an if but leaves the loop around it, to 6. The end at 3 closes
    // the if and goes on to 4, while the end at 5 closes the loop and leads back to the while at
    // 0, as does the continue.
    ExpectTargets(records, {{kKeywordWhile, 1, 6},
                            {kKeywordIf, 2, 4},
                            {kKeywordBreak, 6, 6},
                            {kKeywordEnd, -1, 4},
                            {kKeywordContinue, 0, -1},
                            {kKeywordEnd, -1, 0},
                            {-1, -1, -1}});
}

TEST_F(PInterpreterParseTest, LinkingErrorsNameTheirLine) {
    const ERROR_CASE cases[] = {
        {"if talking\nelse\nelse\nend", 2},
        {"while talking\nelse\nend", 1},
        {"while talking\nelse_if locked\nend", 1},
        {"quit\nend", 1},
        {"break", 0},
        {"if talking\ncontinue\nend", 1},
        {"if talking\nquit\n\n", 1},
        {"else_if talking", 0},
        {"quit\nIF talking", 1},
    };
    for (const ERROR_CASE& test : cases) {
        SCOPED_TRACE(test.script);
        PInstructionList records;
        // Starts at the value that means no error, so a failure that sets no line is noticed.
        int errorLine = -1;
        EXPECT_FALSE(interpreter->Parse(records, SString(test.script), errorLine, false));
        EXPECT_EQ(errorLine, test.errorLine);
    }
}

TEST_F(PInterpreterParseTest, TheGamesRecordsKeepCommentLinesAndBlameNoLineForAnOpenBlock) {
    PInstructionList records;
    int errorLine = 0;
    ASSERT_TRUE(interpreter->ParseForGame(
        records, SString("if talking\n  // why \n\nquit // bye\nend"), errorLine));
    EXPECT_EQ(errorLine, -1);
    // The comment line takes a record of its own, at index 1, and the blank line does not. Targets
    // count it: the if goes to 4 when it fails.
    ExpectTargets(records, {{kKeywordIf, 1, 4}, {-1, -1, -1}, {-1, -1, -1}, {kKeywordEnd, -1, 4}});
    EXPECT_EQ(records[1]->line, 1);
    // A comment record has neither a function nor arguments, so code that runs the records must
    // check the index before it looks up a function.
    EXPECT_EQ(records[1]->functionIndex, -1);
    EXPECT_EQ(records[1]->arguments.GetCount(), 0);
    EXPECT_STREQ(records[2]->functionName.GetText(), "quit");

    const ERROR_CASE cases[] = {
        {"if talking\nquit\n\n", -1}, {"while talking\nif locked\nend", -1},
        {"if talking\n// note", -1},  {"if talking\nelse\n// note\nelse\nend", 3},
        {"// note\nend", 1},          {"quit\n// note\nfoo bar", 2},
    };
    for (const ERROR_CASE& test : cases) {
        SCOPED_TRACE(test.script);
        PInstructionList failed;
        EXPECT_FALSE(interpreter->ParseForGame(failed, SString(test.script), errorLine));
        EXPECT_EQ(errorLine, test.errorLine);
    }
}

TEST_F(PInterpreterParseTest, NestingIsBounded) {
    const int deepest = PInterpreter::kMaxNesting;
    // Exactly the allowed depth parses, with one record for each opener and each end.
    PInstructionList records =
        ParseStrict(*interpreter, Repeat("while talking\n", deepest) + Repeat("end\n", deepest));
    EXPECT_EQ(records.size(), size_t(2 * deepest));

    PInstructionList deeper;
    int errorLine = -1;
    std::string script = Repeat("while talking\n", deepest + 1) + Repeat("end\n", deepest + 1);
    EXPECT_FALSE(interpreter->Parse(deeper, SString(script), errorLine, false));
    // Lines count from 0, so line deepest holds the first opener that is one too many.
    EXPECT_EQ(errorLine, deepest);
}

TEST_F(PInterpreterParseTest, ThreadsParseAlike) {
    std::string script;
    for (int i = 0; i < 50; i++)
        script +=
            "if talking\nset x 1\nelse_if locked\nwhile mouse\nbreak\nend\nelse\nreturn\nend\n";
    PInstructionList expected = ParseStrict(*interpreter, script);
    // Sized at once and not resized afterwards, because each thread holds a reference to its own
    // element.
    std::vector<PInstructionList> results(4);
    std::vector<std::thread> threads;
    for (PInstructionList& result : results)
        threads.emplace_back([&] {
            // Each thread has its own errorLine and result; only the interpreter and the script
            // text are shared, and both are just read.
            int errorLine = 0;
            for (int turn = 0; turn < 5; turn++) {
                // Cleared before each turn, so the comparison sees the records of the last turn
                // alone.
                result.clear();
                interpreter->Parse(result, SString(script.c_str()), errorLine, false);
            }
        });
    // The threads must be done before their results are read below.
    for (std::thread& thread : threads)
        thread.join();
    for (const PInstructionList& result : results) {
        ASSERT_EQ(result.size(), expected.size());
        for (size_t i = 0; i < result.size(); i++) {
            EXPECT_EQ(result[i]->keyword, expected[i]->keyword);
            EXPECT_EQ(result[i]->functionIndex, expected[i]->functionIndex);
            EXPECT_EQ(result[i]->jumpTo, expected[i]->jumpTo);
            EXPECT_EQ(result[i]->elseTo, expected[i]->elseTo);
            EXPECT_STREQ(result[i]->arguments.Join(" ").GetText(),
                         expected[i]->arguments.Join(" ").GetText());
        }
    }
}

TEST_F(PInterpreterParseTest, AnyBytesNeverCrash) {
    std::string bytes;
    // All 256 byte values, including zero, both line break characters and the quote.
    for (int i = 0; i < 256; i++)
        bytes += char(i);
    bytes += "\"\r\r\n\"\"";
    SString text;
    // The length is passed because the first byte is zero, where a text read as a C string would
    // end.
    text.SetN(bytes.data(), int(bytes.size()));
    for (bool keepComments : {false, true}) {
        PInstructionList records;
        // A value that neither mode is expected to give, so both have to set it.
        int errorLine = -2;
        bool parsed = interpreter->Parse(records, text, errorLine, keepComments);
        // Strict parsing fails on the very first line; with comments kept, unreadable lines become
        // text and the parse succeeds.
        EXPECT_EQ(parsed, keepComments);
        EXPECT_EQ(errorLine, keepComments ? -1 : 0);
    }
}

TEST_F(PInterpreterParseTest, HugeScriptsFailWithALineOrKeepEveryLine) {
    const int lines = 100000;
    const std::string nested = Repeat("while talking\n", lines);
    const std::string longLine = "alert \"" + std::string(10 << 20, 'a') + "\"\nset x \"open\n";
    struct HUGE_CASE {
        const char* what;
        // A reference, so the large texts are not copied into the table; both strings outlive it.
        const std::string& script;
        int errorLine;
        size_t kept;
    };
    const HUGE_CASE cases[] = {
        {"nested openers", nested, PInterpreter::kMaxNesting, size_t(lines)},
        {"a 10 MB line, then an open quote", longLine, 1, 2},
    };
    for (const HUGE_CASE& test : cases) {
        SCOPED_TRACE(test.what);
        PInstructionList strict;
        int errorLine = -1;
        EXPECT_FALSE(interpreter->Parse(strict, SString(test.script), errorLine, false));
        EXPECT_EQ(errorLine, test.errorLine);
        PInstructionList kept;
        // With comments kept, neither the nesting limit nor the open quote fails the parse, and no
        // line is dropped: 100000 records for the openers, 2 for the long text.
        EXPECT_TRUE(interpreter->Parse(kept, SString(test.script), errorLine, true));
        EXPECT_EQ(kept.size(), test.kept);
    }
}
