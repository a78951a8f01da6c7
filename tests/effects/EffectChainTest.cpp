/*
 * Checks how effect items written as JSON become a chain of shaders, and what such chains do to
 * pictures. Some tests build a chain on an off-screen context and read back its shader numbers,
 * properties and target masks without drawing. Others draw through a PShader, or call
 * ApplyEffectToImage with the adjustments of a project made for the test, and compare pixels.
 * Tests that build a new set of effects on a chain already in use call ClearChain first, and those
 * that parse new items may reuse the same array.
 */
#include "effects/EffectChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/GraphicsDevice.h"
#include "common/ImagePixels.h"
#include "common/ShaderValue.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "effects/EffectAdjustments.h"
#include "effects/PShader.h"
#include "graphics/EffectShaders.h"
#include "graphics/GUID.h"
#include "graphics/IShader.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "graphics/SShader.h"
#include "graphics/SSurface.h"
#include "project/ProjectFixture.h"
#include "project/VOCABULARY.h"

namespace {

// Side in pixels of the off-screen context. The tests that use it inspect chains and draw nothing,
// so no expected value depends on it.
constexpr int kSide = 8;

// Parsing replaces what the array held, so one array can serve many cases in a row. A bad text is
// recorded with EXPECT, which lets the test go on, and is printed to tell the cases apart.
void ParseItems(SJsonArray& items, const char* text) {
    EXPECT_TRUE(items.Parse(text, nullptr)) << text;
}

// A chain on an off-screen context, built from items given as JSON text.
class EffectChain : public testing::Test, protected GraphicsDevice {
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can use chain
    // without checking it for null.
    void SetUp() override {
        FillVocabulary(vocabulary);
        ASSERT_TRUE(gpu.InitOffscreen(kSide, kSide));
        chain = gpu.CreateShader(MakeShaderClassId(kEffectChain));
        ASSERT_NE(chain, nullptr);
    }
    // Adds no clearing of its own. The result refers to the shader's own list, so a later
    // ClearChain or Build shows through it. A null target leaves the masks empty, a slot number
    // such as 5 marks that slot on each effect, and a pointer to -1 takes the targets from each
    // item's output.
    std::vector<SShader*>& Build(const char* text, const int* target = nullptr,
                                 float aspect = 0.5f) {
        ParseItems(items, text);
        BuildEffectChain(chain, &items, aspect, 2.5f, nullptr, target, vocabulary);
        return chain->chain;
    }
    // The one effect of an item.
    SShader* BuildOne(const std::string& item) {
        // Nothing of the previous case may stay, since front() below has to be the shader of this
        // item.
        chain->ClearChain();
        std::vector<SShader*>& built = Build(("[" + item + "]").c_str());
        // ASSERT works only in functions that return void, so the size is merely expected here and
        // an empty chain gives null.
        EXPECT_EQ(built.size(), 1u) << item;
        return built.empty() ? nullptr : built.front();
    }

    VOCABULARY vocabulary;
    // The GraphicsDevice base is constructed before the members and destroyed after them, so the
    // context lives within the device's lifetime.
    SGpu gpu;
    SShader* chain = nullptr;
    SJsonArray items;
};

} // namespace

TEST_F(EffectChain, EnabledItemsOfKnownKindsJoinInOrder) {
    // Four of the ten items join. Names match in any case and "enabled": 1 counts as on, so "bcs"
    // gives the second BCS. GRAYSCALE has no enabled member and stays out, as do BEACON, the
    // unknown SPARKLE and the LUT of an unknown style. The last LUT gives the grayscale shader
    // through its style.
    std::vector<SShader*>& built = Build(R"([
        {"name": "BCS", "enabled": true},
        {"name": "BLUR", "enabled": false},
        {"name": "RAIN", "enabled": true},
        {"name": "bcs", "enabled": 1},
        {"name": "GRAYSCALE"},
        {"name": "BEACON", "enabled": true},
        {"name": "SPARKLE", "enabled": true},
        {"name": "LUT", "style": "No such style", "enabled": true},
        {"name": "LUT", "style": "Grayscale", "enabled": true},
        7])");
    std::vector<int> numbers;
    for (SShader* shader : built)
        numbers.push_back(GetShaderNumber(shader->classId));
    EXPECT_EQ(numbers, (std::vector<int>{kEffectBCS, kEffectRain, kEffectBCS, kEffectGrayscale}));
    // No target was passed to Build, so the masks are empty, which is not the same as a mask of
    // zero bytes.
    for (SShader* shader : built)
        EXPECT_TRUE(shader->targetMask.empty());
    EXPECT_TRUE(items.GetItemAt(9)->IsObj()) << "a non-object item reads as an empty object";
}

