#pragma once
#include <memory>

#include "graphics/Forward.h"
#include "platform/Forward.h"

// A picture a drawing context draws: a premultiplied bitmap together with what
// makes it again, an image or the number of a PNG resource of the program, so
// that the context can drop every bitmap and upload it again.
class SSurface {
public:
    // Sizes from the image (0 without one). With copy the surface keeps its own
    // copy of the image; else it refers to the caller's image, which it owns
    // when ownsImage. Then uploads.
    SSurface(SGpu* owner, SImage* image, bool ownsImage, bool copy);
    // A resource surface: sized from the resource without decoding it; not
    // uploaded yet.
    SSurface(SGpu* owner, int resourceId);
    virtual ~SSurface();
    SSurface(const SSurface&) = delete;
    SSurface& operator=(const SSurface&) = delete;

    // Makes the bitmap: false when it exists, when the owner has no device
    // resources, without an image or resource, or when the pixels cannot be had
    // or are too large for a bitmap.
    bool Upload();
    // Drops the bitmap and what was made with it; the image stays.
    void ReleaseBitmap();

    // The pixels effects read: the image's own bytes, straight, over 255 (alpha
    // 1 for an opaque image); made on first use and kept while the bitmap is.
    // Null without a bitmap.
    std::shared_ptr<const EFFECT_IMAGE> GetEffectImage();
    // The pixels the bitmap was made from: the image, or a resource's decoded
    // image while the bitmap exists.
    const SImage* GetSourceImage() const;

    SGpu* owner = nullptr;
    std::unique_ptr<platform::Bitmap> bitmap;
    SImage* image = nullptr; // null for a resource surface
    bool ownsImage = false;
    int resourceId = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    int byteSize = 0;

private:
    std::unique_ptr<SImage> m_ownedImage;
    std::unique_ptr<SImage> m_decoded;
    std::shared_ptr<EFFECT_IMAGE> m_effectImage;
};
