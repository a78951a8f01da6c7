#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/MediaContainer.h"
#include "platform/MediaInput.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// The first video stream of a media file, decoded frame by frame in
// presentation order into packed I420 of the stream's frame size: the Y plane
// of width x height bytes, then the U and V planes of ((width + 1) / 2) x
// ((height + 1) / 2) bytes each, rows without padding.
namespace platform {

class VideoReader {
public:
    // The largest frames of real videos (8K and beyond); streams whose frames are
    // larger are refused.
    static constexpr int kMaxFrameSide = 16384;
    static constexpr int64_t kMaxFramePixels = 8192 * 8192;

    // Null when the input is no media file or has no video stream with a frame size.
    static std::unique_ptr<VideoReader> Open(std::unique_ptr<MediaInput> input);
    VideoReader(const VideoReader&) = delete;
    VideoReader& operator=(const VideoReader&) = delete;
    ~VideoReader();

    // The stream's description.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // False when the stream tells no rate.
    bool GetFrameRate(int& numerator, int& denominator) const;
    // In 100-nanosecond units; -1 when the file tells none.
    int64_t GetDuration() const { return m_duration; }
    static int GetI420Size(int width, int height);

    // Decoding. False when no decoder can be had for the stream.
    bool StartDecoding();
    // Goes back before the first frame.
    bool Rewind();
    // Decodes the next frame. False at the end of the stream or when the rest
    // cannot be read; the frame decoded last stays.
    bool DecodeFrame();
    // Writes the frame decoded last as I420 into a buffer of GetI420Size bytes;
    // false when there is none.
    bool GetFrameI420(uint8_t* buffer);

private:
    explicit VideoReader(std::unique_ptr<MediaInput> input);
    // Opens the container and finds the stream; every decoding state goes.
    bool OpenStream();
    void CloseDecoder();

    std::unique_ptr<MediaInput> m_input;
    MediaContainer m_container;
    int m_stream = -1;
    int m_width = 0;
    int m_height = 0;
    int m_rateNumerator = 0;
    int m_rateDenominator = 0;
    int64_t m_duration = -1;

    AVCodecContext* m_decoder = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_next = nullptr;
    AVFrame* m_frame = nullptr; // the frame decoded last
    SwsContext* m_scaler = nullptr;
    std::vector<uint8_t> m_converted; // the converter's padded frame
    bool m_hasFrame = false;
    bool m_draining = false;
    bool m_moved = false; // something was read since the stream was opened
};

} // namespace platform