TEST_F(EffectChain, ParametersAreConvertedAndClamped) {
    // Each row builds its item afresh and reads one property as a float, so rows with the same
    // text check different properties of one effect.
    struct CASE {
        const char* item;
        int index;
        float expected;
    };
    // Brightness is written as the integer 1 and reads as 0, because a float parameter needs a
    // decimal point. Smooth is a percentage that becomes a band at least 0.01 wide, centred on one
    // half: 0 gives the width 0.01 and the start (1 - 0.01) / 2 = 0.495, while 100 gives the width
    // 1 and the start 0. A gain of 150 and a focus of 200 both end at the limit 1.
    const CASE cases[] = {
        {R"({"name": "BCS", "enabled": true, "brightness": 1, "contrast": 0.5})", 1, 0.0f},
        {R"({"name": "BCS", "enabled": true, "brightness": 1, "contrast": 0.5})", 2, 0.5f},
        {R"({"name": "BLUR", "enabled": true, "size": 0.5})", 1, 0.05f},
        {R"({"name": "BLUR", "enabled": true, "size": 0.5})", 2, 0.5f},
        {R"({"name": "COLORIZATION", "enabled": true, "smooth": 0})", 1, 0.495f},
        {R"({"name": "COLORIZATION", "enabled": true, "smooth": 0})", 2, 0.01f},
        {R"({"name": "COLORIZATION", "enabled": true, "smooth": 100})", 1, 0.0f},
        {R"({"name": "COLORIZATION", "enabled": true, "smooth": 100})", 2, 1.0f},
        {R"({"name": "FIRE", "enabled": true, "fusion": "Mask", "speed": 2.0})", 1, 2.0f},
        {R"({"name": "FIRE", "enabled": true, "fusion": "mask"})", 1, -1.0f},
        {R"({"name": "FIRE", "enabled": true, "speed": 2.0})", 3, 2.5f},
        {R"({"name": "GRAIN", "enabled": true, "gain": 150})", 1, 1.0f},
        {R"({"name": "LUT", "enabled": true, "style": "Basic"})", 1, 10.5f / 255.0f},
        {R"({"name": "PARALLAX", "enabled": true, "angle": 90})", 1, 1.0f},
        {R"({"name": "PARALLAX", "enabled": true, "angle": 90})", 2, 0.0f},
        {R"({"name": "PARALLAX", "enabled": true, "angle": 400})", 1,
         std::sin(3.14159265f - 359 * 0.017453292f + 2 * 3.14159265f)},
        {R"({"name": "PARALLAX", "enabled": true, "scale": 50, "focus": 200})", 3, 0.025f},
        {R"({"name": "PARALLAX", "enabled": true, "scale": 50, "focus": 200})", 4, 1.0f},
        {R"({"name": "PARALLAX", "enabled": true})", 5, 800.0f / 450.0f},
        {R"({"name": "RAIN", "enabled": true})", 3, 1.0f},
        {R"({"name": "RAIN", "enabled": true, "vertical": true, "fusion": "Addition"})", 5, 1.0f},
        {R"({"name": "RAIN", "enabled": true, "vertical": true, "fusion": "Addition"})", 1, 1.0f},
    };
    // Angle 400 is held at 359 and not wrapped round to 40: the sine of 180 - 359 degrees is about
    // -0.017, where 40 would give about 0.643. Angle 90 gives the sine 1 and the cosine 0.
    // Property 5 of PARALLAX is 800 / 450, about 1.78, and does not follow the aspect of 0.5 that
    // Build passes.
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " property " << c.index);
        SShader* shader = BuildOne(c.item);
        ASSERT_NE(shader, nullptr);
        // The tolerance leaves room for float rounding in the sines and divisions.
        EXPECT_NEAR(Value<float>(shader, c.index), c.expected, 1e-5f);
    }
    // The rain is read before the next BuildOne call, which clears the chain it belongs to. Its
    // count of 50 is cut to 20.
    SShader* rain = BuildOne(R"({"name": "RAIN", "enabled": true, "count": 50})");
    EXPECT_EQ(Value<int32_t>(rain, 2), 20) << "the count goes as an integer";
    EXPECT_EQ(rain->inputs.size(), 1u) << "the rain texture";
    EXPECT_EQ(GetShaderNumber(
                  BuildOne(R"({"name": "LUT", "enabled": true, "style": "Grayscale"})")->classId),
              kEffectGrayscale);
}

