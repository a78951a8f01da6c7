#include <algorithm>
#include <cstdlib>

#include "assets/FrameFiles.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/time/Clock.h"
#include "editors/object/PPageObject.h"
#include "editors/object/PPageObjectPreview.h"
#include "effects/EffectAdjustments.h"
#include "effects/EffectChain.h"
#include "graphics/IShader.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "graphics/SShader.h"
#include "graphics/SSurface.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "project/NameConverters.h"
#include "project/ObjectFrames.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

namespace {

constexpr int kEveryTarget = -1;
constexpr int kFlameTime = 2;
constexpr float kStillTime = 1.0f;
constexpr int kRightDirection = 1;
constexpr int kEveryThumbnail = 5;
constexpr int kLastThumbnail = 4;
constexpr int kFrameDigits = 3;
// Mapped points are held well inside the integers, whatever the document says.
constexpr float kMappedLimit = float(1 << 29);

int TruncClamped(float value) {
    return int(std::clamp(value, -kMappedLimit, kMappedLimit));
}

// The text of a list's current row when it has one.
SString GetCurrentText(const SGuiList* list) {
    if (!list || list->currentRow == SGuiList::kNone) return SString();
    return list->GetSubText(list->currentRow, SGuiList::kRoot);
}

// The frame line: animation, direction, frame number and count.
SString MakeFrameLine(const char* name, const SString& direction, int frame, int count) {
    const SString separator = PPageObject::kInfoSeparator;
    return SString(name) + separator + direction + separator +
           SString().Format("%0*d", kFrameDigits, frame) + separator +
           SString().Format("%d", count);
}

// The toggle's text in that colour whether it is checked, hovered or not.
void SetToggleText(SGuiButton* toggle, uint32_t color) {
    toggle->textColor = toggle->checkedText = toggle->hoverText = color;
}

// A trim rectangle that shows nothing of the picture.
bool IsTrimUnusable(const REC2& trim, const SImage& picture) {
    return trim.w <= 0 || trim.h <= 0 || trim.x + trim.w <= 0 || trim.y + trim.h <= 0 ||
           trim.x >= picture.width || trim.y >= picture.height;
}

} // namespace

// Selection.

SString PPageObject::GetSelectedAnimName() const {
    if ((listDef && listDef->GetSelectionCount() > 1) ||
        (listAnims && listAnims->GetSelectionCount() > 1))
        return SString();
    const SString standard = GetCurrentText(listDef);
    return standard.IsEmpty() ? GetCurrentText(listAnims) : standard;
}

bool PPageObject::IsDefaultAnimSelected() const {
    return listDef && listDef->GetSelectionCount() != 0;
}

int PPageObject::GetSelectedDirection() const {
    if (GetSelectedAnimName().IsEmpty()) return -1;
    for (size_t d = 0; d < directions.size(); d++)
        if (directions[d] && directions[d]->checked) return int(d);
    return -1;
}

void PPageObject::SetDirection(int direction) {
    for (size_t d = 0; d < directions.size(); d++)
        if (directions[d]) directions[d]->SetChecked(int(d) == direction, /*notify=*/false);
}

SJsonObj* PPageObject::FindAnim(const char* name) const {
    if (!anims || !name || !*name) return nullptr;
    return anims->FindObj("name", name);
}

SJsonObj* PPageObject::GetAnimDir(const char* name, int direction) const {
    SJsonObj* anim = FindAnim(name);
    const SString directionName = GetDirectionName(direction, /*mirrored=*/false);
    if (!anim || directionName.IsEmpty()) return nullptr;
    return anim->GetArray("dirs")->FindObj("name", directionName.GetText());
}

SJsonObj* PPageObject::GetStoredDir(const char* name, int direction, bool& mirrored) const {
    const FRAME_SOURCE source = GetFrameSource(FindAnim(name), direction);
    mirrored = source.mirrored;
    return GetAnimDir(name, source.direction);
}

bool PPageObject::OnAnimationSelected(const char* name) {
    SJsonObj* anim = FindAnim(name);
    EnableAnimCommands(anim ? name : nullptr);
    if (!anim) {
        if (preview) preview->SetSurface(nullptr);
        for (SGuiButton* toggle : directions) {
            if (!toggle) continue;
            toggle->Enable(false);
            toggle->style &= ~SGuiButton::kStyleCheckButton;
            SetToggleText(toggle, kToggleTextColor);
        }
        if (timeline) timeline->RemoveItem(ID(kEveryThumbnail));
        if (play) play->Enable(false);
        ShowFrame("", 0, 0, true, true);
        return false;
    }
    SJsonArray* dirs = anim->GetArray("dirs");
    for (size_t d = 0; d < directions.size(); d++) {
        SGuiButton* toggle = directions[d];
        if (!toggle) continue;
        const FRAME_SOURCE source = GetFrameSource(anim, int(d));
        const SString stored = GetDirectionName(source.direction, /*mirrored=*/false);
        const SJsonObj* entry = dirs->FindObj("name", stored.GetText());
        const bool hasFrames = entry && entry->GetInt("count") != 0;
        toggle->Enable(hasFrames);
        if (hasFrames)
            toggle->style |= SGuiButton::kStyleCheckButton;
        else
            toggle->style &= ~SGuiButton::kStyleCheckButton;
        SetToggleText(toggle, hasFrames && source.mirrored ? kMirroredTextColor : kToggleTextColor);
    }
    const int direction = GetSelectedDirection();
    if (direction == -1) {
        SetDirection(kRightDirection);
    } else if (directions[size_t(direction)] && !directions[size_t(direction)]->enabled) {
        int first = -1;
        for (size_t d = 0; d < directions.size() && first < 0; d++)
            if (directions[d] && directions[d]->enabled) first = int(d);
        SetDirection(first >= 0 && !GetSelectedAnimName().IsEmpty() ? first : kRightDirection);
    }
    return LoadFrames(name, GetSelectedDirection());
}

