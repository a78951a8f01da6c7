#pragma once
// A fuzz target's folder under /dev/shm, and in it a folder "outside" holding
// one file that no input may reach: what the targets writing files where an
// input says check escapes against.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzCheck.h"

// A folder of the target's own name, made once.
inline std::string MakeFuzzFolder(const char* name) {
    std::string folder = std::string("/dev/shm/varnok-") + name + "-fuzz-XXXXXX";
    FuzzCheck(mkdtemp(folder.data()) != nullptr, "a folder can be made");
    return folder;
}

class FuzzOutside {
public:
    explicit FuzzOutside(const char* name) : root(MakeFuzzFolder(name)) {
        std::filesystem::create_directory(root + "/outside");
        std::ofstream(root + "/outside/victim.txt") << kVictim;
    }

    // The folder of the relative name made anew, with a link to the outside file
    // (evil.txt) and one of the name given to the outside folder.
    void MakeTrap(const std::string& relative, const char* folderLink) const {
        const std::string folder = root + "/" + relative;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        std::filesystem::create_symlink(root + "/outside/victim.txt", folder + "/evil.txt");
        std::filesystem::create_directory_symlink(root + "/outside", folder + "/" + folderLink);
    }

    // The outside file as written, alone in its folder, and the target's folder
    // holding no more entries than those given.
    bool IsUntouched(std::ptrdiff_t entriesBeside) const {
        std::ifstream victim(root + "/outside/victim.txt");
        const std::string content{std::istreambuf_iterator<char>(victim), {}};
        const auto entries =
            std::distance(std::filesystem::directory_iterator(root + "/outside"), {});
        const auto beside = std::distance(std::filesystem::directory_iterator(root), {});
        return content == kVictim && entries == 1 && beside == entriesBeside;
    }

    const std::string root;

private:
    static constexpr const char* kVictim = "victim";
};
