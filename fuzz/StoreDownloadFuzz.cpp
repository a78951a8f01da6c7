// Package replies from any bytes, installed as the store installs a download
// into a store library that holds an older package and a link out of it.
// Nothing outside the store library changes, no unpacking folder stays, and the
// old package's folder changes only when the install reports success.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "FuzzOutside.h"
#include "core/io/SMem.h"
#include "library/Store.h"
#include "platform/FileSystem.h"

namespace {

constexpr size_t kMaxInput = 4 << 20;
namespace fs = std::filesystem;

// Every entry below the folder, links not followed: its kind and bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        const std::string key = path.lexically_relative(folder).string();
        if (it->is_symlink())
            entries[key] = "link " + fs::read_symlink(path).string();
        else if (it->is_directory())
            entries[key] = "folder";
        else {
            std::ifstream file(path, std::ios::binary);
            entries[key] = std::string(std::istreambuf_iterator<char>(file), {});
        }
    }
    return entries;
}

struct FOLDERS : FuzzOutside {
    FOLDERS() : FuzzOutside("store-download") {
        store = std::make_unique<PStore>(
            (platform::ToInternalPath((root + "/cache").c_str()) + "\\").c_str(),
            (platform::ToInternalPath((root + "/store").c_str()) + "\\").c_str());
    }

    void MakeStore() const {
        fs::remove_all(root + "/store");
        fs::create_directories(root + "/store/Old/LAYER");
        std::ofstream(root + "/store/Old/Old.scn.library") << "old package";
        std::ofstream(root + "/store/Old/LAYER/BACK.png") << "old layer";
        fs::create_symlink(root + "/outside/victim.txt", root + "/store/Old/evil.txt");
        fs::create_directory_symlink(root + "/outside", root + "/store/Old/OUT");
    }

    std::unique_ptr<PStore> store;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > kMaxInput) return 0;
    static const FOLDERS* folders = new FOLDERS;
    folders->MakeStore();
    const auto outside = Snapshot(folders->root + "/outside");
    const auto old = Snapshot(folders->root + "/store/Old");
    SMem reply;
    FillMem(reply, data, size);
    const bool installed = folders->store->InstallPackage(reply, "Old");
    FuzzCheck(Snapshot(folders->root + "/outside") == outside, "nothing outside changes");
    if (!installed)
        FuzzCheck(Snapshot(folders->root + "/store/Old") == old,
                  "a refused package changes nothing");
    for (const auto& entry : fs::directory_iterator(folders->root + "/store"))
        FuzzCheck(entry.path().filename() == "Old", "the store library holds the package alone");
    return 0;
}
