/*
 * Makes the glyph pages and description of one CJK language's font. BuildCjkFonts picks the face
 * for the language, settles on a family that can be created, draws all characters into one strip
 * and has WriteFontDescription turn that into pages. Each failure logs its own line.
 */
#include "builder/data/CjkFonts.h"

#include <iterator>
#include <vector>

#include "builder/BuildValues.h"
#include "builder/PBuilder.h"
#include "core/text/STextState.h"
#include "graphics/SFont.h"
#include "graphics/SImage.h"
#include "project/FontGlyphs.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"

namespace {
// The trial creation and the drawing share this size and the flags, so the trial must change along
// with the drawing.
constexpr int kFontSize = 34;
constexpr int kOutlineWidth = 4;
constexpr int kFontFlags = 1; // bold
constexpr int kVerticalOffset = -2;
constexpr int kSpaceWidth = 16;

struct CJK_FACE {
    const char* language; // null: any other
    const char* setting;
    const char* fallback;
    const char* missing;
};
// The first match wins, so the entry with the null language must stay last; placed earlier it
// would hide those after it.
constexpr CJK_FACE kFaces[] = {
    {"Korean", "fontKorea", "Malgun Gothic", "ERROR: Korean font not found"},
    {"Japanese", "fontJapan", "MS Gothic", "ERROR: Japanese font not found"},
    {nullptr, "fontChina", "Microsoft JhengHei", "ERROR: Chinese font not found"},
};

const CJK_FACE& FindFace(const LANGUAGE& language) {
    for (const CJK_FACE& face : kFaces)
        if (!face.language || language.key.Compare(face.language, /*caseSensitive=*/false) == 0)
            return face;
    return kFaces[std::size(kFaces) - 1];
}

// Latin characters come first, when there is a text state. Drawing and description both receive
// this one list and so agree on its order.
std::vector<char16_t> GetCharacters(const LANGUAGE& language) {
    std::vector<char16_t> characters;
    if (TextState)
        for (int i = 0; i < TextState->latinSet.GetCount(); i++)
            characters.push_back(TextState->latinSet[i]);
    for (int i = 0; i < language.characters.GetCount(); i++)
        characters.push_back(language.characters[i]);
    return characters;
}
} // namespace

bool BuildCjkFonts(PBuilder& builder, LANGUAGE& language, SJsonObj& description,
                   FontPageList& pages) {
    const CJK_FACE& face = FindFace(language);
    const std::vector<char16_t> characters = GetCharacters(language);
    // Read without adding members: workers only read the document.
    const SJsonObj* project = ReadObject(&builder.GetProject().GetProjectDocument(), "project");
    SString family = ReadText(ReadObject(project, "game"), face.setting);
    SFont font;
    // Falls back only when the project's family cannot be created. The next call then tries the
    // fallback, or simply repeats the family that worked. The name must end up right, because the
    // glyphs are drawn by name.
    if (!CreateGlyphFont(font, family.GetText(), kFontSize, kFontFlags)) family = face.fallback;
    if (!CreateGlyphFont(font, family.GetText(), kFontSize, kFontFlags)) {
        builder.Log(face.missing);
        return false;
    }
    SImage strip;
    if (!RenderFontGlyphs(strip, family.GetText(), kFontSize, kOutlineWidth, kFontFlags,
                          kVerticalOffset, /*skipSubstituted=*/false, characters,
                          /*large=*/false)) {
        builder.Log("ERROR: CJK font problem (cannot draw glyphs)");
        return false;
    }
    const FontSolidify solidify = [](SImage& page) { page.Solidify(); };
    if (!WriteFontDescription(description, pages, strip, characters, {}, kSpaceWidth, 0, 0,
                              /*cjk=*/true, solidify, /*large=*/false)) {
        builder.Log("ERROR: CJK font problem (cannot create font)");
        return false;
    }
    // The number includes the Latin set, and a character found in both lists counts twice.
    builder.Log(("  " + SString(int(characters.size())) + " characters").GetText());
    return true;
}
