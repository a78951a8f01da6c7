#pragma once
#include <cstdint>

#include "gui/core/SGuiBase.h"

// An integer value from 0 to a maximum (type "SLD"): a thin track with a 6-pixel
// thumb that the user drags, clicks or turns with the wheel, or with "STATIC" a
// read-only level meter of blocks or one bar. A change the user makes notifies
// 4026; owners set the value and the maximum themselves and repaint.
class SGuiSlider : public SGuiBase {
public:
    // Style bits.
    static constexpr uint64_t kStyleStatic = 0x1;   // a level meter
    static constexpr uint64_t kStyleVertical = 0x2; // the value grows upwards
    static constexpr uint64_t kStyleSmooth = 0x4;   // the meter as one bar
    static constexpr uint32_t kNotifyChanged = 4026;
    static constexpr uint32_t kFillColor = 0x91603D;
    static constexpr uint32_t kMeterBackground = 0x3C3C3C;
    static constexpr uint32_t kDisabledFill = 0x505050;
    static constexpr int kThumb = 6;
    static constexpr int kInset = 2;
    static constexpr int kBlockStep = 16;
    static constexpr int kBlock = 14;

    void GetType(SString& type) const override;
    bool Create(uint64_t styleWord) override;
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;

    // Owners' setters, which neither notify nor repaint: a maximum below 0 counts
    // as 0 and lowers a value above it; a value is kept within 0 to the maximum.
    void SetMaximum(int newMaximum);
    void SetValue(int newValue);

    // The track and the thumb in the view (control coordinates).
    REC2 GetTrackArea() const;
    REC2 GetThumbRect() const;

    uint32_t disabledBackground = kNoColor; // not set: the base background colour
    uint32_t disabledFill = kNoColor;       // not set: the base text colour
    int value = 0;
    int maximum = 0;

private:
    // The fill of the slider, 0 to 1: value over maximum.
    float GetFraction() const;
    // The meter's fill, 0 to 1: value over maximum - 1, the value itself for a
    // maximum of 1.
    float GetMeterFraction() const;
    // Moves the value to a point, notifying a change.
    void TrackPoint(VEC2 point);
    void ChangeTo(int newValue);
    void DrawMeter(SGpu* gpu, const REC2& view, uint32_t fill);
};
