/*
 * Builds one zip archive in memory, a JSON list followed by a JPEG for each entry, and times
 * reading it whole through the store beside a plain loop that decodes the same JPEG buffers. Both
 * sides take their data from a single BenchCatalog that is made on first use, before the timed
 * loop starts, so its building isn't counted.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "core/containers/SArray.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "graphics/SImage.h"
#include "library/Store.h"

// The store's catalogue of 1,000 packages read into covers with their badges,
// against decoding the same 1,000 JPEG covers alone and keeping them.
namespace {

constexpr int kEntryCount = 1000;
constexpr int kCoverWidth = 320;
constexpr int kCoverHeight = 180;

struct BenchCatalog {
    BenchCatalog() : store("/nonexistent/cache/", "/nonexistent/library/") {
        SImage cover;
        cover.Create(kCoverWidth, kCoverHeight, SImage::kKindOpaque);
        for (int y = 0; y < kCoverHeight; y++)
            for (int x = 0; x < kCoverWidth; x++) {
                // Rows follow each other without padding at 4 bytes a pixel: x = 5, y = 2 gives (2
                // * 320 + 5) * 4 = 2580. Columns past 255 wrap in the byte, so x = 300 stores 44.
                uint8_t* pixel = cover.pixels.get() + (size_t(y) * kCoverWidth + size_t(x)) * 4;
                pixel[0] = uint8_t(x);
                pixel[1] = uint8_t(y);
                pixel[2] = uint8_t(x ^ y);
            }
        SImage free;
        SImage tick;
        free.Create(48, 48, SImage::kKindAlpha);
        tick.Create(32, 32, SImage::kKindAlpha);
        store.SetBadges(&free, &tick);

        std::string catalog = "{\"libs\": [";
        SStringArray names;
        SArray<SMem*> sources;
        // The names and sources run in parallel: index 0 is the list and index i + 1 the cover of
        // pack i. The list's buffer joins here still empty, because its text is complete only
        // after the loop.
        names.Add("catalog.jsn");
        owned.push_back(std::make_unique<SMem>());
        sources.Add(owned.back().get());
        for (int i = 0; i < kEntryCount; i++) {
            const std::string id = "pack" + std::to_string(i);
            // The separator goes before each entry but the first, which keeps the JSON valid.
            // Entry 4 becomes an "object" (4 % 3 = 1) that isn't free (4 % 2 = 0).
            catalog += std::string(i ? ", " : "") + "{\"id\": \"" + id + "\", \"name\": \"Pack " +
                       std::to_string(i) + "\", \"type\": \"" +
                       (i % 3 == 0   ? "scene"
                        : i % 3 == 1 ? "object"
                                     : "interface") +
                       "\", \"free\": " + (i % 2 ? "true" : "false") + "}";
            owned.push_back(std::make_unique<SMem>());
            cover.SaveJpeg(owned.back().get(), nullptr);
            covers.push_back(owned.back().get());
            names.Add((id + ".jpg").c_str());
            sources.Add(owned.back().get());
        }
        catalog += "]}";
        // Has to come before WriteZip, which reads the buffers.
        owned.front()->WriteData(catalog.data(), int(catalog.size()));
        WriteZip(zip, nullptr, &names, nullptr, &sources, /*storeOnly=*/false);
    }

    PStore store;
    SMem zip;
    // Holds the buffers that covers points into; growing the vector moves the unique_ptrs but not
    // the SMem objects, so those raw pointers stay valid.
    std::vector<std::unique_ptr<SMem>> owned;
    std::vector<SMem*> covers;
};

BenchCatalog& Catalog() {
    static BenchCatalog catalog;
    return catalog;
}

void OursReadCatalog(benchmark::State& state) {
    BenchCatalog& catalog = Catalog();
    for (auto _ : state) {
        STORE_RESULT result;
        if (!catalog.store.ReadCatalog(catalog.zip, /*fresh=*/false, result) ||
            result.items.size() != size_t(kEntryCount))
            state.SkipWithError("not every package listed");
    }
    SetBatch(state, kEntryCount);
}

// The covers decoded and kept, as the catalogue's result keeps them.
void DecodeCovers(benchmark::State& state) {
    BenchCatalog& catalog = Catalog();
    for (auto _ : state) {
        std::vector<std::unique_ptr<SImage>> images;
        for (SMem* cover : catalog.covers) {
            images.push_back(std::make_unique<SImage>());
            images.back()->LoadFromMemory(cover->GetBuffer(), cover->GetSize());
        }
        // Keeps the compiler from dropping the decoding as unused. The images are freed at the end
        // of the turn, within the measured time, as the result is on the other side.
        benchmark::DoNotOptimize(images.data());
    }
    SetBatch(state, kEntryCount);
}

const bool Registered = [] {
    RegisterPair("store catalogue read, 1,000 entries", 1.2, OursReadCatalog, DecodeCovers,
                 Cores::kOne);
    return true;
}();

} // namespace
