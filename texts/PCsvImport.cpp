#include "texts/PCsvImport.h"

#include <algorithm>
#include <cstring>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "core/io/SStream.h"
#include "core/io/TildeText.h"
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
constexpr int kQuotedLength = 200;
constexpr const char* kEllipsis = "\x85";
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
bool CutFields(SString& line, SStringArray& fields) {
    fields.DeleteAll();
    SStringParser parser(std::move(line));
    const bool whole =
        parser.Split(",", SStringParser::Quotes | SStringParser::Unquote, &fields) >= 0;
    line = std::move(static_cast<SString&>(parser));
    return whole;
}

// The three numbers of an ID: each the leading number of its part between commas,
// 0 for a missing or non-numeric one.
void ParseId(const char* id, int numbers[3]) {
    const char* part = id;
    for (int i = 0; i < 3; i++) {
        numbers[i] = part ? ParseInt(part) : 0;
        if (part) part = std::strchr(part, ',');
        if (part) part++;
    }
}

std::string_view ViewOf(const SString& text) {
    return std::string_view(text.GetText(), size_t(text.GetLength()));
}

// A field beyond the third as the document holds texts, 8-bit on one line,
// appended to the text.
void AppendDecoded(std::string& text, const SString& field) {
    const bool plain = IsUnchangedByTildeConversions(ViewOf(field));
    const SString decoded = plain ? SString() : Utf8ToTilde(field);
    const SString& source = plain ? field : decoded;
    const char* bytes = source.GetText();
    for (int start = 0, i = 0; i <= source.GetLength(); i++) {
        if (i < source.GetLength() && bytes[i] != '\r' && bytes[i] != '\n') continue;
        text.append(bytes + start, size_t(i - start));
        start = i + 1;
    }
}

SString Numbered(int error) {
    return SString("Error #") + SString(error);
}

// What a message quotes of the file: at most what a message box shows, cut with an
// ellipsis.
SString Quoted(const SString& text) {
    if (text.GetLength() <= kQuotedLength) return text;
    return text.Left(kQuotedLength) + kEllipsis;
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
    // Every line may start a record; the kept texts are at most the file's bytes
    // and a zero byte a field.
    const size_t lines = size_t(std::count(m_bytes.begin(), m_bytes.end(), uint8_t('\n'))) + 1;
    m_reads.clear();
    m_reads.reserve(lines);
    m_replay = 0;
    m_kept.clear();
    m_kept.reserve(m_bytes.size() + lines * kRecordFields);
    m_cutStart = SIZE_MAX;
    const uint8_t bom[] = {0xEF, 0xBB, 0xBF};
    if (m_bytes.size() < sizeof bom || std::memcmp(m_bytes.data(), bom, sizeof bom) != 0)
        return Fail(kNotUtf8);
    m_position = sizeof bom;
    LINE header = ReadLine();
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
    m_replay = 0;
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
    if (m_replay < m_reads.size() && m_reads[m_replay].start == start) {
        const READ& read = m_reads[m_replay++];
        record = ViewsOf(read);
        m_position = read.next;
        m_line = read.line;
        return true;
    }
    LINE line = ReadLine();
    if (line.text.IsEmpty() || line.text.Equals(kPaddedBlankLine)) return false;
    const SStringArray* fields = CutLine(start, line, m_fields);
    if (!fields) {
        error = true;
        return FailAtLine(kErrorRecordQuotes, line.text);
    }
    m_text.clear();
    m_reference.clear();
    AppendDecoded(m_text, fields->GetAt(kTextField));
    AppendDecoded(m_reference, fields->GetAt(kReferenceField));
    READ read;
    read.start = uint32_t(start);
    // The first three fields are kept before looking ahead cuts over them.
    Keep(read, *fields);
    while (!IsEnd()) {
        const size_t at = m_position;
        LINE next = ReadLine();
        if (next.text.IsEmpty() || next.text.Equals(kPaddedBlankLine)) {
            GiveBack(at);
            break;
        }
        if (next.tooLong || !CutFields(next.text, m_cutFields)) {
            error = true;
            return FailAtLine(kErrorNextLineQuotes, next.text);
        }
        if (m_cutFields.GetCount() != kRecordFields ||
            !m_cutFields.GetAt(kSubField).Equals(kContinuationSub)) {
            GiveBack(at);
            m_cutStart = at;
            break;
        }
        m_text.push_back('|');
        AppendDecoded(m_text, m_cutFields.GetAt(kTextField));
        m_reference.push_back('|');
        AppendDecoded(m_reference, m_cutFields.GetAt(kReferenceField));
    }
    for (int i = kTextField; i < kRecordFields; i++) {
        const std::string& text = i == kTextField ? m_text : m_reference;
        read.offsets[size_t(i)] = uint32_t(m_kept.size());
        read.lengths[size_t(i)] = uint32_t(text.size());
        m_kept.append(text);
        m_kept.push_back(0);
    }
    read.next = uint32_t(m_position);
    read.line = m_line;
    m_reads.push_back(read);
    m_replay = m_reads.size();
    record = ViewsOf(read);
    return true;
}

