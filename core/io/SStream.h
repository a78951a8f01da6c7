#pragma once
#include <cstdint>
#include <vector>

#include "core/containers/Forward.h"
#include "core/io/Forward.h"
#include "core/text/Forward.h"
#include "core/text/SString.h"

// The byte stream every reader and writer of the system talks to: a memory
// buffer (SMem) or a file. Integers are little-endian; positions, sizes and
// counts are signed 32-bit; lines are written with CR LF.
class SStream {
public:
    // Per-mille progress; answering false asks the running operation to stop.
    using ProgressCallback = bool (*)(int perMille, int unused);

    SStream(const SStream&) = delete;
    SStream& operator=(const SStream&) = delete;
    virtual ~SStream() = default;

    // State.
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    bool IsMem() const { return m_isMem; }
    SMem* AsMem();
    SFile* AsFile();
    ProgressCallback GetProgressCallback() const { return m_progress; }
    void SetProgressCallback(ProgressCallback callback) { m_progress = callback; }
    // A label for streams handed out together (a zip entry's name); no stream
    // operation reads or sets it.
    const SString& GetName() const { return m_name; }
    void SetName(const SString& name) { m_name = name; }

    // Writing; each answers the number of bytes written.
    virtual int WriteReversed(const void* bytes, int count) = 0;
    int Write(const void* bytes, int count) { return WriteData(bytes, count); }
    // length < 0: up to the text's zero byte, which is not written.
    virtual int WriteString(const char* text, int length) = 0;
    virtual int WriteData(const void* bytes, int count) = 0;
    int WriteU8(uint8_t value) { return Write(&value, 1); }
    int WriteU16(uint16_t value);
    int WriteU24(uint32_t value);
    int WriteU32(uint32_t value);
    int WriteU64(uint64_t value);
    // count < 0: up to the 0 unit, which is not written.
    virtual int WriteWide(const char16_t* text, int count) = 0;
    virtual int WriteLine(const char* text) = 0;
    int WriteStringZ(const char* text);
    int WriteWideStringZ(const SUniString& text);
    int WriteTabs(int n);
    // The value of bare hexadecimal digits (0 otherwise), most significant byte first.
    int WriteHexU32BE(const char* hex, int* value = nullptr);
    // Answers the byte count of the encoding.
    int WriteVarint(uint64_t value);

    // Reading; reads at the end deliver nothing.
    // count < 0: all that remain.
    virtual SString ReadString(int count) = 0;
    int Read(void* buffer, int count) { return ReadData(buffer, count); }
    virtual int ReadData(void* buffer, int count) = 0;
    // 255 at the end.
    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU24();
    uint32_t ReadU32();
    uint64_t ReadU64();
    // count < 0: all remaining whole units.
    virtual SUniString ReadWide(int count) = 0;
    // One line without its break; maxLength < 0 means no limit, 0 reads nothing.
    virtual SString ReadLine(bool keepSpaces, int maxLength, bool* breakFound) = 0;
    // The line with CR LF appended when a break ended it.
    SString ReadLineWithBreak(bool keepSpaces, int maxLength);
    // Reads through the next zero byte; answers the text before it when keep is true.
    virtual SString ReadStringZ(bool keep) = 0;
    // Missing groups of a number cut short read as all ones.
    uint64_t ReadVarint();
    // A magnitude with the sign in bit 6 of the last byte.
    int64_t ReadSignedVarint();
    // Reads the whole stream into text and keeps the position.
    void GetContent(SString& text);
    // Reads the whole stream from 0; the position ends after what was read.
    // Empty when not every byte could be read.
    std::vector<uint8_t> ReadAll();

    // Position and size.
    // A negative position or one beyond the size goes to the end.
    virtual int Seek(int position) = 0;
    virtual int Tell() const = 0;
    virtual bool SetSize(int size) = 0;
    virtual int GetSize() const = 0;
    int GetRemaining() const { return GetSize() - Tell(); }
    virtual bool IsEnd() const = 0;
    int Rewind() { return Seek(0); }
    int SeekEnd() { return Seek(GetSize()); }
    int Skip(int n);

    // Search forward from the position; each answers the match position, or
    // with after the position past it, or -1.
    int Find(const char* text, bool after);
    virtual int FindData(const void* bytes, int count, bool after) = 0;
    // Moves onto the last non-zero byte before the position; answers it or -1.
    int SeekBackNonZero();

    // Copies count bytes (< 0: all) from the source's position to this
    // stream's position; answers the bytes copied.
    int CopyFrom(SStream* source, int count);

    // What unpacking into memory (decompression, archives) produces at most,
    // unless the caller sets another limit: far above what projects hold, far
    // below the memory of the machines they are made on.
    static constexpr int kDefaultUnpackLimit = 256 << 20;

    // Whole-stream compression, written at the target's position.
    // The zlib form of the whole stream; answers the bytes written, or 0.
    int Compress(SStream* target);
    // Inflates a whole zlib stream whose checksum agrees; answers the bytes
    // written, or 0 with nothing written, also when the data would unpack to
    // more than maxSize bytes.
    int Uncompress(SStream* target, int maxSize = kDefaultUnpackLimit);
    // Adds the key stream's bytes, repeated, to every byte from the position to
    // the end, calling the progress callback per 1000 bytes; false when the
    // callback stops it or a read or write falls short.
    bool Scramble(SStream* key);

    // The offset list: positions of the 6-byte slots (a u32 position, a u16 tag)
    // that point into another stream, kept so that a later join can patch them.
    void AddOffset(int position) { m_offsets.push_back(position); }
    const std::vector<int32_t>& GetOffsets() const { return m_offsets; }
    void ClearOffsets() { m_offsets.clear(); }

protected:
    explicit SStream(bool isMem) : m_isMem(isMem) {}

private:
    ProgressCallback m_progress = nullptr;
    const bool m_isMem;
    SString m_name;
    std::vector<int32_t> m_offsets;
};
