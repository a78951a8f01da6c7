#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "build/BuildValues.h"
#include "build/PBuildHost.h"
#include "build/PBuilder.h"
#include "build/PThreadBuild.h"
#include "build/data/SharedImages.h"
#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "core/text/SStringParser.h"
#include "core/time/Random.h"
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
constexpr int kKeyBytes = 128;
constexpr int kSlotSize = 6;
// Letters of the kinds in the order of the item counts, and the kinds in the order
// of the item passes.
constexpr const char* kCountLetters = "CDEOPRS";
constexpr const char* kKindLetters = "RSDOPCE";
constexpr int kPassOrder[] = {kAssetEffect, kAssetCinematic, kAssetObject, kAssetDialog,
                              kAssetPlayer, kAssetRole,      kAssetScene};

// A scene slot that points at a shared image, patched once every scene is in.
struct SHARED_FIXUP {
    int sharedIndex;
    int gamePosition;
    uint32_t relative;
};

uint32_t ReadU32At(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

void WriteU32At(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; i++)
        bytes[i] = uint8_t(value >> (8 * i));
}

uint16_t ReadU16At(const uint8_t* bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}

bool LessNoCase(const ITEM_STREAMS& a, const ITEM_STREAMS& b) {
    return a.name.Compare(b.name, /*caseSensitive=*/false) < 0;
}

// The three streams of one run and what the item passes leave for later.
struct GAME_DATA {
    SMem game;
    SMem graphics;
    SMem sounds;
    int gameItemsStart = 0;
    int graphicsItemsStart = 0;
    std::vector<SHARED_FIXUP> fixups;
    // Shared record numbers as the workers gave them -> in the order the join meets
    // them, so that the files do not follow worker timing.
    std::map<uint16_t, uint16_t> sharedNumbers;
    // Graphics base of every item joined, by name.
    std::map<SString, int, TextOrder> itemBases;
    // The role names in written order and their start orders.
    std::vector<SString> roleNames;
    std::map<SString, int, TextOrder> roleOrders;
};

// One worker pool over the passes of a run.
class WorkerPool {
public:
    WorkerPool(PBuilder& builder, const BUILD_PARAMS& params, const SStringArray& voices,
               const SStringArray& shared) {
        const int count = std::max(1, builder.GetSwitches().GetThreadCount());
        const bool useGpu = builder.GetSwitches().IsGpuAllowed();
        for (int i = 0; i < count; i++) {
            auto worker = std::make_unique<PThreadBuild>(builder);
            worker->useGpu = useGpu;
            worker->index = i;
            worker->queue = &queue;
            worker->params.Assign(params);
            worker->voiceList.Assign(voices);
            worker->sharedList.Assign(shared);
            workers.push_back(std::move(worker));
        }
    }
    // Compiles the names on every worker; false when one failed.
    bool RunPass(const SStringArray& names) {
        for (int i = 0; i < names.GetCount(); i++)
            queue.Push(names.GetAt(i));
        for (auto& worker : workers)
            worker->Start();
        bool failed = false;
        for (auto& worker : workers) {
            worker->Wait();
            failed = failed || worker->failed;
        }
        return !failed;
    }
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

