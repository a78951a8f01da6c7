/*
 * Checks on a real folder tree that a file is replaced whole or not at all. The writer collects
 * its bytes in a temporary beside the target and puts that in the target's place at the commit, so
 * the tests open, write, then commit, discard or fail, and look at both the target's bytes and the
 * names in its folder, where a forgotten temporary would show. Failures are real ones: a lowered
 * file size limit, permissions, links and killed child processes.
 */
#include "platform/AtomicFileWriter.h"

#include "common/PermissionsHold.h"
#include "common/TempTree.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// Makes every write past limit bytes of a file fail, as on a full disk.
class ScopedFileSizeLimit {
public:
    // The signal is ignored before the limit drops, because SIGXFSZ by default ends the process;
    // ignored, the write returns EFBIG instead. Only the soft limit is lowered, so the destructor
    // may raise it again without privileges. The limit holds for the whole process, so keep the
    // scope short.
    explicit ScopedFileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit reduced = m_saved;
        reduced.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &reduced);
    }
    // The limit goes back first, so that no write can meet the low limit with the signal's old
    // handling restored.
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
    }

private:
    rlimit m_saved{};
    void (*m_savedSignal)(int) = nullptr;
};

} // namespace

class AtomicFileWriterTree : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        MakeFolder("Game");
        MakeFile("Game/Project.varnok", "old");
    }
    // Hidden names are listed too, which is what lets the tests count temporaries.
    std::vector<std::string> GameNames() const { return OsNames("Game"); }
};

TEST_F(AtomicFileWriterTree, TargetKeepsItsContentUntilCommit) {
    AtomicFileWriter writer;
    // The letter case differs from the disk's on purpose: the existing Project.varnok must be
    // found and keep its spelling, not gain a sibling.
    ASSERT_TRUE(writer.Open(Path("game\\PROJECT.varnok").c_str()));
    EXPECT_TRUE(writer.Write("new ", 4));
    // Write and the stdio stream share one position, so the two pieces join to "new content".
    EXPECT_GT(std::fputs("content", writer.GetFile()), -1);
    EXPECT_EQ(ReadFile("Game/Project.varnok"), "old");
    EXPECT_TRUE(writer.Commit());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(ReadFile("Game/Project.varnok"), "new content");
    EXPECT_EQ(GameNames(), std::vector<std::string>{"Project.varnok"});
    // The first commit closed the writer, so there is nothing left to commit.
    EXPECT_FALSE(writer.Commit());
}

TEST_F(AtomicFileWriterTree, DiscardedWritesLeaveNothingBehind) {
    {
        // The writer goes out of scope uncommitted; its destructor has to remove the temporary.
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(Path("Game\\Project.varnok").c_str()));
        EXPECT_TRUE(writer.Write("new", 3));
        EXPECT_EQ(GameNames().size(), 2u); // the hidden temporary beside the target
    }
    EXPECT_EQ(ReadFile("Game/Project.varnok"), "old");
    EXPECT_EQ(GameNames(), std::vector<std::string>{"Project.varnok"});
}

TEST_F(AtomicFileWriterTree, NewFilesAreWrittenWhole) {
    // Internal paths hold one byte per character: \xE9 becomes the UTF-8 pair C3 A9 in the name on
    // disk.
    EXPECT_TRUE(WriteFileAtomic(Path("GAME\\caf\xE9.txt").c_str(), "abc", 3));
    EXPECT_EQ(ReadFile("Game/caf\xC3\xA9.txt"), "abc");
    // Null data is allowed with a length of 0 and still makes the file.
    EXPECT_TRUE(WriteFileAtomic(Path("Game\\empty").c_str(), nullptr, 0));
    EXPECT_EQ(ReadFile("Game/empty"), "");
    EXPECT_EQ(GameNames(),
              (std::vector<std::string>{"Project.varnok", "caf\xC3\xA9.txt", "empty"}));
}

