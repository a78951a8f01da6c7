/*
 * Times PNG decoding and encoding of two picture sets through several codecs and registers each
 * timing as a "/ours" benchmark beside a "/std" one that runs lodepng. A decoding benchmark first
 * turns its set into files with the image class's encoder, outside the timed loop, so that the
 * decoders are compared on the same bytes. An encoding benchmark starts from the raw pictures and
 * compares file sizes before it times anything. The text before the suffix is what pairs two
 * benchmarks and what the targets at the end are looked up by.
 */
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <lodepng.h>
#include <png.h>
#include <spng.h>
#include <vector>

#include "BenchImages.h"
#include "RatioReporter.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"

// PNG decoding and encoding beside lodepng, the codec the image class was first
// written for: through the image class (which inflates common files itself and
// hands the rest to libspng, and encodes with libspng), and through libspng and
// libpng alone, encoding with the image class's settings. Encoding rows count
// "size", the bytes written over lodepng's for the same pictures.
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kFrameCount = 8;
// The settings the image class gives libspng.
constexpr int kCompressionLevel = 5;
// The average filter is the one standard PNG row filter left out of the candidates.
constexpr int kFilters = PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_PAETH;

// A set of pictures with the PNG colour type they are saved in.
struct PictureSet {
    std::vector<BenchPicture> pictures;
    // False asks the encoders for an RGB file; the pictures themselves keep four bytes per pixel
    // either way.
    bool alpha = true;
};

const PictureSet& Frames() {
    // Made once, on the first call, so that both sides of a row and its later turns work on the
    // same pictures.
    static const PictureSet frames = [] {
        PictureSet set;
        for (int i = 0; i < kFrameCount; i++)
            set.pictures.push_back(MakeFrame(256, uint32_t(i)));
        return set;
    }();
    return frames;
}

const PictureSet& Layers() {
    // One large picture: a pass over this set is a batch of one, against eight for the frames.
    static const PictureSet layers{{MakeLayer(1820, 1024)}, false};
    return layers;
}

Bytes LodeEncode(const BenchPicture& picture, bool alpha) {
    lodepng::State state;
    // Left on, this would let lodepng pick a smaller colour type from the pixels, and its sizes
    // and times would no longer be for the type the other encoders write.
    state.encoder.auto_convert = 0;
    // Only the file's side is set. The input side keeps lodepng's default of 8-bit RGBA, which is
    // how the pictures are held, so for RGB the encoder drops the fourth byte itself.
    state.info_png.color.colortype = alpha ? LCT_RGBA : LCT_RGB;
    state.info_png.color.bitdepth = 8;
    Bytes png;
    lodepng::encode(png, picture.pixels.data(), unsigned(picture.width), unsigned(picture.height),
                    state);
    return png;
}

