#pragma once
#include <cstdint>

#include "platform/MediaInput.h"

struct AVFormatContext;
struct AVIOContext;

// The FFmpeg demuxer over a MediaInput, for the media readers of this folder.
// It reads through the input only: a file that names other files or addresses
// (playlists, references) cannot make FFmpeg open them.
namespace platform {

class MediaContainer {
public:
    explicit MediaContainer(MediaInput& input) : m_input(input) {}
    MediaContainer(const MediaContainer&) = delete;
    MediaContainer& operator=(const MediaContainer&) = delete;
    ~MediaContainer() { Close(); }

    // Reads the input from its start and finds its streams; false when it holds
    // no media that FFmpeg knows.
    bool Open();
    void Close();
    // Null while closed.
    AVFormatContext* GetContext() const { return m_format; }

private:
    static int OnRead(void* opaque, uint8_t* buffer, int size);
    static int64_t OnSeek(void* opaque, int64_t offset, int whence);

    MediaInput& m_input;
    int64_t m_position = 0;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
};

} // namespace platform
