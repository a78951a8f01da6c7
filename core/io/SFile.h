#pragma once
#include <cstdint>
#include <cstdio>

#include "core/io/SStream.h"

// The stream over a file on disk, on buffered stdio. Reads and writes may be
// mixed freely: the stream repositions between them as stdio requires.
class SFile : public SStream {
public:
    // Construction.
    SFile();
    // Opens with truncation when writing; IsOpen tells the outcome.
    SFile(const char* path, bool write, bool read);
    ~SFile() override;

    // Opening. Each closes first; false leaves the stream closed. Other handles
    // may use the file meanwhile, shared or not: nothing here locks it.
    bool Open(const char* path, bool write, bool truncate, bool read, bool shared);
    // Makes the folders of the path first when createFolder is true.
    bool Create(const char* path, bool createFolder);
    // The file must exist; it keeps its content.
    bool OpenReadWrite(const char* path);
    // Creates or empties the file for reading and writing, as Create does without
    // making folders, but never through a link: when the path's last part is
    // one, the open fails and what the link names is left alone.
    bool CreateWithoutFollowing(const char* path);
    // Makes a new file for writing; false when anything has the name, a link
    // that leads nowhere included, so nothing is ever written through it.
    bool CreateNew(const char* path);
    const SString& GetPath() const { return m_path; }

    // State.
    bool IsOpen() const override { return m_file != nullptr; }
    void Close() override;
    // Closes after handing the file what stdio still holds; false when any write
    // failed, also one the buffer held until now (a full disk shows here).
    bool CloseWritten();

    // Writing.
    int WriteReversed(const void* bytes, int count) override;
    int WriteString(const char* text, int length) override;
    int WriteData(const void* bytes, int count) override;
    int WriteWide(const char16_t* text, int count) override;
    int WriteLine(const char* text) override;

    // Reading. CR and zero bytes inside a line are dropped.
    SString ReadString(int count) override;
    int ReadData(void* buffer, int count) override;
    SUniString ReadWide(int count) override;
    SString ReadLine(bool keepSpaces, int maxLength, bool* breakFound) override;
    SString ReadStringZ(bool keep) override;

    // Position and size.
    int Seek(int position) override;
    int Tell() const override;
    bool SetSize(int size) override;
    int GetSize() const override { return int(GetSize64()); }
    // 0 when closed or when the position cannot be told.
    int64_t GetSize64() const;
    bool IsEnd() const override;

    // Search. On a miss the position ends one byte past the last place the
    // pattern still fitted.
    int FindData(const void* bytes, int count, bool after) override;

private:
    enum class Direction { None, Reading, Writing };

    // Closes, then opens with a stdio mode; without followLinks a link as the
    // path's last part is not opened.
    bool OpenWithMode(const char* path, const char* mode, bool followLinks = true);

    // stdio needs a repositioning between a write and a read, and back.
    void PrepareFor(Direction direction) const;
    // The position, or -1 when it cannot be told.
    int64_t TellRaw() const;
    // The next byte, or EOF.
    int ReadByte();

    std::FILE* m_file = nullptr;
    SString m_path;
    mutable Direction m_direction = Direction::None;
};
