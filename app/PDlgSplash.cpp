#include "app/PDlgSplash.h"

#include <algorithm>
#include <memory>

#include "gui/core/DpiScale.h"
#include "gui/text/SGuiText.h"
#include "platform/MessageLoop.h"

bool PDlgSplash::Open(uint32_t start) {
    startTime = start;
    if (!Create(kStyle, nullptr, 0, /*offscreenWindow=*/false)) return false;
    SetClientSize(ScaleByDpi(kWidth), ScaleByDpi(kHeight));
    CenterOnParent(nullptr);
    Show(true);
    SetRoundRegion(ScaleByDpi(kCornerSize));
    Redraw(/*force=*/true);
    return true;
}

int64_t PDlgSplash::OnMessage(uint32_t code, WPARAM wParam, LPARAM, XPARAM*) {
    if (code == kGuiCreated) {
        CreatePicture();
    } else if (code == kGuiTimer && wParam == kTimer) {
        Invalidate();
    }
    return 0;
}

void PDlgSplash::CreatePicture() {
    auto made = std::make_unique<SGuiText>();
    made->Create(0);
    rootCell.Clear(/*deleteControl=*/true);
    rootCell.color = SGuiCell::kNoColor;
    picture = made.get();
    rootCell.SetControl(std::move(made));
    picture->imageMode = kPictureMode;
    picture->SetImageResource(kPictureResource);
    picture->option |= SGuiBase::kOptionNotifyDrawn;
    platform::SetTimer(handle, kTimer, kTimerPeriod);
}

int64_t PDlgSplash::OnNotify(SGuiBase*, uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM*) {
    if (code == kNotifyDrawn && wParam && lParam)
        DrawBar(reinterpret_cast<SGpu*>(wParam), *reinterpret_cast<const REC2*>(lParam));
    return 0;
}

void PDlgSplash::DrawBar(SGpu* gpu, const REC2& rect) {
    const uint32_t elapsed = platform::GetMessageClock() - startTime;
    if (elapsed >= kFillTime) platform::KillTimer(handle, kTimer);
    const int width = ScaleByDpi(kBarWidth), height = ScaleByDpi(kBarHeight);
    const REC2 bar{rect.x + rect.w / 2 - width / 2, ScaleByDpi(kBarTop),
                   ScaleByDpi(GetBarWidth(elapsed)), height};
    gpu->FillRoundRect(bar, kBarRadius, kBarRadius, kBarColor);
    gpu->DrawRoundRect({bar.x, bar.y, width, height}, kBarRadius, kBarRadius, kBarFrameColor, 1.0f);
}

int PDlgSplash::GetBarWidth(uint32_t elapsed) {
    const float share = std::clamp(float(elapsed) / float(kFillTime), 0.0f, 1.0f);
    return int(share * float(kBarWidth));
}
