#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "assets/AtlasPages.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonItem.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "editors/object/PPageObject.h"
#include "editors/object/ReleaseSize.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/list/PropertyText.h"
#include "gui/list/SGuiList.h"
#include "platform/AtomicFileWriter.h"
#include "project/NameConverters.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kFramePatterns[] = {"LEFT_*.png", "RIGHT_*.png", "FRONT_*.png", "BACK_*.png",
                                          "FL_*.png",   "FR_*.png",    "BL_*.png",    "BR_*.png"};
constexpr int kFrameDigits = 3;
constexpr int kLargestCrop = 4096;
constexpr int kLargestPercent = 100;
constexpr float kPercent = 100.0f;
constexpr const char* kRewriteQuestion =
    "You are about to modify your PNG files and it cannot be reverted.\n\nDo you want to continue?";
constexpr const char* kCropSizes[] = {"16",  "32",   "64",   "128", "256",
                                      "512", "1024", "2048", "4096"};

bool EncodePicture(const SImage& picture, SMem& png) {
    return picture.SavePng(&png, nullptr, /*grey=*/false);
}

// The value scaled and truncated; the product of an int and f <= 1 stays in range.
int ScaleValue(int value, float f) {
    return int(double(value) * double(f));
}

void ScaleMember(SJsonObj* record, const char* key, float f) {
    record->SetInt(key, ScaleValue(record->GetInt(key), f));
}

} // namespace

int PPageObject::GetCurrentFrame() const {
    return timeline && timeline->selectedId != SGuiList::kNone
               ? timeline->GetItemIndex(timeline->selectedId)
               : -1;
}

SString PPageObject::GetFramePrefix() const {
    const SString anim = GetSelectedAnimName();
    const int direction = GetSelectedDirection();
    const SString directionName = GetDirectionName(direction, /*mirrored=*/false);
    if (anim.IsEmpty() || !IsSafeAnimName(anim.GetText()) || directionName.IsEmpty() ||
        !IsOwnFramePlace(GetAnimFolder(anim.GetText()), /*tell=*/false))
        return SString();
    return GetAnimFolder(anim.GetText()) + directionName + "_";
}

SString PPageObject::GetFramePath(int frame) const {
    const SString prefix = GetFramePrefix();
    if (frame == -1) frame = GetCurrentFrame();
    if (prefix.IsEmpty() || frame < 0) return SString();
    const SString path = prefix + SString(frame, kFrameDigits) + ".png";
    return IsOwnFramePlace(path, /*tell=*/false) ? path : SString();
}

SString PPageObject::GetBackupPath(const SString& framePath) {
    constexpr int kExtensionLength = 4; // ".png"
    if (framePath.GetLength() <= kExtensionLength) return SString();
    return framePath.Left(framePath.GetLength() - kExtensionLength) + ".sav";
}

void PPageObject::DeleteDirectionFrames() {
    const SString prefix = GetFramePrefix();
    if (prefix.IsEmpty()) return;
    SDisk disk;
    SStringArray frames;
    disk.ListFiles(&frames, (prefix + "*.png").GetText(), SDisk::kListFiles);
    for (int i = 0; i < frames.GetCount(); i++) {
        SDisk::MoveToRecycleBin(frames.GetAt(i).GetText());
        // A backup left behind would mask the next frame of that number from the old picture.
        const SString backup = GetBackupPath(frames.GetAt(i));
        if (disk.FileExists(backup.GetText())) SDisk::MoveToRecycleBin(backup.GetText());
    }
}

