#include "texts/PCsvExport.h"

#include <algorithm>

#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SStream.h"
#include "dialog/BoxWalk.h"
#include "dialog/DialogBox.h"
#include "project/DocumentReads.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "texts/CsvFields.h"

namespace {

constexpr const char* kChoiceSpeaker = "CHOICE";

std::string_view ViewOf(const SString& text) {
    return std::string_view(text.GetText(), size_t(text.GetLength()));
}

void WriteBlock(SStream& stream, const std::string& block) {
    if (!block.empty()) stream.WriteData(block.data(), int(block.size()));
}

void WriteSectionHead(SStream& stream, const char* name, bool first) {
    if (!first) stream.WriteLine("");
    stream.WriteLine(name);
    stream.WriteLine("");
}

// The line that opens an asset's block: its uid alone.
void AppendOpener(std::string& block, const SJsonObj* asset) {
    AppendName(block, ViewOf(ReadString(asset, "uid")), /*quoted=*/false);
    block.append("\r\n");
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

// The lines of one paragraph, from the first at or after the position on.
size_t LinesOf(const std::vector<TEXT_LINE>& lines, size_t from, int paragraph, size_t& end) {
    while (from < lines.size() && lines[from].paragraph < paragraph)
        from++;
    end = from;
    while (end < lines.size() && lines[end].paragraph == paragraph)
        end++;
    return from;
}

} // namespace

PCsvExport::PCsvExport(const PProjectModel& project, const LANGUAGE& language)
    : m_project(project), m_language(language), m_nativeCode(project.GetNativeLanguageKey()) {}

std::string_view PCsvExport::Text(const SJsonObj* item, const char* key) const {
    return PeekLanguageText(ReadObj(item, key), m_language.id.GetText());
}

std::string_view PCsvExport::Native(const SJsonObj* item, const char* key) const {
    return PeekLanguageText(ReadObj(item, key), m_nativeCode.GetText());
}

bool PCsvExport::ExportTextsCsv(SStream* stream) {
    if (!stream) return false;
    const uint8_t bom[] = {0xEF, 0xBB, 0xBF};
    stream->Write(bom, sizeof bom);
    std::string header("Name,ID,Sub,");
    AppendQuoted(header, ViewOf(m_language.key));
    header.append(",Reference");
    stream->WriteLine(header.c_str());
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
        m_block.clear();
        AppendName(m_block, ViewOf(ReadString(asset, "uid")), /*quoted=*/false);
        const std::string_view native = Native(object, "title");
        bool hasLine = !native.empty();
        if (hasLine)
            AppendCsvLine(m_block, 0, 0, 0, std::string_view(), Text(object, "title"), native);
        else
            m_block.append("\r\n");
        const SJsonArray* subs = ReadArray(asset, "subs");
        for (int k = 0; k < CountOf(subs); k++) {
            const SJsonObj* sub = ReadObjAt(subs, k);
            const std::string_view subNative = Native(sub, "title");
            if (subNative.empty()) continue;
            AppendCsvLine(m_block, 1, k, 0, ViewOf(ReadString(sub, "name")), Text(sub, "title"),
                          subNative);
            hasLine = true;
        }
        if (hasLine) WriteBlock(stream, m_block);
    }
}

void PCsvExport::WriteScenes(SStream& stream) {
    WriteSectionHead(stream, "__SCENES__", /*first=*/false);
    SArray<SJsonObj*> scenes;
    m_project.ListAssetsSorted(scenes, "S");
    for (int i = 0; i < scenes.GetCount(); i++) {
        const SJsonObj* scene = scenes[i];
        m_block.clear();
        AppendOpener(m_block, scene);
        const size_t opener = m_block.size();
        const SJsonArray* doors = ReadArray(scene, "doors");
        for (int k = 0; k < CountOf(doors); k++) {
            const SJsonObj* door = ReadObjAt(doors, k);
            const std::string_view native = Native(door, "title");
            if (native.empty()) continue;
            AppendCsvLine(m_block, 0, ReadInt(door, "id"), 0, ViewOf(ReadString(door, "name")),
                          Text(door, "title"), native);
        }
        const SJsonArray* labels = ReadArray(scene, "labels");
        for (int k = 0; k < CountOf(labels); k++) {
            const SJsonObj* label = ReadObjAt(labels, k);
            const int id = ReadInt(label, "id");
            const SString name = ReadString(label, "name");
            const std::string_view nativeTitle = Native(label, "title");
            if (!nativeTitle.empty())
                AppendCsvLine(m_block, 1, id, 0, ViewOf(name), Text(label, "title"), nativeTitle);
            const std::string_view nativeText = Native(label, "text");
            if (!nativeText.empty())
                AppendCsvLine(m_block, 1, id, 1, ViewOf(name), Text(label, "text"), nativeText);
        }
        if (m_block.size() > opener) WriteBlock(stream, m_block);
    }
}

