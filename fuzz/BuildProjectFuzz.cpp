// Builds a project of arbitrary bytes, its custom languages too, with links planted
// in the place of its output and temporary folders and files, as a project made
// by someone else may hold them: whatever the project and the build, nothing
// outside the project's folder changes.
//
// Input: a byte of the links to plant (bit n: kLinks[n]), a byte of the build
// (kBuilds, modulo its size), the project file, then after a zero byte the
// custom languages file TEXT\LOCALIZATION.jsn. The assets compile to small
// stand-in bodies, so that every project reaches the game data and packages.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzCompiled.h"
#include "FuzzCoreRecords.h"
#include "FuzzProjectState.h"
#include "assets/PAssetHost.h"
#include "assets/PAssetPipeline.h"
#include "builder/BUILD_PARAMS.h"
#include "builder/ITEM_COMPILE.h"
#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "builder/ItemFields.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "graphics/SGpuApp.h"
#include "platform/FileSystem.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"
#include "script/PInterpreter.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kLargestInput = 16384;

// Links in the project's folder and where they lead, in the folder beside it.
struct LINK {
    const char* place;
    const char* leadsTo;
};
constexpr LINK kLinks[] = {
    {"BINARIES", "outside"},
    {"BINARIES/Tiny", "outside/Tiny"},
    {"BINARIES/Tiny/Content", "outside/Tiny/Content"},
    {"BINARIES/Tiny/Content/Game.dat", "outside/Game.dat"},
    {"BINARIES/play_windows", "outside/Tiny"},
    {"BINARIES/play_windows/cjk", "outside"},
    {"TEMP", "outside"},
    {"TEMP/SOLIDIFY.jsn", "outside/SOLIDIFY.jsn"},
};
constexpr int kBuilds[] = {
    BUILD_PARAMS::kDebug,
    BUILD_PARAMS::kDebug | BUILD_PARAMS::kLive,
    BUILD_PARAMS::kRelease | BUILD_PARAMS::kFullColourPng,
};

// What the release build's repair of the PNG files runs on.
class FuzzBuildHost : public PBuildHost {
public:
    FuzzBuildHost(PProjectModel& project, PSwitches& switches)
        : m_pipeline(project, m_assetHost, switches) {}
    void SolidifyPngFiles() override { m_pipeline.ConvertPngFiles(SStringArray()); }

private:
    PAssetHost m_assetHost;
    PAssetPipeline m_pipeline;
};

// The kind byte and the asset's "body" text; pictured kinds add a slot pointing
// at their graphics, which hold the uid.
bool StandInCompiler(ITEM_COMPILE& job, int kind) {
    job.item.WriteU8(uint8_t(kind));
    job.item.WriteStringZ(job.asset.GetString("body").GetText());
    if (kind == kAssetScene || kind == kAssetObject || kind == kAssetPlayer) {
        job.graphics.WriteStringZ(job.asset.GetString("uid").GetText());
        WriteGraphicsSlot(job.item, 0, 0);
    }
    return true;
}

void WriteOsFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Every entry below a folder with its content, links not followed.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::string content = "(folder)";
        if (it->is_regular_file()) {
            std::ifstream file(it->path(), std::ios::binary);
            content.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        entries[it->path().lexically_relative(folder).string()] = content;
    }
    return entries;
}

// Whether the place or a folder above it, below the root, is a link: nothing is
// made through one.
bool IsBelowLink(const fs::path& root, const fs::path& place) {
    for (fs::path at = place; at != root && at.has_parent_path(); at = at.parent_path())
        if (fs::is_symlink(fs::symlink_status(at))) return true;
    return false;
}

