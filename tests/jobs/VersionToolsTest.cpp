/*
 * Checks three version tools: one copies the version defined in a header into a resource script,
 * one puts the Unity version into the first line of a changelog, and one takes that version from
 * the path of the editor. The fixture's helpers run the first two on files the tests have just
 * made, and tables pair each input with the bytes expected afterwards. A header without a usable
 * version is no failure and leaves the script alone. A changelog that does not begin as wanted is
 * refused, keeps its bytes, and has its first line quoted in the message.
 */
#include "jobs/VersionTools.h"

#include <gtest/gtest.h>

#include <string>

#include "common/PermissionsHold.h"
#include "tests/jobs/JobTree.h"

namespace {

class VersionToolsTest : public JobTree {
protected:
    bool Update() {
        return UpdateVersionFiles(
            CommandLine({"-updateVersion", Path("version.h"), Path("program.rc")}));
    }
    // Without a failure argument a null pointer is passed, so the second stamping below also runs
    // with no place for a message.
    bool Stamp(const char* editor = kEditor, SString* failure = nullptr) {
        return WriteUnityChangelogVersion(Path("changelog.txt").c_str(), editor, kEntry, failure);
    }
    static constexpr const char* kEntry = "2.0.21";
    static constexpr const char* kEditor =
        "\\home\\a\\Unity\\Hub\\Editor\\2022.3.1f1\\Editor\\Unity";
    // What a refusal asks for, after how the first line begins.
    static constexpr const char* kWanted = ": name the changelog whose first line is a TAB, a "
                                           "bullet and a space, then 2.0.21 and a space or the "
                                           "line's end";
};

// Mixes lines that must change with lines that must not: the lower-case key, the VALUE string and
// the last line, which has no line break, keep their numbers.
const std::string kScript = "1 VERSIONINFO\r\n"
                            "  FILEVERSION 1,0,0,0\r\n"
                            "\tPRODUCTVERSION 1,0\r\n"
                            "  fileversion 1,0,0,0\r\n"
                            "    VALUE \"FileVersion\", \"1.0\"\r\n"
                            "FILEVERSION 7\r\n"
                            "PRODUCTVERSION 7";

} // namespace