void PCsvExport::WriteTimelines(SStream& stream) {
    WriteSectionHead(stream, "__TIMELINES__", /*first=*/false);
    SArray<SJsonObj*> scenes;
    m_project.ListAssetsSorted(scenes, "S");
    std::string titleLines;
    for (int i = 0; i < scenes.GetCount(); i++) {
        const SJsonObj* scene = scenes[i];
        m_block.clear();
        AppendOpener(m_block, scene);
        const size_t opener = m_block.size();
        const SJsonArray* timelines = ReadArray(scene, "timelines");
        for (int k = 0; k < CountOf(timelines); k++) {
            const SJsonObj* timeline = ReadObjAt(timelines, k);
            titleLines.clear();
            for (const SJsonObj* title : OrderTitles(ReadArray(timeline, "titles"))) {
                const std::string_view native = Native(title, "text");
                if (native.empty()) continue;
                AppendCsvLine(titleLines, 1, ReadInt(title, "time"), 0, std::string_view(),
                              Text(title, "text"), native);
            }
            if (titleLines.empty()) continue;
            m_block.append(",\"0,");
            AppendNumber(m_block, ReadInt(timeline, "id"));
            m_block.append(",0\",");
            AppendName(m_block, ViewOf(ReadString(timeline, "name")), /*quoted=*/false);
            m_block.append("\r\n");
            m_block.append(titleLines);
        }
        if (m_block.size() > opener) WriteBlock(stream, m_block);
    }
}

bool PCsvExport::WriteDialogs(SStream& stream) {
    WriteSectionHead(stream, "__DIALOGS__", /*first=*/false);
    SArray<SJsonObj*> dialogs;
    m_project.ListAssetsSorted(dialogs, "D");
    for (int i = 0; i < dialogs.GetCount(); i++) {
        SJsonObj* dialog = dialogs[i];
        m_block.clear();
        AppendOpener(m_block, dialog);
        WriteBlock(stream, m_block);
        SJsonObj* root = ReadObj(ReadObj(dialog, "dialog"), "sentence");
        if (root && !WriteCsvSentences(&stream, root)) return false;
    }
    return true;
}

bool PCsvExport::WriteCsvSentences(SStream* stream, SJsonObj* sentence) {
    if (!stream || !sentence) return false;
    m_block.clear();
    AppendSentence(m_block, *sentence);
    WalkBoxes(sentence, [&](SJsonObj* box, const BOX_PLACE&) {
        AppendSentence(m_block, *box);
        return true;
    });
    WriteBlock(*stream, m_block);
    return true;
}

void PCsvExport::AppendSentence(std::string& block, const SJsonObj& sentence) {
    const int id = GetBoxId(&sentence);
    if (id == 0) return;
    m_prefix = ",\"0,";
    AppendNumber(m_prefix, id);
    m_prefix.push_back(',');
    m_speakerField = "\",";
    if (IsChoiceBox(&sentence)) {
        m_speakerField.append(kChoiceSpeaker);
    } else if (const SJsonValue* speaker = SJsonItem::AsValue(sentence.Get("speaker"));
               speaker && speaker->GetType() == SJsonValue::TypeString) {
        AppendName(m_speakerField, speaker->PeekText(), /*quoted=*/false);
    }
    m_speakerField.push_back(',');
    const SJsonObj* texts = ReadObj(&sentence, "text");
    const int paragraphs =
        std::max(CutSentenceLines(PeekLanguageText(texts, m_language.id.GetText()), m_textLines),
                 CutSentenceLines(PeekLanguageText(texts, m_nativeCode.GetText()), m_nativeLines));
    size_t textAt = 0, nativeAt = 0;
    for (int j = 0; j < paragraphs; j++) {
        size_t textEnd = 0, nativeEnd = 0;
        textAt = LinesOf(m_textLines, textAt, j, textEnd);
        nativeAt = LinesOf(m_nativeLines, nativeAt, j, nativeEnd);
        const size_t lines = std::max(textEnd - textAt, nativeEnd - nativeAt);
        for (size_t l = 0; l < lines; l++) {
            block.append(m_prefix);
            AppendNumber(block, j);
            block.append(m_speakerField);
            if (textAt + l < textEnd) AppendText(block, m_textLines[textAt + l].text);
            if (nativeAt + l < nativeEnd) {
                block.push_back(',');
                AppendText(block, m_nativeLines[nativeAt + l].text);
            }
            block.append("\r\n");
        }
        textAt = textEnd;
        nativeAt = nativeEnd;
    }
}