Bytes OursEncode(const BenchPicture& picture, bool alpha) {
    SImage image;
    image.Create(picture.width, picture.height, alpha ? SImage::kKindAlpha : SImage::kKindOpaque);
    // Copied as one block, which needs the image's rows to follow each other without padding at
    // four bytes per pixel, for the opaque kind too.
    std::memcpy(image.pixels.get(), picture.pixels.data(), picture.pixels.size());
    SMem stream;
    image.SavePng(&stream, nullptr, false);
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

// libpng hands over its output in pieces; the vector is the pointer given to png_set_write_fn, and
// each piece goes to its end.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// With a null flush function libpng would fall back on its own, which treats the output pointer as
// a FILE*.
void NoFlush(png_structp) {}

Bytes LibpngEncode(const BenchPicture& picture, bool alpha) {
    // Made before setjmp, so that a jump back does not pass over its construction.
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Zero on the first pass. An error in a libpng call further down jumps back here with another
    // value; the structs are freed and the answer is empty.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilters);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // Has to follow png_write_info. On writing, the filler call removes a byte instead of adding
    // one: the rows stay four bytes per pixel in memory and lose the last byte on their way into
    // an RGB file.
    if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < picture.height; y++)
        png_write_row(png, picture.pixels.data() + size_t(y) * size_t(picture.width) * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct ReadCursor {
    // Borrowed: the file must outlive the decoding.
    const Bytes* data;
    size_t position;
};

void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
    ReadCursor* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // png_error does not return but jumps to the setjmp in LibpngDecode, so the copy below never
    // reads past the end. With 100 bytes in the file and position 96, a request for 8 fails, as
    // 104 > 100.
    if (cursor->position + length > cursor->data->size()) png_error(png, "cut");
    std::memcpy(data, cursor->data->data() + cursor->position, length);
    cursor->position += length;
}

// To 8-bit RGBA, as the image class decodes.
bool LibpngDecode(const Bytes& file, Bytes& pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ReadCursor cursor{&file, 0};
    // Before setjmp for the same reason as the output in LibpngEncode: its destructor must run on
    // the error path too.
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &cursor, ReadBytes);
    png_read_info(png, info);
    // Together these four bring other colour types and depths to four 8-bit channels: palettes,
    // low depths and transparency chunks are expanded, 16 bits cut to 8, gray spread to RGB, and
    // an opaque alpha added where the file has none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // After the transformations and before the pixels are read, so that libpng works with the row
    // size they lead to.
    png_read_update_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    // The buffer gets its final size before the row pointers are taken, since a later resize could
    // move it. The first factor is widened so that the product is not cut to 32 bits.
    pixels.resize(size_t(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; y++)
        rows[y] = pixels.data() + size_t(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Uses the image class's encoder for each decoder's input, so a change to that encoder moves the
// decoding rows as well.
std::vector<Bytes> Files(const PictureSet& set) {
    std::vector<Bytes> files;
    for (const BenchPicture& picture : set.pictures)
        files.push_back(OursEncode(picture, set.alpha));
    return files;
}

void LodeDecode(benchmark::State& state, const PictureSet* set) {
    std::vector<Bytes> files = Files(*set);
    for (auto _ : state)
        for (const Bytes& file : files) {
            unsigned char* pixels = nullptr;
            unsigned width = 0, height = 0;
            benchmark::DoNotOptimize(
                lodepng_decode32(&pixels, &width, &height, file.data(), file.size()));
            // lodepng allocates the pixels with malloc; after a failure the pointer may be null,
            // which free accepts.
            std::free(pixels);
        }
    SetBatch(state, int(files.size()));
}

void OursDecode(benchmark::State& state, const PictureSet* set) {
    std::vector<Bytes> files = Files(*set);
    for (auto _ : state)
        for (const Bytes& file : files) {
            // A new image for each file, so its allocation and release are part of the time, as
            // they are for the other decoders.
            SImage image;
            benchmark::DoNotOptimize(image.LoadFromMemory(file.data(), int(file.size())));
        }
    SetBatch(state, int(files.size()));
}

void SpngDecodeAll(benchmark::State& state, const PictureSet* set) {
    std::vector<Bytes> files = Files(*set);
    for (auto _ : state)
        for (const Bytes& file : files) {
            // A context serves one file, so making and freeing it is timed too.
            spng_ctx* context = spng_ctx_new(0);
            spng_set_png_buffer(context, file.data(), file.size());
            size_t size = 0;
            // Four bytes per pixel in this format: 256 x 256 needs 262,144 bytes.
            spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size);
            Bytes pixels(size);
            benchmark::DoNotOptimize(
                spng_decode_image(context, pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS));
            spng_ctx_free(context);
        }
    SetBatch(state, int(files.size()));
}

void LibpngDecodeAll(benchmark::State& state, const PictureSet* set) {
    std::vector<Bytes> files = Files(*set);
    for (auto _ : state)
        for (const Bytes& file : files) {
            Bytes pixels;
            benchmark::DoNotOptimize(LibpngDecode(file, pixels));
        }
    SetBatch(state, int(files.size()));
}

// Times the encoder over the set and counts its bytes over lodepng's.
void Encode(benchmark::State& state, const PictureSet* set,
            Bytes (*encode)(const BenchPicture&, bool)) {
    size_t bytes = 0, lodeBytes = 0;
    // An untimed pass for the sizes: 90,000 bytes against lodepng's 100,000 give 0.90. When the
    // encoder is LodeEncode itself, the result is 1.
    for (const BenchPicture& picture : set->pictures) {
        bytes += encode(picture, set->alpha).size();
        lodeBytes += LodeEncode(picture, set->alpha).size();
    }
    for (auto _ : state)
        for (const BenchPicture& picture : set->pictures)
            benchmark::DoNotOptimize(encode(picture, set->alpha));
    state.counters["size"] = double(bytes) / double(lodeBytes);
    SetBatch(state, int(set->pictures.size()));
}

} // namespace

// The library evaluates the captured arguments inside the benchmark's body, so the pictures are
// made when a benchmark first runs and not when the program only lists its benchmarks.
BENCHMARK_CAPTURE(OursDecode, frames, &Frames())->Name("PNG decode 256x256 frames, SImage/ours");
BENCHMARK_CAPTURE(LodeDecode, frames, &Frames())->Name("PNG decode 256x256 frames, SImage/std");
BENCHMARK_CAPTURE(SpngDecodeAll, frames, &Frames())
    ->Name("PNG decode 256x256 frames, libspng/ours");
// lodepng is registered again under each codec's name, since a row needs a "/std" side of its own.
BENCHMARK_CAPTURE(LodeDecode, frames, &Frames())->Name("PNG decode 256x256 frames, libspng/std");
BENCHMARK_CAPTURE(LibpngDecodeAll, frames, &Frames())
    ->Name("PNG decode 256x256 frames, libpng/ours");
BENCHMARK_CAPTURE(LodeDecode, frames, &Frames())->Name("PNG decode 256x256 frames, libpng/std");
BENCHMARK_CAPTURE(OursDecode, layer, &Layers())->Name("PNG decode 1820x1024 layer, SImage/ours");
BENCHMARK_CAPTURE(LodeDecode, layer, &Layers())->Name("PNG decode 1820x1024 layer, SImage/std");
BENCHMARK_CAPTURE(SpngDecodeAll, layer, &Layers())
    ->Name("PNG decode 1820x1024 layer, libspng/ours");
BENCHMARK_CAPTURE(LodeDecode, layer, &Layers())->Name("PNG decode 1820x1024 layer, libspng/std");
BENCHMARK_CAPTURE(LibpngDecodeAll, layer, &Layers())
    ->Name("PNG decode 1820x1024 layer, libpng/ours");
BENCHMARK_CAPTURE(LodeDecode, layer, &Layers())->Name("PNG decode 1820x1024 layer, libpng/std");
BENCHMARK_CAPTURE(Encode, frames, &Frames(), OursEncode)
    ->Name("PNG encode 256x256 frames, SImage/ours");
BENCHMARK_CAPTURE(Encode, frames, &Frames(), LodeEncode)
    ->Name("PNG encode 256x256 frames, SImage/std");
BENCHMARK_CAPTURE(Encode, frames, &Frames(), LibpngEncode)
    ->Name("PNG encode 256x256 frames, libpng/ours");
BENCHMARK_CAPTURE(Encode, frames, &Frames(), LodeEncode)
    ->Name("PNG encode 256x256 frames, libpng/std");
BENCHMARK_CAPTURE(Encode, layer, &Layers(), OursEncode)
    ->Name("PNG encode 1820x1024 layer, SImage/ours");
BENCHMARK_CAPTURE(Encode, layer, &Layers(), LodeEncode)
    ->Name("PNG encode 1820x1024 layer, SImage/std");
BENCHMARK_CAPTURE(Encode, layer, &Layers(), LibpngEncode)
    ->Name("PNG encode 1820x1024 layer, libpng/ours");
BENCHMARK_CAPTURE(Encode, layer, &Layers(), LodeEncode)
    ->Name("PNG encode 1820x1024 layer, libpng/std");

namespace {

// A target is the highest accepted ratio of times: under 0.67, 6 ms against lodepng's 10 ms pass
// and 7 ms do not. The names must equal the registered ones without their suffix, or the row is
// shown without a target.
const bool TargetsSet = [] {
    SetTarget("PNG decode 256x256 frames, SImage", 0.67);
    SetTarget("PNG decode 1820x1024 layer, SImage", 0.67);
    SetTarget("PNG encode 256x256 frames, SImage", 1.0);
    SetTarget("PNG encode 1820x1024 layer, SImage", 1.0);
    // The other libraries against the reference: their place today, so that a
    // change of the packaged libraries shows.
    for (const char* row : {"PNG decode 256x256 frames, libspng", "PNG decode 256x256 frames, libpng",
                            "PNG decode 1820x1024 layer, libspng", "PNG decode 1820x1024 layer, libpng",
                            "PNG encode 256x256 frames, libpng", "PNG encode 1820x1024 layer, libpng"})
        SetTarget(row, 1.5);
    return true;
}();

} // namespace
