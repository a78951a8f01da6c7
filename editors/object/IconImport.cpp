#include "editors/object/IconImport.h"

#include <algorithm>

#include "assets/AtlasPages.h"
#include "core/desktop/FileDialogs.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "graphics/SImage.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "project/PProjectModel.h"
#include "shell/PPageAsset.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kIconFilter = "PNG files|*.png";
constexpr const char* kIconTitle = "Import icon";

int GetIconSide(int side) {
    int target = 1;
    while (target < side && target < kLargestIconSide)
        target *= 2;
    return target;
}

} // namespace

bool MakeIconPicture(SImage& picture) {
    if (!picture.pixels) return false;
    const int side = std::min(picture.width, picture.height);
    if (picture.width != picture.height) {
        const REC2 square{0, 0, side, side};
        if (!picture.Crop(&square, nullptr)) return false;
    }
    const int target = GetIconSide(side);
    return target == side || picture.Resize(target, target, nullptr, SImage::kFilterBilinear);
}

bool ImportIconPicture(const char* sourcePath, const char* iconPath, SImage& icon) {
    if (!sourcePath || !iconPath || !LoadPictureFile(sourcePath, icon) || !MakeIconPicture(icon))
        return false;
    SMem png;
    return icon.SavePng(&png, nullptr, /*grey=*/false) && png.SaveFile(iconPath);
}

SString GetAssetIconFile(const PPageAsset& page, int n) {
    if (!HasApp() || page.openName.IsEmpty()) return SString();
    return GetApp().GetProject().GetAssetIconFolder(page.openName.GetText()) + SString(n) + ".png";
}

SString AskIconFile() {
    SStringArray filters;
    filters.Add(kIconFilter);
    const HWND owner = HasApp() ? GetApp().GetMainWindow().handle : HWND();
    const SStringArray chosen = ::OpenFileDialog(owner, kIconTitle, &filters, 0);
    return chosen.GetCount() > 0 ? chosen.GetAt(0) : SString();
}

bool ReplaceAssetIcon(PPageAsset& page, int n, const char* sourcePath, SGuiBase* view) {
    const SString iconPath = GetAssetIconFile(page, n);
    if (iconPath.IsEmpty()) return false;
    SImage icon;
    // The page's own write is no change from outside for its folder observer.
    page.Lock();
    const bool written = ImportIconPicture(sourcePath, iconPath.GetText(), icon);
    page.Unlock();
    if (!written) return false;
    if (view) view->SetImageCopy(&icon);
    if (page.window) page.window->Invalidate();
    return true;
}
