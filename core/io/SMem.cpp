/*
 * Keeps a stream's bytes in one malloc'ed block described by a size, a capacity and a position.
 * Writes go through GrowFor, which raises the size and turns to Resize when the block is missing
 * or too small; reads clamp to the bytes left and advance the position. Resize leaves the position
 * alone, so SetSize and Alloc bring it back into range afterwards. A pointer into the buffer must
 * be fetched again after a call that may grow, shrink or rebuild it.
 */
#include "core/io/SMem.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/io/SResourceModule.h"
#include "core/text/SUniString.h"
#include "platform/Heap.h"

namespace {

constexpr int MinCapacity = 256;
// From this capacity on a buffer's memory is asked for in huge pages.
constexpr int HugeCapacity = 4 * 1024 * 1024;

// 256 doubled until it holds size; the largest sizes take the largest buffer.
int CapacityFor(int size) {
    // Above 1073741824 the next doubling would overflow int, so the loop below is never entered
    // with such a size.
    if (size > INT_MAX / 2 + 1) return INT_MAX;
    int capacity = MinCapacity;
    // Size 600 passes 256 and 512 and stops at 1024; size 0 still gets 256.
    while (capacity < size)
        capacity *= 2;
    return capacity;
}

bool IsSpaceOrTab(uint8_t c) {
    return c == ' ' || c == '\t';
}

int Length(const char* text) {
    return text ? int(strlen(text)) : 0;
}

} // namespace

SMem::SMem() : SStream(/*isMem=*/true) {}

// A missing resource still leaves an open, empty stream, because LoadResource allocates the buffer
// before it looks anything up.
SMem::SMem(const char* type, int id) : SMem() {
    LoadResource(type, id, SResourceModule::GetProgram());
}

// Without a buffer IsOpen answers false, yet a later write opens the stream again, since GrowFor
// allocates when there is no block.
void SMem::Close() {
    m_buffer.reset();
    m_size = 0;
    m_capacity = 0;
    m_position = 0;
}

// Summed in 64 bits, so position plus count cannot wrap. An end within the size changes nothing,
// an end within the capacity only raises the size. With size and position at 250, ten more bytes
// end at 260, past a capacity of 256, and Resize moves to 512.
bool SMem::GrowFor(int count) {
    int64_t end = int64_t(m_position) + count;
    if (end > INT_MAX) return false;
    if (end <= m_size) return true;
    if (m_buffer && end <= m_capacity)
        m_size = int(end);
    else
        Resize(int(end), /*keep=*/true);
    return true;
}

int SMem::WriteReversed(const void* bytes, int count) {
    if (count <= 0 || !bytes) return 0;
    // Reversed aside first: the source may lie inside this buffer.
    auto reversed = std::make_unique_for_overwrite<uint8_t[]>(size_t(count));
    const uint8_t* source = static_cast<const uint8_t*>(bytes);
    for (int i = 0; i < count; i++)
        reversed[i] = source[count - 1 - i];
    return WriteData(reversed.get(), count);
}

int SMem::WriteString(const char* text, int length) {
    // A negative length measures the text up to its zero, which is then not written; WriteStringZ
    // passes one more than strlen to include it.
    if (length < 0) length = Length(text);
    return WriteData(text, length);
}

int SMem::WriteData(const void* bytes, int count) {
    if (count < 1 || !bytes) return 0;
    const uint8_t* source = static_cast<const uint8_t*>(bytes);
    // Compared as integers, because ordering pointers into unrelated blocks has no specified
    // result in C++.
    uintptr_t address = reinterpret_cast<uintptr_t>(source);
    uintptr_t start = reinterpret_cast<uintptr_t>(m_buffer.get());
    // A source inside this buffer is found again after growth moves it.
    bool inside = m_buffer && address >= start && address < start + uintptr_t(m_size);
    size_t offset = inside ? size_t(address - start) : 0;
    if (!GrowFor(count)) return 0;
    if (inside) source = m_buffer.get() + offset;
    // Single bytes are the common case of the integer and tab writers.
    if (count == 1)
        m_buffer[m_position] = *source;
    else
        memmove(m_buffer.get() + m_position, source, size_t(count));
    m_position += count;
    return count;
}

