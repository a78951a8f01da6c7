/*
 * Checks how SDisk copies single files, the changed matches of a pattern and whole folder trees,
 * and how it reports failures and file times. Tests build real files with fixed times in a
 * temporary tree, call m_disk with backslash paths, and then look at the result through the OS
 * with forward slashes. Most of the copying rests on one rule: equal size and last write time mean
 * unchanged, whatever the content. The fixture tree below p/ serves as a ready project, whose
 * files checked here hold their own path as text.
 */
#include "core/disk/SDisk.h"

#include "SDiskTree.h"

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>

#include "core/time/STimer.h"
#include "platform/FileSystem.h"

namespace {

// Both times are milliseconds since 1970, the unit that SetLastWriteTime and GetFileInfo are used
// with here.
constexpr int64_t kNoon = 1718971200000;          // 2024-06-21 12:00:00 UTC
// The odd 250 ms make a copy that rounds to whole seconds fail the comparison of times.
constexpr int64_t kLater = kNoon + 3600000 + 250; // an hour and a quarter second later

class SDiskCopy : public SDiskTree {
protected:
    // The time is set after the content, since writing would move it on again. A failed
    // ASSERT_TRUE leaves this helper alone; the calling test is marked as failed but runs on.
    void MakeFileAt(const std::string& relative, const std::string& content, int64_t time) const {
        MakeFile(relative, content);
        ASSERT_TRUE(platform::SetLastWriteTime(Path(relative).c_str(), time));
    }
    // The file must exist, because the result is dereferenced without a look.
    int64_t TimeOf(const std::string& relative) const {
        return platform::GetFileInfo(Path(relative).c_str())->lastWriteTime;
    }
    // 0200 is the owner's write bit, so 0444 counts as read-only and 0644 does not.
    bool IsReadOnly(const std::string& relative) const { return (ModeOf(relative) & 0200) == 0; }
    // Every path below an OS folder, folders with a trailing '/'.
    std::set<std::string> TreeOf(const std::string& relative) const {
        std::set<std::string> paths;
        std::string root = Os(relative);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            // The folder's own name and one separator are cut off, so two trees with different
            // roots can be compared. The folder must therefore be given without a trailing slash;
            // the set makes the order of the walk irrelevant.
            std::string path = entry.path().string().substr(root.size() + 1);
            paths.insert(entry.is_directory() ? path + '/' : path);
        }
        return paths;
    }
};

