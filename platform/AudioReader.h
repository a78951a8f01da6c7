#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct AVChannelLayout;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwrContext;

// Decodes the first audio stream of a sound file (wave, Ogg Vorbis, MP3 and the
// other formats of the system's decoders) into interleaved signed 16-bit PCM at
// a chosen rate and channel count. The file's bytes come from the caller.
namespace platform {

class AudioReader {
public:
    // Where the reader takes the file's bytes from.
    class Source {
    public:
        virtual ~Source() = default;
        // Reads up to size bytes; answers the count, 0 at the end.
        virtual int Read(void* buffer, int size) = 0;
        // Moves to an absolute position; false when it cannot.
        virtual bool Seek(std::int64_t position) = 0;
        virtual std::int64_t GetSize() = 0;
    };

    enum class ReadResult { Sample, End, Failed };

    AudioReader();
    ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    // Finds the first audio stream and opens its decoder; false when the bytes
    // hold no sound that can be decoded.
    bool Open(std::unique_ptr<Source> source);
    void Close();
    bool IsOpen() const { return m_codec != nullptr; }

    // Asks for 16-bit output of that many channels (1 or 2) at that rate;
    // false when the reader is closed or the conversion cannot be made.
    bool SetPcmOutput(int channels, int sampleRate);
    // The sound's length in 100-nanosecond units; -1 when the file does not
    // tell it.
    std::int64_t GetDuration() const;

    // Decodes on into buffer: Sample with the bytes written (whole frames, at
    // least one), End once every frame has been handed out, Failed when the
    // stream cannot be read or decoded any further. Output beyond capacity is
    // kept for the next call.
    ReadResult ReadSample(void* buffer, int capacity, int* bytes);

private:
    // The next decoded frame into m_pending; End and Failed as ReadSample.
    ReadResult DecodeFrame();
    // Feeds the decoder the next packet of the stream, or the end; false
    // when the file cannot be read.
    bool SendPacket();
    // Converts the frame (null: the converter's last frames) into m_pending.
    bool Convert(const AVFrame* frame);
    // (Re)makes the converter for input in this layout, sample format and rate.
    bool MakeConverter(const AVChannelLayout& layout, int format, int rate);
    // The byte callbacks of the FFmpeg input; opaque is the reader.
    static int ReadInput(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t SeekInput(void* opaque, std::int64_t offset, int whence);

    std::unique_ptr<Source> m_source;
    std::int64_t m_position = 0;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    SwrContext* m_converter = nullptr;
    int m_stream = -1;
    int m_outputChannels = 0;
    int m_outputRate = 0;
    // The input format the converter was made for.
    int m_inputFormat = -1;
    int m_inputRate = 0;
    int m_inputChannels = 0;
    bool m_inputEnded = false;   // the decoder has been told the stream ended
    bool m_decoderEnded = false; // and has given its last frame
    bool m_ended = false;        // and the converter its last frames
    std::vector<std::uint8_t> m_pending;
    size_t m_pendingOffset = 0;
};

} // namespace platform
