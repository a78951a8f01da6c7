#include "editors/help/TutorialPicture.h"

#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/net/SNetwork.h"
#include "editors/help/TUTORIAL.h"
#include "graphics/SImage.h"

namespace {

// The rows of the scaled picture kept: the video site's thumbnails are letterboxed.
constexpr int kFirstRowKept = 22;
constexpr int kLeastScaledHeight = 23;
constexpr const char* kPictureExtension = ".png";
constexpr uint64_t kNoUserValue = 0;

bool Decode(const SMem& bytes, SImage& picture) {
    return bytes.GetSize() > 0 && picture.LoadFromMemory(bytes.GetBuffer(), bytes.GetSize());
}

bool HasDisplaySize(const SImage& picture) {
    return picture.width == kTutorialPictureWidth && picture.height == kTutorialPictureHeight;
}

} // namespace

void FitTutorialPicture(SImage& picture) {
    if (picture.width < 1) return picture.Free();
    const int scaledHeight =
        int(float(picture.height) / float(picture.width) * float(kTutorialPictureWidth));
    if (scaledHeight < kLeastScaledHeight) return picture.Free();
    if (picture.width != kTutorialPictureWidth || picture.height != scaledHeight)
        picture.Resize(kTutorialPictureWidth, scaledHeight, nullptr, SImage::kFilterBilinear);
    REC2 rows;
    rows.Set(0, kFirstRowKept, kTutorialPictureWidth, kTutorialPictureHeight);
    if (!picture.Crop(&rows, nullptr)) picture.Free();
}

void LoadTutorialPicture(const TUTORIAL& record, const SString& cacheFolder, SNetwork& network,
                         SImage& picture) {
    picture.Free();
    if (!IsSafeVideoId(record.videoId)) return;
    const SString path = cacheFolder + record.videoId + kPictureExtension;
    SMem cached;
    if (cached.LoadFile(path.GetText()) && Decode(cached, picture) && HasDisplaySize(picture))
        return;
    SMem downloaded;
    if (!network.Download(&downloaded, record.thumbnailAddress.GetText(), kNoUserValue)) return;
    // A cached picture of another size stays shown unless a download replaces it.
    picture.Free();
    if (!Decode(downloaded, picture)) return;
    FitTutorialPicture(picture);
    SFile file;
    if (file.CreateWithoutFollowing(path.GetText()) && picture.pixels)
        picture.SavePng(&file, nullptr, /*grey=*/false);
}