// Answers bytes, not characters. Each unit is stored low byte first whatever the machine's own
// order: 0x20AC becomes AC 20.
int SMem::WriteWide(const char16_t* text, int count) {
    if (!text) return 0;
    if (count < 0) {
        count = 0;
        while (text[count])
            count++;
    }
    // A text whose byte count would pass INT_MAX is refused whole rather than cut.
    if (count == 0 || int64_t(count) * 2 > INT_MAX) return 0;
    int byteCount = count * 2;
    if (!GrowFor(byteCount)) return 0;
    uint8_t* target = m_buffer.get() + m_position;
    for (int i = 0; i < count; i++) {
        target[2 * i] = uint8_t(text[i]);
        target[2 * i + 1] = uint8_t(text[i] >> 8);
    }
    m_position += byteCount;
    return byteCount;
}

// Room for the text and its break is made in one step, so a line is written whole or not at all.
// "ab" takes four bytes, and a null text writes the break alone.
int SMem::WriteLine(const char* text) {
    int length = Length(text);
    // The first test keeps length + 2 from overflowing before GrowFor sees it.
    if (length > INT_MAX - 2 || !GrowFor(length + 2)) return 0;
    if (length > 0) memmove(m_buffer.get() + m_position, text, size_t(length));
    m_buffer[m_position + length] = 13;
    m_buffer[m_position + length + 1] = 10;
    m_position += length + 2;
    return length + 2;
}

SString SMem::ReadString(int count) {
    int remaining = m_size - m_position;
    // A negative count asks for everything that is left.
    if (count < 0 || count > remaining) count = remaining;
    SString text;
    if (count <= 0) return text;
    text.SetN(reinterpret_cast<const char*>(m_buffer.get() + m_position), count);
    m_position += count;
    return text;
}

int SMem::ReadData(void* buffer, int count) {
    int remaining = m_size - m_position;
    if (count > remaining) count = remaining;
    // Unlike in ReadString, a negative count reads nothing here. The position stays where it was
    // when there is no buffer to fill.
    if (count <= 0 || !buffer) return 0;
    memcpy(buffer, m_buffer.get() + m_position, size_t(count));
    m_position += count;
    return count;
}

SUniString SMem::ReadWide(int count) {
    int remaining = m_size - m_position;
    int64_t byteCount = count < 0 ? remaining : int64_t(count) * 2;
    if (byteCount > remaining) byteCount = remaining;
    // Only whole units are read: with five bytes left and a negative count, two units come back
    // and the fifth byte stays unread.
    int units = int(byteCount / 2);
    SUniString text;
    if (units <= 0) return text;
    text.SetLength(units, /*keep=*/false);
    const uint8_t* source = m_buffer.get() + m_position;
    char16_t* target = text.GetBuffer();
    for (int i = 0; i < units; i++)
        target[i] = char16_t(source[2 * i] | source[2 * i + 1] << 8);
    m_position += units * 2;
    return text;
}

// Scans for the break while start and end mark the line's bytes; the break is consumed but not
// returned. A maxLength of 0 returns before anything is read, and a negative one sets no limit.
SString SMem::ReadLine(bool keepSpaces, int maxLength, bool* breakFound) {
    if (breakFound) *breakFound = false;
    SString line;
    if (maxLength == 0) return line;
    const uint8_t* data = m_buffer.get();
    int start = m_position;
    int end = start;
    bool found = false;
    while (m_position < m_size) {
        uint8_t c = data[m_position];
        // A CR without an LF behind it belongs to the line. The bounds test keeps a CR in the last
        // byte from looking past the data.
        if (c == 10 || (c == 13 && m_position + 1 < m_size && data[m_position + 1] == 10)) {
            m_position += c == 13 ? 2 : 1;
            found = true;
            break;
        }
        end = ++m_position;
        // The limit counts bytes before trimming and stops short of the break. Reading "abc" with
        // a limit of 3 leaves its break for the next call, which returns an empty line with
        // breakFound set.
        if (maxLength > 0 && end - start >= maxLength) break;
    }
    if (breakFound) *breakFound = found;
    if (!keepSpaces) {
        // Trimming only narrows the bounds; the position has already passed the spaces.
        while (start < end && IsSpaceOrTab(data[start]))
            start++;
        while (end > start && IsSpaceOrTab(data[end - 1]))
            end--;
    }
    if (end > start) line.SetN(reinterpret_cast<const char*>(data + start), end - start);
    return line;
}