void PCsvImport::Keep(READ& read, const SStringArray& fields) {
    for (int i = 0; i < kTextField; i++) {
        const SString& field = fields.GetAt(i);
        read.offsets[size_t(i)] = uint32_t(m_kept.size());
        read.lengths[size_t(i)] = uint32_t(field.GetLength());
        m_kept.append(field.GetText(), size_t(field.GetLength()));
        m_kept.push_back(0);
    }
}

PCsvImport::RECORD PCsvImport::ViewsOf(const READ& read) const {
    RECORD record;
    for (size_t i = 0; i < record.size(); i++)
        record[i] = std::string_view(m_kept.data() + read.offsets[i], read.lengths[i]);
    return record;
}

const SStringArray* PCsvImport::CutLine(size_t start, LINE& line, SStringArray& fields) {
    if (start == m_cutStart) {
        m_cutStart = SIZE_MAX;
        return &m_cutFields;
    }
    return !line.tooLong && CutFields(line.text, fields) ? &fields : nullptr;
}

bool PCsvImport::ReadRecord(bool write, KIND kind, SECTION& section, const RECORD& record) {
    const std::string_view name = record[kNameField];
    if (!name.empty()) {
        StorePending(write, section);
        if (!OpenItem(section, name, kind)) return false;
    }
    if (!section.item) return Fail((Numbered(5) + kBreak + kBreak + "No data").GetText());
    const std::string_view id = record[kIdField];
    if (id.empty()) return true;
    int numbers[3];
    ParseId(id.data(), numbers);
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

bool PCsvImport::OpenItem(SECTION& section, std::string_view name, KIND kind) {
    SJsonObj* asset = m_project.FindAsset(name.data());
    const int wanted = kind == KIND::Objects   ? kAssetObject
                       : kind == KIND::Dialogs ? kAssetDialog
                                               : kAssetScene;
    if (!asset || GetAssetKindOfName(name.data()) != wanted)
        return Fail((Numbered(4) + kBreak + kBreak + Quoted(name.data())).GetText());
    section = SECTION();
    section.item = asset;
    section.name = name.data();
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
    const std::string_view text = record[kTextField];
    if (a == 0) {
        SJsonObj* object = ReadObj(section.item, "object");
        if (!object && write && !text.empty()) object = section.item->GetObj("object");
        SetLanguageText(object, "title", text, write);
        return true;
    }
    if (a != 1) return true;
    const std::string_view subName = record[kSubField];
    SJsonArray* subs = ReadArray(section.item, "subs");
    for (int i = 0; i < CountOf(subs); i++) {
        SJsonObj* sub = ReadObjAt(subs, i);
        if (!sub || ViewOf(ReadString(sub, "name")) != subName) continue;
        SetLanguageText(sub, "title", text, write);
        return true;
    }
    return Fail(
        (Numbered(6) + kBreak + kBreak + Quoted(subName.data()) + " not found in " + section.name)
            .GetText());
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
    const std::string_view text = record[kTextField];
    section.gathered.Append(text.empty() ? kMissingLine : text.data());
    if (!text.empty()) section.allMissing = false;
    return true;
}

void PCsvImport::StorePending(bool write, SECTION& section) {
    if (!section.sentence) return;
    SetLanguageText(section.sentence, "text",
                    section.allMissing ? std::string_view() : ViewOf(section.gathered), write);
    section.sentence = nullptr;
}

bool PCsvImport::SetLanguageText(SJsonObj* item, const char* key, std::string_view text,
                                 bool write) {
    if (!item) return false;
    const char* code = m_language->id.GetText();
    if (PeekLanguageText(ReadObj(item, key), code) == text) return false;
    if (write) {
        SString stored;
        stored.SetN(text.data(), int(text.size()));
        item->GetObj(key)->SetString(code, stored);
    }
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
    return Fail((Numbered(number) + " at Line #" + SString(m_line) + kBreak + kBreak + Quoted(line))
                    .GetText());
}
