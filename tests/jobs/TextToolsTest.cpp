/*
 * Checks two command-line tools, one replacing texts in a file and one setting values in a JSON
 * document. Both are given the whole line: the option, the path, then pairs of old and new text or
 * of JSON path and value. The tests write a file, run the tool on such a line and compare the
 * bytes. Where bytes alone cannot tell whether a file was written again, they compare inode
 * numbers, which differ once a new file has taken the old one's place.
 */
#include "jobs/TextTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/jobs/JobTree.h"

namespace {

class TextToolsTest : public JobTree {};

using Words = std::vector<std::string>;

} // namespace

TEST_F(TextToolsTest, ReplaceWorksPairByPairOnTheWholeFile) {
    struct CASE {
        const char* name;
        std::string text;
        Words pairs;
        std::string expected;
        bool rewritten;
    };
    // Pairs run one after the other over the whole text: cat with c to b gives bat, which the pair
    // bat to rat turns into rat. Text just put in is not searched again by the same pair, so a-a
    // with a to aa ends as aa-aa. The strings with a zero byte are built with their length, 5, or
    // they would end at that byte.
    const CASE cases[] = {
        {"a partner-less last text is deleted", "a b c abc", {"a", "b", "c"}, "b b  bb", true},
        {"a new text holding the old one", "a-a", {"a", "aa"}, "aa-aa", true},
        {"later pairs see earlier results", "cat", {"c", "b", "bat", "rat"}, "rat", true},
        {"case counts", "Abc abc", {"abc", "x"}, "Abc x", true},
        {"an empty old text", "abc", {"", "x"}, "abc", true},
        {"no match is still written", "abc", {"z", "y"}, "abc", true},
        {"any bytes",
         std::string("\0a\xff\r\n", 5),
         {"a", "\x95"},
         std::string("\0\x95\xff\r\n", 5),
         true},
        {"no pair", "abc", {}, "abc", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFile("file.txt", c.text);
        const ino_t before = InodeOf("file.txt");
        std::vector<std::string> line = {"-replace", Path("file.txt")};
        line.insert(line.end(), c.pairs.begin(), c.pairs.end());
        SStringArray arguments;
        for (const std::string& word : line)
            arguments.Add(word.c_str());
        EXPECT_TRUE(ReplaceInFile(arguments));
        EXPECT_EQ(ReadFile("file.txt"), c.expected);
        EXPECT_EQ(InodeOf("file.txt") != before, c.rewritten);
    }
}

TEST_F(TextToolsTest, ReplaceFailsOnAFileItCannotReadOrWrite) {
    EXPECT_FALSE(ReplaceInFile(CommandLine({"-replace", Path("missing.txt"), "a", "b"})));
    EXPECT_FALSE(OsExists("missing.txt"));
    // With no pair there is nothing to replace, and the missing file is not an error.
    EXPECT_TRUE(ReplaceInFile(CommandLine({"-replace", Path("missing.txt")})));
    MakeFolder("locked");
    MakeFile("locked/file.txt", "aaaaaaaaaa");
    MakeReadOnly("locked");
    {
        WritesFail refused;
        EXPECT_FALSE(ReplaceInFile(CommandLine({"-replace", Path("locked\\file.txt"), "a", "b"})));
    }
    EXPECT_EQ(ReadFile("locked/file.txt"), "aaaaaaaaaa");
}

// A JSON path is keys and array indexes parted by spaces: items 0 name is the name in the first
// item. Values go in as strings, so true becomes "no", while untouched numbers stay numbers. The
// result is laid out anew with tabs and CR LF.
TEST_F(TextToolsTest, JsonSetsTheScalarsAtThePathsAsStrings) {
    const std::string document =
        R"({"version":3,"name":"game","items":[{"name":"a","size":1},{"name":"b"}],"flags":{"on":true}})";
    struct CASE {
        const char* name;
        Words pairs;
        std::string expected; // empty: the file stays byte for byte
    };
    // items 5 lies past the two items, and name extra goes on below a string; such paths are
    // passed over and the call still succeeds.
    const CASE cases[] = {
        {"a number becomes a string",
         {"version", "4"},
         "{\r\n\t\"version\": \"4\",\r\n\t\"name\": \"game\",\r\n\t\"items\": "
         "[\r\n\t\t{\r\n\t\t\t\"name\": "
         "\"a\",\r\n\t\t\t\"size\": 1\r\n\t\t},\r\n\t\t{\r\n\t\t\t\"name\": "
         "\"b\"\r\n\t\t}\r\n\t],\r\n\t\"flags\": "
         "{\r\n\t\t\"on\": true\r\n\t}\r\n}"},
        {"three tokens reach into an array",
         {"items 0 name", "z", "flags on", "no"},
         "{\r\n\t\"version\": 3,\r\n\t\"name\": \"game\",\r\n\t\"items\": "
         "[\r\n\t\t{\r\n\t\t\t\"name\": "
         "\"z\",\r\n\t\t\t\"size\": 1\r\n\t\t},\r\n\t\t{\r\n\t\t\t\"name\": "
         "\"b\"\r\n\t\t}\r\n\t],\r\n\t\"flags\": "
         "{\r\n\t\t\"on\": \"no\"\r\n\t}\r\n}"},
        {"unknown paths", {"missing", "1", "items 5 name", "x", "name extra", "y"}, ""},
        {"paths ending at an object or an array", {"flags", "1", "items", "2"}, ""},
        {"no pair", {}, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFile("game.json", document);
        const ino_t before = InodeOf("game.json");
        std::vector<std::string> line = {"-json", Path("game.json")};
        line.insert(line.end(), c.pairs.begin(), c.pairs.end());
        SStringArray arguments;
        for (const std::string& word : line)
            arguments.Add(word.c_str());
        EXPECT_TRUE(SetJsonValues(arguments));
        if (c.expected.empty()) {
            EXPECT_EQ(ReadFile("game.json"), document);
            // The same bytes written again would pass the check above, so the inode shows that the
            // file was left alone.
            EXPECT_EQ(InodeOf("game.json"), before);
        } else {
            EXPECT_EQ(ReadFile("game.json"), c.expected);
        }
    }
}

TEST_F(TextToolsTest, JsonFailsOnAFileItCannotReadOrParse) {
    MakeFile("broken.json", "{\"a\": [1, ");
    EXPECT_FALSE(SetJsonValues(CommandLine({"-json", Path("broken.json"), "a 0", "x"})));
    EXPECT_EQ(ReadFile("broken.json"), "{\"a\": [1, ");
    EXPECT_FALSE(SetJsonValues(CommandLine({"-json", Path("missing.json"), "a", "x"})));
    EXPECT_FALSE(OsExists("missing.json"));
}
