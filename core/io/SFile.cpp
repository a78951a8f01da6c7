/*
 * Implements the stream operations on top of a C file handle that the object owns. The opening
 * methods all end in OpenWithMode, which first closes what was open, and reads and writes pass
 * through PrepareFor before touching the handle. The last direction is remembered there and reset
 * by the methods that move the position themselves. Text is handled as bytes, and wide text as two
 * bytes per unit, low byte first.
 */
#include "core/io/SFile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "core/io/FolderTree.h"
#include "core/text/SPath.h"
#include "core/text/SUniString.h"
#include "platform/FileSystem.h"

namespace {

// Without read, keeping the contents means appending, so writes go to the end of the file. Neither
// reading nor writing gives "", which OpenWithMode refuses.
const char* ModeFor(bool write, bool truncate, bool read) {
    if (read) return !write ? "rb" : truncate ? "w+b" : "r+b";
    if (write) return truncate ? "wb" : "a+b";
    return "";
}

bool IsSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

SFile::SFile() : SStream(/*isMem=*/false) {}

SFile::SFile(const char* path, bool write, bool read) : SFile() {
    Open(path, write, /*truncate=*/true, read, /*shared=*/false);
}

SFile::~SFile() {
    Close();
}

// The shared flag has no effect on how the file is opened.
bool SFile::Open(const char* path, bool write, bool truncate, bool read, bool /*shared*/) {
    return OpenWithMode(path, ModeFor(write, truncate, read));
}

// The "x" makes opening fail when the file already exists, so nothing is overwritten.
bool SFile::CreateNew(const char* path) {
    return OpenWithMode(path, "wbx");
}

bool SFile::CreateWithoutFollowing(const char* path) {
    return OpenWithMode(path, ModeFor(/*write=*/true, /*truncate=*/true, /*read=*/true),
                        /*followLinks=*/false);
}

bool SFile::OpenWithMode(const char* path, const char* mode, bool followLinks) {
    // The old file is closed before the arguments are checked, so a failed open leaves the object
    // without a file.
    Close();
    if (!path || !*path || !*mode) return false;
    m_file = platform::OpenFile(path, mode, followLinks);
    if (!m_file) return false;
    m_path = path;
    m_direction = Direction::None;
    return true;
}

bool SFile::Create(const char* path, bool createFolder) {
    if (!path || !*path) return false;
    if (createFolder) {
        SString folder = SPath(path).GetFolderPath();
        // The result is not needed here: if the folder could not be made, the open below fails and
        // reports it.
        if (!folder.IsEmpty()) CreateFolderTree(folder.GetText());
    }
    return Open(path, /*write=*/true, /*truncate=*/true, /*read=*/true, /*shared=*/false);
}

bool SFile::OpenReadWrite(const char* path) {
    return Open(path, /*write=*/true, /*truncate=*/false, /*read=*/true, /*shared=*/false);
}

void SFile::Close() {
    if (!m_file) return;
    std::fclose(m_file);
    m_file = nullptr;
    m_path = "";
}

// Reports whether everything written reached the file, which Close does not tell. Buffered bytes
// may fail only when flushed, so the flush is checked too, and the handle is closed whatever the
// outcome.
bool SFile::CloseWritten() {
    if (!m_file) return false;
    const bool written = !std::ferror(m_file) && std::fflush(m_file) == 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    m_path = "";
    return written && closed;
}

// C requires a positioning call between reading and writing on the same stream. Seeking by 0 meets
// that without moving, and is skipped while the direction stays the same or is still None.
void SFile::PrepareFor(Direction direction) const {
    if (m_direction != direction && m_direction != Direction::None)
        platform::SeekOpenFile(m_file, 0, SEEK_CUR);
    m_direction = direction;
}

int64_t SFile::TellRaw() const {
    return m_file ? platform::TellOpenFile(m_file) : -1;
}

// Needs an open file; the callers check that.
int SFile::ReadByte() {
    PrepareFor(Direction::Reading);
    return std::fgetc(m_file);
}

// Writes the last byte first, so 01 02 03 04 is stored as 04 03 02 01. The return value is the
// count asked for; a write error shows up only in CloseWritten.
int SFile::WriteReversed(const void* bytes, int count) {
    if (!m_file || !bytes || count < 1) return 0;
    PrepareFor(Direction::Writing);
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    for (int i = count - 1; i >= 0; i--)
        std::fputc(data[i], m_file);
    return count;
}

int SFile::WriteString(const char* text, int length) {
    if (!text) return 0;
    if (length < 0) length = int(strlen(text));
    return WriteData(text, length);
}

int SFile::WriteData(const void* bytes, int count) {
    if (!m_file || !bytes || count <= 0) return 0;
    PrepareFor(Direction::Writing);
    return int(std::fwrite(bytes, 1, size_t(count), m_file));
}

int SFile::WriteWide(const char16_t* text, int count) {
    if (!m_file || !text) return 0;
    if (count < 0) {
        count = 0;
        while (text[count])
            count++;
    }
    // The byte count is passed on as an int, so longer text is refused whole.
    if (count == 0 || int64_t(count) * 2 > INT_MAX) return 0;
    std::string bytes(size_t(count) * 2, '\0');
    // Splitting by hand fixes the byte order on every machine: 0x20AC is written as AC 20.
    for (int i = 0; i < count; i++) {
        bytes[2 * i] = char(text[i] & 0xFF);
        bytes[2 * i + 1] = char(text[i] >> 8);
    }
    // Rounds a short write down to whole units, still counted in bytes.
    return WriteData(bytes.data(), int(bytes.size())) / 2 * 2;
}

int SFile::WriteLine(const char* text) {
    if (!m_file || !text) return 0;
    int written = *text ? WriteString(text, -1) : 0;
    return written + WriteData("\r\n", 2);
}

SString SFile::ReadString(int count) {
    SString text;
    int remaining = GetRemaining();
    if (count < 0) count = remaining;
    if (!m_file || count < 1 || remaining <= 0) return text;
    // Limiting to what is left keeps a huge count from allocating a buffer the file could never
    // fill.
    if (count > remaining) count = remaining;
    text.Resize(count, /*keep=*/false);
    PrepareFor(Direction::Reading);
    int read = int(std::fread(text.GetBuffer(), 1, size_t(count), m_file));
    // A short read shrinks the text to the bytes that really arrived.
    text.SetLength(read);
    return text;
}

int SFile::ReadData(void* buffer, int count) {
    int remaining = GetRemaining();
    if (!m_file || !buffer || count < 1 || remaining <= 0) return 0;
    if (count > remaining) count = remaining;
    PrepareFor(Direction::Reading);
    return int(std::fread(buffer, 1, size_t(count), m_file));
}

SUniString SFile::ReadWide(int count) {
    SUniString text;
    int remaining = GetRemaining();
    if (count < 0) count = remaining / 2;
    if (!m_file || count <= 0 || remaining <= 0) return text;
    // An odd last byte is left unread: with 7 bytes remaining and 5 units asked for, 3 units are
    // read.
    int units = int(std::min<int64_t>(remaining, int64_t(count) * 2) / 2);
    if (units <= 0) return text;
    std::string bytes(size_t(units) * 2, '\0');
    PrepareFor(Direction::Reading);
    units = int(std::fread(bytes.data(), 1, bytes.size(), m_file) / 2);
    if (units == 0) return text;
    text.SetLength(units, /*keep=*/false);
    char16_t* target = text.GetBuffer();
    for (int i = 0; i < units; i++)
        target[i] = char16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    return text;
}

// Collects bytes up to a line feed, the length limit or the end of the file. breakFound tells the
// first case from the other two, so an empty line can be told from the end.
SString SFile::ReadLine(bool keepSpaces, int maxLength, bool* breakFound) {
    if (breakFound) *breakFound = false;
    std::string line;
    if (!m_file || maxLength == 0) return SString();
    for (int c = ReadByte(); c != EOF; c = ReadByte()) {
        if (c == '\n') {
            if (breakFound) *breakFound = true;
            break;
        }
        // Dropped wherever they occur, not just before the line feed, and not counted towards
        // maxLength.
        if (c == '\r' || c == 0) continue;
        line += char(c);
        // The rest of the line, with its break, stays for the next call. The limit applies before
        // trimming, so the result may be shorter.
        if (maxLength > 0 && int(line.size()) >= maxLength) break;
    }
    size_t start = 0;
    size_t end = line.size();
    if (!keepSpaces) {
        while (start < end && IsSpaceOrTab(line[start]))
            start++;
        while (end > start && IsSpaceOrTab(line[end - 1]))
            end--;
    }
    SString text;
    if (end > start) text.SetN(line.data() + start, int(end - start));
    return text;
}

SString SFile::ReadStringZ(bool keep) {
    std::string text;
    if (!m_file) return SString();
    // With keep false the string is still consumed up to and including its zero, which makes this
    // a way to skip it.
    for (int c = ReadByte(); c != EOF && c != 0; c = ReadByte())
        if (keep) text += char(c);
    SString result;
    if (!text.empty()) result.SetN(text.data(), int(text.size()));
    return result;
}

int SFile::Seek(int position) {
    if (!m_file) return 0;
    // Negative positions and those past the end both go to the end, so Seek(-1) is the way to get
    // there.
    if (position < 0 || position > GetSize64()) position = GetSize();
    m_direction = Direction::None;
    return platform::SeekOpenFile(m_file, position, SEEK_SET) ? position : Tell();
}

int SFile::Tell() const {
    if (!m_file) return 0;
    int64_t position = TellRaw();
    return position < 0 ? GetSize() : int(position);
}

bool SFile::SetSize(int size) {
    if (!m_file || size < 0) return false;
    m_direction = Direction::None;
    // Moves to the new end before resizing, so the position is not left beyond a shortened file.
    return platform::SeekOpenFile(m_file, size, SEEK_SET) && platform::ResizeOpenFile(m_file, size);
}

// Measures by seeking to the end and back, so the caller's position is kept. Those seeks also
// allow either direction next, hence the reset to None.
int64_t SFile::GetSize64() const {
    int64_t position = TellRaw();
    if (position < 0) return 0;
    m_direction = Direction::None;
    int64_t size = platform::SeekOpenFile(m_file, 0, SEEK_END) ? TellRaw() : -1;
    platform::SeekOpenFile(m_file, position, SEEK_SET);
    return size < 0 ? 0 : size;
}

bool SFile::IsEnd() const {
    if (!m_file) return true;
    int64_t size = GetSize64();
    int64_t position = TellRaw();
    // An unknown position counts as the end, so loops that read until the end stop.
    return (position < 0 ? size : position) == size;
}

// Tries each position from the current one and returns the offset of the match, or of the byte
// behind it when after is set; the file is left at that offset. Without a match the result is -1
// and the position is not restored.
int SFile::FindData(const void* bytes, int count, bool after) {
    if (!m_file || !bytes || count <= 0) return -1;
    const uint8_t* pattern = static_cast<const uint8_t*>(bytes);
    int64_t size = GetSize64();
    int64_t start = TellRaw();
    while (start >= 0 && size - start >= count) {
        int matched = 0;
        while (matched < count && ReadByte() == pattern[matched])
            matched++;
        if (matched == count) return after ? int(start + count) : Seek(int(start));
        // Restarts one byte after the last try, not after the mismatch, so overlapping beginnings
        // are found: "aab" in "aaab" fails at 0 and matches at 1.
        start++;
        m_direction = Direction::None;
        platform::SeekOpenFile(m_file, start, SEEK_SET);
    }
    return -1;
}
