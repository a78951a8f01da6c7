#include "texts/PCsvExport.h"

#include <algorithm>
#include <vector>

#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SStream.h"
#include "dialog/BoxWalk.h"
#include "dialog/DialogBox.h"
#include "project/DocumentReads.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "texts/CsvFields.h"
#include "texts/TextForms.h"

namespace {

constexpr const char* kChoiceSpeaker = "CHOICE";

void WriteBlock(SStream& stream, const SString& block) {
    if (!block.IsEmpty()) stream.WriteString(block.GetText(), block.GetLength());
}

void WriteSectionHead(SStream& stream, const char* name, bool first) {
    if (!first) stream.WriteLine("");
    stream.WriteLine(name);
    stream.WriteLine("");
}

// The line that opens an asset's block: its uid alone.
SString Opener(const SJsonObj* asset) {
    SString line;
    AppendName(line, ReadString(asset, "uid"), /*quoted=*/false);
    line.Append("\r\n");
    return line;
}

// The titles of a timeline by time, the first in array order of each time.
std::vector<const SJsonObj*> OrderTitles(const SJsonArray* titles) {
    std::vector<const SJsonObj*> ordered;
    for (int i = 0; i < CountOf(titles); i++)
        if (const SJsonObj* title = ReadObjAt(titles, i)) ordered.push_back(title);
    std::stable_sort(ordered.begin(), ordered.end(), [](const SJsonObj* a, const SJsonObj* b) {
        return ReadInt(a, "time") < ReadInt(b, "time");
    });
    auto sameTime = [](const SJsonObj* a, const SJsonObj* b) {
        return ReadInt(a, "time") == ReadInt(b, "time");
    };
    ordered.erase(std::unique(ordered.begin(), ordered.end(), sameTime), ordered.end());
    return ordered;
}

} // namespace

PCsvExport::PCsvExport(const PProjectModel& project, const LANGUAGE& language)
    : m_project(project), m_language(language), m_nativeCode(project.GetNativeLanguageKey()) {}

SString PCsvExport::Text(const SJsonObj* item, const char* key) const {
    return ReadLanguageText(ReadObj(item, key), m_language.id.GetText());
}

SString PCsvExport::Native(const SJsonObj* item, const char* key) const {
    return ReadLanguageText(ReadObj(item, key), m_nativeCode.GetText());
}

bool PCsvExport::ExportTextsCsv(SStream* stream) {
    if (!stream) return false;
    const uint8_t bom[] = {0xEF, 0xBB, 0xBF};
    stream->Write(bom, sizeof bom);
    SString header("Name,ID,Sub,");
    AppendQuoted(header, m_language.key);
    header.Append(",Reference");
    stream->WriteLine(header.GetText());
    stream->WriteLine("");
    WriteObjects(*stream);
    WriteScenes(*stream);
    WriteTimelines(*stream);
    return WriteDialogs(*stream);
}

void PCsvExport::WriteObjects(SStream& stream) {
    WriteSectionHead(stream, "__OBJECTS__", /*first=*/true);
    SArray<SJsonObj*> objects;
    m_project.ListAssetsSorted(objects, "O");
    for (int i = 0; i < objects.GetCount(); i++) {
        const SJsonObj* asset = objects[i];
        const SJsonObj* object = ReadObj(asset, "object");
        SString block;
        AppendName(block, ReadString(asset, "uid"), /*quoted=*/false);
        const SString native = Native(object, "title");
        bool hasLine = !native.IsEmpty();
        block.Append(hasLine ? MakeCsvLine(0, 0, 0, SString(), Text(object, "title"), native)
                             : SString("\r\n"));
        const SJsonArray* subs = ReadArray(asset, "subs");
        for (int k = 0; k < CountOf(subs); k++) {
            const SJsonObj* sub = ReadObjAt(subs, k);
            const SString subNative = Native(sub, "title");
            if (subNative.IsEmpty()) continue;
            block.Append(
                MakeCsvLine(1, k, 0, ReadString(sub, "name"), Text(sub, "title"), subNative));
            hasLine = true;
        }
        if (hasLine) WriteBlock(stream, block);
    }
}

