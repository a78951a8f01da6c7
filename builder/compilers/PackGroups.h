#pragma once
#include <cstdint>
#include <vector>

#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"

// When the runtime loads the pages of a texture pack.
enum PackGroup {
    kPackWithObject = 0,
    kPackForScene = 1,
    kPackOnTheFly = 2,
    kPackOnTheFlyLow = 3,
    kPackStreaming = 4,
    kPackStreamingLow = 5,
};

// The conversion flag that halves a pack's texture.
constexpr int kPackHalfSize = 64;

// The group of one pack page as the packer described it.
struct PACK_GROUP {
    int type = kPackWithObject;
    SString scene; // of kPackForScene
    SString anim;  // of kPackOnTheFly and kPackOnTheFlyLow

    static PACK_GROUP Read(const SJsonObj* pack);
    // The low groups are converted at half size.
    bool IsHalfSize() const { return type == kPackOnTheFlyLow || type == kPackStreamingLow; }
    // Whether pages of both groups may share one texture.
    bool Shares(const PACK_GROUP& other) const;
    // u8 type, then the scene or the animation name where the type carries one.
    void Write(SStream& stream) const;
};

// Where the packed frames of one pack page sit: the texture it went into, its
// one-bit plane (255 for a texture of its own) and its offset there, x in the
// low 16 bits and y in the high 16 bits.
struct PACK_PLACE {
    static constexpr int kNoTexture = -1;
    static constexpr int kNoPlane = 255;
    int texture = kNoTexture;
    int plane = kNoPlane;
    uint32_t offset = 0;
};

// The path of pack page p in the object's pack folder: at least four digits.
SString GetPackPagePath(const SString& packFolder, int page);
