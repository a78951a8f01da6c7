#pragma once
#include <cstdint>
#include <memory>

class SJsonArray;
class SJsonItem;
class SJsonObj;
class SJsonValue;
class SStream;
class SString;

namespace platform {
class AtomicFileWriter;
}

// Writes the JSON text form of a tree into a stream, or appends it to a string,
// through a buffer of its own. Indent below 0 gives the compact layout, 0 one
// member or element per line, n > 0 the same indented with TABs; the flags are
// SJsonItem::SkipEmpty and SJsonItem::DeepEmpty.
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

    void WriteItem(const SJsonItem& item, int indent, uint32_t flags);
    void WriteObj(const SJsonObj& obj, int indent, uint32_t flags);
    void WriteArray(const SJsonArray& array, int indent, uint32_t flags);
    void WriteValue(const SJsonValue& value);
    void WriteQuoted(const char* text, int length);
    void EndEntry(bool isLast, int indent);
    // The text, then that many TABs.
    void PutLine(const char* text, int tabs);

    char* Reserve(int n);
    void Put(const char* text, int n);
    void Put(char c) {
        *Reserve(1) = c;
        m_used++;
    }
    void Flush();

    SStream* m_stream = nullptr;
    SString* m_text = nullptr;
    platform::AtomicFileWriter* m_file = nullptr;
    std::unique_ptr<char[]> m_buffer;
    int m_used = 0;
    bool m_failed = false;
};
