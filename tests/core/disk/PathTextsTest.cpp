/*
 * Checks the one-line message that DescribeCopyFailure builds for a failed copy. A table pairs
 * failures, filled in by hand with source, target, error number and fault, with the exact text
 * expected, and one loop compares them. No copy is run here.
 */
#include "core/disk/PathTexts.h"

#include <cerrno>
#include <string>

#include "common/TempTree.h"

using PathTextsTree = TempTree;

// A failed copy names the side that failed and gives the system's reason; only a
// source that changed while it was copied asks to try again for that, whatever the
// error number of the failure.
TEST_F(PathTextsTree, ACopyFailureNamesTheSideThatFailedAndWhy) {
    MakeFile("from.txt", "text");
    MakeFile("in the way", "");
    const std::string from = Path("from.txt");
    const std::string to = Path("to.txt");
    // EAGAIN stands in three cases with three different faults, so the fault must steer the
    // wording: SourceChanged says the file changed, Source sends the user to the disk, and Target
    // to the folder and its permissions.
    const struct {
        const char* name;
        COPY_FAILURE failure;
        std::string line;
    } cases[] = {
        {"nothing noted", {}, "cannot copy " + Os("from.txt")},
        {"a folder that could not be made",
         {"", Path("in the way\\").c_str(), EEXIST, platform::CopyFault::Target},
         "cannot create " + Os("in the way/") + ": a file of that name is in the way; move it"},
        {"a source that changed",
         {from.c_str(), to.c_str(), EAGAIN, platform::CopyFault::SourceChanged},
         "cannot copy " + Os("from.txt") + ": it changed while it was copied; try again"},
        {"a source that could not be read on",
         {from.c_str(), to.c_str(), EAGAIN, platform::CopyFault::Source},
         "cannot read " + Os("from.txt") +
             ": resource temporarily unavailable; check the disk that holds it and try again"},
        {"a missing source",
         {Path("gone.txt").c_str(), to.c_str(), ENOENT, platform::CopyFault::Source},
         "cannot read " + Os("gone.txt") + ": there is no such file"},
        {"a target not written for a moment",
         {from.c_str(), to.c_str(), EAGAIN, platform::CopyFault::Target},
         "cannot write " + Os("to.txt") +
             ": resource temporarily unavailable; check that its folder exists and that you "
             "may write there"},
        {"a full disk",
         {from.c_str(), to.c_str(), ENOSPC, platform::CopyFault::Target},
         "cannot write " + Os("to.txt") +
             ": no space left on device; free some space on the disk and try again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the same for every case. The empty failure falls back on it,
        // while the missing source still names gone.txt, so a source held in the failure goes
        // before the one passed in.
        EXPECT_EQ(DescribeCopyFailure(c.failure, from.c_str()).GetText(), c.line);
    }
}