TEST_F(EffectChain, TheDefaultCurvesGiveTheStraightTables) {
    // An item without a curve must give the same table as one with the default curves written out,
    // so both share the expected values. The defaults are the line y = x for lum and sat, and a
    // level 0.5 for hue.
    const char* items[] = {R"({"name": "CURVE", "enabled": true, "curve": {
        "lum": [{"x": 0.0, "y": 0.0}, {"x": 1.0, "y": 1.0}],
        "sat": [{"x": 0.0, "y": 0.0}, {"x": 1.0, "y": 1.0}],
        "hue": [{"x": 0.0, "y": 0.5}, {"x": 1.0, "y": 0.5}]}})",
                           R"({"name": "CURVE", "enabled": true})"};
    for (const char* item : items) {
        SShader* shader = BuildOne(item);
        ASSERT_NE(shader, nullptr);
        ASSERT_EQ(shader->inputs.size(), 1u);
        const SImage& texture = *shader->inputs[0]->image;
        ASSERT_EQ(texture.width, 512);
        ASSERT_EQ(texture.height, 1);
        for (int i = 0; i < 512; i++) {
            SCOPED_TRACE(i);
            // Columns 0 to 255 hold the column number in the two low bytes and 1 in the third, so
            // column 200 is 0x0001C8C8. Columns 256 to 359 keep only the third byte, 0x00010000,
            // and the columns from 360 on are 0.
            uint32_t expected = i >= 360 ? 0u : i < 256 ? uint32_t(i | i << 8 | 1 << 16) : 1u << 16;
            ASSERT_EQ(PixelAt(texture, i, 0), expected);
        }
    }
}

