/*
 * Checks the tables an interpreter builds for itself: functions, keywords and help texts. A name
 * is looked up to get an index, and that index reads the matching record, so names and records
 * must stay in step. The functions are compared with the built-in rows they come from, and the
 * argument counts are tried out with real lines through PInstruction.
 */
#include <gtest/gtest.h>

#include "InterpreterFixture.h"
#include "script/BUILTIN_FUNCTION.h"
#include "script/PFunctionInfo.h"
#include "script/ParamKinds.h"

namespace {

// The number of arguments a call must have, and the number of parameters listed, where a repeating
// one counts once.
struct REPEAT_CASE {
    const char* name;
    int required;
    int parameters;
};

using PInterpreterTableTest = InterpreterTest;

} // namespace

TEST_F(PInterpreterTableTest, SortedNamesParallelToTheirRecords) {
    const SStringArray& names = interpreter->GetFunctionNames();
    ASSERT_EQ(interpreter->GetFunctionCount(), 285);
    // The loop reads names and records by the same index, so both counts must agree first.
    ASSERT_EQ(names.GetCount(), 285);
    for (int i = 0; i < names.GetCount(); i++) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(interpreter->GetFunction(i).name.GetText(), names.GetAt(i).GetText());
        if (i > 0) {
            // Strictly ascending, which also rules out a name that is listed twice.
            EXPECT_LT(names.GetAt(i - 1).Compare(names.GetAt(i)), 0);
        }
        EXPECT_EQ(interpreter->FindFunction(names.GetAt(i).GetText()), i);
    }
    // The runtime reads these indices.
    EXPECT_EQ(interpreter->FindFunction("add"), 0);
    // Indices follow the sorted order, so a new function shifts all names after it: one that sorts
    // before old_scene would move it from 142 to 143.
    EXPECT_EQ(interpreter->FindFunction("old_scene"), 142);
    EXPECT_EQ(interpreter->FindFunction("write_game_value"), 284);
}

TEST_F(PInterpreterTableTest, NamesAreMatchedExactly) {
    EXPECT_GE(interpreter->FindFunction("set"), 0);
    EXPECT_EQ(interpreter->FindFunction("Set"), -1);
    EXPECT_EQ(interpreter->FindFunction("SET"), -1);
    // The beginning of a name is no match; a miss gives -1, which must not be used as an index.
    EXPECT_EQ(interpreter->FindFunction("se"), -1);
    EXPECT_EQ(interpreter->FindKeyword("else_if"), kKeywordElseIf);
    EXPECT_EQ(interpreter->FindKeyword("Else"), -1);
}

TEST_F(PInterpreterTableTest, KeywordsInCodeOrder) {
    // The position in this array is the keyword's code. The display form replaces underscores with
    // blanks, as else_if_not becomes "else if not". The branch end that the parser adds is not
    // among them, as it is not a word of a script.
    const char* forms[] = {"break", "continue", "else",   "else if", "else if not", "end",
                           "if",    "if not",   "return", "while",   "while not"};
    const SStringArray& keywords = interpreter->GetKeywords();
    ASSERT_EQ(keywords.GetCount(), 11);
    for (int code = 0; code < keywords.GetCount(); code++) {
        SCOPED_TRACE(code);
        EXPECT_EQ(interpreter->FindKeyword(keywords.GetAt(code).GetText()), code);
        EXPECT_STREQ(interpreter->GetDisplayForms().GetAt(code).GetText(), forms[code]);
    }
}

TEST_F(PInterpreterTableTest, RecordsFollowTheTable) {
    for (const BUILTIN_FUNCTION& row : BuiltinFunctions()) {
        SCOPED_TRACE(row.name);
        int index = interpreter->FindFunction(row.name);
        ASSERT_GE(index, 0);
        const PFunctionInfo& function = interpreter->GetFunction(index);
        // Stops here on a mismatch, because the loop below indexes both parameter lists with one
        // counter.
        ASSERT_EQ(function.GetParamCount(), row.GetParamCount());
        for (int i = 0; i < function.GetParamCount(); i++) {
            EXPECT_EQ(function.parameters[size_t(i)].kind, row.params[size_t(i)].kind);
            EXPECT_EQ(function.parameters[size_t(i)].flags, row.params[size_t(i)].flags);
            // Optional parameters follow the required ones; only the last repeats.
            bool required = i < function.requiredCount;
            bool last = i + 1 == function.GetParamCount();
            // The optional flag must be clear exactly for the first requiredCount parameters, so a
            // plain comparison of counts can decide whether a call has enough arguments.
            EXPECT_EQ(!(function.parameters[size_t(i)].flags & kParamOptional), required);
            if (!last) {
                EXPECT_FALSE(function.parameters[size_t(i)].flags & kParamRepeatable);
            }
        }
    }
}

TEST_F(PInterpreterTableTest, RequiredCountsAndFlags) {
    const PFunctionInfo& lerp = interpreter->GetFunction(interpreter->FindFunction("lerp"));
    EXPECT_EQ(lerp.requiredCount, 4);
    EXPECT_STREQ(lerp.displayName.GetText(), "lerp");
    const PFunctionInfo& has = interpreter->GetFunction(interpreter->FindFunction("has"));
    // The same kind and flags that the completion list test uses for its "has" case.
    EXPECT_EQ(has.parameters[1].flags, 30);
    EXPECT_EQ(has.parameters[1].kind, kKindObject);
    const PFunctionInfo& stopSound =
        interpreter->GetFunction(interpreter->FindFunction("stop_sound"));
    EXPECT_STREQ(stopSound.displayName.GetText(), "stop sound");
}

TEST_F(PInterpreterTableTest, RepeatableTailsTakeAnyNumber) {
    // The only parameter of stop_sound is both optional and repeatable, so it needs 0 arguments
    // but lists 1 parameter.
    const REPEAT_CASE cases[] = {
        {"set", 2, 2}, {"equal", 2, 2}, {"keyboard", 1, 1}, {"stop_sound", 0, 1}};
    for (const REPEAT_CASE& test : cases) {
        SCOPED_TRACE(test.name);
        const PFunctionInfo& function =
            interpreter->GetFunction(interpreter->FindFunction(test.name));
        EXPECT_EQ(function.requiredCount, test.required);
        EXPECT_EQ(function.GetParamCount(), test.parameters);
        EXPECT_TRUE(function.IsRepeatable());
        SString line(test.name);
        for (int arguments = 0; arguments < 12; arguments++) {
            PInstruction record(interpreter.get());
            // The line has as many arguments as the counter says, since one is added after each
            // check. For set, 0 and 1 fail and 2 to 11 pass.
            EXPECT_EQ(record.ParseLine(line), arguments >= test.required) << arguments;
            line += " 1";
        }
    }
}

TEST(PInterpreterHelp, FoundOnlyUnderTheExactName) {
    // An interpreter of its own, because SetHelp changes it and the one in the fixture is shared
    // by a whole suite.
    PInterpreter interpreter;
    EXPECT_TRUE(interpreter.GetHelp("set").IsEmpty());
    interpreter.SetHelp("set", "Stores a value.");
    // The first text given for a name stays, so the order of the calls matters.
    interpreter.SetHelp("set", "A second line is ignored.");
    EXPECT_STREQ(interpreter.GetHelp("set").GetText(), "Stores a value.");
    // A name without help gives an empty text, and so does one that differs in case or is cut
    // short.
    EXPECT_TRUE(interpreter.GetHelp("Set").IsEmpty());
    EXPECT_TRUE(interpreter.GetHelp("se").IsEmpty());
}