void PCsvExport::WriteScenes(SStream& stream) {
    WriteSectionHead(stream, "__SCENES__", /*first=*/false);
    SArray<SJsonObj*> scenes;
    m_project.ListAssetsSorted(scenes, "S");
    for (int i = 0; i < scenes.GetCount(); i++) {
        const SJsonObj* scene = scenes[i];
        SString lines;
        const SJsonArray* doors = ReadArray(scene, "doors");
        for (int k = 0; k < CountOf(doors); k++) {
            const SJsonObj* door = ReadObjAt(doors, k);
            const SString native = Native(door, "title");
            if (native.IsEmpty()) continue;
            lines.Append(MakeCsvLine(0, ReadInt(door, "id"), 0, ReadString(door, "name"),
                                     Text(door, "title"), native));
        }
        const SJsonArray* labels = ReadArray(scene, "labels");
        for (int k = 0; k < CountOf(labels); k++) {
            const SJsonObj* label = ReadObjAt(labels, k);
            const int id = ReadInt(label, "id");
            const SString name = ReadString(label, "name");
            const SString nativeTitle = Native(label, "title");
            if (!nativeTitle.IsEmpty())
                lines.Append(MakeCsvLine(1, id, 0, name, Text(label, "title"), nativeTitle));
            const SString nativeText = Native(label, "text");
            if (!nativeText.IsEmpty())
                lines.Append(MakeCsvLine(1, id, 1, name, Text(label, "text"), nativeText));
        }
        if (!lines.IsEmpty()) WriteBlock(stream, Opener(scene) + lines);
    }
}

void PCsvExport::WriteTimelines(SStream& stream) {
    WriteSectionHead(stream, "__TIMELINES__", /*first=*/false);
    SArray<SJsonObj*> scenes;
    m_project.ListAssetsSorted(scenes, "S");
    for (int i = 0; i < scenes.GetCount(); i++) {
        const SJsonObj* scene = scenes[i];
        SString lines;
        const SJsonArray* timelines = ReadArray(scene, "timelines");
        for (int k = 0; k < CountOf(timelines); k++) {
            const SJsonObj* timeline = ReadObjAt(timelines, k);
            SString titleLines;
            for (const SJsonObj* title : OrderTitles(ReadArray(timeline, "titles"))) {
                const SString native = Native(title, "text");
                if (native.IsEmpty()) continue;
                titleLines.Append(MakeCsvLine(1, ReadInt(title, "time"), 0, SString(),
                                              Text(title, "text"), native));
            }
            if (titleLines.IsEmpty()) continue;
            lines.Append(",\"0,");
            lines.Append(SString(ReadInt(timeline, "id")));
            lines.Append(",0\",");
            AppendName(lines, ReadString(timeline, "name"), /*quoted=*/false);
            lines.Append("\r\n");
            lines.Append(titleLines);
        }
        if (!lines.IsEmpty()) WriteBlock(stream, Opener(scene) + lines);
    }
}

bool PCsvExport::WriteDialogs(SStream& stream) {
    WriteSectionHead(stream, "__DIALOGS__", /*first=*/false);
    SArray<SJsonObj*> dialogs;
    m_project.ListAssetsSorted(dialogs, "D");
    for (int i = 0; i < dialogs.GetCount(); i++) {
        SJsonObj* dialog = dialogs[i];
        WriteBlock(stream, Opener(dialog));
        SJsonObj* root = ReadObj(ReadObj(dialog, "dialog"), "sentence");
        if (root && !WriteCsvSentences(&stream, root)) return false;
    }
    return true;
}

bool PCsvExport::WriteCsvSentences(SStream* stream, SJsonObj* sentence) {
    if (!stream || !sentence) return false;
    SString block;
    AppendSentence(block, *sentence);
    WalkBoxes(sentence, [&](SJsonObj* box, const BOX_PLACE&) {
        AppendSentence(block, *box);
        return true;
    });
    WriteBlock(*stream, block);
    return true;
}

void PCsvExport::AppendSentence(SString& block, const SJsonObj& sentence) const {
    const int id = GetBoxId(&sentence);
    if (id == 0) return;
    const SString speaker =
        IsChoiceBox(&sentence) ? SString(kChoiceSpeaker) : ReadString(&sentence, "speaker");
    const auto text = SplitParts(PrepareSentenceText(Text(&sentence, "text")), kParagraphMark);
    const auto native = SplitParts(PrepareSentenceText(Native(&sentence, "text")), kParagraphMark);
    const size_t paragraphs = std::max(text.size(), native.size());
    for (size_t j = 0; j < paragraphs; j++) {
        const auto textLines =
            j < text.size() ? SplitNonEmptyLines(text[j]) : std::vector<SString>();
        const auto nativeLines =
            j < native.size() ? SplitNonEmptyLines(native[j]) : std::vector<SString>();
        const size_t lines = std::max(textLines.size(), nativeLines.size());
        for (size_t l = 0; l < lines; l++) {
            block.Append(",\"0,");
            block.Append(SString(id));
            block.Append(",");
            block.Append(SString(int(j)));
            block.Append("\",");
            AppendName(block, speaker, /*quoted=*/false);
            block.Append(",");
            if (l < textLines.size()) AppendText(block, textLines[l]);
            if (l < nativeLines.size()) {
                block.Append(",");
                AppendText(block, nativeLines[l]);
            }
            block.Append("\r\n");
        }
    }
}
