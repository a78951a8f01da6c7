#pragma once
#include <cstdint>
#include <memory>

#include "core/io/Forward.h"
#include "core/io/SStream.h"

// A growable byte buffer in memory with a read and write position. Capacity
// is 256 times a power of two and follows the size both up and down.
class SMem : public SStream {
public:
    // Construction.
    SMem();
    // Filled with the program's own resource of that type and number.
    SMem(const char* type, int id);

    // Direct access to the data, for callers that fill or parse it in place.
    uint8_t* GetBuffer() { return m_buffer.get(); }
    const uint8_t* GetBuffer() const { return m_buffer.get(); }
    int GetCapacity() const { return m_capacity; }

    // State.
    bool IsOpen() const override { return m_buffer != nullptr; }
    void Close() override;

    // Writing.
    int WriteReversed(const void* bytes, int count) override;
    int WriteString(const char* text, int length) override;
    int WriteData(const void* bytes, int count) override;
    int WriteWide(const char16_t* text, int count) override;
    int WriteLine(const char* text) override;

    // Reading.
    SString ReadString(int count) override;
    int ReadData(void* buffer, int count) override;
    SUniString ReadWide(int count) override;
    SString ReadLine(bool keepSpaces, int maxLength, bool* breakFound) override;
    SString ReadStringZ(bool keep) override;

    // Position and size.
    int Seek(int position) override;
    int Tell() const override { return m_position; }
    bool SetSize(int size) override;
    int GetSize() const override { return m_size; }
    bool IsEnd() const override { return m_position == m_size; }
    void Resize(int size, bool keep);
    // Sizes the buffer for the caller to fill and seeks to 0.
    void Alloc(int size);

    // Search.
    // On a miss the position ends at the size, unless the pattern never fit.
    int FindData(const void* bytes, int count, bool after) override;
    bool Equals(const SMem& other) const;

    // Loading and saving whole files.
    // False leaves the stream as it was when the file cannot be opened; a failed
    // read empties it. The position ends at 0.
    bool LoadFile(const char* path);
    // Writes the whole data, whatever the position, through a temporary file that
    // replaces the target only once every byte is on disk. A link in the target's
    // place is replaced, or with followLinks (a person's document) the file it names
    // is written and the link stays.
    bool SaveFile(const char* path, bool followLinks = false) const;
    // Empties the stream, then fills it with the resource; the position ends at 0.
    bool LoadResource(const char* type, int id, const SResourceModule* module);

    // Editing in place; the position does not move.
    // Opens count bytes of undefined content at the position.
    bool InsertSpace(int count);
    // Removes count bytes from the position; false when fewer remain.
    bool DeleteBytes(int count);
    // Replaces the next occurrence from the position and moves past the replacement.
    bool ReplaceNext(const char* find, const char* replacement);
    // From the start; maximum <= 0 means no limit. Answers the replacements made.
    int ReplaceAll(const char* find, const char* replacement, int maximum);

private:
    // Makes the data end at position + count at least; false when that passes
    // the largest size.
    bool GrowFor(int count);
    // Replaces the buffer by one sized for size bytes holding the bytes before
    // the position, then gap undefined bytes, then the bytes from the position
    // plus skip.
    void Rebuild(int size, int gap, int skip);

    // malloc'ed, so that growth can extend the block in place.
    struct FreeBuffer {
        void operator()(uint8_t* buffer) const;
    };
    using Buffer = std::unique_ptr<uint8_t[], FreeBuffer>;
    static Buffer AllocateBuffer(int capacity);

    Buffer m_buffer;
    int m_size = 0;
    int m_capacity = 0;
    int m_position = 0;
};

// Writes the resource's bytes at the target's position; false when the
// module has no such resource or not all of it was written.
bool LoadResourceToStream(const SResourceModule* module, const char* type, int id, SStream* target);