void PPageObject::ReplaceDirectionFrames(const SStringArray& paths) {
    const SString anim = GetSelectedAnimName();
    const int direction = GetSelectedDirection();
    if (!HasApp() || anim.IsEmpty() || !IsSafeAnimName(anim.GetText()) ||
        !IsOwnFramePlace(GetAnimFolder(anim.GetText()), /*tell=*/true) ||
        GetFramePrefix().IsEmpty())
        return;
    PShell& app = GetApp();
    const SString question =
        SString("Are you sure to replace frames\nof the following direction?\n\n") + openName +
        "\n" + anim + "\n" + GetDirectionName(direction, /*mirrored=*/false);
    if (!app.AskYesNo(question.GetText())) return;
    int written = 0;
    for (int i = 0; i < paths.GetCount(); i++) {
        SImage picture;
        if (!LoadPictureFile(paths.GetAt(i).GetText(), picture)) continue;
        if (written == 0) DeleteDirectionFrames();
        picture.GetOpaqueBounds(/*measureOnly=*/false, SImage::kSidesAll);
        // A picture without a visible pixel still takes its place in the numbering.
        if (!picture.pixels && !picture.Create(1, 1, SImage::kKindAlpha)) continue;
        SMem png;
        if (!EncodePicture(picture, png) || !png.SaveFile(GetFramePath(written).GetText()))
            continue;
        written++;
    }
    if (written == 0) return;
    framesChanged = false;
    RunUpdate(anim.GetText(), direction);
}

SStringArray PPageObject::ListObjectFrames() const {
    SStringArray all;
    if (!HasApp() || !openName.IsIdentifier()) return all;
    const SString root = GetApp().GetProject().GetAssetAnimFolder(openName.GetText());
    SDisk disk;
    for (const char* pattern : kFramePatterns) {
        SStringArray found;
        disk.ListFiles(&found, (root + pattern).GetText(), SDisk::kListFiles | SDisk::kListDescend);
        for (int i = 0; i < found.GetCount(); i++)
            all.Add(found.GetAt(i).GetText());
    }
    return all;
}

bool PPageObject::RewriteFrames(const std::function<bool(SImage&)>& change) {
    // Every new frame is written beside its file before any replaces one: a frame
    // that cannot be written leaves every file as it was.
    const SStringArray frames = ListObjectFrames();
    for (int i = 0; i < frames.GetCount(); i++)
        if (!IsOwnFramePlace(frames.GetAt(i), /*tell=*/true)) return false;
    std::vector<std::unique_ptr<platform::AtomicFileWriter>> writers;
    for (int i = 0; i < frames.GetCount(); i++) {
        SImage picture;
        if (!LoadPictureFile(frames.GetAt(i).GetText(), picture)) continue;
        SMem png;
        auto writer = std::make_unique<platform::AtomicFileWriter>();
        if (!change(picture) || !EncodePicture(picture, png) ||
            !writer->Open(frames.GetAt(i).GetText()) ||
            !writer->Write(png.GetBuffer(), size_t(png.GetSize())))
            return false;
        writers.push_back(std::move(writer));
    }
    bool committed = true;
    for (auto& writer : writers)
        committed = writer->Commit() && committed;
    return committed;
}

void PPageObject::FinishFrameRewrite(int width, int height) {
    object->SetInt("width", width);
    object->SetInt("height", height);
    if (widthText) widthText->SetText(SString(width).GetText());
    if (heightText) heightText->SetText(SString(height).GetText());
    OnAnimationSelected(GetSelectedAnimName().GetText());
    framesChanged = true;
    Save();
    GetApp().SetModified(true);
    Unlock();
    GetApp().ReloadSceneImages(openName.GetText());
}

bool PPageObject::CropFrames(int size) {
    if (size <= 0 || !object || !HasApp()) return false;
    size = std::min(size, kLargestCrop);
    Lock();
    const REC2 square{0, 0, size, size};
    if (!RewriteFrames([&](SImage& picture) { return picture.Crop(&square, nullptr); })) {
        Unlock();
        return false;
    }
    FinishFrameRewrite(size, size);
    return true;
}

bool PPageObject::StretchFrames(int defaultPercent) {
    if (!object || !HasApp() || ListObjectFrames().GetCount() == 0 || GetObjectWidth() == 0 ||
        GetObjectHeight() == 0)
        return false;
    PShell& app = GetApp();
    if (!app.AskYesNo(kRewriteQuestion)) return false;
    SString text(std::min(defaultPercent, kLargestPercent));
    if (!app.GetProject().GetHost().ShowInputBox("Percent", text, 0, 0)) return false;
    return ScaleFrames(ParseIntegerText(text.GetText()));
}