void PPageObject::SelectAnimRow(const char* name) {
    for (SGuiList* animList : {listDef, listAnims}) {
        if (!animList) continue;
        const ID row = animList->FindItemByText(name, SGuiList::kRoot, SGuiList::kRoot,
                                                /*recursive=*/false, /*matchCase=*/false);
        if (row == SGuiList::kNone) continue;
        animList->SetFocus();
        animList->SelectItem(row, /*show=*/true, /*user=*/true, /*notify=*/true);
        return;
    }
}

// Frames.

bool PPageObject::LoadFrames(const char* name, int direction) {
    if (timeline) timeline->RemoveItem(ID(kEveryThumbnail));
    bool mirrored = false;
    SJsonObj* entry = FindAnim(name) ? GetStoredDir(name, direction, mirrored) : nullptr;
    const int count = entry ? entry->GetInt("count") : 0;
    if (!entry || count <= 0 || !HasApp()) {
        if (play) play->Enable(false);
        ShowFrame("", 0, 0, true, true);
        return false;
    }
    const SString label = GetDirectionName(direction, mirrored);
    const PProjectModel& project = GetApp().GetProject();
    const SString folder = FindAnim(name)->GetString("name");
    for (int i = 0; timeline && i < count; i++) {
        SImage thumbnail;
        LoadFramePreview(project, &thumbnail, openName.GetText(), folder.GetText(), label.GetText(),
                         i, mirrored);
        DrawSubFramesOnThumbnail(&thumbnail, entry->GetArray("subs"), i);
        timeline->AddItem(&thumbnail, "", ID(kLastThumbnail), /*fill=*/false);
    }
    if (play) play->Enable(count > 1);
    if (timeline && !timeline->items.empty())
        timeline->SelectItem(timeline->items.front()->id, /*byUser=*/false, /*notify=*/false);
    return ShowFrame(name, direction, 0, true, true);
}

bool PPageObject::ShowFrame(const char* name, int direction, int frame, bool refreshProperties,
                            bool stopPlayback) {
    if (stopPlayback) StopAnimation();
    EnableMaskCommands(false);
    auto showNothing = [this] {
        if (info) info->SetText("");
        if (preview) preview->SetSurface(nullptr);
        FillProperties();
        return false;
    };
    if (!FindAnim(name) || !HasApp()) return showNothing();
    const SString label = GetDirectionName(direction, /*mirrored=*/false);
    bool mirrored = false;
    SJsonObj* entry = GetStoredDir(name, direction, mirrored);
    SImage picture;
    REC2 trim{};
    if (!LoadObjectFrame(GetApp().GetProject(), openJson, entry, frame, picture, "", false, &trim))
        return showNothing();
    if (picture.pixels && IsTrimUnusable(trim, picture)) picture.Free();
    if (mirrored && picture.pixels) picture.MirrorHorizontal();
    if (GetApp().IsPreviewOn()) TintImage(picture, GetObjectMonochrome(object));
    if (preview) {
        if (picture.pixels)
            preview->SetImageCopy(&picture);
        else
            preview->SetSurface(nullptr);
    }
    const int count = timeline ? int(timeline->items.size()) : 0;
    if (info) info->SetText(MakeFrameLine(name, label, frame, count).GetText());
    EnableMaskCommands(true);
    if (refreshProperties) FillProperties();
    return true;
}

void PPageObject::ShowAnimation(bool refreshProperties) {
    const int frame = timeline && timeline->selectedId != SGuiList::kNone
                          ? timeline->GetItemIndex(timeline->selectedId)
                          : -1;
    ShowFrame(GetSelectedAnimName().GetText(), GetSelectedDirection(), frame, refreshProperties,
              true);
}

void PPageObject::ShowFrameAt(int frame) {
    if (timeline) {
        const bool inside = frame >= 0 && frame < int(timeline->items.size());
        const ID item = inside ? timeline->items[size_t(frame)]->id : SGuiList::kNone;
        timeline->SelectItem(item, /*byUser=*/false, /*notify=*/false);
    }
    ShowFrame(GetSelectedAnimName().GetText(), GetSelectedDirection(), frame, true, false);
}

// Playback.

