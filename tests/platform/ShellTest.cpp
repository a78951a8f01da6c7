#include "platform/Shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "common/ScopedEnvironment.h"
#include "common/TempTree.h"

namespace {

std::string ReadOsFile(const std::string& osPath) {
    std::ifstream file(osPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

dev_t DeviceOf(const std::string& osPath) {
    struct stat status {};
    stat(osPath.c_str(), &status);
    return status.st_dev;
}

// The home trash sits in the temporary tree; an item on another file system
// (a tmpfs at /dev/shm) goes to the trash at the top of that file system.
class MoveToTrashTest : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        m_dataHome.emplace("XDG_DATA_HOME", Os("data").c_str());
    }
    void TearDown() override {
        m_dataHome.reset();
        TempTree::TearDown();
    }

    std::optional<ScopedEnvironment> m_dataHome;
};

TEST_F(MoveToTrashTest, AnItemOnAnotherFileSystemGoesToTheTrashAtItsTop) {
    const std::string top = "/dev/shm";
    if (!std::filesystem::is_directory(top) || DeviceOf(top) == DeviceOf(m_os) ||
        access(top.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no second writable file system at " << top;
    char folder[] = "/dev/shm/varnok-trash-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string name = std::string(folder).substr(top.size() + 1);
    std::ofstream(std::string(folder) + "/item.txt") << "item";
    std::string trash = top + "/.Trash-" + std::to_string(getuid());
    bool trashExisted = std::filesystem::exists(trash);

    bool moved = platform::MoveToTrash(
        platform::ToInternalPath((std::string(folder) + "/").c_str()).c_str());
    std::string info = ReadOsFile(trash + "/info/" + name + ".trashinfo");
    std::string item = ReadOsFile(trash + "/files/" + name + "/item.txt");
    bool keptInHome = std::filesystem::exists(Os("data/Trash/files/" + name));

    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(trash + "/files/" + name);
    std::filesystem::remove(trash + "/info/" + name + ".trashinfo");
    if (!trashExisted) std::filesystem::remove_all(trash);

    ASSERT_TRUE(moved);
    EXPECT_EQ(item, "item");
    EXPECT_EQ(info.substr(0, info.find("DeletionDate")), "[Trash Info]\nPath=" + name + "\n");
    EXPECT_FALSE(keptInHome);
}

// Reached through a link, the item still goes to the trash at the top of the file
// system it is on, where a file manager looks for it to restore it.
TEST_F(MoveToTrashTest, AnItemReachedThroughALinkGoesToTheTrashAtTheTopOfItsFileSystem) {
    const std::string top = "/dev/shm";
    if (!std::filesystem::is_directory(top) || DeviceOf(top) == DeviceOf(m_os) ||
        access(top.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no second writable file system at " << top;
    char folder[] = "/dev/shm/varnok-trash-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string name = std::string(folder).substr(top.size() + 1);
    std::string file = name + ".txt"; // unique in the shared trash
    std::ofstream(std::string(folder) + "/" + file) << "item";
    std::filesystem::create_directory_symlink(folder, Os("linked"));
    std::string trash = top + "/.Trash-" + std::to_string(getuid());
    bool trashExisted = std::filesystem::exists(trash);

    bool moved = platform::MoveToTrash(Path("linked\\" + file).c_str());
    std::string info = ReadOsFile(trash + "/info/" + file + ".trashinfo");
    std::string item = ReadOsFile(trash + "/files/" + file);
    bool leftBeside =
        std::filesystem::exists(std::string(folder) + "/.Trash-" + std::to_string(getuid()));

    std::filesystem::remove_all(folder);
    std::filesystem::remove(trash + "/files/" + file);
    std::filesystem::remove(trash + "/info/" + file + ".trashinfo");
    if (!trashExisted) std::filesystem::remove_all(trash);

    ASSERT_TRUE(moved);
    EXPECT_FALSE(leftBeside);
    EXPECT_EQ(item, "item");
    EXPECT_EQ(info.substr(0, info.find("DeletionDate")),
              "[Trash Info]\nPath=" + name + "/" + file + "\n");
}

} // namespace
