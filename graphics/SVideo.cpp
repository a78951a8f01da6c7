/*
 * Reads a video's description and turns single decoded frames into four-byte pixels. GetInfo uses
 * a reader of its own; Open calls it first and then starts a second reader for decoding. ReadFrame
 * moves that reader to the wanted frame, fetches its planes and converts them into the image.
 * m_current follows the reader's position and has to change with every decode and rewind.
 */
#include "graphics/SVideo.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/media/SMediaFile.h"
#include "graphics/SImage.h"
#include "platform/VideoReader.h"

namespace {

uint8_t Clamp(int value) {
    return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
}

} // namespace

SVideo::SVideo() = default;

SVideo::~SVideo() {
    Close();
}

std::unique_ptr<platform::VideoReader> SVideo::OpenReader(const char* path) {
    if (!path || !*path) return nullptr;
    auto input = std::make_unique<SMediaFile>(path);
    if (!input->IsOpen()) return nullptr;
    return platform::VideoReader::Open(std::move(input));
}

bool SVideo::GetInfo(const char* path, VIDEO_INFO& info) {
    info = VIDEO_INFO();
    std::unique_ptr<platform::VideoReader> reader = OpenReader(path);
    int numerator, denominator;
    if (!reader || !reader->GetFrameRate(numerator, denominator) || reader->GetDuration() < 0)
        return false;
    float rate = float(numerator) / float(denominator);
    // The duration counts 10,000,000 to the second. At 30000 / 1001 frames a second, 10 seconds
    // give 299 frames and a rounded rate of 30.
    float seconds = float(double(reader->GetDuration()) / 10000000.0);
    info.width = reader->GetWidth();
    info.height = reader->GetHeight();
    info.frameCount = uint64_t(seconds * rate);
    info.framesPerSecond = int(std::floor(rate + 0.5f));
    info.seconds = int(std::floor(seconds + 0.5f));
    return true;
}

bool SVideo::LoadFrame(const char* path, int index, SImage* image) {
    if (!Open(path)) return false;
    bool read = ReadFrame(image, index);
    Close();
    return read;
}

bool SVideo::Open(const char* path) {
    VIDEO_INFO info;
    Close();
    if (!GetInfo(path, info)) return false;
    m_reader = OpenReader(path);
    if (!m_reader || !m_reader->StartDecoding()) {
        Close();
        return false;
    }
    m_width = info.width;
    m_height = info.height;
    m_frameCount = int64_t(info.frameCount);
    m_framesPerSecond = info.framesPerSecond;
    m_path = path;
    m_open = true;
    return true;
}

bool SVideo::ReadFrame(SImage* image, int index) {
    if (!m_open || !image || index < 0) return false;
    // The reader only decodes forwards. After frame 5, frame 8 takes three more decodes, while
    // frame 5 again or an earlier one starts over from the beginning.
    if (index <= m_current) {
        if (!m_reader->Rewind()) return false;
        m_current = -1;
    }
    // Past the end the frame decoded last stays.
    while (m_current < index && m_reader->DecodeFrame())
        m_current++;
    // Still -1 when not even one frame could be decoded.
    if (m_current < 0) return false;

    std::vector<uint8_t> planes(size_t(platform::VideoReader::GetI420Size(m_width, m_height)));
    // The planes are fetched first, so a failure there leaves the caller's image untouched.
    if (!m_reader->GetFrameI420(planes.data()) || !PrepareImage(*image)) return false;
    ConvertI420(planes.data(), *image);
    return true;
}

void SVideo::Close() {
    m_reader.reset();
    m_path = "";
    m_open = false;
    m_width = 0;
    m_height = 0;
    m_frameCount = 0;
    m_framesPerSecond = 0;
    m_current = -1;
}

bool SVideo::PrepareImage(SImage& image) const {
    // The old pixels may stay, since ConvertI420 writes every one of them.
    if (image.pixels && image.width == m_width && image.height == m_height &&
        image.kind == SImage::kKindOpaque)
        return true;
    return image.Create(m_width, m_height, SImage::kKindOpaque);
}

// BT.601 in integers. Chroma planes hold a sample per 2 x 2 pixels, rounded up
// at odd sizes.
void SVideo::ConvertI420(const uint8_t* planes, SImage& image) const {
    // A 5 x 3 frame has 15 luma bytes and chroma planes of 3 x 2, so U starts at byte 15 and V at
    // byte 21.
    const int chromaWidth = (m_width + 1) / 2;
    const int chromaHeight = (m_height + 1) / 2;
    const uint8_t* yPlane = planes;
    const uint8_t* uPlane = yPlane + size_t(m_width) * m_height;
    const uint8_t* vPlane = uPlane + size_t(chromaWidth) * chromaHeight;
    // One pointer runs through all rows, which relies on rows of exactly width x 4 bytes.
    uint8_t* pixel = image.pixels.get();
    for (int i = 0; i < m_height; ++i) {
        for (int k = 0; k < m_width; ++k, pixel += 4) {
            int y = 298 * yPlane[size_t(i) * m_width + k];
            size_t chroma = size_t(chromaWidth) * (i / 2) + k / 2;
            int u = uPlane[chroma];
            int v = vPlane[chroma];
            // Each constant gathers the offsets of 16 for luma and 128 for chroma with 128 for
            // rounding: 56992 is 298 x 16 + 409 x 128 - 128. Luma 235 with neutral chroma gives
            // 65390 >> 8 = 255, and luma 16 gives 0. Strong colours leave the range 0 to 255,
            // hence Clamp.
            pixel[0] = Clamp((y + 409 * v - 56992) >> 8);
            pixel[1] = Clamp((y - 100 * u - 208 * v + 34784) >> 8);
            pixel[2] = Clamp((y + 516 * u - 70688) >> 8);
            pixel[3] = 255;
        }
    }
}
