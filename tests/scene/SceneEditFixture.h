/*
 * Runs scene edits against a live model and then compares the places where the same items are
 * kept. A test opens JSON text at a size and edits through the model; one check then matches the
 * item list against the asset's arrays and the recorded rows, and another loads the same asset
 * into a second model and compares the saved text. Small helpers make bordered pictures, read
 * files back and look items up by name.
 */
#pragma once
#include <string>
#include <vector>

#include "SceneModelFixture.h"
#include "scene/PSceneModelDepth.h"

// A scene open for editing at a size, with checks that every edit keeps the
// view's items, the document's arrays and the page's rows in step, and that a
// fresh load of the document gives the records the model holds.
class SceneEditFixture : public SceneModelFixture {
protected:
    using Item = PSceneModel::_PItem;
    using Cell = PSceneModel::_PCell;
    using Spot = PSceneModel::_PSpot;

    void Open(const std::string& text, int width, int height) {
        SetScene(text);
        model.sceneWidth = width;
        model.sceneHeight = height;
        model.gameWidth = width;
        model.gameHeight = height;
        // A zero height gives the neutral aspect 1 instead of a division by zero; 640 x 320 gives
        // 2.
        model.gameAspect = height ? float(width) / float(height) : 1.0f;
        model.LoadItems(/*imagesOnly=*/false);
    }

    // Keeps the order of the model's list, which the checks below rely on. The pointers are
    // borrowed from the model.
    std::vector<Item*> ItemsOfKind(const PSceneModel& from, int kind) const {
        std::vector<Item*> found;
        for (int i = 0; i < from.items.GetCount(); i++)
            if (from.items[i]->kind == kind) found.push_back(from.items[i]);
        return found;
    }

    // Compares pointers, not contents: element i of the array must be the very JSON object item i
    // holds. The count is asserted first, so the index stays in range; a failed assert leaves only
    // this helper, not the calling test.
    void ExpectInStep() {
        for (int kind = 0; kind < PSceneModel::kKindCount; kind++) {
            SCOPED_TRACE("kind " + std::to_string(kind));
            const std::vector<Item*> items = ItemsOfKind(model, kind);
            SJsonArray* array = GetSceneItemArray(host.asset, kind);
            ASSERT_EQ(array->GetCount(), int(items.size()));
            for (size_t i = 0; i < items.size(); i++)
                EXPECT_EQ(array->GetItemAt(int(i)), items[i]->json) << i;
            // Stills are matched against their array only, not against rows.
            if (kind == PSceneModel::kKindStill) continue;
            std::vector<Item*> rows;
            for (const RecordingSceneHost::ROW& row : host.rows)
                if (row.kind == kind) rows.push_back(row.item);
            EXPECT_EQ(rows, items);
        }
    }

    // Kind by kind, as a load orders them.
    void ExpectReloadsEqual() {
        // The second model gets its own host, so the rows its load adds do not mix with those
        // under test. The asset is shared, not copied.
        RecordingSceneHost other;
        other.project = &project;
        other.asset = host.asset;
        PSceneModel fresh{&other};
        fresh.sceneWidth = model.sceneWidth;
        fresh.sceneHeight = model.sceneHeight;
        fresh.LoadItems(/*imagesOnly=*/false);
        for (int kind = 0; kind < PSceneModel::kKindCount; kind++) {
            SCOPED_TRACE("kind " + std::to_string(kind));
            const std::vector<Item*> mine = ItemsOfKind(model, kind);
            const std::vector<Item*> loaded = ItemsOfKind(fresh, kind);
            ASSERT_EQ(mine.size(), loaded.size());
            for (size_t i = 0; i < mine.size(); i++)
                EXPECT_EQ(CopyText(loaded[i]), CopyText(mine[i])) << i;
        }
    }

    // A w x h picture, transparent but for the inside border pixels in.
    void WriteBordered(const std::string& relative, int w, int h, int border) {
        SImage image;
        ASSERT_TRUE(image.Create(w, h, SImage::kKindAlpha));
        // Only the alpha byte, the fourth of each pixel, is written. With w 10, h 8 and border 2,
        // x runs 2 to 7 and y 2 to 5, so 6 x 4 pixels become opaque.
        for (int y = border; y < h - border; y++)
            for (int x = border; x < w - border; x++)
                image.pixels[size_t(y) * size_t(image.stride) + size_t(x) * 4 + 3] = 255;
        SMem png;
        int size = 0;
        ASSERT_TRUE(image.SavePng(&png, &size, /*grey=*/false));
        MakeFile(relative, std::string(reinterpret_cast<const char*>(png.GetBuffer()),
                                       size_t(png.GetSize())));
    }

    // Takes an OS path such as LayerFile returns. A file that cannot be opened reads as an empty
    // string.
    static std::string ReadOs(const std::string& osPath) {
        std::ifstream file(osPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Gives the first match in list order, or null when no item of the kind has the name.
    Item* Find(int kind, const char* name) const {
        for (int i = 0; i < model.items.GetCount(); i++)
            if (model.items[i]->kind == kind && model.items[i]->name.Equals(name))
                return model.items[i];
        return nullptr;
    }
};
