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
// Sixteen bytes are looked at at once; a byte looked at twice changes nothing.
struct TEXT_NEEDS {
    bool quote = false;
    bool convert = false;
};

using Chunk = signed char __attribute__((vector_size(16)));
using ChunkWords = uint64_t __attribute__((vector_size(16)));
constexpr signed char kFirstPrintable = ' ';
constexpr signed char kDelete = 0x7F;
// Blanks ask for nothing.
constexpr uint64_t kBlanks = 0x2020202020202020ull;

template <class T> T LoadAt(const char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// A text shorter than a chunk, read in whole loads that may overlap and padded with
// blanks: a chunk put together in memory byte by byte would stall the load that
// takes it.
Chunk LoadShortText(const char* bytes, size_t size) {
    uint64_t low = kBlanks, high = kBlanks;
    if (size >= 8) {
        low = LoadAt<uint64_t>(bytes);
        high = LoadAt<uint64_t>(bytes + size - 8);
    } else if (size >= 4) {
        low = LoadAt<uint32_t>(bytes) | uint64_t(LoadAt<uint32_t>(bytes + size - 4)) << 32;
    } else if (size > 0) {
        low = kBlanks << 24 | uint64_t(uint8_t(bytes[0])) |
              uint64_t(uint8_t(bytes[size / 2])) << 8 | uint64_t(uint8_t(bytes[size - 1])) << 16;
    }
    const ChunkWords words = {low, high};
    Chunk chunk;
    std::memcpy(&chunk, &words, sizeof chunk);
    return chunk;
}

bool HasAnyByte(Chunk found) {
    ChunkWords words;
    std::memcpy(&words, &found, sizeof words);
    return (words[0] | words[1]) != 0;
}

TEXT_NEEDS FindTextNeeds(std::string_view text) {
    Chunk quote{};
    Chunk convert{};
    auto look = [&](Chunk bytes) {
        quote |= bytes == '"';
        // Taken as signed, a byte beyond ASCII is below the first printable too.
        convert |= (bytes < kFirstPrintable) | (bytes == kDelete) | (bytes == '~') |
                   (bytes == '`') | (bytes == '<') | (bytes == '>');
    };
    const size_t size = text.size();
    if (size < sizeof(Chunk)) {
        look(LoadShortText(text.data(), size));
    } else {
        size_t at = 0;
        for (; at + sizeof(Chunk) <= size; at += sizeof(Chunk))
            look(LoadAt<Chunk>(text.data() + at));
        // The last chunk ends with the text, over bytes already looked at.
        if (at < size) look(LoadAt<Chunk>(text.data() + size - sizeof(Chunk)));
    }
    return {HasAnyByte(quote), HasAnyByte(convert)};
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

// The first double quote in [from, end), or null.
const char* FindQuote(const char* from, const char* end) {
    return static_cast<const char*>(std::memchr(from, '"', size_t(end - from)));
}

} // namespace

void AppendQuoted(std::string& line, std::string_view text) {
    // Room for a field of quotes alone made at once and cut to the field after:
    // appending it piece by piece costs a call and a check a piece.
    const size_t start = line.size();
    line.resize(start + 2 * text.size() + 2);
    char* out = line.data() + start;
    *out++ = '"';
    const char* from = text.data();
    const char* end = from + text.size();
    for (const char* quote; (quote = FindQuote(from, end)); from = quote + 1) {
        const size_t run = size_t(quote + 1 - from);
        std::memcpy(out, from, run);
        out += run;
        *out++ = '"';
    }
    std::memcpy(out, from, size_t(end - from));
    out += end - from;
    *out++ = '"';
    line.resize(size_t(out - line.data()));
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
    // The paragraph of a line, most often.
    if (unsigned(number) < 10) {
        line.push_back(char('0' + number));
        return;
    }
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