TEST_F(EffectChain, TargetsGiveEachEffectItsBits) {
    const char* text = R"([{"name": "BCS", "enabled": true,
                            "output": {"layer": {"ma": true, "back": true}}},
                           {"name": "GRAYSCALE", "enabled": true}])";
    // A slot number overrides the items' own outputs: both effects get the single byte 1 << 5 =
    // 0x20, although the first item asks for ma and back.
    int slot = 5;
    for (SShader* shader : Build(text, &slot))
        EXPECT_EQ(shader->targetMask, std::vector<uint8_t>{0x20});
    chain->ClearChain();
    // With -1 each item's output decides. Layer ma is target 0 and layer back is target 4, so the
    // first byte is 1 + 16 = 0x11. The second item has no output and gets four zero bytes, not an
    // empty mask.
    int every = -1;
    std::vector<SShader*>& built = Build(text, &every);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0]->targetMask, (std::vector<uint8_t>{0x11, 0, 0, 0}));
    EXPECT_EQ(built[1]->targetMask, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(EffectOutputs, OrderedGroupsKeepTheirFirstTarget) {
    // The scene, cinematic and menu groups are ordered: of the rows switched on in one of them,
    // only the first in table order counts. Layer rows are independent, so ma and back both stay.
    SJsonObj item;
    ASSERT_TRUE(item.Parse(R"({"output": {
        "layer": {"ma": true, "back": true},
        "scene": {"hud": true, "ma": true, "mb": true, "mc": true, "md": true, "object": true,
                  "back": true, "fa": true, "fb": true, "fc": true, "fd": true},
        "cinematic": {"text": true, "image": true},
        "menu": {"hud": true, "back": true}}})",
                           nullptr));
    int counters[kEffectTargets] = {};
    std::vector<uint8_t> bits;
    GetEffectOutputs(counters, &bits, &item);
    // Counters add up over calls, hence the 2 expected below. A null bits pointer leaves only the
    // counting.
    GetEffectOutputs(counters, nullptr, &item);
    // Targets 0, 4, 10, 21 and 24.
    EXPECT_EQ(bits, (std::vector<uint8_t>{0x11, 0x04, 0x20, 0x01}));
    // Target k is bit k % 8 of byte k / 8: target 10 is 1 << 2 = 0x04 in byte 1, and target 21 is
    // 1 << 5 = 0x20 in byte 2.
    for (int k = 0; k < kEffectTargets; k++) {
        bool set = k == 0 || k == 4 || k == 10 || k == 21 || k == 24;
        EXPECT_EQ(counters[k], set ? 2 : 0) << k;
    }
    SJsonObj bare;
    // A non-const item gets its missing groups written into it. The bits left by the earlier calls
    // must be overwritten, and the counters may be null.
    GetEffectOutputs(nullptr, &bits, &bare);
    EXPECT_EQ(bits, (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_NE(bare.GetObj("output")->Get("menu"), nullptr) << "the groups are made";
}

namespace {

// A coloured picture: no two channels equal.
std::unique_ptr<SImage> MakeColoured(int width, int height) {
    auto image = std::make_unique<SImage>();
    image->Create(width, height, SImage::kKindAlpha);
    // Red is the lowest byte and alpha the highest, so the pixel at (1, 2) is 0xFFDB3E07: red 7,
    // green 62, blue 219. Alpha is 255 throughout, which lets an unchanged drawing give back the
    // same bytes.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            SetPixel(*image, x, y,
                     0xFF000000u | uint32_t((x * 7) % 200) | uint32_t(60 + y % 100) << 8 |
                         uint32_t(220 - x % 90) << 16);
    return image;
}

// Neighbouring channels may differ by one level, which allows for rounding. Alpha is ignored, and
// an image without pixels counts as gray.
bool IsGray(const SImage& image) {
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            uint32_t c = PixelAt(image, x, y);
            int r = int(c & 0xFF), g = int(c >> 8 & 0xFF), b = int(c >> 16 & 0xFF);
            if (std::abs(r - g) > 1 || std::abs(g - b) > 1) return false;
        }
    return true;
}

// Supplies the device that a PShader's context needs, and fills the vocabulary before a test body
// passes it on.
class EffectRenderer : public testing::Test, protected GraphicsDevice {
protected:
    EffectRenderer() { FillVocabulary(vocabulary); }
    VOCABULARY vocabulary;
};

} // namespace

TEST_F(EffectRenderer, RendersTheItemsOverItsOwnCopyOfTheSource) {
    PShader shader(vocabulary);
    SImage empty;
    // An image without pixels is refused, unlike a null pointer, which selects the built-in
    // picture.
    EXPECT_FALSE(shader.SetSource(&empty));
    std::unique_ptr<SImage> source = MakeColoured(300, 169);
    std::vector<uint8_t> original = PixelsOf(*source);
    ASSERT_TRUE(shader.SetSource(source.get()));
    // Freed before the first render, so the drawings below can only come from pixels the shader
    // copied.
    source.reset();
    EXPECT_EQ(shader.width, 300);
    EXPECT_EQ(shader.height, 169);
    EXPECT_FLOAT_EQ(shader.aspect, 169.0f / 300.0f);

    SJsonArray items;
    ParseItems(items, R"([{"name": "GRAYSCALE", "enabled": false}])");
    // The shader holds a pointer to the array, so parsing new text into it changes the next
    // drawing without another assignment.
    shader.items = &items;
    shader.Render(1.0f, false);
    SImage plain;
    ASSERT_TRUE(shader.GetImage(&plain, false));
    EXPECT_EQ(PixelsOf(plain), original) << "without an enabled item the source is drawn";
    EXPECT_FALSE(IsGray(plain));

    ParseItems(items, R"([{"name": "GRAYSCALE", "enabled": true}])");
    shader.Render(1.0f, false);
    SImage gray;
    ASSERT_TRUE(shader.GetImage(&gray, false));
    EXPECT_EQ(gray.width, 300);
    EXPECT_TRUE(IsGray(gray));
    EXPECT_EQ(shader.gpu.GetSurfaceCount(), 1) << "the chain's textures go with it";
    EXPECT_FALSE(shader.SaveImage(nullptr));
}

