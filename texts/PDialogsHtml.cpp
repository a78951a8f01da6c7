#include "texts/PDialogsHtml.h"

#include <vector>

#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SStream.h"
#include "core/text/SStringArray.h"
#include "dialog/BoxWalk.h"
#include "dialog/DialogBox.h"
#include "project/AssetNames.h"
#include "project/DocumentReads.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "texts/TextForms.h"

namespace {

constexpr const char* kHead[] = {
    "<html>",
    "<head><meta charset=\"utf-8\"><style type=\"text/css\">td { font-size: 12pt; }</style></head>",
    "<body face=\"Verdana\"><font style=\"font-size: 10pt\">",
};
constexpr const char* kTable = "<table border=\"0\" cellspacing=\"4\" cellpadding=\"4\">";
constexpr const char* kRowStart = "<tr><td valign=\"top\">";
constexpr const char* kCellBreak = "</td><td valign=\"top\">";
constexpr const char* kRowEnd = "</td></tr>";
constexpr const char* kDash = "\xE2\x80\x94&nbsp;";
constexpr const char* kChoiceSpeaker = "CHOICE";
constexpr const char* kMissingSpeaker = "***MISSING***";
constexpr int kWordsTag = 0;

SString Heading(const SString& uid) {
    return SString("<font style=\"font-size: 16pt\"><strong>") + EscapeHtml(uid) +
           "</strong></font><br><hr>";
}

// The entry of the label in the tally, made with no words when missing.
SString& TallyEntry(SStringArray& tally, const SString& label) {
    int at = tally.FindSorted(label.GetText());
    if (at < 0) at = tally.AddSorted(label.GetText());
    return *tally[at];
}

} // namespace

PDialogsHtml::PDialogsHtml(const PProjectModel& project, const LANGUAGE& language)
    : m_project(project), m_language(language) {}

SString PDialogsHtml::Text(const SJsonObj* item, const char* key) const {
    return ReadLanguageText(ReadObj(item, key), m_language.id.GetText());
}

bool PDialogsHtml::ExportDialogsHtml(SStream* stream) {
    if (!stream) return false;
    for (const char* line : kHead)
        stream->WriteLine(line);
    const SJsonObj* game = ReadObj(ReadObj(&m_project.GetProjectDocument(), "project"), "game");
    SString title("<center><font style=\"font-size: 20pt\"><strong>");
    title.Append(EscapeHtml(ReadString(game, "name").ToUtf8()));
    title.Append(" - ");
    title.Append(EscapeHtml(m_language.key));
    title.Append("</strong></font><br><font style=\"font-size: 16pt\"><strong>");
    title.Append(EscapeHtml(ReadString(game, "author").ToUtf8()));
    title.Append("</strong></font></center><br><br><br>");
    stream->WriteLine(title.GetText());
    SArray<SJsonObj*> scenes;
    m_project.ListAssetsSorted(scenes, "S");
    for (int i = 0; i < scenes.GetCount(); i++) {
        stream->WriteLine(Heading(ReadString(scenes[i], "uid")).GetText());
        stream->WriteLine(kTable);
        const SJsonArray* timelines = ReadArray(scenes[i], "timelines");
        for (int k = 0; k < CountOf(timelines); k++)
            if (const SJsonObj* timeline = ReadObjAt(timelines, k))
                WriteHtmlTitles(stream, timeline);
        stream->WriteLine("</table>");
    }
    SStringArray tally;
    SArray<SJsonObj*> dialogs;
    m_project.ListAssetsSorted(dialogs, "D");
    for (int i = 0; i < dialogs.GetCount(); i++) {
        stream->WriteLine(Heading(ReadString(dialogs[i], "uid")).GetText());
        stream->WriteLine(kTable);
        if (SJsonObj* root = ReadObj(ReadObj(dialogs[i], "dialog"), "sentence"))
            WriteHtmlSentences(stream, root, tally);
        stream->WriteLine("</table>");
    }
    stream->WriteLine("<br>");
    int total = 0;
    for (int i = 0; i < tally.GetCount(); i++) {
        const SString& entry = tally.GetAt(i);
        total += entry.GetTag(kWordsTag);
        stream->WriteLine((SString("<strong>") + EscapeHtml(entry) + "</strong> has " +
                           SString::FromIntGrouped(entry.GetTag(kWordsTag)) + " words.<br>")
                              .GetText());
    }
    stream->WriteLine(
        (SString("<br>THE GAME HAS ") + SString::FromIntGrouped(total) + " WORDS.<br>").GetText());
    stream->WriteLine("</body></html>");
    return true;
}

