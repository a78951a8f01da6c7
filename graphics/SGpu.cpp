/*
 * Keeps a canvas in memory for a window or an off-screen picture and runs the frames drawn on it.
 * BeginDraw takes the drawing lock, makes a missing canvas and starts without transforms; EndDraw
 * presents a window's canvas through the swap chain and gives the lock back. Pushed transforms are
 * multiplied into one matrix set on the canvas, and the clip list mirrors the canvas's own clip
 * stack. Code that replaces the canvas must therefore set the matrix again and empty the clip
 * list.
 */
#include "graphics/SGpu.h"

#include <algorithm>
#include <climits>

#include "graphics/ParallelRows.h"
#include "graphics/SGpuApp.h"
#include "graphics/SImage.h"
#include "graphics/SShader.h"
#include "graphics/SSurface.h"
#include "platform/SwapChain.h"
#include "platform/Threads.h"
#include "platform/WindowPosition.h"

namespace {

constexpr uint8_t kOpaqueByte = 255;

struct COLORF {
    float red;
    float green;
    float blue;
    float alpha;
};

// An alpha byte of 0 draws as opaque as 255.
COLORF ToColorF(uint32_t color) {
    // Red sits in the lowest byte: 0x800000FF becomes red 1, green 0, blue 0 and alpha 128 / 255,
    // about 0.5.
    uint32_t alpha = color >> 24;
    return {float(color & 0xFF) / 255, float((color >> 8) & 0xFF) / 255,
            float((color >> 16) & 0xFF) / 255,
            alpha == 0 || alpha == 0xFF ? 1 : float(alpha) / 255};
}

// A side of a canvas whose pixels also fit an image's 32-bit byte count.
bool IsCanvasSize(int width, int height) {
    // Widening the width first keeps the product from overflowing int before it is compared.
    return width >= 1 && height >= 1 && width <= platform::Canvas::kMaxSide &&
           height <= platform::Canvas::kMaxSide && int64_t(width) * height * 4 <= INT_MAX;
}

// A premultiplied channel back to straight, rounded.
uint8_t Unpremultiply(uint8_t channel, uint8_t alpha) {
    // Half of alpha rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128. The
    // cap catches a channel above its alpha; alpha must not be 0.
    return uint8_t(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

// A canvas pixel (premultiplied B, G, R, A) into an image's straight R, G, B, A.
void UnpremultiplyPixel(const uint8_t* from, uint8_t* to) {
    uint8_t alpha = from[3];
    if (alpha == 0) {
        to[0] = to[1] = to[2] = to[3] = 0;
    } else if (alpha == kOpaqueByte) {
        // Unpremultiplying by a whole alpha changes nothing: spare the divisions.
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        to[3] = alpha;
    } else {
        to[0] = Unpremultiply(from[2], alpha);
        to[1] = Unpremultiply(from[1], alpha);
        to[2] = Unpremultiply(from[0], alpha);
        to[3] = alpha;
    }
}

} // namespace

SGpu::SGpu() = default;

SGpu::~SGpu() {
    Reset();
}

bool SGpu::InitOffscreen(int width, int height) {
    if (!IsCanvasSize(width, height)) return false;
    // Comes after the size check, so a refused size leaves the old picture alone. The mode must be
    // set before CreateDeviceResources, which refuses kModeNone.
    Reset();
    m_mode = kModeOffscreen;
    m_width = width;
    m_height = height;
    if (CreateDeviceResources()) return true;
    Reset();
    return false;
}

void SGpu::InitWindow(SGui* owner, HWND window) {
    Reset();
    m_mode = kModeWindow;
    int width = 0, height = 0;
    platform::GetClientSize(window, width, height);
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_owner = owner;
    m_ownerWindow = window;
    if (!CreateDeviceResources()) Reset();
}

void SGpu::Reset() {
    ReleaseDeviceResources();
    DeleteSurfacesAndShaders();
    m_transforms.clear();
    m_transform = {};
    font = nullptr;
    m_owner = nullptr;
    m_ownerWindow = nullptr;
    m_width = m_height = 0;
    m_solidStroke = m_dotStroke = m_dashStroke = m_outlineStroke = {};
    m_mode = kModeNone;
}

// Returns at once when a canvas exists, so BeginDraw can call it for each frame. A failure leaves
// neither canvas nor swap chain but keeps the mode, so a later call can try again.
bool SGpu::CreateDeviceResources() {
    if (m_canvas) return true;
    if (m_mode == kModeNone || !GpuApp) return false;
    m_solidStroke = GpuApp->solidStroke;
    m_dotStroke = GpuApp->dotStroke;
    m_dashStroke = GpuApp->dashStroke;
    m_outlineStroke = GpuApp->outlineStroke;
    int width = m_width, height = m_height;
    if (m_mode == kModeWindow) {
        // The device is never lost: a window without a screen window stays without.
        m_swapChain = GpuApp->CreateSwapChain(m_ownerWindow);
        if (!m_swapChain) return false;
        width = m_swapChain->GetWidth();
        height = m_swapChain->GetHeight();
    }
    m_canvas = GpuApp->CreateDeviceContext(width, height);
    if (!m_canvas) {
        ReleaseDeviceResources();
        return false;
    }
    m_canvas->SetColor(0, 0, 0, 1);
    // The new canvas has not seen the transforms pushed so far.
    UpdateTransform();
    RestoreSurfacesAndShaders();
    return true;
}

void SGpu::ReleaseDeviceResources() {
    ReleaseSurfacesAndShaders();
    // With the canvas gone first, ClearClips only forgets the clips. Pushed transforms stay in the
    // list for the next canvas.
    m_canvas.reset();
    m_swapChain.reset();
    ClearClips();
}

void SGpu::OnResize() {
    if (m_mode != kModeWindow || !m_canvas) return;
    int width = 0, height = 0;
    platform::GetClientSize(m_ownerWindow, width, height);
    m_width = width;
    m_height = height;
    ClearClips();
    m_canvas.reset();
    // Resize must run first, since the canvas takes the size the swap chain reports afterwards. If
    // either step fails both are dropped, and the next BeginDraw tries to make them again.
    if (m_swapChain->Resize(width, height) && GpuApp)
        m_canvas = GpuApp->CreateDeviceContext(m_swapChain->GetWidth(), m_swapChain->GetHeight());
    if (!m_canvas) {
        ReleaseDeviceResources();
        return;
    }
    UpdateTransform();
}

bool SGpu::BeginDraw() {
    m_drawLock.Enter();
    if (!CreateDeviceResources()) {
        // EndDraw gives back only counted frames, so a frame that fails here must release the lock
        // itself.
        m_drawLock.Leave();
        return false;
    }
    if (m_frames++ == 0) m_frameThread = GetCurrentThreadId();
    m_transforms.clear();
    UpdateTransform();
    return true;
}

bool SGpu::EndDraw() {
    // Tells only whether there was a canvas to finish; a frame that lost its canvas midway answers
    // false but still gives the lock back below.
    bool ended = m_canvas != nullptr;
    if (ended && m_mode == kModeWindow) m_swapChain->Present(*m_canvas);
    // Only a frame this thread began gives the lock back.
    if (m_frames > 0 && m_frameThread == GetCurrentThreadId()) {
        // The count drops while the lock is still held: after Leave, another thread's BeginDraw
        // could find it above 0 and not record itself as the frame's thread.
        m_frames--;
        m_drawLock.Leave();
    }
    return ended;
}

// The canvas stays owned by the context and is replaced on a resize, so the pointer should not be
// kept. The next GetBrush changes the colour for earlier holders too.
platform::Canvas* SGpu::GetBrush(uint32_t color) {
    if (!m_canvas) return nullptr;
    COLORF brush = ToColorF(color);
    m_canvas->SetColor(brush.red, brush.green, brush.blue, brush.alpha);
    return m_canvas.get();
}

void SGpu::Clear(uint32_t color) {
    if (!m_canvas) return;
    // Tested before ToColorF, which would make this value opaque black. Opaque black is still
    // reached with colour 0, whose alpha byte counts as opaque.
    if (color == kTransparent) {
        m_canvas->Clear(0, 0, 0, 0);
        return;
    }
    COLORF clear = ToColorF(color);
    m_canvas->Clear(clear.red, clear.green, clear.blue, clear.alpha);
}

void SGpu::PushTransform(const MATRIX3X2F& matrix) {
    m_transforms.push_back(matrix);
    UpdateTransform();
}

void SGpu::PushTranslate(int x, int y) {
    PushTransform(MATRIX3X2F::Translation(float(x), float(y)));
}

void SGpu::PushScaleXY(float sx, float sy) {
    PushTransform(MATRIX3X2F::Scale(sx, sy));
}

void SGpu::PushScale(float s) {
    PushTransform(MATRIX3X2F::Scale(s, s));
}

void SGpu::PopTransform(int count) {
    if (count <= 0 || m_transforms.empty()) return;
    // Popping more than was pushed empties the list: a count of 5 on 2 matrices removes 2.
    m_transforms.resize(m_transforms.size() - std::min(size_t(count), m_transforms.size()));
    UpdateTransform();
}

void SGpu::UpdateTransform() {
    m_transform = {};
    // Multiplies from newest to oldest: after a push of translate (10, 0) and then scale 2, the
    // point (3, 0) is scaled to (6, 0) and then moved to (16, 0).
    for (auto matrix = m_transforms.rbegin(); matrix != m_transforms.rend(); ++matrix)
        m_transform = m_transform * *matrix;
    if (m_canvas)
        m_canvas->SetTransform(m_transform.m11, m_transform.m12, m_transform.m21, m_transform.m22,
                               m_transform.dx, m_transform.dy);
}

void SGpu::PushClip(const REC2& rect) {
    if (!m_canvas) return;
    // The transform is stored with the rectangle because later pushes and pops change m_transform.
    m_clips.push_back({rect, m_transform});
    m_canvas->PushClip(float(rect.x), float(rect.y), float(rect.x) + float(rect.w),
                       float(rect.y) + float(rect.h));
}

void SGpu::PopClip() {
    if (!m_canvas || m_clips.empty()) return;
    m_canvas->PopClip();
    m_clips.pop_back();
}

void SGpu::ClearClips() {
    for (; !m_clips.empty(); m_clips.pop_back())
        if (m_canvas) m_canvas->PopClip();
}

bool SGpu::ReadPixels(SImage* image, const REC2* rect) {
    if (!image || !m_canvas) return false;
    int64_t x = 0, y = 0, width = m_canvas->GetWidth(), height = m_canvas->GetHeight();
    if (rect) {
        x = rect->x;
        y = rect->y;
        width = rect->w;
        height = rect->h;
        // The width must shrink before x is set to 0: x -5 with width 20 becomes x 0 with width
        // 15.
        if (x < 0) width += x, x = 0;
        if (y < 0) height += y, y = 0;
        // On a canvas 100 wide, x 90 with width 20 leaves 10; x 100 or more leaves nothing and the
        // call fails with the image untouched.
        width = std::min(width, m_canvas->GetWidth() - x);
        height = std::min(height, m_canvas->GetHeight() - y);
    }
    if (width < 1 || height < 1) return false;
    // A preview reads every frame into the same image: its buffer serves again.
    bool sameSize = image->pixels && image->width == width && image->height == height &&
                    image->kind == SImage::kKindAlpha;
    if (!sameSize && !image->Create(int(width), int(height), SImage::kKindAlpha)) return false;
    const uint8_t* pixels = m_canvas->GetPixels();
    int stride = m_canvas->GetStride();
    // Bands of rows can run side by side, as each row writes only its own part of the image.
    ParallelRows(int(height), int(width), 0, [&](int first, int end) {
        for (int row = first; row < end; row++) {
            const uint8_t* from = pixels + (y + row) * stride + x * 4;
            uint8_t* to = image->pixels.get() + size_t(row) * image->stride;
            for (int column = 0; column < width; column++, from += 4, to += 4)
                UnpremultiplyPixel(from, to);
        }
    });
    return true;
}
