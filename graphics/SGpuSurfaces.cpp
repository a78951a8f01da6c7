/*
 * Owns the surfaces and effects of a context and draws surfaces, directly or through a chain of
 * effects. Both kinds are kept in vectors sorted by address, so a raw pointer handed to a caller
 * can be found again on release. DrawSurface works out the source block and its place, pushes the
 * matrices between them, draws and pops as many as it pushed. Releasing the device parts keeps the
 * objects listed, so that they can be restored later; deleting destroys the objects themselves.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/base/Numbers.h"
#include "graphics/IShader.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "graphics/SShader.h"
#include "graphics/SSurface.h"
#include "platform/Bitmap.h"

namespace {

// The largest side of the power-of-two texture size the size-dependent
// effects scale by.
constexpr int kTextureSizeLimit = 16777216;
constexpr float kOpaque = 255.0f;

// A binary search that gives the first entry not below the address, which may be the end or
// another item, so callers compare before they use it.
template <class T> auto FindByAddress(std::vector<std::unique_ptr<T>>& list, const T* item) {
    return std::lower_bound(list.begin(), list.end(), item,
                            [](const std::unique_ptr<T>& entry, const T* address) {
                                // std::less orders pointers of unrelated objects, which the plain
                                // operator does not promise.
                                return std::less<const T*>()(entry.get(), address);
                            });
}

template <class T>
T* InsertByAddress(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item) {
    // Taken before the move empties item. The pointer stays good when the vector grows, since only
    // the owning pointers move.
    T* added = item.get();
    list.insert(FindByAddress(list, added), std::move(item));
    return added;
}

// The destination of a source block of sw x sh by the placement mode.
REC2 PlaceSurface(const REC2& destination, int mode, int sw, int sh) {
    REC2 place = destination;
    int dw = destination.w, dh = destination.h;
    // Each half is cut to a whole number by itself: widths 4 and 3 give 2 - 1 = 1. A block larger
    // than the destination gets a negative offset and hangs over on both sides: widths 10 and 30
    // give -10.
    int centreX = dw / 2 - sw / 2, centreY = dh / 2 - sh / 2;
    switch (mode) {
    case SGpu::kPlaceFit:
    case SGpu::kPlaceFill:
        place.FitAspect(sw, sh, /*fill=*/mode == SGpu::kPlaceFill);
        // Returns here so that the source size set at the end does not replace the fitted one.
        return place;
    case SGpu::kPlaceTopLeft:
        break;
    case SGpu::kPlaceTop:
        place.x += centreX;
        break;
    case SGpu::kPlaceTopRight:
        place.x += dw - sw;
        break;
    case SGpu::kPlaceLeft:
        place.y += centreY;
        break;
    case SGpu::kPlaceRight:
        place.x += dw - sw;
        place.y += centreY;
        break;
    case SGpu::kPlaceBottomLeft:
        place.y += dh - sh;
        break;
    case SGpu::kPlaceBottom:
        place.x += centreX;
        place.y += dh - sh;
        break;
    case SGpu::kPlaceBottomRight:
        place.x += dw - sw;
        place.y += dh - sh;
        break;
    case SGpu::kPlaceCentre:
        place.x += centreX;
        place.y += centreY;
        break;
    default:
        return place; // stretched over the destination
    }
    // The anchored modes keep the size of the source block, so the scale made from this place is
    // 1.
    place.w = sw;
    place.h = sh;
    return place;
}

// Translation to the place, the scale of the block to it, and the turn about
// the pivot; the newest moves a point first.
std::vector<MATRIX3X2F> SurfaceTransforms(const REC2& place, const REC2& block, int angle,
                                          const VEC2* pivot) {
    // A block of 100 x 50 placed at (20,10) with size 200 x 100 gets scale 2, and its point
    // (50,25) goes to (100,50) and then to (120,60). The block sides are divisors, so the caller
    // must have ruled out 0.
    std::vector<MATRIX3X2F> matrices = {
        MATRIX3X2F::Translation(float(place.x), float(place.y)),
        MATRIX3X2F::Scale(float(place.w) / float(block.w), float(place.h) / float(block.h))};
    if (angle == 0) return matrices;
    // The pivot is in unscaled block coordinates, as the turn comes before the scale. The pair of
    // translations brings it to the origin and back; without a pivot the turn is about the origin.
    if (pivot) matrices.push_back(MATRIX3X2F::Translation(float(pivot->x), float(pivot->y)));
    matrices.push_back(MATRIX3X2F::Rotation(angle));
    if (pivot) matrices.push_back(MATRIX3X2F::Translation(-float(pivot->x), -float(pivot->y)));
    return matrices;
}

} // namespace

SSurface* SGpu::AddSurface(std::unique_ptr<SSurface> surface) {
    return InsertByAddress(m_surfaces, std::move(surface));
}

