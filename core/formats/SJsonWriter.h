#pragma once
#include <cstdint>
#include <memory>

#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/Forward.h"
#include "platform/Forward.h"

// Writes the JSON text form of a tree into a stream, or appends it to a string,
// through a buffer of its own; into a memory stream it writes in place. Indent below 0 gives the
// compact layout, 0 one member or element per line, n > 0 the same indented with TABs; the flags
// are SJsonItem::SkipEmpty and SJsonItem::DeepEmpty.
class SJsonWriter {
public:
    explicit SJsonWriter(SStream* stream);
    explicit SJsonWriter(SString* text);
    explicit SJsonWriter(platform::AtomicFileWriter* file);
    SJsonWriter(const SJsonWriter&) = delete;
    SJsonWriter& operator=(const SJsonWriter&) = delete;
    ~SJsonWriter();

    // Writes nothing, and fails, for a tree nested deeper than the parser reads:
    // its text could not be read again.
    bool Write(const SJsonItem& item, int indent, uint32_t flags);
    // Hands over what is still buffered; false when the stream or file took
    // fewer bytes than it was given, or a tree was refused, at any time.
    bool Finish();

private:
    static constexpr int BufferSize = 64 * 1024;

    // The written length so far, where a memory stream or a text may be cut
    // back to; TakeBack cuts it there.
    int64_t GetWritten() const;
    void TakeBack(int64_t mark);
    // depth: the containers around the item.
    void WriteItem(const SJsonItem& item, int indent, uint32_t flags, int depth);
    void WriteObj(const SJsonObj& obj, int indent, uint32_t flags, int depth);
    void WriteArray(const SJsonArray& array, int indent, uint32_t flags, int depth);
    void WriteValue(const SJsonValue& value);
    void WriteQuoted(const char* text, int length);
    // A key that needs no escapes, its quotation marks, the colon and, when
    // spaced, a blank.
    void WriteKey(const char* key, int length, bool spaced);
    static constexpr int kKeyExtra = 4;
    static char* EscapeInto(const char* text, int length, char* out);
    void EndEntry(bool isLast, int indent);
    // The text, then that many TABs.
    void PutLine(const char* text, int tabs);

    // Room for n bytes (at most BufferSize) at the end of what is written.
    char* Reserve(int n) {
        if (m_used + n > m_windowSize) MakeRoom(n);
        return m_window + m_used;
    }
    void MakeRoom(int n);
    void Put(const char* text, int n);
    void Put(char c) {
        *Reserve(1) = c;
        m_used++;
    }
    // Hands the written bytes on; in place, moves the window past them.
    void Flush();
    void UseOwnBuffer();

    SStream* m_stream = nullptr;
    SString* m_text = nullptr;
    platform::AtomicFileWriter* m_file = nullptr;
    // Writing in place: the memory stream, where the window starts in its
    // buffer, and its size before.
    SMem* m_mem = nullptr;
    int m_start = 0;
    int m_sizeBefore = 0;
    std::unique_ptr<char[]> m_buffer;
    char* m_window = nullptr;
    int m_windowSize = 0;
    int m_used = 0;
    bool m_failed = false;
    bool m_tooDeep = false; // a tree being written nests too deep
};
