/*
 * Runs FolderWatch against real folders in a temporary tree: a test adds folders by path, changes
 * files on disk and checks which indexes Wait hands back. An index is the number Add returned for
 * a folder, and -1 from Wait means that a Wake ended it. Tests on one thread collect results
 * through TakeChanges, which must not block; those about blocking run Wait on a second thread.
 */
#include "platform/FolderWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "common/TempTree.h"

namespace {

using platform::FolderWatch;

class FolderWatchTest : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        MakeFolder("a/sub");
        MakeFolder("b");
        MakeFolder("outside");
        MakeFile("a/old.txt", "old");
    }
    // The folders that changed since the last call, each once, in index order.
    std::vector<int> TakeChanges() {
        // The wake is set before the first Wait so that the loop can end: pending changes come out
        // first, then the wake gives -1. Without it the last Wait would block for good. That -1
        // also uses the wake up, so the next call starts fresh.
        m_watch.Wake();
        std::vector<int> changed;
        for (int index; (index = m_watch.Wait()) >= 0;)
            changed.push_back(index);
        return changed;
    }

    FolderWatch m_watch;
};

using Indexes = std::vector<int>;

// The inotify instances this process holds.
int CountInotifyInstances() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // An entry can be gone by the time its link is read, the listing's own descriptor among
        // them; the error code makes that a skipped entry instead of an exception.
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target == "anon_inode:inotify") count++;
    }
    return count;
}

TEST_F(FolderWatchTest, OnlyFoldersAreWatched) {
    EXPECT_EQ(m_watch.Add(Path("a").c_str(), false), 0);
    EXPECT_EQ(m_watch.Add(Path("missing").c_str(), false), -1);
    EXPECT_EQ(m_watch.Add(Path("a\\old.txt").c_str(), false), -1);
    EXPECT_EQ(m_watch.Add("", false), -1);
    // The three refused paths used up no index, so this folder gets 1. The path also shows that
    // case and a trailing backslash don't matter: it finds the folder made as "b".
    EXPECT_EQ(m_watch.Add(Path("B\\").c_str(), true), 1);
    EXPECT_EQ(TakeChanges(), Indexes{});
}

TEST_F(FolderWatchTest, ChangesCountOncePerFolder) {
    m_watch.Add(Path("a").c_str(), false);
    m_watch.Add(Path("b").c_str(), false);
    // Folder b changes first and twice, yet the result is {0, 1}: index order, not order of
    // events, and one entry per folder.
    MakeFile("b/1.txt", "1");
    MakeFile("a/2.txt", "2");
    MakeFile("b/3.txt", "3");
    EXPECT_EQ(TakeChanges(), (Indexes{0, 1}));
    EXPECT_EQ(TakeChanges(), Indexes{});
}

TEST_F(FolderWatchTest, EveryKindOfChangeIsSeen) {
    m_watch.Add(Path("a").c_str(), false);
    namespace fs = std::filesystem;
    // The cases run in order and build on each other: the file made by the first is renamed, moved
    // out, moved back in and deleted by later ones, so they can't be reordered or run singly.
    struct CASE {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"new file", [&] { MakeFile("a/new.txt", "n"); }},
        {"write", [&] { std::ofstream(Os("a/old.txt"), std::ios::app) << "more"; }},
        {"rename", [&] { fs::rename(Os("a/new.txt"), Os("a/renamed.txt")); }},
        {"move away", [&] { fs::rename(Os("a/renamed.txt"), Os("outside/moved.txt")); }},
        {"move in", [&] { fs::rename(Os("outside/moved.txt"), Os("a/moved.txt")); }},
        {"delete", [&] { fs::remove(Os("a/moved.txt")); }},
        {"last write time",
         [&] { fs::last_write_time(Os("a/old.txt"), fs::file_time_type::clock::now()); }},
        {"new folder", [&] { MakeFolder("a/folder"); }},
        {"folder deleted", [&] { fs::remove(Os("a/folder")); }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(TakeChanges(), Indexes{0});
    }
}

