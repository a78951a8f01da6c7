/*
 * Creates a font's text format and measures text with it. Create takes the metrics from a sample
 * layout and then from the font face. Most measuring ends in Measure, which sets the alignment on
 * the format, has PrepareLayout reuse or make one cached layout, and puts the old alignment back;
 * WrapText instead works out a height from character counts and the line height. Without a text
 * format the measuring methods answer with empty results.
 */
#include "graphics/SFont.h"

#include <cmath>
#include <string>

#include "core/text/SUniString.h"
#include "graphics/SGpuApp.h"
#include "graphics/TextColumns.h"

namespace {

constexpr char16_t kSpace = u' ';

// The UTF-16 units of the text to use: -1 and a length past the end stop at the end.
int ClampLength(const char16_t* text, int length) {
    int textLength = int(std::char_traits<char16_t>::length(text));
    return length < 0 || length > textLength ? textLength : length;
}

VEC2 RoundUp(float width, float height) {
    return {int(std::ceil(width)), int(std::ceil(height))};
}

} // namespace

// A horizontal flag matching none of the cases keeps the paragraph's default; when both vertical
// flags are set, middle wins over bottom.
platform::TEXTPARAGRAPH ToTextParagraph(int flags) {
    platform::TEXTPARAGRAPH paragraph;
    switch (flags & SFont::kAlignHorizontal) {
    case SFont::kAlignCentre:
        paragraph.text = platform::TextAlignment::Center;
        break;
    case SFont::kAlignRight:
        paragraph.text = platform::TextAlignment::Trailing;
        break;
    case SFont::kAlignJustify:
        paragraph.text = platform::TextAlignment::Justified;
        break;
    }
    if (flags & SFont::kAlignMiddle)
        paragraph.paragraph = platform::ParagraphAlignment::Center;
    else if (flags & SFont::kAlignBottom)
        paragraph.paragraph = platform::ParagraphAlignment::Far;
    paragraph.wrap = (flags & SFont::kWordWrap) != 0;
    return paragraph;
}

bool SFont::Create(const char* fontName, float fontSize, int fontStyleFlags) {
    if (!fontName || !*fontName) return false;
    // Release clears the name, so it is kept: a Create that fails later loses the format and the
    // metrics but still shows the old name. An empty font name returns before anything is touched.
    SString keptName = name;
    Release();
    name = keptName;
    if (GpuApp)
        textFormat = GpuApp->CreateTextFormat(fontName, fontSize, fontStyleFlags, &weight, &style);
    // Also covers a null GpuApp: Release left the format null, so past this line GpuApp can be
    // used.
    if (!textFormat) return false;

    if (auto sample = GpuApp->CreateSampleTextLayout(*textFormat, -1, -1)) {
        platform::TEXTMETRICS metrics = sample->GetMetrics();
        averageCharWidth = metrics.width / 3;
        lineHeight = metrics.height;
    }
    // The sizes passed on are in pixels, as the format's.
    size = fontSize;
    // Needs size, set just above, and replaces the sample's line height when the face can be read.
    ReadFaceMetrics();

    name = fontName;
    scaledSize = fontSize * GpuApp->dpiScale;
    styleFlags = fontStyleFlags;
    return true;
}

void SFont::ReadFaceMetrics() {
    std::unique_ptr<platform::FontFace> face = CreateFontFace();
    if (!face) return;
    const platform::FONTMETRICS& metrics = face->GetMetrics();
    if (metrics.designUnitsPerEm <= 0) return;
    // Design units to pixels: at size 16 and 2048 units per em, an ascent of 1536 gives a baseline
    // of 12.
    float perUnit = size / float(metrics.designUnitsPerEm);
    lineHeight = float(metrics.ascent + metrics.descent + metrics.lineGap) * perUnit;
    baseline = float(metrics.ascent) * perUnit;
    monospaced = metrics.monospaced;
}

void SFont::Release() {
    // The cached layout has to go with the format: PrepareLayout gives a reused layout new text,
    // box and paragraph, but not a new format.
    m_layout.reset();
    textFormat.reset();
    name = "";
    size = scaledSize = 0;
    styleFlags = 0;
    monospaced = false;
    averageCharWidth = lineHeight = baseline = 0;
    weight = style = alignFlags = 0;
}

int SFont::SetAlign(int flags) {
    if (!textFormat) return 0;
    int previous = alignFlags;
    textFormat->SetParagraph(ToTextParagraph(flags));
    alignFlags = flags;
    return previous;
}

