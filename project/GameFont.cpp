#include "project/GameFont.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/disk/SDisk.h"
#include "core/formats/SStreamZip.h"
#include "core/formats/ZipReader.h"
#include "core/io/SMem.h"
#include "core/io/SResourceModule.h"
#include "core/text/SMapString.h"
#include "core/text/SString.h"
#include "project/ProjectFolders.h"

namespace {

struct BUILT_IN_FONT {
    const char* name;
    int resource;
};
// The empty name is the Cartoon font.
constexpr BUILT_IN_FONT kBuiltInFonts[] = {
    {"Adventure", 190}, {"Cartoon", 191}, {"", 191},      {"Comic", 192},
    {"Courier", 193},   {"Pixel", 194},   {"Roman", 195}, {"Standard", 196},
};
constexpr const char* kUserFont = "User";
constexpr const char* kUserFontFile = "FONT.zip";
constexpr const char* kDescription = "desc.jsn";
constexpr uint64_t kMaxUnpackedSize = uint64_t(64) << 20;

// Sorting ranks of the entries: the description, the pages, the rest.
constexpr int kRankDescription = 0;
constexpr int kRankPage = 1;
constexpr int kRankOther = 2;

const BUILT_IN_FONT* FindBuiltInFont(const char* name) {
    for (const BUILT_IN_FONT& font : kBuiltInFonts)
        if (SString(font.name).Equals(name)) return &font;
    return nullptr;
}

// A package named by its path must lie inside the project folder.
SString FindPackageInProject(const SString& folder, const char* name) {
    if (folder.IsEmpty() || !*name) return SString();
    SString path = name[0] == '\\' || name[0] == '/' ? SString(name) : folder + name;
    SString found = GetPathInsideFolder(path.GetText(), folder.GetText());
    return SDisk().FileExists(found.GetText()) ? found : SString();
}

bool ReadPackage(const SString& projectFolder, const char* name, SMem& archive) {
    if (const BUILT_IN_FONT* font = FindBuiltInFont(name))
        return archive.LoadResource("BINARY", font->resource, SResourceModule::GetProgram()) &&
               archive.GetSize() > 0;
    if (projectFolder.IsEmpty()) return false;
    SString path = SString(name).Equals(kUserFont)
                       ? projectFolder + kProjectTextFolder + kUserFontFile
                       : FindPackageInProject(projectFolder, name);
    return !path.IsEmpty() && archive.LoadFile(path.GetText());
}

// What the entries say they unpack to, summed; over the limit for a damaged directory.
uint64_t GetDeclaredSize(const SMem& archive) {
    std::unique_ptr<ZIP_HANDLE> zip =
        OpenZipFromMemory(archive.GetBuffer(), uint32_t(archive.GetSize()));
    if (!zip) return kMaxUnpackedSize + 1;
    ZIP_ITEM item;
    int count = GetZipEntry(zip->reader.get(), -1, &item) == kZipOk ? item.index : 0;
    uint64_t total = 0;
    for (int i = 0; i < count && total <= kMaxUnpackedSize; i++)
        total += GetZipEntry(zip->reader.get(), i, &item) == kZipOk ? item.uncompressedSize
                                                                    : kMaxUnpackedSize + 1;
    CloseZip(std::move(zip));
    return total;
}

// The number a page's name starts with, held below a bound that no page reaches.
uint64_t GetLeadingNumber(const SString& name) {
    constexpr uint64_t kLargest = uint64_t(1) << 40;
    uint64_t number = 0;
    for (const char* c = name.GetText(); *c >= '0' && *c <= '9'; c++)
        number = std::min(number * 10 + uint64_t(*c - '0'), kLargest);
    return number;
}

int GetRank(const SString& name) {
    if (name.Equals(kDescription)) return kRankDescription;
    char first = name.GetFirstChar();
    return first >= '0' && first <= '9' ? kRankPage : kRankOther;
}

bool ComesBefore(const std::unique_ptr<SMem>& a, const std::unique_ptr<SMem>& b) {
    const SString& nameA = a->GetName();
    const SString& nameB = b->GetName();
    int rankA = GetRank(nameA);
    int rankB = GetRank(nameB);
    if (rankA != rankB) return rankA < rankB;
    if (rankA == kRankPage) {
        uint64_t pageA = GetLeadingNumber(nameA);
        uint64_t pageB = GetLeadingNumber(nameB);
        if (pageA != pageB) return pageA < pageB;
    }
    return SMapCmpString()(nameA, nameB);
}

} // namespace

bool LoadGameFont(const SString& projectFolder, const char* name, SArray<SMem*>& files) {
    SMem archive;
    if (!ReadPackage(projectFolder, name ? name : "", archive)) return false;
    if (GetDeclaredSize(archive) > kMaxUnpackedSize) return false;
    SArray<SMem*> unpacked;
    if (!UnzipToArray(archive, &unpacked)) return false;
    std::vector<std::unique_ptr<SMem>> entries;
    for (int i = 0; i < unpacked.GetCount(); i++)
        entries.emplace_back(unpacked[i]);
    // Of two entries with one name the first stays.
    std::stable_sort(entries.begin(), entries.end(), ComesBefore);
    auto same = [](const std::unique_ptr<SMem>& a, const std::unique_ptr<SMem>& b) {
        return a->GetName().Equals(b->GetName().GetText());
    };
    entries.erase(std::unique(entries.begin(), entries.end(), same), entries.end());
    for (std::unique_ptr<SMem>& entry : entries)
        files.Add(entry.release());
    return true;
}
