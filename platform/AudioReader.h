#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/MediaContainer.h"
#include "platform/MediaInput.h"

struct AVChannelLayout;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

// The first audio stream of a sound file (wave, Ogg Vorbis, MP3 and the other
// formats of FFmpeg's decoders), decoded into interleaved signed 16-bit PCM at
// a chosen rate and channel count.
namespace platform {

class AudioReader {
public:
    enum class ReadResult { Sample, End, Failed };

    // The widest formats of real sounds; streams beyond them are refused.
    static constexpr int kMaxSampleRate = 768000;
    static constexpr int kMaxChannels = 64;

    // Null when the input holds no audio stream that can be decoded.
    static std::unique_ptr<AudioReader> Open(std::unique_ptr<MediaInput> input);
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;
    ~AudioReader();

    // Asks for 16-bit output of that many channels (1 or 2) at that rate;
    // false when the conversion cannot be made.
    bool SetPcmOutput(int channels, int sampleRate);
    // The sound's length in 100-nanosecond units; -1 when the file tells none.
    int64_t GetDuration() const;

    // Decodes on into buffer: Sample with the bytes written (whole frames, at
    // least one), End once every frame has been handed out, Failed before an
    // output is set or when the stream cannot be read any further. Output
    // beyond the capacity is kept for the next call.
    ReadResult ReadSample(void* buffer, int capacity, int* bytes);

private:
    explicit AudioReader(std::unique_ptr<MediaInput> input);
    // Opens the container, finds the stream and opens its decoder.
    bool OpenStream();
    // The next decoded frame into m_pending; End and Failed as ReadSample.
    ReadResult DecodeFrame();
    // Feeds the decoder the next packet of the stream, or the end; false
    // when the input cannot be read.
    bool SendPacket();
    // Converts the frame (null: the converter's last frames) into m_pending.
    bool Convert(const AVFrame* frame);
    // Whether real sounds have the rate and channel count.
    static bool IsRealFormat(int rate, int channels);
    // (Re)makes the converter for input in this layout, sample format and rate.
    bool MakeConverter(const AVChannelLayout& layout, int format, int rate);

    std::unique_ptr<MediaInput> m_input;
    MediaContainer m_container;
    int m_stream = -1;
    AVCodecContext* m_decoder = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    SwrContext* m_converter = nullptr;
    int m_outputChannels = 0;
    int m_outputRate = 0;
    // The input format the converter was made for.
    int m_inputFormat = -1;
    int m_inputRate = 0;
    int m_inputChannels = 0;
    bool m_inputEnded = false;   // the decoder has been told the stream ended
    bool m_decoderEnded = false; // and has given its last frame
    bool m_ended = false;        // and the converter its last frames
    std::vector<uint8_t> m_pending;
    size_t m_pendingOffset = 0;
};

} // namespace platform
