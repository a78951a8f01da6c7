/*
 * Checks how a declared name is read from a line of C# and how the public names of a Unity
 * project's core sources are then replaced in its code. The project tests lay out a small tree,
 * run the tool on its folder and compare the files byte for byte. Names are gathered from
 * Assets/Sources and replaced there and in Assets/Behaviors, fields becoming _0, _1 and methods
 * __0, __1 in order of first declaration. A run that fails must leave the sources as they were, so
 * an unreadable file has to be noticed before another is written.
 */
#include "jobs/SourceRenaming.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/jobs/JobTree.h"

// A name needs a line that starts, after leading blanks, with lower-case public and whose last
// character is a closing parenthesis or a semicolon. A trailing space, brace or comment gives the
// empty name, and so do a field with an initial value, a constructor, which has no return type,
// and a method returning int[]. In Run(Action<int> done) the name is the word before the
// parenthesis, Run.
TEST(DeclaredName, ComesFromPublicLinesEndingTheDeclaration) {
    const struct {
        const char* line;
        bool method;
        const char* name;
    } cases[] = {
        {"public static List<int> GetItems(int a, Dictionary<string, int> b)", true, "GetItems"},
        {"\tpublic void Update()", true, "Update"},
        {"  public override async Task<bool> Run(Action<int> done)", true, "Run"},
        {"public  void Spaced()", true, "Spaced"},
        {"public int[] Values()", true, ""},
        {"public MyClass(int a)", true, ""},
        {"public void Open() {", false, ""},
        {"public void Open() ", false, ""},
        {"public void Open() // opens", false, ""},
        {"private void Hidden()", false, ""},
        {"Public void Open()", false, ""},
        {"// public void Open()", false, ""},
        {"public int m_count;", false, "m_count"},
        {"public static const int m_max;", false, "m_max"},
        {"public const static int m_max;", false, "m_max"},
        {"public int m_count = 0;", false, ""},
        {"public Dictionary<string, int> m_map;", false, "m_map"},
        {"public int;", false, "int"},
        {"public class Thing()", false, ""},
        {"public sealed class Thing()", true, "Thing"},
        {"public", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const DECLARED_NAME declared = ReadDeclaredName(c.line);
        EXPECT_STREQ(declared.name.GetText(), c.name);
        if (*c.name) {
            EXPECT_EQ(declared.method, c.method);
        }
    }
}

namespace {

class SourceRenamingTest : public JobTree {
protected:
    bool Run() { return ObfuscateUnitySources(Path("Project\\").c_str()); }
};

// 2147483648 bytes, one more than a signed 32-bit integer holds. The 1 is widened before the
// shift, as the result would not fit an int of that size.
constexpr uintmax_t kUnreadableSize = uintmax_t(1) << 31;

// Holds awkward neighbours: m_count is the start of m_countMax and the end of am_count, GetItems
// has two overloads, Update and update differ in case, and // stands inside a string. The last
// line has no line break.
const std::string kCore =
    "using System;\r\n"
    "public class Engine\r\n"
    "{\r\n"
    "    // public void Hidden()\r\n"
    "    public int m_count;\r\n"
    "    public int m_countMax;\r\n"
    "    public int m_count;\r\n"
    "    public static List<int> GetItems(int a, Dictionary<string, int> b)\r\n"
    "    public void Update()\r\n"
    "\r\n"
    "    public void update()\r\n"
    "    public static List<int> GetItems(int a)\r\n"
    "    public Engine(int a)\r\n"
    "    {\r\n"
    "        string s = \"http://x\"; // note\r\n"
    "        m_count = GetItems(1, null).Count + m_countMax;\r\n"
    "        am_count[0] = update();\r\n"
    "    }\r\n"
    "}";

} // namespace

// m_count is declared first and becomes _0, m_countMax becomes _1 rather than _0Max, and both
// overloads of GetItems share __0. Update keeps its name while update becomes __1. Leading blanks,
// comments and empty lines go, and each remaining line ends in CR LF, the last one too.
TEST_F(SourceRenamingTest, RenamesTheCoreNamesInEverySource) {
    MakeFolder("Project/Assets/Sources/Sub");
    MakeFolder("Project/Assets/Behaviors");
    MakeFile("Project/Assets/Sources/Core.cs", kCore);
    MakeFile("Project/Assets/Sources/Sub/More.cs", "\tEngine.GetItems(0); // more\n\n");
    MakeFile("Project/Assets/Sources/Notes.txt", "GetItems(");
    MakeFile("Project/Assets/Sources/Empty.cs", "  // nothing\r\n\r\n");
    // A method name is not replaced after a letter, so BarGetItems stays, but it is after an
    // underscore: _GetItems becomes _ and __0, that is ___0. The field name is replaced even
    // inside a string. The behavior's own public void update() keeps its name.
    MakeFile("Project/Assets/Behaviors/Door.cs", "void Start()\n"
                                                 "{\n"
                                                 "    x.GetItems(1);\n"
                                                 "    BarGetItems(2);\n"
                                                 "    _GetItems(3);\n"
                                                 "    s = \"m_count;\";\n"
                                                 "}\n"
                                                 "public void update()\n"
                                                 "public int m_count;\n");
    MakeFile("Project/Other.cs", "GetItems(");

    ASSERT_TRUE(Run());
    EXPECT_EQ(ReadFile("Project/Assets/Sources/Core.cs"), "using System;\r\n"
                                                          "public class Engine\r\n"
                                                          "{\r\n"
                                                          "public int _0;\r\n"
                                                          "public int _1;\r\n"
                                                          "public int _0;\r\n"
                                                          "public static List<int> __0(int a, "
                                                          "Dictionary<string, int> b)\r\n"
                                                          "public void Update()\r\n"
                                                          "public void __1()\r\n"
                                                          "public static List<int> __0(int a)\r\n"
                                                          "public Engine(int a)\r\n"
                                                          "{\r\n"
                                                          "string s = \"http://x\";\r\n"
                                                          "_0 = __0(1, null).Count + _1;\r\n"
                                                          "a_0[0] = __1();\r\n"
                                                          "}\r\n"
                                                          "}\r\n");
    EXPECT_EQ(ReadFile("Project/Assets/Sources/Sub/More.cs"), "Engine.__0(0);\r\n");
    EXPECT_EQ(ReadFile("Project/Assets/Sources/Empty.cs"), "");
    EXPECT_EQ(ReadFile("Project/Assets/Behaviors/Door.cs"), "void Start()\r\n"
                                                            "{\r\n"
                                                            "x.__0(1);\r\n"
                                                            "BarGetItems(2);\r\n"
                                                            "___0(3);\r\n"
                                                            "s = \"_0;\";\r\n"
                                                            "}\r\n"
                                                            "public void update()\r\n"
                                                            "public int _0;\r\n");
    EXPECT_EQ(ReadFile("Project/Assets/Sources/Notes.txt"), "GetItems(");
    EXPECT_EQ(ReadFile("Project/Other.cs"), "GetItems(");
}

TEST_F(SourceRenamingTest, FailsWithoutACoreSourceOrWithOneItCannotRead) {
    const std::string door = "public void Foo()\n  Foo();\n";
    MakeFolder("Project/Assets/Behaviors");
    MakeFile("Project/Assets/Behaviors/Door.cs", door);
    // The Sources folder does not exist yet; a public method declared in a behavior does not make
    // up for it.
    EXPECT_FALSE(Run());
    EXPECT_FALSE(ObfuscateUnitySources(""));
    EXPECT_FALSE(ObfuscateUnitySources(nullptr));
    // A folder whose name ends in .cs does not count as a source.
    MakeFolder("Project/Assets/Sources/Folder.cs");
    EXPECT_FALSE(Run());

    MakeFile("Project/Assets/Sources/Core.cs", kCore);
    // Larger than a stream holds: it cannot be read, whoever runs the test.
    MakeFile("Project/Assets/Sources/Huge.cs", "");
    std::filesystem::resize_file(Os("Project/Assets/Sources/Huge.cs"), kUnreadableSize);
    EXPECT_FALSE(Run());
    // Core.cs can be read and has names to replace, yet it stays whole because another source
    // failed.
    EXPECT_EQ(ReadFile("Project/Assets/Sources/Core.cs"), kCore);
    EXPECT_EQ(ReadFile("Project/Assets/Behaviors/Door.cs"), door);
}

// Each failure says what is wrong with the folder named and what to name.
TEST_F(SourceRenamingTest, AFolderWithoutCoreSourcesSaysWhy) {
    MakeFolder("Project/Assets/Behaviors");
    MakeFile("Project/Assets/Behaviors/Door.cs", "void Start()\n");
    MakeFile("file.cs", "public void Foo()\n");
    const std::string what = ": name the folder of the runtime's Unity project";
    struct CASE {
        std::string folder;
        std::string why;
    };
    // The folder is handed over with backslashes and quoted back in the host's form, keeping a
    // closing separator if it had one. The project itself exists, so the last row names the
    // Sources folder below it.
    const CASE cases[] = {
        {"", "no folder was named" + what},
        {Path("Nowhere\\"), Os("Nowhere/") + " does not exist" + what},
        {Path("Nowhere"), Os("Nowhere") + " does not exist" + what},
        {Path("file.cs"), Os("file.cs") + " is a file, not a folder" + what},
        {Path("Project\\"), Os("Project/Assets/Sources/") + " holds no C# source (.cs)" + what},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.folder);
        SString failure;
        EXPECT_FALSE(ObfuscateUnitySources(c.folder.c_str(), &failure));
        EXPECT_EQ(failure.GetText(), c.why);
    }
    // A refused run must not create the folder it was given.
    EXPECT_FALSE(OsExists("Nowhere"));
    EXPECT_EQ(ReadFile("Project/Assets/Behaviors/Door.cs"), "void Start()\n");
}

TEST_F(SourceRenamingTest, ASourceLinkedFromOutsideIsNotTouched) {
    MakeFolder("Project/Assets/Sources");
    MakeFile("Project/Assets/Sources/Core.cs", "public void Foo()\r\n");
    MakeFile("Outside.cs", "public void Foo()\r\n");
    // Foo in Core.cs is the first method and becomes __0; the linked file declares the same name,
    // so a run that wrote through the link would change Outside.cs.
    std::filesystem::create_symlink(Os("Outside.cs"), Os("Project/Assets/Sources/Link.cs"));
    ASSERT_TRUE(Run());
    EXPECT_EQ(ReadFile("Project/Assets/Sources/Core.cs"), "public void __0()\r\n");
    EXPECT_EQ(ReadFile("Outside.cs"), "public void Foo()\r\n");
}
