#pragma once
#include "core/text/SString.h"
#include "core/text/SUniString.h"
#include "graphics/Forward.h"

// The desktop's clipboard for 8-bit text, UTF-16 text and images. It has no
// state: every operation reaches the clipboard itself, and fails (false or an
// empty text) when there is no clipboard. Text is held as UTF-8 there.
class SClipboard {
public:
    virtual ~SClipboard() = default;

    // Text. Reading stops at a zero character; characters that Windows-1252
    // lacks read as '?' in 8-bit text.
    bool SetText(const char* text);
    SString GetText();
    SUniString GetUnicodeText();

    // Bytes under a MIME type of the program's own ("application/x-varnok-assets").
    bool SetData(const char* type, const void* bytes, int size);

    // Images. A null image, or one without pixels, is not set. A read image is
    // opaque: each colour is taken as drawn on black, alpha becomes 255. A failed
    // read leaves the image without pixels.
    bool SetImage(const SImage* image);
    bool GetImage(SImage* image);
};
