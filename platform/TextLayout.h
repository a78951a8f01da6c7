#pragma once
#include <string>
#include <vector>

#include "platform/TextFormat.h"

struct _cairo;
struct _PangoContext;
struct _PangoLayout;
struct _PangoLayoutLine;

namespace platform {

// Where laid-out text lands in its box, in pixels.
struct TEXTMETRICS {
    float left = 0; // of the leftmost line start
    float top = 0;
    float width = 0; // of the widest line, its trailing blanks left out
    float widthIncludingTrailingWhitespace = 0;
    float height = 0;
    int lineCount = 0;
};

// Text laid out in a box with a format. It belongs to the thread that made it,
// which may set new text, box and paragraph settings again and again: lines are
// laid out again only when the text, the wrapping width or the fonts change.
// Lines are placed in the box by their extent without trailing blanks.
class TextLayout {
public:
    // A box side this long or longer does not bound the text.
    static constexpr float kUnbounded = 1e6f;

    explicit TextLayout(const TextFormat& format);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Whether the calling thread made it.
    bool IsOwnThread() const;

    // length UTF-16 units; lone surrogates become U+FFFD.
    void SetText(const char16_t* text, int length);
    void SetBox(float width, float height);
    void SetParagraph(const TEXTPARAGRAPH& paragraph);

    float GetBoxWidth() const { return m_boxWidth; }
    float GetBoxHeight() const { return m_boxHeight; }
    TEXTMETRICS GetMetrics();

private:
    friend class Canvas;

    // One line as laid out, in pixels from the layout's top left.
    struct LINE {
        _PangoLayoutLine* line;
        float origin;   // of the line's own coordinates from its logical left
        float width;    // logical, trailing blanks included
        float extent;   // from the logical left to the end of the last non-blank
        float baseline; // from the layout's top
    };

    void LayOut();
    // Each line's left in the box; the metrics follow.
    void Place();
    void Draw(_cairo* cairo, float x, float y);

    _PangoContext* m_context = nullptr;
    _PangoLayout* m_layout = nullptr;
    unsigned m_generation = 0;
    std::string m_text; // UTF-8
    float m_boxWidth = 0;
    float m_boxHeight = 0;
    TEXTPARAGRAPH m_paragraph;
    bool m_laidOut = false;
    std::vector<LINE> m_lines;
    float m_height = 0;
    std::vector<float> m_lefts;
    TEXTMETRICS m_metrics;
};

} // namespace platform
