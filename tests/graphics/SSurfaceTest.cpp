/*
 * Exercises the surfaces an offscreen SGpu makes: from a caller's image, a copy, an owned image, a
 * stream, a program resource or a capture of the target. The fixture opens a cleared 64 x 48 frame
 * before each test and ends it afterwards, so the tests draw at once and compare what ReadAll
 * gives back. Device loss is imitated inside a test by ending the frame, dropping the resources
 * and beginning another frame. Tests on resources swap the process-wide program table for one of
 * their own and put the old one back.
 */
#include "graphics/SSurface.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Pictures.h"
#include "common/ImagePixels.h"
#include "core/io/SMem.h"
#include "core/io/SResourceModule.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "platform/Bitmap.h"

namespace {

constexpr int kResourceId = 301;

// Takes the length from SavePng's size output and copies the bytes, so the string stays valid
// after the local stream is gone.
std::string PngOf(const SImage& image) {
    SMem png;
    int size = 0;
    image.SavePng(&png, &size, /*grey=*/false);
    return std::string(reinterpret_cast<const char*>(png.GetBuffer()), size_t(size));
}

// A program resource table holding one PNG, current while the object lives.
class ResourceProgram {
public:
    // Members are built in the order they are declared, and this relies on it: m_entry points into
    // m_png, m_module points at m_entry, and m_previous reads the current table before the body
    // replaces it. The pointers lead into this very object, so it must stay where it was built.
    explicit ResourceProgram(std::string png)
        : m_png(std::move(png)), m_entry{"PNG", kResourceId, m_png.data(), int(m_png.size())},
          m_module(&m_entry, 1), m_previous(SResourceModule::GetProgram()) {
        SResourceModule::SetProgram(&m_module);
    }
    // Runs before the members are destroyed, so the global pointer has left m_module by the time
    // that goes.
    ~ResourceProgram() { SResourceModule::SetProgram(m_previous); }

private:
    std::string m_png;
    SRESOURCE m_entry;
    SResourceModule m_module;
    const SResourceModule* m_previous;
};

class SSurfaceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gpu.InitOffscreen(64, 48));
        ASSERT_TRUE(m_gpu.BeginDraw());
        m_gpu.Clear(SGpu::kTransparent);
    }
    void TearDown() override { m_gpu.EndDraw(); }

    // The device lost and found again: resources dropped, a new frame begun.
    void LoseDevice() {
        // The open frame ends before its resources go, and the one begun below is ended by
        // TearDown, which keeps begins and ends paired.
        m_gpu.EndDraw();
        m_gpu.ReleaseDeviceResources();
        ASSERT_TRUE(m_gpu.BeginDraw());
        m_gpu.Clear(SGpu::kTransparent);
    }

    SGpu m_gpu;
};

TEST_F(SSurfaceTest, CreationNeedsDeviceResourcesAndPixels) {
    SImage empty;
    auto image = RandomImage(5, 4, 1);
    EXPECT_EQ(m_gpu.CreateSurface(nullptr), nullptr);
    EXPECT_EQ(m_gpu.CreateSurface(&empty), nullptr);
    EXPECT_EQ(m_gpu.CreateSurfaceCopy(&empty), nullptr);
    EXPECT_EQ(m_gpu.CreateSurfaceOwning(std::make_unique<SImage>()), nullptr);
    EXPECT_EQ(m_gpu.CreateSurfaceFromResource(0), nullptr);
    EXPECT_EQ(m_gpu.LoadSurface(nullptr), nullptr);

    // A context that was never initialised has no device resources, so it refuses even images that
    // have pixels.
    SGpu idle;
    EXPECT_EQ(idle.CreateSurface(image.get()), nullptr);
    EXPECT_EQ(idle.CreateSurfaceOwning(RandomImage(2, 2, 2)), nullptr);
    EXPECT_EQ(idle.CreateSurfaceFromResource(kResourceId), nullptr);
}

TEST_F(SSurfaceTest, ACopyKeepsItsOwnPixelsAndAReferenceTheCallers) {
    auto image = RandomImage(6, 5, 3);
    SSurface* copy = m_gpu.CreateSurfaceCopy(image.get());
    SSurface* reference = m_gpu.CreateSurface(image.get());
    ASSERT_TRUE(copy && reference);
    EXPECT_EQ(reference->image, image.get());
    EXPECT_FALSE(reference->ownsImage);
    EXPECT_NE(copy->image, image.get());
    EXPECT_TRUE(copy->ownsImage);
    EXPECT_EQ(PixelsOf(*copy->image), PixelsOf(*image));
    EXPECT_EQ(copy->width, 6);
    EXPECT_EQ(copy->height, 5);
    // Four bytes a pixel: 6 * 4 = 24 bytes a row, and 24 * 5 rows = 120.
    EXPECT_EQ(copy->stride, 24);
    EXPECT_EQ(copy->byteSize, 120);
    ASSERT_NE(copy->bitmap, nullptr);
    EXPECT_EQ(copy->bitmap->GetWidth(), 6);
}