// Each refusal leaves errno saying why, for the author's message.
TEST_F(AtomicFileWriterTree, RefusedTargetsAreLeftAlone) {
    MakeFolder("Game/Folder");
    MakeFile("Game/Locked.txt", "locked");
    // Replacing a file by renaming needs write permission on the folder only, so the EACCES
    // expected below has to come from a look at the target itself.
    chmod(Os("Game/Locked.txt").c_str(), 0444);
    struct CASE {
        const char* target;
        int error;
    };
    const CASE cases[] = {{"Missing\\Project.varnok", ENOENT},
                          {"Game\\Folder", EISDIR},
                          {"Game\\Folder\\", EISDIR},
                          {"Game\\Locked.txt", EACCES},
                          {"", EISDIR}}; // the tree itself
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.target);
        AtomicFileWriter writer;
        // Cleared first, so that a value left by an earlier call cannot pass for the reason.
        errno = 0;
        const bool opened = writer.Open(Path(c.target).c_str());
        // Copied at once, since the assertions that follow may change errno.
        const int error = errno;
        EXPECT_FALSE(opened);
        EXPECT_EQ(error, c.error);
        // A writer whose Open failed refuses further calls rather than needing a check before
        // each.
        EXPECT_FALSE(writer.Write("x", 1));
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_FALSE(WriteFileAtomic(nullptr, "x", 1));
    EXPECT_FALSE(OsExists("Missing"));
    EXPECT_EQ(ReadFile("Game/Locked.txt"), "locked");
    EXPECT_EQ(GameNames(), (std::vector<std::string>{"Folder", "Locked.txt", "Project.varnok"}));
}

TEST_F(AtomicFileWriterTree, FullDiskKeepsTheOldFile) {
    const std::string big(65536, 'x');
    {
        ScopedFileSizeLimit full(1024);
        // A write that fails at once.
        EXPECT_FALSE(WriteFileAtomic(Path("Game\\Project.varnok").c_str(), big.data(), big.size()));
        // A write that stdio buffers, failing only when flushed at commit.
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(Path("Game\\Project.varnok").c_str()));
        // 2000 bytes exceed the limit of 1024 but fit stdio's buffer, so nothing has reached the
        // disk yet and Write succeeds.
        EXPECT_TRUE(writer.Write(big.data(), 2000));
        EXPECT_FALSE(writer.Commit());
        // The reason must outlast the clean-up inside the failed commit.
        EXPECT_EQ(errno, EFBIG);
    }
    EXPECT_EQ(ReadFile("Game/Project.varnok"), "old");
    EXPECT_EQ(GameNames(), std::vector<std::string>{"Project.varnok"});
}

TEST_F(AtomicFileWriterTree, WrittenBackFilesStayOldUntilEachCommit) {
    MakeFile("Game/Second.png", "old2");
    AtomicFileWriter first;
    AtomicFileWriter second;
    ASSERT_TRUE(first.Open(Path("Game\\Project.varnok").c_str()));
    ASSERT_TRUE(second.Open(Path("Game\\Second.png").c_str()));
    EXPECT_TRUE(first.Write("new", 3));
    EXPECT_TRUE(second.Write("new2", 4));
    // Both files start on their way to the disk before either is committed; this step must not
    // touch the targets.
    EXPECT_TRUE(first.StartWriteBack());
    EXPECT_TRUE(second.StartWriteBack());
    EXPECT_EQ(ReadFile("Game/Project.varnok"), "old");
    EXPECT_EQ(ReadFile("Game/Second.png"), "old2");
    EXPECT_TRUE(first.Commit());
    second.Discard();
    // Discard closed the writer, so write-back has no file to work on.
    EXPECT_FALSE(second.StartWriteBack());
    EXPECT_EQ(ReadFile("Game/Project.varnok"), "new");
    EXPECT_EQ(ReadFile("Game/Second.png"), "old2");
    EXPECT_EQ(GameNames(), (std::vector<std::string>{"Project.varnok", "Second.png"}));
    {
        ScopedFileSizeLimit full(1024);
        const std::string big(2000, 'x');
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(Path("Game\\Project.varnok").c_str()));
        EXPECT_TRUE(writer.Write(big.data(), big.size()));
        // Write-back empties stdio's buffer, so the size limit shows here already. The commit
        // after it must fail as well, or a cut-off file would replace the good one.
        EXPECT_FALSE(writer.StartWriteBack());
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_EQ(ReadFile("Game/Project.varnok"), "new");
}

TEST_F(AtomicFileWriterTree, PermissionsSurvive) {
    // The committed file is a new one, so the old mode has to be carried over to it.
    chmod(Os("Game/Project.varnok").c_str(), 0640);
    EXPECT_TRUE(WriteFileAtomic(Path("game\\project.varnok").c_str(), "new", 3));
    EXPECT_EQ(ReadFile("Game/Project.varnok"), "new");
    EXPECT_EQ(ModeOf("Game/Project.varnok"), 0640u);
}