// Any difference asks for a copy, not just a newer source: a source an hour older than its
// destination still needs one. A missing source counts as a difference too, as long as the
// destination exists.
TEST_F(SDiskCopy, NeedsCopyComparesExistenceSizeAndLastWriteTime) {
    struct CASE {
        const char* name;
        const char* source; // null: missing
        int64_t sourceTime;
        const char* destination;
        int64_t destinationTime;
        bool needed;
    } cases[] = {
        {"neither exists", nullptr, 0, nullptr, 0, false},
        {"only the destination exists", nullptr, 0, "old", kNoon, true},
        {"only the source exists", "new", kNoon, nullptr, 0, true},
        {"same size and time", "abc", kNoon, "xyz", kNoon, false},
        {"other size", "abcd", kNoon, "xyz", kNoon, true},
        {"other time", "abc", kLater, "abc", kNoon, true},
        {"older source", "abc", kNoon, "abc", kLater, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a file that is not there is no error, so every case starts with neither file,
        // whatever the one before it left.
        std::filesystem::remove(Os("from"));
        std::filesystem::remove(Os("to"));
        if (c.source) MakeFileAt("from", c.source, c.sourceTime);
        if (c.destination) MakeFileAt("to", c.destination, c.destinationTime);
        EXPECT_EQ(m_disk.NeedsCopy(Path("from").c_str(), Path("to").c_str()), c.needed);
    }
}

TEST_F(SDiskCopy, CopyFileKeepsContentTimeAndMode) {
    MakeFileAt("from.png", "pixels", kNoon);
    // The mode comes last, because content and time are written while the file is still writable.
    chmod(Os("from.png").c_str(), 0444);
    ASSERT_TRUE(m_disk.CopyFile(Path("from.png").c_str(), Path("to.png").c_str(), false));
    EXPECT_EQ(ReadFile("to.png"), "pixels");
    EXPECT_EQ(TimeOf("to.png"), kNoon);
    EXPECT_TRUE(IsReadOnly("to.png"));
    // This holds because the copy took over the time: without that, every later check would find
    // the file changed and copy it again.
    EXPECT_FALSE(m_disk.NeedsCopy(Path("from.png").c_str(), Path("to.png").c_str()));
}

TEST_F(SDiskCopy, CopyFileMakesTheFolderOnlyWhenAsked) {
    MakeFile("from.txt", "text");
    // The last argument asks for missing folders to be made. Without it the call must fail before
    // it makes even the outer folder x.
    EXPECT_FALSE(m_disk.CopyFile(Path("from.txt").c_str(), Path("x\\y\\to.txt").c_str(), false));
    EXPECT_FALSE(OsExists("x"));
    EXPECT_TRUE(m_disk.CopyFile(Path("from.txt").c_str(), Path("x\\y\\to.txt").c_str(), true));
    EXPECT_EQ(ReadFile("x/y/to.txt"), "text");
}

TEST_F(SDiskCopy, ReadOnlyTargetIsReplacedAndKeptWhenTheCopyFails) {
    MakeFile("from.txt", "new text");
    MakeFile("to.txt", "old");
    SetReadOnly("to.txt");
    // The missing source must be noticed before the target is touched. Clearing the read-only
    // target first would lose the old content with nothing to replace it.
    EXPECT_FALSE(m_disk.CopyFile(Path("missing.txt").c_str(), Path("to.txt").c_str(), false));
    EXPECT_EQ(ReadFile("to.txt"), "old");
    EXPECT_TRUE(IsReadOnly("to.txt"));

    ASSERT_TRUE(m_disk.CopyFile(Path("from.txt").c_str(), Path("to.txt").c_str(), false));
    EXPECT_EQ(ReadFile("to.txt"), "new text");
    EXPECT_FALSE(IsReadOnly("to.txt")) << "the copy takes its source's mode";

    SetReadOnly("to.txt");
    // The new text has 10 bytes and the old one 8, so the size alone shows the change, even if
    // both writes fall on the same time.
    MakeFile("from.txt", "newer text");
    EXPECT_TRUE(m_disk.CopyFileIfNewer(Path("from.txt").c_str(), Path("to.txt").c_str()));
    EXPECT_EQ(ReadFile("to.txt"), "newer text");
}

TEST_F(SDiskCopy, CopyFileOntoItselfChangesNothing) {
    MakeFile("same.txt", "text");
    SetReadOnly("same.txt");
    // The two names differ in case but lead to the same file. Emptying or removing the target
    // first would destroy the source, so the call must see that they are one and succeed without
    // writing.
    EXPECT_TRUE(m_disk.CopyFile(Path("same.txt").c_str(), Path("SAME.TXT").c_str(), false));
    EXPECT_EQ(ReadFile("same.txt"), "text");
    EXPECT_TRUE(IsReadOnly("same.txt"));
}

TEST_F(SDiskCopy, CopyFileIfNewerCopiesOnlyWhatChanged) {
    MakeFileAt("to.txt", "kept", kNoon);
    // False covers both a missing source and an unchanged one, so a caller cannot take it as a
    // failure by itself.
    EXPECT_FALSE(m_disk.CopyFileIfNewer(Path("missing.txt").c_str(), Path("to.txt").c_str()));
    EXPECT_EQ(ReadFile("to.txt"), "kept") << "a missing source leaves the target alone";

    // Same size and time: taken as unchanged, so the other content stays.
    MakeFileAt("from.txt", "same", kNoon);
    EXPECT_FALSE(m_disk.CopyFileIfNewer(Path("from.txt").c_str(), Path("to.txt").c_str()));
    EXPECT_EQ(ReadFile("to.txt"), "kept");

    // Both texts have four bytes, so from here on the time is the one difference between the
    // files, and it is enough to have the file copied.
    ASSERT_TRUE(platform::SetLastWriteTime(Path("from.txt").c_str(), kLater));
    EXPECT_TRUE(m_disk.CopyFileIfNewer(Path("from.txt").c_str(), Path("to.txt").c_str()));
    EXPECT_EQ(ReadFile("to.txt"), "same");
    EXPECT_EQ(TimeOf("to.txt"), kLater);
}

TEST_F(SDiskCopy, CopyChangedFilesCopiesTheMatchesThatChanged) {
    MakeFolder("out");
    // The source is 21 bytes long and this text 5, so the file counts as changed although its name
    // differs from the pattern in case.
    MakeFileAt("out/walk.PNG", "stale", kNoon);
    // Same size and time as the source: taken as unchanged and not rewritten.
    MakeFileAt("out/Hero.png", "p/ASSET/ROLE/HERO.PNG", TimeOf("p/ASSET/ROLE/Hero.png"));

    EXPECT_TRUE(m_disk.CopyChangedFiles(P("ASSET\\ROLE\\*.png").c_str(), Path("out\\").c_str()));
    EXPECT_EQ(OsNames("out"), (std::vector<std::string>{".thumb.png", "Hero.png", "walk.PNG"}));
    EXPECT_EQ(ReadFile("out/walk.PNG"), "p/ASSET/ROLE/walk.PNG");
    EXPECT_EQ(ReadFile("out/.thumb.png"), "p/ASSET/ROLE/.thumb.png");
    EXPECT_EQ(ReadFile("out/Hero.png"), "p/ASSET/ROLE/HERO.PNG");

    // A folder takes the place of one match. The call then reports failure, but it must still copy
    // the other matches.
    MakeFolder("blocked/walk.PNG");
    EXPECT_FALSE(
        m_disk.CopyChangedFiles(P("ASSET\\ROLE\\*.png").c_str(), Path("blocked\\").c_str()));
    EXPECT_EQ(ReadFile("blocked/Hero.png"), "p/ASSET/ROLE/Hero.png");
}

TEST_F(SDiskCopy, CopyFolderCopiesTheWholeProjectTree) {
    ASSERT_TRUE(m_disk.CopyFolder(P("").c_str(), Path("copy").c_str(), false));
    EXPECT_EQ(TreeOf("copy"), TreeOf("p"));
    for (const std::string& path : TreeOf("p")) {
        // Folders have no content to read; the comparison of the two trees has already covered
        // them.
        if (path.back() == '/') continue;
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadFile("copy/" + path), ReadFile("p/" + path));
        EXPECT_EQ(TimeOf("copy/" + path), TimeOf("p/" + path));
    }
    EXPECT_TRUE(IsReadOnly("copy/readme.txt"));
    EXPECT_FALSE(IsReadOnly("copy/Game.varnok"));

    // Again over the copy: the read-only file is replaced too.
    chmod(Os("p/readme.txt").c_str(), 0644);
    MakeFile("p/readme.txt", "read me again");
    // Now source and copy are both read-only, as after a first copy, so the second run has to
    // replace a file it may not write to. The destination also carries a trailing separator this
    // time, which must make no difference.
    SetReadOnly("p/readme.txt");
    EXPECT_TRUE(m_disk.CopyFolder(P("").c_str(), Path("copy\\").c_str(), false));
    EXPECT_EQ(ReadFile("copy/readme.txt"), "read me again");
}

