/*
 * Puts staged files through a bounded commit queue and checks what ends up on disk. Push takes a
 * staged file and may hand back the oldest one, which then becomes the caller's to commit; what
 * stays inside is committed by CommitUntilLeft and listed by GetDone. Each test stages files in a
 * temporary tree, drives the queue from one thread or from several, and then compares file
 * contents, digests and logged lines. CommitUntilLeft(n) is matched by n calls of Leave, each made
 * after that worker's last Push.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "assets/PPngCommitQueue.h"
#include "assets/PipelineFixture.h"
#include "common/TempTree.h"
#include "platform/AtomicFileWriter.h"

namespace {

// Files staged as the repair's workers stage them: "old" on disk, "new" written
// beside, waiting for the queue.
class PngCommitQueueTree : public TempTree {
protected:
    PThreadFixPng::STAGED Stage(const std::string& name) {
        MakeFile(name, "old");
        // The two digests tell the outcomes apart: a replaced file reports the second, a file that
        // could not be replaced keeps the first. The writer is owned through a unique_ptr, so the
        // open temporary moves along with the STAGED value.
        PThreadFixPng::STAGED staged{{Path(name).c_str(), name.c_str(), name}, "old-digest",
                                     "new-digest", std::make_unique<platform::AtomicFileWriter>()};
        EXPECT_TRUE(staged.writer->Open(Path(name).c_str()));
        EXPECT_TRUE(staged.writer->Write("new", 3));
        return staged;
    }
    static std::string Name(int index) { return "f" + std::to_string(index) + ".png"; }
    // A replaced file logs one line containing " modified", while a failed one logs a line without
    // it, so this counts successful replacements.
    int CountModifiedLines() const {
        return int(std::count_if(host.lines.begin(), host.lines.end(), [](const std::string& line) {
            return line.find(" modified") != std::string::npos;
        }));
    }

    RecordingAssetHost host;
    // Built from host, so it must stay declared after it: members are constructed in this order
    // and destroyed in reverse.
    PPngCommitQueue queue{host};
};

} // namespace

TEST_F(PngCommitQueueTree, AFullQueueHandsBackItsOldestFilesAndReplacesTheRestOnceWorkersLeave) {
    constexpr int kFiles = 200;
    std::vector<PThreadFixPng::STAGED> handedBack;
    for (int i = 0; i < kFiles; i++)
        if (std::optional<PThreadFixPng::STAGED> oldest = queue.Push(Stage(Name(i))))
            handedBack.push_back(std::move(*oldest));
    // The queue stays bounded: the caller gets the oldest, first in, first out.
    ASSERT_FALSE(handedBack.empty());
    // Something must remain inside, or the checks of GetDone below would have nothing to look at.
    ASSERT_LT(handedBack.size(), size_t(kFiles));
    for (size_t i = 0; i < handedBack.size(); i++)
        EXPECT_EQ(handedBack[i].file.key, Name(int(i)));
    // Nothing replaces a file before it is committed.
    for (int i = 0; i < kFiles; i++)
        EXPECT_EQ(ReadFile(Name(i)), "old");

    // This thread plays both worker and committer, so it leaves first; CommitUntilLeft(1) would
    // otherwise wait for a Leave that no other thread makes.
    queue.Leave();
    queue.CommitUntilLeft(1);
    // Were 150 files handed back, 50 would wait, and entry 0 of GetDone would be f150.png.
    const size_t waited = kFiles - handedBack.size();
    ASSERT_EQ(queue.GetDone().size(), waited);
    for (size_t i = 0; i < waited; i++) {
        EXPECT_EQ(queue.GetDone()[i].key, Name(int(handedBack.size() + i)));
        EXPECT_EQ(queue.GetDone()[i].digest, "new-digest");
    }
    for (int i = 0; i < kFiles; i++)
        EXPECT_EQ(ReadFile(Name(i)), size_t(i) < handedBack.size() ? "old" : "new") << i;
    // Files handed back still read "old" until the caller commits them here; only then do the
    // modified lines add up to 200.
    for (PThreadFixPng::STAGED& staged : handedBack)
        EXPECT_EQ(PThreadFixPng::Commit(host, staged).digest, "new-digest");
    EXPECT_EQ(CountModifiedLines(), kFiles);
    EXPECT_EQ(OsNames("").size(), size_t(kFiles)); // no temporaries left
}

TEST_F(PngCommitQueueTree, AFileThatCannotBeReplacedKeepsItsDigestAndIsNotModified) {
    PThreadFixPng::STAGED staged = Stage("locked.png");
    // A folder now stands where the file was: the rename over it fails.
    std::filesystem::remove(Os("locked.png"));
    // The folder gets a child so that the last check can tell that it was left whole.
    MakeFolder("locked.png/inside");
    EXPECT_FALSE(queue.Push(std::move(staged)));
    queue.Leave();
    queue.CommitUntilLeft(1);
    ASSERT_EQ(queue.GetDone().size(), 1u);
    EXPECT_EQ(queue.GetDone()[0].digest, "old-digest");
    // The single line carries no " modified", and the listing after it shows that the temporary is
    // gone as well.
    EXPECT_EQ(host.lines, std::vector<std::string>{" \x95 locked.png"});
    EXPECT_EQ(OsNames(""), std::vector<std::string>{"locked.png"});
    EXPECT_EQ(OsNames("locked.png"), std::vector<std::string>{"inside"});
}

TEST_F(PngCommitQueueTree, EveryFileOfManyWorkersIsReplacedExactlyOnce) {
    constexpr int kWorkers = 4;
    constexpr int kFilesEach = 60;
    std::vector<std::vector<PThreadFixPng::STAGED>> staged(kWorkers);
    // Worker w owns the names from w * 60 to w * 60 + 59, so no two workers stage the same file.
    // Staging ends before a thread starts.
    for (int w = 0; w < kWorkers; w++)
        for (int i = 0; i < kFilesEach; i++)
            staged[size_t(w)].push_back(Stage(Name(w * kFilesEach + i)));
    // Each worker replaces what the queue hands back and, at its end, helps
    // empty it, as the repair's workers do.
    std::vector<std::vector<PThreadFixPng::DONE>> workerDone(kWorkers);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; w++)
        workers.emplace_back([&, w] {
            // Each worker appends only to its own vector, and the outer one was sized beforehand,
            // so this needs no lock.
            std::vector<PThreadFixPng::DONE>& done = workerDone[size_t(w)];
            for (PThreadFixPng::STAGED& file : staged[size_t(w)])
                if (std::optional<PThreadFixPng::STAGED> oldest = queue.Push(std::move(file)))
                    done.push_back(PThreadFixPng::Commit(host, *oldest));
            while (std::optional<PThreadFixPng::STAGED> left = queue.Take())
                done.push_back(PThreadFixPng::Commit(host, *left));
            queue.Leave();
        });
    queue.CommitUntilLeft(kWorkers);
    // The workers must have ended before workerDone is read below.
    for (std::thread& worker : workers)
        worker.join();

    std::vector<std::string> keys;
    for (const PThreadFixPng::DONE& file : queue.GetDone())
        keys.push_back(file.key);
    for (const std::vector<PThreadFixPng::DONE>& done : workerDone)
        for (const PThreadFixPng::DONE& file : done)
            keys.push_back(file.key);
    // Which thread commits a file varies from run to run, so both lists are sorted, as text:
    // f10.png comes before f2.png. A file committed twice adds a key and a lost one lacks its key;
    // either makes the lists differ.
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> expected;
    for (int i = 0; i < kWorkers * kFilesEach; i++)
        expected.push_back(Name(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
    for (int i = 0; i < kWorkers * kFilesEach; i++)
        EXPECT_EQ(ReadFile(Name(i)), "new") << i;
    EXPECT_EQ(CountModifiedLines(), kWorkers * kFilesEach);
}
