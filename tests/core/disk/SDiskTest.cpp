/*
 * Tests SDisk and the free disk functions beside it against a real folder tree on disk. Each test
 * builds on a small project tree from its fixture, calls the disk code with backslash paths, and
 * then looks at the result through the operating system's own view, so that the code under test
 * does not vouch for itself. Tables of cases run in order on one shared tree, and in the deleting
 * and renaming tests later rows count on what earlier rows changed. Symbolic links, letter case,
 * read-only and hidden entries, and Windows-1252 names get cases of their own. The link tests and
 * the lookup of the running program need a Linux-like system.
 */
#include "core/disk/SDisk.h"

#include "SDiskTree.h"
#include "common/ScopedEnvironment.h"

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/text/SStringArray.h"
#include "platform/FileSystem.h"

namespace {

// Makes a folder the current one for the life of the object.
class ScopedCurrentFolder {
public:
    // The old folder is read in the initialiser list, before the body changes it; the other way
    // round the destructor would restore the new one.
    explicit ScopedCurrentFolder(const std::string& folder)
        : m_saved(platform::GetCurrentFolder()) {
        // A failure here is recorded but does not end the test, so the checks that follow would
        // then run from the old folder and fail too.
        EXPECT_TRUE(platform::SetCurrentFolder(folder.c_str()));
    }
    // An object local to a test body dies before the fixture is torn down, so the process has left
    // the tree by the time the tree goes.
    ~ScopedCurrentFolder() { platform::SetCurrentFolder(m_saved.c_str()); }

private:
    std::string m_saved;
};

// Listing order: names compare without regard to case, files and folders are mixed, and the
// contents of a folder follow at its place. That is why readme.txt stands before TEXT, while a
// byte order would put it last.
const Texts kAllFiles = {".cache\\old.png",
                         "ASSET\\ROLE\\.thumb.png",
                         "ASSET\\ROLE\\Hero.png",
                         "ASSET\\ROLE\\walk.PNG",
                         "ASSET\\SCENE\\Room\\back.png",
                         "ASSET\\SCENE\\Room\\notes.txt",
                         "Game.varnok",
                         "readme.txt",
                         "TEXT\\.keep"};

// The 9 files of kAllFiles plus the 9 folders, each folder ending in a separator and standing
// right before its contents. A new entry in the tree belongs in both lists, and in many rows of
// the listing test.
const Texts kEverything = {".cache\\",
                           ".cache\\old.png",
                           "ASSET\\",
                           "ASSET\\ROLE\\",
                           "ASSET\\ROLE\\.thumb.png",
                           "ASSET\\ROLE\\Hero.png",
                           "ASSET\\ROLE\\walk.PNG",
                           "ASSET\\SCENE\\",
                           "ASSET\\SCENE\\Room\\",
                           "ASSET\\SCENE\\Room\\back.png",
                           "ASSET\\SCENE\\Room\\notes.txt",
                           "EMPTY\\",
                           "Game.varnok",
                           "readme.txt",
                           "SONG\\",
                           "SONG\\Intro\\",
                           "TEXT\\",
                           "TEXT\\.keep"};

} // namespace

// Existence tests.