TEST_F(EffectRenderer, KeepsItsChainUntilTheItemsOrTheSourceChange) {
    PShader shader(vocabulary);
    std::unique_ptr<SImage> source = MakeColoured(300, 169);
    std::vector<uint8_t> original = PixelsOf(*source);
    ASSERT_TRUE(shader.SetSource(source.get()));
    SJsonArray items;
    ParseItems(items, R"([{"name": "RAIN", "enabled": true, "count": 20, "distance": 100,
                           "color": 16777215}])");
    shader.items = &items;
    // The lambda returns a value and so cannot contain an ASSERT.
    auto render = [&shader](float time) {
        shader.Render(time, false);
        SImage image;
        EXPECT_TRUE(shader.GetImage(&image, false));
        return PixelsOf(image);
    };
    std::vector<uint8_t> first = render(1.0f);
    // Counted once the first frame has made the chain, so a surface added by the second frame
    // would show.
    int surfaces = shader.gpu.GetSurfaceCount();
    EXPECT_NE(render(1.5f), first) << "the kept rain moves with the time";
    EXPECT_EQ(shader.gpu.GetSurfaceCount(), surfaces) << "its texture is not made again";
    // Going back to an earlier time repeats that frame exactly: the picture depends on the time
    // given and not on the frames drawn in between.
    EXPECT_EQ(render(1.0f), first);

    // Edits in place reach the next frame.
    items.GetObjAt(0)->SetBool("enabled", false);
    // The pointer in shader.items is the same as before, so the shader has to notice the changed
    // content to drop the rain.
    EXPECT_EQ(render(1.0f), original);
    ParseItems(items, R"([{"name": "GRAYSCALE", "enabled": true}])");
    shader.Render(1.0f, false);
    SImage gray;
    ASSERT_TRUE(shader.GetImage(&gray, false));
    EXPECT_TRUE(IsGray(gray));

    // A new source of another size gets a chain of its own.
    std::unique_ptr<SImage> small = MakeColoured(40, 30);
    // The gray item stays as it was, so only the change of source can call for a new chain here.
    ASSERT_TRUE(shader.SetSource(small.get()));
    shader.Render(1.0f, false);
    ASSERT_TRUE(shader.GetImage(&gray, false));
    EXPECT_EQ(gray.width, 40);
    EXPECT_TRUE(IsGray(gray));
}

namespace {

// A new project whose adjustments come in three shapes: a list of two effects, an items member
// that is not an array, and no items member at all.
class Adjustments : public ProjectFixture, protected GraphicsDevice {
protected:
    void SetUp() override {
        // The base has to be set up first, since the folder and the project below rely on it.
        ProjectFixture::SetUp();
        MakeFolder("games");
        SString path = project.NewProject(Path("games\\").c_str(), "Demo");
        ASSERT_FALSE(path.IsEmpty());
        ASSERT_TRUE(project.OpenProject(path.GetText(), false));
        SJsonArray* adjustments = project.GetAdjustments();
        ASSERT_NE(adjustments, nullptr);
        ASSERT_TRUE(adjustments->Parse(R"([
            {"name": "Night", "items": [{"name": "GRAYSCALE", "enabled": true},
                                        {"name": "BCS", "enabled": true, "brightness": -0.2,
                                         "contrast": 0.8, "saturation": 1.0}]},
            {"name": "Broken", "items": 5},
            {"name": "Bare"}])",
                                       nullptr));
    }
};

} // namespace

