/*
 * Checks the help document embedded in the program against the tables the interpreter works from,
 * and the bullet reader against hand-written texts. The fixture loads the document once, and its
 * tests compare the entry tree, the function signatures and the keyword lists with what the code
 * expects. ReadHelpBullets turns an entry's text into bullets, ApplyFunctionSyntax puts one
 * bullet's tokens into a function's parameters, and ReadFunctionHelp does this for a whole
 * document. Tests that change function texts make an interpreter of their own, so no signature
 * carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"
#include "project/DocumentReads.h"
#include "script/BUILTIN_FUNCTION.h"
#include "script/HELP_BULLET.h"
#include "script/HELP_CATEGORY.h"
#include "script/PFunctionInfo.h"
#include "script/PInterpreter.h"
#include "script/ParamKinds.h"
#include "script/ScriptHelp.h"

namespace {

// One entry of the document as the tree walk meets it.
struct ENTRY_SHAPE {
    // Depth in the tree: 1 for a top entry, one more for each "items" array below it.
    int level;
    std::string name;
    bool code;
    int children;
    int bullets;

    // The defaulted comparison lets EXPECT_EQ compare whole vectors of shapes, so a new field
    // takes part without further code.
    bool operator==(const ENTRY_SHAPE&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ENTRY_SHAPE; without it a failed comparison would print raw bytes.
void PrintTo(const ENTRY_SHAPE& shape, std::ostream* out) {
    *out << shape.level << " " << shape.name << " code " << shape.code << " children "
         << shape.children << " bullets " << shape.bullets;
}

// Pushes an entry before its children, so the shapes come out in reading order and the level alone
// tells where a branch ends.
void WalkShapes(const SJsonObj* entry, int level, std::vector<ENTRY_SHAPE>& shapes) {
    const SJsonArray* items = ReadArray(entry, "items");
    // The null check makes an entry without a usable "code" value count as false.
    const SJsonValue* code = SJsonItem::AsValue(entry->Get("code"));
    shapes.push_back({level, ReadString(entry, "name").GetText(), code && code->IsTrue(),
                      CountOf(items), int(ReadHelpBullets(ReadString(entry, "text")).size())});
    for (int i = 0; i < CountOf(items); i++)
        WalkShapes(ReadObjAt(items, i), level + 1, shapes);
}

// Keeps document order and repeated names, so a comparison with a list also catches a moved or
// doubled bullet.
std::vector<std::string> BulletNames(const SJsonObj* entry) {
    std::vector<std::string> names;
    for (const HELP_BULLET& bullet : ReadHelpBullets(ReadString(entry, "text")))
        names.emplace_back(bullet.name.GetText());
    return names;
}

// The embedded document, read once.
class ScriptHelpTest : public testing::Test {
protected:
    // GoogleTest calls this once before the suite's first test, not before each one.
    static void SetUpTestSuite() {
        document = new SJsonObj;
        ASSERT_TRUE(LoadScriptHelp(*document));
    }
    static void TearDownTestSuite() { delete document; }

    // Static because GoogleTest makes a new fixture object for each test. All tests of the suite
    // share this tree, so a test that altered it would change what later ones see.
    static inline SJsonObj* document = nullptr;
};

// A help document of one "Functions" entry with the text.
SJsonObj MakeDocument(const char* text) {
    SJsonObj document;
    // The document is still empty here, so the chain relies on GetObj and GetArray creating the
    // nodes they are asked for.
    SJsonObj* entry = document.GetObj("root")->GetArray("items")->AddObj(-1);
    entry->SetString("name", "Functions");
    entry->SetString("text", text);
    return document;
}

} // namespace

TEST_F(ScriptHelpTest, EntryTreeHasItsShape) {
    // Rows stand in the order of WalkShapes: level, name, code, children, bullets. A level 3 row
    // belongs to the nearest level 2 row above it, so the 7 children of "Play" are the seven rows
    // from "Role" to "Path".
    const std::vector<ENTRY_SHAPE> expected = {
        {1, "Basic Syntax", true, 0, 0},   {1, "Variable Syntax", true, 0, 0},
        {1, "References", true, 0, 0},     {1, "Commands", false, 0, 11},
        {1, "Constants", false, 0, 7},     {1, "System variables", false, 0, 11},
        {1, "Functions", false, 21, 0},    {2, "Variable", false, 0, 29},
        {2, "List", false, 0, 9},          {2, "Math", false, 0, 12},
        {2, "Box", false, 0, 8},           {2, "Role", false, 0, 3},
        {2, "Play", false, 7, 0},          {3, "Role", false, 0, 4},
        {3, "Camera", false, 0, 4},        {3, "Object", false, 0, 2},
        {3, "Position", false, 0, 14},     {3, "Animation", false, 0, 3},
        {3, "Direction", false, 0, 5},     {3, "Path", false, 0, 5},
        {2, "Scene", false, 0, 39},        {2, "Object", false, 0, 15},
        {2, "Scene Object", false, 0, 37}, {2, "Dialog", false, 0, 12},
        {2, "Player", false, 0, 19},       {2, "Effect", false, 0, 2},
        {2, "Audio", false, 0, 4},         {2, "Input", false, 0, 8},
        {2, "Inventory", false, 0, 9},     {2, "Menu", false, 0, 8},
        {2, "Game", false, 0, 11},         {2, "User data", false, 0, 10},
        {2, "System", false, 0, 7},        {2, "Debug", false, 0, 3},
        {2, "Unity", false, 0, 3},         {1, "Terminal", false, 0, 7},
    };
    std::vector<ENTRY_SHAPE> shapes;
    const SJsonArray* items = GetHelpEntries(*document);
    for (int i = 0; i < CountOf(items); i++)
        WalkShapes(ReadObjAt(items, i), 1, shapes);
    EXPECT_EQ(shapes, expected);
    // The total guards the table itself: 285 bullets below "Functions" plus 11 commands, 7
    // constants, 11 system variables and 7 terminal commands make 321.
    int bullets = 0;
    for (const ENTRY_SHAPE& shape : shapes)
        bullets += shape.bullets;
    EXPECT_EQ(bullets, 321);
    EXPECT_FALSE(ReadString(document, "title").IsEmpty());
}

// Walks the categories, finds the help entry of each and ticks off the functions its bullets name.
// The counters then show functions the document leaves out or lists twice.
TEST_F(ScriptHelpTest, EveryFunctionOnceInItsCategory) {
    PInterpreter interpreter;
    // One counter for each interpreter function, at the function's index.
    std::vector<int> seen(size_t(interpreter.GetFunctionCount()), 0);
    std::map<std::string, int> categoryOf;
    for (const BUILTIN_FUNCTION& row : BuiltinFunctions())
        categoryOf[row.name] = row.category;
    const auto categories = HelpCategories();
    const SJsonObj* functions = FindHelpEntry(*document, "Functions");
    for (int i = 0; i < int(categories.size()); i++) {
        const HELP_CATEGORY& category = categories[size_t(i)];
        SCOPED_TRACE(category.name);
        const SJsonArray* items = GetHelpItems(functions);
        const SJsonObj* entry = nullptr;
        for (int e = 0; e < CountOf(items); e++) {
            const SJsonObj* candidate = ReadObjAt(items, e);
            // A category with a parent lies one level deeper, so the parent's entry is looked for
            // first. The parent is needed to tell names apart: "Role" and "Object" each occur
            // directly below "Functions" and again below "Play".
            const char* wanted = category.parent ? category.parent : category.name;
            if (ReadString(candidate, "name").Equals(wanted)) entry = candidate;
        }
        if (category.parent) {
            const SJsonArray* children = GetHelpItems(entry);
            // Cleared before the search among the children; otherwise a missing child would leave
            // the parent's entry here and the null check below would pass.
            entry = nullptr;
            for (int e = 0; e < CountOf(children); e++)
                if (ReadString(ReadObjAt(children, e), "name").Equals(category.name))
                    entry = ReadObjAt(children, e);
        }
        ASSERT_NE(entry, nullptr);
        for (const HELP_BULLET& bullet : ReadHelpBullets(ReadString(entry, "text"))) {
            SCOPED_TRACE(bullet.syntax.GetText());
            int index = interpreter.FindFunction(bullet.name.GetText());
            // This must stop the test, since a negative index cast to size_t would reach far
            // outside the counters.
            ASSERT_GE(index, 0);
            seen[size_t(index)]++;
            const PFunctionInfo& function = interpreter.GetFunction(index);
            const auto tokens = bullet.GetTokens();
            // The name is one token, each parameter another, and a repeatable function ends with
            // "{...}". So "out {plug} {...}", with one repeatable parameter, has 1 + 1 + 1 = 3
            // tokens.
            size_t expected = 1 + function.parameters.size() + (function.IsRepeatable() ? 1 : 0);
            ASSERT_EQ(tokens.size(), expected);
            if (function.IsRepeatable()) {
                EXPECT_EQ(tokens.back(), "{...}");
            }
            EXPECT_FALSE(bullet.description.IsEmpty());
            // A table row holds its category as an index into HelpCategories(), which is what i
            // counts, so reordering those categories without the rows fails here.
            EXPECT_EQ(categoryOf[bullet.name.GetText()], i);
        }
    }
    // A count of 0 is a function without help; 2 or more is one documented repeatedly.
    for (size_t i = 0; i < seen.size(); i++)
        EXPECT_EQ(seen[i], 1) << interpreter.GetFunction(int(i)).name.GetText();
}

TEST_F(ScriptHelpTest, KeywordsConstantsVariablesAndTerminal) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(BulletNames(FindHelpEntry(*document, "Commands")),
              (Names{"if", "if_not", "else", "else_if", "else_if_not", "while", "while_not", "end",
                     "break", "continue", "return"}));
    EXPECT_EQ(
        BulletNames(FindHelpEntry(*document, "Constants")),
        (Names{"{OS}", "{LANG}", "{NAME}", "{TITLE}", "{VERSION}", "{AUTHOR}", "{COPYRIGHT}"}));
    EXPECT_EQ(BulletNames(FindHelpEntry(*document, "System variables")),
              (Names{"$_arg", "$_choice", "$_door", "$_label", "$_obj", "$_obj2", "$_or",
                     "$_player", "$_player2", "$_res", "$_sub"}));
    // The range takes its two ends from separate calls, which works only while both calls refer to
    // the same sequence.
    Names commands(TerminalCommandNames().begin(), TerminalCommandNames().end());
    EXPECT_EQ(BulletNames(FindHelpEntry(*document, "Terminal")), commands);
    EXPECT_EQ(commands.size(), 7u);
    // The document has to list the terminal commands in this same order, so a new command goes to
    // its sorted place in both.
    EXPECT_TRUE(std::is_sorted(commands.begin(), commands.end()));
}

TEST_F(ScriptHelpTest, StoredAsWindowsText) {
    // Reads the raw resource instead of the parsed tree, because the rules checked here concern
    // the stored bytes.
    SMem stream("BINARY", kScriptHelpResource);
    // The explicit size keeps bytes after a zero byte, which a plain C string would cut off.
    std::string bytes(reinterpret_cast<const char*>(stream.GetBuffer()), size_t(stream.GetSize()));
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(bytes.find(HELP_BULLET::kBullet), std::string::npos);
    for (size_t i = 0; i < bytes.size(); i++) {
        if (bytes[i] != '\n') continue;
        // Each line feed needs a carriage return before it; testing i > 0 first keeps a leading
        // line feed from reading before the text.
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << i;
        // No line after the first may start with a space. The text may end with a line break,
        // hence the test for the last byte.
        ASSERT_TRUE(i + 1 == bytes.size() || bytes[i + 1] != ' ') << i;
    }
    EXPECT_EQ(bytes.find("@FUNCTIONS"), std::string::npos);
}

TEST_F(ScriptHelpTest, SignaturesAndHelpLinesComeFromTheDocument) {
    PInterpreter interpreter;
    // The reference is taken before the help is read and used again after it, so ReadFunctionHelp
    // has to fill the functions in place.
    const PFunctionInfo& said = interpreter.GetFunction(interpreter.FindFunction("said"));
    // Before the document is read a parameter has no text, so its colour tag is empty. Afterwards
    // the same tag encloses DIALOG, and SENTENCE follows without one.
    EXPECT_STREQ(said.GetRichText().GetText(), "<#E75437said> <#F09D28> ");
    ReadFunctionHelp(interpreter, *document);
    EXPECT_STREQ(said.GetRichText().GetText(), "<#E75437said> <#F09D28DIALOG> SENTENCE");
    EXPECT_STREQ(interpreter.GetHelp("load_chapter").GetText(), "Loads a chapter of the game.");
    EXPECT_STREQ(interpreter.GetHelp("set").GetText(), "Stores a value in a variable.");
    // Function names are matched with their case.
    EXPECT_TRUE(interpreter.GetHelp("Set").IsEmpty());
    const PFunctionInfo& chase = interpreter.GetFunction(interpreter.FindFunction("set_chase"));
    // The signature text keeps the braces of the token, while the plain name drops them.
    EXPECT_STREQ(chase.parameters[1].signatureText.GetText(), "{TARGET_OBJECT}");
    EXPECT_STREQ(chase.parameters[1].plainName.GetText(), "TARGET_OBJECT");
    const PFunctionInfo& anims =
        interpreter.GetFunction(interpreter.FindFunction("set_default_anims"));
    EXPECT_STREQ(anims.parameters[0].plainName.GetText(), "SCENE.OBJECT");
}

// The text is in the single-byte Windows encoding, where \x95 is the bullet. It puts an
// introduction, empty lines, a second description line, a repeated name, a bullet without a name
// and a bullet at the very end before the reader.
TEST(HelpBullets, ReaderCases) {
    const char* text = "Intro line\r\n\r\n\x95 set_ambient SCENE {percent}\r\n\r\nSets the ambient."
                       "\r\n\x95 set varName value {...}\r\nFirst.\r\nSecond line.\r\n"
                       "\x95 set x\r\nAgain.\r\n\x95 enter\r\n\x95\r\n\x95 quit";
    const std::vector<HELP_BULLET> bullets = ReadHelpBullets(text);
    // The introduction belongs to no bullet. The six are set_ambient, set, set again, enter, the
    // nameless one and quit.
    ASSERT_EQ(bullets.size(), 6u);
    EXPECT_STREQ(bullets[0].name.GetText(), "set_ambient");
    // The empty line between a bullet and its description is skipped.
    EXPECT_STREQ(bullets[0].description.GetText(), "Sets the ambient.");
    EXPECT_STREQ(bullets[1].name.GetText(), "set");
    EXPECT_STREQ(bullets[1].syntax.GetText(), "set varName value {...}");
    // Only one line is taken as the description; "Second line." is dropped.
    EXPECT_STREQ(bullets[1].description.GetText(), "First.");
    // The next non-empty line describes a bullet, even another bullet.
    EXPECT_STREQ(bullets[3].name.GetText(), "enter");
    // The line is used twice: as the description of "enter" and as the nameless bullet after it.
    EXPECT_STREQ(bullets[3].description.GetText(), "\x95");
    EXPECT_TRUE(bullets[4].name.IsEmpty());
    EXPECT_TRUE(bullets[5].description.IsEmpty());
    EXPECT_TRUE(ReadHelpBullets("").empty());

    PInterpreter interpreter;
    ReadFunctionHelp(interpreter, MakeDocument(text));
    // A name documented twice keeps its first line and syntax; a prefix is no match.
    EXPECT_STREQ(interpreter.GetHelp("set").GetText(), "First.");
    EXPECT_STREQ(interpreter.GetHelp("set_ambient").GetText(), "Sets the ambient.");
    const PFunctionInfo& set = interpreter.GetFunction(interpreter.FindFunction("set"));
    EXPECT_STREQ(set.parameters[0].signatureText.GetText(), "varName");
    const PFunctionInfo& ambient = interpreter.GetFunction(interpreter.FindFunction("set_ambient"));
    EXPECT_STREQ(ambient.parameters[1].plainName.GetText(), "percent");
}

// A syntax line is applied only if its token count fits the function, and a refused line leaves
// the parameters as they were.
TEST(HelpBullets, TokenCountMustMatch) {
    PInterpreter interpreter;
    PFunctionInfo& clamp = interpreter.GetFunction(interpreter.FindFunction("clamp"));
    // The line that fits comes last, because the function is shared by the rounds and an applied
    // "max" would stay visible in the rounds after it.
    const char* lines[] = {"\x95 clamp varName min\r\nToo few.",
                           "\x95 clamp varName min max {...}\r\nToo many.",
                           "\x95 clamp varName min max\r\nRight."};
    const bool applied[] = {false, false, true};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(ApplyFunctionSyntax(clamp, ReadHelpBullets(lines[i])[0]), applied[i]);
        EXPECT_STREQ(clamp.parameters[2].signatureText.GetText(), applied[i] ? "max" : "");
    }
    PFunctionInfo& out = interpreter.GetFunction(interpreter.FindFunction("out"));
    // "out" is repeatable, so the line without "{...}" is one token short.
    EXPECT_FALSE(ApplyFunctionSyntax(out, ReadHelpBullets("\x95 out {plug}")[0]));
    EXPECT_TRUE(ApplyFunctionSyntax(out, ReadHelpBullets("\x95 out {plug} {...}")[0]));
    EXPECT_STREQ(out.parameters[0].plainName.GetText(), "plug");
}

TEST(HelpBullets, DeepEntryTreesAreRead) {
    SJsonObj document = MakeDocument("");
    // Item 0 is the "Functions" entry that MakeDocument added.
    SJsonObj* entry = SJsonItem::AsObj(document.GetObj("root")->GetArray("items")->GetItemAt(0));
    // Each round goes one level down, so the only bullet lies 100000 levels below "Functions". A
    // reader that called itself for each level could run out of stack here.
    for (int level = 0; level < 100000; level++)
        entry = entry->GetArray("items")->AddObj(-1);
    entry->SetString("text", "\x95 quit\r\nEnds the game.");
    PInterpreter interpreter;
    ReadFunctionHelp(interpreter, document);
    EXPECT_STREQ(interpreter.GetHelp("quit").GetText(), "Ends the game.");
}