SSurface* SGpu::CreateSurfaceOwning(std::unique_ptr<SImage> image) {
    // On refusal the unique_ptr still holds the image and destroys it. Otherwise release hands it
    // to the surface, which is told that it owns it.
    if (!m_canvas || !image || !image->pixels) return nullptr;
    return AddSurface(std::make_unique<SSurface>(this, image.release(), /*ownsImage=*/true,
                                                 /*copy=*/false));
}

SSurface* SGpu::CreateSurface(SImage* image) {
    // The surface is told neither to own nor to copy the image, so ownership stays with the
    // caller.
    if (!m_canvas || !image || !image->pixels) return nullptr;
    return AddSurface(std::make_unique<SSurface>(this, image, /*ownsImage=*/false, /*copy=*/false));
}

SSurface* SGpu::CreateSurfaceCopy(SImage* image) {
    if (!m_canvas || !image || !image->pixels) return nullptr;
    return AddSurface(std::make_unique<SSurface>(this, image, /*ownsImage=*/false, /*copy=*/true));
}

SSurface* SGpu::CreateSurfaceFromResource(int id) {
    if (!m_canvas || id == 0) return nullptr;
    auto surface = std::make_unique<SSurface>(this, id);
    // The surface is listed whatever the upload brings; DrawSurface passes over one without a
    // bitmap.
    surface->Upload();
    return AddSurface(std::move(surface));
}

SSurface* SGpu::LoadSurface(SStream* stream) {
    if (!m_canvas || !stream) return nullptr;
    auto image = std::make_unique<SImage>();
    if (!image->Load(stream, -1)) return nullptr;
    return CreateSurfaceOwning(std::move(image));
}

SSurface* SGpu::CaptureSurface(const REC2& rect) {
    if (!m_canvas) return nullptr;
    // Read-back works in device pixels, so the corners go through the current transform and are
    // rounded to the nearest pixel: 15.6 becomes 16.
    auto map = [&](float x, float y, float& mx, float& my) {
        mx = std::floor(x * m_transform.m11 + y * m_transform.m21 + m_transform.dx + 0.5f);
        my = std::floor(x * m_transform.m12 + y * m_transform.m22 + m_transform.dy + 0.5f);
    };
    // Two opposite corners describe the box as long as the transform keeps its sides upright; the
    // minimum and the absolute difference also cover a mirrored one.
    float x0, y0, x1, y1;
    map(float(rect.x), float(rect.y), x0, y0);
    map(float(rect.x) + float(rect.w), float(rect.y) + float(rect.h), x1, y1);
    // One infinite or NaN corner makes the sum not finite, and such a value must not reach the
    // conversion to int.
    if (!std::isfinite(x0 + y0 + x1 + y1)) return nullptr;
    // Read-back ignores clips, so they stay pushed.
    REC2 device{int(std::min(x0, x1)), int(std::min(y0, y1)), int(std::fabs(x1 - x0)),
                int(std::fabs(y1 - y0))};
    auto image = std::make_unique<SImage>();
    if (!ReadPixels(image.get(), &device)) return nullptr;
    return CreateSurfaceOwning(std::move(image));
}

bool SGpu::ReleaseSurface(SSurface* surface) {
    auto found = FindByAddress(m_surfaces, surface);
    // The pointer is compared but not followed, so an unknown or already released surface just
    // gives false.
    if (!surface || found == m_surfaces.end() || found->get() != surface) return false;
    // Moved out first, so the destructor runs on return, when the list no longer has the entry.
    std::unique_ptr<SSurface> released = std::move(*found);
    m_surfaces.erase(found);
    return true;
}

SShader* SGpu::CreateShader(const GUID& classId) {
    return InsertByAddress(m_shaders, std::make_unique<SShader>(this, classId));
}

bool SGpu::ReleaseShader(SShader* shader) {
    auto found = FindByAddress(m_shaders, shader);
    if (!shader || found == m_shaders.end() || found->get() != shader) return false;
    // Chains hold raw pointers. The shader is taken out of each one, its own included, before it
    // is destroyed, or they would point to freed memory.
    for (const auto& other : m_shaders)
        std::erase(other->chain, shader);
    std::unique_ptr<SShader> released = std::move(*found);
    m_shaders.erase(found);
    return true;
}

void SGpu::RestoreSurfacesAndShaders() {
    for (const auto& surface : m_surfaces)
        surface->Upload();
    for (const auto& shader : m_shaders)
        shader->CreateEffect();
}

// The entries stay, so pointers held by callers remain valid for RestoreSurfacesAndShaders.
void SGpu::ReleaseSurfacesAndShaders() {
    for (const auto& shader : m_shaders)
        shader->Release();
    for (const auto& surface : m_surfaces)
        surface->ReleaseBitmap();
}

// After this, the pointers handed out for surfaces and shaders are dead.
void SGpu::DeleteSurfacesAndShaders() {
    m_shaders.clear();
    m_surfaces.clear();
}

