#include "platform/Fonts.h"

#include "platform/FileSystem.h"

#include <atomic>
#include <cctype>
#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
namespace {

struct FONTALIAS {
    const char* family;
    const char* standIn;
};
// The names go into the XML as they are, so an entry must not contain characters that XML
// reserves.
constexpr FONTALIAS kAliases[] = {
    {"Segoe UI", "DejaVu Sans"},         {"Consolas", "DejaVu Sans Mono"},
    {"Courier New", "DejaVu Sans Mono"}, {"Malgun Gothic", "Noto Sans CJK KR"},
    {"MS Gothic", "Noto Sans CJK JP"},   {"Microsoft JhengHei", "Noto Sans CJK TC"},
    {"Arial", "Liberation Sans"}};

// <accept> puts the stand-in after the named face, so an installed face wins.
std::string MakeAliasConfiguration() {
    std::string xml = "<?xml version=\"1.0\"?>\n"
                      "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
    for (const FONTALIAS& alias : kAliases)
        xml += std::string("  <alias binding=\"same\">\n    <family>") + alias.family +
               "</family>\n    <accept><family>" + alias.standIn +
               "</family></accept>\n  </alias>\n";
    return xml + "</fontconfig>\n";
}

// Family names compare as fontconfig compares them: letter case and blanks aside.
bool IsSameFamily(const char* a, const char* b) {
    // Blanks are skipped on both sides before each comparison, trailing ones included: "Segoe UI"
    // equals "segoeui". The casts matter because tolower is undefined for negative char values,
    // which UTF-8 bytes can give.
    for (;; a++, b++) {
        while (*a == ' ')
            a++;
        while (*b == ' ')
            b++;
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
        if (!*a) return true;
    }
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

// The families of the fonts that match the pattern.
FontSet ListFamilies(FcPattern* pattern) {
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!objects) return nullptr;
    return FontSet(FcFontList(nullptr, pattern, objects.get()));
}

// The private font files, each with the number of times it was added.
std::mutex privateFontsLock;
std::map<std::string, int> privateFonts;
std::atomic<int> fontsChanges{0};

} // namespace

bool InitFonts() {
    // The static runs its initializer once, even with several threads calling, and a failure is
    // remembered rather than tried again.
    static const bool started = [] {
        if (!FcInit()) return false;
        std::string aliases = MakeAliasConfiguration();
        return FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(),
                                              reinterpret_cast<const FcChar8*>(aliases.c_str()),
                                              FcTrue) == FcTrue;
    }();
    return started;
}

void EnumerateFontFamilies(const std::function<bool(const char* family)>& visit) {
    // An empty pattern matches every font.
    std::unique_ptr<FcPattern, PatternDeleter> all(FcPatternCreate());
    if (!InitFonts() || !all) return;
    FontSet fonts = ListFamilies(all.get());
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // A font can carry several family names, for instance in different languages; n walks them
        // until there is no further match. The strings belong to the font set, so visit must copy
        // a name it wants to keep.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
             ++n)
            if (!visit(reinterpret_cast<const char*>(family))) return;
    }
}

bool HasFontFamily(const char* family) {
    if (!family || !*family || !InitFonts()) return false;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    if (!pattern ||
        !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family)))
        return false;
    // Listing matches only real fonts and applies no substitution, which is why an alias finds
    // nothing here.
    FontSet fonts = ListFamilies(pattern.get());
    return fonts && fonts->nfont > 0;
}

std::string ResolveFontFamily(const char* family) {
    if (!family) return "";
    // "Consolas" answers itself when installed, else "DejaVu Sans Mono" if that is installed, else
    // the empty string.
    if (HasFontFamily(family)) return family;
    for (const FONTALIAS& alias : kAliases)
        if (IsSameFamily(family, alias.family) && HasFontFamily(alias.standIn))
            return alias.standIn;
    return "";
}

int GetFontsChangeCount() {
    return fontsChanges.load();
}

bool AddPrivateFont(const char* path) {
    std::string os = ToOsPath(path);
    if (os.empty() || !InitFonts()) return false;
    std::lock_guard lock(privateFontsLock);
    // A new file starts at 0. Adding it twice and removing it twice gives 1, 2, 1 and then no
    // entry, with fontsChanges growing at the first and last step.
    int& count = privateFonts[os];
    if (count == 0 &&
        !FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(os.c_str()))) {
        // Without this an entry with count 0 would stay, and RemovePrivateFont would take it for
        // an added font.
        privateFonts.erase(os);
        return false;
    }
    if (++count == 1) fontsChanges++;
    return true;
}

// fontconfig removes private fonts only all at once: the others are added again.
bool RemovePrivateFont(const char* path) {
    std::string os = ToOsPath(path);
    std::lock_guard lock(privateFontsLock);
    auto found = privateFonts.find(os);
    if (found == privateFonts.end()) return false;
    if (--found->second > 0) return true;
    // Erased before the clearing, so that the loop adds back only the files still in use.
    privateFonts.erase(found);
    FcConfigAppFontClear(nullptr);
    for (const auto& [file, count] : privateFonts)
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()));
    fontsChanges++;
    return true;
}

} // namespace platform
