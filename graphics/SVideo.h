#pragma once
#include <cstdint>
#include <memory>

#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "platform/Forward.h"

// What a video file tells of itself.
struct VIDEO_INFO {
    int width = 0;
    int height = 0;
    int framesPerSecond = 0; // rounded, halves up
    uint64_t frameCount = 0; // seconds x rate, truncated
    int seconds = 0;         // rounded, halves up
};

// Reads the description of a video file and single frames of its first video
// stream as opaque images. Frames are reached by decoding: on from the frame read
// last when the index lies past it, else from the start.
class SVideo {
public:
    SVideo();
    SVideo(const SVideo&) = delete;
    SVideo& operator=(const SVideo&) = delete;
    virtual ~SVideo();

    // False, with the record zeroed, when the file cannot be read or tells no
    // frame size, frame rate or duration.
    bool GetInfo(const char* path, VIDEO_INFO& info);
    // Opens the file, decodes the frame with that index (from 0; past the end,
    // the last frame) into the image and closes the file.
    bool LoadFrame(const char* path, int index, SImage* image);
    // Keeps the file open for ReadFrame; false, closed, when it cannot be read.
    bool Open(const char* path);
    // The same on the open video. An image that has the video's size and the
    // opaque kind keeps its pixel buffer.
    bool ReadFrame(SImage* image, int index);
    void Close();

    bool IsOpen() const { return m_open; }
    const SString& GetPath() const { return m_path; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int64_t GetFrameCount() const { return m_frameCount; }
    int GetFramesPerSecond() const { return m_framesPerSecond; }

private:
    // Null when the file cannot be opened or has no video stream.
    static std::unique_ptr<platform::VideoReader> OpenReader(const char* path);
    // Gives the image the video's size as an opaque image, black.
    bool PrepareImage(SImage& image) const;
    void ConvertI420(const uint8_t* planes, SImage& image) const;

    bool m_open = false;
    SString m_path;
    std::unique_ptr<platform::VideoReader> m_reader;
    int m_width = 0;
    int m_height = 0;
    int64_t m_frameCount = 0;
    int m_framesPerSecond = 0;
    // The index of the frame decoded last since the start; -1 before the first.
    int m_current = -1;
};
