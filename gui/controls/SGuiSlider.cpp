/*
 * Turns presses, drags and wheel steps into an integer from 0 to the maximum, and paints it as a
 * track with a thumb or as a level meter. Mouse positions pass through TrackPoint to ChangeTo, the
 * one place here that notifies and repaints, while the owners' setters write the value directly.
 * Hit testing and drawing take their rectangles from the same two methods, GetTrackArea and
 * GetThumbRect, so the thumb is pressed where it is painted. With kStyleStatic mouse input goes
 * straight to the base class and DrawMeter replaces the track.
 */
#include "gui/controls/SGuiSlider.h"

#include <algorithm>

#include "graphics/SGpu.h"

void SGuiSlider::GetType(SString& type) const {
    type = "Slider";
}

bool SGuiSlider::Create(uint64_t styleWord) {
    if (!SGuiBase::Create(styleWord)) return false;
    const bool meter = (style & kStyleStatic) != 0;
    textColor = kFillColor;
    if (meter) backgroundColor = kMeterBackground;
    disabledBackground = kNoColor;
    // A meter keeps kNoColor here, so Draw goes on using textColor when it is disabled; a slider
    // changes to kDisabledFill.
    disabledFill = meter ? kNoColor : kDisabledFill;
    value = maximum = 0;
    return true;
}

void SGuiSlider::SetMaximum(int newMaximum) {
    maximum = std::max(newMaximum, 0);
    value = std::min(value, maximum);
}

void SGuiSlider::SetValue(int newValue) {
    value = std::clamp(newValue, 0, maximum);
}

float SGuiSlider::GetFraction() const {
    return maximum > 0 ? std::clamp(float(value) / float(maximum), 0.0f, 1.0f) : 0.0f;
}

float SGuiSlider::GetMeterFraction() const {
    if (maximum <= 0) return 0;
    // A meter of maximum 1 would divide by 0: it shows the value, empty or full.
    if (maximum == 1) return std::clamp(float(value), 0.0f, 1.0f);
    return std::clamp(float(value) / float(maximum - 1), 0.0f, 1.0f);
}

REC2 SGuiSlider::GetTrackArea() const {
    REC2 area = GetViewRect();
    area.Inflate(-kInset);
    return area;
}

// The thumb travels the track's length less its own 6 pixels, so it stays inside at both ends:
// with area.w 106 and value 5 of 10 it starts 50 pixels in. Vertically the fraction is turned
// round, which puts the maximum at the top.
REC2 SGuiSlider::GetThumbRect() const {
    const REC2 area = GetTrackArea();
    const float fraction = GetFraction();
    if (style & kStyleVertical)
        return {area.x, area.y + int(float(area.h - kThumb) * (1 - fraction)), area.w, kThumb};
    return {area.x + int(float(area.w - kThumb) * fraction), area.y, kThumb, area.h};
}

void SGuiSlider::ChangeTo(int newValue) {
    newValue = std::clamp(newValue, 0, maximum);
    // An unchanged value ends here, so a drag that stays within one step sends no notification.
    if (newValue == value) return;
    value = newValue;
    // The value is stored first, so a handler that reads it during the notification gets the new
    // one.
    Notify(kNotifyChanged, 0, 0, nullptr);
    Invalidate();
}

void SGuiSlider::TrackPoint(VEC2 point) {
    const REC2 area = GetTrackArea();
    // A track without length gives the start.
    float fraction = 0;
    if (style & kStyleVertical) {
        if (area.h > 0)
            fraction = 1 - std::clamp(float(point.y - area.y) / float(area.h), 0.0f, 1.0f);
    } else if (area.w > 0) {
        fraction = std::clamp(float(point.x - area.x) / float(area.w), 0.0f, 1.0f);
    }
    // The cast drops the fraction, so the maximum is reached only at the track's far end: with a
    // maximum of 10, a point 59 pixels into a track of 100 gives 5.
    ChangeTo(int(float(maximum) * fraction));
}

int64_t SGuiSlider::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    if (style & kStyleStatic) return SGuiBase::OnMouse(code, mouse);
    switch (code) {
    case kCtrlLeftDown: {
        const VEC2 point{mouse.x, mouse.y};
        const REC2 thumb = GetThumbRect(), area = GetTrackArea();
        auto inside = [&](const REC2& rect) {
            return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.w &&
                   point.y < rect.y + rect.h;
        };
        // A press on the thumb captures the mouse and so starts a drag; one elsewhere on the track
        // moves the value once.
        if (inside(thumb))
            CaptureMouse();
        else if (inside(area))
            TrackPoint(point);
        break;
    }
    case kCtrlCapturedMove:
        TrackPoint({mouse.x, mouse.y});
        break;
    default:
        break;
    }
    return SGuiBase::OnMouse(code, mouse);
}

int64_t SGuiSlider::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kCtrlWheel: {
        // Horizontal: towards the user (1) goes up; vertical the other way round.
        const bool up = (wParam != 0) != ((style & kStyleVertical) != 0);
        const int next = value + (up ? 1 : -1);
        if (next >= 0 && next <= maximum) ChangeTo(next);
        break;
    }
    default:
        break;
    }
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

void SGuiSlider::Draw(SGpu* gpu, const REC2& view) {
    uint32_t background = backgroundColor, fill = textColor;
    if (!enabled) {
        if (disabledBackground != kNoColor) background = disabledBackground;
        if (disabledFill != kNoColor) fill = disabledFill;
    }
    gpu->FillRect(view, background);
    if (style & kStyleStatic) {
        DrawMeter(gpu, view, fill);
        return;
    }
    const REC2 area = GetTrackArea();
    if (style & kStyleVertical)
        gpu->FillRect({area.x + area.w / 2, area.y, 1, area.h}, fill);
    else
        gpu->FillRect({area.x, area.y + area.h / 2, area.w, 1}, fill);
    gpu->FillRect(GetThumbRect(), fill);
}

void SGuiSlider::DrawMeter(SGpu* gpu, const REC2& view, uint32_t fill) {
    const bool vertical = (style & kStyleVertical) != 0;
    // The vertical meter fills from the top by what is left of the maximum.
    const float fraction = vertical ? 1 - GetMeterFraction() : GetMeterFraction();
    // Only the view's size is used: the blocks and the bar are placed from kInset, counted from 0.
    const int length = (vertical ? view.h : view.w) - 2 * kInset;
    const int across = (vertical ? view.w : view.h) - 2 * kInset;
    if (style & kStyleSmooth) {
        const int filled = int(float(length) * fraction);
        gpu->FillRect(vertical ? REC2{kInset, kInset, across, filled}
                               : REC2{kInset, kInset, filled, across},
                      fill);
        return;
    }
    // A full meter shows one block more.
    const int blocks = int(float(length) * fraction / kBlockStep) + (fraction == 1 ? 1 : 0);
    for (int k = 0; k < blocks; k++) {
        const int start = kInset + kBlockStep * k;
        gpu->FillRect(vertical ? REC2{kInset, start, across, kBlock}
                               : REC2{start, kInset, kBlock, across},
                      fill);
    }
}
