#include "texts/PCsvImport.h"

#include <cstring>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "core/io/SStream.h"
#include "core/text/SStringParser.h"
#include "dialog/BoxWalk.h"
#include "dialog/DialogBox.h"
#include "project/AssetNames.h"
#include "project/DocumentReads.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "texts/PTextsHost.h"
#include "texts/TextForms.h"

namespace {

constexpr const char* kCannotOpen = "Cannot open the CSV file";
constexpr const char* kNotUtf8 = "Invalid CSV UTF8 file";
constexpr const char* kPerfect = "Perfect.";
constexpr const char* kMissingLine = "!MISSING!";
constexpr const char* kPaddedBlankLine = ",,,,";
constexpr const char* kContinuationSub = "|";
constexpr const char* kBreak = "\r\n";
constexpr int kNameField = 0;
constexpr int kIdField = 1;
constexpr int kSubField = 2;
constexpr int kTextField = 3;
constexpr int kReferenceField = 4;
constexpr int kHeaderLanguageField = 3;
// Error numbers of the messages.
constexpr int kErrorLanguage = 1;
constexpr int kErrorSection = 2;
constexpr int kErrorSectionGap = 3;
constexpr int kErrorRecordQuotes = 13;
constexpr int kErrorNextLineQuotes = 14;

// Fields at commas outside double quotes, each unquoted; false when the line
// ends inside quotes.
bool CutFields(const SString& line, SStringArray& fields) {
    fields.DeleteAll();
    SStringParser parser(line);
    return parser.Split(",", SStringParser::Quotes | SStringParser::Unquote, &fields) >= 0;
}

// The three numbers of an ID: each the leading number of its part between commas,
// 0 for a missing or non-numeric one.
void ParseId(const SString& id, int numbers[3]) {
    const char* part = id.GetText();
    for (int i = 0; i < 3; i++) {
        numbers[i] = part ? ParseInt(part) : 0;
        if (part) part = std::strchr(part, ',');
        if (part) part++;
    }
}

// A field beyond the third as the document holds texts: 8-bit, one line.
SString DecodeField(const SString& field) {
    SString text = Utf8ToTilde(field);
    text.Replace("\r", "", /*wholeWord=*/false);
    text.Replace("\n", "", /*wholeWord=*/false);
    return text;
}

SString Numbered(int error) {
    return SString("Error #") + SString(error);
}

// The first object of the array whose integer member of the key is the value.
SJsonObj* FindByInt(SJsonArray* array, const char* key, int value) {
    for (int i = 0; i < CountOf(array); i++) {
        SJsonObj* element = ReadObjAt(array, i);
        if (element && ReadInt(element, key) == value) return element;
    }
    return nullptr;
}

} // namespace

PCsvImport::PCsvImport(PProjectModel& project, PTextsHost& host)
    : m_project(project), m_host(host) {}

bool PCsvImport::ImportTextsCsv(const char* path) {
    if (!m_project.IsProjectOpen()) return false;
    SFile file;
    if (!path || !file.Open(path, /*write=*/false, /*truncate=*/false, /*read=*/true,
                            /*shared=*/true)) {
        m_host.ShowMessage(kCannotOpen);
        return false;
    }
    m_host.CloseAllAssets();
    if (!ImportCsvFile(file)) return false;
    m_host.SetModified(true);
    m_host.Invalidate();
    return true;
}

bool PCsvImport::ImportCsvFile(SStream& stream) {
    m_bytes = stream.ReadAll();
    m_position = 0;
    m_line = -1;
    m_read.clear();
    m_cutStart = SIZE_MAX;
    const uint8_t bom[] = {0xEF, 0xBB, 0xBF};
    if (m_bytes.size() < sizeof bom || std::memcmp(m_bytes.data(), bom, sizeof bom) != 0)
        return Fail(kNotUtf8);
    m_position = sizeof bom;
    const LINE header = ReadLine();
    SStringArray fields;
    if (!header.tooLong) CutFields(header.text, fields);
    m_language = m_project.FindLanguageByName(fields.GetAt(kHeaderLanguageField).GetText());
    if (!m_language) return FailAtLine(kErrorLanguage, header.text);
    ReadLine();
    const size_t start = m_position;
    const int startLine = m_line;
    if (!ImportCsvLines(/*write=*/false)) return false;
    m_position = start;
    m_line = startLine;
    m_cutStart = SIZE_MAX;
    if (!ImportCsvLines(/*write=*/true)) return false;
    m_host.ShowMessage(kPerfect);
    return true;
}

bool PCsvImport::ImportCsvLines(bool write) {
    return ReadSection(write, "__OBJECTS__", KIND::Objects) &&
           ReadSection(write, "__SCENES__", KIND::Scenes) &&
           ReadSection(write, "__TIMELINES__", KIND::Timelines) &&
           ReadSection(write, "__DIALOGS__", KIND::Dialogs);
}

