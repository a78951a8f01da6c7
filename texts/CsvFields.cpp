#include "texts/CsvFields.h"

#include <algorithm>
#include <vector>

#include "texts/TextForms.h"

namespace {

constexpr char kPartSeparator = '|';
constexpr const char* kContinuation = "\r\n,,|,";

// CR LF, CR and LF each as one bar.
SString BreaksAsBars(const SString& text) {
    if (text.FindChar('\r') < 0 && text.FindChar('\n') < 0) return text;
    SString out = text;
    out.Replace("\r\n", "|", /*wholeWord=*/false);
    out.ReplaceChar('\r', kPartSeparator);
    out.ReplaceChar('\n', kPartSeparator);
    return out;
}

void AppendId(SString& line, int a, int b, int c) {
    line.Append(",\"");
    line.Append(SString(a));
    line.Append(",");
    line.Append(SString(b));
    line.Append(",");
    line.Append(SString(c));
    line.Append("\",");
}

} // namespace

void AppendQuoted(SString& line, const SString& text) {
    line.Append("\"");
    if (text.FindChar('"') < 0) {
        line.Append(text);
    } else {
        SString doubled = text;
        doubled.Replace("\"", "\"\"", /*wholeWord=*/false);
        line.Append(doubled);
    }
    line.Append("\"");
}

void AppendText(SString& line, const SString& text) {
    SString utf8 = TildeToUtf8(text);
    utf8.ReplaceChar('\r', ' ');
    utf8.ReplaceChar('\n', ' ');
    AppendQuoted(line, utf8);
}

void AppendName(SString& line, const SString& name, bool quoted) {
    if (name.IsEmpty()) return;
    SString single = name;
    single.ReplaceChar('\r', ' ');
    single.ReplaceChar('\n', ' ');
    if (quoted || single.FindChar(',') >= 0 || single.FindChar('"') >= 0)
        AppendQuoted(line, single);
    else
        line.Append(single);
}

SString MakeCsvLine(int a, int b, int c, const SString& name, const SString& text,
                    const SString& reference) {
    const std::vector<SString> texts = SplitParts(BreaksAsBars(text), kPartSeparator);
    const std::vector<SString> references = SplitParts(BreaksAsBars(reference), kPartSeparator);
    const size_t count = std::max(texts.size(), references.size());
    SString line;
    for (size_t i = 0; i < count; i++) {
        if (i == 0) {
            AppendId(line, a, b, c);
            AppendName(line, name, /*quoted=*/true);
            line.Append(",");
        } else {
            line.Append(kContinuation);
        }
        if (i < texts.size()) AppendText(line, texts[i]);
        line.Append(",");
        if (i < references.size()) AppendText(line, references[i]);
    }
    line.Append("\r\n");
    return line;
}
