#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "builder/BuildValues.h"
#include "builder/ITEM_STREAMS.h"
#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "builder/PThreadBuild.h"
#include "builder/PassQueue.h"
#include "builder/data/CjkFontSection.h"
#include "builder/data/GAME_DATA.h"
#include "builder/data/GameDataJoin.h"
#include "builder/data/InterfaceSections.h"
#include "builder/data/ScenarioSections.h"
#include "builder/data/SettingsSections.h"
#include "builder/data/SharedImages.h"
#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "core/text/SStringParser.h"
#include "core/time/Random.h"
#include "effects/EffectAdjustments.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileSystem.h"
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
constexpr const char* kTooLarge = "ERROR: the game data is too large";
// Letters of the kinds in the order of the item counts, and the kinds in the order
// of the item passes.
constexpr const char* kCountLetters = "CDEOPRS";
constexpr const char* kKindLetters = "RSDOPCE";
constexpr int kPassOrder[] = {kAssetEffect, kAssetCinematic, kAssetObject, kAssetDialog,
                              kAssetPlayer, kAssetRole,      kAssetScene};

// The compile workers of a run over the queue's passes. They start side by side on
// a thread of the pool's own from the run's beginning, while the caller lists the
// run's names, and take names once the caller opens the queue.
class WorkerPool {
public:
    WorkerPool(PBuilder& builder, PassQueue& queue, const BUILD_PARAMS& params)
        : m_builder(builder), m_queue(queue), m_params(params),
          m_count(std::max(1, builder.GetSwitches().GetThreadCount())),
          m_starter([this] { StartWorkers(); }) {}
    // Stops the workers of a run that ends early, and waits for every worker's
    // thread to end.
    ~WorkerPool() {
        m_queue.Stop();
        WaitForStart();
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Hands each worker its copies of the lists once every worker runs, and opens
    // the queue: a thread started while the others compile waits long for a core.
    void Open(const SStringArray& voices, const SStringArray& shared) {
        WaitForStart();
        for (auto& worker : workers) {
            worker->voiceList.Assign(voices);
            worker->sharedList.Assign(shared);
        }
        m_queue.Open();
    }

    // Waits until the workers have compiled the queue; false when one failed, or
    // when there are names and no worker runs.
    bool Finish() {
        WaitForStart();
        if (workers.empty() && !m_queue.IsEmpty()) {
            m_builder.Log("ERROR: cannot start the build workers");
            return false;
        }
        bool failed = false;
        for (auto& worker : workers) {
            worker->Wait();
            failed = failed || worker->failed;
        }
        return !failed;
    }
    int GetWorkerCount() const { return int(workers.size()); }

private:
    void WaitForStart() {
        if (m_starter.joinable()) m_starter.join();
    }
    void StartWorkers() {
        const bool useGpu = m_builder.GetSwitches().IsGpuAllowed();
        std::vector<std::unique_ptr<PThreadBuild>> made;
        std::vector<SThread*> threads;
        for (int i = 0; i < m_count; i++) {
            auto worker = std::make_unique<PThreadBuild>(m_builder);
            worker->index = i;
            worker->queue = &m_queue;
            worker->useGpu = useGpu;
            worker->params.Assign(m_params);
            threads.push_back(worker.get());
            made.push_back(std::move(worker));
        }
        SThread::StartAll(threads);
        for (auto& worker : made)
            if (worker->HasThread()) workers.push_back(std::move(worker));
    }

    PBuilder& m_builder;
    PassQueue& m_queue;
    const BUILD_PARAMS& m_params;
    int m_count;

public:
    std::vector<std::unique_ptr<PThreadBuild>> workers;

private:
    // Started last, once the members it fills are made.
    std::thread m_starter;
};

// The graphics data file, scrambled and written as the graphics join, so that the
// disk takes the bytes while later items compile instead of all at the end.
class GraphicsFile {
public:
    GraphicsFile(PBuilder& builder, const SString& path, const SCRAMBLE_KEY& key)
        : m_builder(builder), m_path(path), m_key(key) {}

