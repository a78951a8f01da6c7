#include "core/formats/SJsonWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonParser.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"
#include "core/io/SStream.h"
#include "core/text/JsonEscapes.h"
#include "platform/AtomicFileWriter.h"

namespace {

#if !defined(__SSE2__)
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
#endif

// The room past a chunk's bytes that a chunk store may write over.
constexpr int ChunkSlack = 16;

// Stores a chunk of 16 bytes and answers how many lead it before the first
// that may need an escape (16 when none may).
int StoreChunk(const char* text, char* out) {
#if defined(__SSE2__)
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    __m128i below = _mm_set1_epi8(0x0D);
    __m128i quotes = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
    __m128i controls = _mm_cmpeq_epi8(_mm_max_epu8(bytes, below), below);
    unsigned special = unsigned(_mm_movemask_epi8(_mm_or_si128(quotes, controls)));
    return special ? std::countr_zero(special) : 16;
#else
    for (int plain = 0; plain < 16; plain += 8) {
        uint64_t word;
        memcpy(&word, text + plain, 8);
        memcpy(out + plain, &word, 8);
        if (uint64_t special = MayNeedEscape(word)) return plain + std::countr_zero(special) / 8;
    }
    return 16;
#endif
}

// Whether a key text (keys each followed by a zero byte) holds a byte that a
// key would be escaped for: a quotation mark, a backslash or a control byte
// other than zero. Keys seldom do; an object's keys are looked at in one go.
bool NeedsEscapes(const char* text, int length) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i controls = _mm_set1_epi8(0x0C);
    for (; i + 16 <= length; i += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        // Bytes 1 to 13 become 0 to 12 below; zero wraps round to 255.
        __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(1));
        __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
                                       _mm_cmpeq_epi8(_mm_min_epu8(shifted, controls), shifted));
        if (_mm_movemask_epi8(special)) return true;
    }
#endif
    for (; i < length; i++) {
        char c = text[i];
        if (c != 0 && (c == '"' || c == '\\' || uint8_t(c) < 0x0E)) return true;
    }
    return false;
}

// Writes one byte as the text form has it; answers the end of what it wrote.
char* EscapeByte(char c, char* out) {
    char escape = kJsonEscapes[static_cast<unsigned char>(c)];
    if (escape) {
        out[0] = '\\';
        out[1] = escape;
        return out + 2;
    }
    // A zero byte has no escape and would end the text for every reader,
    // leaving the whole file unreadable: it is left out.
    *out = c;
    return out + (c != 0);
}

bool IsLeftOut(const SJsonItem& item, uint32_t flags) {
    return (flags & SJsonItem::SkipEmpty) && item.IsEmpty(flags & SJsonItem::DeepEmpty);
}

} // namespace

SJsonWriter::SJsonWriter(SStream* stream) : m_stream(stream), m_mem(stream->AsMem()) {
    if (!m_mem) {
        UseOwnBuffer();
        return;
    }
    m_start = m_mem->Tell();
    m_sizeBefore = m_mem->GetSize();
    m_window = reinterpret_cast<char*>(m_mem->GetBuffer()) + m_start;
    m_windowSize = m_mem->GetBuffer() ? m_mem->GetCapacity() - m_start : 0;
}

SJsonWriter::SJsonWriter(SString* text) : m_text(text) {
    UseOwnBuffer();
}

SJsonWriter::SJsonWriter(platform::AtomicFileWriter* file) : m_file(file) {
    UseOwnBuffer();
}

SJsonWriter::~SJsonWriter() = default;

void SJsonWriter::UseOwnBuffer() {
    m_buffer = std::make_unique_for_overwrite<char[]>(BufferSize);
    m_window = m_buffer.get();
    m_windowSize = BufferSize;
}

bool SJsonWriter::Finish() {
    Flush();
    if (m_mem) {
        // The size, raised while writing for room, comes back to the written end.
        m_mem->Resize(std::max(m_sizeBefore, m_start), /*keep=*/true);
        m_mem->Seek(m_start);
    }
    return !m_failed;
}

