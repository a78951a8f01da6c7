#include "editors/help/TutorialPicture.h"

#include <algorithm>
#include <climits>

#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/net/SNetwork.h"
#include "editors/help/TUTORIAL.h"
#include "graphics/SImage.h"

namespace {

// The rows of the scaled picture kept: the video site's thumbnails are letterboxed.
constexpr int kFirstRowKept = 22;
constexpr int kLeastScaledHeight = 23;
// Scaled heights from here on are taken as the largest int.
constexpr float kLargestHeight = float(INT_MAX);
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
    const float scaled =
        float(picture.height) / float(picture.width) * float(kTutorialPictureWidth);
    if (scaled < float(kLeastScaledHeight)) return picture.Free();
    const int scaledHeight = scaled >= kLargestHeight ? INT_MAX : int(scaled);
    // Only the rows kept are scaled: a narrow picture is gigabytes at its full scaled height.
    const int rows = std::min(kTutorialPictureHeight, scaledHeight - kFirstRowKept);
    REC2 kept;
    kept.Set(0, 0, kTutorialPictureWidth, kTutorialPictureHeight);
    if (!picture.ResizeRows(kTutorialPictureWidth, scaledHeight, kFirstRowKept, rows, nullptr,
                            SImage::kFilterBilinear) ||
        !picture.Crop(&kept, nullptr))
        picture.Free();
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
