#pragma once
#include <memory>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/text/SString.h"
#include "platform/FontFace.h"
#include "platform/TextFormat.h"
#include "platform/TextLayout.h"

// A font of the framework: a text format for a family, a size and a style, the
// metrics the toolkit lays out with, and the alignment flags last set on it.
// Text is measured as laid out by the text format. 8-bit text is Windows-1252.
// A font is used by one thread at a time; it keeps one layout for reuse.
class SFont {
public:
    // Alignment flags of every text operation.
    static constexpr int kAlignCentre = 0x1;
    static constexpr int kAlignRight = 0x2;
    static constexpr int kAlignJustify = 0x3;
    static constexpr int kAlignHorizontal = 0x3;
    static constexpr int kAlignMiddle = 0x10;
    static constexpr int kAlignBottom = 0x20;
    static constexpr int kNoClip = 0x100;
    static constexpr int kWordWrap = 0x200;
    // Style flags.
    static constexpr int kBold = 0x1;
    static constexpr int kItalic = 0x2;

    SFont() = default;
    virtual ~SFont() { Release(); }
    SFont(const SFont&) = delete;
    SFont& operator=(const SFont&) = delete;

    // Makes the font anew: size in pixels. False, leaving the font as it was, for
    // an empty name; false, with the font empty, when no format can be made.
    bool Create(const char* name, float size, int styleFlags);
    void Release();
    // Answers the flags set before; 0, changing nothing, without a format.
    int SetAlign(int flags);

    // Sizes of one line, flags 0, unbounded: x the width, y the height, each
    // rounded up. Trailing blanks do not count. length: UTF-16 units of the
    // widened text, -1 to its end; a length past the end stops there.
    VEC2 MeasureText(const char* text, int length);
    VEC2 MeasureTextW(const char16_t* text, int length);
    // Where the text lands in the box with the flags.
    REC2 MeasureTextBox(const char* text, const REC2& box, int flags, int length);
    REC2 MeasureTextBoxW(const char16_t* text, const REC2& box, int flags, int length);
    // As MeasureTextW of the whole text, but leading and trailing blanks count.
    VEC2 MeasureTextExact(const char16_t* text);
    // The box with the height that the text needs wrapped to its width, an
    // estimate from character counts.
    REC2 WrapText(const char* text, const REC2& box);
    // The installed face of the family, weight and style; null when the family
    // is not installed.
    std::unique_ptr<platform::FontFace> CreateFontFace() const;

    // The font's reusable layout holding the text, with the box and the format's
    // current paragraph settings; null without a format. length as MeasureTextW.
    platform::TextLayout* PrepareLayout(const char16_t* text, int length, float width,
                                        float height);

    std::unique_ptr<platform::TextFormat> textFormat;
    SString name;
    float size = 0;
    float scaledSize = 0; // size x the screen's DPI scale
    int styleFlags = 0;
    bool monospaced = false;
    float averageCharWidth = 0; // of "ABC"
    float lineHeight = 0;
    float baseline = 0; // from a line's top
    int weight = 0;
    int style = 0;
    int alignFlags = 0;

private:
    // The metrics with the flags in force, which are set back afterwards.
    platform::TEXTMETRICS Measure(const char16_t* text, int length, float width, float height,
                                  int flags);
    void ReadFaceMetrics();

    std::unique_ptr<platform::TextLayout> m_layout;
};

// The paragraph settings of alignment flags.
platform::TEXTPARAGRAPH ToTextParagraph(int flags);