void SGpu::DrawSurface(SSurface* surface, const REC2* destination, int mode, const REC2* source,
                       int opacity, bool additive, int angle, const VEC2* pivot, SShader* effect,
                       int target) {
    if (!m_canvas || !surface || !surface->bitmap || !destination) return;
    REC2 block =
        source ? *source : REC2{0, 0, std::max(surface->width, 0), std::max(surface->height, 0)};
    // Empty blocks stop here because the scale divides by these sides.
    if (block.w <= 0 || block.h <= 0) return;
    REC2 place = PlaceSurface(*destination, mode, block.w, block.h);
    if (place.w <= 0 || place.h <= 0) return;
    std::vector<MATRIX3X2F> pushed = SurfaceTransforms(place, block, angle, pivot);
    for (const MATRIX3X2F& matrix : pushed)
        PushTransform(matrix);
    // 255 is full opacity and 128 about 0.5; values outside 0 to 255 are held to the ends.
    float o = std::clamp(float(opacity) / kOpaque, 0.0f, 1.0f);
    if (effect && effect->CountInputs(target) != 0)
        DrawThroughChain(surface, place, block, o, additive, effect, target, pushed);
    else
        m_canvas->DrawBitmap(*surface->bitmap, block.x, block.y, block.w, block.h, o, additive);
    // The early returns all come before the pushes, so the transform stack ends as it began.
    PopTransform(int(pushed.size()));
}

void SGpu::DrawThroughChain(SSurface* surface, const REC2& place, const REC2& block, float opacity,
                            bool additive, SShader* chain, int target,
                            const std::vector<MATRIX3X2F>& pushed) {
    std::vector<SShader*> members;
    // A shader marked chainOnly takes no part itself and only brings its list.
    if (!chain->chainOnly) members.push_back(chain);
    members.insert(members.end(), chain->chain.begin(), chain->chain.end());
    int textureSize = GetPowerOfTwoSize(surface->width, surface->height, kTextureSizeLimit);
    std::shared_ptr<const EFFECT_IMAGE> input = surface->GetEffectImage();
    bool first = true;
    for (SShader* member : members) {
        // A skipped member leaves input and first as they are, so the next one works on the last
        // output made.
        if (!member->effect || !member->AppliesTo(target)) continue;
        IShader& effect = *member->effect;
        effect.SetInput(0, input);
        // Opacity goes into the effect here, which is why its bitmap is drawn below with 1: it
        // would count twice otherwise.
        effect.SetValue(0, opacity);
        if (member->sizeDependent)
            member->SetAspect(first ? 1.0f : float(textureSize) / float(surface->width),
                              first ? 1.0f : float(textureSize) / float(surface->height),
                              float(place.w) / float(place.h));
        SSurface* backdrop = nullptr;
        if (member->needsBackdrop) {
            // The place is in the coordinates from before the pushes, so they are undone for the
            // capture and then put back in the same order. The backdrop includes what earlier
            // members have drawn.
            PopTransform(int(pushed.size()));
            backdrop = CaptureSurface(place);
            for (const MATRIX3X2F& matrix : pushed)
                PushTransform(matrix);
            effect.SetInput(1, backdrop);
        }
        // The output sits where the surface does: its block at the origin.
        MATRIX3X2F scene = MATRIX3X2F::Translation(-float(block.x), -float(block.y)) * m_transform;
        std::shared_ptr<const EFFECT_IMAGE> output = effect.Render(scene);
        // Without an output nothing is drawn, and the next member gets a null input.
        const platform::Bitmap* bitmap = output ? effect.ToBitmap(*output) : nullptr;
        if (bitmap) m_canvas->DrawBitmap(*bitmap, block.x, block.y, block.w, block.h, 1, additive);
        if (backdrop) {
            // The effect lets go of the backdrop before the surface behind it is destroyed.
            effect.SetInput(1, std::shared_ptr<const EFFECT_IMAGE>());
            ReleaseSurface(backdrop);
        }
        input = output;
        first = false;
    }
    for (SShader* member : chain->effect ? std::vector<SShader*>{chain} : members)
        if (member->effect) member->effect->SetInput(0, std::shared_ptr<const EFFECT_IMAGE>());
}

void SGpu::DrawSurfaceAt(SSurface* surface, int x, int y, const REC2* source, int opacity,
                         SShader* effect, int target) {
    if (!surface) return;
    // The destination has the size of the block, so the stretch mode draws it unscaled.
    REC2 destination{x, y, source ? source->w : std::max(surface->width, 0),
                     source ? source->h : std::max(surface->height, 0)};
    DrawSurface(surface, &destination, kPlaceStretch, source, opacity, /*additive=*/false,
                /*angle=*/0, nullptr, effect, target);
}

void SGpu::DrawImage(SImage* image) {
    if (!m_canvas || !image || !image->pixels) return;
    // A temporary surface outside the list; it ends with this call and needs no ReleaseSurface.
    SSurface surface(this, image, /*ownsImage=*/false, /*copy=*/false);
    REC2 whole{0, 0, image->width, image->height};
    DrawSurface(&surface, &whole, kPlaceStretch, &whole, int(kOpaque), /*additive=*/false,
                /*angle=*/0, nullptr, nullptr, kAnyTarget);
}
