#include "builder/data/ScenarioSections.h"

#include <cstdint>

#include "builder/BUILD_PARAMS.h"
#include "builder/BuildValues.h"
#include "builder/PBuilder.h"
#include "builder/compilers/CompileScript.h"
#include "builder/data/GAME_DATA.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "project/PProjectModel.h"
#include "roles/PBox.h"
#include "roles/PScenarioBoard.h"
#include "roles/PScenarioView.h"
#include "roles/ScenarioTypes.h"

namespace {
constexpr int kMaxListed = 255;
constexpr int kChapterPrefixLength = 7; // "CHAPTER"
constexpr int kMinChapter = 1;
constexpr int kMaxChapter = 255;
constexpr int kExtensionLength = 4; // ".sav"

// One saved chapter: its number, size and bytes, or a single 0 when the file does
// not read or its number is out of range.
void WriteChapter(SStream& game, const SString& path, const SString& title) {
    const int number = ReadDecimal(title.Mid(kChapterPrefixLength));
    SMem file;
    if (number < kMinChapter || number > kMaxChapter || !file.LoadFile(path.GetText())) {
        game.WriteU8(0);
        return;
    }
    game.WriteU8(uint8_t(number));
    game.WriteU32(uint32_t(file.GetSize()));
    game.Write(file.GetBuffer(), file.GetSize());
}

bool WriteChapters(PBuilder& builder, SStream& game) {
    const SString folder = builder.GetProject().GetProjectFolder() + "SCENARIO\\";
    SDisk disk;
    SStringArray names;
    disk.ListFiles(nullptr, (folder + "CHAPTER*.sav").GetText(), SDisk::kListFiles, nullptr,
                   nullptr, &names, folder.GetLength(), /*sorted=*/true);
    if (names.GetCount() > kMaxListed) {
        builder.Log("ERROR: too many chapters in SCENARIO\\");
        return false;
    }
    game.WriteU8(uint8_t(names.GetCount()));
    for (int i = 0; i < names.GetCount(); i++) {
        const SString& name = names.GetAt(i);
        WriteChapter(game, folder + name, name.Left(name.GetLength() - kExtensionLength));
    }
    return true;
}

bool WriteLinks(PBuilder& builder, SStream& stream, const SGraphPlug* plug,
                const SArray<SGraphPlug*>* linked) {
    if (!plug || !linked) {
        stream.WriteU8(0);
        return true;
    }
    if (linked->GetCount() > kMaxListed) {
        builder.Log(("ERROR: too many links on box " + SString(plug->box->id)).GetText());
        return false;
    }
    stream.WriteU8(uint8_t(linked->GetCount()));
    for (int i = 0; i < linked->GetCount(); i++) {
        const SGraphPlug* other = (*linked)[i];
        const SGraphBox* box = other ? other->box : nullptr;
        const int index = box ? box->plugs.Find(const_cast<SGraphPlug*>(other)) : -1;
        if (index < 0) {
            builder.Log("ERROR: plug was not found");
            return false;
        }
        int inputs = 0;
        for (int k = 0; k < box->plugs.GetCount(); k++)
            if (box->plugs[k]->kind == SGraphPlug::kKindInput) inputs++;
        stream.WriteU32(uint32_t(box->id));
        stream.WriteU8(uint8_t(index - inputs));
    }
    return true;
}

bool WriteLinkCount(PBuilder& builder, SStream& game, const PBox& box, const SGraphPlug* plug) {
    const int count = plug ? plug->GetLinkCount() : 0;
    if (count > kMaxListed) {
        builder.Log(("ERROR: too many links on box " + SString(box.id)).GetText());
        return false;
    }
    game.WriteU8(uint8_t(count));
    return true;
}

bool WriteBoxLinks(PBuilder& builder, SStream& game, const PBox& box) {
    const int type = box.GetType();
    const SGraphPlug* last = box.GetPlug(box.plugs.GetCount() - 1);
    if (type == kBoxStart)
        return WritePlugSources(builder, game, nullptr) &&
               WritePlugTargets(builder, game, last);
    if (type == kBoxEnd)
        return WritePlugSources(builder, game, box.GetPlug(0)) &&
               WritePlugTargets(builder, game, nullptr);
    if (type == kBoxOr)
        return WritePlugSources(builder, game, box.GetPlug(PBox::kOrInput0)) &&
               WritePlugTargets(builder, game, box.GetPlug(PBox::kOrOutput2)) &&
               WritePlugSources(builder, game, box.GetPlug(PBox::kOrInput1)) &&
               WritePlugTargets(builder, game, box.GetPlug(PBox::kOrOutput3)) &&
               WritePlugTargets(builder, game, box.GetPlug(PBox::kOrOutput4));
    return WritePlugSources(builder, game, box.GetPlug(0)) &&
           WritePlugTargets(builder, game, last);
}

bool WriteBox(PBuilder& builder, const BUILD_PARAMS& params, SStream& game,
              const PScenarioBoard& board, const PBox& box) {
    const int type = box.GetType();
    game.WriteU16(uint16_t(type));
    game.WriteU32(uint32_t(box.id));
    if ((type == kBoxPuzzle || type == kBoxEnd) &&
        !CompileRunScript(builder, game, box.enterScript.GetText()))
        return false;
    if (type == kBoxSequenceStart || type == kBoxSequenceEnd) {
        const int partnerType = type == kBoxSequenceStart ? kBoxSequenceEnd : kBoxSequenceStart;
        const SGraphBox* partner = board.FindBox(partnerType, box.name.GetText(), nullptr, &box);
        game.WriteU32(partner ? uint32_t(partner->id) : 0);
    }
    if (type != kBoxEnd && !CompileRunScript(builder, game, box.exitScript.GetText()))
        return false;
    if (!WriteBoxLinks(builder, game, box)) return false;
    if (type == kBoxStart)
        game.WriteU8(0);
    else if (!WriteLinkCount(builder, game, box, box.GetPlug(0)))
        return false;
    if (type == kBoxOr && !WriteLinkCount(builder, game, box, box.GetPlug(PBox::kOrInput1)))
        return false;
    if (params.flags & BUILD_PARAMS::kDebug) {
        game.WriteU8(box.resolved ? 1 : 0);
        game.WriteU8(type == kBoxPuzzle && box.lost ? 1 : 0);
    }
    return true;
}

bool WriteScenario(PBuilder& builder, const BUILD_PARAMS& params, SStream& game) {
    // The scenario view of a build is not made from a layout: it has no checksum.
    game.WriteU32(0);
    const PScenarioBoard* board = builder.GetScenarioBoard();
    if (!board) {
        game.WriteU32(0);
        return true;
    }
    game.WriteU32(uint32_t(board->GetBoxCount()));
    // An empty scenario document loads without its start box.
    const PBox* start = builder.GetScenarioView().startBox;
    if (start && !WriteBox(builder, params, game, *board, *start)) return false;
    for (int i = 0; i < board->GetBoxCount(); i++) {
        if (builder.IsBuildAborted()) {
            builder.Log("Aborted by user");
            return false;
        }
        const PBox* box = dynamic_cast<const PBox*>(board->GetBox(i));
        if (box == start) continue;
        if (!box) {
            builder.Log("ERROR: scenario has errors");
            return false;
        }
        if (!WriteBox(builder, params, game, *board, *box)) return false;
    }
    return true;
}
} // namespace

bool WritePlugSources(PBuilder& builder, SStream& stream, const SGraphPlug* plug) {
    return WriteLinks(builder, stream, plug, plug ? &plug->sources : nullptr);
}

bool WritePlugTargets(PBuilder& builder, SStream& stream, const SGraphPlug* plug) {
    return WriteLinks(builder, stream, plug, plug ? &plug->targets : nullptr);
}

bool WriteScenarioSections(PBuilder& builder, const BUILD_PARAMS& params, GAME_DATA& data) {
    const SJsonObj* game =
        ReadObject(ReadObject(&builder.GetProject().GetProjectDocument(), "project"), "game");
    return WriteChapters(builder, data.game) &&
           CompileRunScript(builder, data.game,
                            ReadText(ReadObject(game, "scripts"), "init").GetText()) &&
           WriteScenario(builder, params, data.game);
}
