#include "platform/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/ImageLimits.h"

namespace platform {
namespace {

constexpr int kQuality = 80;

// libjpeg's own error handler ends the process; this one jumps back to the
// call, which then reports failure.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// libjpeg only warns when the coded data is cut off or damaged, and makes up
// the missing pixels; those warnings fail the call. Oddities of the headers
// (unknown revisions, stray bytes between markers) pass silently.
void FailOnLostData(j_common_ptr info, int level) {
    if (level >= 0) return;
    switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
        JumpOnError(info);
    default:
        break;
    }
}

void InstallErrorJump(ErrorJump& error, jpeg_error_mgr*& target) {
    target = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOnError;
    error.manager.emit_message = FailOnLostData;
}

// The steps between setjmp and the end hold no C++ objects: longjmp skips
// destructors.
bool ReadHeader(jpeg_decompress_struct& info, std::span<const uint8_t> jpeg) {
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
}

bool DecodeRows(jpeg_decompress_struct& info, uint8_t* pixels, size_t size) {
    info.out_color_space = JCS_EXT_RGBA;
    if (size != size_t(info.image_width) * info.image_height * 4) return false;
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) return false;
    if (!FitsImageLimit(info.image_width, info.image_height)) return false;
    // Past this the library would need a backing store, which it lacks: it fails.
    info.mem->max_memory_to_use = long(kMaxDecoderMemory);
    jpeg_start_decompress(&info);
    size_t stride = size_t(info.output_width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// Reads the header and, given pixels, the whole image.
bool Decompress(std::span<const uint8_t> jpeg, uint8_t* pixels, size_t size, int& width,
                int& height) {
    width = height = 0;
    jpeg_decompress_struct info{};
    ErrorJump error;
    InstallErrorJump(error, info.err);
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    bool read = !jpeg.empty() && ReadHeader(info, jpeg);
    if (read) {
        width = int(info.image_width);
        height = int(info.image_height);
    }
    if (read && pixels) read = DecodeRows(info, pixels, size);
    jpeg_destroy_decompress(&info);
    return read;
}

} // namespace

bool ReadJpegSize(std::span<const uint8_t> jpeg, int& width, int& height) {
    return Decompress(jpeg, nullptr, 0, width, height);
}

bool DecodeJpeg(std::span<const uint8_t> jpeg, uint8_t* pixels, size_t size) {
    int width = 0, height = 0;
    return pixels && Decompress(jpeg, pixels, size, width, height);
}

bool EncodeJpeg(const uint8_t* pixels, int width, int height, std::vector<uint8_t>& jpeg) {
    jpeg.clear();
    if (!pixels || width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION ||
        height > JPEG_MAX_DIMENSION)
        return false;
    jpeg_compress_struct info{};
    ErrorJump error;
    InstallErrorJump(error, info.err);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    // 4:2:0: the luma plane samples twice as densely as the chroma planes.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    jpeg_start_compress(&info, TRUE);
    size_t stride = size_t(width) * 4;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(pixels) + size_t(info.next_scanline) * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    jpeg.assign(buffer, buffer + length);
    std::free(buffer);
    return true;
}

} // namespace platform