TEST_F(SDiskCopy, CopyFolderWithOnlyChangedFilesSkipsTheUnchanged) {
    ASSERT_TRUE(m_disk.CopyFolder(P("").c_str(), Path("copy").c_str(), false));
    // A copy that differs in content alone is taken as unchanged.
    int64_t heroTime = TimeOf("copy/ASSET/ROLE/Hero.png");
    MakeFileAt("copy/ASSET/ROLE/Hero.png", "p/ASSET/ROLE/HERO.PNG", heroTime);
    MakeFile("p/ASSET/SCENE/Room/notes.txt", "longer notes than before");
    // The folder holds no file that could count as changed, so the copy of changed files has to
    // make folders for their own sake.
    std::filesystem::remove_all(Os("copy/EMPTY"));

    EXPECT_TRUE(m_disk.CopyFolder(P("").c_str(), Path("copy").c_str(), true));
    EXPECT_EQ(ReadFile("copy/ASSET/ROLE/Hero.png"), "p/ASSET/ROLE/HERO.PNG");
    EXPECT_EQ(ReadFile("copy/ASSET/SCENE/Room/notes.txt"), "longer notes than before");
    EXPECT_TRUE(OsExists("copy/EMPTY"));
    EXPECT_EQ(TreeOf("copy"), TreeOf("p"));
}

