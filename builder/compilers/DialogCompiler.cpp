/*
 * Serialises a dialog asset into a binary stream: its tags, then the node tree depth first, then
 * the ids of the default nodes. BuildDialog sets up one DIALOG_RUN that every node shares, and
 * WriteNodes and BuildDialogSentences call each other to walk the tree. Nodes add their ids to the
 * run's defaults while they are written, so that list can only follow the tree. A puzzle name that
 * does not resolve ends the whole recursion at once.
 */
#include "builder/compilers/DialogCompiler.h"

#include <cstdint>
#include <vector>

#include "builder/BuildValues.h"
#include "builder/ITEM_COMPILE.h"
#include "builder/ItemFields.h"
#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "builder/PThreadBuild.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "dialog/MutualShow.h"
#include "project/NameConverters.h"
#include "project/PProjectModel.h"
#include "project/VoiceFileName.h"
#include "roles/PScenarioBoard.h"
#include "roles/ScenarioTypes.h"

namespace {
// Written for a "dir" text that GetDirectionOfName answers with a negative number.
constexpr uint8_t kNoDirection = 255;
constexpr const char* kPartBreak = "\r\n\r\n";
// Must stay the length of kPartBreak, as WriteVoices steps over each break by this many
// characters.
constexpr int kPartBreakLength = 4;
// The order here is the order of the three puzzle ids in the node record, and the texts also
// appear in the log line.
constexpr const char* kPuzzleMembers[] = {"onSay", "onShow", "onSuccess"};
constexpr int kPuzzleCount = 3;

// What every node of one dialog shares.
struct DIALOG_RUN {
    PBuilder& builder;
    const SStringArray& voices;
    // The asset's uid, which is the part of each voice key before the slash.
    SString name;
    const LANGUAGE* defaultLanguage; // null without languages
    // Ids of the default nodes in the order they were written, which is depth first.
    std::vector<uint16_t> defaults;
};

// The ids of the node's puzzle names, or false after the log line of the first
// name the scenario lacks.
bool ResolvePuzzles(DIALOG_RUN& run, const SJsonObj& node, uint32_t (&ids)[kPuzzleCount]) {
    for (int i = 0; i < kPuzzleCount; i++) {
        const SString name = ReadText(&node, kPuzzleMembers[i]);
        // 0 means no puzzle in the record, so an empty name is fine while a name that resolves to
        // 0 is an error. Without a scenario board any puzzle name fails this way.
        ids[i] = 0;
        if (name.IsEmpty()) continue;
        const PScenarioBoard* scenario = run.builder.GetScenarioBoard();
        const int id = scenario ? scenario->FindBoxId(name.GetText(), kBoxPuzzle) : 0;
        if (id == 0) {
            run.builder.Log(
                ("ERROR: " + name + " not found in " + kPuzzleMembers[i] + " property").GetText());
            return false;
        }
        ids[i] = uint32_t(id);
    }
    return true;
}

void WriteFlag(SStream& stream, const SJsonObj& node, const char* key) {
    stream.WriteU8(node.GetBool(key) ? 1 : 0);
}

// The leading byte tells whether three strings follow. A node without a taskName writes only the
// 0, even when it has a taskRole or taskArg.
void WriteTask(SStream& stream, const SJsonObj& node) {
    const SString task = ReadText(&node, "taskName");
    if (task.IsEmpty()) {
        stream.WriteU8(0);
        return;
    }
    stream.WriteU8(1);
    stream.WriteStringZ(ReadText(&node, "taskRole").GetText());
    stream.WriteStringZ(task.GetText());
    stream.WriteStringZ(ReadText(&node, "taskArg").GetText());
}

// The group's ids, each written in 16 bits.
void WriteMutualShow(SStream& stream, const SString& text) {
    std::vector<int> ids;
    ReadMutualShow(text, ids);
    stream.WriteU8(uint8_t(ids.size()));
    for (int id : ids)
        stream.WriteU16(uint16_t(id));
}

// The node's icon when choice icons are on and it names an object; else empty.
SString GetChoiceIcon(DIALOG_RUN& run, const SJsonObj& node) {
    if (!run.builder.choice) return SString();
    const SString icon = ReadText(&node, "icon");
    if (icon.IsEmpty() || !run.builder.GetProject().FindObject(icon.GetText())) return SString();
    return icon;
}

// The listed voice file of the part in the language's name, else in the default
// language's; empty when neither is listed.
SString FindVoiceKey(const DIALOG_RUN& run, const LANGUAGE& language, int id, int part) {
    // The language's own recording is tried first, so the default language only fills gaps.
    for (const LANGUAGE* candidate : {&language, run.defaultLanguage}) {
        if (!candidate) continue;
        // Part 0 has no suffix: for the run "d1", part 0 gives "d1/", the voice file name and
        // ".ogg", and part 2 gives the same with "_2" before the extension.
        SString key = run.name + "/" + GetVoiceFileName(*candidate, id);
        if (part > 0) key += "_" + SString(part);
        key += ".ogg";
        if (run.voices.FindSorted(key.GetText()) >= 0) return key;
    }
    return SString();
}

// Per project language the part count and each part's key; false when no key was found.
bool WriteVoices(const DIALOG_RUN& run, SStream& stream, const SJsonObj& node, int id) {
    // The stream carries no language names, so every language writes its count in project order,
    // and one without text writes 0 to keep the later ones in place.
    const SJsonObj* texts = ReadObject(&node, "text");
    bool found = false;
    const SArray<LANGUAGE*>& languages = run.builder.GetProject().GetProjectLanguages();
    for (int l = 0; l < languages.GetCount(); l++) {
        const SString text = ReadText(texts, languages[l]->id.GetText());
        if (text.IsEmpty()) {
            stream.WriteU8(0);
            continue;
        }
        std::vector<SString> keys;
        // Each blank line starts a new part. In "Hi\r\n\r\nBye" the break is at 2, the next search
        // starts at 6, and two keys are stored. A part without a recording stores an empty key, so
        // the position of a key stays its part number.
        for (int start = 0, part = 0;; part++) {
            keys.push_back(FindVoiceKey(run, *languages[l], id, part));
            found = found || !keys.back().IsEmpty();
            const int next = text.Find(kPartBreak, start);
            if (next < 0) break;
            start = next + kPartBreakLength;
        }
        stream.WriteU8(uint8_t(keys.size()));
        for (const SString& key : keys)
            stream.WriteStringZ(key.GetText());
    }
    return found;
}

// The two layouts carry no mark of their own; a reader tells them apart by the "choice" flag that
// BuildDialogSentences wrote earlier in the record.
void WriteChoiceOrSentence(DIALOG_RUN& run, SStream& stream, const SJsonObj& node) {
    if (node.GetBool("choice")) {
        // Stored the other way round: 1 means the choice is visible.
        stream.WriteU8(node.GetBool("hidden") ? 0 : 1);
        WriteFlag(stream, node, "doNotSay");
        WriteFlag(stream, node, "neverHide");
        WriteFlag(stream, node, "locked");
        stream.WriteStringZ(GetChoiceIcon(run, node).GetText());
    } else {
        WriteFlag(stream, node, "defaultIfEmpty");
        stream.WriteU8(uint8_t(node.GetInt("duration")));
        stream.WriteStringZ(ReadText(&node, "speaker").GetText());
    }
    run.builder.WriteItemTexts(stream, ReadObject(&node, "text"));
}

// Declared ahead because WriteNodes calls it and it calls WriteNodes for its children.
bool BuildDialogSentences(DIALOG_RUN& run, const SJsonObj& node, SStream& stream);

// The u16 count of the array's objects, then each node; other members are skipped.
bool WriteNodes(DIALOG_RUN& run, const SJsonArray* nodes, SStream& stream) {
    // The count goes out before the nodes, so the members that are objects are collected first;
    // counting the array itself would include the skipped ones. A null array writes a count of 0.
    std::vector<const SJsonObj*> list;
    for (int i = 0; nodes && i < nodes->GetCount(); i++)
        if (const SJsonObj* node = SJsonItem::AsObj(nodes->GetItemAt(i))) list.push_back(node);
    stream.WriteU16(uint16_t(list.size()));
    for (const SJsonObj* node : list)
        if (!BuildDialogSentences(run, *node, stream)) return false;
    return true;
}

// One node record, then its children, depth first.
bool BuildDialogSentences(DIALOG_RUN& run, const SJsonObj& node, SStream& stream) {
    uint32_t puzzles[kPuzzleCount];
    // Resolved before the first byte of the node, so a node that fails here adds nothing of its
    // own to the stream.
    if (!ResolvePuzzles(run, node, puzzles)) return false;
    const int id = node.GetInt("id");
    stream.WriteU16(uint16_t(id));
    WriteTags(stream, ReadArray(&node, "tags"));
    WriteFlag(stream, node, "choice");
    WriteFlag(stream, node, "randomly");
    WriteFlag(stream, node, "hideBranch");
    stream.WriteU16(uint16_t(node.GetInt("goto")));
    WriteFlag(stream, node, "exit");
    const int direction = GetDirectionOfName(ReadText(&node, "dir").GetText());
    stream.WriteU8(direction < 0 ? kNoDirection : uint8_t(direction));
    stream.WriteStringZ(ReadText(&node, "lookat").GetText());
    WriteFlag(stream, node, "keepDir");
    stream.WriteStringZ(ReadText(&node, "anim").GetText());
    WriteFlag(stream, node, "keepAnim");
    for (uint32_t puzzle : puzzles)
        stream.WriteU32(puzzle);
    WriteTask(stream, node);
    WriteMutualShow(stream, ReadText(&node, "mutualShow"));
    WriteChoiceOrSentence(run, stream, node);
    // Choices are left out even when they carry the flag, since their record has no field for it.
    if (!node.GetBool("choice") && node.GetBool("defaultIfEmpty"))
        run.defaults.push_back(uint16_t(id));
    // The byte that says whether voices follow comes before them, but is known only after all
    // languages were searched, so they go to a side buffer first. When no key was found the buffer
    // is dropped, part counts included.
    SMem voices;
    if (WriteVoices(run, voices, node, id)) {
        stream.WriteU8(1);
        // Writing left the position at the buffer's end, and the copy has to start at its
        // beginning.
        voices.Rewind();
        stream.CopyFrom(&voices, -1);
    } else {
        stream.WriteU8(0);
    }
    // The children follow their parent's complete record, and a node without "sentences" writes a
    // count of 0, which ends the branch.
    return WriteNodes(run, ReadArray(&node, "sentences"), stream);
}
} // namespace

bool BuildDialog(PBuilder& builder, const SJsonObj& asset, SStream& stream,
                 const SStringArray& voices) {
    DIALOG_RUN run{
        builder, voices, ReadText(&asset, "uid"), builder.GetProject().GetDefaultLanguage(), {}};
    const SJsonObj* dialog = ReadObject(&asset, "dialog");
    WriteTags(stream, ReadArray(dialog, "tags"));
    if (!WriteNodes(run, ReadArray(ReadObject(dialog, "sentence"), "sentences"), stream))
        return false;
    // The run is complete only now, after the last node was written.
    stream.WriteU8(uint8_t(run.defaults.size()));
    for (uint16_t id : run.defaults)
        stream.WriteU16(id);
    return true;
}

bool CompileDialog(ITEM_COMPILE& job) {
    return BuildDialog(job.builder, job.asset, job.item, job.worker.voiceList);
}
