#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "project/Forward.h"
#include "texts/TextForms.h"

struct LANGUAGE;

// Writes the dialog text CSV file of one language: every object, sub-object,
// door, label, timeline title and dialog sentence text beside its native text.
// Reads the document only.
class PCsvExport {
public:
    PCsvExport(const PProjectModel& project, const LANGUAGE& language);

    // One complete file into the stream; false without a stream.
    bool ExportTextsCsv(SStream* stream);
    // The records of the sentence, then of every sentence below it, in document
    // order; false without a stream or a sentence.
    bool WriteCsvSentences(SStream* stream, SJsonObj* sentence);

private:
    void WriteObjects(SStream& stream);
    void WriteScenes(SStream& stream);
    void WriteTimelines(SStream& stream);
    bool WriteDialogs(SStream& stream);
    // The records of one sentence alone.
    void AppendSentence(std::string& block, const SJsonObj& sentence);
    // The text of the object member in the file's and in the native language.
    std::string_view Text(const SJsonObj* item, const char* key) const;
    std::string_view Native(const SJsonObj* item, const char* key) const;

    const PProjectModel& m_project;
    const LANGUAGE& m_language;
    SString m_nativeCode;
    // Kept between sentences, so that their buffers are made once.
    std::string m_block;
    // A sentence's records begin alike: the empty Name and the ID up to the
    // paragraph, then after it the ID's closing quote and the Speaker field.
    std::string m_prefix;
    std::string m_speakerField;
    std::vector<TEXT_LINE> m_textLines;
    std::vector<TEXT_LINE> m_nativeLines;
};
