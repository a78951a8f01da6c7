/*
 * Writes the fonts of the project's CJK languages, each as a key and font block in the game stream
 * with its pages in the graphics stream. WriteLanguageFont first tries ReuseCache and otherwise
 * builds the font, writes it and calls SaveCache. A cached font is a set of files sharing one base
 * name: the used characters, the block and the numbered pages. An empty cache folder turns both
 * reading and saving off, and the first failing language ends the section.
 */
#include "builder/data/CjkFontSection.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "builder/BUILD_PARAMS.h"
#include "builder/BuildValues.h"
#include "builder/ItemFields.h"
#include "builder/PBuilder.h"
#include "builder/data/CjkFonts.h"
#include "builder/data/FontBlock.h"
#include "builder/data/GAME_DATA.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "project/FontPages.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"

namespace {
// The used characters as the cache keeps them: u16 each, ascending.
void WriteUsedCharacters(const LANGUAGE& language, SMem& used) {
    // The cache check compares these bytes, so a change of order alone would count as different
    // characters.
    for (int i = 0; i < language.characters.GetCount(); i++)
        used.WriteU16(uint16_t(language.characters[i]));
}

// Two empty buffers are equal without memcmp, which must not be given a null pointer even for zero
// bytes.
bool SameBytes(const SMem& a, const SMem& b) {
    return a.GetSize() == b.GetSize() &&
           (a.GetSize() == 0 ||
            std::memcmp(a.GetBuffer(), b.GetBuffer(), size_t(a.GetSize())) == 0);
}

// Base "korean" and page 0 give "korean_png0".
SString PageFile(const SString& base, int page) {
    return base + "_png" + SString(page);
}

// The play build's cache folder, made when missing; empty when this build keeps none.
SString GetCacheFolder(PBuilder& builder, const BUILD_PARAMS& params) {
    if (!params.IsLive()) return SString();
    PProjectModel& project = builder.GetProject();
    const SString name = ReadText(project.GetPlayWindowsBuild(), "name");
    // The name becomes part of a path, so one that fails the check gets no cache, while the build
    // itself goes on.
    if (!IsSafeBuildName(name)) return SString();
    const SString folder = project.GetProjectBinariesFolder() + name + "\\cjk\\";
    return SDisk().CreateFolder(folder.GetText()) ? folder : SString();
}

// The cached font when it holds exactly the used characters and its files are
// whole: the block, then the pages in the graphics data.
bool ReuseCache(const SString& base, const LANGUAGE& language, GAME_DATA& data) {
    // Everything is loaded and checked before the first write, so false leaves both streams
    // untouched and the caller can build the font anew.
    SMem characters;
    SMem used;
    SMem block;
    std::vector<uint32_t> sizes;
    WriteUsedCharacters(language, used);
    if (!characters.LoadFile((base + "_abc").GetText()) || !SameBytes(characters, used) ||
        !block.LoadFile((base + "_bin").GetText()) || !ReadFontBlockPages(block, sizes))
        return false;
    std::vector<std::unique_ptr<SMem>> pages;
    for (size_t k = 0; k < sizes.size(); k++) {
        pages.push_back(std::make_unique<SMem>());
        if (!pages.back()->LoadFile(PageFile(base, int(k)).GetText()) ||
            uint32_t(pages.back()->GetSize()) != sizes[k])
            return false;
    }
    // The cached block has no slot, because its place in the graphics data differs between builds.
    // The slot must be written before the pages are appended, while Tell still gives the first
    // page's position.
    WriteGraphicsSlot(data.game, uint32_t(data.graphics.Tell()), 0);
    data.game.Write(block.GetBuffer(), block.GetSize());
    for (const auto& page : pages)
        data.graphics.Write(page->GetBuffer(), page->GetSize());
    return true;
}

// Reads the block out of the package a second time, now without its slot and without graphics
// output, since ReuseCache writes a fresh slot itself.
bool SaveCache(const SString& base, const LANGUAGE& language, SArray<SMem*>& package) {
    SMem block;
    SMem used;
    WriteUsedCharacters(language, used);
    if (!ReadFontDescription(block, nullptr, package, /*noSlot=*/true) ||
        !used.SaveFile((base + "_abc").GetText()) || !block.SaveFile((base + "_bin").GetText()))
        return false;
    // Pages start at item 1 of the package but at file number 0, so three items give "_png0" and
    // "_png1".
    for (int k = 1; k < package.GetCount(); k++)
        if (!package[k]->SaveFile(PageFile(base, k - 1).GetText())) return false;
    return true;
}

bool WriteLanguageFont(PBuilder& builder, const SString& cacheFolder, LANGUAGE& language,
                       GAME_DATA& data) {
    data.game.WriteStringZ(language.key.GetText());
    builder.Log(StageLine(("Building CJK font for " + language.key).GetText()).GetText());
    const SString base = cacheFolder + language.keyLower;
    if (!cacheFolder.IsEmpty() && ReuseCache(base, language, data)) return true;
    SJsonObj description;
    FontPageList pages;
    // BuildCjkFonts has already logged its own error, so no second line is added.
    if (!BuildCjkFonts(builder, language, description, pages)) return false;
    SArray<SMem*> package;
    // The result is kept rather than returned at once, so that the package's items are deleted on
    // failure too.
    bool written = WriteFontPackage(description, pages, package) &&
                   ReadFontDescription(data.game, &data.graphics, package, /*noSlot=*/false);
    // With a cache folder, the font counts as written only when its cache files are saved as well.
    if (written && !cacheFolder.IsEmpty()) written = SaveCache(base, language, package);
    package.DeleteItems();
    if (!written) builder.Log("ERROR: cannot create CJK fonts");
    return written;
}
} // namespace

bool WriteCjkFontSection(PBuilder& builder, const BUILD_PARAMS& params, GAME_DATA& data) {
    const SString cacheFolder = GetCacheFolder(builder, params);
    const SArray<LANGUAGE*>& languages = builder.GetProject().GetProjectLanguages();
    for (int i = 0; i < languages.GetCount(); i++)
        if (languages[i]->cjk && !WriteLanguageFont(builder, cacheFolder, *languages[i], data))
            return false;
    // This byte stands where the next language's key would start. Without CJK languages it is the
    // whole section.
    data.game.WriteU8(0);
    return true;
}
