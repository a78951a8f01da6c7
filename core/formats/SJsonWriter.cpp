#include "core/formats/SJsonWriter.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonParser.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SStream.h"
#include "core/text/JsonEscapes.h"
#include "platform/AtomicFileWriter.h"

namespace {

// The bytes of a word that may need an escape, as bit 7 of each: a quotation
// mark, a backslash or a byte below 0x0E (the escaped control bytes are among
// those). Bits above the lowest one may be false; the lowest is exact.
uint64_t MayNeedEscape(uint64_t word) {
    constexpr uint64_t Ones = 0x0101010101010101u;
    constexpr uint64_t Highs = 0x8080808080808080u;
    auto zeros = [](uint64_t x) { return (x - Ones) & ~x & Highs; };
    return zeros(word ^ (Ones * '"')) | zeros(word ^ (Ones * '\\')) |
           ((word - Ones * 0x0E) & ~word & Highs);
}

bool IsLeftOut(const SJsonItem& item, uint32_t flags) {
    return (flags & SJsonItem::SkipEmpty) && item.IsEmpty(flags & SJsonItem::DeepEmpty);
}

} // namespace

SJsonWriter::SJsonWriter(SStream* stream)
    : m_stream(stream), m_buffer(std::make_unique_for_overwrite<char[]>(BufferSize)) {}

SJsonWriter::SJsonWriter(SString* text)
    : m_text(text), m_buffer(std::make_unique_for_overwrite<char[]>(BufferSize)) {}

SJsonWriter::SJsonWriter(platform::AtomicFileWriter* file)
    : m_file(file), m_buffer(std::make_unique_for_overwrite<char[]>(BufferSize)) {}

SJsonWriter::~SJsonWriter() = default;

bool SJsonWriter::Finish() {
    Flush();
    return !m_failed;
}

void SJsonWriter::Flush() {
    if (m_used == 0) return;
    if (m_stream) {
        if (m_stream->WriteData(m_buffer.get(), m_used) != m_used) m_failed = true;
    } else if (m_file) {
        if (!m_file->Write(m_buffer.get(), size_t(m_used))) m_failed = true;
    } else if (m_text) {
        int length = m_text->GetLength();
        m_text->Resize(length + m_used, /*keep=*/true);
        memcpy(m_text->GetBuffer() + length, m_buffer.get(), size_t(m_used));
    }
    m_used = 0;
}

char* SJsonWriter::Reserve(int n) {
    if (m_used + n > BufferSize) Flush();
    return m_buffer.get() + m_used;
}

void SJsonWriter::Put(const char* text, int n) {
    while (n > 0) {
        int piece = n < BufferSize ? n : BufferSize;
        memcpy(Reserve(piece), text, size_t(piece));
        m_used += piece;
        text += piece;
        n -= piece;
    }
}

bool SJsonWriter::Write(const SJsonItem& item, int indent, uint32_t flags) {
    if (item.GetDepth(SJsonParser::MaxDepth) > SJsonParser::MaxDepth) {
        m_failed = true;
        return false;
    }
    WriteItem(item, indent, flags);
    return true;
}

void SJsonWriter::WriteItem(const SJsonItem& item, int indent, uint32_t flags) {
    if (const SJsonObj* obj = SJsonItem::AsObj(&item))
        WriteObj(*obj, indent, flags);
    else if (const SJsonArray* array = SJsonItem::AsArray(&item))
        WriteArray(*array, indent, flags);
    else
        WriteValue(*SJsonItem::AsValue(&item));
}

void SJsonWriter::PutLine(const char* text, int tabs) {
    Put(text, int(strlen(text)));
    // In pieces: a deep or wide indent may not fit the buffer at once.
    while (tabs > 0) {
        int piece = tabs < BufferSize ? tabs : BufferSize;
        memset(Reserve(piece), '\t', size_t(piece));
        m_used += piece;
        tabs -= piece;
    }
}

