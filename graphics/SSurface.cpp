/*
 * Holds a picture in a form that can be uploaded again after its bitmap is dropped. Upload takes
 * the pixels from the image, or loads and decodes the PNG resource when there is none. The decoded
 * image and the effect pixels live only as long as the bitmap, and ReleaseBitmap drops all three
 * together.
 */
#include "graphics/SSurface.h"

#include <cstring>

#include "core/io/SMem.h"
#include "core/io/SResourceModule.h"
#include "graphics/EFFECT_IMAGE.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "platform/Bitmap.h"

namespace {

constexpr const char* kPngResourceType = "PNG";

bool LoadPngResource(int id, SMem* stream) {
    return stream->LoadResource(kPngResourceType, id, SResourceModule::GetProgram());
}

} // namespace

SSurface::SSurface(SGpu* ownerGpu, SImage* source, bool owns, bool copy) : owner(ownerGpu) {
    if (copy && source) {
        m_ownedImage = std::make_unique<SImage>();
        if (source->pixels && m_ownedImage->Create(source->width, source->height, source->kind))
            std::memcpy(m_ownedImage->pixels.get(), source->pixels.get(), size_t(source->byteSize));
        image = m_ownedImage.get();
    } else {
        image = source;
        if (owns) m_ownedImage.reset(source);
    }
    // A copy counts as owned too, whatever the caller passed.
    ownsImage = m_ownedImage != nullptr;
    if (image) {
        width = image->width;
        height = image->height;
        stride = image->stride;
        byteSize = image->byteSize;
    }
    // The result is not needed: without device resources the surface stays without a bitmap, and
    // Upload can be called again later.
    Upload();
}

SSurface::SSurface(SGpu* ownerGpu, int id) : owner(ownerGpu), resourceId(id) {
    SMem resource;
    if (!LoadPngResource(id, &resource)) return;
    resource.Rewind();
    if (!ProbeImageSize(&resource, &width, &height)) return;
    stride = width * 4;
    byteSize = stride * height;
}

// Defined here, where the types held by the unique_ptr members are complete.
SSurface::~SSurface() = default;

bool SSurface::Upload() {
    if (bitmap || !owner || !owner->HasDeviceResources() || (!image && !resourceId)) return false;
    const SImage* source = image;
    if (!source) {
        SMem resource;
        auto decoded = std::make_unique<SImage>();
        if (!LoadPngResource(resourceId, &resource) ||
            !decoded->LoadFromMemory(resource.GetBuffer(), int(resource.GetSize())))
            return false;
        m_decoded = std::move(decoded);
        source = m_decoded.get();
    }
    bitmap = platform::Bitmap::Adopt(source->CreateBitmap(), source->width, source->height);
    // Without a bitmap the decoded pixels go as well, so GetSourceImage answers null for a
    // resource surface that failed to upload.
    if (!bitmap) m_decoded.reset();
    return bitmap != nullptr;
}

void SSurface::ReleaseBitmap() {
    bitmap.reset();
    m_decoded.reset();
    m_effectImage.reset();
}

const SImage* SSurface::GetSourceImage() const {
    return image ? image : m_decoded.get();
}

std::shared_ptr<const EFFECT_IMAGE> SSurface::GetEffectImage() {
    const SImage* source = GetSourceImage();
    if (!bitmap || !source) return nullptr;
    if (!m_effectImage) {
        auto pixels = std::make_shared<EFFECT_IMAGE>();
        if (!pixels->CreateFromImage(*source, 0)) return nullptr;
        m_effectImage = std::move(pixels);
    }
    // The caller shares ownership, so pixels it still holds outlive a ReleaseBitmap.
    return m_effectImage;
}