    // Scrambles and writes the graphics joined since the last call.
    bool WriteJoined(SMem& graphics) {
        if (!m_file.IsOpen() && !m_file.Open(m_path.GetText())) return Fail();
        ScrambleFrom(graphics, m_key, m_written);
        if (!m_file.Write(graphics.GetBuffer() + m_written, size_t(graphics.GetSize() - m_written)))
            return Fail();
        m_written = graphics.GetSize();
        return true;
    }
    // The data files are the run's temporaries, which the packages copy: a sync
    // would only keep the build waiting for the disk.
    bool Commit(SMem& graphics) {
        if (!WriteJoined(graphics) || !m_file.CommitUnsynced()) return Fail();
        graphics.Close();
        return true;
    }

private:
    bool Fail() {
        m_builder.Log(("ERROR: cannot create " + ShownPath(m_path)).GetText());
        return false;
    }

    PBuilder& m_builder;
    SString m_path;
    const SCRAMBLE_KEY m_key;
    platform::AtomicFileWriter m_file;
    int m_written = 0;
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

// The places in the queue of a pass's names, from its first place, in the order
// of the names ignoring case.
std::vector<size_t> OrderByName(const SStringArray& names, size_t first) {
    std::vector<size_t> places;
    for (int i = 0; i < names.GetCount(); i++)
        places.push_back(first + size_t(i));
    std::stable_sort(places.begin(), places.end(), [&](size_t a, size_t b) {
        return names.GetAt(int(a - first))
                   .Compare(names.GetAt(int(b - first)),
                            /*caseSensitive=*/false) < 0;
    });
    return places;
}

// The item counts, then every kind's items joined in the order of the passes, each
// pass in name order as its items come: the writer joins while the later items
// compile. Then the shared-image slots of the scenes.
bool WriteItems(PBuilder& builder, WorkerPool& pool, PassQueue& queue,
                const SStringArray (&names)[kAssetKindCount], GAME_DATA& data,
                GraphicsFile& graphicsFile) {
    for (const char* letter = kCountLetters; *letter; letter++)
        data.game.WriteU16(uint16_t(names[GetAssetKindOfLetter(*letter)].GetCount()));
    data.gameItemsStart = data.game.GetSize();
    data.graphicsItemsStart = data.graphics.GetSize();
    // Without workers nothing would come: Finish says why.
    if (pool.GetWorkerCount() == 0) return pool.Finish();
    size_t passStart = 0;
    for (int kind : kPassOrder) {
        const std::vector<size_t> places = OrderByName(names[kind], passStart);
        passStart += places.size();
        for (size_t next = 0; next < places.size();) {
            std::vector<ITEM_STREAMS> items;
            const size_t taken = queue.TakeCompiled(std::span(places).subspan(next), items);
            // Stopped: a worker failed and said why.
            if (taken == 0) {
                pool.Finish();
                return false;
            }
            next += taken;
            if (!JoinItems(data, kind, items, pool.GetWorkerCount())) {
                builder.Log(kTooLarge);
                return false;
            }
            if (!graphicsFile.WriteJoined(data.graphics)) {
                pool.Finish();
                return false;
            }
            if (kind == kAssetRole)
                for (const ITEM_STREAMS& item : items)
                    data.roleNames.push_back(item.name);
        }
    }
    // Every item came, so no worker failed, and each noted its role orders before
    // handing its items over: the workers' threads may still be ending meanwhile.
    for (auto& worker : pool.workers)
        for (const auto& [name, order] : worker->roleOrders)
            data.roleOrders[name] = order;
    const std::vector<SString> sharedItems = builder.GetSharedImages().GetRecordItems();
    for (const SHARED_FIXUP& fixup : data.fixups) {
        if (fixup.sharedIndex >= int(sharedItems.size())) continue;
        const auto base = data.itemBases.find(sharedItems[size_t(fixup.sharedIndex)]);
        if (base == data.itemBases.end()) continue;
        data.game.Seek(fixup.gamePosition);
        data.game.WriteU32(fixup.relative + uint32_t(base->second));
    }
    data.game.SeekEnd();
    return true;
}

// The random bytes the run's scramble key comes from.
void DrawRandomBytes(SMem& randomBytes) {
    for (int i = 0; i < kRandomBytes; i++)
        randomBytes.WriteU8(uint8_t(Random32()));
}

// Scrambles the game data and sounds with the run's key and writes their files; the
// game data carries the random bytes the key comes from.
bool ScrambleAndSave(PBuilder& builder, const BUILD_PARAMS& params, GAME_DATA& data,
                     const SMem& randomBytes, const SCRAMBLE_KEY& key, GraphicsFile& graphicsFile) {
    ScrambleFrom(data.game, key, 0);
    ScrambleFrom(data.sounds, key, 0);
    return SaveScrambled(builder, data.game, &randomBytes, params.gameDataFile) &&
           graphicsFile.Commit(data.graphics) &&
           SaveScrambled(builder, data.sounds, nullptr, params.soundsDataFile);
}

bool SaveScrambled(PBuilder& builder, SMem& stream, const SMem* trailer, const SString& path) {
    if (trailer) {
        stream.SeekEnd();
        stream.Write(trailer->GetBuffer(), trailer->GetSize());
    }
    if (!platform::WriteFileUnsynced(path.GetText(), stream.GetBuffer(),
                                     size_t(stream.GetSize()))) {
        builder.Log(("ERROR: cannot create " + ShownPath(path)).GetText());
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
    SMem randomBytes;
    DrawRandomBytes(randomBytes);
    SCRAMBLE_KEY key;
    MakeScrambleKey(randomBytes, key);
    GraphicsFile graphicsFile(*this, params.graphicsDataFile, key);
    // The workers start while the run's names are listed, and compile while the
    // sections before the items are written.
    PassQueue queue;
    WorkerPool pool(*this, queue, params);
    const SStringArray voices = ListVoices(m_project);
    m_sharedImages.Reset();
    const SStringArray shared = params.IsLive() ? SStringArray() : DetectSharedImages(*this);
    SStringArray names[kAssetKindCount];
    for (int kind = 0; kind < kAssetKindCount; kind++)
        m_project.ListAssets(names[kind], SString(kKindLetters[kind]).GetText(), /*unique=*/true);
    for (int kind : kPassOrder)
        queue.AddPass(names[kind]);
    pool.Open(voices, shared);
    auto data = std::make_unique<GAME_DATA>();
    data->graphics.Write(kDataMagic, kDataMagicLength);
    data->sounds.Write(kDataMagic, kDataMagicLength);
    WriteHeader(*this, params, data->game);
    // The sections after the CJK fonts need nothing of the compiles either: they are
    // written apart meanwhile and joined after the fonts.
    ITEM_STREAMS late{SString(), std::make_unique<SMem>(), std::make_unique<SMem>()};
    if (!WriteSettingsSections(*this, params, *data) ||
        !WriteScenarioSections(*this, params, *data) ||
        !WriteInterfaceSections(*this, params, *late.item, *late.graphics, data->sounds) ||
        !WriteItems(*this, pool, queue, names, *data, graphicsFile))
        return false;
    data->game.WriteU8(0);
    WriteRoleOrders(*data);
    if (!params.IsLive())
        Log(SizeLine("TOTAL", data->graphics.GetSize() - data->graphicsItemsStart +
                                  data->game.GetSize() - data->gameItemsStart)
                .GetText());
    if (!WriteCjkFontSection(*this, params, *data)) return false;
    if (!JoinApart(*data, late)) {
        Log(kTooLarge);
        return false;
    }
    oldFiles.join();
    return ScrambleAndSave(*this, params, *data, randomBytes, key, graphicsFile);
}
