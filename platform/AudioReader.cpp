#include "platform/AudioReader.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace platform {

AudioReader::AudioReader(std::unique_ptr<MediaInput> input)
    : m_input(std::move(input)), m_container(*m_input) {}

AudioReader::~AudioReader() {
    swr_free(&m_converter);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_decoder);
}

std::unique_ptr<AudioReader> AudioReader::Open(std::unique_ptr<MediaInput> input) {
    if (!input) return nullptr;
    std::unique_ptr<AudioReader> reader(new AudioReader(std::move(input)));
    if (!reader->OpenStream()) return nullptr;
    return reader;
}

bool AudioReader::OpenStream() {
    if (!m_container.Open()) return false;
    AVFormatContext* format = m_container.GetContext();
    for (unsigned i = 0; i < format->nb_streams; i++) {
        AVStream* stream = format->streams[i];
        if (m_stream < 0 && stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            m_stream = int(i);
        else
            stream->discard = AVDISCARD_ALL;
    }
    if (m_stream < 0) return false;
    const AVCodecParameters* parameters = format->streams[m_stream]->codecpar;
    // A header may claim any format; the converter would be made for it.
    if (!IsRealFormat(parameters->sample_rate, parameters->ch_layout.nb_channels)) return false;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    m_decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    return m_decoder && m_packet && m_frame &&
           avcodec_parameters_to_context(m_decoder, parameters) >= 0 &&
           avcodec_open2(m_decoder, codec, nullptr) >= 0;
}

bool AudioReader::SetPcmOutput(int channels, int sampleRate) {
    if (channels < 1 || channels > 2 || sampleRate <= 0) return false;
    m_outputChannels = channels;
    m_outputRate = sampleRate;
    return MakeConverter(m_decoder->ch_layout, m_decoder->sample_fmt, m_decoder->sample_rate);
}

int64_t AudioReader::GetDuration() const {
    // The stream's own count is exact where the container's is rounded.
    const AVFormatContext* format = m_container.GetContext();
    const AVStream* stream = format->streams[m_stream];
    if (stream->duration != AV_NOPTS_VALUE && stream->duration >= 0)
        return av_rescale_q(stream->duration, stream->time_base, AVRational{1, 10'000'000});
    if (format->duration != AV_NOPTS_VALUE && format->duration >= 0)
        return av_rescale(format->duration, 10'000'000, AV_TIME_BASE);
    return -1;
}

AudioReader::ReadResult AudioReader::ReadSample(void* buffer, int capacity, int* bytes) {
    *bytes = 0;
    size_t frameBytes = size_t(m_outputChannels) * 2;
    if (!m_converter || capacity < int(frameBytes)) return ReadResult::Failed;
    if (m_pendingOffset == m_pending.size()) {
        if (m_ended) return ReadResult::End;
        ReadResult result = DecodeFrame();
        if (result != ReadResult::Sample) return result;
    }
    size_t count =
        std::min(m_pending.size() - m_pendingOffset, size_t(capacity) / frameBytes * frameBytes);
    std::memcpy(buffer, m_pending.data() + m_pendingOffset, count);
    m_pendingOffset += count;
    *bytes = int(count);
    return ReadResult::Sample;
}

AudioReader::ReadResult AudioReader::DecodeFrame() {
    while (!m_decoderEnded) {
        int result = avcodec_receive_frame(m_decoder, m_frame);
        if (result == AVERROR(EAGAIN)) {
            if (!SendPacket()) return ReadResult::Failed;
            continue;
        }
        if (result == AVERROR_EOF) {
            m_decoderEnded = true;
            break;
        }
        if (result < 0) return ReadResult::Failed;
        bool converted = (m_frame->format == m_inputFormat && m_frame->sample_rate == m_inputRate &&
                          m_frame->ch_layout.nb_channels == m_inputChannels) ||
                         MakeConverter(m_frame->ch_layout, m_frame->format, m_frame->sample_rate);
        converted = converted && Convert(m_frame);
        av_frame_unref(m_frame);
        if (!converted) return ReadResult::Failed;
        if (!m_pending.empty()) return ReadResult::Sample;
    }
    // The converter's last frames.
    if (!Convert(nullptr)) return ReadResult::Failed;
    m_ended = true;
    return m_pending.empty() ? ReadResult::End : ReadResult::Sample;
}

bool AudioReader::SendPacket() {
    if (m_inputEnded) return false;
    for (;;) {
        int result = av_read_frame(m_container.GetContext(), m_packet);
        if (result == AVERROR_EOF) {
            m_inputEnded = true;
            return avcodec_send_packet(m_decoder, nullptr) >= 0;
        }
        if (result < 0) return false;
        bool ours = m_packet->stream_index == m_stream;
        // A damaged packet is skipped, as players do.
        bool sent = ours && avcodec_send_packet(m_decoder, m_packet) >= 0;
        av_packet_unref(m_packet);
        if (sent) return true;
    }
}

bool AudioReader::Convert(const AVFrame* frame) {
    int inputSamples = frame ? frame->nb_samples : 0;
    int room = swr_get_out_samples(m_converter, inputSamples);
    if (room < 0) return false;
    size_t frameBytes = size_t(m_outputChannels) * 2;
    m_pending.resize(size_t(room) * frameBytes);
    m_pendingOffset = 0;
    uint8_t* output = m_pending.data();
    int made = swr_convert(m_converter, &output, room,
                           frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                           inputSamples);
    m_pending.resize(size_t(std::max(made, 0)) * frameBytes);
    return made >= 0;
}

bool AudioReader::IsRealFormat(int rate, int channels) {
    return rate > 0 && rate <= kMaxSampleRate && channels > 0 && channels <= kMaxChannels;
}

bool AudioReader::MakeConverter(const AVChannelLayout& layout, int format, int rate) {
    swr_free(&m_converter);
    if (!IsRealFormat(rate, layout.nb_channels)) return false;
    AVChannelLayout input{};
    // Files that do not name their channels get the usual layout of their count.
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&layout) == 0)
        av_channel_layout_default(&input, layout.nb_channels);
    else if (av_channel_layout_copy(&input, &layout) < 0)
        return false;
    AVChannelLayout output{};
    av_channel_layout_default(&output, m_outputChannels);
    bool made = input.nb_channels > 0 && rate > 0 &&
                swr_alloc_set_opts2(&m_converter, &output, AV_SAMPLE_FMT_S16, m_outputRate, &input,
                                    AVSampleFormat(format), rate, 0, nullptr) >= 0;
    // Mono goes to both sides at full level, not lowered by 3 dB as a centre
    // channel would be.
    if (made && input.nb_channels == 1 && m_outputChannels == 2) {
        const double matrix[2] = {1.0, 1.0};
        made = swr_set_matrix(m_converter, matrix, 1) >= 0;
    }
    made = made && swr_init(m_converter) >= 0;
    if (made) {
        m_inputFormat = format;
        m_inputRate = rate;
        m_inputChannels = input.nb_channels;
    } else {
        swr_free(&m_converter);
    }
    av_channel_layout_uninit(&input);
    av_channel_layout_uninit(&output);
    return made;
}

} // namespace platform
