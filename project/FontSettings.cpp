#include "project/FontSettings.h"

#include "core/containers/SMap.h"
#include "core/disk/PathTexts.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SMem.h"
#include "core/text/STextState.h"
#include "graphics/SFont.h"
#include "graphics/SImage.h"
#include "project/DocumentReads.h"
#include "project/FontGlyphs.h"

namespace {

constexpr int kStripHeight = 64;
constexpr int64_t kMaxPackageBytes = int64_t(64) << 20;
constexpr const char* kDescriptionEntry = "desc.jsn";

const SArray<char16_t>* FindTable(int alphabet) {
    if (!TextState) return nullptr;
    switch (alphabet) {
    case 0:
        return &TextState->latinSet;
    case 1:
        return &TextState->cyrillicSet;
    case 2:
        return &TextState->vietnameseSet;
    default:
        return nullptr;
    }
}

bool HasCapital(char16_t c) {
    return TextState && TextState->capitalMap.Find(c) != nullptr;
}

void ReadAlphabet(const SJsonObj* entry, int index, FONT_ALPHABET& alphabet) {
    alphabet.face = ReadString(entry, "name");
    // Latin is in every font: its stored switch is never read.
    alphabet.included = index == 0 || ReadInt(entry, "active") != 0;
    alphabet.size = ReadInt(entry, "size");
    alphabet.stroke = ReadInt(entry, "stroke");
    alphabet.bold = ReadBool(entry, "bold");
    alphabet.offset = ReadInt(entry, "offset");
    alphabet.allCaps = ReadBool(entry, "caps");
}

} // namespace

bool FONT_ALPHABET::operator==(const FONT_ALPHABET& other) const {
    return included == other.included && face.Compare(other.face) == 0 && size == other.size &&
           stroke == other.stroke && bold == other.bold && offset == other.offset &&
           allCaps == other.allCaps;
}

FONT_SETTINGS ReadFontSettings(const SJsonObj* font) {
    FONT_SETTINGS settings;
    const int space = ReadInt(font, "space");
    settings.space = space >= 1 ? space : kDefaultFontSpace;
    settings.spacing = ReadInt(font, "spacing");
    settings.lineSpacing = ReadInt(font, "lineSpacing");
    const SJsonArray* alphabets = ReadArray(font, "alphabets");
    for (int n = 0; n < kFontAlphabetCount && n < CountOf(alphabets); n++)
        ReadAlphabet(ReadObjAt(alphabets, n), n, settings.alphabets[size_t(n)]);
    return settings;
}

void SaveFontSettings(SJsonObj& font, const FONT_SETTINGS& settings) {
    font.SetInt("space", settings.space);
    font.SetInt("spacing", settings.spacing);
    font.SetInt("lineSpacing", settings.lineSpacing);
    SJsonArray* alphabets = font.GetArray("alphabets");
    alphabets->Clear();
    for (const FONT_ALPHABET& alphabet : settings.alphabets) {
        SJsonObj* entry = alphabets->AddObj(-1);
        entry->SetString("name", alphabet.face);
        entry->SetInt("active", alphabet.included ? 1 : 0);
        entry->SetInt("size", alphabet.size);
        entry->SetInt("stroke", alphabet.stroke);
        entry->SetBool("bold", alphabet.bold);
        entry->SetInt("offset", alphabet.offset);
        entry->SetBool("caps", alphabet.allCaps);
    }
}

std::vector<char16_t> GetAlphabetCharacters(int alphabet) {
    std::vector<char16_t> characters;
    if (const SArray<char16_t>* table = FindTable(alphabet))
        for (int i = 0; i < table->GetCount(); i++)
            characters.push_back((*table)[i]);
    return characters;
}

bool RenderAlphabetStrip(SImage& strip, const FONT_ALPHABET& alphabet, int index) {
    return RenderFontGlyphs(strip, alphabet.face.GetText(), alphabet.size, alphabet.stroke,
                            alphabet.bold ? SFont::kBold : 0, alphabet.offset, alphabet.allCaps,
                            GetAlphabetCharacters(index), /*large=*/false);
}

bool BuildCombinedStrip(const FONT_SETTINGS& settings,
                        const std::array<const SImage*, kFontAlphabetCount>& strips,
                        SImage& combined, std::vector<char16_t>& characters,
                        std::vector<char16_t>& capitals) {
    characters.clear();
    capitals.clear();
    // The strip starts one transparent column wide; each joining strip widens it.
    std::vector<const SImage*> joined;
    int width = 1;
    for (int n = 0; n < kFontAlphabetCount; n++) {
        const FONT_ALPHABET& alphabet = settings.alphabets[size_t(n)];
        if (!alphabet.included) continue;
        for (char16_t c : GetAlphabetCharacters(n))
            (alphabet.allCaps && HasCapital(c) ? capitals : characters).push_back(c);
        const SImage* strip = strips[size_t(n)];
        if (strip && strip->width > 0 && strip->height == kStripHeight) {
            joined.push_back(strip);
            width += strip->width;
        }
    }
    if (!combined.Create(width, kStripHeight, SImage::kKindAlpha)) return false;
    int x = 1;
    for (const SImage* strip : joined) {
        if (!combined.Blit(x, 0, strip, 0, 0, strip->width, kStripHeight)) return false;
        x += strip->width;
    }
    return true;
}

bool MakeFontPages(const FONT_SETTINGS& settings,
                   const std::array<const SImage*, kFontAlphabetCount>& strips,
                   SJsonObj& description, FontPageList& pages, bool saving) {
    pages.clear();
    SImage combined;
    std::vector<char16_t> characters, capitals;
    if (!BuildCombinedStrip(settings, strips, combined, characters, capitals)) return false;
    const FontSolidify solidify =
        saving ? FontSolidify([](SImage& page) { page.Solidify(); }) : FontSolidify();
    if (WriteFontDescription(description, pages, combined, characters, capitals, settings.space,
                             settings.spacing, settings.lineSpacing, /*cjk=*/false, solidify,
                             /*large=*/false))
        return true;
    pages.clear();
    return false;
}

bool SaveFontPackage(const char* path, const SJsonObj& description, const FontPageList& pages) {
    SMem package;
    return path && SaveFontFiles(package, &description, pages) && package.SaveFile(path);
}

bool ReplaceFontPackage(const char* path, SMem& package, SString* failure) {
    SArray<SMem*> entries;
    package.Rewind();
    const bool unpacked = UnzipToArray(package, &entries, kMaxPackageBytes);
    bool described = false, paged = false;
    for (int i = 0; i < entries.GetCount(); i++) {
        const SString& name = entries[i]->GetName();
        described = described || name.Equals(kDescriptionEntry);
        paged = paged || (name.GetFirstChar() >= '0' && name.GetFirstChar() <= '9');
        delete entries[i];
    }
    if (!unpacked || !described || !paged)
        return TellFailure(failure, "the package's FONT.zip holds no game font");
    return (path && package.SaveFile(path)) || TellFailure(failure, DescribeUnwritable(path));
}
