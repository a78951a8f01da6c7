#pragma once
#include <cstdint>
#include <memory>

#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/Forward.h"

// The compact binary form of a JSON tree: variable-length counts and lengths, a
// tag of key length * 8 + type code before each member, raw key and string
// bytes, signed variable-length integers, 32-bit floats; no header, so the
// reader called decides what the root is. Reading bounds every count and length
// by the bytes that remain, detects a stream that ends early, and refuses
// containers nested deeper than MaxDepth.
class SJsonBinary {
public:
    static constexpr int MaxDepth = 512;

    // Type codes, the low three bits of a tag.
    static constexpr int CodeObj = 0;
    static constexpr int CodeArray = 1;
    static constexpr int CodeString = 2;
    static constexpr int CodeInt = 3;
    static constexpr int CodeFloat = 4;
    static constexpr int CodeTrue = 5;
    static constexpr int CodeFalse = 6;
    static constexpr int CodeNull = 7;

    explicit SJsonBinary(SStream& stream) : m_stream(stream) {}

    // An object or array writes its body, a value its payload; false when the
    // stream took fewer bytes than it was given, and, with nothing written, for
    // a tree nested deeper than the reader reads.
    bool Write(const SJsonItem& item);
    // Replace the content by what is read. An object of no members reads back
    // empty but answers false; an array of no items answers true.
    bool Read(SJsonObj& obj);
    bool Read(SJsonArray& array);

private:
    enum class ReadResult { Done, NoMembers, Failed };

    ReadResult ReadBody(SJsonObj& obj, int depth);
    ReadResult ReadBody(SJsonArray& array, int depth);
    // One member or element, read and added (key null in arrays).
    ReadResult ReadMember(SJsonItem& container, int code, const SString* key, int depth);
    // A value read whole, or an empty container with the container's hook; null
    // when the data is damaged or nests too deep.
    std::unique_ptr<SJsonItem> ReadItem(const SJsonItem& container, int code, int depth);
    static ReadResult Nested(ReadResult result);
    // A count or length as a signed 32-bit number; -1 when it cannot be one of
    // the bytes that remain.
    int ReadLength();
    bool ReadSigned(int64_t& value);

    void WriteItem(const SJsonItem& item);
    void WriteUnsigned(uint64_t value);
    void WriteSigned(int64_t value);
    void WriteBytes(const void* bytes, int count);

    SStream& m_stream;
    bool m_failed = false;
};
