/*
 * Checks opening, sizing and reading through ReadOnlyFile, and opening through an OpenFolder held
 * for it, against real files made in a temporary tree. A test makes its files first, turns a
 * relative name into a full path with Path, opens it, and compares what ReadAt fills in. A failed
 * open shows as IsOpen being false, and the object can still be asked for its size and for bytes.
 */
#include "platform/ReadOnlyFile.h"

#include "common/TempTree.h"

#include <string>
#include <sys/stat.h>

using namespace platform;
using ReadOnlyFileTree = TempTree;

TEST_F(ReadOnlyFileTree, ReadsAtAnyOffsetInsideTheFile) {
    MakeFile("Data.bin", "0123456789");
    const ReadOnlyFile file(Path("Data.bin").c_str());
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 10);
    struct CASE {
        std::int64_t offset;
        std::size_t count;
        const char* bytes; // null when the read fails
    };
    // A read is whole or it fails: 6 + 4 ends exactly at the size of 10 and succeeds, while 7 + 4
    // would end at 11 and fails, without settling for the 3 bytes left. Reading no bytes inside
    // the file succeeds; a negative offset does not.
    const CASE cases[] = {
        {0, 4, "0123"},  {6, 4, "6789"},   {3, 0, ""},
        {7, 4, nullptr}, {10, 1, nullptr}, {-1, 2, nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.offset);
        std::string read(c.count, '\0');
        EXPECT_EQ(file.ReadAt(c.offset, read.data(), c.count), c.bytes != nullptr);
        if (c.bytes) {
            EXPECT_EQ(read, c.bytes);
        }
    }
}

TEST_F(ReadOnlyFileTree, FindsNamesWrittenInAnotherCase) {
    MakeFolder("Library/Forest");
    MakeFile("Library/Forest/S_Cave.library", "cave");
    // Separators and case both differ from what was made, in the folders as well as in the file's
    // name.
    const ReadOnlyFile file(Path("LIBRARY\\forest\\s_cave.LIBRARY").c_str());
    ASSERT_TRUE(file.IsOpen());
    char bytes[4];
    ASSERT_TRUE(file.ReadAt(0, bytes, sizeof bytes));
    EXPECT_EQ(std::string(bytes, sizeof bytes), "cave");
}

TEST_F(ReadOnlyFileTree, OpensOnlyRegularFiles) {
    MakeFolder("Folder");
    // Opening a pipe for reading normally waits for a writer, and none comes here, so an open that
    // waits would hang this test.
    ASSERT_EQ(mkfifo(Os("Pipe").c_str(), 0600), 0);
    const char* names[] = {"Folder", "Pipe", "Missing", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const ReadOnlyFile file(Path(name).c_str());
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.GetSize(), 0);
        char byte;
        EXPECT_FALSE(file.ReadAt(0, &byte, 1));
    }
    EXPECT_FALSE(ReadOnlyFile(nullptr).IsOpen());
}

// A file opened through its folder is the one its whole path names, whatever the
// folder held: a missing name, another case or a folder not open fall back to it.
TEST_F(ReadOnlyFileTree, OpensByNameInAHeldFolderAsByItsPath) {
    MakeFolder("Library/Forest");
    MakeFolder("Library/Other");
    MakeFile("Library/Forest/S_Cave.library", "cave");
    MakeFile("Library/Other/S_Lake.library", "lake");
    MakeFolder("Library/Forest/S_Dir.library");
    struct CASE {
        const char* folder;
        const char* path;
        const char* bytes; // null when nothing opens
    };
    const CASE cases[] = {
        {"Library\\Forest\\", "Library\\Forest\\S_Cave.library", "cave"},
        {"Library\\Forest\\", "Library\\Forest\\s_cave.LIBRARY", "cave"},
        {"Library\\Forest\\", "Library\\Other\\S_Lake.library", "lake"},
        {"Library\\Missing\\", "Library\\Forest\\S_Cave.library", "cave"},
        {"Library\\Forest\\", "Library\\Forest\\S_Dir.library", nullptr},
        {"Library\\Forest\\", "Library\\Forest\\S_None.library", nullptr},
        {"Library\\Forest\\", "Library\\Forest\\", nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        const OpenFolder folder(Path(c.folder).c_str());
        const ReadOnlyFile file(folder, Path(c.path).c_str());
        ASSERT_EQ(file.IsOpen(), c.bytes != nullptr);
        if (!c.bytes) continue;
        EXPECT_EQ(file.GetSize(), 4);
        char bytes[4];
        ASSERT_TRUE(file.ReadAt(0, bytes, sizeof bytes));
        EXPECT_EQ(std::string(bytes, sizeof bytes), c.bytes);
    }
    // A regular file is no folder to hold, though its path exists.
    EXPECT_FALSE(OpenFolder(Path("Library\\Forest\\S_Cave.library").c_str()).IsOpen());
    EXPECT_FALSE(OpenFolder(nullptr).IsOpen());
}