void PPageObject::PlayAnimation() {
    const SString name = GetSelectedAnimName();
    SJsonObj* anim = FindAnim(name.GetText());
    bool mirrored = false;
    SJsonObj* entry =
        anim ? GetStoredDir(name.GetText(), GetSelectedDirection(), mirrored) : nullptr;
    const int frames = timeline ? int(timeline->items.size()) : 0;
    if (!entry || frames == 0 || !preview || !HasApp()) {
        StopAnimation();
        return;
    }
    preview->StartAnimation(frames, ReadAnimPlayback(anim, GetApp().GetProject().GetVocabulary()),
                            effectChain);
    if (properties) properties->Enable(false);
}

void PPageObject::StopAnimation() {
    if (!IsOpen()) return;
    if (play) play->SetChecked(false, /*notify=*/false);
    if (preview) preview->StopTimer();
    if (properties) properties->Enable(true);
}

// Effects.

void PPageObject::ReloadPreview(bool refreshProperties) {
    if (!IsOpen() || !HasApp()) return;
    PShell& app = GetApp();
    flame = nullptr;
    if (effectChain) effectChain->ClearChain();
    if (!app.IsPreviewOn() || !effectChain) {
        ShowAnimation(refreshProperties);
        return;
    }
    PProjectModel& project = app.GetProject();
    const SString adjustment = project.GetObjectAdjustment(openJson);
    ApplyEffectItems(project, effectChain, adjustment.GetText(), kEveryTarget);
    if (HasFlameEffect(object)) {
        flame = CreateFlameEffect(effectChain->owner, GetFlameSpeed(object), GetFlameScale(object),
                                  float(project.GetGameWidth()), float(project.GetGameHeight()));
        if (flame) effectChain->AddToChain(flame);
    }
    ShowAnimation(refreshProperties);
}

void PPageObject::UpdateEffectTime() {
    if (!IsOpen() || !flame || !flame->effect || !HasApp()) return;
    const float time = GetApp().IsRealTimeOn() ? GetTime() : kStillTime;
    flame->effect->SetValue(kFlameTime, time);
}

// Geometry.

bool PPageObject::GetPictureSize(int& width, int& height) const {
    const SSurface* shown = preview ? preview->image : nullptr;
    width = shown ? shown->width : 0;
    height = shown ? shown->height : 0;
    return width > 0 && height > 0;
}

bool PPageObject::GetFitBox(int& width, int& height, float& fx, float& fy, float& fw,
                            float& fh) const {
    if (!GetPictureSize(width, height) || !preview->cell) return false;
    REC2 box{0, 0, preview->cell->rect.w, preview->cell->rect.h};
    box.FitAspect(width, height, /*fill=*/false);
    fx = float(box.x);
    fy = float(box.y);
    fw = float(box.w);
    fh = float(box.h);
    return box.w > 0 && box.h > 0;
}

bool PPageObject::ImageToPreview(int point[2]) const {
    int width = 0, height = 0;
    float fx = 0, fy = 0, fw = 0, fh = 0;
    if (!GetFitBox(width, height, fx, fy, fw, fh)) return false;
    point[0] = TruncClamped(std::min(1.0f, fw / float(width)) * float(point[0])) + int(fx);
    point[1] = TruncClamped(std::min(1.0f, fh / float(height)) * float(point[1])) + int(fy);
    return true;
}

bool PPageObject::PreviewToImage(int point[2]) const {
    int width = 0, height = 0;
    float fx = 0, fy = 0, fw = 0, fh = 0;
    if (!GetFitBox(width, height, fx, fy, fw, fh)) return false;
    point[0] = TruncClamped(std::max(1.0f, float(width) / fw) * (float(point[0]) - fx));
    point[1] = TruncClamped(std::max(1.0f, float(height) / fh) * (float(point[1]) - fy));
    return true;
}

bool PPageObject::MapIntoPicture(int point[2]) const {
    int width = 0, height = 0;
    if (!PreviewToImage(point) || !GetPictureSize(width, height)) return false;
    point[0] = std::clamp(point[0], 0, width);
    point[1] = std::clamp(point[1], 0, height);
    return true;
}

void PPageObject::StartDrag(const int point[2]) {
    dragAnchor[0] = point[0];
    dragAnchor[1] = point[1];
    dragRect[0] = point[0];
    dragRect[1] = point[1];
    dragRect[2] = dragRect[3] = 0;
    if (window) window->Invalidate();
    if (preview) preview->CaptureMouse();
}

void PPageObject::DragSubFrame(const int point[2]) {
    dragRect[0] = std::min(dragAnchor[0], point[0]);
    dragRect[1] = std::min(dragAnchor[1], point[1]);
    dragRect[2] = std::abs(point[0] - dragAnchor[0]);
    dragRect[3] = std::abs(point[1] - dragAnchor[1]);
    SJsonObj* record = GetSelectedSubFrame();
    if (record) {
        record->SetInt("x", dragRect[0]);
        record->SetInt("y", dragRect[1]);
        record->SetInt("w", dragRect[2]);
        record->SetInt("h", dragRect[3]);
    }
    FillProperties();
    // A move changes one record of the selected animation: only its markers and
    // the current thumbnail can differ.
    if (!record) return;
    MarkAnimRows(GetSelectedAnimName().GetText());
    RedrawCurrentThumbnail();
}
