/*
 * Checks the records CompileScript writes for a script text and the log lines it leaves when it
 * refuses one. The output is a two-byte record count and then the records: two jumps, a keyword, a
 * return value, a function, an argument count and the arguments. Parsing faults stop before the
 * first byte, while an unknown box name is met during writing and leaves the bytes so far. The
 * last tests cover a scope without a scenario, the limit of 255 arguments and use from several
 * threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ScriptScenario.h"
#include "builder/compilers/CompileScript.h"
#include "core/io/SMem.h"

using namespace std::string_literals;

namespace {

// The value 0xFFFF stands for no jump; plain calls and comments have it in both places.
const std::string kNoJumps = U16(0xFFFF) + U16(0xFFFF);
const std::string kNoKeyword = U8(0xFF);
const std::string kNoFunction = U16(0);

} // namespace

class CompileScriptTest : public ScriptScenario {
protected:
    std::string Compile(const std::string& text, bool& ok) {
        SMem stream;
        ok = CompileScript(Scope(), stream, text.c_str());
        return StreamBytes(stream);
    }
};

TEST_F(CompileScriptTest, WritesOneRecordPerInstruction) {
    struct CASE {
        const char* what;
        std::string script;
        std::string bytes;
    };
    // Jumps are record indexes, and one equal to the record count leads past the end, as the 1 in
    // the single record of return 1. An else_if takes two records: in the linked blocks, record 1
    // leads to the end at 5 and record 2 holds the condition. The if at record 0 therefore has 1
    // as its first jump and 2 as its second. Blank lines get no record.
    const CASE cases[] = {
        {"empty", "", U16(0)},
        {"blank lines", "\n  \t\r\n", U16(0)},
        {"comment", "// note", U16(1) + kNoJumps + kNoKeyword + Z("") + kNoFunction + U8(0)},
        {"set, blank, comment, set", "set $x 1\n\n  // a note\nset $y 2",
         U16(3) + kNoJumps + kNoKeyword + Z("") + Function("set") + U8(2) + Z("$x") + Z("1") +
             kNoJumps + kNoKeyword + Z("") + kNoFunction + U8(0) + kNoJumps + kNoKeyword + Z("") +
             Function("set") + U8(2) + Z("$y") + Z("2")},
        // Jump targets count the comment's record.
        {"comment in a block", "if talking\n// why\nend",
         U16(3) + U16(1) + U16(3) + U8(6) + Z("") + Function("talking") + U8(0) + kNoJumps +
             kNoKeyword + Z("") + kNoFunction + U8(0) + U16(0xFFFF) + U16(3) + U8(5) + Z("") +
             kNoFunction + U8(0)},
        {"plain call", "quit", U16(1) + kNoJumps + kNoKeyword + Z("") + Function("quit") + U8(0)},
        {"unset argument", "alert *",
         U16(1) + kNoJumps + kNoKeyword + Z("") + Function("alert") + U8(1) + Z("")},
        {"arguments as typed", "set $x \"a  b\" 3 // note",
         U16(1) + kNoJumps + kNoKeyword + Z("") + Function("set") + U8(3) + Z("$x") +
             Z("\"a  b\"") + Z("3")},
        {"return value", "return 1",
         U16(1) + U16(1) + U16(0xFFFF) + U8(8) + Z("1") + kNoFunction + U8(0)},
        {"linked blocks", "if talking\nelse_if locked\nelse\nend\n",
         U16(5) + U16(1) + U16(2) + U8(6) + Z("") + Function("talking") + U8(0) + U16(5) + U16(5) +
             U8(11) + Z("") + kNoFunction + U8(0) + U16(3) + U16(4) + U8(3) + Z("") +
             Function("locked") + U8(0) + U16(5) + U16(5) + U8(2) + Z("") + kNoFunction + U8(0) +
             U16(0xFFFF) + U16(5) + U8(5) + Z("") + kNoFunction + U8(0)},
        {"puzzle by name", "resolved #door #GATE",
         U16(1) + kNoJumps + kNoKeyword + Z("") + Function("resolved") + U8(2) + Z("7") + Z("8")},
        {"any kind for resolved", "resolved #intro",
         U16(1) + kNoJumps + kNoKeyword + Z("") + Function("resolved") + U8(1) + Z("9")},
        {"started takes the sequence start", "started #intro",
         U16(1) + kNoJumps + kNoKeyword + Z("") + Function("started") + U8(1) + Z("9")},
        {"playing takes the sequence start", "playing #intro",
         U16(1) + kNoJumps + kNoKeyword + Z("") + Function("playing") + U8(1) + Z("9")},
        {"ended takes the sequence end", "ended #intro",
         U16(1) + kNoJumps + kNoKeyword + Z("") + Function("ended") + U8(1) + Z("11")},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        EXPECT_EQ(Compile(c.script, ok), c.bytes);
        EXPECT_TRUE(ok);
    }
    // The log is not emptied between the cases, so one check at the end covers them all.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CompileScriptTest, FailuresLogTheScriptsLines) {
    struct CASE {
        const char* what;
        std::string script;
        std::string line;
        // What stays written before the failure.
        std::string bytes;
    };
    const std::string quit = kNoJumps + kNoKeyword + Z("") + Function("quit") + U8(0);
    const CASE cases[] = {
        {"first line", "foo bar\nquit", "ERROR: instruction not valid at line 0\r\n\tfoo bar", ""},
        {"later line", "quit\r\n\r\nfoo bar\nquit",
         "ERROR: instruction not valid at line 2\r\n\tfoo bar", ""},
        // A block left open is no one line's fault.
        {"open block", "if talking\nquit\n\n", "ERROR: instruction not valid", ""},
        {"open block after a comment", "if talking\n// note", "ERROR: instruction not valid", ""},
        {"end outside a block", "// note\nquit\n\nend\nquit",
         "ERROR: instruction not valid at line 3\r\n\tend", ""},
        {"else twice", "if talking\r\nelse\r\n// note\r\nelse\r\nend",
         "ERROR: instruction not valid at line 3\r\n\telse", ""},
        {"puzzle as sequence", "quit\n\n  started #door\n",
         "ERROR: #door was not found\r\n\tquit\r\n\t  started #door",
         U16(2) + quit + kNoJumps + kNoKeyword + Z("") + Function("started") + U8(1)},
        {"sequence end as start", "playing #outro",
         "ERROR: #outro was not found\r\n\tplaying #outro",
         U16(1) + kNoJumps + kNoKeyword + Z("") + Function("playing") + U8(1)},
        {"star as a box", "resolved *", "ERROR: * was not found\r\n\tresolved *",
         U16(1) + kNoJumps + kNoKeyword + Z("") + Function("resolved") + U8(1)},
        {"second argument", "unresolved #door #none",
         "ERROR: #none was not found\r\n\tunresolved #door #none",
         U16(1) + kNoJumps + kNoKeyword + Z("") + Function("unresolved") + U8(2) + Z("7")},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        log.lines.clear();
        bool ok = true;
        EXPECT_EQ(Compile(c.script, ok), c.bytes);
        EXPECT_FALSE(ok);
        EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
    }
}

TEST_F(CompileScriptTest, WithoutAScenarioEveryBoxIsMissing) {
    SMem stream;
    // The null takes the place of the board. It matters once a box is named: quit still compiles,
    // while #door is reported as not found.
    const SCRIPT_SCOPE scope{*language, nullptr, log};
    EXPECT_TRUE(CompileScript(scope, stream, "quit"));
    EXPECT_FALSE(CompileScript(scope, stream, "resolved #door"));
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"ERROR: #door was not found\r\n\tresolved #door"});
}

TEST_F(CompileScriptTest, MoreArgumentsThanAByteHoldsAreRefused) {
    // The variable and 254 values: 255 arguments.
    std::string values;
    for (int i = 0; i < 254; i++)
        values += " 1";
    bool ok = false;
    // Record count 2, jumps 4, keyword 1, empty return value 1, function 2, argument count 1, $x
    // with its ending zero 3, and 254 values of two bytes: 522 in all.
    EXPECT_EQ(Compile("set $x" + values, ok).size(), 2 + 4 + 1 + 1 + 2 + 1 + 3 + 254 * 2u);
    EXPECT_TRUE(ok);
    // One more value makes 256 arguments, which a one-byte count cannot hold. The script is
    // refused before writing starts, so not even the quit in front of it is in the stream.
    EXPECT_EQ(Compile("quit\nset $x" + values + " 1", ok), "");
    EXPECT_FALSE(ok);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("ERROR: instruction not valid at line 1\r\n\tset $x 1 1", 0), 0u);
}

TEST_F(CompileScriptTest, ThreadsCompileTheSameRecords) {
    constexpr int kScriptCount = 200;
    constexpr int kThreadCount = 7;
    std::vector<std::string> scripts;
    // The scripts differ in their numbers and in the length of a text, 0 to 6 letters, so records
    // mixed up between threads would change the bytes.
    for (int i = 0; i < kScriptCount; i++)
        scripts.push_back("if resolved #door\nset $n" + std::to_string(i) + " " +
                          std::to_string(i) + "\nelse_if started #intro\nalert \"" +
                          std::string(size_t(i % 7), 'x') + "\"\nend\nreturn " + std::to_string(i));
    auto compileAll = [&](std::string& out) {
        // The language and the board are shared by the threads, while the log and the stream
        // belong to this one call.
        ScenarioLog quiet;
        const SCRIPT_SCOPE scope{*language, &Board(), quiet};
        SMem stream;
        for (const std::string& script : scripts)
            EXPECT_TRUE(CompileScript(scope, stream, script.c_str()));
        out = StreamBytes(stream);
    };
    std::string alone;
    compileAll(alone);
    std::vector<std::string> written(kThreadCount);
    std::vector<std::thread> threads;
    // The vector has its full size before the threads start, so the strings they write to stay in
    // place. The index is copied because the loop goes on changing it.
    for (int t = 0; t < kThreadCount; t++)
        threads.emplace_back([&, t] { compileAll(written[size_t(t)]); });
    for (std::thread& thread : threads)
        thread.join();
    // Keeps the comparison below from passing on results that are equal but nearly empty.
    EXPECT_GT(alone.size(), size_t(kScriptCount) * 20);
    for (int t = 0; t < kThreadCount; t++)
        EXPECT_EQ(written[size_t(t)], alone) << "thread " << t;
}
