#include "texts/CsvFields.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

#include "texts/TextForms.h"

namespace {

constexpr char kPartSeparator = '|';
constexpr const char* kContinuation = "\r\n,,|,";

bool HasLineBreak(std::string_view text) {
    for (char c : text)
        if (c == '\r' || c == '\n') return true;
    return false;
}

// What a text asks of its field: doubled quotes, or the conversion (a byte beyond
// ASCII, a control byte, a line break among them, or one of the ASCII bytes that the
// conversions drop, replace or escape, as IsUnchangedByTildeConversions knows them).
// Texts are short: eight bytes are looked at at once, the last few padded with
// blanks, which ask for nothing.
struct TEXT_NEEDS {
    bool quote = false;
    bool convert = false;
};

constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr unsigned char kFirstPrintable = ' ';
constexpr unsigned char kDelete = 0x7F;

// Not zero when a byte of the word is the byte.
constexpr uint64_t FindByteIn(uint64_t word, unsigned char byte) {
    const uint64_t difference = word ^ (kEveryByte * byte);
    return (difference - kEveryByte) & ~difference & kHighBits;
}

// Not zero when a byte of the word is below the bound (at most 128).
constexpr uint64_t FindBelow(uint64_t word, unsigned char bound) {
    return (word - kEveryByte * bound) & ~word & kHighBits;
}

TEXT_NEEDS FindTextNeeds(std::string_view text) {
    uint64_t quote = 0;
    uint64_t convert = 0;
    auto look = [&](uint64_t word) {
        quote |= FindByteIn(word, '"');
        convert |= (word & kHighBits) | FindBelow(word, kFirstPrintable) |
                   FindByteIn(word, kDelete) | FindByteIn(word, '~') | FindByteIn(word, '`') |
                   FindByteIn(word, '<') | FindByteIn(word, '>');
    };
    size_t at = 0;
    for (; at + sizeof(uint64_t) <= text.size(); at += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        look(word);
    }
    char padded[sizeof(uint64_t)];
    std::memset(padded, ' ', sizeof padded);
    if (at < text.size()) std::memcpy(padded, text.data() + at, text.size() - at);
    uint64_t last;
    std::memcpy(&last, padded, sizeof last);
    look(last);
    return {quote != 0, convert != 0};
}

// The parts between the bars, where CR LF, CR and LF each count as a bar; an
// empty text has none.
std::vector<std::string_view> SplitAtBars(std::string_view text, std::string& storage) {
    std::vector<std::string_view> parts;
    if (text.empty()) return parts;
    if (HasLineBreak(text)) {
        storage.clear();
        for (size_t i = 0; i < text.size(); i++) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
            storage.push_back(text[i] == '\r' || text[i] == '\n' ? kPartSeparator : text[i]);
        }
        text = storage;
    }
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); i++) {
        if (i < text.size() && text[i] != kPartSeparator) continue;
        parts.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

} // namespace

void AppendQuoted(std::string& line, std::string_view text) {
    line.push_back('"');
    size_t from = 0;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '"') continue;
        line.append(text.data() + from, i + 1 - from);
        line.push_back('"');
        from = i + 1;
    }
    line.append(text.data() + from, text.size() - from);
    line.push_back('"');
}

void AppendText(std::string& line, std::string_view text) {
    const TEXT_NEEDS needs = FindTextNeeds(text);
    if (!needs.quote && !needs.convert) {
        line.push_back('"');
        line.append(text);
        line.push_back('"');
        return;
    }
    if (!needs.convert) {
        AppendQuoted(line, text);
        return;
    }
    SString source;
    source.SetN(text.data(), int(text.size()));
    SString utf8 = TildeToUtf8(source);
    utf8.ReplaceChar('\r', ' ');
    utf8.ReplaceChar('\n', ' ');
    AppendQuoted(line, std::string_view(utf8.GetText(), size_t(utf8.GetLength())));
}

void AppendName(std::string& line, std::string_view name, bool quoted) {
    if (name.empty()) return;
    std::string single(name);
    bool special = quoted;
    for (char& c : single) {
        if (c == '\r' || c == '\n') c = ' ';
        special |= c == ',' || c == '"';
    }
    if (special)
        AppendQuoted(line, single);
    else
        line.append(single);
}

void AppendNumber(std::string& line, int number) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    line.append(digits, result.ptr);
}

void AppendCsvLine(std::string& block, int a, int b, int c, std::string_view name,
                   std::string_view text, std::string_view reference) {
    std::string textStorage, referenceStorage;
    const auto texts = SplitAtBars(text, textStorage);
    const auto references = SplitAtBars(reference, referenceStorage);
    const size_t count = std::max(texts.size(), references.size());
    for (size_t i = 0; i < count; i++) {
        if (i == 0) {
            block.append(",\"");
            AppendNumber(block, a);
            block.push_back(',');
            AppendNumber(block, b);
            block.push_back(',');
            AppendNumber(block, c);
            block.append("\",");
            AppendName(block, name, /*quoted=*/true);
            block.push_back(',');
        } else {
            block.append(kContinuation);
        }
        if (i < texts.size()) AppendText(block, texts[i]);
        block.push_back(',');
        if (i < references.size()) AppendText(block, references[i]);
    }
    block.append("\r\n");
}

SString MakeCsvLine(int a, int b, int c, const SString& name, const SString& text,
                    const SString& reference) {
    std::string line;
    AppendCsvLine(line, a, b, c, std::string_view(name.GetText(), size_t(name.GetLength())),
                  std::string_view(text.GetText(), size_t(text.GetLength())),
                  std::string_view(reference.GetText(), size_t(reference.GetLength())));
    return SString(std::move(line));
}