// A link in a project may lead anywhere: the writer replaces the link with the
// file and leaves what it led to as it was.
TEST_F(AtomicFileWriterTree, ALinkIsReplacedAndWhatItLedToStays) {
    MakeFolder("outside");
    MakeFile("outside/victim.txt", "victim");
    MakeFile("outside/locked.txt", "locked");
    // Were the link followed, this read-only file would refuse the writer; it must not matter when
    // only the link is replaced.
    chmod(Os("outside/locked.txt").c_str(), 0440);
    struct CASE {
        const char* link;
        const char* leadsTo;
        bool osPath;
    } cases[] = {
        {"file.jsn", "outside/victim.txt", false}, {"locked.jsn", "outside/locked.txt", false},
        {"folder.jsn", "outside", false},          {"dangling.jsn", "outside/missing.txt", false},
        {"os.jsn", "outside/victim.txt", true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string link = std::string("Game/") + c.link;
        std::filesystem::create_symlink(Os(c.leadsTo), Os(link));
        AtomicFileWriter writer;
        const std::string internal = Path(std::string("Game\\") + c.link);
        // OpenOsPath takes the system's own path, Open the internal one with backslashes; both
        // must treat links alike.
        ASSERT_TRUE(c.osPath ? writer.OpenOsPath(Os(link)) : writer.Open(internal.c_str()));
        EXPECT_TRUE(writer.Write("written", 7));
        EXPECT_TRUE(writer.Commit());
        EXPECT_FALSE(std::filesystem::is_symlink(Os(link)));
        EXPECT_EQ(ReadFile(link), "written");
    }
    EXPECT_EQ(ReadFile("outside/victim.txt"), "victim");
    EXPECT_EQ(ReadFile("outside/locked.txt"), "locked");
    EXPECT_FALSE(OsExists("outside/missing.txt"));
    EXPECT_EQ(OsNames("outside"), (std::vector<std::string>{"locked.txt", "victim.txt"}));
}

// A person's document reached through a link: the file at the end of the links is
// written beside itself and every link stays. Where that cannot be done the writer
// says why and leaves the links and the files as they were.
TEST_F(AtomicFileWriterTree, AFollowedLinkIsWrittenAtItsFileAndStays) {
    MakeFolder("shared");
    MakeFolder("locked");
    MakeFile("locked/kept.txt", "kept");
    // No file can be created in this folder, so the temporary has no place beside kept.txt and
    // Open fails with EACCES.
    chmod(Os("locked").c_str(), 0555);
    struct LINK {
        const char* place;
        // A relative text counts from the link's own folder: "../shared/file.txt" in Game/ means
        // shared/file.txt, and "chain.txt" in shared/chain.lnk means shared/chain.txt.
        std::string holds;
    };
    const struct CASE {
        const char* document; // below Game/, the first link's place
        std::vector<LINK> links;
        const char* file; // what is written; null: nothing
        int error;
    } cases[] = {
        {"file.jsn", {{"Game/file.jsn", "../shared/file.txt"}}, "shared/file.txt", 0},
        {"chain.jsn",
         {{"Game/chain.jsn", "../shared/chain.lnk"}, {"shared/chain.lnk", "chain.txt"}},
         "shared/chain.txt",
         0},
        {"absolute.jsn",
         {{"Game/absolute.jsn", Os("shared/absolute.txt")}},
         "shared/absolute.txt",
         0},
        {"dangling.jsn", {{"Game/dangling.jsn", "../shared/missing.txt"}}, nullptr, ENOENT},
        {"round.jsn", {{"Game/round.jsn", "round.jsn"}}, nullptr, ELOOP},
        {"locked.jsn", {{"Game/locked.jsn", "../locked/kept.txt"}}, nullptr, EACCES},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.document);
        if (c.file) MakeFile(c.file, "old");
        for (const LINK& link : c.links)
            std::filesystem::create_symlink(link.holds, Os(link.place));
        // Taken after the files and links are made, so that any later difference is the writer's
        // doing.
        const std::vector<std::string> before = OsNames("shared");
        AtomicFileWriter writer;
        errno = 0;
        bool written = false;
        int error = 0;
        {
            const PermissionsHold hold;
            const bool opened = writer.Open(Path(std::string("Game\\") + c.document).c_str(),
                                            /*followLinks=*/true);
            // Saved before the folder is listed below, which may change errno.
            error = errno;
            if (opened) {
                // One name more in shared/ shows that the temporary stands beside the final file,
                // not beside the link in Game/.
                EXPECT_EQ(OsNames("shared").size(), before.size() + 1) << "the temporary beside";
            }
            written = opened && writer.Write("new", 3) && writer.Commit();
        }
        EXPECT_EQ(written, c.file != nullptr);
        if (c.file) {
            EXPECT_EQ(ReadFile(c.file), "new");
        } else {
            EXPECT_EQ(error, c.error);
        }
        for (const LINK& link : c.links)
            EXPECT_TRUE(std::filesystem::is_symlink(Os(link.place))) << link.place;
        EXPECT_EQ(OsNames("shared"), before);
    }
    EXPECT_EQ(OsNames("locked"), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(ReadFile("locked/kept.txt"), "kept");
    // Given back its write permission so that the tree can be removed.
    chmod(Os("locked").c_str(), 0755);
}

// A save killed half-way leaves its temporary beside the target; the next save
// of that file takes it over or removes it, so that leftovers never pile up.
TEST_F(AtomicFileWriterTree, SavesKilledHalfWayLeaveNoLeftoversForLong) {
    constexpr int kKills = 200;
    const std::string path = Path("Game\\Project.varnok");
    const std::string content(256 << 10, 'n');
    // A fixed seed gives the same row of delays in each run, though where a kill lands still
    // varies.
    std::mt19937 random(7);
    size_t mostLeftovers = 0;
    for (int kill = 0; kill < kKills; kill++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot run on into the rest of the test;
            // only the kill ends it.
            for (;;)
                WriteFileAtomic(path.c_str(), content.data(), content.size());
        }
        // Waits 200 to 8199 microseconds, to hit different stages of a save.
        std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 8000));
        ::kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the folder is read, or it could still be changing it.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // One name is the target itself, which is there throughout; the rest are leftovers.
        mostLeftovers = std::max(mostLeftovers, GameNames().size() - 1);
        std::string saved = ReadFile("Game/Project.varnok");
        ASSERT_TRUE(saved == "old" || saved == content) << "a killed save left a torn file";
    }
    std::printf("%d saves killed: at most %zu leftover temporaries at once\n", kKills,
                mostLeftovers);
    // One at most, however many kills: each new save deals with what the last one left.
    EXPECT_LE(mostLeftovers, 1u);
    EXPECT_TRUE(WriteFileAtomic(path.c_str(), "last", 4));
    EXPECT_EQ(ReadFile("Game/Project.varnok"), "last");
    EXPECT_EQ(GameNames(), std::vector<std::string>{"Project.varnok"});
}

