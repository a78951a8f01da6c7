#pragma once
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/Forward.h"
#include "core/text/SString.h"
#include "project/Forward.h"

struct LANGUAGE;

// Writes the dialog script of one language as an HTML page: the timeline titles
// of every scene, every dialog's sentences in reading order with their speakers
// and voice file names, and the words each speaker says. Reads the document only;
// every text placed in the page is escaped.
class PDialogsHtml {
public:
    PDialogsHtml(const PProjectModel& project, const LANGUAGE& language);

    // The whole page into the stream; false without a stream.
    bool ExportDialogsHtml(SStream* stream);
    // The row of a timeline; false without a stream or a timeline.
    bool WriteHtmlTitles(SStream* stream, const SJsonObj* timeline) const;
    // The row of the sentence, when it has one, then those of every sentence
    // below it, in reading order; each speaker's words are added to the tally,
    // whose entries carry their count in tag 0. False without a stream or a sentence.
    bool WriteHtmlSentences(SStream* stream, SJsonObj* sentence, SStringArray& tally) const;

private:
    void WriteSentence(SStream& stream, const SJsonObj& sentence, SStringArray& tally) const;
    // Each "[O_NAME]" of an existing object as the object's title in the language.
    SString ReplaceObjectReferences(const SString& text) const;
    SString Text(const SJsonObj* item, const char* key) const;

    const PProjectModel& m_project;
    const LANGUAGE& m_language;
};
