#include "platform/MediaContainer.h"

#include <mutex>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace platform {

namespace {

constexpr int kBufferSize = 64 * 1024;

// Failures reach the caller as results; FFmpeg's own log would only go to stderr.
void SilenceLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

} // namespace

bool MediaContainer::Open() {
    Close();
    SilenceLog();
    if (!m_input.Seek(0)) return false;
    m_position = 0;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
    if (!buffer) return false;
    m_io = avio_alloc_context(buffer, kBufferSize, 0, this, OnRead, nullptr, OnSeek);
    if (!m_io) {
        av_free(buffer);
        return false;
    }
    m_format = avformat_alloc_context();
    if (!m_format) {
        Close();
        return false;
    }
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // No protocol at all, in this context and the ones it makes for the files a
    // list names: the input's bytes are all FFmpeg may read.
    m_format->protocol_whitelist = av_strdup("none");
    if (!m_format->protocol_whitelist) {
        Close();
        return false;
    }
    // A failed open frees the context and nulls the pointer.
    if (avformat_open_input(&m_format, nullptr, nullptr, nullptr) < 0 ||
        avformat_find_stream_info(m_format, nullptr) < 0) {
        Close();
        return false;
    }
    return true;
}

void MediaContainer::Close() {
    avformat_close_input(&m_format);
    if (m_io) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

int MediaContainer::OnRead(void* opaque, uint8_t* buffer, int size) {
    auto* self = static_cast<MediaContainer*>(opaque);
    int read = self->m_input.Read(buffer, size);
    if (read < 0) return AVERROR(EIO);
    if (read == 0) return AVERROR_EOF;
    self->m_position += read;
    return read;
}

int64_t MediaContainer::OnSeek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<MediaContainer*>(opaque);
    int64_t size = self->m_input.GetSize();
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return size >= 0 ? size : AVERROR(ENOSYS);
    int64_t target;
    switch (whence) {
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = self->m_position + offset;
        break;
    case SEEK_END:
        if (size < 0) return AVERROR(ENOSYS);
        target = size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (target < 0 || !self->m_input.Seek(target)) return AVERROR(EINVAL);
    self->m_position = target;
    return target;
}

} // namespace platform