// The dots become commas and ,0 is added: 2.0.21 gives 2,0,21,0 and 3.1 gives 3,1,0, not filled up
// to four numbers. The first definition counts, so 9.9 is ignored. Indentation stays. A header
// with no TAB between key and value, or with the key in another case, defines nothing, and the
// update succeeds without touching the script.
TEST_F(VersionToolsTest, TheHeadersVersionGoesIntoEveryVersionLineOfTheScript) {
    struct CASE {
        const char* name;
        std::string header;
        std::string expected; // empty: the script stays as it was, not rewritten
    };
    const CASE cases[] = {
        {"a TAB after the key",
         "// version\r\n#define APPVERSION\tL(\"2.0.21\")\r\n#define APPVERSION\tL(\"9.9\")\r\n",
         "1 VERSIONINFO\r\n"
         "  FILEVERSION 2,0,21,0\r\n"
         "\tPRODUCTVERSION 2,0,21,0\r\n"
         "  fileversion 1,0,0,0\r\n"
         "    VALUE \"FileVersion\", \"1.0\"\r\n"
         "FILEVERSION 2,0,21,0\r\n"
         "PRODUCTVERSION 7"},
        {"spaces and TABs around key and value", "  #define APPVERSION \t L(\"3.1\")  \n",
         "1 VERSIONINFO\r\n"
         "  FILEVERSION 3,1,0\r\n"
         "\tPRODUCTVERSION 3,1,0\r\n"
         "  fileversion 1,0,0,0\r\n"
         "    VALUE \"FileVersion\", \"1.0\"\r\n"
         "FILEVERSION 3,1,0\r\n"
         "PRODUCTVERSION 7"},
        {"spaces instead of a TAB", "#define APPVERSION L(\"2.0.21\")\r\n", ""},
        {"another case", "#define appversion\tL(\"2.0.21\")\r\n", ""},
        {"no lines", "", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFile("version.h", c.header);
        MakeFile("program.rc", kScript);
        const ino_t before = InodeOf("program.rc");
        EXPECT_TRUE(Update());
        if (c.expected.empty()) {
            EXPECT_EQ(ReadFile("program.rc"), kScript);
            EXPECT_EQ(InodeOf("program.rc"), before);
        } else {
            EXPECT_EQ(ReadFile("program.rc"), c.expected);
        }
        EXPECT_EQ(ReadFile("version.h"), c.header);
    }
}

// The value here is just L(", shorter than the five bytes of its empty form L(""). Nothing is left
// as a version, so the added ,0 stands alone after FILEVERSION.
TEST_F(VersionToolsTest, AValueOfThreeBytesGivesTheBareZero) {
    MakeFile("version.h", "#define APPVERSION\tL(\"");
    MakeFile("program.rc", "FILEVERSION 1\r\n");
    EXPECT_TRUE(Update());
    EXPECT_EQ(ReadFile("program.rc"), "FILEVERSION ,0\r\n");
}

TEST_F(VersionToolsTest, UpdateFailsOnFilesItCannotRead) {
    MakeFile("program.rc", kScript);
    // The script is there but the header is not; below it is the other way round, and the missing
    // script must not be created.
    EXPECT_FALSE(Update());
    MakeFile("version.h", "#define APPVERSION\tL(\"2.0.21\")\r\n");
    std::filesystem::remove(Os("program.rc"));
    EXPECT_FALSE(Update());
    EXPECT_FALSE(OsExists("program.rc"));
}

TEST_F(VersionToolsTest, TheChangelogsFirstLineNamesTheUnityEditor) {
    struct CASE {
        const char* name;
        std::string changelog;
        bool done;
        std::string expected; // done: the file; else why, after the changelog's path
    };
    const std::string begins = kWanted;
    // The version is looked for after three bytes, which need not be the TAB, bullet and space:
    // xyz2.0.21 beta passes and gets them, while 2.0.21 alone and * 2.0.21 have it too early.
    // After it must come a space or the line's end, which rules out 2.0.210. A first line that
    // ended in a line feed ends in CR LF afterwards; the rest of the file is kept.
    const CASE cases[] = {
        {"a first entry of this version", "\t\x95 2.0.21 (Unity 2021.1)\r\n\r\nfixes\r\n", true,
         "\t\x95 2.0.21 (Unity 2022.3.1f1)\r\n\r\nfixes\r\n"},
        {"a line feed alone", "xyz2.0.21 beta\nrest\n", true,
         "\t\x95 2.0.21 (Unity 2022.3.1f1)\r\nrest\n"},
        {"no line break", "\t\x95 2.0.21", true, "\t\x95 2.0.21 (Unity 2022.3.1f1)\r\n"},
        {"another version", "\t\x95 2.0.20 (Unity 2021.1)\r\nrest\r\n", false,
         " begins with \"\\t\x95 2.0.20 (Unity 2021.1)\"" + begins},
        {"a longer version", "\t\x95 2.0.210\r\n", false,
         " begins with \"\\t\x95 2.0.210\"" + begins},
        {"an empty file", "", false, " begins with no version" + begins},
        {"an empty first line", "\r\n\t\x95 2.0.21\r\n", false, " begins with no version" + begins},
        {"the version alone", "2.0.21\r\n", false, " begins with \"2.0.21\"" + begins},
        {"a star for the bullet", "* 2.0.21\r\n", false, " begins with \"* 2.0.21\"" + begins},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFile("changelog.txt", c.changelog);
        SString failure;
        EXPECT_EQ(Stamp(kEditor, &failure), c.done);
        EXPECT_EQ(ReadFile("changelog.txt"), c.done ? c.expected : c.changelog);
        if (!c.done) {
            EXPECT_EQ(failure.GetText(), Os("changelog.txt") + c.expected);
            continue;
        }
        // The stamped line still has the version and a space where they are looked for, so a
        // second run is accepted and gives the same bytes.
        EXPECT_TRUE(Stamp());
        EXPECT_EQ(ReadFile("changelog.txt"), c.expected);
    }
}

// A first line in another form is quoted from its start as it is, with what a person
// cannot see or a terminal would act on shown as escapes no digit after them runs into,
// and never at more than 80 characters. A line in UTF-8 is quoted as UTF-8 and said to
// be, as the stamp reads the bullet of the code page.
TEST_F(VersionToolsTest, AnotherFirstLineIsQuotedAsItIs) {
    const std::string inUtf8 = " in UTF-8";
    const std::string codePage = ", in code page 1252, where the bullet is one byte";
    // The limit counts characters as shown: \t takes two, the bullet and the space one each, so 76
    // of the 1048576 x fit into 80. The byte \x85 after the closing quote is the ellipsis of code
    // page 1252.
    const std::string longLine = "\t\x95 " + std::string(1 << 20, 'x') + "\r\nrest\r\n";
    std::string longUtf8;
    // These are 100 characters of two bytes each; 80 are quoted, so the limit goes by characters
    // and not by bytes.
    for (int i = 0; i < 100; i++)
        longUtf8 += "\xC3\xA9";
    const struct {
        const char* name;
        std::string changelog;
        std::string quoted;
        bool utf8;
    } cases[] = {
        {"another form", "Version 2.0.20\r\n", "\"Version 2.0.20\"", false},
        {"a hidden carriage return", "\t\x95 2.0.21\r\r\nrest\r\n", "\"\\t\x95 2.0.21\\r\"", false},
        {"a zero byte", std::string("\t\x95 2.0\0.21 (Unity 1)\r\n", 22),
         "\"\\t\x95 2.0\\x00.21 (Unity 1)\"", false},
        {"a zero byte before digits",
         std::string("2.0\0"
                     "21\r\n",
                     8),
         "\"2.0\\x0021\"", false},
        {"control bytes and a backslash", "\x1B[1m\\2.0.21\x7F\n", "\"\\x1B[1m\\\\2.0.21\\x7F\"",
         false},
        {"the bytes the code page leaves undefined", "\x81\x8D\x8F\x90\x9D]0;t\x07 2.0.21\r\n",
         "\"\\x81\\x8D\\x8F\\x90\\x9D]0;t\\x07 2.0.21\"", false},
        {"quotation marks", "\t\x95 \"2.0.21\"\r\n", "\"\\t\x95 \\\"2.0.21\\\"\"", false},
        {"a no-break space and a soft hyphen",
         "2.0\xAD"
         "21\xA0(Unity 1)\r\n",
         "\"2.0\\xAD"
         "21\\xA0(Unity 1)\"",
         false},
        {"a no-break space and a soft hyphen in UTF-8",
         "\xE2\x80\xA2 2.0\xC2\xAD"
         "21\xC2\xA0\n",
         "\"\x95 2.0\\xAD"
         "21\\xA0\"",
         true},
        {"a line of a megabyte", longLine, "\"\\t\x95 " + std::string(76, 'x') + "\"\x85", false},
        {"bytes that are no UTF-8", "\t\x95 caf\xC3\xA9 2.0.21\r\n",
         "\"\\t\x95 caf\xC3\xA9 2.0.21\"", false},
        {"a bullet in UTF-8", "\t\xE2\x80\xA2 2.0.21\r\n", "\"\\t\x95 2.0.21\"", true},
        {"UTF-8 the code page lacks", "\xE2\x98\x83 \xF0\x9F\x98\x80 \xC2\x9D\xE2\x80\xAE 2.0.21\n",
         "\"\\u2603 \\U0001F600 \\x9D\\u202E 2.0.21\"", true},
        {"a long line in UTF-8", longUtf8 + "\r\n", "\"" + std::string(80, '\xE9') + "\"\x85",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFile("changelog.txt", c.changelog);
        SString failure;
        EXPECT_FALSE(Stamp(kEditor, &failure));
        EXPECT_EQ(failure.GetText(), Os("changelog.txt") + " begins with " + c.quoted +
                                         (c.utf8 ? inUtf8 : "") + kWanted +
                                         (c.utf8 ? codePage : ""));
        EXPECT_EQ(ReadFile("changelog.txt"), c.changelog);
    }
}

TEST_F(VersionToolsTest, AChangelogThatCannotBeWrittenIsLeftAsItWas) {
    SString failure;
    EXPECT_FALSE(Stamp(kEditor, &failure));
    EXPECT_EQ(failure.GetText(), "cannot read " + Os("changelog.txt") + ": there is no such file");
    EXPECT_FALSE(OsExists("changelog.txt"));
    MakeFolder("locked");
    const std::string text = "\t\x95 2.0.21\r\nrest\r\n";
    MakeFile("locked/changelog.txt", text);
    MakeReadOnly("locked");
    {
        WritesFail refused;
        EXPECT_FALSE(
            WriteUnityChangelogVersion(Path("locked\\changelog.txt").c_str(), kEditor, kEntry));
    }
    EXPECT_EQ(ReadFile("locked/changelog.txt"), text);
    {
        // failure still holds the message about the missing file; the exact comparison below shows
        // that it is replaced and not added to.
        const PermissionsHold hold;
        EXPECT_FALSE(WriteUnityChangelogVersion(Path("locked\\changelog.txt").c_str(), kEditor,
                                                kEntry, &failure));
    }
    EXPECT_EQ(failure.GetText(), "cannot write " + Os("locked/changelog.txt") +
                                     ": permission denied; make the file and its folder "
                                     "writable for you and try again");
    EXPECT_EQ(ReadFile("locked/changelog.txt"), text);
}

TEST(UnityVersionName, IsTheFolderTwoAboveTheProgram) {
    // The last two parts are dropped and the next one is the name: from 2022.3.1f1\Editor\Unity
    // the program and Editor go. Both kinds of slash part a path. A path with fewer than two
    // folders, an empty one or null gives the empty name.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"\\home\\a\\Unity\\Hub\\Editor\\2022.3.1f1\\Editor\\Unity", "2022.3.1f1"},
        {"/opt/unity/Editor/Unity", "unity"},
        {"\\a\\b\\Unity", "a"},
        {"\\a\\Unity", ""},
        {"Unity", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "null");
        EXPECT_STREQ(GetUnityVersionName(c.path).GetText(), c.name);
    }
}
