#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "project/Forward.h"
#include "texts/Forward.h"

struct LANGUAGE;

// Reads a dialog text CSV file back into the project: a check pass that looks up
// every addressed item and stores nothing, then, only when it met no error, a
// write pass that stores each text that differs. An error is told with its
// number and line, and leaves the document as it was.
class PCsvImport {
public:
    // A longer line is refused as one that ends inside quotes.
    static constexpr int kMaxLineLength = 1 << 20;

    PCsvImport(PProjectModel& project, PTextsHost& host);

    // Opens the file, closes the asset pages and imports; on success marks the
    // project modified and repaints.
    bool ImportTextsCsv(const char* path);
    // The byte-order mark, the header, then both passes over the rest.
    bool ImportCsvFile(SStream& stream);

private:
    // Name, ID, Sub, the text and its reference, as the reader delivers them: views
    // of texts that end with a zero byte, valid until the next record is read.
    static constexpr int kRecordFields = 5;
    using RECORD = std::array<std::string_view, kRecordFields>;
    struct LINE {
        SString text;
        bool tooLong = false;
    };
    // The state of the section being read.
    struct SECTION {
        SJsonObj* item = nullptr;
        SString name;
        SJsonObj* timeline = nullptr;
        SJsonObj* sentence = nullptr;
        SString gathered;
        int paragraph = 0;
        bool allMissing = true;
        // The dialog's sentences by id, the first in document order of each.
        std::unordered_map<int, SJsonObj*> sentences;
    };
    // A record the check pass read, for the write pass: the position of its first
    // line, where its fields lie in the kept texts, the position after it and the
    // number of its last line.
    struct READ {
        uint32_t start = 0;
        std::array<uint32_t, kRecordFields> offsets = {};
        std::array<uint32_t, kRecordFields> lengths = {};
        uint32_t next = 0;
        int line = 0;
    };
    enum class KIND { Objects, Scenes, Timelines, Dialogs };

    bool ImportCsvLines(bool write);
    bool ReadSection(bool write, const char* name, KIND kind);
    // One record with its continuation lines into the record; false at the end of
    // the section, or with error set after a reported error.
    bool ReadCsvLine(bool& error, RECORD& record);
    // The fields of the line that starts at the position, cut into the array unless
    // looking ahead cut them; null when the line ends inside quotes.
    const SStringArray* CutLine(size_t start, LINE& line, SStringArray& fields);
    // Keeps the record's first three fields for the write pass.
    void Keep(READ& read, const SStringArray& fields);
    RECORD ViewsOf(const READ& read) const;
    bool ReadRecord(bool write, KIND kind, SECTION& section, const RECORD& record);
    bool ReadObjectRecord(bool write, SECTION& section, const RECORD& record, int a);
    bool ReadSceneRecord(bool write, SECTION& section, const RECORD& record, int a, int b, int c);
    bool ReadTimelineRecord(bool write, SECTION& section, const RECORD& record, int a, int b);
    bool ReadSentenceRecord(bool write, SECTION& section, const RECORD& record, int b, int c);
    // Makes the asset of the name the current item; false after telling why not.
    bool OpenItem(SECTION& section, std::string_view name, KIND kind);
    // Stores the gathered text of the pending sentence.
    void StorePending(bool write, SECTION& section);
    // Stores the text into the member text object of the item when it differs;
    // true when it differed.
    bool SetLanguageText(SJsonObj* item, const char* key, std::string_view text, bool write);

    // Lines of the file read into memory.
    LINE ReadLine();
    void GiveBack(size_t position);
    bool IsEnd() const { return m_position >= m_bytes.size(); }
    bool Fail(const char* text);
    bool FailAtLine(int number, const SString& line);

    PProjectModel& m_project;
    PTextsHost& m_host;
    const LANGUAGE* m_language = nullptr;
    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    int m_line = -1;
    // The records of the check pass in their order, the next to replay, and the
    // texts of their fields, each followed by a zero byte.
    std::vector<READ> m_reads;
    size_t m_replay = 0;
    std::string m_kept;
    // The text and reference of the record being read, continuations joined.
    std::string m_text;
    std::string m_reference;
    // The line last cut while looking ahead and given back, read next as a record.
    size_t m_cutStart = SIZE_MAX;
    SStringArray m_cutFields;
    SStringArray m_fields;
};
