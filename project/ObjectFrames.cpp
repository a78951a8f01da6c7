/*
 * Reads the settings that decide how an object's animation looks and plays: the direction that
 * supplies the frames, the tint, the timing and the flame effect. The readers accept a null object
 * or animation and answer with defaults. TintImage is the one function here that changes its
 * argument; the rest compute values from the entries.
 */
#include "project/ObjectFrames.h"

#include <cstdint>
#include <cstdlib>

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/geometry/Color.h"
#include "graphics/SImage.h"
#include "project/NameConverters.h"
#include "project/VOCABULARY.h"

namespace {

constexpr int kMonochromeDigits = 8;
constexpr int64_t kMillisecondsPerSecond = 1000;
constexpr float kPercent = 100.0f;
constexpr float kFlameBaseSpeed = 0.1f;
constexpr const char* kFlame = "Flame";

// The place of the text in the list, letter case ignored; kUnknownChoice when absent.
int FindChoice(const SStringArray& list, const SString& text) {
    // The first match wins if the list repeats a name.
    for (int i = 0; i < list.GetCount(); i++)
        if (list.GetString(i).Compare(text.GetText(), /*caseSensitive=*/false) == 0) return i;
    return kUnknownChoice;
}

} // namespace

bool IsMirroredAnim(const SJsonObj* anim) {
    const SJsonValue* flip = anim ? SJsonItem::AsValue(anim->Get("flip")) : nullptr;
    return flip && flip->IsTrue();
}

FRAME_SOURCE GetFrameSource(const SJsonObj* anim, int direction) {
    if (direction < 0 || direction >= kDirectionCount) return {};
    // Mirroring needs both the flip and a left-facing direction. With flip, FL (4) gives 5
    // mirrored, while FR (5) gives 5 unmirrored; without flip, FL stays 4.
    const bool mirrored = IsMirroredAnim(anim) && GetStoredDirection(direction) != direction;
    return {mirrored ? GetStoredDirection(direction) : direction, mirrored};
}

uint32_t GetObjectMonochrome(const SJsonObj* object) {
    const SString text = object ? object->GetString("monochrome") : SString();
    // Only the length is checked here; what the eight characters mean is left to HexRGBAToColor.
    return text.GetLength() == kMonochromeDigits ? HexRGBAToColor(text.GetText()) : 0;
}

void TintImage(SImage& image, uint32_t color) {
    // Zero means no tint, but black with a non-zero alpha, such as 0xFF000000, does paint the
    // pixels black.
    if (!image.pixels || color == 0) return;
    const uint8_t red = uint8_t(color), green = uint8_t(color >> 8), blue = uint8_t(color >> 16);
    uint8_t* pixel = image.pixels.get();
    // Steps four bytes per pixel, with red, green and blue first; the fourth byte, the alpha, is
    // skipped.
    for (int i = 0; i < image.pixelCount; i++, pixel += 4) {
        pixel[0] = red;
        pixel[1] = green;
        pixel[2] = blue;
    }
}

int GetFramePeriod(int fps) {
    if (fps == 0) return 0;
    // The division drops the fraction: 6 fps gives 166 ms and -8 gives 125. Above 1000 fps the
    // result is 0, which does not play. Widening first matters because the absolute value of the
    // lowest int does not fit in an int.
    return int(kMillisecondsPerSecond / std::llabs(int64_t(fps)));
}

ANIM_PLAYBACK ReadAnimPlayback(const SJsonObj* anim, const VOCABULARY& vocabulary) {
    ANIM_PLAYBACK playback;
    if (!anim) return playback;
    playback.fps = anim->GetInt("fps");
    playback.period = GetFramePeriod(playback.fps);
    playback.loopCount = anim->GetInt("loopCount");
    playback.rangeMin = anim->GetInt("loopRangeMin");
    // Only the lower bound is clamped. The upper one keeps negative values, such as the -1 that
    // new animations are given.
    if (playback.rangeMin < 0) playback.rangeMin = 0;
    playback.rangeMax = anim->GetInt("loopRangeMax");
    playback.rangeCount = anim->GetInt("loopRangeCount");
    // An unlisted name gives kUnknownChoice, which differs from the kRandomNone that a null
    // animation returns.
    playback.random = FindChoice(vocabulary.animationModes, anim->GetString("random"));
    playback.profile = FindChoice(vocabulary.moodNames, anim->GetString("profile"));
    return playback;
}

bool HasFlameEffect(const SJsonObj* object) {
    return object && object->GetString("animation").Compare(kFlame, /*caseSensitive=*/false) == 0;
}

float GetFlameSpeed(const SJsonObj* object) {
    const int speed = object ? object->GetInt("animationSpeed") : 0;
    // A speed of 50 gives 0.05 and 200 gives 0.2. The conversion to float comes before the
    // division, so percentages below 100 are not cut to 0.
    return speed != 0 ? float(speed) / kPercent * kFlameBaseSpeed : kFlameBaseSpeed;
}

float GetFlameScale(const SJsonObj* object) {
    const int scale = object ? object->GetInt("animationScale") : 0;
    // 150 gives 1.5; a missing setting gives 1.0, the natural size.
    return scale != 0 ? float(scale) / kPercent : 1.0f;
}
