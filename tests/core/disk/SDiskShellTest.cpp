/*
 * Checks the parts of SDisk that deal with the desktop and other programs: running them with or
 * without pipes, opening documents and folders, the trash, desktop shortcuts and writing out
 * resources. Small shell scripts take the place of real programs and note their arguments and
 * folder in files, which the tests then compare. The fixture points the opener and the data folder
 * into the temporary tree, so nothing reaches the user's own desktop or trash. Both settings
 * belong to the whole process, so they must be undone after each test.
 */
#include "core/disk/SDisk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "common/MemText.h"
#include "common/ScopedEnvironment.h"
#include "common/TempTree.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/io/SResourceModule.h"
#include "platform/Shell.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

// Writes the bytes into an empty stream, leaving its position at their end.
void FillAtEnd(SMem& mem, const std::string& bytes) {
    // The position is left at the end on purpose: a reader that starts from the current position
    // would get nothing.
    mem.Alloc(0);
    mem.WriteData(bytes.data(), int(bytes.size()));
}

// Bytes that show any loss, repetition or reordering.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    // The product alone repeats every 256 bytes, so swapped blocks of 4096 would look alike. The
    // quotient breaks that: byte 0 is 0, but byte 4096 is (28672 + 1) & 0xFF = 1.
    for (size_t i = 0; i < size; i++)
        bytes[i] = char((i * 7 + i / 4093) & 0xFF);
    return bytes;
}

// A temporary tree with stand-in scripts, a stand-in opener that logs what it is
// given, and a trash of its own.
class SDiskShellTest : public TempTree {
protected:
    void SetUp() override {
        // The base class comes first, because the paths used below lie in the tree it makes.
        TempTree::SetUp();
        m_dataHome.emplace("XDG_DATA_HOME", Os("data").c_str());
        // The opener appends one line per call, the number of its arguments and the first of them,
        // such as "1|/path/doc.txt". A path split at its spaces would show as a higher number.
        WriteScript("opener.sh", "printf '%s|%s\\n' \"$#\" \"$1\" >> '" + Os("opened.txt") + "'\n");
        platform::SetOpenerProgram(Path("opener.sh").c_str());
    }
    void TearDown() override {
        // The opener and the environment are put back before the tree they point into goes away.
        platform::SetOpenerProgram(nullptr);
        m_dataHome.reset();
        TempTree::TearDown();
    }

    void WriteScript(const std::string& relative, const std::string& body) const {
        MakeFile(relative, "#!/bin/sh\n" + body);
        // The system starts a script by its path only if its mode allows execution; the #! line
        // then names the shell.
        chmod(Os(relative).c_str(), 0755);
    }
    // A script that writes its arguments, each in brackets, to out.txt or to its
    // standard output, then its working folder.
    void WriteArgumentsScript(const std::string& relative, bool toFile) const {
        std::string target = toFile ? " >> '" + Os("out.txt") + "'" : "";
        // Nothing is printed between the last bracket and the folder, so the expected text is
        // "[a][b]" followed directly by the path and a newline. Output to the file is appended, so
        // a test that runs the script again removes out.txt first.
        WriteScript(relative, "for a in \"$@\"; do printf '[%s]' \"$a\"" + target + "; done\npwd" +
                                  target + "\n");
    }
    SString P(const std::string& relative) const { return SString(Path(relative).c_str()); }

    std::optional<ScopedEnvironment> m_dataHome;
};

// --- RunProcess

using SDiskRunProcess = SDiskShellTest;

TEST_F(SDiskRunProcess, SeveralMegabytesFlowBothWaysThroughCat) {
    // 6291579 bytes are far more than a pipe holds. Input and output must be moved in turns: if
    // all input were written first, cat would block on its full output and both sides would wait
    // for ever.
    std::string bytes = Pattern(6 * 1024 * 1024 + 123);
    SMem input;
    FillAtEnd(input, bytes);
    SMem output;
    int count = -1;
    ASSERT_TRUE(SDisk::RunProcess("cat", &input, &output, &count));
    EXPECT_EQ(count, int(bytes.size()));
    // The comparison is made outside the macro, so a failure does not print megabytes of bytes.
    EXPECT_TRUE(BytesOf(output) == bytes);
}