bool PDialogsHtml::WriteHtmlTitles(SStream* stream, const SJsonObj* timeline) const {
    if (!stream || !timeline) return false;
    SString row(kRowStart);
    row.Append(EscapeHtml(ReadString(timeline, "name")));
    row.Append(kCellBreak);
    const SJsonArray* titles = ReadArray(timeline, "titles");
    for (int i = 0; i < CountOf(titles); i++) {
        if (i > 0) row.Append("<br>");
        row.Append(kDash);
        row.Append(EscapeHtml(TildeToUtf8(Text(ReadObjAt(titles, i), "text"))));
    }
    row.Append(kRowEnd);
    stream->WriteLine(row.GetText());
    return true;
}

bool PDialogsHtml::WriteHtmlSentences(SStream* stream, SJsonObj* sentence,
                                      SStringArray& tally) const {
    if (!stream || !sentence) return false;
    WriteSentence(*stream, *sentence, tally);
    WalkBoxes(sentence, [&](SJsonObj* box, const BOX_PLACE&) {
        WriteSentence(*stream, *box, tally);
        return true;
    });
    return true;
}

void PDialogsHtml::WriteSentence(SStream& stream, const SJsonObj& sentence,
                                 SStringArray& tally) const {
    const int id = GetBoxId(&sentence);
    SString label =
        IsChoiceBox(&sentence) ? SString(kChoiceSpeaker) : ReadString(&sentence, "speaker");
    if (label.IsEmpty()) label = kMissingSpeaker;
    SString& entry = TallyEntry(tally, label);
    if (id == 0) return;
    const SString stored = Text(&sentence, "text");
    std::string prepared;
    PrepareSentenceText(std::string_view(stored.GetText(), size_t(stored.GetLength())), prepared);
    SString text(std::move(prepared));
    text.ReplaceChar('\n', ' ');
    text.ReplaceChar(kParagraphMark, '\n');
    const SString replaced = ReplaceObjectReferences(text);
    std::vector<TEXT_LINE> cut;
    CutPreparedLines(std::string_view(replaced.GetText(), size_t(replaced.GetLength())), cut);
    if (cut.empty()) return;
    std::vector<SString> lines;
    for (const TEXT_LINE& line : cut)
        lines.emplace_back(std::string(line.text));
    const bool unspoken = ReadBool(&sentence, "doNotSay");
    const SString code = EscapeHtml(m_language.id.Upper());
    SString row(kRowStart);
    row.Append(EscapeHtml(label));
    row.Append(kCellBreak);
    for (size_t i = 0; i < lines.size(); i++) {
        if (i > 0) row.Append("<br>");
        row.Append(kDash);
        const SString line = EscapeHtml(TildeToUtf8(lines[i]));
        if (unspoken) {
            row.Append("<font color=\"gray\"><em>");
            row.Append(line);
            row.Append("</em></font>");
        } else {
            row.Append(line);
            row.Append(" <font color=\"gray\">[");
            row.Append(code);
            row.Append("_");
            row.Append(SString(id));
            if (i > 0) row.Append(SString("_") + SString(int(i)));
            row.Append(".ogg]</font>");
        }
        entry.SetTag(kWordsTag, entry.GetTag(kWordsTag) + lines[i].CountWords());
    }
    row.Append(kRowEnd);
    stream.WriteLine(row.GetText());
}

SString PDialogsHtml::ReplaceObjectReferences(const SString& text) const {
    SString out = text;
    int from = 0;
    for (;;) {
        const int open = out.FindChar('[', from);
        if (open < 0) break;
        const int close = out.FindChar(']', open + 1);
        if (close < 0) break;
        const SString name = out.Mid(open + 1, close - open - 1);
        const SJsonObj* object = GetAssetKindOfName(name.GetText()) == kAssetObject
                                     ? m_project.FindAsset(name.GetText())
                                     : nullptr;
        if (!object) {
            from = close + 1;
            continue;
        }
        const SString title = Text(ReadObj(object, "object"), "title");
        out.ReplaceRange(title.GetText(), open, close + 1);
        from = open + title.GetLength();
    }
    return out;
}