// Leftovers of writers that are gone are taken over or removed, but a writer
// that still works is left alone: two writers of one file each keep their own.
TEST_F(AtomicFileWriterTree, WritersAtWorkKeepTheirTemporaries) {
    AtomicFileWriter first;
    ASSERT_TRUE(first.Open(Path("Game\\Project.varnok").c_str()));
    ASSERT_TRUE(first.Write("first", 5));
    // A complete save by a second writer while the first still holds its temporary open.
    EXPECT_TRUE(WriteFileAtomic(Path("Game\\Project.varnok").c_str(), "second", 6));
    // The target, now "second", and the first writer's temporary.
    EXPECT_EQ(GameNames().size(), 2u);
    EXPECT_TRUE(first.Commit());
    // The later commit wins, whichever writer opened first.
    EXPECT_EQ(ReadFile("Game/Project.varnok"), "first");
    EXPECT_EQ(GameNames(), std::vector<std::string>{"Project.varnok"});
}

TEST_F(AtomicFileWriterTree, UnsyncedWritesReplaceWholeOrNotAtAll) {
    // Leaving out the sync must not change what a reader sees: the old file or the whole new one.
    EXPECT_TRUE(WriteFileUnsynced(Path("Game\\Project.varnok").c_str(), "new", 3));
    EXPECT_EQ(ReadFile("Game/Project.varnok"), "new");
    {
        ScopedFileSizeLimit full(1024);
        const std::string big(65536, 'x');
        EXPECT_FALSE(
            WriteFileUnsynced(Path("Game\\Project.varnok").c_str(), big.data(), big.size()));
        // Buffered by stdio, failing only when flushed at the commit.
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(Path("Game\\Project.varnok").c_str()));
        EXPECT_TRUE(writer.Write(big.data(), 2000));
        EXPECT_FALSE(writer.CommitUnsynced());
    }
    // A missing folder is refused, not created.
    EXPECT_FALSE(WriteFileUnsynced(Path("Missing\\Project.varnok").c_str(), "x", 1));
    EXPECT_EQ(ReadFile("Game/Project.varnok"), "new");
    EXPECT_EQ(GameNames(), std::vector<std::string>{"Project.varnok"});
}