// What follows a member or element: a comma before the next one and, in the
// line layouts, the line end and the next line's TABs.
void SJsonWriter::EndEntry(bool isLast, int indent) {
    if (indent >= 0)
        PutLine(isLast ? "\r\n" : ",\r\n", isLast ? indent - 1 : indent);
    else if (!isLast)
        Put(',');
}

void SJsonWriter::WriteObj(const SJsonObj& obj, int indent, uint32_t flags) {
    int last = obj.GetCount() - 1;
    if (flags & SJsonItem::SkipEmpty)
        while (last >= 0 && IsLeftOut(*obj.GetItemAt(last), flags))
            last--;
    if (last < 0) {
        Put("{}", 2);
        return;
    }
    if (indent < 0)
        Put('{');
    else
        PutLine("{\r\n", indent);
    int inner = indent > 0 ? indent + 1 : indent;
    for (int p = 0; p <= last; p++) {
        const SJsonItem& member = *obj.GetItemAt(p);
        // The items lie apart in memory: fetching the next one hides the wait.
        if (p < last) __builtin_prefetch(obj.GetItemAt(p + 1));
        if (p < last && IsLeftOut(member, flags)) continue;
        WriteQuoted(obj.GetKeyAt(p), obj.GetKeyLength(p));
        if (indent < 0)
            Put(':');
        else
            Put(": ", 2);
        WriteItem(member, inner, flags);
        EndEntry(p == last, indent);
    }
    Put('}');
}

void SJsonWriter::WriteArray(const SJsonArray& array, int indent, uint32_t flags) {
    if (indent < 0)
        Put('[');
    else
        PutLine("[\r\n", indent);
    int inner = indent > 0 ? indent + 1 : indent;
    int last = array.GetCount() - 1;
    for (int i = 0; i <= last; i++) {
        if (i < last) __builtin_prefetch(array.GetItemAt(i + 1));
        WriteItem(*array.GetItemAt(i), inner, flags);
        EndEntry(i == last, indent);
    }
    Put(']');
}

void SJsonWriter::WriteValue(const SJsonValue& value) {
    if (value.GetType() == SJsonValue::TypeString) {
        const SString& text = value.PeekString();
        WriteQuoted(text.GetText(), text.GetLength());
        return;
    }
    float number = value.GetFloat();
    if (value.GetType() == SJsonValue::TypeFloat && !std::isfinite(number)) {
        // The parser reads no infinity or NaN: an infinity goes out as a number
        // beyond the float range, which reads back as that infinity, a NaN as 0.0.
        const char* text = std::isnan(number) ? "0.0"
                           : number > 0       ? "1000000000000000000000000000000000000000.0"
                                              : "-1000000000000000000000000000000000000000.0";
        Put(text, int(strlen(text)));
        return;
    }
    char* out = Reserve(SJsonValue::FormatBufferSize);
    m_used += value.FormatNumber(out);
}

void SJsonWriter::WriteQuoted(const char* text, int length) {
    Put('"');
    // Pieces small enough that their escaped form always fits the buffer.
    constexpr int Piece = BufferSize / 2;
    while (length > 0) {
        int n = length < Piece ? length : Piece;
        char* out = Reserve(2 * n);
        char* start = out;
        for (int i = 0; i < n;) {
            if (i + 8 <= n) {
                // Eight bytes at a time up to the first that may need an escape;
                // the whole word is stored, as the buffer has room for twice n.
                uint64_t word;
                memcpy(&word, text + i, 8);
                memcpy(out, &word, 8);
                uint64_t special = MayNeedEscape(word);
                int plain = special ? std::countr_zero(special) / 8 : 8;
                out += plain;
                i += plain;
                if (plain == 8) continue;
            }
            char c = text[i++];
            // A zero byte has no escape and would end the text for every reader,
            // leaving the whole file unreadable: it is left out.
            if (c == 0) continue;
            char escape = kJsonEscapes[static_cast<unsigned char>(c)];
            if (escape) {
                *out++ = '\\';
                *out++ = escape;
            } else {
                *out++ = c;
            }
        }
        m_used += int(out - start);
        text += n;
        length -= n;
    }
    Put('"');
}
