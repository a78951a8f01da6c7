/*
 * Checks how PInstruction::ParseLine judges and splits a single script line. The first table asks
 * only whether a line is valid; the other tests look at the fields a valid line leaves behind,
 * namely keyword, function, arguments and return value. Each record is built on the interpreter
 * that the suite shares, whose tables tell keywords, functions and plain words apart.
 */
#include <gtest/gtest.h>

#include "InterpreterFixture.h"
#include "script/PInstruction.h"

namespace {

struct LINE_CASE {
    const char* line;
    bool valid;
};

using PInstructionTest = InterpreterTest;

} // namespace

TEST_F(PInstructionTest, LinesOfEachForm) {
    // The counts follow the function's parameters: lerp needs four arguments, so "lerp x 1 2" with
    // three fails, while set takes two or more. A # reference is accepted by success and unstarted
    // but not by set. After return a function name is a call and an unknown word such as abc is a
    // value, but a keyword is refused.
    const LINE_CASE cases[] = {
        // Condition keywords need a function after them.
        {"if", false},
        {"if foo", false},
        {"if talking", true},
        {"while_not locked", true},
        {"else_if talking 1", false},
        // Keywords that stand alone.
        {"else", true},
        {"else x", false},
        {"end", true},
        {"end talking", false},
        {"break", true},
        {"continue x", false},
        // return alone, with one value, or with a call.
        {"return", true},
        {"return 5", true},
        {"return \"a b\"", true},
        {"return abc", true},
        {"return talking", true},
        {"return 1 2", false},
        {"return end", false},
        // Quoted strings.
        {"set x \"a\"\"b\"", true},
        {"set x \"\"", true},
        {"set x \"ab", false},
        {"set x a\"b\"", false},
        // Numbers.
        {"set x -5", true},
        {"set x .5", true},
        {"set x -0.25", true},
        {"set x 5.", false},
        {"set x -", false},
        {"set x 1-2", false},
        {"set x a.b.c", false},
        // References.
        {"show S_HOME.DOOR", true},
        {"set x $v", true},
        {"set x &v", true},
        {"set x @v", true},
        {"set x $", false},
        {"set x #box", false},
        {"success #box", true},
        {"unstarted #a #b", true},
        {"set x *", true},
        // Argument counts.
        {"add x", false},
        {"add x 1", true},
        {"add x 1 2", false},
        {"set x 1 2 3", true},
        {"equal 1 2 3 4", true},
        {"keyboard A B C", true},
        {"stop_sound", true},
        {"stop_sound \"a\" \"b\"", true},
        {"quit now", false},
        {"lerp x 1 2 3", true},
        {"lerp x 1 2", false},
        // Names are matched exactly; names and keywords are never arguments.
        {"IF talking", false},
        {"Set x 1", false},
        {"set x talking", false},
        {"set x if", false},
        {"talking if", false},
        {"frobnicate 1", false},
    };
    for (const LINE_CASE& test : cases) {
        SCOPED_TRACE(test.line);
        // A new record for each line, so nothing read from an earlier line can affect the result.
        PInstruction record(interpreter.get());
        EXPECT_EQ(record.ParseLine(SString(test.line)), test.valid);
    }
}

TEST_F(PInstructionTest, FieldsOfACall) {
    PInstruction record(interpreter.get());
    // The keyword is taken off first and the rest is read as a call: if_not, then success with one
    // argument.
    ASSERT_TRUE(record.ParseLine("if_not success #puzzle"));
    EXPECT_EQ(record.keyword, kKeywordIfNot);
    EXPECT_STREQ(record.keywordText.GetText(), "if_not");
    EXPECT_STREQ(record.functionName.GetText(), "success");
    // The index is the function's place in the interpreter's table, so it can be handed to
    // GetFunction.
    EXPECT_EQ(record.functionIndex, interpreter->FindFunction("success"));
    // Comes from the function that was called; it is what lets #puzzle pass as an argument.
    EXPECT_TRUE(record.allowsBoxRefs);
    ASSERT_EQ(record.arguments.GetCount(), 1);
    EXPECT_STREQ(record.arguments.GetAt(0).GetText(), "#puzzle");
}

TEST_F(PInstructionTest, QuotedArgumentKeepsItsQuotes) {
    PInstruction record(interpreter.get());
    // The blanks inside the quotes do not split the argument, and a doubled quote does not end it.
    // Two arguments result: the quoted text and $x.
    ASSERT_TRUE(record.ParseLine("alert \"say \"\"hi\"\" now\" $x"));
    ASSERT_EQ(record.arguments.GetCount(), 2);
    // Stored as written, with the outer quotes and the doubled inner ones; whoever needs the plain
    // text has to unquote it.
    EXPECT_STREQ(record.arguments.GetAt(0).GetText(), "\"say \"\"hi\"\" now\"");
    EXPECT_STREQ(record.arguments.GetAt(1).GetText(), "$x");
}

TEST_F(PInstructionTest, ReturnValueOfAnyForm) {
    PInstruction record(interpreter.get());
    ASSERT_TRUE(record.ParseLine("return \"two words\""));
    EXPECT_EQ(record.keyword, kKeywordReturn);
    // A plain value goes to returnValue, quotes included, and functionName stays empty.
    EXPECT_STREQ(record.returnValue.GetText(), "\"two words\"");
    EXPECT_TRUE(record.functionName.IsEmpty());
}