TEST_F(SDiskCopy, CopyFolderReportsWhatItCouldNotDo) {
    struct CASE {
        const char* name;
        std::string source;
        std::string destination;
    } cases[] = {
        {"empty source", "", Path("copy")},
        {"empty destination", P(""), ""},
        {"missing source", Path("nothing"), Path("copy")},
        {"source is a file", P("Game.varnok"), Path("copy")},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(m_disk.CopyFolder(c.source.c_str(), c.destination.c_str(), false));
    }
    // No case removes the destination, so one look after the loop shows that none of the refused
    // calls made it.
    EXPECT_FALSE(OsExists("copy"));

    // A folder where a file should go: that file fails, the others are copied.
    MakeFolder("copy/Game.varnok");
    EXPECT_FALSE(m_disk.CopyFolder(P("").c_str(), Path("copy").c_str(), false));
    EXPECT_EQ(ReadFile("copy/ASSET/SCENE/Room/back.png"), "p/ASSET/SCENE/Room/back.png");
    EXPECT_TRUE(OsExists("copy/SONG/Intro"));
}

// A copying call keeps its first failure, so that its caller can name the file and
// say why; the next call starts afresh.
TEST_F(SDiskCopy, AFailedCopyTellsWhichFileItCouldNotMakeAndWhy) {
    MakeFile("from.txt", "text");
    MakeFile("file.txt", "text");
    MakeFolder("folder.txt");
    MakeFolder("songs/theme.ogg");
    MakeFolder("tunes");
    MakeFile("tunes/theme.ogg", "song");
    struct CASE {
        const char* name;
        // The call is held back as a function so that the loop can first run a copy that succeeds
        // and clears the failure of the case before.
        std::function<bool()> copy;
        std::string source; // empty: a folder that could not be made
        std::string target;
        int error;
        platform::CopyFault fault;
    };
    const CASE cases[] = {
        {"missing source",
         [&] {
             return m_disk.CopyFile(Path("missing.txt").c_str(), Path("to.txt").c_str(), false);
         },
         Path("missing.txt"), Path("to.txt"), ENOENT, platform::CopyFault::Source},
        {"a folder in the file's place",
         [&] {
             return m_disk.CopyFile(Path("from.txt").c_str(), Path("folder.txt").c_str(), false);
         },
         Path("from.txt"), Path("folder.txt"), EISDIR, platform::CopyFault::Target},
        {"a file in the folder's place",
         [&] {
             return m_disk.CopyFile(Path("from.txt").c_str(), Path("file.txt\\in\\to.txt").c_str(),
                                    true);
         },
         "", Path("file.txt\\in\\"), ENOTDIR, platform::CopyFault::Target},
        {"the changed files",
         [&] {
             return m_disk.CopyChangedFiles(Path("tunes\\*.ogg").c_str(), Path("songs\\").c_str());
         },
         Path("tunes\\theme.ogg"), Path("songs\\theme.ogg"), EISDIR, platform::CopyFault::Target},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy that succeeds must leave no failure behind; otherwise the checks below could pass
        // on what an earlier case left.
        ASSERT_TRUE(m_disk.CopyFile(Path("from.txt").c_str(), Path("to.txt").c_str(), false));
        EXPECT_TRUE(m_disk.GetCopyFailure().target.IsEmpty());
        EXPECT_FALSE(c.copy());
        EXPECT_EQ(m_disk.GetCopyFailure().source.GetText(), c.source);
        EXPECT_EQ(m_disk.GetCopyFailure().target.GetText(), c.target);
        EXPECT_EQ(m_disk.GetCopyFailure().error, c.error);
        EXPECT_EQ(m_disk.GetCopyFailure().fault, c.fault);
        std::filesystem::remove(Os("to.txt"));
    }

    // A tree copy goes on past a failure and keeps the first.
    MakeFolder("copy/ASSET/ROLE/Hero.png");
    // Two files are blocked now. Hero.png is expected to be met first, so its failure must still
    // be there after Game.varnok has failed as well.
    MakeFolder("copy/Game.varnok");
    EXPECT_FALSE(m_disk.CopyFolder(P("").c_str(), Path("copy").c_str(), false));
    EXPECT_EQ(m_disk.GetCopyFailure().source.GetText(), P("ASSET\\ROLE\\Hero.png"));
    EXPECT_EQ(m_disk.GetCopyFailure().target.GetText(), Path("copy\\ASSET\\ROLE\\Hero.png"));
    EXPECT_EQ(m_disk.GetCopyFailure().error, EISDIR);
    EXPECT_EQ(ReadFile("copy/readme.txt"), "p/readme.txt");
}