TEST_F(SDiskRunProcess, MemoryInputGoesWholeAndFileInputFromItsPosition) {
    SMem memory;
    FillAtEnd(memory, "hello world");
    // The position in memory is ignored and all 11 bytes are sent. For the file below the same
    // position 6 counts, and just "file" goes to the program.
    memory.Seek(6);
    SMem output;
    ASSERT_TRUE(SDisk::RunProcess("cat", &memory, &output, nullptr));
    EXPECT_EQ(BytesOf(output), "hello world");

    MakeFile("in.txt", "hello file");
    SFile file(P("in.txt").GetText(), /*write=*/false, /*read=*/true);
    file.Seek(6);
    SMem fileOutput;
    ASSERT_TRUE(SDisk::RunProcess("cat", &file, &fileOutput, nullptr));
    EXPECT_EQ(BytesOf(fileOutput), "file");
}

TEST_F(SDiskRunProcess, WithoutInputTheStandardInputIsEmpty) {
    SMem output;
    int count = -1;
    // cat reads until its input ends, so without an input the child must find the end at once
    // instead of waiting on the input of the test itself.
    EXPECT_TRUE(SDisk::RunProcess("cat", nullptr, &output, &count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(output.GetSize(), 0);
}

TEST_F(SDiskRunProcess, ErrorOutputIsMergedAndTheExitStatusDecides) {
    for (int status : {0, 3}) {
        SCOPED_TRACE(status);
        WriteScript("tool.sh", "echo out\necho err >&2\nexit " + std::to_string(status) + "\n");
        SMem output;
        int count = -1;
        bool ran =
            SDisk::RunProcess(("\"" + Path("tool.sh") + "\"").c_str(), nullptr, &output, &count);
        // An exit status of 3 makes the call return false, but the output and its count, 4 + 4 = 8
        // bytes, are delivered all the same, so a caller can show what the program said.
        EXPECT_EQ(ran, status == 0);
        EXPECT_EQ(BytesOf(output), "out\nerr\n");
        EXPECT_EQ(count, 8);
    }
}

TEST_F(SDiskRunProcess, AProgramThatCannotStartFails) {
    MakeFile("plain.txt", "not a program");
    SMem input;
    FillAtEnd(input, "data");
    // These are a path that does not exist, a file that is not executable and a command of blanks.
    // The count starts at 99 to show that a failure sets it to 0.
    for (std::string command : {Path("missing") + " a", Path("plain.txt"), std::string("  ")}) {
        SCOPED_TRACE(command);
        SMem output;
        int count = 99;
        EXPECT_FALSE(SDisk::RunProcess(command.c_str(), &input, &output, &count));
        EXPECT_EQ(count, 0);
    }
    int count = 99;
    // cat itself could run here; the missing output alone makes the call fail.
    EXPECT_FALSE(SDisk::RunProcess("cat", &input, nullptr, &count));
    EXPECT_EQ(count, 0);
}

TEST_F(SDiskRunProcess, AChildThatStopsReadingEndsTheRunCleanly) {
    SMem input;
    // head leaves after 10 bytes while most of the 4 MiB are still unsent. Writing to the closed
    // pipe must neither end the test process by a signal nor turn the child's success into a
    // failure.
    FillAtEnd(input, Pattern(4 * 1024 * 1024));
    SMem output;
    EXPECT_TRUE(SDisk::RunProcess("head -c 10", &input, &output, nullptr));
    EXPECT_EQ(BytesOf(output), Pattern(10));
}

TEST_F(SDiskRunProcess, ArgumentsAreSplitAsWindowsProgramsReadThem) {
    MakeFolder("my tools");
    WriteArgumentsScript("my tools/args.sh", /*toFile=*/false);
    struct {
        const char* tail;
        std::string arguments;
    } cases[] = {
        {"a  b", "[a][b]"},           {"\t\"a b\" c ", "[a b][c]"},
        {"a\\b", "[a\\b]"},           {"\"a\\\"b\"", "[a\"b]"},
        {"a\\\\\"b c\"", "[a\\b c]"}, {"\"\" x", "[][x]"},
        {"\"a\"\"b\"", "[a\"b]"},     {"$HOME;echo `id` *", "[$HOME;echo][`id`][*]"},
    };
    // RunProcess is given no folder, so the child must report the one the test runs in.
    std::string here = std::filesystem::current_path().string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        std::string command = "\"" + Path("my tools\\args.sh") + "\" " + c.tail;
        SMem output;
        ASSERT_TRUE(SDisk::RunProcess(command.c_str(), nullptr, &output, nullptr));
        EXPECT_EQ(BytesOf(output), c.arguments + here + "\n");
    }
}

// --- ShellRun and RunCommandLine

using SDiskShellRun = SDiskShellTest;

TEST_F(SDiskShellRun, RunsAProgramWithItsParametersInTheChosenFolder) {
    MakeFolder("bin");
    WriteArgumentsScript("bin/args.sh", /*toFile=*/true);
    // With startInFolder the program runs in its own folder, bin, rather than in that of the test.
    // Waiting is needed because out.txt is read right after.
    ASSERT_TRUE(SDisk::ShellRun(P("bin\\args.sh").GetText(), "one \"two three\"", /*wait=*/true,
                                /*startInFolder=*/true, SDisk::kShowNormal, "open"));
    EXPECT_EQ(ReadFile("out.txt"), "[one][two three]" + Os("bin") + "\n");

    std::filesystem::remove(Os("out.txt"));
    // Missing parameters give no argument at all, not an empty one, which would print "[]". A null
    // verb runs the program just as "open" does.
    ASSERT_TRUE(SDisk::ShellRun(P("bin\\args.sh").GetText(), nullptr, /*wait=*/true,
                                /*startInFolder=*/false, SDisk::kShowHide, nullptr));
    EXPECT_EQ(ReadFile("out.txt"), std::filesystem::current_path().string() + "\n");
}

TEST_F(SDiskShellRun, WaitingReportsTheExitStatusAndNotWaitingReturnsAtOnce) {
    WriteScript("fail.sh", "exit 2\n");
    EXPECT_FALSE(SDisk::ShellRun(P("fail.sh").GetText(), nullptr, /*wait=*/true, false,
                                 SDisk::kShowNormal, "open"));

    WriteScript("slow.sh", "sleep 0.3\n: > '" + Os("done.txt") + "'\nexit 2\n");
    auto start = std::chrono::steady_clock::now();
    // The script also exits with 2, but without waiting the call can answer just for the start, so
    // it returns true. The file that appears 0.3 s later must not be there yet.
    EXPECT_TRUE(SDisk::ShellRun(P("slow.sh").GetText(), nullptr, /*wait=*/false, false,
                                SDisk::kShowNormal, "open"));
    EXPECT_FALSE(OsExists("done.txt"));
    // The wait ends as soon as the script is done, and gives up after 10 seconds. It also keeps
    // the tree in place until the script has written its file.
    while (!OsExists("done.txt") &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(OsExists("done.txt"));
}

TEST_F(SDiskShellRun, DocumentsFoldersAndAddressesGoToTheOpener) {
    MakeFile("my doc.txt", "text");
    MakeFolder("folder");
    // The leading 1 shows that the opener got the path or address as a single argument and the
    // parameters were left out. Local paths arrive in the form of the OS, addresses unchanged.
    struct {
        std::string file;
        const char* verb;
        std::string opened;
    } cases[] = {
        {Path("my doc.txt"), "open", "1|" + Os("my doc.txt")},
        {Path("folder\\"), "explore", "1|" + Os("folder")},
        {"https://example.com/a?b=1", "open", "1|https://example.com/a?b=1"},
        {"mailto:someone@example.com", nullptr, "1|mailto:someone@example.com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove(Os("opened.txt"));
        EXPECT_TRUE(SDisk::ShellRun(c.file.c_str(), "ignored parameters", /*wait=*/true,
                                    /*startInFolder=*/true, SDisk::kShowNormal, c.verb));
        std::string opened = ReadFile("opened.txt");
        // Newlines and trailing slashes are cut off, so a folder may be passed with or without its
        // slash. If nothing was logged, npos + 1 is 0 and an empty text is compared instead of an
        // exception being thrown.
        EXPECT_EQ(opened.substr(0, opened.find_last_not_of("/\n") + 1), c.opened);
    }
}

TEST_F(SDiskShellRun, RefusesWhatItCannotOpenAndStartsNothing) {
    MakeFile("doc.txt", "text");
    WriteScript("tool.sh", ": > '" + Os("ran.txt") + "'\n");
    // The last two files exist, so there it is the verb that is refused: a document is not printed
    // and a script is not edited, nor run in place of that.
    struct {
        std::string file;
        const char* verb;
    } cases[] = {
        {"", "open"},
        {Path("missing.txt"), "open"},
        {Path("missing\\tool.sh"), "open"},
        {Path("doc.txt"), "print"},
        {Path("tool.sh"), "edit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(SDisk::ShellRun(c.file.c_str(), nullptr, /*wait=*/true, false,
                                     SDisk::kShowNormal, c.verb));
    }
    EXPECT_FALSE(OsExists("opened.txt"));
    EXPECT_FALSE(OsExists("ran.txt"));
}

TEST_F(SDiskShellRun, TheOpenerFailingWhileWaitedForIsAFailure) {
    MakeFile("doc.txt", "text");
    // The path set as the opener in SetUp stays the same; the script behind it is replaced.
    WriteScript("opener.sh", "exit 4\n");
    EXPECT_FALSE(SDisk::ShellRun(P("doc.txt").GetText(), nullptr, /*wait=*/true, false,
                                 SDisk::kShowNormal, "open"));
}

using SDiskOpenFolder = SDiskShellTest;

TEST_F(SDiskOpenFolder, AFolderGoesToTheOpenerWithoutWaiting) {
    MakeFolder("My Folder");
    // This opener logs at once but stays alive for 10 seconds. A call that waited for it would go
    // past the limit of 8 seconds below.
    WriteScript("opener.sh", "sleep 10 &\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + Os("opened.txt") +
                                 "'\nwait\n");
    auto start = std::chrono::steady_clock::now();
    SDisk disk;
    // The folder is asked for in lower case and must reach the opener under its real name, My
    // Folder.
    EXPECT_TRUE(disk.OpenFolder(P("my folder\\").GetText()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    // The call may return before the opener has written its line, so the log is polled.
    while (ReadFile("opened.txt").empty() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string opened = ReadFile("opened.txt");
    EXPECT_EQ(opened.substr(0, opened.find_last_not_of("/\n") + 1), "1|" + Os("My Folder"));
}

TEST_F(SDiskOpenFolder, WhatIsNoFolderIsRefusedWithoutTheOpener) {
    MakeFile("doc.txt", "text");
    SDisk disk;
    for (std::string path : {Path("doc.txt"), Path("missing\\"), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(disk.OpenFolder(path.c_str()));
    }
    EXPECT_FALSE(disk.OpenFolder(nullptr));
    // A wrongly started opener would run on its own, so it gets a moment to write its log before
    // the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(OsExists("opened.txt"));
}

using SDiskRunCommandLine = SDiskShellTest;

TEST_F(SDiskRunCommandLine, RunsTheQuotedOrFirstWordAsTheProgram) {
    MakeFolder("my tools");
    WriteArgumentsScript("my tools/args.sh", /*toFile=*/true);
    MakeFolder("bin");
    WriteArgumentsScript("bin/args.sh", /*toFile=*/true);
    // Blanks and tabs around the words are skipped. A program path with a space needs its quotes;
    // the one in bin can go without, as its first word ends at the first blank.
    struct {
        std::string line;
        std::string arguments;
    } cases[] = {
        {" \t\"" + Path("my tools\\args.sh") + "\"  one \"two three\"  ", "[one][two three]"},
        {"\"" + Path("my tools\\args.sh") + "\"", ""},
        {Path("bin\\args.sh") + " \t x y", "[x][y]"},
        {Path("bin\\args.sh"), ""},
    };
    std::string here = std::filesystem::current_path().string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::filesystem::remove(Os("out.txt"));
        EXPECT_TRUE(SDisk::RunCommandLine(c.line.c_str()));
        // The file is read straight after the call, so RunCommandLine has to wait for the program
        // to end.
        EXPECT_EQ(ReadFile("out.txt"), c.arguments + here + "\n");
    }
}

TEST_F(SDiskRunCommandLine, AnUnclosedQuoteOrAnEmptyLineRunsNothing) {
    MakeFolder("my tools");
    WriteArgumentsScript("my tools/args.sh", /*toFile=*/true);
    // The quote is opened but never closed, so it is unclear where the program's name ends. The
    // line is refused rather than cut at some blank.
    for (std::string line :
         {"\"" + Path("my tools\\args.sh") + " one", std::string(""), std::string(" \t ")}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(SDisk::RunCommandLine(line.c_str()));
    }
    EXPECT_FALSE(SDisk::RunCommandLine(nullptr));
    EXPECT_FALSE(OsExists("out.txt"));
}

// --- MoveToRecycleBin

using SDiskMoveToRecycleBin = SDiskShellTest;

TEST_F(SDiskMoveToRecycleBin, AFileGoesToTheTrashWithItsOrigin) {
    MakeFolder("project");
    MakeFile("project/caf\xC3\xA9 1%.png", "picture");
    // The program names the file with the single byte E9 for é, while the disk holds the two UTF-8
    // bytes C3 A9. The trash must use the name on the disk.
    ASSERT_TRUE(SDisk::MoveToRecycleBin(P("project\\caf\xE9 1%.png").GetText()));
    EXPECT_FALSE(OsExists("project/caf\xC3\xA9 1%.png"));
    EXPECT_EQ(ReadFile("data/Trash/files/caf\xC3\xA9 1%.png"), "picture");
    std::string info = ReadFile("data/Trash/info/caf\xC3\xA9 1%.png.trashinfo");
    // The origin is written as in a URL: the bytes of é, the space and the percent sign itself are
    // encoded, so "1%" becomes "1%25".
    std::string encoded = m_os + "/project/caf%C3%A9%201%25.png";
    EXPECT_THAT(info, ContainsRegex("^\\[Trash Info\\]\nPath=" + encoded +
                                    "\nDeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:"
                                    "[0-9]{2}\n$"));
    // The trash folder is open to its owner alone.
    EXPECT_EQ(ModeOf("data/Trash") & 0777, 0700u);
}

TEST_F(SDiskMoveToRecycleBin, ANameAlreadyInTheTrashGetsANumber) {
    for (const char* content : {"first", "second", "third"}) {
        MakeFile("a.txt", content);
        // Each round moves the file away, so the same name is free to be made again.
        ASSERT_TRUE(SDisk::MoveToRecycleBin(P("a.txt").GetText()));
    }
    EXPECT_EQ(ReadFile("data/Trash/files/a.txt"), "first");
    // Numbers start at 2 and go behind the whole name. The info file takes the numbered name as
    // well, but its Path keeps the plain origin a.txt, which is where the file would be restored.
    EXPECT_EQ(ReadFile("data/Trash/files/a.txt.2"), "second");
    EXPECT_EQ(ReadFile("data/Trash/files/a.txt.3"), "third");
    EXPECT_THAT(ReadFile("data/Trash/info/a.txt.3.trashinfo"), HasSubstr("/a.txt\n"));
}

TEST_F(SDiskMoveToRecycleBin, AFolderGivenWithATrailingSeparatorGoesItself) {
    MakeFolder("assets/scene");
    MakeFile("assets/scene/layer.png", "layer");
    // The name in the trash is the last part of the path, which would be empty if the trailing
    // separator were not dropped first.
    ASSERT_TRUE(SDisk::MoveToRecycleBin(P("assets\\").GetText()));
    EXPECT_FALSE(OsExists("assets"));
    EXPECT_EQ(ReadFile("data/Trash/files/assets/scene/layer.png"), "layer");
    EXPECT_THAT(ReadFile("data/Trash/info/assets.trashinfo"),
                HasSubstr("Path=" + m_os + "/assets\n"));
}

TEST_F(SDiskMoveToRecycleBin, WhatIsMissingOrNotLocalIsRefused) {
    for (std::string path : {Path("missing.txt"), std::string(""), std::string("\\\\server\\a"),
                             std::string("https://example.com/a")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(SDisk::MoveToRecycleBin(path.c_str()));
    }
    EXPECT_FALSE(SDisk::MoveToRecycleBin(nullptr));
    // The info folder may exist after a refusal, but it must hold no entry. It is listed only if
    // it is there.
    EXPECT_FALSE(OsExists("data/Trash/info") && !OsNames("data/Trash/info").empty());
}

// --- CreateDesktopShortcut

using SDiskCreateDesktopShortcut = SDiskShellTest;

TEST_F(SDiskCreateDesktopShortcut, AProgramGetsAnApplicationEntry) {
    MakeFolder("my apps");
    WriteScript("my apps/run$it.sh", "exit 0\n");
    MakeFolder("Desktop");
    ASSERT_TRUE(CreateDesktopShortcut(P("Desktop\\VarnokStudio").GetText(),
                                      P("my apps\\run$it.sh").GetText()));
    // The dollar sign is escaped twice: quoting in Exec puts one backslash before it, and the
    // general rule for values doubles that backslash, so the file holds run\\$it.sh. Path is the
    // program's own folder.
    std::string expected = "[Desktop Entry]\nVersion=1.0\nType=Application\nName=VarnokStudio\n"
                           "Comment=VarnokStudio\nExec=\"" +
                           m_os + "/my apps/run\\\\$it.sh\"\nPath=" + m_os +
                           "/my apps\nTerminal=false\n";
    EXPECT_EQ(ReadFile("Desktop/VarnokStudio.desktop"), expected);
    // All three execute bits are asked for; desktops commonly refuse to start a launcher without
    // them.
    EXPECT_EQ(ModeOf("Desktop/VarnokStudio.desktop") & 0111, 0111u);
}

TEST_F(SDiskCreateDesktopShortcut, AnyOtherTargetGetsALinkEntry) {
    MakeFile("notes 1.txt", "notes");
    // The target is text and not a program, so the entry is a link. It is given as a URL, in which
    // the space must become %20.
    ASSERT_TRUE(CreateDesktopShortcut(P("Notes").GetText(), P("notes 1.txt").GetText()));
    EXPECT_EQ(ReadFile("Notes.desktop"), "[Desktop Entry]\nVersion=1.0\nType=Link\nName=Notes\n"
                                         "Comment=VarnokStudio\nURL=file://" +
                                             m_os + "/notes%201.txt\n");
}

TEST_F(SDiskCreateDesktopShortcut, TheLauncherExtensionIsAddedOnlyWhenMissing) {
    WriteScript("app.sh", "exit 0\n");
    // The extension is recognised in any case and then left as given, and the Name drops it:
    // b.DESKTOP is shown as b. Another extension such as .lnk is part of the name and gets
    // .desktop behind it.
    struct {
        const char* given;
        const char* written;
    } cases[] = {
        {"a", "a.desktop"},
        {"b.DESKTOP", "b.DESKTOP"},
        {"c.lnk", "c.lnk.desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        ASSERT_TRUE(CreateDesktopShortcut(P(c.given).GetText(), P("app.sh").GetText()));
        EXPECT_TRUE(OsExists(c.written));
    }
    EXPECT_THAT(ReadFile("b.DESKTOP"), HasSubstr("\nName=b\n"));
}

TEST_F(SDiskCreateDesktopShortcut, InvalidPathsSaveNothing) {
    EXPECT_FALSE(CreateDesktopShortcut("", P("app.sh").GetText()));
    EXPECT_FALSE(CreateDesktopShortcut(P("a").GetText(), ""));
    EXPECT_FALSE(CreateDesktopShortcut(nullptr, P("app.sh").GetText()));
    EXPECT_FALSE(CreateDesktopShortcut(P("missing\\a").GetText(), P("app.sh").GetText()));
    // SetUp wrote opener.sh into the root, so one name means that the failed calls left no entry
    // and did not make the folder missing.
    EXPECT_TRUE(OsNames("").size() == 1); // the opener only
}

// --- ExtractResource

class SDiskExtractResource : public SDiskShellTest {
protected:
    void SetUp() override {
        SDiskShellTest::SetUp();
        // The program's resource module is shared by the whole process, so it is kept here and put
        // back in TearDown.
        m_program = SResourceModule::GetProgram();
        SResourceModule::SetProgram(&Module);
    }
    void TearDown() override {
        SResourceModule::SetProgram(m_program);
        SDiskShellTest::TearDown();
    }

    // The last number is the length in bytes without the closing zero: the byte 89 and the nine of
    // "PNG frame" make 10.
    static constexpr SRESOURCE Entries[] = {
        {"PNG", 301, "\x89PNG frame", 10},
        {"BINARY", 7, "binary", 6},
    };
    // SetProgram is handed the address of this object, so it is static and outlives every test.
    static constexpr SResourceModule Module{Entries, 2};
    const SResourceModule* m_program = nullptr;
};

TEST_F(SDiskExtractResource, WritesTheResourceOfTheTypeAskedFor) {
    // The type is matched without regard to case. A null type, as in the second call, finds the
    // BINARY entry.
    EXPECT_TRUE(SDisk::ExtractResource(P("frame.png").GetText(), false, false, 301, "png"));
    EXPECT_EQ(ReadFile("frame.png"), "\x89PNG frame");
    EXPECT_TRUE(SDisk::ExtractResource(P("data.bin").GetText(), false, false, 7, nullptr));
    EXPECT_EQ(ReadFile("data.bin"), "binary");
}

TEST_F(SDiskExtractResource, AnExistingFileIsReplacedOnlyWithOverwrite) {
    MakeFile("frame.png", "mine");
    EXPECT_FALSE(SDisk::ExtractResource(P("frame.png").GetText(), false, false, 301, "PNG"));
    EXPECT_EQ(ReadFile("frame.png"), "mine");
    // The first flag allows an existing file to be replaced, the second allows missing folders to
    // be made.
    EXPECT_TRUE(SDisk::ExtractResource(P("frame.png").GetText(), true, false, 301, "PNG"));
    EXPECT_EQ(ReadFile("frame.png"), "\x89PNG frame");
}

TEST_F(SDiskExtractResource, TheFolderIsMadeOnlyWhenAsked) {
    SString path = P("ANIM\\STOP\\RIGHT\\00.png");
    EXPECT_FALSE(SDisk::ExtractResource(path.GetText(), false, false, 301, "PNG"));
    // A refused call must not leave part of the path behind, not even the outermost folder.
    EXPECT_FALSE(OsExists("ANIM"));
    EXPECT_TRUE(SDisk::ExtractResource(path.GetText(), false, true, 301, "PNG"));
    EXPECT_EQ(ReadFile("ANIM/STOP/RIGHT/00.png"), "\x89PNG frame");
}

TEST_F(SDiskExtractResource, AMissingResourceFailsAndWritesNothing) {
    MakeFile("kept.png", "mine");
    // Id and type have to match together: 301 exists as PNG alone and 7 as BINARY alone. Both
    // flags are on, so nothing but the missing resource can stop the call.
    struct {
        int id;
        const char* type;
        const char* file;
    } cases[] = {
        {302, "PNG", "new.png"},
        {301, "BINARY", "new.png"},
        {7, "PNG", "new.png"},
        {302, "PNG", "kept.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_FALSE(SDisk::ExtractResource(P(c.file).GetText(), true, true, c.id, c.type));
    }
    EXPECT_FALSE(OsExists("new.png"));
    // The resource must be found before the file is opened for writing; otherwise a wrong id would
    // empty a file that was there.
    EXPECT_EQ(ReadFile("kept.png"), "mine");
    EXPECT_FALSE(SDisk::ExtractResource("", true, true, 301, "PNG"));
}

} // namespace