struct FuzzSetup {
    FuzzSetup() {
        SetUpCoreRecords();
        // The fonts of the CJK languages are drawn with the device's text.
        device.CreateDevice();
        // Preferences and temporary files of the run stay in the target's folder.
        fs::create_directories(state.GetFolder() / "config");
        fs::create_directories(state.GetFolder() / "tmp");
        setenv("XDG_CONFIG_HOME", (state.GetFolder() / "config").c_str(), 1);
        setenv("TMPDIR", (state.GetFolder() / "tmp").c_str(), 1);
        Interpreter = &interpreter;
        switches.Reset();
        // A stand-in Windows runtime, as the builder tests use.
        const fs::path windows = state.GetFolder() / "RUNTIME" / "WINDOWS";
        fs::create_directories(windows / "Content");
        fs::create_directories(windows / "runtime_Data");
        WriteOsFile(windows / "runtime.exe", "runtime");
        WriteOsFile(windows / "runtime_Data" / "globalgamemanagers", "managers");
        WriteOsFile(windows / "Content" / "runtime.txt", "content");
        for (int kind = 0; kind < kAssetKindCount; kind++)
            builder.SetCompiler(kind,
                                [kind](ITEM_COMPILE& job) { return StandInCompiler(job, kind); });
        builder.SetRuntimeFolder(
            (platform::ToInternalPath((state.GetFolder() / "RUNTIME").c_str()) + "\\").c_str());
    }

    FuzzProjectState state{"buildproject"};
    SGpuApp device;
    fs::path game = state.GetFolder() / "Game";
    fs::path outside = state.GetFolder() / "outside";
    PInterpreter interpreter;
    PProjectModel project;
    PSwitches switches;
    FuzzBuildHost host{project, switches};
    PBuilder builder{project, host, switches};
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

// The project folder with its interface pictures and the input's files, and the
// folder beside it that the links lead to.
void MakeFolders(FuzzSetup& setup, const std::string& projectText,
                 const std::string& languagesText) {
    fs::remove_all(setup.game);
    fs::remove_all(setup.outside);
    fs::create_directories(setup.outside / "Tiny" / "Content");
    WriteOsFile(setup.outside / "Tiny" / "Tiny.exe", "theirs");
    WriteOsFile(setup.outside / "Tiny" / "Content" / "Game.dat", "theirs");
    WriteOsFile(setup.outside / "Game.dat", "theirs");
    WriteOsFile(setup.outside / "SOLIDIFY.jsn", "theirs");
    fs::create_directories(setup.game / "IMAGE");
    fs::create_directories(setup.game / "TEXT");
    WriteFuzzPicture(setup.game / "IMAGE" / "MENU.png", 8, 8, true);
    WriteFuzzPicture(setup.game / "IMAGE" / "CURSOR.png", 4, 4, true);
    WriteOsFile(setup.game / "Game.varnok", projectText);
    if (!languagesText.empty())
        WriteOsFile(setup.game / "TEXT" / "LOCALIZATION.jsn", languagesText);
}

void PlantLinks(FuzzSetup& setup, uint8_t mask) {
    for (size_t i = 0; i < std::size(kLinks); i++) {
        if (!(mask & (1u << i))) continue;
        const fs::path place = setup.game / kLinks[i].place;
        if (IsBelowLink(setup.game, place.parent_path())) continue;
        std::error_code error;
        fs::create_directories(place.parent_path(), error);
        fs::remove_all(place, error);
        fs::create_symlink(setup.state.GetFolder() / kLinks[i].leadsTo, place, error);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > kLargestInput) return 0;
    FuzzSetup& setup = GetSetup();
    const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const size_t split = rest.find('\0');
    MakeFolders(setup, rest.substr(0, split),
                split == std::string::npos ? std::string() : rest.substr(split + 1));
    PlantLinks(setup, data[0]);
    const std::map<std::string, std::string> before = Snapshot(setup.outside);

    setup.project.LoadBuiltInLanguages();
    const std::string path = platform::ToInternalPath((setup.game / "Game.varnok").c_str());
    if (setup.project.OpenProject(path.c_str(), false)) {
        std::vector<SJsonObj*> jobs;
        SJsonArray* builds = setup.project.GetBuilds();
        for (int i = 0; builds && i < builds->GetCount(); i++)
            if (SJsonObj* job = builds->GetObjAt(i)) jobs.push_back(job);
        setup.builder.BuildGame(jobs, kBuilds[data[1] % std::size(kBuilds)], "", nullptr);
        setup.project.CloseProject();
    }
    FuzzCheck(Snapshot(setup.outside) == before, "nothing outside the project changes");
    return 0;
}
