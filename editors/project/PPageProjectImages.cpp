#include "core/desktop/FileDialogs.h"
#include "core/disk/PathTexts.h"
#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "core/io/SStream.h"
#include "core/text/SStringArray.h"
#include "editors/project/PGuiLayout.h"
#include "editors/project/PPageProject.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"
#include "project/VOCABULARY.h"
#include "shell/PShell.h"

namespace {

// The editor's empty-image icon stands for a missing picture.
constexpr int kPlaceholderPicture = 522;
constexpr const char* kCoverName = "COVER.png";
constexpr const char* kPngFilter = "PNG files|*.png";
constexpr const char* kReplaceImageTitle = "Replace image";
constexpr const char* kDeletedWhat = "the PNG file";
constexpr const char* kPngExtension = ".png";
constexpr const char* kNotReplaced = "The picture was not replaced: ";
constexpr const char* kShortPackage =
    "the package holds less than its table says; it may be damaged: take it again";
// The application event the folder observer posts: a page's files changed.
constexpr uint64_t kTaskPageFilesChanged = 4;
// The read-only bit of GetPathAttributes.
constexpr int kAttributeReadOnly = 1;

// The file name without its extension: the text before the last ".".
SString GetImageTitle(const SString& name) {
    const int dot = name.ReverseFindChars(-1, {'.'});
    return dot < 0 ? name : name.Left(dot);
}

// Written through a temporary file that replaces the target only once complete,
// read-only or not; a failed write leaves the target as it was.
bool WriteReplacing(const SMem& bytes, const SString& path) {
    const int attributes = GetPathAttributes(path.GetText());
    const bool readOnly = attributes >= 0 && (attributes & kAttributeReadOnly) != 0;
    if (readOnly) platform::SetReadOnly(path.GetText(), false);
    if (bytes.SaveFile(path.GetText())) return true;
    if (readOnly) platform::SetReadOnly(path.GetText(), true);
    return false;
}

// The picture of the file; the image stays empty when it cannot be read or decoded.
void ReadPicture(const SString& path, SImage& image) {
    SMem bytes;
    if (bytes.LoadFile(path.GetText()) && bytes.GetSize() > 0)
        image.LoadFromMemory(bytes.GetBuffer(), bytes.GetSize());
}

} // namespace

SGuiThumbnail* PPageProject::GetImageThumbnails() const {
    return dynamic_cast<SGuiThumbnail*>(FindControl(kImageThumbId));
}

SString PPageProject::GetImageFolder() const {
    return HasApp() ? GetProjectImageFolder(GetApp().GetProject()) : SString();
}

const SString* PPageProject::GetImageName(ID item) const {
    SGuiThumbnail* thumbs = GetImageThumbnails();
    const SGuiThumbnail::_SItem* found =
        thumbs && item > SGuiList::kRoot ? thumbs->FindItem(item) : nullptr;
    const SStringArray& names = m_vocabulary.interfaceImages;
    if (!found || found->value < 0 || found->value >= names.GetCount()) return nullptr;
    return &names.GetAt(found->value);
}

bool PPageProject::HasImageFile(ID item) {
    const SString* name = GetImageName(item);
    const SString folder = GetImageFolder();
    return name && !folder.IsEmpty() && disk.FileExists((folder + *name).GetText());
}

void PPageProject::UpdateImageButtons() {
    SGuiThumbnail* thumbs = GetImageThumbnails();
    const ID item = thumbs ? thumbs->selectedId : ID();
    if (imageReplace) imageReplace->Enable(GetImageName(item) != nullptr);
    if (imageRemove) imageRemove->Enable(HasImageFile(item));
}

void PPageProject::RefreshImages() {
    SGuiThumbnail* thumbs = GetImageThumbnails();
    if (thumbs) {
        thumbs->RemoveItem(SGuiList::kAll);
        const SString folder = GetImageFolder();
        SImage placeholder;
        placeholder.LoadResource(kPlaceholderPicture);
        const SStringArray& names = m_vocabulary.interfaceImages;
        for (int i = 0; i < names.GetCount(); i++) {
            const SString path = folder + names.GetAt(i);
            const SString title = GetImageTitle(names.GetAt(i));
            SImage picture;
            const bool present = !folder.IsEmpty() && disk.FileExists(path.GetText());
            if (present) ReadPicture(path, picture);
            const ID item = thumbs->AddItem(present ? &picture : &placeholder, title.GetText(),
                                            SGuiList::kLast, /*fill=*/false);
            if (SGuiThumbnail::_SItem* made = thumbs->FindItem(item)) made->value = i;
        }
        thumbs->UpdateLayout();
    }
    if (SGuiBase* cover = FindControl(kCoverId)) {
        const SString folder = GetImageFolder();
        SImage picture;
        if (!folder.IsEmpty()) ReadPicture(folder + kCoverName, picture);
        cover->SetImage(picture.pixels ? &picture : nullptr);
    }
    UpdateImageButtons();
}

