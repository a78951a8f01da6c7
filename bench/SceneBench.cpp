/*
 * Builds scenes from generated pictures on an offscreen SGpu and times drawing them. BENCH_SCENE
 * joins a host, which lends its SGpu and view size, with a model that holds the layers and
 * objects. The paint pair runs one function with two object counts; the render pair sets
 * RenderImage beside a hand-written loop over the same model's surfaces. Scenes are built before
 * the timed loops, so making pictures and surfaces isn't counted.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include "RatioReporter.h"
#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/formats/SJsonObj.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelItem.h"
#include "scene/SCENE_DRAW_PARAMS.h"

// The scene page's two drawings: the view painted over a long scene of which a
// small part is on screen, against the same view holding only what shows; and
// the whole scene rendered offscreen, against drawing its surfaces at the same
// places in one loop into a context of the same size, read back alike.
namespace {

constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 720;
constexpr int kLongSceneScreens = 8;
constexpr int kPaintedObjects = 2000;
constexpr int kShownObjects = 100;
constexpr int kShownColumns = 10;
constexpr int kRenderWidth = 1920;
constexpr int kRenderHeight = 1080;
constexpr int kRenderObjects = 200;
constexpr int kRenderColumns = 20;
constexpr int kObjectSide = 64;
constexpr int kBackWidth = 640;
constexpr int kBackHeight = 360;
constexpr int kFarLayers = 2;
constexpr int kMaskLayers = 2;
constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr int kOpaque = 255;
constexpr uint8_t kChannel = 255;
constexpr int kChannels = 4;

// A picture of a colour that changes along its rows, half transparent at its
// left edge, so drawing it blends.
void MakePicture(SImage& image, int width, int height, uint32_t seed) {
    // Rows are stepped by the image's own stride rather than by width * 4. The colour casts wrap
    // at 256, so with seed 1 the first channel is back at 0 at x = 255.
    image.Create(width, height, SImage::kKindAlpha);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            uint8_t* p = image.pixels.get() + y * image.stride + x * kChannels;
            p[0] = uint8_t(seed + uint32_t(x));
            p[1] = uint8_t(seed * 3 + uint32_t(y));
            p[2] = uint8_t(seed * 7);
            // The whole left half gets 127 (255 / 2 in integers) and the rest 255: in a picture 64
            // wide, columns 0 to 31 blend.
            p[3] = x < width / 2 ? kChannel / 2 : kChannel;
        }
}

// Gives the scene model what it asks of its host. The getters hand out pointers to members, so
// they hold only while this object lives. The asset is an empty JSON object.
class BenchSceneHost : public PSceneHost {
public:
    BenchSceneHost(int width, int height) : m_view{width, height} {
        m_gpu.InitOffscreen(width, height);
        m_asset.Parse("{}", nullptr);
    }
    SJsonObj* GetSceneAsset() override { return &m_asset; }
    SGpu* GetGpu() override { return &m_gpu; }
    VEC2 GetViewSize() override { return m_view; }

    SGpu& Gpu() { return m_gpu; }

private:
    SGpu m_gpu;
    SJsonObj m_asset;
    VEC2 m_view;
};

// A scene model of the size with a background, whose objects are added at the
// places given; each item and layer owns its copy of its picture.
struct BENCH_SCENE {
    BENCH_SCENE(int width, int height, int sceneWidth, int sceneHeight)
        : host(width, height), model(&host) {
        model.gameWidth = width;
        model.gameHeight = height;
        // Cast before dividing: 1280 / 720 in integers would give 1 instead of about 1.78.
        model.gameAspect = float(width) / float(height);
        model.sceneWidth = sceneWidth;
        model.sceneHeight = sceneHeight;
        SImage back;
        MakePicture(back, kBackWidth, kBackHeight, 1);
        model.layerSurfaces[PSceneModel::kSlotBack] = host.Gpu().CreateSurfaceCopy(&back);
    }
    // The picture is as large as the whole scene, so sceneWidth and sceneHeight must be set before
    // this is called.
    void AddLayer(int slot, uint32_t seed) {
        SImage picture;
        MakePicture(picture, model.sceneWidth, model.sceneHeight, seed);
        model.layerSurfaces[size_t(slot)] = host.Gpu().CreateSurfaceCopy(&picture);
    }
    void AddObject(VEC2 place, SImage& picture) {
        auto* item = new PSceneModel::_PItem(&model, "O_BENCH", nullptr, PSceneModel::kKindObject);
        item->x = place.x;
        item->y = place.y;
        item->surface = host.Gpu().CreateSurfaceCopy(&picture);
        model.items.Add(item);
    }

    // Declared before the model, which is constructed with its address; members are destroyed in
    // reverse order, so the host also outlives the model.
    BenchSceneHost host;
    PSceneModel model;
};

// Places in rows of the given columns, each object a little apart from the next.
std::vector<VEC2> GridPlaces(int count, int columns, VEC2 corner, VEC2 step) {
    std::vector<VEC2> places;
    for (int i = 0; i < count; i++)
        places.push_back({corner.x + (i % columns) * step.x, corner.y + (i / columns) * step.y});
    return places;
}

// The view's objects first, then those past its right edge along the scene.
std::vector<VEC2> PaintedPlaces(int count) {
    // 1280 / 10 = 128 across and 720 / (100 / 10) = 72 down, both more than the object side of 64,
    // so the objects in view don't overlap.
    const VEC2 step{kViewWidth / kShownColumns, kViewHeight / (kShownObjects / kShownColumns)};
    std::vector<VEC2> places = GridPlaces(kShownObjects, kShownColumns, {0, 0}, step);
    const int hidden = count - kShownObjects;
    const int columns = hidden / (kShownObjects / kShownColumns);
    // The seven screens to the right of the view less one object: 1280 * 7 - 64 = 8896. With 2,000
    // objects the 1,900 hidden ones make 190 columns 46 apart, from x = 1344 to 10038, so the last
    // ends at 10102, inside the scene's 10240.
    const int span = kViewWidth * (kLongSceneScreens - 1) - kObjectSide;
    for (const VEC2& place :
         GridPlaces(hidden, columns, {kViewWidth + kObjectSide, 0}, {span / columns, step.y}))
        places.push_back(place);
    if (count <= kShownObjects) places.resize(size_t(count));
    return places;
}

// The object count is the only thing that differs between the two benchmarks that call this: view,
// scene size, background and drawing parameters are the same.
void PaintScene(benchmark::State& state, int objects) {
    BENCH_SCENE scene(kViewWidth, kViewHeight, kViewWidth * kLongSceneScreens, kViewHeight);
    SImage picture;
    MakePicture(picture, kObjectSide, kObjectSide, 2);
    for (const VEC2& place : PaintedPlaces(objects))
        scene.AddObject(place, picture);
    SCENE_DRAW_PARAMS params;
    params.mode = PSceneModel::kModeScene;
    params.showObjects = true;
    params.showStills = true;
    params.noEffects = true;
    SGpu& gpu = scene.host.Gpu();
    for (auto _ : state) {
        // Clearing and ending the draw are timed with the scene itself, so they weigh on both
        // sides of the ratio.
        gpu.BeginDraw();
        gpu.Clear(kOpaqueBlack);
        scene.model.DrawScene(gpu, params);
        gpu.EndDraw();
    }
    SetBatch(state, 1);
}

void OursPainted(benchmark::State& state) {
    PaintScene(state, kPaintedObjects);
}
void PlainPainted(benchmark::State& state) {
    PaintScene(state, kShownObjects);
}

// 200 objects in 20 columns make 10 rows, with steps of 1920 / 20 = 96 and 1080 / 10 = 108, so
// objects 64 wide and high stay apart and within the image.
std::vector<VEC2> RenderPlaces() {
    const int rows = kRenderObjects / kRenderColumns;
    return GridPlaces(kRenderObjects, kRenderColumns, {0, 0},
                      {kRenderWidth / kRenderColumns, kRenderHeight / rows});
}

// The scene both render benchmarks start from, as large as its view. Far layers get seeds 4 and 5
// and mask layers 8 and 9, so no two layers have the same picture.
struct RENDER_BENCH {
    RENDER_BENCH() : scene(kRenderWidth, kRenderHeight, kRenderWidth, kRenderHeight) {
        for (int layer = 0; layer < kFarLayers; layer++)
            scene.AddLayer(PSceneModel::kSlotFirstFar + layer, uint32_t(layer + kChannels));
        for (int layer = 0; layer < kMaskLayers; layer++)
            scene.AddLayer(PSceneModel::kSlotFirstMask + layer, uint32_t(layer + kChannels * 2));
        SImage picture;
        MakePicture(picture, kObjectSide, kObjectSide, 2);
        for (const VEC2& place : RenderPlaces())
            scene.AddObject(place, picture);
    }
    BENCH_SCENE scene;
};

void OursRender(benchmark::State& state) {
    RENDER_BENCH bench;
    // Kept across iterations: each render is given the same image object, as in PlainRender.
    SImage image;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.scene.model.RenderImage(image, nullptr, true));
    SetBatch(state, 1);
}

// Back to front as the scene draws them: far layers, background, objects, mask
// layers.
void PlainRender(benchmark::State& state) {
    RENDER_BENCH bench;
    PSceneModel& model = bench.scene.model;
    const REC2 whole{0, 0, kRenderWidth, kRenderHeight};
    std::vector<SSurface*> behind;
    // Goes from the highest slot down, because what is drawn later covers what came before: the
    // second far layer, then the first, then the background over both. The mask layers below
    // follow the same order.
    for (int layer = kFarLayers - 1; layer >= 0; layer--)
        behind.push_back(model.layerSurfaces[size_t(PSceneModel::kSlotFirstFar + layer)]);
    behind.push_back(model.layerSurfaces[PSceneModel::kSlotBack]);
    std::vector<SSurface*> front;
    for (int layer = kMaskLayers - 1; layer >= 0; layer--)
        front.push_back(model.layerSurfaces[size_t(PSceneModel::kSlotFirstMask + layer)]);
    SImage image;
    for (auto _ : state) {
        // Made inside the loop, so setting up the context is part of each iteration's time. The
        // surfaces drawn into it were created by the scene host's SGpu, so the bench object must
        // outlive the loop.
        SGpu gpu;
        gpu.InitOffscreen(kRenderWidth, kRenderHeight);
        gpu.BeginDraw();
        gpu.Clear(kOpaqueBlack);
        for (SSurface* surface : behind)
            gpu.DrawSurface(surface, &whole, SGpu::kPlaceStretch, nullptr, kOpaque, false, 0,
                            nullptr, nullptr, SGpu::kAnyTarget);
        for (int i = 0; i < model.items.GetCount(); i++) {
            const PSceneModel::_PItem* item = model.items[i];
            // A place and a size: the object in column 1 of row 1 gives {96, 108, 64, 64}. The
            // side is the one its picture was made with in RENDER_BENCH.
            const REC2 rect{item->x, item->y, kObjectSide, kObjectSide};
            gpu.DrawSurface(item->surface, &rect, SGpu::kPlaceStretch, nullptr, kOpaque, false, 0,
                            nullptr, nullptr, SGpu::kAnyTarget);
        }
        for (SSurface* surface : front)
            gpu.DrawSurface(surface, &whole, SGpu::kPlaceStretch, nullptr, kOpaque, false, 0,
                            nullptr, nullptr, SGpu::kAnyTarget);
        gpu.EndDraw();
        // The pixels are read after EndDraw and while gpu still exists, since it is destroyed at
        // the end of each iteration; the reading is timed as well.
        benchmark::DoNotOptimize(gpu.ReadPixels(&image, nullptr));
    }
    SetBatch(state, 1);
}

// Neither pair names a Cores value, so both run with the default kAny; kOne is meant only for
// pairs that start no thread.
const bool Registered = [] {
    RegisterPair("scene painted, 2,000 objects with 100 on screen", 1.5, OursPainted, PlainPainted);
    RegisterPair("offscreen RenderImage, 1920 x 1080, 4 layers, 200 objects", 1.3, OursRender,
                 PlainRender);
    return true;
}();

} // namespace