bool PPageObject::ScaleFrames(int percent) {
    if (percent < 1 || percent > kLargestPercent || !object || !HasApp()) return false;
    const float f = float(percent) / kPercent;
    const int width = ScaleValue(GetObjectWidth(), f);
    const int height = ScaleValue(GetObjectHeight(), f);
    if (width <= 0 || height <= 0) return false;
    Lock();
    if (!RewriteFrames([&](SImage& picture) {
            return (picture.width == width && picture.height == height) ||
                   picture.Resize(width, height, nullptr, SImage::kFilterBicubic);
        })) {
        Unlock();
        return false;
    }
    ScaleSubFrames(f);
    // The anchor shrinks with the frames, so the object keeps standing on its placements.
    ScaleMember(object, "x", f);
    ScaleMember(object, "y", f);
    anchorX = object->GetInt("x");
    anchorY = object->GetInt("y");
    FinishFrameRewrite(width, height);
    return true;
}

void PPageObject::ScaleSubFrames(float f) {
    // Arrays are made where missing; items that are not objects stay as they are.
    auto objectAt = [](SJsonArray* array, int i) { return SJsonItem::AsObj(array->GetItemAt(i)); };
    for (int a = 0; anims && a < anims->GetCount(); a++) {
        SJsonObj* anim = objectAt(anims, a);
        SJsonArray* dirs = anim ? anim->GetArray("dirs") : nullptr;
        for (int d = 0; dirs && d < dirs->GetCount(); d++) {
            SJsonObj* entry = objectAt(dirs, d);
            SJsonArray* subFrames = entry ? entry->GetArray("subs") : nullptr;
            for (int s = 0; subFrames && s < subFrames->GetCount(); s++) {
                SJsonObj* sub = objectAt(subFrames, s);
                SJsonArray* records = sub ? sub->GetArray("frames") : nullptr;
                for (int r = 0; records && r < records->GetCount(); r++) {
                    SJsonObj* record = objectAt(records, r);
                    if (!record) continue;
                    for (const char* key : {"x", "y", "w", "h"})
                        ScaleMember(record, key, f);
                }
            }
        }
    }
}

void PPageObject::OnResizePanelIcon(int icon) {
    if (!HasApp() || !object) return;
    PShell& app = GetApp();
    if (icon == kStretchIcon) {
        StretchFrames(app.GetProject().GetObjectMaxScale(openName.GetText()));
        return;
    }
    if (icon != kCropIcon) return;
    SStringArray sizes;
    for (const char* size : kCropSizes)
        sizes.Add(size);
    SString chosen(GetObjectWidth());
    if (!app.GetProject().GetHost().ShowListBox("PNG size", sizes, chosen) ||
        !app.AskYesNo(kRewriteQuestion))
        return;
    CropFrames(ParseIntegerText(chosen.GetText()));
}

int PPageObject::EstimateReleaseSize() {
    if (!HasApp() || !IsOpen()) return 0;
    SJsonObj* asset = GetApp().GetProject().FindAsset(openName.GetText());
    return asset ? EstimateReleaseBytes(GetApp(), *asset) : 0;
}

void PPageObject::OnFilesPanelIcon(int icon) {
    if (!HasApp() || !IsOpen()) return;
    PShell& app = GetApp();
    if (icon == kOpenFolderIcon) {
        SDisk disk;
        disk.OpenFolder(app.GetProject().GetAssetAnimFolder(openName.GetText()).GetText());
    } else if (icon == kRebuildIcon) {
        RunUpdate("", -1);
    } else if (icon == kEstimateIcon) {
        app.ShowMessage(FormatReleaseSize(EstimateReleaseSize()).GetText());
    }
}
