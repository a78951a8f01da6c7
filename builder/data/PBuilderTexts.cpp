#include <string>

#include "builder/BuildValues.h"
#include "builder/PBuilder.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SStream.h"
#include "core/io/TildeText.h"
#include "core/text/STextState.h"
#include "core/text/SUniString.h"
#include "project/PProjectModel.h"

namespace {
// Units the runtime reads as a space that must not break and as a paragraph break.
constexpr char16_t kNoBreakSpace = 0x0001;
constexpr char16_t kParagraph = 0x0002;
constexpr char16_t kLastByteUnit = 0x00FF;
constexpr char16_t kOpeningGuillemet = 0x00AB;
constexpr char16_t kClosingGuillemet = 0x00BB;

// Pairs of units replaced in game texts, in this order: what is found, and what
// replaces it (one unit when the second is 0).
struct UNIT_PAIR {
    char16_t found[2];
    char16_t replacement[2];
};
constexpr UNIT_PAIR kSpacingPairs[] = {
    {{u' ', u'?'}, {kNoBreakSpace, u'?'}},
    {{u' ', u'!'}, {kNoBreakSpace, u'!'}},
    {{u' ', u':'}, {kNoBreakSpace, u':'}},
    {{u' ', u';'}, {kNoBreakSpace, u';'}},
    {{u' ', kClosingGuillemet}, {kNoBreakSpace, kClosingGuillemet}},
    {{kOpeningGuillemet, u' '}, {kOpeningGuillemet, kNoBreakSpace}},
    {{u'\n', u'\n'}, {kParagraph, 0}},
};

// The 8-bit text without outer blanks, TABs as spaces, single spaces, LF line breaks.
SString NormaliseBlanks(const char* text) {
    SString copy(text);
    copy.TrimLeft(-1, /*spacesOnly=*/false, /*lineBreaksToo=*/true);
    copy.TrimRight(-1, /*spacesOnly=*/false, /*lineBreaksToo=*/true);
    copy.ReplaceChar('\t', ' ');
    while (copy.Find("  ") >= 0)
        copy.Replace("  ", " ", /*wholeWord=*/false);
    copy.Replace("\r\n", "\n", /*wholeWord=*/false);
    return copy;
}

void ReplaceSpacingPairs(std::u16string& text) {
    for (const UNIT_PAIR& pair : kSpacingPairs) {
        std::u16string out;
        out.reserve(text.size());
        for (size_t i = 0; i < text.size(); i++) {
            if (i + 1 < text.size() && text[i] == pair.found[0] && text[i + 1] == pair.found[1]) {
                out += pair.replacement[0];
                if (pair.replacement[1]) out += pair.replacement[1];
                i++;
            } else {
                out += text[i];
            }
        }
        text.swap(out);
    }
}
} // namespace

bool PBuilder::WriteItemTexts(SStream& stream, const SJsonObj* texts) {
    bool written = false;
    const SArray<LANGUAGE*>& languages = m_project.GetProjectLanguages();
    for (int i = 0; i < languages.GetCount(); i++) {
        if (!languages[i]) continue;
        const SString text = ReadText(texts, languages[i]->id.GetText());
        if (WriteGameText(stream, text.GetText(), *languages[i])) written = true;
    }
    return written;
}

bool PBuilder::WriteGameText(SStream& stream, const char* text, LANGUAGE& language) {
    const SString normal = NormaliseBlanks(text);
    if (normal.IsEmpty()) {
        stream.WriteU16(0);
        return false;
    }
    bool allSupported = true;
    const SUniString unicode = TildeTextToUnicode(normal.GetText(), &allSupported);
    if (!language.cjk && !allSupported) Log(("Character not supported: " + normal).GetText());
    if (unicode.GetLength() == 0) {
        stream.WriteU16(0);
        return false;
    }
    if (language.cjk) AddUsedChar(language, unicode.GetBuffer(), unicode.GetLength());
    std::u16string units(unicode.GetBuffer(), size_t(unicode.GetLength()));
    ReplaceSpacingPairs(units);
    stream.WriteWide(units.c_str(), int(units.size()));
    stream.WriteU16(0);
    return true;
}

int PBuilder::AddUsedChar(LANGUAGE& language, const char16_t* text, int length) {
    for (int i = 0; i < length; i++) {
        const char16_t unit = text[i];
        if (unit <= kLastByteUnit || TextState->allCharacters.FindSorted(unit) >= 0) continue;
        CRITICAL_LOCK::Guard guard(m_fontLock);
        if (language.characters.FindSorted(unit) < 0) language.characters.AddSorted(unit);
    }
    return length;
}