TEST_F(SSurfaceTest, ReleaseFindsOnlyTheContextsOwnSurfaces) {
    auto image = RandomImage(4, 4, 4);
    SSurface* surface = m_gpu.CreateSurface(image.get());
    // Built directly on the stack, so the context does not count it as its own although it was
    // given m_gpu. A refused release must also leave its bitmap alone.
    SSurface outside(&m_gpu, image.get(), /*ownsImage=*/false, /*copy=*/false);
    EXPECT_FALSE(m_gpu.ReleaseSurface(nullptr));
    EXPECT_FALSE(m_gpu.ReleaseSurface(&outside));
    EXPECT_NE(outside.bitmap, nullptr);
    EXPECT_TRUE(m_gpu.ReleaseSurface(surface));
    // After the first release the surface no longer belongs to the context, so the same pointer is
    // refused.
    EXPECT_FALSE(m_gpu.ReleaseSurface(surface));
}

// The target holds what the surface's bitmap holds, premultiplied.
TEST_F(SSurfaceTest, UnscaledDrawsAtWholePixelsAreExact) {
    auto image = RandomImage(13, 9, 5);
    SSurface* surface = m_gpu.CreateSurface(image.get());
    m_gpu.DrawSurfaceAt(surface, 7, 3, nullptr, 255, nullptr, SGpu::kAnyTarget);
    SavePicture(*ReadAll(m_gpu), "surface-unscaled");
    // The expected rows are packed, 13 * 4 = 52 bytes each, while the target has its own stride.
    // Source pixel (0, 0) is therefore compared with the target bytes at 3 * stride + 28.
    std::unique_ptr<uint8_t[]> expected = image->CreateBitmap();
    platform::Canvas* canvas = m_gpu.GetBrush(0);
    const uint8_t* target = canvas->GetPixels();
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 13; x++)
            for (int c = 0; c < 4; c++)
                ASSERT_NEAR(target[(y + 3) * canvas->GetStride() + (x + 7) * 4 + c],
                            expected[size_t(y * 13 + x) * 4 + size_t(c)], 1)
                    << x << ", " << y;
}

TEST_F(SSurfaceTest, ImagesPastTheBitmapLimitGiveSurfacesThatDrawNothing) {
    SImage wide;
    // One pixel wider than a canvas may be. The surface is still made, without a bitmap, and
    // drawing it must be harmless.
    ASSERT_TRUE(wide.Create(platform::Canvas::kMaxSide + 1, 1, SImage::kKindOpaque));
    SSurface* surface = m_gpu.CreateSurface(&wide);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->bitmap, nullptr);
    REC2 everything{0, 0, 64, 48};
    m_gpu.DrawSurface(surface, &everything, SGpu::kPlaceStretch, nullptr, 255, false, 0, nullptr,
                      nullptr, SGpu::kAnyTarget);
    EXPECT_EQ(CountCovered(*ReadAll(m_gpu), 0, 0, 64, 48), 0);
}

TEST_F(SSurfaceTest, LoadingADamagedStreamGivesNull) {
    std::string png = PngOf(*RandomImage(9, 7, 6));
    SMem good;
    good.Write(png.data(), int(png.size()));
    good.Rewind();
    SSurface* surface = m_gpu.LoadSurface(&good);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->width, 9);
    EXPECT_TRUE(surface->ownsImage);
    // The first sample keeps the PNG signature and header chunk, 8 + 25 = 33 bytes, and breaks off
    // 7 bytes into the next chunk. The second is a bare bitmap signature, and the third starts
    // with no known one.
    for (std::string bytes : {png.substr(0, 40), std::string("BM"), std::string(64, '\xFF')}) {
        SMem damaged;
        damaged.Write(bytes.data(), int(bytes.size()));
        damaged.Rewind();
        EXPECT_EQ(m_gpu.LoadSurface(&damaged), nullptr);
    }
}

