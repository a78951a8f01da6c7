#pragma once
#include <cstdint>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "project/Forward.h"

// Rules of object animations that the object page, asset processing and the
// build share: which files serve a direction, the tint an object is shown in and
// how an animation plays.

// Where the frames of a direction of an animation come from.
struct FRAME_SOURCE {
    int direction = -1; // the stored direction, whose entry and files serve
    bool mirrored = false;
};

// An animation is mirrored only when "flip" is the JSON value true.
bool IsMirroredAnim(const SJsonObj* anim);
// A mirrored animation's LEFT, FL and BL show RIGHT, FR and BR mirrored; every
// other direction is its own. -1 outside 0..7.
FRAME_SOURCE GetFrameSource(const SJsonObj* anim, int direction);

// The object record's "monochrome" tint as 0xAABBGGRR, or 0 for no tint: any
// text that is not eight characters, or eight zeros.
uint32_t GetObjectMonochrome(const SJsonObj* object);
// Every pixel takes the tint's red, green and blue and keeps its alpha.
void TintImage(SImage& image, uint32_t color);

// Random play modes and talk profiles, by their place in the vocabulary.
constexpr int kRandomNone = 0;
constexpr int kRandomAnimation = 1;
constexpr int kRandomLoop = 2;
constexpr int kRandomFrame = 3;
constexpr int kProfileNone = 0;
constexpr int kProfileNeutral = 1;
constexpr int kProfileAngry = 2;
constexpr int kProfileArrogant = 3;
constexpr int kProfileCalm = 4;
constexpr int kProfileHysteric = 5;
constexpr int kProfileModest = 6;
constexpr int kProfileNervous = 7;
constexpr int kProfileProud = 8;
constexpr int kProfileShy = 9;
// Not in the list.
constexpr int kUnknownChoice = -1;

// The playback settings of an animation, as the preview and the game read them.
struct ANIM_PLAYBACK {
    int fps = 0;
    int period = 0; // milliseconds between frames; 0 does not play
    int loopCount = 0;
    int rangeMin = 0; // never negative
    int rangeMax = 0;
    int rangeCount = 0;
    int random = kRandomNone;
    int profile = kProfileNone;
};

// 1000 / |fps| milliseconds, |fps| taken in 64 bits; 0 for fps 0.
int GetFramePeriod(int fps);
// The members of the animation entry; "random" and "profile" by their place in
// the vocabulary's lists, letter case ignored, kUnknownChoice when not listed.
ANIM_PLAYBACK ReadAnimPlayback(const SJsonObj* anim, const VOCABULARY& vocabulary);

// The object's animated effect: "animation" is "Flame" in any letter case.
bool HasFlameEffect(const SJsonObj* object);
// Its "_speed", "animationSpeed" / 100 x 0.1, and "_scale", "animationScale" /
// 100; 0 or a member that is no integer counts as 100.
float GetFlameSpeed(const SJsonObj* object);
float GetFlameScale(const SJsonObj* object);