TEST_F(SDiskTree, ExistenceTestsTellFilesFromFolders) {
    // A folder's name may hold wildcards; a file's name holding one reads as a mask.
    MakeFolder("p/what?");
    // Only passed through by the row that climbs out of it again: a*b\..\what?\x.png folds to
    // what?\x.png before the name is looked up.
    MakeFolder("p/a*b");
    MakeFile("p/what?/x.png", "x");
    // This file is really there, yet the rows expect it missing, because a last name with a
    // wildcard is taken as a mask unless it is a folder's exact name.
    MakeFile("p/RUN_0?.png", "x");
    struct Case {
        const char* path;
        bool exists;
        bool file;
        bool folder;
        // Dots are folded and slashes turned into backslashes, but letter case stays as the caller
        // wrote it, and a trailing separator is kept.
        const char* found; // below the project; what Exists leaves in the path
    };
    const Case cases[] = {
        {"ASSET", true, false, true, "ASSET"},
        {"ASSET\\", true, false, true, "ASSET\\"},
        {"ASSET/", true, false, true, "ASSET\\"},
        {"asset\\Role", true, false, true, "asset\\Role"},
        {".cache", true, false, true, ".cache"},
        {"ASSET\\.\\ROLE", true, false, true, "ASSET\\ROLE"},
        {"ASSET\\ROLE\\..", true, false, true, "ASSET"},
        {"ASSET\\ROLE\\..\\", true, false, true, "ASSET\\"},
        {"Game.varnok", true, true, false, "Game.varnok"},
        {"GAME.VARNOK", true, true, false, "GAME.VARNOK"},
        {"ASSET\\..\\Game.varnok", true, true, false, "Game.varnok"},
        {"TEXT\\.keep", true, true, false, "TEXT\\.keep"},
        {"readme.txt", true, true, false, "readme.txt"},
        {"Game.varnok\\", false, false, false, ""},
        {"Game.varnok/", false, false, false, ""},
        {"missing", false, false, false, ""},
        {"missing\\", false, false, false, ""},
        {"*.varnok", false, false, false, ""},
        {"Game.varno?", false, false, false, ""},
        {"ASSE*", false, false, false, ""},
        {"what?", true, false, true, "what?"},
        {"what?\\", true, false, true, "what?\\"},
        {"what?\\x.png", true, true, false, "what?\\x.png"},
        {"a*b\\..\\what?\\x.png", true, true, false, "what?\\x.png"},
        {"what?\\*.png", false, false, false, ""},
        {"wh?t", false, false, false, ""},
        {"RUN_0?.png", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = P(c.path);
        EXPECT_EQ(m_disk.Exists(path.c_str()), c.exists);
        // Read straight after Exists, since it holds that call's result; a failed search must
        // leave it empty and not show the path of the row before.
        EXPECT_EQ(m_disk.GetPath().GetText(), c.exists ? P(c.found) : "");
        EXPECT_EQ(m_disk.FileExists(path.c_str()), c.file);
        EXPECT_EQ(m_disk.FolderExists(path.c_str()), c.folder);
    }
    // The cast gives both list elements the type const char*; with a bare nullptr the element type
    // could not be deduced.
    for (const char* nothing : {"", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(m_disk.Exists(nothing));
        EXPECT_FALSE(m_disk.FileExists(nothing));
        EXPECT_FALSE(m_disk.FolderExists(nothing));
        EXPECT_FALSE(m_disk.HasFiles(nothing));
    }
}

// Exists turns a relative path into an absolute one, whereas ListFiles returns entries that start
// just as the pattern did, here with no folder at all.
TEST_F(SDiskTree, RelativePathsAreTakenFromTheCurrentFolder) {
    ScopedCurrentFolder current(P(""));
    EXPECT_TRUE(m_disk.Exists("Game.varnok"));
    EXPECT_EQ(m_disk.GetPath().GetText(), P("Game.varnok"));
    EXPECT_TRUE(m_disk.FileExists(".\\Game.varnok"));
    EXPECT_TRUE(m_disk.FolderExists("asset"));
    EXPECT_TRUE(m_disk.FolderExists("."));
    // Two climbs out of ASSET\ROLE cancel both names and leave the current folder itself, which
    // counts as found.
    EXPECT_TRUE(m_disk.FolderExists("ASSET\\ROLE\\..\\.."));
    EXPECT_FALSE(m_disk.FileExists("ASSET"));

    SStringArray list;
    EXPECT_EQ(m_disk.ListFiles(&list, "*.varnok", SDisk::kListFiles), 1);
    EXPECT_EQ(TextsOf(list), Texts{"Game.varnok"});
}

// The root exists, yet FolderExists refuses it, both by name and when reached by climbing; the
// folder operations further down refuse it likewise.
TEST_F(SDiskTree, TheRootIsNoFolderToFind) {
    EXPECT_TRUE(m_disk.Exists("\\"));
    EXPECT_FALSE(m_disk.FolderExists("\\"));
    EXPECT_FALSE(m_disk.FolderExists((P("") + "..\\..\\..\\..\\..\\..\\..\\..").c_str()));
}

TEST_F(SDiskTree, HasFilesCountsEveryEntryHiddenOnesToo) {
    struct Case {
        const char* folder;
        bool hasFiles;
    };
    const Case cases[] = {
        {"", true},       {"EMPTY\\", false},       {"TEXT\\", true}, // .keep only
        {"SONG\\", true}, {"SONG\\Intro\\", false}, {"missing\\", false}, {"Game.varnok\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(m_disk.HasFiles(P(c.folder).c_str()), c.hasFiles);
    }
}

// Deep paths near the length limit of the existence tests.
class SDiskLongPaths : public TempTree {
protected:
    // A path below the tree that starts with relativeStart and whose absolute form
    // is length characters long; every folder above it is made.
    std::string MakeFolders(int length, const std::string& relativeStart) {
        // The absolute start must be shorter than length, or the subtraction in the last line
        // would wrap around.
        std::string relative = relativeStart;
        // Each round adds 201 characters and runs only while at least one is left over for the
        // last name. From 30 towards 500: 30, 231, 432, then 432 + 201 is over 500, so 68 letters
        // z fill the rest. No name gets longer than 201, within the usual limit of 255 bytes for
        // one name.
        while (int(Path(relative).size()) + 201 < length)
            relative += std::string(200, 'a') + '\\';
        // Makes only the folders above; the last name is left to the caller, who creates it as a
        // file or as a folder.
        MakeFolder(OsForm(relative));
        return relative + std::string(length - Path(relative).size(), 'z');
    }
    // Takes its argument by value, so the caller's backslash form stays intact for the calls to
    // SDisk.
    static std::string OsForm(std::string relative) {
        for (char& c : relative)
            if (c == '\\') c = '/';
        return relative;
    }

    SDisk m_disk;
};

TEST_F(SDiskLongPaths, PathsLongerThanTheLimitCountAsMissing) {
    struct Case {
        int length;
        bool found;
    };
    // The limit itself still counts as found, and one character more does not. The last row goes
    // well past it, to cover more than the edge.
    const Case cases[] = {{SDisk::kMaxPath - 1, true},
                          {SDisk::kMaxPath, true},
                          {SDisk::kMaxPath + 1, false},
                          {SDisk::kMaxPath + 600, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Starting with the length gives each case a branch of its own, so that no case meets the
        // folders of another.
        std::string start = std::to_string(c.length) + "\\";
        std::string file = MakeFolders(c.length, start);
        MakeFile(OsForm(file), "x");
        // The verdict turns on a single character, so a path of the wrong length has to stop the
        // test before it is judged.
        ASSERT_EQ(Path(file).size(), size_t(c.length));
        // Shows that the file is there for the operating system; a false from Exists then comes
        // from the length and not from a file that was never made.
        ASSERT_TRUE(OsExists(OsForm(file)));
        EXPECT_EQ(m_disk.Exists(Path(file).c_str()), c.found);
        EXPECT_EQ(m_disk.GetPath().GetText(), c.found ? Path(file) : "");
        EXPECT_EQ(m_disk.FileExists(Path(file).c_str()), c.found);

        // The extra folder f is needed because the same start and length would give the very path
        // where the file now stands.
        std::string folder = MakeFolders(c.length, start + "f\\");
        MakeFolder(OsForm(folder));
        ASSERT_EQ(Path(folder).size(), size_t(c.length));
        EXPECT_EQ(m_disk.FolderExists(Path(folder).c_str()), c.found);
    }
}

// Listing.

TEST_F(SDiskTree, ListFilesFollowsItsFlags) {
    // Each row is one call. Rows with 0x100 show which entry comes first: *.txt with 0x105 gives
    // notes.txt deep inside ASSET and not readme.txt, because the descent into ASSET happens
    // before the later names of the top folder.
    struct Case {
        const char* pattern; // below the project
        // As the rows show, 0x1 descends, 0x2 lists folders, 0x4 lists files and 0x8 leaves out
        // hidden entries. 0x10 and 0x20 keep folders without and with files directly inside, 0x40
        // and 0x80 those without and with subfolders, and 0x100 stops at the first entry. With
        // neither 0x2 nor 0x4 nothing is listed.
        uint32_t flags;
        // The folder part is spelled as in the pattern, the names found as on disk:
        // asset\role\*.png gives asset\role\Hero.png, and the mask asset gives ASSET\.
        Texts listed; // below the project, in listing order
    };
    const Case cases[] = {
        {"*.*", 0x7, kEverything},
        {"*", 0x7, kEverything},
        {"*.*", 0x5, kAllFiles},
        {"*.*",
         0xF,
         {"ASSET\\", "ASSET\\ROLE\\", "ASSET\\ROLE\\Hero.png", "ASSET\\ROLE\\walk.PNG",
          "ASSET\\SCENE\\", "ASSET\\SCENE\\Room\\", "ASSET\\SCENE\\Room\\back.png",
          "ASSET\\SCENE\\Room\\notes.txt", "EMPTY\\", "Game.varnok", "readme.txt", "SONG\\",
          "SONG\\Intro\\", "TEXT\\"}},
        {"*.*", 0x2, {".cache\\", "ASSET\\", "EMPTY\\", "SONG\\", "TEXT\\"}},
        {"*.*", 0x4, {"Game.varnok", "readme.txt"}},
        {"*.*",
         0x3,
         {".cache\\", "ASSET\\", "ASSET\\ROLE\\", "ASSET\\SCENE\\", "ASSET\\SCENE\\Room\\",
          "EMPTY\\", "SONG\\", "SONG\\Intro\\", "TEXT\\"}},
        // A mask finds its names at every depth, through folders of any name.
        {"*.png",
         0x5,
         {".cache\\old.png", "ASSET\\ROLE\\.thumb.png", "ASSET\\ROLE\\Hero.png",
          "ASSET\\ROLE\\walk.PNG", "ASSET\\SCENE\\Room\\back.png"}},
        {"*.PNG",
         0x7,
         {".cache\\old.png", "ASSET\\ROLE\\.thumb.png", "ASSET\\ROLE\\Hero.png",
          "ASSET\\ROLE\\walk.PNG", "ASSET\\SCENE\\Room\\back.png"}},
        {"*.png",
         0xD,
         {"ASSET\\ROLE\\Hero.png", "ASSET\\ROLE\\walk.PNG", "ASSET\\SCENE\\Room\\back.png"}},
        {"*.png", 0x4, {}},
        {"R*", 0x3, {"ASSET\\ROLE\\", "ASSET\\SCENE\\Room\\"}},
        {"R*", 0x7, {"ASSET\\ROLE\\", "ASSET\\SCENE\\Room\\", "readme.txt"}},
        {"asset\\role\\*.png",
         0x4,
         {"asset\\role\\.thumb.png", "asset\\role\\Hero.png", "asset\\role\\walk.PNG"}},
        // Content filters; both halves of a pair drop the folders altogether.
        {"*.*", 0x32, {}},
        {"*.*", 0x36, {"Game.varnok", "readme.txt"}},
        {"*.*", 0x37, kAllFiles},
        {"*.*", 0xC7, kAllFiles},
        {"*.*", 0xC2, {}},
        {"*.*", 0x22, {".cache\\", "TEXT\\"}},
        {"*.*", 0x2A, {}},
        {"*.*", 0x23, {".cache\\", "ASSET\\ROLE\\", "ASSET\\SCENE\\Room\\", "TEXT\\"}},
        {"*.*", 0x13, {"ASSET\\", "ASSET\\SCENE\\", "EMPTY\\", "SONG\\", "SONG\\Intro\\"}},
        {"*.*", 0x83, {"ASSET\\", "ASSET\\SCENE\\", "SONG\\"}},
        {"*.*",
         0x43,
         {".cache\\", "ASSET\\ROLE\\", "ASSET\\SCENE\\Room\\", "EMPTY\\", "SONG\\Intro\\",
          "TEXT\\"}},
        // Copying a tree: every file, and the folders that nothing else would make.
        {"*.*",
         0x57,
         {".cache\\old.png", "ASSET\\ROLE\\.thumb.png", "ASSET\\ROLE\\Hero.png",
          "ASSET\\ROLE\\walk.PNG", "ASSET\\SCENE\\Room\\back.png", "ASSET\\SCENE\\Room\\notes.txt",
          "EMPTY\\", "Game.varnok", "readme.txt", "SONG\\Intro\\", "TEXT\\.keep"}},
        {"*.*",
         0x5F,
         {"ASSET\\ROLE\\Hero.png", "ASSET\\ROLE\\walk.PNG", "ASSET\\SCENE\\Room\\back.png",
          "ASSET\\SCENE\\Room\\notes.txt", "EMPTY\\", "Game.varnok", "readme.txt", "SONG\\Intro\\",
          "TEXT\\"}},
        // A mask without '*' names entries of one folder and never descends.
        {"ASSET", 0x3, {"ASSET\\"}},
        {"asset", 0x7, {"ASSET\\"}},
        {"ASSET", 0x5, {}},
        {"Game.varnok", 0x7, {"Game.varnok"}},
        {"Game.varnok", 0x2, {}},
        {"EMPTY", 0x22, {}},
        {"EMPTY", 0x12, {"EMPTY\\"}},
        {"?????", 0x3, {"ASSET\\", "EMPTY\\", "SONG\\", "TEXT\\"}},
        {"Game.varno?", 0x5, {"Game.varnok"}},
        // Nothing to list.
        {"", 0x7, {}},
        {"missing\\*.*", 0x7, {}},
        {"missing", 0x7, {}},
        {"*.*", 0x0, {}},
        {"*.*", 0x1F8, {}},
        // Stop at the first entry, also down in a descent.
        {"*.*", 0x107, {".cache\\"}},
        {"*.*", 0x104, {"Game.varnok"}},
        {"*.*", 0x10F, {"ASSET\\"}},
        {"*.png", 0x105, {".cache\\old.png"}},
        {"*.png", 0x10D, {"ASSET\\ROLE\\Hero.png"}},
        {"*.txt", 0x105, {"ASSET\\SCENE\\Room\\notes.txt"}},
        {"*.*", 0x157, {".cache\\old.png"}},
        {"*.mp3", 0x105, {}},
        {"?????", 0x103, {"ASSET\\"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " flags 0x" << std::hex << c.flags);
        std::string pattern = P(c.pattern);
        SStringArray list;
        int files = 0;
        int folders = 0;
        int count = m_disk.ListFiles(&list, pattern.c_str(), c.flags, &files, &folders);
        EXPECT_EQ(BelowProject(list), c.listed);
        EXPECT_EQ(count, int(c.listed.size()));
        int expectedFolders = 0;
        // The trailing separator is what marks a folder in a listing. back() needs a text that is
        // not empty, so a row must not list "".
        for (const std::string& entry : c.listed)
            expectedFolders += entry.back() == '\\';
        EXPECT_EQ(folders, expectedFolders);
        EXPECT_EQ(files, count - expectedFolders);
        // Without a list the call only counts, and it must reach the same number, also when it
        // stops at the first entry.
        EXPECT_EQ(m_disk.ListFiles(nullptr, pattern.c_str(), c.flags), count);
    }
    EXPECT_EQ(m_disk.ListFiles(nullptr, nullptr, 0x7), 0);
}

TEST_F(SDiskTree, RelativeListIsCutAndTaggedInDiscoveryOrder) {
    std::string pattern = P("*.*");
    // Cutting this many characters from the front of an entry leaves it in the form used by
    // kEverything, with no separator in front.
    int cut = int(P("").size());
    SStringArray full;
    SStringArray relative;
    EXPECT_EQ(m_disk.ListFiles(&full, pattern.c_str(), 0x7, nullptr, nullptr, &relative, cut),
              int(kEverything.size()));
    EXPECT_EQ(TextsOf(relative), kEverything);
    // Tag 0 holds the entry's index in the full list; unsorted, both lists run in step, so it
    // equals the position.
    for (int i = 0; i < relative.GetCount(); i++)
        EXPECT_EQ(relative[i]->GetTag(0), i);

    // Sorted in the text order (capitals before small letters); the tag still
    // leads back to the entry of the full list.
    SStringArray sorted;
    // A fresh list, because the tags are used as indexes into it and have to count from its first
    // entry.
    SStringArray sortedFull;
    m_disk.ListFiles(&sortedFull, pattern.c_str(), 0x7, nullptr, nullptr, &sorted, cut,
                     /*sorted=*/true);
    // Only the relative list is sorted; the full one keeps discovery order. So readme.txt moves
    // from index 13 to the last place, 17, and its tag still says 13.
    const Texts kSorted = {
        ".cache\\",
        ".cache\\old.png",
        "ASSET\\",
        "ASSET\\ROLE\\",
        "ASSET\\ROLE\\.thumb.png",
        "ASSET\\ROLE\\Hero.png",
        "ASSET\\ROLE\\walk.PNG",
        "ASSET\\SCENE\\",
        "ASSET\\SCENE\\Room\\",
        "ASSET\\SCENE\\Room\\back.png",
        "ASSET\\SCENE\\Room\\notes.txt",
        "EMPTY\\",
        "Game.varnok",
        "SONG\\",
        "SONG\\Intro\\",
        "TEXT\\",
        "TEXT\\.keep",
        "readme.txt",
    };
    EXPECT_EQ(TextsOf(sorted), kSorted);
    for (int i = 0; i < sorted.GetCount(); i++) {
        SCOPED_TRACE(sorted.GetAt(i).GetText());
        EXPECT_EQ(sortedFull.GetAt(sorted[i]->GetTag(0)).GetText(), P(sorted.GetAt(i).GetText()));
    }

    // A list that holds texts already numbers from its count on.
    SStringArray more;
    more.Add("first");
    // The relative list is filled even though no full list is asked for. Its new entry lands at
    // index 1 behind "first", so its tag is 1 and not 0.
    m_disk.ListFiles(nullptr, P("*.varnok").c_str(), 0x4, nullptr, nullptr, &more, cut);
    EXPECT_EQ(TextsOf(more), (Texts{"first", "Game.varnok"}));
    EXPECT_EQ(more[1]->GetTag(0), 1);
}

// Walking into links could leave the tree or go round in circles, so a link to a folder appears as
// one entry with a separator and its contents stay out.
TEST_F(SDiskTree, LinksToFoldersAreListedButNotWalked) {
    MakeFolder("outside/sub");
    MakeFile("outside/sub/deep.png", "d");
    std::filesystem::create_directory_symlink(Os("outside"), Os("p/EMPTY/link"));
    SStringArray list;
    m_disk.ListFiles(&list, P("EMPTY\\*.*").c_str(), 0x7);
    EXPECT_EQ(BelowProject(list), Texts{"EMPTY\\link\\"});
    // Five is the number of .png files in the plain tree; deep.png behind the link would make it
    // six.
    EXPECT_EQ(m_disk.ListFiles(nullptr, P("*.png").c_str(), 0x5), 5);
    // Only listings stop at a link; a path that names it, or something behind it, is followed as
    // usual.
    EXPECT_TRUE(m_disk.FolderExists(P("EMPTY\\link").c_str()));
    EXPECT_TRUE(m_disk.FileExists(P("EMPTY\\link\\sub\\deep.png").c_str()));
}

// A request to empty the link must fail, since emptying would delete files outside the tree.
// Deleting the folder altogether succeeds by removing just the link.
TEST_F(SDiskTree, AFolderThatIsALinkIsNeverEmptiedThrough) {
    MakeFolder("outside/sub");
    MakeFile("outside/marker.txt", "m");
    MakeFile("outside/sub/deep.txt", "d");
    struct CASE {
        const char* name;
        // The two flags of DeleteFolder ask for the contents to be deleted and for the folder
        // itself to be deleted, in that order.
        std::function<bool(const std::string&)> act;
        bool done;
        bool linkStays;
    } cases[] = {
        {"empty it",
         [this](const std::string& link) { return m_disk.DeleteFolder(link.c_str(), true, false); },
         false, true},
        {"reset it", [this](const std::string& link) { return m_disk.ResetFolder(link.c_str()); },
         false, true},
        {"delete it",
         [this](const std::string& link) { return m_disk.DeleteFolder(link.c_str(), true, true); },
         true, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The refused cases leave their link behind, and creating it again over the old one would
        // throw. On the first round there is nothing to remove, which is no error for remove; it
        // also takes the link and not its target.
        std::filesystem::remove(Os("p/EMPTY/link"));
        std::filesystem::create_directory_symlink(Os("outside"), Os("p/EMPTY/link"));
        EXPECT_EQ(c.act(P("EMPTY\\link\\")), c.done);
        EXPECT_EQ(std::filesystem::is_symlink(Os("p/EMPTY/link")), c.linkStays);
        EXPECT_TRUE(std::filesystem::exists(Os("outside/marker.txt")));
        EXPECT_TRUE(std::filesystem::exists(Os("outside/sub/deep.txt")));
    }
}

// What counts is the last name alone: EMPTY\folder\Intro leads through a link but is a real
// folder, so it gives false. A link whose target is missing is still a link.
TEST_F(SDiskTree, IsLinkTellsLinksWhateverTheyLeadTo) {
    std::filesystem::create_directory_symlink(Os("p/SONG"), Os("p/EMPTY/folder"));
    std::filesystem::create_symlink(Os("p/readme.txt"), Os("p/EMPTY/file"));
    std::filesystem::create_symlink(Os("p/missing"), Os("p/EMPTY/dangling"));
    // Names may hold what a mask reads as wildcards; a link so named is still one.
    std::filesystem::create_symlink(Os("p/readme.txt"), Os("p/EMPTY/RUN_0?.png"));
    std::filesystem::create_directory_symlink(Os("p/SONG"), Os("p/EMPTY/a*b"));
    // A decoy: read as a mask, RUN_0?.png would fit this plain file too, so the test fails if the
    // name is matched loosely instead of exactly.
    MakeFile("p/EMPTY/RUN_00.png", "plain");
    MakeFolder("p/what?");
    std::filesystem::create_symlink(Os("p/readme.txt"), Os("p/what?/file"));
    struct CASE {
        // Owns its text, because the rows are built from temporary strings and a plain pointer
        // would dangle after the initialiser.
        std::string path;
        bool link;
    } cases[] = {
        {P("EMPTY\\folder"), true},
        {P("EMPTY\\folder\\"), true},
        {P("empty\\FOLDER\\"), true},
        {P("EMPTY\\file"), true},
        {P("EMPTY\\dangling"), true},
        {P("EMPTY\\folder\\Intro"), false},
        {P("SONG\\"), false},
        {P("readme.txt"), false},
        {P("missing"), false},
        {P("EMPTY\\*"), false},
        {P("EMPTY\\RUN_0?.png"), true},
        {P("EMPTY\\a*b\\"), true},
        {P("EMPTY\\RUN_00.png"), false},
        {P("what?\\file"), true},
        {P("what?"), false},
        {"", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        // Rows with a trailing separator matter because POSIX calls follow a link when a slash
        // stands behind it, and would then report the target.
        EXPECT_EQ(SDisk::IsLink(c.path.c_str()), c.link);
    }
    EXPECT_FALSE(SDisk::IsLink(nullptr));
}

TEST(GetExeFolder, IsTheFolderOfTheRunningProgram) {
    SString folder = GetExeFolder();
    // Has to stop the test, as the next check indexes with the length minus one.
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ(folder.GetText()[folder.GetLength() - 1], '\\');
    // On Linux this link leads to the running program and gives a source for the path that is
    // independent of GetExeFolder.
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string internal = platform::ToInternalPath(program.c_str());
    // Keeps everything up to and including the last backslash, so that \bin\tests becomes \bin\.
    EXPECT_EQ(internal.substr(0, internal.rfind('\\') + 1), folder.GetText());
}

// Folders.

TEST_F(SDiskTree, CreateFolderMakesTheWholeChain) {
    // The same path twice shows that an existing folder counts as success, and the trailing
    // separator makes no difference.
    for (const char* path : {"x\\y\\z\\", "x\\y\\z\\", "x2\\y\\z", "ASSET\\SCENE\\Room"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(m_disk.CreateFolder(P(path).c_str()));
    }
    EXPECT_EQ(OsNames("p/x/y"), Texts{"z"});
    EXPECT_EQ(OsNames("p/x2/y"), Texts{"z"});

    // Existing folders are found under any case, not made a second time.
    EXPECT_TRUE(m_disk.CreateFolder(P("asset\\role\\NEW").c_str()));
    // On a file system that tells case apart, a careless call would make a second asset beside
    // ASSET; here only NEW is added, inside the existing folder.
    EXPECT_EQ(OsNames("p/ASSET/ROLE"), (Texts{".thumb.png", "Hero.png", "NEW", "walk.PNG"}));
    EXPECT_EQ(OsNames("p"), (Texts{".cache", "ASSET", "EMPTY", "Game.varnok", "SONG", "TEXT",
                                   "readme.txt", "x", "x2"}));
}

// The file in the way stands at the end of the chain, in the middle and right at its start; in
// each place the call fails and the file keeps its content.
TEST_F(SDiskTree, CreateFolderFailsWhereAFileStands) {
    MakeFolder("p/x/y");
    MakeFile("p/x/y/z", "file");
    EXPECT_FALSE(m_disk.CreateFolder(P("x\\y\\z\\").c_str()));
    EXPECT_FALSE(m_disk.CreateFolder(P("x\\y\\z\\deeper\\").c_str()));
    EXPECT_FALSE(m_disk.CreateFolder(P("Game.varnok\\a\\b").c_str()));
    EXPECT_EQ(ReadFile("p/x/y/z"), "file");
    EXPECT_EQ(ReadFile("p/Game.varnok"), "p/Game.varnok");

    for (const char* path : {"", "\\", "/", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(path ? path : "null");
        EXPECT_FALSE(m_disk.CreateFolder(path));
    }
}

TEST_F(SDiskTree, DeleteFolderRemovesTreesWithReadOnlyAndHiddenFiles) {
    SetReadOnly("p/ASSET/ROLE/Hero.png");
    SetReadOnly("p/ASSET/ROLE/.thumb.png");
    // Run as a sequence: this call removes one branch, the next one empties the project folder,
    // and only then can the folder go without its contents being deleted first. The last call
    // fails because nothing is left.
    EXPECT_TRUE(m_disk.DeleteFolder(P("ASSET").c_str(), true, true));
    EXPECT_FALSE(OsExists("p/ASSET"));

    // Contents only: the folder stays, empty.
    EXPECT_TRUE(m_disk.DeleteFolder(P("").c_str(), true, false));
    EXPECT_TRUE(OsExists("p"));
    EXPECT_EQ(OsNames("p"), Texts{});

    EXPECT_TRUE(m_disk.DeleteFolder(P("").c_str(), false, true));
    EXPECT_FALSE(OsExists("p"));
    EXPECT_FALSE(m_disk.DeleteFolder(P("").c_str(), false, true));
}

// The links sit at different depths, one of them hidden and one leading nowhere, so each has to be
// removed as an entry in its own right for the folders around it to become empty.
TEST_F(SDiskTree, DeleteFolderRemovesLinksButNotWhatTheyLeadTo) {
    MakeFolder("outside/sub");
    MakeFile("outside/keep.txt", "keep");
    MakeFile("outside/sub/deep.txt", "deep");
    namespace fs = std::filesystem;
    fs::create_directory_symlink(Os("outside"), Os("p/ASSET/linked"));
    fs::create_directory_symlink(Os("outside/sub"), Os("p/ASSET/SCENE/.hidden-link"));
    fs::create_symlink(Os("outside/keep.txt"), Os("p/TEXT/keep-link.txt"));
    fs::create_symlink(Os("nowhere"), Os("p/dangling"));

    EXPECT_TRUE(m_disk.DeleteFolder(P("").c_str(), true, true));
    EXPECT_FALSE(OsExists("p"));
    EXPECT_EQ(ReadFile("outside/keep.txt"), "keep");
    EXPECT_EQ(ReadFile("outside/sub/deep.txt"), "deep");
    // The target folder must keep its entries as well as its files' contents; sub is reached by
    // two of the links.
    EXPECT_EQ(OsNames("outside"), (Texts{"keep.txt", "sub"}));
}

// Windows-1252 has no Cyrillic letters, so SDisk cannot name this file and reports failure. The
// work is not undone: the other files of ROLE are gone, and only this one and the folders above it
// remain.
TEST_F(SDiskTree, DeleteFolderFailsOnANameItCannotHold) {
    MakeFile("p/ASSET/ROLE/\xD0\x9C\xD0\xB8\xD1\x80.png", "m"); // Cyrillic
    EXPECT_FALSE(m_disk.DeleteFolder(P("").c_str(), true, true));
    EXPECT_EQ(OsNames("p/ASSET/ROLE"), Texts{"\xD0\x9C\xD0\xB8\xD1\x80.png"});
    EXPECT_TRUE(OsExists("p/ASSET/ROLE"));
}

TEST_F(SDiskTree, DeleteFolderTouchesNothingButFolders) {
    EXPECT_FALSE(m_disk.DeleteFolder(P("Game.varnok").c_str(), true, true));
    EXPECT_EQ(ReadFile("p/Game.varnok"), "p/Game.varnok");
    // The root alone is no folder path; asking for no step shows it without risk.
    EXPECT_FALSE(m_disk.DeleteFolder("\\", false, false));
    // With both steps switched off the call merely tells whether the path is a folder it would
    // work on, and EMPTY stays.
    EXPECT_TRUE(m_disk.DeleteFolder(P("EMPTY").c_str(), false, false));
    EXPECT_FALSE(m_disk.DeleteFolder("", true, true));
    EXPECT_FALSE(m_disk.DeleteFolder(nullptr, true, true));
    EXPECT_TRUE(OsExists("p/EMPTY"));
}

// A missing folder is created with its whole chain, an existing one is emptied, and a file in that
// place makes the call fail untouched.
TEST_F(SDiskTree, ResetFolderLeavesAnEmptyFolder) {
    EXPECT_TRUE(m_disk.ResetFolder(P("ASSET\\").c_str()));
    EXPECT_EQ(OsNames("p/ASSET"), Texts{});
    EXPECT_TRUE(m_disk.ResetFolder(P("new\\a\\b").c_str()));
    EXPECT_EQ(OsNames("p/new/a/b"), Texts{});
    EXPECT_FALSE(m_disk.ResetFolder(P("Game.varnok").c_str()));
    EXPECT_EQ(ReadFile("p/Game.varnok"), "p/Game.varnok");
    EXPECT_FALSE(m_disk.ResetFolder(""));
    EXPECT_FALSE(m_disk.ResetFolder(nullptr));
}

TEST_F(SDiskTree, RenameFolderMovesAnExistingFolderOnly) {
    EXPECT_TRUE(m_disk.RenameFolder(P("ASSET\\SCENE").c_str(), P("ASSET\\STAGE").c_str()));
    // The fixture writes each file's original path as its content, so the old path inside proves
    // that the file was moved and not made anew.
    EXPECT_EQ(ReadFile("p/ASSET/STAGE/Room/back.png"), "p/ASSET/SCENE/Room/back.png");
    EXPECT_FALSE(OsExists("p/ASSET/SCENE"));

    struct Case {
        const char* path;
        const char* newPath;
    };
    // The rows rely on the rename above: SCENE is missing only because it became STAGE. The target
    // must be free, whether a folder or a file holds it.
    const Case refused[] = {
        {"ASSET\\SCENE", "ASSET\\OTHER"}, // missing
        {"ASSET\\STAGE", "ASSET\\ROLE"},  // taken by a folder
        {"EMPTY", "Game.varnok"},         // taken by a file
        {"Game.varnok", "Game2"},         // a file
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(m_disk.RenameFolder(P(c.path).c_str(), P(c.newPath).c_str()));
    }
    EXPECT_FALSE(m_disk.RenameFolder("", P("x").c_str()));
    EXPECT_FALSE(m_disk.RenameFolder(P("EMPTY").c_str(), ""));
    EXPECT_FALSE(m_disk.RenameFolder(nullptr, P("x").c_str()));
    EXPECT_EQ(OsNames("p/ASSET"), (Texts{"ROLE", "STAGE"}));
    EXPECT_TRUE(OsExists("p/EMPTY"));
    EXPECT_EQ(ReadFile("p/Game.varnok"), "p/Game.varnok");
}

// Files.

TEST_F(SDiskTree, RenameFileRefusesACaseOnlyChange) {
    // The new path may lie in another folder, so this is a move as well.
    EXPECT_TRUE(m_disk.RenameFile(P("Game.varnok").c_str(), P("EMPTY\\Moved.varnok").c_str()));
    EXPECT_EQ(ReadFile("p/EMPTY/Moved.varnok"), "p/Game.varnok");
    EXPECT_FALSE(OsExists("p/Game.varnok"));

    struct Case {
        const char* path;
        const char* newPath;
    };
    // Names are matched without regard to case, so a new name that differs only in case counts as
    // taken by the file itself. The Game.varnok row needs the move above to have emptied that
    // place.
    const Case refused[] = {
        {"EMPTY\\Moved.varnok", "EMPTY\\MOVED.VARNOK"}, // letter case only
        {"EMPTY\\Moved.varnok", "empty\\moved.varnok"},
        {"readme.txt", "TEXT\\.keep"},   // taken
        {"Game.varnok", "Other.varnok"}, // missing
        {"TEXT", "TEXT2"},               // a folder
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(m_disk.RenameFile(P(c.path).c_str(), P(c.newPath).c_str()));
    }
    EXPECT_FALSE(m_disk.RenameFile("", P("x").c_str()));
    EXPECT_FALSE(m_disk.RenameFile(P("readme.txt").c_str(), ""));
    EXPECT_FALSE(m_disk.RenameFile(P("readme.txt").c_str(), nullptr));
    // Exactly one file with its old spelling: neither refused change left a copy or altered the
    // name.
    EXPECT_EQ(OsNames("p/EMPTY"), Texts{"Moved.varnok"});
    EXPECT_EQ(ReadFile("p/TEXT/.keep"), "p/TEXT/.keep");
    EXPECT_EQ(ReadFile("p/readme.txt"), "p/readme.txt");
    EXPECT_TRUE(OsExists("p/TEXT"));
}

TEST_F(SDiskTree, DeleteFilesDeletesWhatTheMaskMatchesInOneFolder) {
    struct Case {
        const char* pattern;
        int deleted;
    };
    // Unlike ListFiles, a mask with '*' stays in its one folder here. Folders are not deleted, so
    // ASSET gives 0, while hidden files are: the 3 in ROLE include .thumb.png.
    const Case cases[] = {
        {"*.txt", 1}, // readme.txt, read-only; not the one in ASSET\SCENE\Room
        {"ASSET\\ROLE\\*.png", 3},
        {"*.mp3", 0},
        {"ASSET", 0},
        {"game.VARNOK", 1},
        {"missing\\*.*", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(m_disk.DeleteFiles(P(c.pattern).c_str()), c.deleted);
    }
    EXPECT_EQ(m_disk.DeleteFiles(nullptr), 0);
    EXPECT_EQ(OsNames("p"), (Texts{".cache", "ASSET", "EMPTY", "SONG", "TEXT"}));
    EXPECT_EQ(OsNames("p/ASSET/ROLE"), Texts{});
    EXPECT_EQ(OsNames("p/ASSET/SCENE/Room"), (Texts{"back.png", "notes.txt"}));
}

TEST_F(SDiskTree, DeleteFileForceDeletesReadOnlyFilesToo) {
    SetReadOnly("p/ASSET/ROLE/Hero.png");
    struct Case {
        const char* path;
        bool deleted;
    };
    // The second readme.txt row expects false because the first one already deleted the file; the
    // order of the rows matters.
    const Case cases[] = {
        {"readme.txt", true},  {"ASSET\\ROLE\\hero.png", true},
        {"readme.txt", false}, {"EMPTY", false},
        {"EMPTY\\", false},    {"missing.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DeleteFileForce(P(c.path).c_str()), c.deleted);
    }
    EXPECT_FALSE(DeleteFileForce(""));
    EXPECT_FALSE(DeleteFileForce(nullptr));
    EXPECT_FALSE(OsExists("p/readme.txt"));
    EXPECT_FALSE(OsExists("p/ASSET/ROLE/Hero.png"));
    EXPECT_TRUE(OsExists("p/EMPTY"));
}

// The path is resolved fully before it is compared with the folder, so a link is judged by its
// target: inner.png comes back as ASSET\ROLE\Hero.png, and link.txt, which leads outside, gives an
// empty text. The folder does not count as being inside itself.
TEST_F(SDiskTree, PathInsideFolderResolvesClimbsAndLinks) {
    MakeFile("outside.txt", "out");
    std::filesystem::create_symlink(Os("outside.txt"), Os("p/TEXT/link.txt"));
    std::filesystem::create_symlink(Os("p/ASSET/ROLE/Hero.png"), Os("p/TEXT/inner.png"));
    struct Case {
        std::string path;
        std::string found; // below the project, "" for none
    };
    const Case cases[] = {
        {P("readme.txt"), "readme.txt"},
        {P("asset\\role\\HERO.png"), "ASSET\\ROLE\\Hero.png"},
        {P("TEXT\\..\\readme.txt"), "readme.txt"},
        {P("TEXT\\inner.png"), "ASSET\\ROLE\\Hero.png"},
        {P("ASSET"), "ASSET"},
        {P("..\\outside.txt"), ""},
        {P("TEXT\\link.txt"), ""},
        {Path("outside.txt"), ""},
        {P(""), ""},
        {P("missing.txt"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SString found = GetPathInsideFolder(c.path.c_str(), P("").c_str());
        EXPECT_EQ(found.GetText(), c.found.empty() ? "" : P(c.found));
    }
    // Both sides are char pointers here, so EXPECT_EQ would compare addresses; EXPECT_STREQ
    // compares the texts.
    EXPECT_STREQ(GetPathInsideFolder(P("readme.txt").c_str(), P("missing\\").c_str()).GetText(),
                 "");
    EXPECT_STREQ(GetPathInsideFolder(nullptr, P("").c_str()).GetText(), "");
}

TEST_F(SDiskTree, PathAttributesShowReadOnlyAndHiddenEntries) {
    SetReadOnly("p/TEXT/.keep");
    struct Case {
        const char* path;
        // Bit 1 stands for read-only and bit 2 for hidden, so the hidden .keep, made read-only
        // above, gives 1 + 2 = 3. Missing paths give -1, which keeps them apart from 0, an entry
        // with neither mark.
        int attributes;
    };
    const Case cases[] = {
        {"Game.varnok", 0},    {"readme.txt", 1},  {"ASSET\\ROLE\\.thumb.png", 2},
        {"TEXT\\.keep", 3},    {"text\\.KEEP", 3}, {"ASSET", 0},
        {".cache", 2},         {".cache\\", 2},    {"missing", -1},
        {"Game.varnok\\", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetPathAttributes(P(c.path).c_str()), c.attributes);
    }
    EXPECT_EQ(GetPathAttributes(""), -1);
    EXPECT_EQ(GetPathAttributes(nullptr), -1);
}

// Special folders.

TEST_F(SDiskTree, TempFilePathNamesANewEmptyFile) {
    MakeFolder("tmp");
    // Sends temporary files into the test's own folder, so that the count at the end sees no files
    // of other programs.
    ScopedEnvironment temp("TMPDIR", Os("tmp").c_str());
    SString first = m_disk.MakeTempFilePath();
    EXPECT_EQ(m_disk.GetPath().GetText(), std::string(first.GetText()));
    SString second = m_disk.MakeTempFilePath();
    // One side is made a std::string so that the texts are compared and not two pointers. The
    // names differ because the first call already created its file.
    EXPECT_NE(std::string(first.GetText()), second.GetText());
    for (const SString& path : {first, second}) {
        SCOPED_TRACE(path.GetText());
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix: the folder tmp and a file name beginning with tmp.
        EXPECT_EQ(std::string(path.GetText()).rfind(Path("tmp\\tmp"), 0), 0u);
        EXPECT_TRUE(m_disk.FileExists(path.GetText()));
        std::optional<platform::FileInfo> info = platform::GetFileInfo(path.GetText());
        // The optional is dereferenced next, so an empty one has to end the test here.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->size, 0);
    }
    EXPECT_EQ(OsNames("tmp").size(), 2u);
}

TEST_F(SDiskTree, DocumentsFolderEndsWithASeparator) {
    MakeFolder("home/Documents");
    // Points the lookup at the test's own home, so the result does not depend on the account that
    // runs the tests.
    ScopedEnvironment home("HOME", Os("home").c_str());
    ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(m_disk.GetDocumentsFolder().GetText(), Path("home\\Documents\\"));
    EXPECT_EQ(m_disk.GetPath().GetText(), Path("home\\Documents\\"));
    EXPECT_TRUE(m_disk.FolderExists(m_disk.GetDocumentsFolder().GetText()));
}

// Names with accented letters go to the OS in UTF-8 and come back in Windows-1252.

TEST_F(SDiskTree, AccentedNamesRoundTrip) {
    // A hex escape swallows all hex digits behind it, so the character after an accented letter
    // must not be 0 to 9 or a to f, or the text has to be split in two.
    const std::string cafe = P("\xC5ngstr\xF6m\\caf\xE9.txt");
    EXPECT_TRUE(m_disk.CreateFolder(P("\xC5ngstr\xF6m").c_str()));
    // Each accented letter is one byte in the program and two on disk: C5 becomes C3 85 and F6
    // becomes C3 B6.
    EXPECT_TRUE(OsExists("p/\xC3\x85ngstr\xC3\xB6m"));
    std::FILE* file = platform::OpenFile(cafe.c_str(), "wb");
    // Must stop the test on failure, since fclose does not accept a null pointer.
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(OsNames("p/\xC3\x85ngstr\xC3\xB6m"), Texts{"caf\xC3\xA9.txt"});

    // Case is ignored for accented letters too: E5 and C5 are the same letter, as are D6 and F6,
    // which folding of plain ASCII would miss.
    EXPECT_TRUE(m_disk.FolderExists(P("\xE5NGSTR\xD6M\\").c_str()));
    EXPECT_TRUE(m_disk.FileExists(cafe.c_str()));
    EXPECT_TRUE(m_disk.FileExists(P("\xC5ngstr\xF6m\\CAF\xC9.TXT").c_str()));
    SStringArray list;
    // The capital in the mask finds the small letter on disk, and the entry comes back in the
    // spelling of the disk, already turned back into Windows-1252.
    EXPECT_EQ(m_disk.ListFiles(&list, P("*\xC9.*").c_str(), 0x7), 1);
    EXPECT_EQ(BelowProject(list), Texts{"\xC5ngstr\xF6m\\caf\xE9.txt"});
    // Emptied so that the entry of the next call stands alone in the comparison.
    list.Free();
    EXPECT_EQ(m_disk.ListFiles(&list, P("\xE5ngstr\xF6m").c_str(), 0x2), 1);
    EXPECT_EQ(BelowProject(list), Texts{"\xC5ngstr\xF6m\\"});

    const std::string naive = P("\xC5ngstr\xF6m\\na\xEFve.txt");
    EXPECT_TRUE(m_disk.RenameFile(cafe.c_str(), naive.c_str()));
    // Seen from the operating system, EF has become C3 AF and the old name is gone.
    EXPECT_EQ(OsNames("p/\xC3\x85ngstr\xC3\xB6m"), Texts{"na\xC3\xAFve.txt"});
    EXPECT_TRUE(DeleteFileForce(naive.c_str()));
    EXPECT_FALSE(m_disk.Exists(naive.c_str()));
    EXPECT_TRUE(m_disk.DeleteFolder(P("\xC5ngstr\xF6m").c_str(), true, true));
    EXPECT_FALSE(OsExists("p/\xC3\x85ngstr\xC3\xB6m"));
}