SString SMem::ReadStringZ(bool keep) {
    const uint8_t* data = m_buffer.get() + m_position;
    const void* zero = m_position < m_size ? memchr(data, 0, size_t(m_size - m_position)) : nullptr;
    int end = zero ? int(static_cast<const uint8_t*>(zero) - m_buffer.get()) : m_size;
    SString text;
    if (keep) text = ReadString(end - m_position);
    // Set here for both cases, since without keep nothing has moved it yet. For the bytes a, b, 0,
    // c read from 0, end is 2 and the position becomes 3; without a zero it becomes the size.
    m_position = end < m_size ? end + 1 : m_size;
    return text;
}

// Anything outside 0 to size means the end, negative positions included; Skip passes -1 for that
// purpose.
int SMem::Seek(int position) {
    m_position = position < 0 || position > m_size ? m_size : position;
    return m_position;
}

// Bytes gained by growing have undefined content. Shrinking pulls the position back to the new
// end.
bool SMem::SetSize(int size) {
    Resize(size, /*keep=*/true);
    if (m_position > m_size) m_position = m_size;
    return true;
}

void SMem::FreeBuffer::operator()(uint8_t* buffer) const {
    std::free(buffer);
}

SMem::Buffer SMem::AllocateBuffer(int capacity) {
    auto* buffer = static_cast<uint8_t*>(std::malloc(size_t(capacity)));
    if (!buffer) std::abort(); // as an exhausted operator new would end the program
    return Buffer(buffer);
}

// The block is replaced only when the capacity step changes, in either direction; otherwise just
// the size is set. Without keep the old bytes must be taken as lost.
void SMem::Resize(int size, bool keep) {
    if (size < 0) size = 0;
    int capacity = CapacityFor(size);
    if (!m_buffer || capacity != m_capacity) {
        // A large buffer is advised before the bytes kept are copied in, or the
        // copy would fault its pages in one by one. A buffer mapped on its own
        // grows without a copy, so it keeps growing in place and is advised after.
        bool huge = capacity >= HugeCapacity && capacity > m_capacity;
        bool remapped = m_capacity >= platform::kOwnMappingBytes;
        // Shrinking and growth below the huge limit also take this branch when the bytes are kept.
        if (keep && m_buffer && (!huge || remapped)) {
            auto* grown = static_cast<uint8_t*>(std::realloc(m_buffer.get(), size_t(capacity)));
            if (!grown) std::abort();
            (void)m_buffer.release();
            // The old pointer was released first, because realloc has already disposed of that
            // block and reset would free it a second time.
            m_buffer.reset(grown);
            if (huge) platform::AdviseHugePages(m_buffer.get(), size_t(capacity));
        } else {
            Buffer buffer = AllocateBuffer(capacity);
            if (huge) platform::AdviseHugePages(buffer.get(), size_t(capacity));
            // The whole old capacity fits: bytes are kept on this path only when the new capacity
            // is larger.
            if (keep && m_buffer) std::memcpy(buffer.get(), m_buffer.get(), size_t(m_capacity));
            m_buffer = std::move(buffer);
        }
        m_capacity = capacity;
    }
    m_size = size;
}

void SMem::Alloc(int size) {
    Resize(size, /*keep=*/false);
    Seek(0);
}

int SMem::FindData(const void* bytes, int count, bool after) {
    // A pattern longer than the bytes left fails here without moving the position.
    if (count <= 0 || !bytes || int64_t(m_position) + count > m_size) return -1;
    const uint8_t* pattern = static_cast<const uint8_t*>(bytes);
    const uint8_t* data = m_buffer.get();
    int last = m_size - count;
    while (m_position <= last) {
        // Only places where the whole pattern still fits are searched, so memcmp stays inside the
        // data. Looking for "abd" in "abcabd", last is 3: the a at 0 fails, the a at 3 matches,
        // and the answer is 3, or 6 with after.
        const void* first = memchr(data + m_position, pattern[0], size_t(last - m_position + 1));
        if (!first) break;
        m_position = int(static_cast<const uint8_t*>(first) - data);
        if (memcmp(data + m_position, pattern, size_t(count)) == 0) {
            int match = m_position;
            if (after) m_position += count;
            return after ? m_position : match;
        }
        m_position++;
    }
    m_position = m_size;
    return -1;
}