TEST_F(Adjustments, AreFoundIgnoringCaseAndRenderedInPlace) {
    std::unique_ptr<SImage> image = MakeColoured(40, 30);
    std::vector<uint8_t> original = PixelsOf(*image);
    for (const char* name : {"", "Day"}) {
        SCOPED_TRACE(name);
        // False means that no adjustment has this name, and the image must then keep its pixels.
        EXPECT_FALSE(ApplyEffectToImage(project, *image, name));
        EXPECT_EQ(PixelsOf(*image), original);
    }
    EXPECT_FALSE(ApplyEffectToImage(project, *image, nullptr));
    SImage empty;
    EXPECT_FALSE(ApplyEffectToImage(project, empty, "Night"));

    SJsonArray* night = project.GetAdjustments()->FindObj("name", "Night")->GetArray("items");
    const SString before = night->ToString(0);
    ASSERT_TRUE(ApplyEffectToImage(project, *image, "NIGHT"));
    EXPECT_STREQ(night->ToString(0).GetText(), before.GetText())
        << "workers only read the document";
    EXPECT_EQ(image->width, 40);
    EXPECT_EQ(image->height, 30);
    EXPECT_TRUE(IsGray(*image));

    // Adjustments without an items array gain an empty one and change nothing.
    RepairAdjustments(project);
    for (const char* name : {"Broken", "Bare"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<SImage> fresh = MakeColoured(40, 30);
        // An adjustment that is found but has no effects still succeeds, so true does not mean
        // that pixels changed.
        ASSERT_TRUE(ApplyEffectToImage(project, *fresh, name));
        EXPECT_EQ(PixelsOf(*fresh), original);
        SJsonObj* adjustment = project.GetAdjustments()->FindObj("name", name);
        ASSERT_NE(adjustment, nullptr);
        EXPECT_TRUE(adjustment->Get("items")->IsArray());
    }
}

TEST_F(Adjustments, WithoutItemsRenderUnchangedAndLeaveTheDocument) {
    // Here rendering comes before the repair. It must treat a missing or wrongly typed items
    // member as no effects without correcting the document; the empty arrays appear only after
    // RepairAdjustments.
    const SString before = project.GetAdjustments()->ToString(0);
    for (const char* name : {"Broken", "Bare"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<SImage> image = MakeColoured(40, 30);
        const std::vector<uint8_t> original = PixelsOf(*image);
        ASSERT_TRUE(ApplyEffectToImage(project, *image, name));
        EXPECT_EQ(PixelsOf(*image), original);
    }
    EXPECT_STREQ(project.GetAdjustments()->ToString(0).GetText(), before.GetText());
    RepairAdjustments(project);
    for (const char* name : {"Broken", "Bare"}) {
        SCOPED_TRACE(name);
        const SJsonObj* adjustment = project.GetAdjustments()->FindObj("name", name);
        ASSERT_NE(adjustment, nullptr);
        ASSERT_NE(adjustment->Get("items"), nullptr);
        EXPECT_TRUE(adjustment->Get("items")->IsArray());
    }
}

TEST_F(Adjustments, SevenThreadsRenderAsOne) {
    // Rendered alone before the threads start, as the reference for their pictures.
    std::unique_ptr<SImage> single = MakeColoured(64, 48);
    ASSERT_TRUE(ApplyEffectToImage(project, *single, "Night"));
    constexpr int kThreads = 7;
    std::vector<std::unique_ptr<SImage>> images;
    for (int i = 0; i < kThreads; i++)
        images.push_back(MakeColoured(64, 48));
    // The elements are int because a vector of bool packs its flags into shared words, and threads
    // writing neighbouring flags would race.
    std::vector<int> results(kThreads);
    std::vector<std::thread> threads;
    // The images are all in place before the first thread starts, so the vector does not move
    // while it is read. Each thread uses only the elements at its own i, captured by value because
    // the loop goes on changing it.
    for (int i = 0; i < kThreads; i++)
        threads.emplace_back([&, i] {
            results[size_t(i)] = ApplyEffectToImage(project, *images[size_t(i)], "night");
        });
    // The results may be read only after every thread has been joined.
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(results[size_t(i)]);
        EXPECT_EQ(PixelsOf(*images[size_t(i)]), PixelsOf(*single));
    }
}

TEST_F(Adjustments, ItemsJoinAChainForTheirSlot) {
    SGpu gpu;
    ASSERT_TRUE(gpu.InitOffscreen(kSide, kSide));
    SShader* chain = gpu.CreateShader(MakeShaderClassId(kEffectChain));
    // Slot 4 becomes the byte 1 << 4 = 0x10 on both effects of the adjustment.
    ApplyEffectItems(project, chain, "night", 4);
    ASSERT_EQ(chain->chain.size(), 2u);
    for (SShader* shader : chain->chain)
        EXPECT_EQ(shader->targetMask, std::vector<uint8_t>{0x10});
    chain->ClearChain();
    // Here -1 leaves the masks empty, whereas BuildEffectChain given a pointer to -1 fills them
    // from the items.
    ApplyEffectItems(project, chain, "Night", -1);
    ASSERT_EQ(chain->chain.size(), 2u);
    EXPECT_TRUE(chain->chain[0]->targetMask.empty());
    // An empty or unknown name neither adds effects nor clears those already in the chain.
    ApplyEffectItems(project, chain, "", -1);
    ApplyEffectItems(project, chain, "Dawn", -1);
    EXPECT_EQ(chain->chain.size(), 2u);
}

TEST(EffectOutputs, ReadingLeavesTheDocumentAsItIs) {
    SJsonObj item;
    ASSERT_TRUE(item.Parse(R"({"output": {"layer": {"mb": true, "fa": true}, "scene": 3,
        "menu": {"text": true, "hud": "true"}}})",
                           nullptr));
    const std::string before = item.ToString(0).GetText();
    int counters[kEffectTargets] = {};
    std::vector<uint8_t> bits;
    // The cast picks the const overload, which must not create the missing groups as the other one
    // does. The number given as the scene group counts as no targets.
    GetEffectOutputs(counters, &bits, static_cast<const SJsonObj*>(&item));
    // Targets 1, 5 and 23; a text "true" is not on.
    EXPECT_EQ(bits, (std::vector<uint8_t>{0x22, 0, 0x80, 0}));
    EXPECT_EQ(counters[1] + counters[5] + counters[23] + counters[24], 3);
    EXPECT_EQ(item.ToString(0).GetText(), before);
    SJsonObj bare;
    GetEffectOutputs(nullptr, &bits, static_cast<const SJsonObj*>(&bare));
    EXPECT_EQ(bits, (std::vector<uint8_t>{0, 0, 0, 0}));
    // Not even the output member may have been made.
    EXPECT_EQ(bare.GetCount(), 0);
}