// The layout returned stays the font's: the next call changes it, or replaces it when made on
// another thread.
platform::TextLayout* SFont::PrepareLayout(const char16_t* text, int length, float width,
                                           float height) {
    if (!textFormat || !text) return nullptr;
    length = ClampLength(text, length);
    // Layouts belong to the thread that made them.
    if (!m_layout || !m_layout->IsOwnThread()) {
        m_layout =
            GpuApp ? GpuApp->CreateTextLayout(text, *textFormat, width, height, length) : nullptr;
        if (!m_layout) return nullptr;
    } else {
        m_layout->SetText(text, length);
        m_layout->SetBox(SGpuApp::GetLayoutSide(width), SGpuApp::GetLayoutSide(height));
    }
    // SetAlign changes the format alone, so a reused layout must take over the paragraph each
    // time.
    m_layout->SetParagraph(textFormat->GetParagraph());
    return m_layout.get();
}

platform::TEXTMETRICS SFont::Measure(const char16_t* text, int length, float width, float height,
                                     int flags) {
    int previous = SetAlign(flags);
    platform::TextLayout* layout = PrepareLayout(text, length, width, height);
    platform::TEXTMETRICS metrics = layout ? layout->GetMetrics() : platform::TEXTMETRICS{};
    SetAlign(previous);
    return metrics;
}

// length counts the UTF-16 units of the converted text, not the bytes passed in.
VEC2 SFont::MeasureText(const char* text, int length) {
    if (!text || !*text || length == 0) return {};
    SUniString wide(text);
    return MeasureTextW(wide.GetBuffer(), length);
}

VEC2 SFont::MeasureTextW(const char16_t* text, int length) {
    if (!textFormat || !text || !*text || length == 0) return {};
    platform::TEXTMETRICS metrics = Measure(text, length, -1, -1, /*flags=*/0);
    return RoundUp(metrics.width, metrics.height);
}

REC2 SFont::MeasureTextBox(const char* text, const REC2& box, int flags, int length) {
    if (!text || !*text || length == 0) return {};
    SUniString wide(text);
    return MeasureTextBoxW(wide.GetBuffer(), box, flags, length);
}

REC2 SFont::MeasureTextBoxW(const char16_t* text, const REC2& box, int flags, int length) {
    if (!textFormat || !text || !*text || length == 0) return {};
    platform::TEXTMETRICS metrics = Measure(text, length, float(box.w), float(box.h), flags);
    VEC2 size = RoundUp(metrics.width, metrics.height);
    // The layout's offsets are relative to the box, so its corner is added.
    return {box.x + int(metrics.left), box.y + int(metrics.top), size.x, size.y};
}

VEC2 SFont::MeasureTextExact(const char16_t* text) {
    if (!textFormat || !text || !*text) return {};
    int length = ClampLength(text, -1);
    if (text[0] != kSpace && text[length - 1] != kSpace) return MeasureTextW(text, length);
    // A layout leaves trailing blanks out of its width: dots keep them inside.
    std::u16string dotted(size_t(length) + 2, u'.');
    // Leaves a dot at either end: " a" becomes ". a.".
    std::char_traits<char16_t>::copy(&dotted[1], text, size_t(length));
    platform::TEXTMETRICS metrics = Measure(dotted.c_str(), -1, -1, -1, /*flags=*/0);
    platform::TEXTMETRICS dots = Measure(u"..", -1, -1, -1, /*flags=*/0);
    VEC2 measured = RoundUp(metrics.width, metrics.height);
    // Takes the two dots off again, rounded to the nearest pixel: a width of 7.6 removes 8.
    measured.x -= int(std::floor(dots.width + 0.5f));
    return measured;
}

REC2 SFont::WrapText(const char* text, const REC2& box) {
    if (!textFormat || !text || !*text) return {};
    TEXT_COLUMNS columns = GetTextColumns(box.w, averageCharWidth);
    SString wrapped = PrepareColumnText(text);
    wrapped.WrapText(/*flags=*/0, columns.charsPerLine, /*padRight=*/true);
    int lines = GetLinesPerColumn(CountTextLines(wrapped), columns.count);
    REC2 result = box;
    // Three lines of 17.5 make 52.5 and so a height of 53; position and width stay those of the
    // box.
    result.h = int(std::ceil(float(lines) * lineHeight));
    return result;
}

std::unique_ptr<platform::FontFace> SFont::CreateFontFace() const {
    return textFormat ? platform::FontFace::Create(*textFormat) : nullptr;
}
