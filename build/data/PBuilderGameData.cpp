#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "build/BuildValues.h"
#include "build/PBuildHost.h"
#include "build/PBuilder.h"
#include "build/PThreadBuild.h"
#include "build/PassGate.h"
#include "build/data/CjkFontSection.h"
#include "build/data/GAME_DATA.h"
#include "build/data/GameDataJoin.h"
#include "build/data/InterfaceSections.h"
#include "build/data/ScenarioSections.h"
#include "build/data/SettingsSections.h"
#include "build/data/SharedImages.h"
#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "core/text/SStringParser.h"
#include "core/time/Random.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileSystem.h"
#include "project/EffectAdjustments.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"

namespace {
constexpr const char* kDataVersion = "2.0.21";
constexpr const char* kDataMagic = "ZEL";
constexpr int kDataMagicLength = 3;
// The random savegame version lies below this.
constexpr uint32_t kSavegameVersionRange = 16777215;
constexpr int kEarlyAccessParts = 3;
constexpr int kRandomBytes = 256;
// Letters of the kinds in the order of the item counts, and the kinds in the order
// of the item passes.
constexpr const char* kCountLetters = "CDEOPRS";
constexpr const char* kKindLetters = "RSDOPCE";
constexpr int kPassOrder[] = {kAssetEffect, kAssetCinematic, kAssetObject, kAssetDialog,
                              kAssetPlayer, kAssetRole,      kAssetScene};

bool LessNoCase(const ITEM_STREAMS& a, const ITEM_STREAMS& b) {
    return a.name.Compare(b.name, /*caseSensitive=*/false) < 0;
}

// One worker pool over the passes of a run: the workers start with the run and
// wait at the gate between passes until the pool closes it. They start on a thread
// of the pool's own, as each start waits until its thread runs; the caller writes
// the sections before the items meanwhile.
class WorkerPool {
public:
    explicit WorkerPool(PBuilder& builder)
        : m_builder(builder), m_count(std::max(1, builder.GetSwitches().GetThreadCount())),
          m_gate(m_count), m_starter([this] { StartWorkers(); }) {}
    ~WorkerPool() {
        WaitForStart();
        Close();
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Waits for the workers to have started and hands them the run's settings,
    // which they read once the first pass opens the gate.
    void BeginRun(const BUILD_PARAMS& params, const SStringArray& voices,
                  const SStringArray& shared) {
        WaitForStart();
        const bool useGpu = m_builder.GetSwitches().IsGpuAllowed();
        for (auto& worker : workers) {
            worker->useGpu = useGpu;
            worker->params.Assign(params);
            worker->voiceList.Assign(voices);
            worker->sharedList.Assign(shared);
        }
    }
    // Compiles the names on every worker; false when one failed or none runs.
    bool RunPass(const SStringArray& names) {
        if (names.GetCount() == 0) return true;
        if (workers.empty()) {
            m_builder.Log("ERROR: cannot start the build workers");
            return false;
        }
        for (int i = 0; i < names.GetCount(); i++)
            queue.Push(names.GetAt(i));
        m_gate.RunPass();
        bool failed = false;
        for (auto& worker : workers)
            failed = failed || worker->failed;
        return !failed;
    }
    // Lets the workers end, without waiting for them.
    void Close() { m_gate.Close(); }
    int GetWorkerCount() const { return int(workers.size()); }
    // The items of the pass, ordered by name.
    std::vector<ITEM_STREAMS> TakeItems() {
        std::vector<ITEM_STREAMS> items;
        for (auto& worker : workers)
            for (ITEM_STREAMS& item : worker->items)
                items.push_back(std::move(item));
        for (auto& worker : workers)
            worker->items.clear();
        std::sort(items.begin(), items.end(), LessNoCase);
        return items;
    }

private:
    void WaitForStart() {
        if (m_starter.joinable()) m_starter.join();
    }
    void StartWorkers() {
        for (int i = 0; i < m_count; i++) {
            auto worker = std::make_unique<PThreadBuild>(m_builder);
            worker->index = i;
            worker->queue = &queue;
            worker->gate = &m_gate;
            if (worker->Start())
                workers.push_back(std::move(worker));
            else
                m_gate.Forget();
        }
    }

    PBuilder& m_builder;
    int m_count;
    // Outlives the workers, which wait at it until the pool closes it.
    PassGate m_gate;

public:
    SSafeQueue<SString> queue;
    std::vector<std::unique_ptr<PThreadBuild>> workers;

private:
    // Started last, once the members it fills are made.
    std::thread m_starter;
};

void WriteHeader(PBuilder& builder, const BUILD_PARAMS& params, SStream& game) {
    PProjectModel& project = builder.GetProject();
    PBuildHost& host = builder.GetHost();
    game.WriteStringZ(kDataVersion);
    game.WriteStringZ(project.GetGamePackage(nullptr).GetText());
    game.WriteStringZ(project.GetGameNameRaw().GetText());
    game.WriteStringZ(project.GetGameName().GetText());
    game.WriteStringZ(project.GetGameVersion().GetText());
    game.WriteStringZ(project.GetGameAuthor().GetText());
    game.WriteStringZ(project.GetGameCopyright().GetText());
    const int savegameVersion = project.GetSavegameVersion();
    game.WriteU8(savegameVersion != 0 ? 0 : 1);
    game.WriteU32(savegameVersion != 0 ? uint32_t(savegameVersion)
                                       : RandomBelow(kSavegameVersionRange));
    uint8_t outdated = 0;
    for (int runtime :
         {PBuildHost::kWindowsRuntime, PBuildHost::kAndroidRuntime, PBuildHost::kWebRuntime})
        if (!host.IsRuntimeCurrent(runtime)) outdated |= uint8_t(1 << runtime);
    game.WriteU8(outdated);
    game.WriteU8((params.flags & BUILD_PARAMS::kLive) ? 1 : 0);
    game.WriteU8((params.flags & BUILD_PARAMS::kDebug) ? 1 : 0);
    game.WriteU8((params.flags & BUILD_PARAMS::kRun) ? 1 : 0);
    game.WriteStringZ(params.startItem.GetText());
    game.WriteU64(host.GetLiveLinkPort());
    SStringParser date(project.GetEarlyAccessDate());
    date.Split("/");
    if (date.GetCount() != kEarlyAccessParts) {
        game.WriteU16(0);
        return;
    }
    game.WriteU16(uint16_t(ReadDecimal(date.GetToken(2))));
    game.WriteU8(uint8_t(ReadDecimal(date.GetToken(1))));
    game.WriteU8(uint8_t(ReadDecimal(date.GetToken(0))));
}

// The voice files below the dialogs' folder as "D_INTRO/ENGLISH_12.ogg", sorted.
SStringArray ListVoices(PProjectModel& project) {
    SStringArray list;
    const SString folder = project.GetAssetKindFolder(kAssetDialog);
    if (folder.IsEmpty()) return list;
    SDisk disk;
    SStringArray relative;
    disk.ListFiles(nullptr, (folder + "*.ogg").GetText(), SDisk::kListDescend | SDisk::kListFiles,
                   nullptr, nullptr, &relative, folder.GetLength(), /*sorted=*/true);
    for (int i = 0; i < relative.GetCount(); i++) {
        SString entry = relative.GetAt(i);
        entry.Replace("\\VOICE\\", "\\", /*wholeWord=*/false);
        entry.ReplaceChar('\\', '/');
        list.Add(entry.GetText());
    }
    return list;
}

void WriteRoleOrders(GAME_DATA& data) {
    std::vector<std::pair<int, int>> ranked;
    for (size_t number = 0; number < data.roleNames.size(); number++)
        ranked.emplace_back(data.roleOrders[data.roleNames[number]], int(number));
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : ranked)
        data.game.WriteU16(uint16_t(entry.second));
}

bool SaveScrambled(PBuilder& builder, SMem& stream, const SMem* trailer, const SString& path);

// Every kind's pass, its items joined; then the shared-image slots of the scenes.
// The pool's workers end while the caller saves.
bool WriteItems(PBuilder& builder, WorkerPool& pool, GAME_DATA& data) {
    PProjectModel& project = builder.GetProject();
    SStringArray names[kAssetKindCount];
    for (int kind = 0; kind < kAssetKindCount; kind++)
        project.ListAssets(names[kind], SString(kKindLetters[kind]).GetText(), /*unique=*/true);
    for (const char* letter = kCountLetters; *letter; letter++)
        data.game.WriteU16(uint16_t(names[GetAssetKindOfLetter(*letter)].GetCount()));
    data.gameItemsStart = data.game.GetSize();
    data.graphicsItemsStart = data.graphics.GetSize();
    for (int kind : kPassOrder) {
        if (!pool.RunPass(names[kind])) return false;
        std::vector<ITEM_STREAMS> items = pool.TakeItems();
        if (!JoinItems(data, kind, items, pool.GetWorkerCount())) {
            builder.Log("ERROR: the game data is too large");
            return false;
        }
        if (kind == kAssetRole)
            for (const ITEM_STREAMS& item : items)
                data.roleNames.push_back(item.name);
    }
    pool.Close();
    for (auto& worker : pool.workers)
        for (const auto& [name, order] : worker->roleOrders)
            data.roleOrders[name] = order;
    CRITICAL_LOCK::Guard guard(builder.sharedImageLock);
    for (const SHARED_FIXUP& fixup : data.fixups) {
        if (fixup.sharedIndex >= int(builder.sharedImageItems.size())) continue;
        const auto base = data.itemBases.find(builder.sharedImageItems[fixup.sharedIndex]);
        if (base == data.itemBases.end()) continue;
        data.game.Seek(fixup.gamePosition);
        data.game.WriteU32(fixup.relative + uint32_t(base->second));
    }
    data.game.SeekEnd();
    return true;
}

// Scrambles the three streams with a key of this run and writes the files; the
// game data carries the random bytes the key comes from.
bool ScrambleAndSave(PBuilder& builder, const BUILD_PARAMS& params, GAME_DATA& data) {
    SMem randomBytes;
    for (int i = 0; i < kRandomBytes; i++)
        randomBytes.WriteU8(uint8_t(Random32()));
    ScrambleGameData(data, randomBytes);
    return SaveScrambled(builder, data.game, &randomBytes, params.gameDataFile) &&
           SaveScrambled(builder, data.graphics, nullptr, params.graphicsDataFile) &&
           SaveScrambled(builder, data.sounds, nullptr, params.soundsDataFile);
}

bool SaveScrambled(PBuilder& builder, SMem& stream, const SMem* trailer, const SString& path) {
    if (trailer) {
        stream.SeekEnd();
        stream.Write(trailer->GetBuffer(), trailer->GetSize());
    }
    // The data files are the run's temporaries, which the packages copy: a sync
    // would only keep the build waiting for the disk.
    if (!platform::WriteFileUnsynced(path.GetText(), stream.GetBuffer(),
                                     size_t(stream.GetSize()))) {
        builder.Log(("ERROR: cannot create " + path).GetText());
        return false;
    }
    stream.Close();
    return true;
}

// The last run's data files. A new file that replaces one has the file system
// start writing it back, and freeing the old one's pages takes a while too.
void RemoveDataFiles(const BUILD_PARAMS& params) {
    for (const SString* path :
         {&params.gameDataFile, &params.graphicsDataFile, &params.soundsDataFile})
        platform::DeleteFile(path->GetText());
}
} // namespace

