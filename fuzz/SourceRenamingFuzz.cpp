// Any bytes split into a core source and a behaviour source of a project tree, with
// a file outside its Assets folder: the renaming pass runs over them on two fresh
// copies and must give equal files both times, never touching the outside file.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzOutside.h"
#include "FuzzCoreRecords.h"
#include "jobs/SourceRenaming.h"
#include "platform/FileSystem.h"

namespace {

constexpr size_t kMaxInput = 1 << 15;
constexpr std::string_view kOutside = "public void Outside()\r\n";

struct TREE {
    TREE() : os(MakeFuzzFolder("renaming")) {}
    ~TREE() { std::filesystem::remove_all(os); }
    static TREE& Get() {
        static TREE tree;
        return tree;
    }
    void Write(const std::string& relative, std::string_view text) const {
        std::filesystem::create_directories(
            std::filesystem::path(os + "/" + relative).parent_path());
        std::ofstream(os + "/" + relative, std::ios::binary)
            .write(text.data(), std::streamsize(text.size()));
    }
    std::string Read(const std::string& relative) const {
        std::ifstream file(os + "/" + relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // A fresh project with the two sources; the pass's answer.
    bool Run(std::string_view core, std::string_view behavior) const {
        std::filesystem::remove_all(os + "/Project");
        Write("Project/Assets/Sources/Core.cs", core);
        Write("Project/Assets/Behaviors/Door.cs", behavior);
        Write("Project/Sources/Outside.cs", kOutside);
        const std::string project = platform::ToInternalPath((os + "/Project/").c_str());
        return ObfuscateUnitySources(project.c_str());
    }
    std::string os;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > kMaxInput) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first zero byte splits the core source from the behaviour source.
    const size_t split = std::min(input.find('\0'), input.size());
    const std::string_view core = input.substr(0, split);
    const std::string_view behavior = input.substr(std::min(split + 1, input.size()));
    const TREE& tree = TREE::Get();

    FuzzCheck(tree.Run(core, behavior), "a project with a core source is renamed");
    const std::string firstCore = tree.Read("Project/Assets/Sources/Core.cs");
    const std::string firstBehavior = tree.Read("Project/Assets/Behaviors/Door.cs");
    FuzzCheck(tree.Run(core, behavior), "a project with a core source is renamed");
    FuzzCheck(tree.Read("Project/Assets/Sources/Core.cs") == firstCore &&
                  tree.Read("Project/Assets/Behaviors/Door.cs") == firstBehavior,
              "two runs on fresh copies give equal files");
    FuzzCheck(tree.Read("Project/Sources/Outside.cs") == kOutside,
              "nothing outside the Assets folder changes");
    return 0;
}