TEST_F(EffectChain, AnAssetGivesItsItemsWithTheirOwnTargets) {
    // A null after means that the asset's text is not compared.
    struct CASE {
        const char* asset;
        size_t effects;
        const char* after;
    };
    const CASE cases[] = {
        {R"({"uid": "E_glow", "effect": {"items": [
             {"name": "BCS", "enabled": true, "output": {"scene": {"hud": true, "ma": true}}},
             {"name": "GRAIN", "enabled": true}]}})",
         2, nullptr},
        {R"({"uid": "E_bare"})", 0, R"({"uid":"E_bare","effect":{"items":[]}})"},
        {R"({"uid": "S_scene", "effect": {"items": [{"name": "BCS", "enabled": true}]}})", 0,
         R"({"uid":"S_scene","effect":{"items":[{"name":"BCS","enabled":true}]}})"},
        {R"({"effect": {"items": [{"name": "BCS", "enabled": true}]}})", 0, nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.asset);
        chain->ClearChain();
        SJsonObj asset;
        ASSERT_TRUE(asset.Parse(c.asset, nullptr));
        // Only an asset whose uid starts with E_ gives effects. One without an effect member gets
        // an empty items array, while a scene's asset stays as it was.
        BuildEffectFromAsset(chain, &asset, 0.5f, 1.0f, nullptr, vocabulary);
        EXPECT_EQ(chain->chain.size(), c.effects);
        if (c.after) {
            EXPECT_EQ(std::string(asset.ToString(0).GetText()), c.after);
        }
    }
    // The first case: the HUD target for BCS, none for the grain.
    chain->ClearChain();
    SJsonObj asset;
    ASSERT_TRUE(asset.Parse(cases[0].asset, nullptr));
    BuildEffectFromAsset(chain, &asset, 0.5f, 1.0f, nullptr, vocabulary);
    ASSERT_EQ(chain->chain.size(), 2u);
    // Scene hud is target 10, bit 2 of byte 1, and comes before ma in its ordered group, so ma is
    // dropped.
    EXPECT_EQ(chain->chain[0]->targetMask, (std::vector<uint8_t>{0, 0x04, 0, 0}));
    EXPECT_EQ(chain->chain[1]->targetMask, (std::vector<uint8_t>{0, 0, 0, 0}));
    // A null asset is accepted and leaves the chain alone.
    BuildEffectFromAsset(chain, nullptr, 0.5f, 1.0f, nullptr, vocabulary);
    EXPECT_EQ(chain->chain.size(), 2u);
}
