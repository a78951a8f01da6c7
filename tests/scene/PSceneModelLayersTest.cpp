/*
 * Checks how the scene model finds, loads and releases the pictures of its layers. A test writes
 * or removes small PNG files in the scene's layer folder, calls a load method, then reads the slot
 * array, the scene size and the host's count of sheet fills. The background load matters most: it
 * sets the scene size and brings in the depth map, while far and mask layers load one at a time by
 * index. Surface counts taken from the drawing context before and after a step show whether old
 * pictures were let go.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SceneModelFixture.h"
#include "graphics/SSurface.h"

namespace {

class LayerImages : public SceneModelFixture {
protected:
    void SetUp() override {
        SceneModelFixture::SetUp();
        // Must follow the base SetUp, so that a background exists only where a test writes one.
        // Removing a file that is not there is no error.
        std::filesystem::remove(LayerFile("BACK.png"));
    }
    // Pass a slot from 0 to kLayerSlotCount - 1; a negative one would turn into a huge size_t.
    SSurface* Slot(int slot) const { return model.layerSurfaces[size_t(slot)]; }
};

} // namespace

TEST_F(LayerImages, PathsNameTheFilesOfTheLayerFolder) {
    const std::string folder = project.GetAssetLayerFolder(kScene).GetText();
    EXPECT_EQ(model.GetDepthImagePath().GetText(), folder + "DEPTH.png");
    EXPECT_EQ(model.GetFarLayerImagePath(0).GetText(), folder + "FA.png");
    // The index picks the second letter, 0 for A up to 3 for D, so 4 names no file and gives an
    // empty path.
    EXPECT_EQ(model.GetMaskLayerImagePath(3).GetText(), folder + "MD.png");
    EXPECT_TRUE(model.GetMaskLayerImagePath(4).IsEmpty());
    // Without an open scene no path is given, so no file of another folder is read.
    host.asset = nullptr;
    EXPECT_TRUE(model.GetDepthImagePath().IsEmpty());
    EXPECT_TRUE(model.GetFarLayerImagePath(0).IsEmpty());
}

TEST_F(LayerImages, ExistenceTestsLookForTheLayersFile) {
    EXPECT_FALSE(model.HasFarLayerImage(0));
    WriteOpaquePng(LayerFile("FA.png"), 4, 4);
    WriteOpaquePng(LayerFile("MD.png"), 4, 4);
    EXPECT_TRUE(model.HasFarLayerImage(0));
    EXPECT_FALSE(model.HasFarLayerImage(1));
    EXPECT_TRUE(model.HasMaskLayerImage(3));
    EXPECT_FALSE(model.HasMaskLayerImage(4));
    EXPECT_FALSE(model.HasMaskLayerImage(-1));
}

TEST_F(LayerImages, WithoutABackgroundTheSceneHasNoSizeAndNoDepthMap) {
    WriteOpaquePng(LayerFile("DEPTH.png"), 40, 30);
    // A leftover width, so that the 0 expected below can only come from the load.
    model.sceneWidth = 5;
    model.LoadBackImage();
    EXPECT_EQ(model.sceneWidth, 0);
    EXPECT_EQ(model.sceneHeight, 0);
    EXPECT_EQ(Slot(PSceneModel::kSlotBack), nullptr);
    EXPECT_EQ(Slot(PSceneModel::kSlotDepth), nullptr);
    EXPECT_EQ(host.sheetFills, 0);
}

TEST_F(LayerImages, TheBackgroundSetsTheSceneSizeAndTheDepthMapFollows) {
    model.gameWidth = 32;
    model.gameHeight = 18;
    model.gameAspect = 32.0f / 18.0f;
    host.viewSize = {400, 300};
    WriteOpaquePng(LayerFile("BACK.png"), 40, 30);
    WriteOpaquePng(LayerFile("DEPTH.png"), 20, 15);
    model.LoadBackImage();
    EXPECT_EQ(model.sceneWidth, 40);
    EXPECT_EQ(model.sceneHeight, 30);
    ASSERT_NE(Slot(PSceneModel::kSlotBack), nullptr);
    EXPECT_EQ(Slot(PSceneModel::kSlotBack)->width, 40);
    ASSERT_NE(Slot(PSceneModel::kSlotDepth), nullptr);
    EXPECT_EQ(Slot(PSceneModel::kSlotDepth)->width, 20);
    EXPECT_EQ(host.sheetFills, 1);
    // The geometry followed the new size.
    EXPECT_EQ(model.overviewImage.w, 133);
    // The range is scene width less game width, 40 - 32 = 8. The 133 above is 100 x 40 / 30 with
    // the fraction cut off.
    EXPECT_EQ(model.scrollRangeX, 8);

    std::filesystem::remove(LayerFile("DEPTH.png"));
    // Counted while both background and depth map are loaded. The second load makes one surface
    // only, so a total of one less proves that both old ones went.
    const int surfaces = gpu.GetSurfaceCount();
    model.LoadBackImage();
    EXPECT_NE(Slot(PSceneModel::kSlotBack), nullptr);
    EXPECT_EQ(Slot(PSceneModel::kSlotDepth), nullptr);
    // The old pictures were released from the drawing context.
    EXPECT_EQ(gpu.GetSurfaceCount(), surfaces - 1);
}

TEST_F(LayerImages, WithoutADeviceTheSizeIsSetAndTheSlotsStayEmpty) {
    WriteOpaquePng(LayerFile("BACK.png"), 40, 30);
    WriteOpaquePng(LayerFile("FB.png"), 4, 4);
    // The picture's size is known from the file, so the scene gets its 40 x 30 even though no
    // surface can be made.
    SGpu idle;
    host.gpu = &idle;
    model.LoadBackImage();
    model.LoadFarLayerImage(1);
    EXPECT_EQ(model.sceneWidth, 40);
    EXPECT_EQ(Slot(PSceneModel::kSlotBack), nullptr);
    EXPECT_EQ(Slot(PSceneModel::kSlotFirstFar + 1), nullptr);
    // A null context must be accepted too. It also stops the host from holding the address of the
    // local idle once the test body ends.
    host.gpu = nullptr;
    model.LoadBackImage();
    EXPECT_EQ(model.sceneHeight, 30);
}

TEST_F(LayerImages, LayersLoadIntoTheirSlotsAndAlwaysRebuildTheSheet) {
    WriteOpaquePng(LayerFile("BACK.png"), 40, 30);
    // Each picture has its own width, 40, 6 and 7, so a layer that landed in the wrong slot would
    // show.
    WriteOpaquePng(LayerFile("FC.png"), 6, 5);
    WriteOpaquePng(LayerFile("MA.png"), 7, 5);
    model.LoadBackImage();
    model.LoadFarLayerImage(2);
    model.LoadMaskLayerImage(0);
    ASSERT_NE(Slot(PSceneModel::kSlotFirstFar + 2), nullptr);
    EXPECT_EQ(Slot(PSceneModel::kSlotFirstFar + 2)->width, 6);
    ASSERT_NE(Slot(PSceneModel::kSlotFirstMask), nullptr);
    EXPECT_EQ(Slot(PSceneModel::kSlotFirstMask)->width, 7);
    EXPECT_EQ(host.sheetFills, 3);
    std::filesystem::remove(LayerFile("FC.png"));
    // With its file gone, loading again empties the slot instead of keeping the old picture, and
    // the sheet is still filled once more.
    model.LoadFarLayerImage(2);
    EXPECT_EQ(Slot(PSceneModel::kSlotFirstFar + 2), nullptr);
    EXPECT_EQ(host.sheetFills, 4);
    // Indices outside the layers change no slot, yet each call still fills the sheet, which takes
    // the count from 4 to 6.
    model.LoadMaskLayerImage(4);
    model.LoadFarLayerImage(-1);
    EXPECT_EQ(host.sheetFills, 6);
    EXPECT_NE(Slot(PSceneModel::kSlotFirstMask), nullptr);
    // The scene's size is the background's alone.
    EXPECT_EQ(model.sceneWidth, 40);
}

TEST_F(LayerImages, DamagedOrEmptyPicturesLeaveTheirSlotsEmpty) {
    // The text opens with the PNG signature, so a check of the first bytes alone would accept it;
    // decoding has to fail as well.
    std::ofstream(LayerFile("BACK.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n broken";
    // Opening and at once closing the stream leaves a file of zero bytes.
    std::ofstream(LayerFile("MB.png"), std::ios::binary);
    model.LoadBackImage();
    model.LoadMaskLayerImage(1);
    EXPECT_EQ(model.sceneWidth, 0);
    EXPECT_EQ(Slot(PSceneModel::kSlotBack), nullptr);
    EXPECT_EQ(Slot(PSceneModel::kSlotFirstMask + 1), nullptr);
}

TEST_F(LayerImages, ClosingTheSceneReleasesTheLayerPictures) {
    WriteOpaquePng(LayerFile("BACK.png"), 40, 30);
    WriteOpaquePng(LayerFile("FA.png"), 4, 4);
    model.LoadBackImage();
    model.LoadFarLayerImage(0);
    // The background and one far layer are loaded here, hence the two surfaces fewer after Clear.
    const int surfaces = gpu.GetSurfaceCount();
    model.Clear(/*closing=*/false);
    for (int slot = 0; slot < PSceneModel::kLayerSlotCount; slot++)
        EXPECT_EQ(Slot(slot), nullptr) << slot;
    EXPECT_EQ(gpu.GetSurfaceCount(), surfaces - 2);
}

TEST_F(LayerImages, StillsShowThePictureNamedByTheirId) {
    WriteOpaquePng(StillFile(9), 12, 8);
    // Both stills have the same name, so only the id can decide which file is read; id 10 has none
    // and its surface stays null.
    SetScene(R"({"stills":[{"name":"STILL","id":9},{"name":"STILL","id":10}]})");
    model.LoadItems(false);
    ASSERT_NE(model.items[0]->surface, nullptr);
    EXPECT_EQ(model.items[0]->surface->width, 12);
    EXPECT_EQ(model.items[1]->surface, nullptr);
}