bool PCsvImport::ReadSection(bool write, const char* name, KIND kind) {
    const LINE title = ReadLine();
    if (std::strncmp(title.text.GetText(), name, std::strlen(name)) != 0)
        return FailAtLine(kErrorSection, title.text);
    const LINE gap = ReadLine();
    if (!gap.text.IsEmpty() && !gap.text.Equals(kPaddedBlankLine))
        return FailAtLine(kErrorSectionGap, gap.text);
    SECTION section;
    RECORD record;
    bool error = false;
    while (ReadCsvLine(error, record))
        if (!ReadRecord(write, kind, section, record)) return false;
    if (error) return false;
    StorePending(write, section);
    return true;
}

bool PCsvImport::ReadCsvLine(bool& error, RECORD& record) {
    error = false;
    const size_t start = m_position;
    if (const auto read = m_read.find(start); read != m_read.end()) {
        record = read->second.record;
        m_position = read->second.next;
        m_line = read->second.line;
        return true;
    }
    const LINE line = ReadLine();
    if (line.text.IsEmpty() || line.text.Equals(kPaddedBlankLine)) return false;
    const SStringArray* fields = CutLine(start, line, m_fields);
    if (!fields) {
        error = true;
        return FailAtLine(kErrorRecordQuotes, line.text);
    }
    for (int i = 0; i < kRecordFields; i++) {
        const SString& field = fields->GetAt(i);
        record[size_t(i)] = i <= kSubField ? field : DecodeField(field);
    }
    while (!IsEnd()) {
        const size_t at = m_position;
        const LINE next = ReadLine();
        if (next.text.IsEmpty() || next.text.Equals(kPaddedBlankLine)) {
            GiveBack(at);
            break;
        }
        if (!CutFields(next.text, m_cutFields) || next.tooLong) {
            error = true;
            return FailAtLine(kErrorNextLineQuotes, next.text);
        }
        if (m_cutFields.GetCount() != kRecordFields ||
            !m_cutFields.GetAt(kSubField).Equals(kContinuationSub)) {
            GiveBack(at);
            m_cutStart = at;
            break;
        }
        record[kTextField] += "|";
        record[kTextField] += DecodeField(m_cutFields.GetAt(kTextField));
        record[kReferenceField] += "|";
        record[kReferenceField] += DecodeField(m_cutFields.GetAt(kReferenceField));
    }
    m_read[start] = READ{record, m_position, m_line};
    return true;
}

const SStringArray* PCsvImport::CutLine(size_t start, const LINE& line, SStringArray& fields) {
    if (start == m_cutStart) {
        m_cutStart = SIZE_MAX;
        return &m_cutFields;
    }
    return !line.tooLong && CutFields(line.text, fields) ? &fields : nullptr;
}

bool PCsvImport::ReadRecord(bool write, KIND kind, SECTION& section, const RECORD& record) {
    const SString& name = record[kNameField];
    if (!name.IsEmpty()) {
        StorePending(write, section);
        if (!OpenItem(section, name, kind)) return false;
    }
    if (!section.item) return Fail((Numbered(5) + kBreak + kBreak + "No data").GetText());
    const SString& id = record[kIdField];
    if (id.IsEmpty()) return true;
    int numbers[3];
    ParseId(id, numbers);
    const int a = numbers[0], b = numbers[1], c = numbers[2];
    switch (kind) {
    case KIND::Objects:
        return ReadObjectRecord(write, section, record, a);
    case KIND::Scenes:
        return ReadSceneRecord(write, section, record, a, b, c);
    case KIND::Timelines:
        return ReadTimelineRecord(write, section, record, a, b);
    case KIND::Dialogs:
        return ReadSentenceRecord(write, section, record, b, c);
    }
    return true;
}

bool PCsvImport::OpenItem(SECTION& section, const SString& name, KIND kind) {
    SJsonObj* asset = m_project.FindAsset(name.GetText());
    const int wanted = kind == KIND::Objects   ? kAssetObject
                       : kind == KIND::Dialogs ? kAssetDialog
                                               : kAssetScene;
    if (!asset || GetAssetKindOfName(name.GetText()) != wanted)
        return Fail((Numbered(4) + kBreak + kBreak + name).GetText());
    section = SECTION();
    section.item = asset;
    section.name = name;
    if (kind != KIND::Dialogs) return true;
    SJsonObj* root = ReadObj(ReadObj(asset, "dialog"), "sentence");
    if (!root) return true;
    section.sentences.emplace(GetBoxId(root), root);
    WalkBoxes(root, [&](SJsonObj* box, const BOX_PLACE&) {
        section.sentences.emplace(GetBoxId(box), box);
        return true;
    });
    return true;
}

bool PCsvImport::ReadObjectRecord(bool write, SECTION& section, const RECORD& record, int a) {
    const SString& text = record[kTextField];
    if (a == 0) {
        SJsonObj* object = ReadObj(section.item, "object");
        if (!object && write && !text.IsEmpty()) object = section.item->GetObj("object");
        SetLanguageText(object, "title", text, write);
        return true;
    }
    if (a != 1) return true;
    const SString& subName = record[kSubField];
    SJsonArray* subs = ReadArray(section.item, "subs");
    for (int i = 0; i < CountOf(subs); i++) {
        SJsonObj* sub = ReadObjAt(subs, i);
        if (!sub || !ReadString(sub, "name").Equals(subName.GetText())) continue;
        SetLanguageText(sub, "title", text, write);
        return true;
    }
    return Fail(
        (Numbered(6) + kBreak + kBreak + subName + " not found in " + section.name).GetText());
}

