/*
 * Checks a file layer that takes backslash paths in Windows-1252, ignores case as Windows does,
 * and works on a case-sensitive system with UTF-8 names. The tree tests name one place in two
 * ways: Path gives the form the layer takes, Os the form the system takes. Files are often made or
 * inspected through the system directly, so that the layer is not checked against itself. The
 * tests go from the conversion of paths through lookups, listings, links and changes to files, and
 * end with the folders that come from the environment and the process.
 */
#include "platform/FileSystem.h"

#include "common/ScopedEnvironment.h"
#include "common/TempTree.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Keeps the order of the listing, so comparing the names also checks how the entries were sorted.
std::vector<std::string> NamesOf(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

std::string ReadAll(std::FILE* file) {
    std::string text;
    // The character is held in an int because EOF lies outside the range of a byte; in a char, the
    // byte 0xFF could be taken for the end.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

} // namespace

TEST(FileSystemPaths, ConvertsBetweenInternalAndOsForm) {
    struct Case {
        const char* os;
        const char* internal;
    };
    // ToOsPath takes over the spelling of entries it finds on disk, so these paths start with a
    // name that is not expected to exist. Otherwise the way back could return other letters than
    // it was given. The byte 0x81 has no character in Windows-1252 and travels as U+0081.
    const Case cases[] = {
        {"/varnok-none/me/Game/ASSET/ROLE/", "\\varnok-none\\me\\Game\\ASSET\\ROLE\\"},
        {"/varnok-none/caf\xC3\xA9 \xE2\x82\xAC.txt", "\\varnok-none\\caf\xE9 \x80.txt"},
        {"/varnok-none/\xC2\x81\xC5\x93", "\\varnok-none\\\x81\x9C"}, // undefined byte, oe
        {"varnok-none/x", "varnok-none\\x"},
        {"/", "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        EXPECT_EQ(ToInternalPath(c.os), c.internal);
        EXPECT_EQ(ToOsPath(c.internal), c.os);
    }
}

TEST(FileSystemPaths, OsPathsThatCannotComeBackGiveNothing) {
    // A backslash is legal in a system name but would read as a separator afterwards. The lone
    // 0x80 is the euro sign in Windows-1252, yet in UTF-8 it is a continuation byte with nothing
    // before it.
    const char* cases[] = {
        "/tmp/\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80", // Cyrillic
        "/tmp/a\\b",                                             // '\' inside a name
        "/tmp/\xC3",                                             // malformed UTF-8
        "/tmp/\x80",
    };
    for (const char* os : cases) {
        SCOPED_TRACE(os);
        EXPECT_EQ(ToInternalPath(os), "");
    }
    EXPECT_EQ(ToInternalPath(nullptr), "");
}

TEST(FileSystemPaths, FullPathIsResolvedOnTheTextAgainstTheCurrentFolder) {
    std::string base = GetCurrentFolder();
    // The current folder comes with a separator at its end. Were it the root, cutting that off
    // would leave an empty text and the expectations below would not hold.
    ASSERT_GT(base.size(), 1u);
    std::string withoutSeparator = base.substr(0, base.size() - 1);
    std::string parent = withoutSeparator.substr(0, withoutSeparator.rfind('\\'));
    struct Case {
        const char* path;
        std::string full;
    };
    // A separator at the end is kept if the path had one, so "a/b/" ends in one and "." does not.
    // Doubled separators count as one, and ".." at the root stays at the root. An empty path stays
    // empty and does not become the current folder. If the current folder is "\home\", its parent
    // text is empty and the expected answer is "\".
    const Case cases[] = {
        {"a\\b", base + "a\\b"},
        {"a/b/", base + "a\\b\\"},
        {".", withoutSeparator},
        {"..", parent.empty() ? "\\" : parent},
        {"\\x\\.\\y\\..\\z", "\\x\\z"},
        {"\\x\\\\y//z\\", "\\x\\y\\z\\"},
        {"\\x\\..\\", "\\"},
        {"\\..", "\\"},
        {"\\", "\\"},
        {"/x/caf\xE9", "\\x\\caf\xE9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFullPath(c.path), c.full);
    }
    EXPECT_EQ(GetFullPath(nullptr), "");
}

// Gives each test a small tree whose names mix upper and lower case, so that a path typed in
// another case succeeds just when the layer has looked the names up.
class FileSystemTree : public TempTree {
protected:
    void SetUp() override {
        // The base class must prepare the tree before anything can be made in it.
        TempTree::SetUp();
        MakeFolder("Game/ASSET/Role");
        MakeFile("Game/ASSET/Role/Hero.PNG", "hero");
        MakeFile("Game/ASSET/Role/.secret", "s");
        MakeFile("Game/Notes.txt", "notes");
    }
};

TEST_F(FileSystemTree, ExistingComponentsAreFoundWithoutRegardToCase) {
    std::string path = Path("game\\asset\\ROLE\\hero.png");
    // The answer carries the spelling on disk, not the one asked for.
    EXPECT_EQ(ToOsPath(path.c_str()), Os("Game/ASSET/Role/Hero.PNG"));
    std::optional<FileInfo> info = GetFileInfo(path.c_str());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size, 4);
    EXPECT_FALSE(info->isFolder);
    std::FILE* file = OpenFile(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file), "hero");
    std::fclose(file);

    // The missing rest stays as given, below the folders that exist.
    EXPECT_EQ(ToOsPath(Path("GAME\\Missing\\x.txt").c_str()), Os("Game/Missing/x.txt"));
    EXPECT_FALSE(GetFileInfo(Path("game\\missing\\x.txt").c_str()));
}

TEST_F(FileSystemTree, NewFilesGoIntoTheFolderThatExists) {
    std::FILE* file = OpenFile(Path("GAME\\asset\\New.txt").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    std::fclose(file);
    EXPECT_EQ(ReadFile("Game/ASSET/New.txt"), "new");
    // Had the path been used as typed, a second folder GAME would have to stand beside Game.
    EXPECT_EQ(OsNames(""), std::vector<std::string>{"Game"});

    // Writing an existing file under another case writes that file.
    file = OpenFile(Path("game\\asset\\role\\HERO.png").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("rewritten", file);
    std::fclose(file);
    EXPECT_EQ(ReadFile("Game/ASSET/Role/Hero.PNG"), "rewritten");
    EXPECT_EQ(OsNames("Game/ASSET/Role"), (std::vector<std::string>{".secret", "Hero.PNG"}));
}

TEST_F(FileSystemTree, AnExactNameWinsOverOthersOfAnotherCase) {
    // These three can stand side by side only where the file system itself respects case.
    MakeFile("Foo", "1");
    MakeFile("foo", "2");
    MakeFile("FOO", "3");
    EXPECT_EQ(ToOsPath(Path("foo").c_str()), Os("foo"));
    EXPECT_EQ(ToOsPath(Path("Foo").c_str()), Os("Foo"));
    // Smallest means by byte value: capitals come before small letters, so FOO precedes Foo, and
    // Foo precedes foo.
    EXPECT_EQ(ToOsPath(Path("fOO").c_str()), Os("FOO")); // the smallest of the three
}

// What a lookup learned of a folder serves later lookups only as long as it is
// true: names that other programs make, remove or rename count at once.
TEST_F(FileSystemTree, LookupsSeeWhatOtherProgramsChange) {
    // A failed ASSERT inside a lambda leaves the lambda alone; the test goes on after it.
    auto create = [this](const char* name) {
        std::FILE* file = OpenFile(Path(name).c_str(), "wb");
        ASSERT_NE(file, nullptr) << name;
        std::fclose(file);
    };
    // This creation makes the layer look into Game before the other changes are made, so whatever
    // it keeps from that look is out of date from the next line on.
    create("Game\\first.txt");
    MakeFile("Game/Other.TXT", "other");
    EXPECT_EQ(ToOsPath(Path("game\\OTHER.txt").c_str()), Os("Game/Other.TXT"));
    std::filesystem::rename(Os("Game/Other.TXT"), Os("Game/Moved.txt"));
    // Nothing matches the old name any more, so the last part comes back as typed, below the
    // folder as spelled on disk.
    EXPECT_EQ(ToOsPath(Path("game\\OTHER.txt").c_str()), Os("Game/OTHER.txt"));
    EXPECT_EQ(ToOsPath(Path("game\\MOVED.TXT").c_str()), Os("Game/Moved.txt"));
    MakeFile("Game/moved.txt", "second");
    // Both Moved.txt and moved.txt match now and neither is exact, so the smaller one wins: M is
    // 0x4D, m is 0x6D. Once Moved.txt is removed, the same question must lead to moved.txt.
    EXPECT_EQ(ToOsPath(Path("game\\MOVED.TXT").c_str()), Os("Game/Moved.txt"));
    std::filesystem::remove(Os("Game/Moved.txt"));
    EXPECT_EQ(ToOsPath(Path("game\\MOVED.TXT").c_str()), Os("Game/moved.txt"));
    std::filesystem::remove_all(Os("Game/ASSET"));
    MakeFolder("Game/Asset");
    // The folder was replaced by one of another spelling, which must also show when the folder is
    // a middle part of the path.
    EXPECT_EQ(ToOsPath(Path("game\\ASSET\\x").c_str()), Os("Game/Asset/x"));
    // This matches first.txt, which is written again; a second file would show up in the names
    // checked next.
    create("game\\first.TXT");
    EXPECT_EQ(OsNames("Game"),
              (std::vector<std::string>{"Asset", "Notes.txt", "first.txt", "moved.txt"}));
    // One folder reached by two paths.
    std::filesystem::create_directory_symlink(Os("Game"), Os("Alias"));
    // Both paths lead to the same folder, yet the answer must keep the one that was asked for. A
    // file added later must be seen through both, whichever was looked up first.
    EXPECT_EQ(ToOsPath(Path("alias\\NOTES.TXT").c_str()), Os("Alias/Notes.txt"));
    EXPECT_EQ(ToOsPath(Path("game\\NOTES.TXT").c_str()), Os("Game/Notes.txt"));
    MakeFile("Game/Third.TXT", "third");
    EXPECT_EQ(ToOsPath(Path("alias\\third.txt").c_str()), Os("Alias/Third.TXT"));
    EXPECT_EQ(ToOsPath(Path("game\\third.txt").c_str()), Os("Game/Third.TXT"));
}

// A new name is looked up without regard to case in its folder: making many
// files in one folder must cost about the same per file as in a small one.
// Medians, so that a busy machine's pauses do not count.
TEST_F(FileSystemTree, ManyNewFilesInOneFolderCostAboutTheSamePerFile) {
    constexpr int kFiles = 20000;
    constexpr int kSample = 2000;
    MakeFolder("Many");
    std::vector<double> first, last;
    for (int i = 0; i < kFiles; i++) {
        auto start = std::chrono::steady_clock::now();
        std::FILE* file = OpenFile(Path("many\\File" + std::to_string(i) + ".png").c_str(), "wb");
        // The clock stops before the check and the close, so the time covers building the path and
        // opening the file.
        auto elapsed =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        ASSERT_NE(file, nullptr) << i;
        std::fclose(file);
        // The samples do not overlap: files 0 to 1999 go into the first, files 18000 to 19999 into
        // the last.
        if (i < kSample) first.push_back(elapsed);
        if (i >= kFiles - kSample) last.push_back(elapsed);
    }
    auto median = [](std::vector<double>& times) {
        // Sorts no further than needed to put the right value in the middle, at index 1000 of
        // 2000. This reorders the samples, and it needs at least one of them.
        std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
        return times[times.size() / 2];
    };
    const double firstMedian = median(first), lastMedian = median(last);
    std::printf("new files in one folder: median %.1f us for the first %d, %.1f us for the "
                "last %d of %d\n",
                firstMedian, kSample, lastMedian, kSample, kFiles);
    // The middle of the first sample is made with about 1000 files in the folder, that of the last
    // with about 19000. A cost that grew with the folder would be some nineteen times higher, far
    // beyond the factor of four that is left for noise.
    EXPECT_LT(lastMedian, 4 * firstMedian);
    EXPECT_EQ(OsNames("Many").size(), size_t(kFiles));
}

TEST_F(FileSystemTree, AccentedNamesRoundTripAndIgnoreCase) {
    std::FILE* file = OpenFile(Path("caf\xE9.txt").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(OsExists("caf\xC3\xA9.txt"));
    // Capital E with an acute accent is 0xC9 and the small one 0xE9, so folding case for ASCII
    // letters alone would miss this file.
    EXPECT_TRUE(GetFileInfo(Path("CAF\xC9.TXT").c_str()));

    MakeFile("\xC5\x93uvre", "oe"); // Windows-1252 0x9C, capital 0x8C
    EXPECT_TRUE(GetFileInfo(Path("\x8CUVRE").c_str()));
    // The sorting ignores case as well: by plain byte value, Game would come before the name with
    // a small c.
    EXPECT_EQ(NamesOf(ListFolder(Path("*").c_str())),
              (std::vector<std::string>{"caf\xE9.txt", "Game", "\x9Cuvre"}));
}

TEST_F(FileSystemTree, NamesWindows1252CannotHoldAreLeftOutOfListings) {
    MakeFolder("\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0"); // Cyrillic folder
    MakeFile("\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0/x.txt", "x");
    MakeFile("\xE6\x97\xA5.txt", "cjk");
    EXPECT_EQ(NamesOf(ListFolder(Path("*.*").c_str())), std::vector<std::string>{"Game"});
    EXPECT_EQ(ToInternalPath(Os("\xE6\x97\xA5.txt").c_str()), "");
    // Dropping the letters would name another file; a lookup must not find "\.txt".
    EXPECT_FALSE(GetFileInfo(Path(".txt").c_str()));
}

TEST_F(FileSystemTree, AttributesFollowNamesAndPermissions) {
    struct Case {
        const char* path;
        int attributes;
        bool isFolder;
    };
    chmod(Os("Game/Notes.txt").c_str(), 0444);
    // Hidden follows from the leading dot and read-only from the missing write permission. The
    // separator at the end of the last path demands a folder, which is why the same ending makes
    // Notes.txt unfindable below.
    const Case cases[] = {
        {"Game\\ASSET\\Role\\Hero.PNG", 0, false},
        {"Game\\ASSET\\Role\\.secret", kAttributeHidden, false},
        {"Game\\Notes.txt", kAttributeReadOnly, false},
        {"game\\asset\\", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<FileInfo> info = GetFileInfo(Path(c.path).c_str());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->attributes, c.attributes);
        EXPECT_EQ(info->isFolder, c.isFolder);
    }
    EXPECT_FALSE(GetFileInfo(Path("Game\\Notes.txt\\").c_str())); // a file is no folder
    EXPECT_FALSE(GetFileInfo(Path("nothing").c_str()));
    EXPECT_FALSE(GetFileInfo(""));

    EXPECT_TRUE(SetReadOnly(Path("game\\notes.txt").c_str(), false));
    EXPECT_EQ(GetFileInfo(Path("Game\\Notes.txt").c_str())->attributes, 0);
    EXPECT_TRUE(SetReadOnly(Path("game\\notes.txt").c_str(), true));
    // The mask 0222 covers the write bits of owner, group and others; none may be left.
    EXPECT_EQ(ModeOf("Game/Notes.txt") & 0222, 0u);
    EXPECT_FALSE(SetReadOnly(Path("nothing").c_str(), true));
}

TEST_F(FileSystemTree, NamedPipesAreNotOpened) {
    // Opening a pipe normally waits until another process opens its other end. Without a check
    // before the opening, "rb" and "wb" would hang here and not fail.
    ASSERT_EQ(mkfifo(Os("pipe").c_str(), 0644), 0);
    for (const char* mode : {"rb", "wb", "r+b", "a+b"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(OpenFile(Path("pipe").c_str(), mode), nullptr);
    }
}

// Tests run as root, whom permission bits do not stop: the layer itself must.
TEST_F(FileSystemTree, ReadOnlyFilesAreNotWrittenOrDeleted) {
    std::string path = Path("game\\notes.txt");
    ASSERT_TRUE(SetReadOnly(path.c_str(), true));
    // These modes can all write, "r+b" included, although it neither creates nor empties a file.
    // Plain reading must still work, as the next opening shows.
    for (const char* mode : {"r+b", "wb", "w+b", "ab", "a+b"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(OpenFile(path.c_str(), mode), nullptr);
    }
    std::FILE* file = OpenFile(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // The system asks for write permission on the folder, not on the file, when a file is deleted.
    // The refusal therefore has to come from the layer, even for an ordinary user.
    EXPECT_FALSE(DeleteFile(path.c_str()));
    EXPECT_FALSE(CopyFile(Path("Game\\ASSET\\Role\\Hero.PNG").c_str(), path.c_str()));
    // A refusal that came after the file was opened for writing would have emptied it already.
    EXPECT_EQ(ReadFile("Game/Notes.txt"), "notes");

    ASSERT_TRUE(SetReadOnly(path.c_str(), false));
    EXPECT_TRUE(DeleteFile(path.c_str()));
    EXPECT_FALSE(OsExists("Game/Notes.txt"));
}

using FileSystemListing = TempTree;

// Masks match as Windows finds files, in plain listings and in marked ones.
TEST_F(FileSystemListing, MasksMatchAsWindowsFindsFiles) {
    for (const char* name :
         {"Readme", "a.png", "b.PNG", "c.png.bak", "x.tar.gz", ".hidden", "FONT1.png", "FONT12.png",
          "file.txt", "file1.txt", "\xC3\xA9t\xC3\xA9.png"})
        MakeFile(name, "");
    MakeFolder("sub");
    using Names = std::vector<std::string>;
    // Sorted without regard to case: file1.txt precedes FONT1.png although it starts with a small
    // letter, and the dot (0x2E) puts file.txt before file1.txt, whose 1 is 0x31. The accented
    // name comes last.
    const Names all = {".hidden",  "a.png",     "b.PNG",     "c.png.bak",
                       "file.txt", "file1.txt", "FONT1.png", "FONT12.png",
                       "Readme",   "sub",       "x.tar.gz",  "\xE9t\xE9.png"};
    struct Case {
        const char* mask;
        Names names;
    };
    // The mask "*." asks for names without a dot. A ? before a dot may stand for nothing, so
    // "file?.txt" finds file.txt, while "FONT?.png" cannot stretch to FONT12.png. The ending ".*"
    // may also match nothing, which is why "*.png.*" finds a.png as well as c.png.bak.
    const Case cases[] = {
        {"*", all},
        {"*.*", all},
        {"*.png", {"a.png", "b.PNG", "FONT1.png", "FONT12.png", "\xE9t\xE9.png"}},
        {"*.PNG", {"a.png", "b.PNG", "FONT1.png", "FONT12.png", "\xE9t\xE9.png"}},
        {"*.", {"Readme", "sub"}},
        {"FONT*.png", {"FONT1.png", "FONT12.png"}},
        {"FONT?.png", {"FONT1.png"}},
        {"file?.txt", {"file.txt", "file1.txt"}},
        {"*.gz", {"x.tar.gz"}},
        {"x.*", {"x.tar.gz"}},
        {"*.png.*", {"a.png", "b.PNG", "c.png.bak", "FONT1.png", "FONT12.png", "\xE9t\xE9.png"}},
        {".*", {".hidden"}},
        {"\xC9T\xC9.PNG", {"\xE9t\xE9.png"}},
        {"SUB", {"sub"}},
        {"missing.txt", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(NamesOf(ListFolder(Path(c.mask).c_str())), c.names);
        // The marked listing holds the whole folder and marks what the mask matches.
        if (!*c.mask) continue;
        const std::vector<FolderEntry> marked = ListFolderMarked(Path(c.mask).c_str());
        EXPECT_EQ(NamesOf(marked), all);
        Names matching;
        for (const FolderEntry& entry : marked)
            if (entry.matchesMask) matching.push_back(entry.name);
        EXPECT_EQ(matching, c.names);
    }
    // Without a mask there is no listing at all, not one with nothing marked; hence the loop
    // passes over the empty mask.
    EXPECT_TRUE(ListFolderMarked(Path("").c_str()).empty());
}

TEST_F(FileSystemTree, ListingsResolveTheFolderAndMarkEntries) {
    std::vector<FolderEntry> entries = ListFolder(Path("GAME\\asset\\role\\*.*").c_str());
    // Hidden entries are part of a listing and are merely flagged.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, ".secret");
    EXPECT_TRUE(entries[0].isHidden);
    EXPECT_EQ(entries[1].name, "Hero.PNG");
    EXPECT_FALSE(entries[1].isHidden || entries[1].isFolder);

    entries = ListFolder(Path("game\\*").c_str());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "ASSET");
    EXPECT_TRUE(entries[0].isFolder);

    EXPECT_TRUE(ListFolder(Path("nowhere\\*").c_str()).empty());
    // A pattern that ends in a separator has no mask: it does not ask for the contents of the
    // folder.
    EXPECT_TRUE(ListFolder(Path("Game\\").c_str()).empty());
    EXPECT_TRUE(ListFolder(nullptr).empty());
}

TEST_F(FileSystemTree, DotPartsOfAPatternAreResolvedOnItsText) {
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    // Dots are taken out before the disk is consulted, so "missing\.." does no harm although no
    // such folder exists. What is left is split into folder and mask: "Game\ASSET\.." becomes
    // "Game" and finds the entry Game itself, not its contents. In the last case three of the
    // eight steps up undo Role, ASSET and Game, and the others climb out of the tree to the root,
    // where no name is left to look for.
    const Case cases[] = {
        {"Game\\ASSET\\..", {"Game"}},
        {"game\\asset\\role\\..\\..", {"Game"}},
        {"Game\\.\\ASSET", {"ASSET"}},
        {"Game\\ASSET\\.", {"ASSET"}},
        {"Game\\missing\\..\\Notes.txt", {"Notes.txt"}},
        {"Game\\missing\\..\\*.txt", {"Notes.txt"}},
        {"Game\\ASSET\\Role\\..\\..\\..\\..\\..\\..\\..\\..", {}}, // the root
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(NamesOf(ListFolder(Path(c.pattern).c_str())), c.names);
    }
}

TEST_F(FileSystemTree, LinksToFoldersAreListedAsLinksAndRemovedAlone) {
    std::filesystem::create_directory_symlink(Os("Game/ASSET"), Os("Linked"));
    // Without a mask character, the last part names the link itself and not what it points to.
    std::vector<FolderEntry> entries = ListFolder(Path("linked").c_str());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Linked");
    EXPECT_TRUE(entries[0].isFolder && entries[0].isLink);
    EXPECT_TRUE(ListFolder(Path("*").c_str())[1].isLink);

    // To the system, a slash after a link means the folder behind it. The separator must not lead
    // there: the link goes and its target stays.
    EXPECT_TRUE(RemoveFolder(Path("LINKED\\").c_str()));
    EXPECT_FALSE(OsExists("Linked"));
    EXPECT_TRUE(OsExists("Game/ASSET/Role/Hero.PNG"));
}

TEST_F(FileSystemTree, CanonicalPathsResolveLinksDotsAndCase) {
    std::filesystem::create_directory_symlink(Os("Game/ASSET"), Os("Linked"));
    std::string hero = Path("Game\\ASSET\\Role\\Hero.PNG");
    struct CASE {
        std::string path;
        std::string canonical;
    } cases[] = {
        {Path("game\\asset\\role\\hero.png"), hero},
        {Path("linked\\Role\\HERO.png"), hero},
        {Path("Game\\ASSET\\..\\ASSET\\.\\Role\\Hero.PNG"), hero},
        {Path("Linked\\"), Path("Game\\ASSET")},
        {Path("Game\\Missing.txt"), ""},
        {"", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        // The tree itself may sit below a link (/tmp), so compare with its own canonical form.
        std::string expected = c.canonical;
        std::string root = GetCanonicalPath(m_root.c_str());
        // The -1 keeps the separator at the end of m_root, as the canonical root has none. With
        // "\tmp\t\", which is 7 long, the cut at 6 leaves "\Game\ASSET" to be put after the root.
        if (!expected.empty()) expected = root + expected.substr(m_root.size() - 1);
        EXPECT_EQ(GetCanonicalPath(c.path.c_str()), expected);
    }
}

// Where the system gives up on a path's links: the link that leads back, or the first
// link past the forty it follows one after another, also on the way to a folder. Forty
// links to a file are followed, as the system follows them.
TEST_F(FileSystemTree, LinksThatGoRoundAreFoundWhereTheyDo) {
    // Makes name1 point to Notes.txt, name2 to name1 and so on, so that opening nameN follows N
    // links. The targets are bare names, which the system resolves from the folder that holds the
    // link.
    const auto chain = [this](const std::string& name, int links) {
        for (int i = 1; i <= links; i++)
            std::filesystem::create_symlink(i == 1 ? "Notes.txt" : name + std::to_string(i - 1),
                                            Os("Game/" + name + std::to_string(i)));
    };
    std::filesystem::create_symlink("self", Os("Game/self"));
    std::filesystem::create_symlink("two", Os("Game/one"));
    std::filesystem::create_symlink("one", Os("Game/two"));
    std::filesystem::create_symlink("two", Os("Game/into"));
    std::filesystem::create_symlink("gone", Os("Game/dangling"));
    chain("chain", kMostLinksFollowed + 1);
    // From "one" the way goes to two and back to one, so two is the link that leads back; from
    // "into" it goes to two, to one and back to two, so it is one. From chain41 the links 41 down
    // to 2 make forty, and chain1 is the first past them. A link to a missing target is no loop.
    const struct {
        const char* path; // below Game
        const char* link; // below Game; null: no loop
        // Tells a chain that is merely too long from one that comes back to itself.
        bool tooMany;
        // Set when more path follows the link, so that the trouble lies on the way to the entry
        // and not in the entry.
        bool inFolder;
    } cases[] = {
        {"self", "self", false, false},         {"one", "two", false, false},
        {"into", "one", false, false},          {"self\\Notes.txt", "self", false, true},
        {"one\\x\\y", "two", false, true},      {"chain41", "chain1", true, false},
        {"chain41\\x", "chain1", true, true},   {"chain40", nullptr, false, false},
        {"dangling", nullptr, false, false},    {"Notes.txt", nullptr, false, false},
        {"Missing.txt", nullptr, false, false},
    };
    // The tree itself may sit below a link (/tmp), and links are named from their folder's own
    // path.
    const std::string game = GetCanonicalPath(Path("Game").c_str()) + "\\";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string path = Path(std::string("Game\\") + c.path);
        const std::optional<LinkLoop> loop = FindLinkLoop(path.c_str());
        // Stops the test when the two disagree, because the lines below read the loop and compare
        // its link with text that may be null.
        ASSERT_EQ(loop.has_value(), c.link != nullptr);
        if (!loop) continue;
        EXPECT_EQ(loop->link, game + c.link);
        EXPECT_EQ(loop->tooMany, c.tooMany);
        EXPECT_EQ(loop->inFolder, c.inFolder);
    }
    EXPECT_EQ(FollowOsLinks(Os("Game/chain40")), Os("Game/Notes.txt"));
    // Cleared first, so that the ELOOP read below cannot be left over from an earlier call.
    errno = 0;
    EXPECT_EQ(FollowOsLinks(Os("Game/chain41")), "");
    EXPECT_EQ(errno, ELOOP);
    std::FILE* file = OpenFile(Path("Game\\chain40").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
}

TEST_F(FileSystemTree, FoldersAreCreatedOneAtATime) {
    EXPECT_EQ(CreateFolder(Path("New").c_str()), FolderCreation::Created);
    // New exists already, and another case does not make it another folder.
    EXPECT_EQ(CreateFolder(Path("new\\").c_str()), FolderCreation::Failed); // exists
    // Neither a nor b exists, and missing parents are not made along the way; this has its own
    // result, apart from other failures.
    EXPECT_EQ(CreateFolder(Path("a\\b\\c").c_str()), FolderCreation::ParentMissing);
    EXPECT_EQ(CreateFolder(Path("Game\\Notes.txt").c_str()), FolderCreation::Failed);
    EXPECT_EQ(CreateFolder(Path("GAME\\Levels").c_str()), FolderCreation::Created);
    EXPECT_TRUE(OsExists("Game/Levels"));
    EXPECT_EQ(CreateFolder(""), FolderCreation::Failed);
}

TEST_F(FileSystemTree, OnlyEmptyFoldersAreRemoved) {
    MakeFolder("Game/Empty");
    EXPECT_FALSE(RemoveFolder(Path("game").c_str()));
    EXPECT_FALSE(RemoveFolder(Path("game\\notes.txt").c_str()));
    // The two calls keep to their kinds: a folder is not deleted as a file even when it is empty,
    // though the C library's remove would take it.
    EXPECT_FALSE(DeleteFile(Path("game\\empty").c_str()));
    EXPECT_TRUE(RemoveFolder(Path("game\\EMPTY\\").c_str()));
    EXPECT_FALSE(OsExists("Game/Empty"));
    EXPECT_FALSE(RemoveFolder(Path("game\\empty").c_str()));
}

TEST_F(FileSystemTree, RenamesNeverReplaceAnotherEntry) {
    MakeFile("Game/Other.txt", "other");
    // The system's own rename would silently replace the target. The target is also typed in
    // another case, so a check for the exact name would not notice it.
    EXPECT_FALSE(RenamePath(Path("game\\notes.txt").c_str(), Path("game\\OTHER.TXT").c_str()));
    EXPECT_EQ(ReadFile("Game/Notes.txt"), "notes");
    EXPECT_EQ(ReadFile("Game/Other.txt"), "other");

    // The target matches an entry here too, but it is the source itself, so the rename goes
    // through and changes the spelling.
    EXPECT_TRUE(RenamePath(Path("game\\notes.txt").c_str(), Path("GAME\\NOTES.TXT").c_str()));
    EXPECT_EQ(OsNames("Game"), (std::vector<std::string>{"ASSET", "NOTES.TXT", "Other.txt"}));

    EXPECT_TRUE(RenamePath(Path("game\\asset").c_str(), Path("game\\Assets\\").c_str()));
    EXPECT_TRUE(OsExists("Game/Assets/Role/Hero.PNG"));
    EXPECT_FALSE(RenamePath(Path("game\\other.txt").c_str(), Path("none\\x.txt").c_str()));
    EXPECT_FALSE(RenamePath(Path("missing").c_str(), Path("x").c_str()));
}

TEST_F(FileSystemTree, CopiesKeepContentPermissionsAndLastWriteTime) {
    // The 123 at the end are milliseconds; a copy that kept whole seconds would lose them.
    const std::int64_t time = 1700000000123;
    chmod(Os("Game/Notes.txt").c_str(), 0640);
    ASSERT_TRUE(SetLastWriteTime(Path("Game\\Notes.txt").c_str(), time));
    // Longer than the five bytes of "notes", so a copy that did not cut the old file short would
    // leave a tail behind.
    MakeFile("Copy.txt", "older and longer content");

    EXPECT_TRUE(CopyFile(Path("game\\NOTES.txt").c_str(), Path("copy.TXT").c_str()));
    EXPECT_EQ(OsNames(""), (std::vector<std::string>{"Copy.txt", "Game"}));
    EXPECT_EQ(ReadFile("Copy.txt"), "notes");
    EXPECT_EQ(ModeOf("Copy.txt"), 0640u);
    EXPECT_EQ(GetFileInfo(Path("Copy.txt").c_str())->lastWriteTime, time);

    chmod(Os("Game/Notes.txt").c_str(), 0444); // a read-only source gives a read-only copy
    EXPECT_TRUE(CopyFile(Path("game\\notes.txt").c_str(), Path("Second.txt").c_str()));
    EXPECT_EQ(GetFileInfo(Path("Second.txt").c_str())->attributes, kAttributeReadOnly);

    EXPECT_FALSE(CopyFile(Path("missing.txt").c_str(), Path("x.txt").c_str()));
    EXPECT_FALSE(CopyFile(Path("game").c_str(), Path("x.txt").c_str()));
    EXPECT_FALSE(CopyFile(Path("game\\notes.txt").c_str(), Path("none\\x.txt").c_str()));
    // One source was missing and the other was a folder; neither attempt may leave an empty target
    // behind.
    EXPECT_FALSE(OsExists("x.txt"));
}

TEST_F(FileSystemTree, FileTimesAreMilliseconds) {
    const std::int64_t time = 951782400123; // 2000-02-29 00:00:00.123 UTC
    std::string path = Path("game\\notes.txt");
    ASSERT_TRUE(SetLastWriteTime(path.c_str(), time));
    std::optional<FileInfo> info = GetFileInfo(path.c_str());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->lastWriteTime, time);
    EXPECT_GE(info->creationTime, time); // made now, or the last-write time where none is kept
    EXPECT_FALSE(SetLastWriteTime(Path("missing").c_str(), time));
}

TEST_F(FileSystemTree, SameFileIsRecognisedUnderAnyCase) {
    // Same content as Notes.txt, so a comparison of contents would wrongly call them one file.
    MakeFile("Game/Other.txt", "notes");
    EXPECT_TRUE(IsSameFile(Path("game\\NOTES.txt").c_str(), Path("Game\\Notes.txt").c_str()));
    EXPECT_TRUE(IsSameFile(Path("GAME").c_str(), Path("game\\").c_str()));
    EXPECT_FALSE(IsSameFile(Path("Game\\Notes.txt").c_str(), Path("Game\\Other.txt").c_str()));
    // What does not exist is not the same file, not even under the same path.
    EXPECT_FALSE(IsSameFile(Path("missing").c_str(), Path("missing").c_str()));
}

TEST_F(FileSystemTree, OpenFilesAreFilesAndCanBeResized) {
    EXPECT_EQ(OpenFile(Path("game").c_str(), "rb"), nullptr);
    EXPECT_EQ(OpenFile(Path("missing.txt").c_str(), "rb"), nullptr);
    EXPECT_EQ(OpenFile(Path("Game\\Notes.txt").c_str(), ""), nullptr);

    std::FILE* file = OpenFile(Path("game\\notes.txt").c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(ResizeOpenFile(file, 2));
    // The size is asked for by path while the file is still open: the cut must reach the disk at
    // once.
    EXPECT_EQ(GetFileInfo(Path("Game\\Notes.txt").c_str())->size, 2);
    std::fseek(file, 0, SEEK_END);
    std::fputs("!", file);
    EXPECT_TRUE(ResizeOpenFile(file, 5));
    std::fclose(file);
    // The cut left "no", the "!" was added after it, and growing from three bytes to five filled
    // up with zeros. The length is given because the text would otherwise end at the first zero.
    EXPECT_EQ(ReadFile("Game/Notes.txt"), std::string("no!\0\0", 5));
    EXPECT_FALSE(ResizeOpenFile(nullptr, 0));
}

// Provides a home with an empty .config and a folder for temporary files. The tests point
// environment variables at them, so the user's real folders play no part.
class FileSystemFolders : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        MakeFolder("home/.config");
        MakeFolder("tmp");
    }
};

// Climbs through the sources from weakest to strongest: the home folder itself, an existing
// Documents folder, the entry in user-dirs.dirs, and that file in the folder named by
// XDG_CONFIG_HOME. What served the earlier steps stays in place, so each step shows that the new
// source wins.
TEST_F(FileSystemFolders, UserFoldersComeFromTheEnvironment) {
    ScopedEnvironment home("HOME", Os("home").c_str());
    ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(GetHomeFolder(), Path("home\\"));
    EXPECT_EQ(GetDocumentsFolder(), Path("home\\"));

    MakeFolder("home/Documents");
    EXPECT_EQ(GetDocumentsFolder(), Path("home\\Documents\\"));

    MakeFolder("home/Dokumente");
    MakeFile("home/.config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(GetDocumentsFolder(), Path("home\\Dokumente\\"));

    MakeFolder("config");
    MakeFile("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + Os("tmp") + "\"\n");
    ScopedEnvironment otherConfig("XDG_CONFIG_HOME", Os("config").c_str());
    EXPECT_EQ(GetDocumentsFolder(), Path("tmp\\"));
}

TEST_F(FileSystemFolders, TheDesktopFolderIsFoundAsTheDocumentsFolder) {
    ScopedEnvironment home("HOME", Os("home").c_str());
    ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(GetDesktopFolder(), Path("home\\"));
    MakeFolder("home/Desktop");
    EXPECT_EQ(GetDesktopFolder(), Path("home\\Desktop\\"));
    MakeFolder("home/Schreibtisch");
    // The documents entry comes first and names a folder called Desktop. The lookup must go by the
    // key, not by the first line or by the name of the folder.
    MakeFile("home/.config/user-dirs.dirs",
             "XDG_DOCUMENTS_DIR=\"$HOME/Desktop\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(GetDesktopFolder(), Path("home\\Schreibtisch\\"));
}

TEST_F(FileSystemFolders, TempFilesAreNewAndEmpty) {
    ScopedEnvironment temp("TMPDIR", Os("tmp").c_str());
    EXPECT_EQ(GetTempFolder(), Path("tmp\\"));
    std::string first = CreateTempFile();
    std::string second = CreateTempFile();
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        SCOPED_TRACE(path);
        // Searching backwards from position 0 can match nowhere but at the start, so this asks
        // whether the path begins with the folder and "tmp".
        EXPECT_EQ(path.rfind(Path("tmp\\tmp"), 0), 0u);
        EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
        std::optional<FileInfo> info = GetFileInfo(path.c_str());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->size, 0);
    }

    // A TMPDIR that names no existing folder is passed over in favour of the system's own.
    ScopedEnvironment missing("TMPDIR", Os("nothing").c_str());
    EXPECT_EQ(GetTempFolder(), "\\tmp\\");
}

TEST_F(FileSystemFolders, SecretFilesAreTheUsersAlone) {
    ScopedEnvironment temp("TMPDIR", Os("tmp").c_str());
    const std::string secret = CreateSecretFile("pass word\n");
    ASSERT_EQ(secret.rfind(Path("tmp\\tmp"), 0), 0u);
    EXPECT_NE(secret, CreateSecretFile(""));
    struct stat status;
    ASSERT_EQ(stat(ToOsPath(secret.c_str()).c_str(), &status), 0);
    // Reading and writing for the owner, nothing for group and others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    std::ifstream file(ToOsPath(secret.c_str()), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "pass word\n");

    // A folder no one may write in.
    const ScopedEnvironment unusable("TMPDIR", "/proc/self");
    // The folder exists, so the fallback for a missing TMPDIR does not step in; the failure has to
    // show as an empty path.
    EXPECT_EQ(CreateSecretFile("x"), "");
}

TEST_F(FileSystemFolders, CurrentFolderIsSetWithoutRegardToCase) {
    // The current folder belongs to the whole process. It is put back at the end, since other
    // tests resolve relative paths against it and this one moves it into a temporary tree.
    std::string saved = GetCurrentFolder();
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(SetCurrentFolder(Path("HOME").c_str()));
    EXPECT_EQ(GetCurrentFolder(), Path("home\\"));
    // Neither x nor y exists; the path is worked out on its text.
    EXPECT_EQ(GetFullPath("x\\..\\y"), Path("home\\y"));
    EXPECT_FALSE(SetCurrentFolder(Path("nothing").c_str()));
    EXPECT_TRUE(SetCurrentFolder(saved.c_str()));
}

TEST(FileSystemProgram, ExecutablePathNamesThisProgram) {
    std::string path = GetExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '\\');
    // This is the file name of the test program, so renaming the program means changing it here
    // too.
    EXPECT_EQ(path.substr(path.rfind('\\') + 1), "platform_tests");
    EXPECT_TRUE(GetFileInfo(path.c_str()));
}
