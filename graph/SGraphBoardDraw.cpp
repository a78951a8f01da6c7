#include <algorithm>
#include <cstdint>
#include <utility>

#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphSection.h"
#include "graph/SGuiGraph.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"

namespace {

constexpr int kImageMargin = 8;
constexpr int kTileSide = 8192;
constexpr int kMaxImageSide = 32767;
constexpr int64_t kMaxImagePixels = int64_t(1) << 28;
constexpr int kLinkCullMargin = 10;
constexpr uint32_t kLensBackground = 0x1E1E1E;
constexpr uint32_t kLensFrame = 0xF8F8F8;
constexpr int kLensGap = 8;

} // namespace

VEC2 SGraphBoard::GetDrawOrigin() const {
    if (renderMode) return VEC2{renderX, renderY};
    if (IsSectionsMode()) return VEC2{scrollX, -view->scroll.y};
    return VEC2{scrollX, scrollY};
}

REC2 SGraphBoard::GetVisibleRect() const {
    return cullsKnown ? visibleRect : MeasureVisibleRect();
}

REC2 SGraphBoard::GetLinkCullRect() const {
    return cullsKnown ? linkCullRect : MeasureLinkCullRect();
}

REC2 SGraphBoard::MeasureVisibleRect() const {
    REC2 client = view ? view->GetViewRect() : REC2{};
    float zoom = view ? view->zoom : 1.0f;
    VEC2 corner = ScreenToBoard(client.x, client.y);
    return REC2{corner.x, corner.y, int(client.w / zoom), int(client.h / zoom)};
}

REC2 SGraphBoard::MeasureLinkCullRect() const {
    if (!view) return REC2{};
    REC2 cull = view->GetViewRect();
    cull.Inflate(kLinkCullMargin);
    if (view->HasOption(SGuiGraph::kOptionSections)) return cull;
    const float zoom = view->zoom;
    return REC2{int(cull.x / zoom), int(cull.y / zoom), int(cull.w / zoom), int(cull.h / zoom)};
}

void SGraphBoard::DrawSectionPass(SGpu* gpu, int firstX, bool header, const REC2* clip,
                                  bool always) {
    for (int i = 0, x = firstX; i < sections.GetCount();
         x += sections[i]->width + SGraphSection::kGap, i++)
        sections[i]->Draw(gpu, i, x, header, clip, always);
}

void SGraphBoard::DrawBoxes(SGpu* gpu, bool noCull, bool curved) {
    visibleRect = MeasureVisibleRect();
    linkCullRect = MeasureLinkCullRect();
    cullsKnown = true;
    for (int i = 0; i < boxes.GetCount(); i++)
        boxes[i]->DrawLinks(gpu, noCull, curved);
    for (int i = 0; i < boxes.GetCount(); i++)
        boxes[i]->Paint(gpu, noCull);
    cullsKnown = false;
}

void SGraphBoard::Draw(SGpu* gpu) {
    if (!gpu) return;
    DrawBackground(gpu);
    DrawSectionPass(gpu, scrollX, /*header=*/false, nullptr, /*always=*/false);
    DrawBoxes(gpu, /*noCull=*/false, /*curved=*/true);
    DrawSectionPass(gpu, scrollX, /*header=*/true, nullptr, /*always=*/false);
}

void SGraphBoard::DrawOverview(SGpu* gpu) {
    if (!gpu) return;
    // The view's scale shrinks the board: every column shows.
    DrawBackground(gpu);
    DrawSectionPass(gpu, scrollX, /*header=*/false, nullptr, /*always=*/true);
    DrawBoxes(gpu, /*noCull=*/true, /*curved=*/false);
    DrawSectionPass(gpu, scrollX, /*header=*/true, nullptr, /*always=*/true);
}

void SGraphBoard::DrawOverviewLens(SGpu* gpu) {
    if (!gpu || !view) return;
    const REC2 client = view->GetViewRect();
    const float scale = view->fitZoom;
    const REC2& strip = view->fitBounds;
    const int clientBottom = client.y + client.h;
    const int bottom = std::min(int(float(strip.y + strip.h) * scale), clientBottom);
    const REC2 below{client.x, bottom, client.w, clientBottom - bottom};
    gpu->FillRect(below, kLensBackground);
    const int lensX = view->fitPointer.x;
    if (lensX >= client.x && lensX < client.x + client.w) {
        const int width = int(float(client.w) * scale);
        gpu->DrawRect(REC2{lensX - width / 2, client.y, width, bottom - client.y}, kLensFrame,
                      1.0f);
    }
    if (scale <= 0) return;
    gpu->PushClip(below);
    gpu->PushTranslate(client.w / 2 - int(float(lensX) / scale),
                       bottom - strip.y + kLensGap);
    DrawBoxes(gpu, /*noCull=*/true, /*curved=*/false);
    gpu->PopTransform(1);
    gpu->PopClip();
}