bool SMem::Equals(const SMem& other) const {
    if (m_size != other.m_size) return false;
    // The size test spares memcmp the null pointers of streams without a buffer. Capacity and
    // position do not count.
    return m_size == 0 || memcmp(m_buffer.get(), other.m_buffer.get(), size_t(m_size)) == 0;
}

bool SMem::LoadResource(const char* type, int id, const SResourceModule* module) {
    if (!m_buffer || m_capacity != MinCapacity) {
        m_buffer = AllocateBuffer(MinCapacity);
        m_capacity = MinCapacity;
    }
    m_size = 0;
    m_position = 0;
    if (!LoadResourceToStream(module, type, id, this)) return false;
    // The write left the position behind the resource's last byte.
    m_position = 0;
    return true;
}

// With size 10 and position 4, inserting 3 copies bytes 0 to 3 in place and bytes 4 to 9 to offset
// 7; deleting 3 copies bytes 7 to 9 to offset 4. The tail is measured from the old size, so m_size
// must change last.
void SMem::Rebuild(int size, int gap, int skip) {
    Buffer buffer = AllocateBuffer(CapacityFor(size));
    if (m_position > 0) memcpy(buffer.get(), m_buffer.get(), size_t(m_position));
    int tail = m_size - m_position - skip;
    if (tail > 0)
        memcpy(buffer.get() + m_position + gap, m_buffer.get() + m_position + skip, size_t(tail));
    m_buffer = std::move(buffer);
    m_capacity = CapacityFor(size);
    m_size = size;
}

bool SMem::InsertSpace(int count) {
    if (count < 1 || int64_t(m_size) + count > INT_MAX) return false;
    Rebuild(m_size + count, /*gap=*/count, /*skip=*/0);
    return true;
}

bool SMem::DeleteBytes(int count) {
    // Subtracting instead of adding count to the position avoids an overflow with large counts.
    if (count < 1 || m_size - m_position < count) return false;
    Rebuild(m_size - count, /*gap=*/0, /*skip=*/count);
    return true;
}

// Find leaves the position at the match, and the tail behind it is shifted to fit the replacement.
// Replacing "-" in "a-b" with "+++" grows the size from 3 to 5, moves the b from offset 2 to 4 and
// ends at position 4. A null replacement deletes the match.
bool SMem::ReplaceNext(const char* find, const char* replacement) {
    int match = Find(find, /*after=*/false);
    if (match < 0) return false;
    int findLength = Length(find);
    int length = Length(replacement);
    // Taken before SetSize changes the size it is computed from.
    int tail = m_size - match - findLength;
    if (length > findLength) {
        if (int64_t(m_size) + (length - findLength) > INT_MAX) return false;
        SetSize(m_size + (length - findLength));
    }
    // Fetched only now, since SetSize may have moved the block.
    uint8_t* data = m_buffer.get();
    if (length != findLength && tail > 0)
        memmove(data + match + length, data + match + findLength, size_t(tail));
    if (length > 0) memcpy(data + match, replacement, size_t(length));
    // The size drops after the tail has moved down; the capacity is kept.
    if (length < findLength) m_size -= findLength - length;
    m_position = match + length;
    return true;
}

int SMem::ReplaceAll(const char* find, const char* replacement, int maximum) {
    Seek(0);
    int count = 0;
    // Each search starts behind the last replacement, so replacing "a" with "aa" does not find its
    // own output and the loop ends.
    while ((maximum <= 0 || count < maximum) && ReplaceNext(find, replacement))
        count++;
    Seek(0);
    return count;
}

bool LoadResourceToStream(const SResourceModule* module, const char* type, int id,
                          SStream* target) {
    const SRESOURCE* resource = module ? module->Find(type, id) : nullptr;
    if (!resource || !target) return false;
    return target->WriteData(resource->data, resource->size) == resource->size;
}