TEST_F(SDiskCopy, CopyFolderOfAnEmptyFolderMakesTheDestination) {
    // Neither copy nor deep exists yet, so the call makes the parent too, without a flag to ask
    // for it. The last argument means changed files only.
    EXPECT_TRUE(m_disk.CopyFolder(P("EMPTY").c_str(), Path("copy\\deep").c_str(), false));
    EXPECT_TRUE(std::filesystem::is_directory(Os("copy/deep")));
}

// The local calendar fields of a moment, as the C library gives them.
tm LocalFields(int64_t time) {
    // localtime_r takes whole seconds, so the milliseconds are dropped here and checked apart.
    time_t seconds = time / 1000;
    tm fields{};
    localtime_r(&seconds, &fields);
    return fields;
}

TEST_F(SDiskCopy, GetFileTimesGivesLocalCalendarFields) {
    MakeFileAt("dated.txt", "x", kLater);
    STimer written;
    STimer created;
    ASSERT_TRUE(m_disk.GetFileTimes(&created, &written, Path("dated.txt").c_str()));
    tm expected = LocalFields(kLater);
    // tm counts years from 1900 and months from 0. The expected fields come from the local zone,
    // so the test holds wherever it runs.
    EXPECT_EQ(written.year, expected.tm_year + 1900);
    EXPECT_EQ(written.month, expected.tm_mon + 1);
    EXPECT_EQ(written.day, expected.tm_mday);
    EXPECT_EQ(written.hour, expected.tm_hour);
    EXPECT_EQ(written.minute, expected.tm_min);
    EXPECT_EQ(written.second, expected.tm_sec);
    EXPECT_EQ(written.milliseconds, 250);
    EXPECT_GE(created.year, 2024) << "the file was made now";

    STimer pattern;
    // A pattern is accepted in place of a name and matched without regard to case. Either timer
    // may be null; with both null the call just tells whether the file is there.
    EXPECT_TRUE(m_disk.GetFileTimes(nullptr, &pattern, Path("d*.TXT").c_str()));
    EXPECT_EQ(pattern.milliseconds, 250);
    EXPECT_TRUE(m_disk.GetFileTimes(nullptr, nullptr, Path("dated.txt").c_str()));
}

TEST_F(SDiskCopy, GetFileTimesOfAMissingFileLeavesTheTimersAlone) {
    STimer timer;
    timer.year = 1999;
    for (const std::string& path : {Path("missing.txt"), Path("*.none"), std::string()}) {
        SCOPED_TRACE(path);
        // The same timer is passed for both times, and 1999 is set once before the loop, so a
        // write through either pointer in any case would show.
        EXPECT_FALSE(m_disk.GetFileTimes(&timer, &timer, path.c_str()));
        EXPECT_EQ(timer.year, 1999);
    }
}

} // namespace
