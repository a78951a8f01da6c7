/*
 * Passes text, raw bytes and images between the library's types and the platform clipboard. Text
 * goes out as UTF-8 and is read back through UTF-16, while a read image is flattened to opaque
 * pixels.
 */
#include "graphics/SClipboard.h"

#include <cstring>
#include <string>

#include "graphics/SImage.h"
#include "platform/Clipboard.h"

namespace {

// The clipboard's text as UTF-16, up to its first zero character.
SUniString ReadUnicodeText(int64_t maxBytes) {
    SUniString text;
    std::string utf8;
    if (platform::GetClipboardText(utf8, maxBytes)) text.SetUtf8(utf8.c_str());
    return text;
}

} // namespace

bool SClipboard::SetText(const char* text) {
    SString utf8 = SString(text).GetUtf8();
    return platform::SetClipboardText({utf8.GetText(), size_t(utf8.GetLength())});
}

SString SClipboard::GetText(int64_t maxBytes) {
    SString text;
    text.FromWide(ReadUnicodeText(maxBytes).GetBuffer());
    return text;
}

SUniString SClipboard::GetUnicodeText(int64_t maxBytes) {
    return ReadUnicodeText(maxBytes);
}

bool SClipboard::SetData(const char* type, const void* bytes, int size) {
    // Null bytes are accepted with a size of 0.
    if (size < 0 || (!bytes && size > 0)) return false;
    return platform::SetClipboardData(type, bytes, size_t(size));
}

bool SClipboard::SetImage(const SImage* image) {
    if (!image || !image->pixels) return false;
    return platform::SetClipboardImage(image->pixels.get(), image->width, image->height);
}

bool SClipboard::GetImage(SImage* image, int64_t maxBytes) {
    if (!image) return false;
    // Freed before the read, so that a failure does not leave the old pixels behind.
    image->Free();
    platform::ClipboardImage read;
    if (!platform::GetClipboardImage(read, maxBytes)) return false;
    if (!image->Create(read.width, read.height, SImage::kKindOpaque)) return false;
    uint8_t* pixel = image->pixels.get();
    std::memcpy(pixel, read.pixels.data(), size_t(image->byteSize));
    // Transparent parts come as a bitmap holds them: colours weighed by alpha.
    for (int i = 0; i < image->pixelCount; i++, pixel += 4) {
        // Adding 127 rounds to the nearest value: colour 201 at alpha 128 gives (25728 + 127) /
        // 255 = 101. Alpha is overwritten only after the three colours have used it.
        for (int c = 0; c < 3; c++)
            pixel[c] = uint8_t((pixel[c] * pixel[3] + 127) / 255);
        pixel[3] = 255;
    }
    return true;
}
