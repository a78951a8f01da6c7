#include "gui/core/FitText.h"

#include "graphics/SFont.h"

namespace {

// Windows-1252's ellipsis, for the start of a text cut short.
constexpr const char* kEllipsis = "\x85";

} // namespace

SString FitEnd(SFont& font, const SString& text, int width) {
    if (font.MeasureText(text.GetText(), -1).x <= width) return text;
    // The fewest characters left out that make it fit.
    int low = 1, high = text.GetLength();
    while (low < high) {
        const int middle = (low + high) / 2;
        SString shortened(kEllipsis);
        shortened.Append(text.Mid(middle).GetText());
        if (font.MeasureText(shortened.GetText(), -1).x <= width)
            high = middle;
        else
            low = middle + 1;
    }
    SString shortened(kEllipsis);
    shortened.Append(text.Mid(low).GetText());
    return shortened;
}
