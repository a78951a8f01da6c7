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

// The room past a chunk's bytes that a chunk store may write over.
constexpr int ChunkSlack = 16;

// Stores a chunk of up to 16 bytes (whole words: the out buffer has
// ChunkSlack bytes of room beyond it) and answers how many lead it before the
// first that may need an escape (all of them when none may).
int StoreChunk(const char* text, char* out, int chunk) {
#if defined(__SSE2__)
    if (chunk == 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        __m128i below = _mm_set1_epi8(0x0D);
        __m128i quotes = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
        __m128i controls = _mm_cmpeq_epi8(_mm_max_epu8(bytes, below), below);
        unsigned special = unsigned(_mm_movemask_epi8(_mm_or_si128(quotes, controls)));
        return special ? std::countr_zero(special) : 16;
    }
#endif
    int plain = 0;
    for (; plain < chunk; plain += 8) {
        // A short last word is read into zeros, which count only past the chunk.
        int size = chunk - plain < 8 ? chunk - plain : 8;
        uint64_t word = 0;
        memcpy(&word, text + plain, size_t(size));
        memcpy(out + plain, &word, 8);
        uint64_t special = MayNeedEscape(word);
        if (size < 8) special &= (uint64_t(1) << (8 * size)) - 1;
        if (special) return plain + std::countr_zero(special) / 8;
    }
    return chunk;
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
        const SJsonItem& member = *obj.m_items[p];
        SJsonItem::FetchAhead(obj.m_items, p, last);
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
        SJsonItem::FetchAhead(array.m_items, i, last);
        WriteItem(*array.m_items[i], inner, flags);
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

void SJsonWriter::WriteQuoted(const char* text, int length) {
    Put('"');
    // Pieces small enough that their escaped form always fits the buffer.
    constexpr int Piece = (BufferSize - ChunkSlack) / 2;
    while (length > 0) {
        int n = length < Piece ? length : Piece;
        char* out = Reserve(2 * n + ChunkSlack);
        char* start = out;
        for (int i = 0; i < n;) {
            // Whole chunks up to the first byte that may need an escape.
            int chunk = n - i < 16 ? n - i : 16;
            int plain = StoreChunk(text + i, out, chunk);
            out += plain;
            i += plain;
            if (plain == chunk) continue;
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
