// Store catalogues from any bytes, read as the store reads them: the input as a
// catalogue zip, and alone as catalog.jsn in a zip with a small cover for each
// id it names. Every package listed has a safe id and name, a known type and a
// decoded cover; the cache takes catalog.jsn and nothing else.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "FuzzOutside.h"
#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "graphics/SImage.h"
#include "library/Store.h"
#include "platform/FileSystem.h"

namespace {

// Gives the store each input three times: as the zip itself, with the fresh flag off and then on,
// and last wrapped in a well-formed zip, so that plain JSON gets past the zip reader. Each read is
// followed by the same checks on the listed items and on both folders. The folders and the store
// are made once and shared by all inputs, so what one read leaves in the cache is there for the
// next.
constexpr size_t kMaxInput = 1 << 20;
constexpr int kMaxCovers = 16;
constexpr int kCoverSide = 8;

struct FOLDERS {
    FOLDERS() {
        std::filesystem::create_directory(root + "/cache");
        std::filesystem::create_directory(root + "/store");
        // The library's only entry; the check after each read counts on finding exactly one.
        std::filesystem::create_directory(root + "/store/Forest");
        store = std::make_unique<PStore>(
            (platform::ToInternalPath((root + "/cache").c_str()) + "\\").c_str(),
            (platform::ToInternalPath((root + "/store").c_str()) + "\\").c_str());
        SImage free;
        SImage tick;
        FuzzCheck(free.Create(48, 48, SImage::kKindAlpha) &&
                      tick.Create(32, 32, SImage::kKindAlpha),
                  "the badges are made");
        store->SetBadges(&free, &tick);
        SImage cover;
        FuzzCheck(cover.Create(kCoverSide, kCoverSide, SImage::kKindOpaque), "a cover is made");
        // Encoded once here and then copied into the zip for each id.
        FuzzCheck(cover.SavePng(&coverPng, nullptr, false), "the cover is saved");
    }

    // An empty result passes the loop over the items, but the folders are still checked.
    void CheckRead(const STORE_RESULT& result) const {
        for (const STORE_ITEM& item : result.items) {
            FuzzCheck(IsStoreId(item.id) && IsStoreName(item.name), "listed names are safe");
            // The range test relies on these two being the lowest and highest of the tab values.
            FuzzCheck(item.tab >= PStore::kTabScenes && item.tab <= PStore::kTabInterfaces,
                      "listed packages have a known type");
            FuzzCheck(item.cover && item.cover->pixels, "listed packages have a cover");
        }
        for (const auto& entry : std::filesystem::directory_iterator(root + "/cache"))
            FuzzCheck(entry.path().filename() == "catalog.jsn", "the cache takes catalog.jsn only");
        // Counts the top level only, where the one entry is the folder made in the constructor.
        FuzzCheck(std::distance(std::filesystem::directory_iterator(root + "/store"), {}) == 1,
                  "the store library is not written");
    }

    const std::string root = MakeFuzzFolder("store-catalog");
    std::unique_ptr<PStore> store;
    SMem coverPng;
};

// The input as catalog.jsn, with the cover of each id it names.
void ZipAsCatalog(const SMem& text, const SMem& coverPng, SMem& zip) {
    SStringArray names;
    SArray<SMem*> sources;
    // The zip writer gets bare pointers, so this list keeps the copies alive until it returns.
    // When the vector grows, the owners move but the buffers stay in place, and the pointers
    // remain valid.
    std::vector<std::unique_ptr<SMem>> owned;
    // Names and sources are matched by index, so both must grow together.
    auto add = [&](const char* name, const SMem& bytes) {
        names.Add(name);
        owned.push_back(std::make_unique<SMem>());
        owned.back()->WriteData(bytes.GetBuffer(), bytes.GetSize());
        sources.Add(owned.back().get());
    };
    add("catalog.jsn", text);
    SString source;
    source.SetN(reinterpret_cast<const char*>(text.GetBuffer()), text.GetSize());
    SJsonObj catalog;
    // This parse only finds the ids for the covers; the zip holds the raw input whether or not it
    // parses. Without a libs array the loop adds nothing.
    catalog.Parse(source.GetText(), nullptr);
    const SJsonArray* libs = SJsonItem::AsArray(catalog.Get("libs"));
    // The limit counts positions in the array, so an entry that is not an object uses up one of
    // the 16 without adding a cover.
    for (int i = 0; libs && i < libs->GetCount() && i < kMaxCovers; i++)
        if (const SJsonObj* lib = SJsonItem::AsObj(libs->GetItemAt(i)))
            add((lib->GetString("id") + ".jpg").GetText(), coverPng);
    WriteZip(zip, nullptr, &names, nullptr, &sources, /*storeOnly=*/true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > kMaxInput) return 0;
    static const FOLDERS* folders = new FOLDERS;
    SMem bytes;
    FillMem(bytes, data, size);
    for (bool fresh : {false, true}) {
        // A new result for each pass, so the check never sees items from the read before.
        STORE_RESULT result;
        folders->store->ReadCatalog(bytes, fresh, result);
        folders->CheckRead(result);
    }
    SMem zip;
    ZipAsCatalog(bytes, folders->coverPng, zip);
    STORE_RESULT result;
    folders->store->ReadCatalog(zip, /*fresh=*/true, result);
    folders->CheckRead(result);
    return 0;
}