bool SGraphBoard::GetRenderFrame(VEC2& size, VEC2& origin) {
    REC2 bounds = GetBoxesBounds(boxes);
    int64_t width, height;
    if (sections.GetCount() > 0) {
        width = std::max<int64_t>(int64_t(bounds.x) + bounds.w, GetSectionsWidth()) + kImageMargin;
        height = GetSectionsHeight(bounds);
        origin = VEC2{kImageMargin, SGraphSection::kHeaderBand - bounds.y};
    } else if (IsSectionsMode()) {
        width = int64_t(bounds.w) + 2 * kImageMargin;
        height = int64_t(bounds.y) + bounds.h + kImageMargin;
        origin = VEC2{kImageMargin - bounds.x, scrollY};
    } else {
        width = int64_t(bounds.w) + 2 * kImageMargin;
        height = int64_t(bounds.h) + 2 * kImageMargin;
        origin = VEC2{kImageMargin - bounds.x, kImageMargin - bounds.y};
    }
    // A hostile board must not make the renderer ask for gigabytes.
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
        width * height > kMaxImagePixels)
        return false;
    size = VEC2{int(width), int(height)};
    return true;
}

bool SGraphBoard::RenderTiles(std::vector<std::unique_ptr<SImage>>* out, uint32_t background) {
    VEC2 size;
    return out && RenderTileGrid(*out, background, size);
}

bool SGraphBoard::RenderTileGrid(std::vector<std::unique_ptr<SImage>>& out, uint32_t background,
                                 VEC2& size) {
    VEC2 origin;
    if (!GetRenderFrame(size, origin)) return false;
    uint32_t clearColor =
        background == SGpu::kTransparent && view ? view->backgroundColor : background;
    renderMode = true;
    bool ok = true;
    for (int top = 0; ok && top < size.y; top += kTileSide) {
        for (int left = 0; ok && left < size.x; left += kTileSide) {
            renderX = origin.x - left;
            renderY = origin.y - top;
            SGpu gpu;
            auto image = std::make_unique<SImage>();
            ok = gpu.InitOffscreen(std::min(kTileSide, size.x - left),
                                   std::min(kTileSide, size.y - top)) &&
                 gpu.BeginDraw();
            if (!ok) break;
            gpu.Clear(clearColor);
            if (view) gpu.font = view->GetTextFont();
            // Section columns are placed in view rows: lower tiles look further down.
            const REC2 columns{0, 0, gpu.GetWidth(), size.y};
            gpu.PushTranslate(0, -top);
            DrawSectionPass(&gpu, kImageMargin - left, /*header=*/false, &columns, false);
            gpu.PopTransform(1);
            DrawBoxes(&gpu, /*noCull=*/true, /*curved=*/true);
            gpu.PushTranslate(0, -top);
            DrawSectionPass(&gpu, kImageMargin - left, /*header=*/true, &columns, false);
            gpu.PopTransform(1);
            ok = gpu.EndDraw() && gpu.ReadPixels(image.get(), nullptr);
            if (ok) out.push_back(std::move(image));
        }
    }
    renderMode = false;
    if (!ok) out.clear();
    return ok;
}

bool SGraphBoard::RenderImage(SImage& image, uint32_t background) {
    std::vector<std::unique_ptr<SImage>> tiles;
    VEC2 size;
    if (!RenderTileGrid(tiles, background, size) || tiles.empty()) return false;
    if (!image.Create(size.x, size.y, SImage::kKindAlpha)) return false;
    int columns = (size.x + kTileSide - 1) / kTileSide;
    for (size_t i = 0; i < tiles.size(); i++) {
        int column = int(i) % columns, row = int(i) / columns;
        if (!image.Blit(column * kTileSide, row * kTileSide, tiles[i].get(), 0, 0, -1, -1)) {
            image.Free();
            return false;
        }
    }
    return true;
}
