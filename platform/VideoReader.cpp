#include "platform/VideoReader.h"

#include <climits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace platform {

namespace {

constexpr AVRational kHundredNanoseconds = {1, 10000000};
// Rows of the converter's own frame start at this alignment, and its planes end
// that far before the end of their memory: as wide as its widest writes.
constexpr int kRowAlignment = 64;

bool IsVideo(const AVStream* stream) {
    // Cover art of a sound file is a picture, not a video.
    return stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
           !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
}

int64_t DurationOf(const AVFormatContext* format, const AVStream* stream) {
    if (format->duration != AV_NOPTS_VALUE && format->duration >= 0)
        return av_rescale_q(format->duration, AV_TIME_BASE_Q, kHundredNanoseconds);
    if (stream->duration != AV_NOPTS_VALUE && stream->duration >= 0)
        return av_rescale_q(stream->duration, stream->time_base, kHundredNanoseconds);
    return -1;
}

} // namespace

VideoReader::VideoReader(std::unique_ptr<MediaInput> input)
    : m_input(std::move(input)), m_container(*m_input) {}

VideoReader::~VideoReader() {
    CloseDecoder();
}

std::unique_ptr<VideoReader> VideoReader::Open(std::unique_ptr<MediaInput> input) {
    if (!input) return nullptr;
    std::unique_ptr<VideoReader> reader(new VideoReader(std::move(input)));
    if (!reader->OpenStream()) return nullptr;
    return reader;
}

bool VideoReader::OpenStream() {
    CloseDecoder();
    m_stream = -1;
    m_moved = false;
    if (!m_container.Open()) return false;
    AVFormatContext* format = m_container.GetContext();
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (m_stream < 0 && IsVideo(format->streams[i]))
            m_stream = int(i);
        else
            format->streams[i]->discard = AVDISCARD_ALL;
    }
    if (m_stream < 0) return false;
    AVStream* stream = format->streams[m_stream];
    m_width = stream->codecpar->width;
    m_height = stream->codecpar->height;
    if (m_width <= 0 || m_height <= 0 || m_width > kMaxFrameSide || m_height > kMaxFrameSide ||
        int64_t(m_width) * m_height > kMaxFramePixels ||
        av_image_check_size(unsigned(m_width), unsigned(m_height), 0, nullptr) < 0)
        return false;
    AVRational rate = av_guess_frame_rate(format, stream, nullptr);
    m_rateNumerator = rate.num;
    m_rateDenominator = rate.den;
    m_duration = DurationOf(format, stream);
    return true;
}

bool VideoReader::GetFrameRate(int& numerator, int& denominator) const {
    numerator = m_rateNumerator;
    denominator = m_rateDenominator;
    return m_rateNumerator > 0 && m_rateDenominator > 0;
}

int VideoReader::GetI420Size(int width, int height) {
    if (width <= 0 || height <= 0) return -1;
    int64_t chroma = int64_t(width + 1) / 2 * ((height + 1) / 2);
    int64_t size = int64_t(width) * height + 2 * chroma;
    return size <= INT_MAX ? int(size) : -1;
}

bool VideoReader::StartDecoding() {
    CloseDecoder();
    AVFormatContext* format = m_container.GetContext();
    if (!format || m_stream < 0) return false;
    const AVStream* stream = format->streams[m_stream];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return false;
    m_decoder = avcodec_alloc_context3(codec);
    m_packet = av_packet_alloc();
    m_next = av_frame_alloc();
    m_frame = av_frame_alloc();
    if (!m_decoder || !m_packet || !m_next || !m_frame ||
        avcodec_parameters_to_context(m_decoder, stream->codecpar) < 0) {
        CloseDecoder();
        return false;
    }
    m_decoder->pkt_timebase = stream->time_base;
    // The frames themselves may claim another size than the stream.
    m_decoder->max_pixels = kMaxFramePixels;
    m_decoder->thread_count = 0; // as many as the machine has
    if (avcodec_open2(m_decoder, codec, nullptr) < 0) {
        CloseDecoder();
        return false;
    }
    return true;
}

void VideoReader::CloseDecoder() {
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    av_frame_free(&m_frame);
    av_frame_free(&m_next);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_decoder);
    m_hasFrame = false;
    m_draining = false;
}

// The container is opened anew: seeking to the first frame is not exact in
// every format, reading from the first byte is.
bool VideoReader::Rewind() {
    if (!m_decoder) return false;
    if (!m_moved) return true;
    return OpenStream() && StartDecoding();
}

bool VideoReader::DecodeFrame() {
    if (!m_decoder) return false;
    m_moved = true;
    AVFormatContext* format = m_container.GetContext();
    for (;;) {
        int result = avcodec_receive_frame(m_decoder, m_next);
        if (result == 0) {
            av_frame_unref(m_frame);
            av_frame_move_ref(m_frame, m_next);
            m_hasFrame = true;
            return true;
        }
        if (result != AVERROR(EAGAIN) || m_draining) return false;
        if (av_read_frame(format, m_packet) < 0) {
            // The end, or what is left cannot be read: the decoder gives up
            // the frames it holds.
            m_draining = true;
            avcodec_send_packet(m_decoder, nullptr);
            continue;
        }
        // A damaged packet is dropped; the decoder carries on with the next.
        if (m_packet->stream_index == m_stream) avcodec_send_packet(m_decoder, m_packet);
        av_packet_unref(m_packet);
    }
}

// The converter writes rows in wide pieces, past the end of a row of the frame
// size: it converts into rows of its own, padded, which are then packed into
// the caller's buffer.
bool VideoReader::GetFrameI420(uint8_t* buffer) {
    if (!m_hasFrame || !buffer) return false;
    m_scaler = sws_getCachedContext(m_scaler, m_frame->width, m_frame->height,
                                    AVPixelFormat(m_frame->format), m_width, m_height,
                                    AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler) return false;
    int padded = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, m_width, m_height, kRowAlignment);
    if (padded < 0) return false;
    m_converted.resize(size_t(padded) + kRowAlignment);
    uint8_t* planes[4];
    int strides[4];
    if (av_image_fill_arrays(planes, strides, m_converted.data(), AV_PIX_FMT_YUV420P, m_width,
                             m_height, kRowAlignment) < 0 ||
        sws_scale(m_scaler, m_frame->data, m_frame->linesize, 0, m_frame->height, planes,
                  strides) <= 0)
        return false;
    return av_image_copy_to_buffer(buffer, GetI420Size(m_width, m_height), planes, strides,
                                   AV_PIX_FMT_YUV420P, m_width, m_height, 1) >= 0;
}

} // namespace platform