bool PBuilder::BuildGameData(const BUILD_PARAMS& params) {
    // Beside the compiles, ahead of the save.
    std::jthread oldFiles(RemoveDataFiles, std::cref(params));
    WorkerPool pool(*this);
    auto data = std::make_unique<GAME_DATA>();
    data->graphics.Write(kDataMagic, kDataMagicLength);
    data->sounds.Write(kDataMagic, kDataMagicLength);
    WriteHeader(*this, params, data->game);
    if (!WriteSettingsSections(*this, params, *data) ||
        !WriteScenarioSections(*this, params, *data))
        return false;
    const SStringArray voices = ListVoices(m_project);
    ResetSharedImages();
    // Workers only read the adjustments.
    RepairAdjustments(m_project);
    const SStringArray shared = params.IsLive() ? SStringArray() : DetectSharedImages(*this);
    pool.BeginRun(params, voices, shared);
    if (!WriteItems(*this, pool, *data)) return false;
    data->game.WriteU8(0);
    WriteRoleOrders(*data);
    if (!params.IsLive())
        Log(SizeLine("TOTAL", data->graphics.GetSize() - data->graphicsItemsStart +
                                  data->game.GetSize() - data->gameItemsStart)
                .GetText());
    if (!WriteCjkFontSection(*this, params, *data) ||
        !WriteInterfaceSections(*this, params, *data))
        return false;
    oldFiles.join();
    return ScrambleAndSave(*this, params, *data);
}