    SSafeQueue<SString> queue;
    std::vector<std::unique_ptr<PThreadBuild>> workers;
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

// Patches the item's slots against its graphics base and appends both streams.
void JoinItem(GAME_DATA& data, int kind, ITEM_STREAMS& item) {
    const int base = data.graphics.GetSize();
    data.itemBases[item.name] = base;
    const int gameStart = data.game.GetSize();
    uint8_t* bytes = item.item->GetBuffer();
    for (int32_t position : item.item->GetOffsets()) {
        if (position < 0 || position + kSlotSize > item.item->GetSize()) continue;
        const uint32_t relative = ReadU32At(bytes + position);
        const uint16_t tag = ReadU16At(bytes + position + 4);
        if (tag == 0)
            WriteU32At(bytes + position, uint32_t(base) + relative);
        else if (kind == kAssetScene) {
            data.fixups.push_back({tag - 1, gameStart + position, relative});
            const auto number =
                data.sharedNumbers.emplace(tag, uint16_t(data.sharedNumbers.size() + 1));
            bytes[position + 4] = uint8_t(number.first->second);
            bytes[position + 5] = uint8_t(number.first->second >> 8);
        }
    }
    data.game.Write(bytes, item.item->GetSize());
    data.graphics.Write(item.graphics->GetBuffer(), item.graphics->GetSize());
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
bool WriteItems(PBuilder& builder, const BUILD_PARAMS& params, const SStringArray& voices,
                const SStringArray& shared, GAME_DATA& data) {
    PProjectModel& project = builder.GetProject();
    SStringArray names[kAssetKindCount];
    for (int kind = 0; kind < kAssetKindCount; kind++)
        project.ListAssets(names[kind], SString(kKindLetters[kind]).GetText(), /*unique=*/true);
    for (const char* letter = kCountLetters; *letter; letter++)
        data.game.WriteU16(uint16_t(names[GetAssetKindOfLetter(*letter)].GetCount()));
    WorkerPool pool(builder, params, voices, shared);
    data.gameItemsStart = data.game.GetSize();
    data.graphicsItemsStart = data.graphics.GetSize();
    for (int kind : kPassOrder) {
        if (!pool.RunPass(names[kind])) return false;
        for (ITEM_STREAMS& item : pool.TakeItems()) {
            JoinItem(data, kind, item);
            if (kind == kAssetRole) data.roleNames.push_back(item.name);
        }
    }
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
    SMem key;
    uint8_t drawn[kRandomBytes];
    for (uint8_t& byte : drawn)
        byte = uint8_t(Random32());
    randomBytes.Write(drawn, kRandomBytes);
    for (int i = 0; i < kKeyBytes; i++)
        key.WriteU8(uint8_t(drawn[2 * i] + drawn[2 * i + 1]));
    for (SMem* stream : {&data.game, &data.graphics, &data.sounds}) {
        key.Rewind();
        stream->Rewind();
        stream->Scramble(&key);
    }
    return SaveScrambled(builder, data.game, &randomBytes, params.gameDataFile) &&
           SaveScrambled(builder, data.graphics, nullptr, params.graphicsDataFile) &&
           SaveScrambled(builder, data.sounds, nullptr, params.soundsDataFile);
}

bool SaveScrambled(PBuilder& builder, SMem& stream, const SMem* trailer, const SString& path) {
    if (trailer) {
        stream.SeekEnd();
        stream.Write(trailer->GetBuffer(), trailer->GetSize());
    }
    if (!stream.SaveFile(path.GetText())) {
        builder.Log(("ERROR: cannot create " + path).GetText());
        return false;
    }
    stream.Close();
    return true;
}
} // namespace

bool PBuilder::BuildGameData(const BUILD_PARAMS& params) {
    auto data = std::make_unique<GAME_DATA>();
    data->graphics.Write(kDataMagic, kDataMagicLength);
    data->sounds.Write(kDataMagic, kDataMagicLength);
    WriteHeader(*this, params, data->game);
    // FIXME: the game-wide sections before and after the items come here.
    Log("Game-wide sections are not built yet");
    const SStringArray voices = ListVoices(m_project);
    ResetSharedImages();
    // Workers only read the adjustments.
    RepairAdjustments(m_project);
    const SStringArray shared = params.IsLive() ? SStringArray() : DetectSharedImages(*this);
    if (!WriteItems(*this, params, voices, shared, *data)) return false;
    data->game.WriteU8(0);
    WriteRoleOrders(*data);
    if (!params.IsLive())
        Log(SizeLine("TOTAL", data->graphics.GetSize() - data->graphicsItemsStart +
                                  data->game.GetSize() - data->gameItemsStart)
                .GetText());
    return ScrambleAndSave(*this, params, *data);
}