TEST_F(FolderWatchTest, SubtreesSeeDeepChangesAndNewFolders) {
    // The link exists before the watch is added, so a subtree walk that followed links would reach
    // "outside" and report the write to z.txt.
    std::filesystem::create_directory_symlink(Os("outside"), Os("a/link"));
    ASSERT_EQ(m_watch.Add(Path("a").c_str(), true), 0);
    // The same folder added again gets an index of its own with its own subtree setting, so
    // a/sub/x.txt gives {0} while a/y.txt gives {0, 1}.
    ASSERT_EQ(m_watch.Add(Path("a").c_str(), false), 1);
    struct CASE {
        const char* file;
        Indexes changed;
    } cases[] = {
        {"a/sub/x.txt", {0}}, {"a/y.txt", {0, 1}}, {"outside/z.txt", {}}, // through a link
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.file);
        MakeFile(c.file, "x");
        EXPECT_EQ(TakeChanges(), c.changed);
    }
    MakeFolder("a/new");
    EXPECT_EQ(TakeChanges(), (Indexes{0, 1}));
    // This folder and the file below it lie in places that did not exist when Add ran; index 0
    // must take them in, while index 1 sees only direct entries of a.
    MakeFolder("a/new/deeper");
    EXPECT_EQ(TakeChanges(), Indexes{0});
    MakeFile("a/new/deeper/z.txt", "z");
    EXPECT_EQ(TakeChanges(), Indexes{0});
}

TEST_F(FolderWatchTest, ClearForgetsFoldersChangesAndWakes) {
    m_watch.Add(Path("a").c_str(), false);
    MakeFile("a/x.txt", "x");
    m_watch.Wake();
    m_watch.Clear();
    MakeFile("a/y.txt", "y");
    EXPECT_EQ(m_watch.Add(Path("b").c_str(), false), 0);
    auto waited = std::async(std::launch::async, [&] { return m_watch.Wait(); });
    // A wake or change left over from before Clear would end the wait at once. The check is an
    // EXPECT because leaving the test here would make the future's destructor wait for a Wait that
    // nothing ends.
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    MakeFile("b/z.txt", "z");
    EXPECT_EQ(waited.get(), 0);
}

// The system allows a user about a hundred instances: a program with many idle
// watches must not spend one on each.
TEST_F(FolderWatchTest, OnlyWatchesWithFoldersHoldAnInstance) {
    constexpr int kWatches = 200;
    const int before = CountInotifyInstances();
    std::vector<std::unique_ptr<FolderWatch>> watches;
    for (int i = 0; i < kWatches; i++)
        watches.push_back(std::make_unique<FolderWatch>());
    EXPECT_EQ(CountInotifyInstances(), before);
    ASSERT_EQ(watches[0]->Add(Path("a").c_str(), false), 0);
    ASSERT_EQ(watches[1]->Add(Path("b").c_str(), true), 0);
    // One instance for each watch that has a folder, with or without its subtree; the other 198
    // still hold none.
    EXPECT_EQ(CountInotifyInstances(), before + 2);
    watches[0]->Clear();
    watches[1]->Clear();
    EXPECT_EQ(CountInotifyInstances(), before);
    ASSERT_EQ(watches[0]->Add(Path("a").c_str(), false), 0);
    MakeFile("a/new.txt", "new");
    EXPECT_EQ(watches[0]->Wait(), 0);
}

TEST_F(FolderWatchTest, AWatchedFolderThatGoesIsReportedOnce) {
    m_watch.Add(Path("b").c_str(), false);
    m_watch.Add(Path("a").c_str(), true);
    std::filesystem::remove_all(Os("b"));
    // Deleting b gives index 0 once, and a new folder of the same name does not revive it. Index 1
    // stays silent because b lies beside a, not in it.
    EXPECT_EQ(TakeChanges(), Indexes{0});
    MakeFolder("b");
    MakeFile("b/again.txt", "x");
    EXPECT_EQ(TakeChanges(), Indexes{});
}

TEST_F(FolderWatchTest, WakeEndsAWaitOnAnotherThread) {
    m_watch.Add(Path("a").c_str(), false);
    auto waited = std::async(std::launch::async, [&] { return m_watch.Wait(); });
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    m_watch.Wake();
    EXPECT_EQ(waited.get(), -1);
    auto changed = std::async(std::launch::async, [&] { return m_watch.Wait(); });
    // Gives the thread time to be blocked in Wait before the change. If it is late, the change is
    // already pending and the result is still 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    MakeFile("a/x.txt", "x");
    EXPECT_EQ(changed.get(), 0);
}

} // namespace