TEST_F(SSurfaceTest, AResourceSurfaceIsSizedUnreadAndDecodedAtEveryUpload) {
    auto image = RandomImage(11, 6, 7);
    // Has to outlive the device loss below, because the surface keeps no decoded image and goes
    // back to the resource for its pixels.
    ResourceProgram program(PngOf(*image));
    SSurface* surface = m_gpu.CreateSurfaceFromResource(kResourceId);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->image, nullptr);
    EXPECT_EQ(surface->width, 11);
    EXPECT_EQ(surface->height, 6);
    EXPECT_EQ(surface->byteSize, 11 * 6 * 4);
    ASSERT_NE(surface->bitmap, nullptr);
    EXPECT_EQ(PixelsOf(*surface->GetSourceImage()), PixelsOf(*image));

    LoseDevice();
    // The bitmap is already back once the new frame has begun, before a draw asks for it.
    ASSERT_NE(surface->bitmap, nullptr);
    m_gpu.DrawSurfaceAt(surface, 0, 0, nullptr, 255, nullptr, SGpu::kAnyTarget);
    EXPECT_EQ(CountCovered(*ReadAll(m_gpu), 0, 0, 11, 6), CountCovered(*image, 0, 0, 11, 6));
    // An id the table lacks still gives a surface, one without a bitmap, whereas id 0 gives null.
    EXPECT_EQ(m_gpu.CreateSurfaceFromResource(kResourceId + 1)->bitmap, nullptr);
}

TEST_F(SSurfaceTest, SurfacesDrawAgainAfterALostDevice) {
    auto image = RandomImage(10, 10, 8);
    SSurface* surface = m_gpu.CreateSurface(image.get());
    m_gpu.DrawSurfaceAt(surface, 2, 2, nullptr, 255, nullptr, SGpu::kAnyTarget);
    std::vector<uint8_t> before = PixelsOf(*ReadAll(m_gpu));
    LoseDevice();
    // An empty new frame proves that the match below comes from the second draw and not from
    // pixels left over.
    EXPECT_EQ(CountCovered(*ReadAll(m_gpu), 0, 0, 64, 48), 0);
    m_gpu.DrawSurfaceAt(surface, 2, 2, nullptr, 255, nullptr, SGpu::kAnyTarget);
    EXPECT_EQ(PixelsOf(*ReadAll(m_gpu)), before);
}

// What is captured comes back straight and draws again as it was: white at
// half alpha stays white at half alpha.
TEST_F(SSurfaceTest, ACaptureDrawsAgainAsItWasDrawn) {
    m_gpu.FillRect({4, 4, 10, 10}, 0x80FFFFFF);
    REC2 area{4, 4, 10, 10};
    SSurface* captured = m_gpu.CaptureSurface(area);
    ASSERT_NE(captured, nullptr);
    EXPECT_EQ(captured->width, 10);
    // A second context gives the captured image a fresh target. If the capture kept premultiplied
    // colour, white at alpha 128 would be stored as 128, and drawing it again would read back as
    // about 128 instead of 255.
    SGpu other;
    ASSERT_TRUE(other.InitOffscreen(20, 20));
    ASSERT_TRUE(other.BeginDraw());
    other.Clear(SGpu::kTransparent);
    SSurface* again = other.CreateSurfaceCopy(captured->image);
    other.DrawSurfaceAt(again, 5, 5, nullptr, 255, nullptr, SGpu::kAnyTarget);
    auto picture = ReadAll(other);
    other.EndDraw();
    uint32_t pixel = PixelAt(*picture, 9, 9);
    for (int shift = 0; shift < 24; shift += 8)
        EXPECT_NEAR(int(pixel >> shift & 0xFF), 255, 1);
    EXPECT_NEAR(int(pixel >> 24), 128, 1);
}

TEST_F(SSurfaceTest, ACaptureFollowsTheTransformAndRoundsHalfUp) {
    m_gpu.FillRect({10, 6, 8, 8}, 0x0000FF);
    m_gpu.PushTranslate(10, 6);
    // The scale is pushed last and applies first: x goes to 10 + x / 2, so 0 to 16 becomes 10 to
    // 18.
    m_gpu.PushScale(0.5f);
    // (0, 0, 16, 16) halved and moved: the 8 x 8 square.
    SSurface* captured = m_gpu.CaptureSurface({0, 0, 16, 16});
    ASSERT_NE(captured, nullptr);
    EXPECT_EQ(captured->width, 8);
    EXPECT_EQ(captured->height, 8);
    EXPECT_EQ(CountCovered(*captured->image, 0, 0, 8, 8), 64);
    // 3 halves to 1.5, which rounds up: the capture starts at 12.
    SSurface* odd = m_gpu.CaptureSurface({3, 3, 5, 5});
    ASSERT_NE(odd, nullptr);
    // The left edge 10 + 1.5 = 11.5 becomes 12 and the right edge 10 + 4 = 14 stays, which leaves
    // 2 pixels. Rounding the left edge down would give 3.
    EXPECT_EQ(odd->width, 2);
    // Without the pops, 70 would land at 10 + 35 = 45, inside the target. Untransformed it lies
    // past the 64 pixel width, and a capture with nothing in it is null.
    m_gpu.PopTransform(2);
    EXPECT_EQ(m_gpu.CaptureSurface({70, 0, 5, 5}), nullptr);
}

} // namespace