void SJsonWriter::Flush() {
    if (m_used == 0) return;
    if (m_mem) {
        // Written in place, unless the stream could not grow.
        if (!m_buffer) m_start += m_used;
    } else if (m_stream) {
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

void SJsonWriter::MakeRoom(int n) {
    Flush();
    if (!m_mem || m_buffer) return;
    if (int64_t(m_start) + n > INT_MAX) {
        // Beyond the largest stream: what follows is lost, and the write fails.
        m_failed = true;
        UseOwnBuffer();
        return;
    }
    // The stream grows by its own rule, doubling its buffer.
    if (!m_mem->GetBuffer() || m_start + n > m_mem->GetCapacity())
        m_mem->Resize(m_start + n, /*keep=*/true);
    m_window = reinterpret_cast<char*>(m_mem->GetBuffer()) + m_start;
    m_windowSize = m_mem->GetCapacity() - m_start;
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
    // A stream keeps what it is handed, and memory written in place loses the
    // bytes written over: there the depth is measured first. Memory written at
    // its end, a text and a file not yet in place take back what a tree too
    // deep has written.
    bool takesBack = (m_mem && !m_buffer && m_start >= m_sizeBefore) || m_text || m_file;
    if (!takesBack && item.GetDepth(SJsonParser::MaxDepth) > SJsonParser::MaxDepth) {
        m_failed = true;
        return false;
    }
    int64_t mark = GetWritten();
    m_tooDeep = false;
    WriteItem(item, indent, flags, 0);
    if (!m_tooDeep) return true;
    TakeBack(mark);
    m_failed = true;
    return false;
}

int64_t SJsonWriter::GetWritten() const {
    if (m_mem) return int64_t(m_start) + m_used;
    if (m_text) return int64_t(m_text->GetLength()) + m_used;
    return 0;
}

void SJsonWriter::TakeBack(int64_t mark) {
    if (m_mem && !m_buffer) {
        m_start = int(mark);
        m_used = 0;
        m_window = reinterpret_cast<char*>(m_mem->GetBuffer()) + m_start;
        m_windowSize = m_mem->GetBuffer() ? m_mem->GetCapacity() - m_start : 0;
    } else if (m_text) {
        Flush();
        m_text->SetLength(int(mark));
    }
}

void SJsonWriter::WriteItem(const SJsonItem& item, int indent, uint32_t flags, int depth) {
    if (!item.IsValue() && ++depth > SJsonParser::MaxDepth) {
        m_tooDeep = true;
        return;
    }
    if (const SJsonObj* obj = SJsonItem::AsObj(&item))
        WriteObj(*obj, indent, flags, depth);
    else if (const SJsonArray* array = SJsonItem::AsArray(&item))
        WriteArray(*array, indent, flags, depth);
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

void SJsonWriter::WriteObj(const SJsonObj& obj, int indent, uint32_t flags, int depth) {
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
    bool plainKeys = !NeedsEscapes(obj.KeyText(), obj.m_keyUsed);
    for (int p = 0; p <= last; p++) {
        const SJsonItem& member = *obj.m_items[p];
        SJsonItem::FetchAhead(obj.m_items, p, last);
        if (p < last && IsLeftOut(member, flags)) continue;
        if (plainKeys) {
            WriteKey(obj.GetKeyAt(p), obj.GetKeyLength(p), indent >= 0);
        } else {
            WriteQuoted(obj.GetKeyAt(p), obj.GetKeyLength(p));
            if (indent < 0)
                Put(':');
            else
                Put(": ", 2);
        }
        WriteItem(member, inner, flags, depth);
        if (m_tooDeep) return;
        EndEntry(p == last, indent);
    }
    Put('}');
}

void SJsonWriter::WriteKey(const char* key, int length, bool spaced) {
    if (length > BufferSize - kKeyExtra) {
        WriteQuoted(key, length);
        Put(spaced ? ": " : ":", spaced ? 2 : 1);
        return;
    }
    char* out = Reserve(length + kKeyExtra);
    *out = '"';
    memcpy(out + 1, key, size_t(length));
    out += length + 1;
    *out++ = '"';
    *out++ = ':';
    if (spaced) *out++ = ' ';
    m_used = int(out - m_window);
}

void SJsonWriter::WriteArray(const SJsonArray& array, int indent, uint32_t flags, int depth) {
    if (indent < 0)
        Put('[');
    else
        PutLine("[\r\n", indent);
    int inner = indent > 0 ? indent + 1 : indent;
    int last = array.GetCount() - 1;
    for (int i = 0; i <= last; i++) {
        SJsonItem::FetchAhead(array.m_items, i, last);
        WriteItem(*array.m_items[i], inner, flags, depth);
        if (m_tooDeep) return;
        EndEntry(i == last, indent);
    }
    Put(']');
}

void SJsonWriter::WriteValue(const SJsonValue& value) {
    if (value.GetType() == SJsonValue::TypeString) {
        std::string_view text = value.PeekText();
        WriteQuoted(text.data(), int(text.size()));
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

// Escapes the text into out, which has room for twice its length and
// ChunkSlack more; answers the end of what it wrote. Whole chunks go up to the
// first byte that may need an escape; the short rest goes byte by byte.
char* SJsonWriter::EscapeInto(const char* text, int length, char* out) {
    int i = 0;
    while (length - i >= 16) {
        int plain = StoreChunk(text + i, out);
        out += plain;
        i += plain;
        if (plain < 16) out = EscapeByte(text[i++], out);
    }
    for (; i < length; i++)
        out = EscapeByte(text[i], out);
    return out;
}

void SJsonWriter::WriteQuoted(const char* text, int length) {
    // Pieces small enough that their escaped form always fits the buffer; a
    // text of one piece goes out with its quotation marks in one reservation.
    constexpr int Piece = (BufferSize - ChunkSlack - 2) / 2;
    if (length <= Piece) {
        char* start = Reserve(2 * length + ChunkSlack + 2);
        *start = '"';
        char* end = EscapeInto(text, length, start + 1);
        *end = '"';
        m_used += int(end + 1 - start);
        return;
    }
    Put('"');
    while (length > 0) {
        int n = length < Piece ? length : Piece;
        char* start = Reserve(2 * n + ChunkSlack);
        m_used += int(EscapeInto(text, n, start) - start);
        text += n;
        length -= n;
    }
    Put('"');
}
