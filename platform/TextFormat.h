#pragma once
#include <memory>
#include <string>

struct _PangoFontDescription;

// How text is set: a font (family, size in pixels, weight, slant) and the
// paragraph settings that layouts made with it take.
namespace platform {

enum class TextAlignment { Leading, Trailing, Center, Justified };
enum class ParagraphAlignment { Near, Far, Center };

struct TEXTPARAGRAPH {
    TextAlignment text = TextAlignment::Leading;
    ParagraphAlignment paragraph = ParagraphAlignment::Near;
    bool wrap = false; // breaks lines at words, inside a word that does not fit
};

constexpr int kWeightNormal = 400;
constexpr int kWeightBold = 700;
// The largest size of a font, in pixels.
constexpr float kMaxTextSize = 100000;

class TextFormat {
public:
    // Family in UTF-8; a family that is not installed falls back to another.
    // Null for an empty family or a size not above 0 or above kMaxTextSize.
    static std::unique_ptr<TextFormat> Create(const char* family, float size, int weight,
                                              bool italic);
    ~TextFormat();
    TextFormat(const TextFormat&) = delete;
    TextFormat& operator=(const TextFormat&) = delete;

    const std::string& GetFamily() const { return m_family; }
    float GetSize() const { return m_size; }
    int GetWeight() const { return m_weight; }
    bool IsItalic() const { return m_italic; }

    void SetParagraph(const TEXTPARAGRAPH& paragraph) { m_paragraph = paragraph; }
    const TEXTPARAGRAPH& GetParagraph() const { return m_paragraph; }

    const _PangoFontDescription* GetDescription() const { return m_description; }

private:
    TextFormat(const char* family, float size, int weight, bool italic);

    std::string m_family;
    float m_size = 0;
    int m_weight = kWeightNormal;
    bool m_italic = false;
    TEXTPARAGRAPH m_paragraph;
    _PangoFontDescription* m_description = nullptr;
};

} // namespace platform