bool PCsvImport::ReadSceneRecord(bool write, SECTION& section, const RECORD& record, int a, int b,
                                 int c) {
    if (a != 0 && a != 1) return Fail((Numbered(7) + kBreak + kBreak + "Group unknown").GetText());
    SJsonObj* element = FindByInt(ReadArray(section.item, a == 0 ? "doors" : "labels"), "id", b);
    if (!element)
        return Fail(
            (Numbered(8) + kBreak + kBreak + "Item " + SString(b) + " not found in " + section.name)
                .GetText());
    if (c == 0 || c == 1)
        SetLanguageText(element, c == 0 ? "title" : "text", record[kTextField], write);
    return true;
}

bool PCsvImport::ReadTimelineRecord(bool write, SECTION& section, const RECORD& record, int a,
                                    int b) {
    if (a == 0) {
        section.timeline = FindByInt(ReadArray(section.item, "timelines"), "id", b);
        if (!section.timeline)
            return Fail((Numbered(9) + kBreak + kBreak + "Timeline " + SString(b) +
                         " not found in " + section.name)
                            .GetText());
        return true;
    }
    if (a != 1) return true;
    if (!section.timeline)
        return Fail((Numbered(10) + kBreak + kBreak + "Timeline unknown").GetText());
    SJsonObj* title = FindByInt(ReadArray(section.timeline, "titles"), "time", b);
    if (!title)
        return Fail(
            (Numbered(11) + kBreak + kBreak + "Timeline title at " + SString(b) + " not found")
                .GetText());
    SetLanguageText(title, "text", record[kTextField], write);
    return true;
}

bool PCsvImport::ReadSentenceRecord(bool write, SECTION& section, const RECORD& record, int b,
                                    int c) {
    const auto found = section.sentences.find(b);
    if (found == section.sentences.end())
        return Fail((Numbered(12) + kBreak + kBreak + "Sentence " + SString(b) + " not found in " +
                     section.name)
                        .GetText());
    if (found->second != section.sentence) {
        StorePending(write, section);
        section.sentence = found->second;
        section.gathered = SString();
        section.paragraph = 0;
        section.allMissing = true;
    }
    if (c == section.paragraph) {
        if (!section.gathered.IsEmpty()) section.gathered.Append(kBreak);
    } else {
        section.paragraph = c;
        section.gathered.Append("\r\n\r\n");
    }
    const SString& text = record[kTextField];
    section.gathered.Append(text.IsEmpty() ? SString(kMissingLine) : text);
    if (!text.IsEmpty()) section.allMissing = false;
    return true;
}

void PCsvImport::StorePending(bool write, SECTION& section) {
    if (!section.sentence) return;
    SetLanguageText(section.sentence, "text", section.allMissing ? SString() : section.gathered,
                    write);
    section.sentence = nullptr;
}

bool PCsvImport::SetLanguageText(SJsonObj* item, const char* key, const SString& text, bool write) {
    if (!item) return false;
    const char* code = m_language->id.GetText();
    if (PeekLanguageText(ReadObj(item, key), code) ==
        std::string_view(text.GetText(), size_t(text.GetLength())))
        return false;
    if (write) item->GetObj(key)->SetString(code, text);
    return true;
}

PCsvImport::LINE PCsvImport::ReadLine() {
    m_line++;
    LINE line;
    const size_t size = m_bytes.size();
    if (m_position >= size) return line;
    const uint8_t* start = m_bytes.data() + m_position;
    const void* feed = std::memchr(start, '\n', size - m_position);
    size_t end = feed ? size_t(static_cast<const uint8_t*>(feed) - m_bytes.data()) : size;
    m_position = feed ? end + 1 : size;
    size_t length = end - size_t(start - m_bytes.data());
    if (length > 0 && feed && start[length - 1] == '\r') length--;
    if (length > size_t(kMaxLineLength)) {
        line.tooLong = true;
        length = kMaxLineLength;
    }
    if (!std::memchr(start, 0, length)) {
        line.text.SetN(reinterpret_cast<const char*>(start), int(length));
        return line;
    }
    // The zero byte, which no text holds, is left out as the file reader does.
    std::string kept;
    for (size_t i = 0; i < length; i++)
        if (start[i]) kept.push_back(char(start[i]));
    line.text = SString(std::move(kept));
    return line;
}

void PCsvImport::GiveBack(size_t position) {
    m_position = position;
    m_line--;
}

bool PCsvImport::Fail(const char* text) {
    m_host.ShowMessage(text);
    return false;
}

bool PCsvImport::FailAtLine(int number, const SString& line) {
    return Fail(
        (Numbered(number) + " at Line #" + SString(m_line) + kBreak + kBreak + line).GetText());
}