// The chosen file is read whole before it replaces the picture, so a file that
// cannot be read loses nothing.
void PPageProject::ReplaceImage(ID image) {
    const SString* name = GetImageName(image);
    if (!name || !HasApp()) return;
    SStringArray filters;
    filters.Add(kPngFilter);
    const SStringArray chosen =
        ::OpenFileDialog(GetApp().GetMainWindow().handle, kReplaceImageTitle, &filters, 0);
    if (chosen.GetCount() == 0) return;
    SMem bytes;
    if (!bytes.LoadFile(chosen.GetAt(0).GetText())) {
        GetApp().ShowMessage(
            (kNotReplaced + DescribeUnreadable(chosen.GetAt(0).GetText())).GetText());
        return;
    }
    Lock();
    const SString target = GetImageFolder() + *name;
    disk.CreateFolder(GetImageFolder().GetText());
    if (!WriteReplacing(bytes, target)) {
        Unlock();
        GetApp().ShowMessage((kNotReplaced + DescribeUnwritable(target.GetText())).GetText());
        return;
    }
    SImage picture;
    ReadPicture(target, picture);
    if (SGuiThumbnail* thumbs = GetImageThumbnails()) thumbs->SetItemImage(image, &picture);
    UpdateImageButtons();
    Unlock();
}

void PPageProject::RemoveImage() {
    SGuiThumbnail* thumbs = GetImageThumbnails();
    const ID item = thumbs ? thumbs->selectedId : ID();
    const SString* name = GetImageName(item);
    if (!HasImageFile(item) || !HasApp() || !GetApp().ConfirmDelete(kDeletedWhat, nullptr)) return;
    Lock();
    DeleteFileForce((GetImageFolder() + *name).GetText());
    SImage placeholder;
    placeholder.LoadResource(kPlaceholderPicture);
    thumbs->SetItemImage(item, &placeholder);
    UpdateImageButtons();
    Unlock();
}

// Only the interface's own names are written, whatever title a package gives.
bool PPageProject::ImportImage(const char* title, SStream* source, int count, SString* failure) {
    if (!source || !title || !IsOpen()) return TellFailure(failure, "no project is open");
    const SString name = SString(title) + kPngExtension;
    if (m_vocabulary.interfaceImages.Find(name.GetText()) < 0)
        return TellFailure(failure, "no interface picture has that name");
    if (count <= 0 || source->GetSize() - source->Tell() < count)
        return TellFailure(failure, kShortPackage);
    SMem bytes;
    bytes.Alloc(count);
    if (source->Read(bytes.GetBuffer(), count) != count) return TellFailure(failure, kShortPackage);
    const SString path = GetImageFolder() + name;
    disk.CreateFolder(GetImageFolder().GetText());
    if (!WriteReplacing(bytes, path))
        return TellFailure(failure, DescribeUnwritable(path.GetText()));
    SGuiThumbnail* thumbs = GetImageThumbnails();
    for (size_t i = 0; thumbs && i < thumbs->items.size(); i++) {
        if (!thumbs->items[i]->title.Equals(title)) continue;
        SImage picture;
        ReadPicture(path, picture);
        thumbs->SetItemImage(thumbs->items[i]->id, &picture);
        break;
    }
    UpdateImageButtons();
    return true;
}

void PPageProject::WatchImageFolder() {
    changedOnDisk = false;
    observer.Stop();
    if (!IsOpen()) return;
    observer.Watch(GetApp().GetMainWindow().handle, kTaskPageFilesChanged, kProjectPage,
                   GetImageFolder().GetText(), /*subtree=*/false);
    observer.Start();
}

void PPageProject::RefreshFromDisk() {
    RefreshImages();
    if (layoutView) layoutView->LoadImages();
}
