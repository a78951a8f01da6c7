#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/geometry/MATRIX3X2F.h"
#include "core/io/Forward.h"
#include "core/threads/CRITICAL_LOCK.h"
#include "graphics/Forward.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"

class SGui;

namespace platform {
class SwapChain;
class TextLayout;
} // namespace platform

// The drawing context of one window or one off-screen picture. Coordinates are
// integer pixels, colours 0xAABBGGRR with an alpha byte of 0 or 255 both opaque.
// Drawing happens between BeginDraw and EndDraw on the thread that holds the
// context's drawing lock; without device resources every operation does nothing.
// A window context shows its picture in the window at the end of each frame.
class SGpu {
public:
    static constexpr int kModeNone = 0;
    static constexpr int kModeWindow = 1;
    static constexpr int kModeOffscreen = 2;
    // Clear with this colour leaves the target transparent.
    static constexpr uint32_t kTransparent = 0xFF000000;

    // Placements of DrawSurface: the source at its natural size in one of nine
    // places of the destination, stretched over it, or fitted into it keeping
    // its proportions (kPlaceFit never enlarges it along its longer side).
    static constexpr int kPlaceTopLeft = 0;
    static constexpr int kPlaceTop = 1;
    static constexpr int kPlaceTopRight = 2;
    static constexpr int kPlaceLeft = 3;
    static constexpr int kPlaceRight = 4;
    static constexpr int kPlaceBottomLeft = 5;
    static constexpr int kPlaceBottom = 6;
    static constexpr int kPlaceBottomRight = 7;
    static constexpr int kPlaceCentre = 8;
    static constexpr int kPlaceStretch = 9; // as is any mode without a placement of its own
    static constexpr int kPlaceFit = 11;
    static constexpr int kPlaceFill = 12;
    // A target index that takes every effect of a chain.
    static constexpr int kAnyTarget = -1;

    SGpu();
    virtual ~SGpu();
    SGpu(const SGpu&) = delete;
    SGpu& operator=(const SGpu&) = delete;

    // Life of the context.
    // An off-screen picture of that size; false, the context unchanged, for a
    // side below 1 or past the canvas limit.
    bool InitOffscreen(int width, int height);
    // Draws into the window's client area; the owner is the top-level window
    // that holds the context. A context that cannot start draws nothing until a
    // later frame succeeds.
    void InitWindow(SGui* owner, HWND window);
    // Back to no target, forgetting the font, the owner and the size.
    void Reset();
    bool CreateDeviceResources();
    void ReleaseDeviceResources();
    // Follows the window's new size; the next frame starts on a clear picture.
    void OnResize();

    // Frames. BeginDraw takes the drawing lock and keeps it when it answers true;
    // EndDraw gives it back.
    bool BeginDraw();
    bool EndDraw();

    // Colour, transforms and clips.
    // The canvas with the brush set to the colour, for drawing on it directly;
    // null without device resources.
    platform::Canvas* GetBrush(uint32_t color);
    void Clear(uint32_t color);
    void PushTranslate(int x, int y);
    void PushScaleXY(float sx, float sy);
    void PushScale(float s);
    void PopTransform(int count);
    // The newest transform moves a point first.
    void UpdateTransform();
    void PushClip(const REC2& rect);
    void PopClip();
    void ClearClips();

    // Shapes; width is the stroke width in pixels.
    // Between the pixel centres of both ends.
    void DrawLine(int x0, int y0, int x1, int y1, uint32_t color, float width);
    void DrawLinePoints(VEC2 a, VEC2 b, uint32_t color, float width);
    // Round dots one width across, two widths apart.
    void DrawDashedLine(int x0, int y0, int x1, int y1, uint32_t color, float width);
    // Dashes of three widths, gaps of five, round dash ends.
    void DrawDottedLine(int x0, int y0, int x1, int y1, uint32_t color, float width);
    // Width 1: through the pixel centres of the edge pixels; other widths: along
    // the rectangle's outer edges.
    void DrawRect(const REC2& rect, uint32_t color, float width);
    void DrawDashedRect(const REC2& rect, uint32_t color, float width);
    void DrawDottedRect(const REC2& rect, uint32_t color, float width);
    void DrawRoundRect(const REC2& rect, int radiusX, int radiusY, uint32_t color, float width);
    void DrawTriangle(const VEC2 points[3], uint32_t color, float width);
    void DrawDiamond(VEC2 centre, int radius, uint32_t color, float width);
    void DrawCross(const REC2& rect, uint32_t color, float width);
    // The outline of the ellipse through the pixel centres around the centre pixel.
    void DrawEllipse(VEC2 centre, int radiusX, int radiusY, uint32_t color, float width);
    // A smooth curve shaped by four points, from the first to the last.
    void DrawSpline(const VEC2 points[4], uint32_t color, float width);
    void FillRect(const REC2& rect, uint32_t color);
    void FillRoundRect(const REC2& rect, int radiusX, int radiusY, uint32_t color);
    // Nothing for fewer than 2 points.
    void FillPolygon(const VEC2* points, int count, uint32_t color);
    // Nothing when the points turn the wrong way.
    void FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, uint32_t color);
    // An angle of 0 points down the screen, pi / 2 right.
    void FillArrowHead(int x, int y, int length, float angle, uint32_t color);
    // Diagonal lines 8 pixels apart; nothing for null.
    void FillHatch(const REC2* rect, uint32_t color);

    // The target's pixels, or those in the rectangle, as a straight R, G, B, A image.
    bool ReadPixels(SImage* image, const REC2* rect);

    // Surfaces. The context owns those it makes until ReleaseSurface or Reset.
    // Each is null without device resources and, but for the resource and
    // stream forms, without an image with pixels. A surface whose upload fails
    // is made all the same and draws nothing.
    // Takes the image over, also when it gives null.
    SSurface* CreateSurfaceOwning(std::unique_ptr<SImage> image);
    // Refers to the image, which must outlive the surface.
    SSurface* CreateSurface(SImage* image);
    SSurface* CreateSurfaceCopy(SImage* image);
    // The program's PNG resource of that number; null for 0.
    SSurface* CreateSurfaceFromResource(int id);
    // The image from the stream's position to its end; null when it does not
    // decode.
    SSurface* LoadSurface(SStream* stream);
    // What is drawn in the rectangle (under the current transform), straight.
    SSurface* CaptureSurface(const REC2& rect);
    // False, destroying nothing, for a surface the context does not hold.
    bool ReleaseSurface(SSurface* surface);
    int GetSurfaceCount() const { return int(m_surfaces.size()); }

    // Effects. The context owns the shaders it makes until ReleaseShader or
    // Reset.
    SShader* CreateShader(const GUID& classId);
    // Takes the shader out of every chain first. False, destroying nothing, for
    // a shader the context does not hold.
    bool ReleaseShader(SShader* shader);

    // Draws the source block of the surface (the whole surface without one)
    // placed into the destination by the mode, at opacity 0-255, over or added
    // to the target, turned by angle degrees (clockwise) about the pivot (in
    // source pixels from the block's corner; its corner without one), through
    // the effect's members that apply to the target.
    void DrawSurface(SSurface* surface, const REC2* destination, int mode, const REC2* source,
                     int opacity, bool additive, int angle, const VEC2* pivot, SShader* effect,
                     int target);
    // At its natural size with its top-left corner at x, y.
    void DrawSurfaceAt(SSurface* surface, int x, int y, const REC2* source, int opacity,
                       SShader* effect, int target);
    // The whole image at its natural size at the origin.
    void DrawImage(SImage* image);

    // Text with the current font; flags as SFont's. length: UTF-16 units of the
    // widened text, -1 to its end; a length past the end stops there.
    bool DrawText(const char* text, const REC2& rect, uint32_t color, int flags, int length);
    bool DrawTextW(const char16_t* text, const REC2& rect, uint32_t color, int flags, int length);
    // count bullets.
    void DrawMaskedText(const REC2& rect, uint32_t color, int flags, int count);
    // The first character as a white shape outlined in black, its top at y; false
    // when it has no outline (a blank).
    bool DrawGlyph(const char16_t* text, int x, int y, int outlineWidth);
    // Justified grey paragraphs in columns at the bottom of the box; the block's
    // rectangle. With a limit (the visible part), the block is centred in it.
    REC2 DrawFormattedText(const char* text, const REC2& box, const REC2* limit);
    REC2 MeasureTextBox(const char* text, const REC2& box, int flags, int length);
    // Wrapped to the box.
    REC2 MeasureText(const char16_t* text, const REC2& box);

    int GetMode() const { return m_mode; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    SGui* GetOwner() const { return m_owner; }
    HWND GetOwnerWindow() const { return m_ownerWindow; }
    const MATRIX3X2F& GetTransform() const { return m_transform; }
    bool HasDeviceResources() const { return m_canvas != nullptr; }

    // The font text is drawn with; not owned, set by the caller.
    SFont* font = nullptr;

private:
    struct CLIP {
        REC2 rect;
        MATRIX3X2F transform; // current when the clip was pushed
    };

    void PushTransform(const MATRIX3X2F& matrix);
    // Surfaces and shaders follow the device resources: made again, dropped,
    // destroyed with the context.
    void RestoreSurfacesAndShaders();
    void ReleaseSurfacesAndShaders();
    void DeleteSurfacesAndShaders();
    SSurface* AddSurface(std::unique_ptr<SSurface> surface);
    // Draws the block through each member of the chain that applies, each
    // reading the one before; the surface's transforms are pushed.
    void DrawThroughChain(SSurface* surface, const REC2& place, const REC2& block, float opacity,
                          bool additive, SShader* chain, int target,
                          const std::vector<MATRIX3X2F>& pushed);
    void DrawStrokedLine(int x0, int y0, int x1, int y1, uint32_t color, float width,
                         const platform::STROKESTYLE& stroke);
    // Lines along the edge pixels of the rectangle.
    void DrawEdgeLines(const REC2& rect, uint32_t color, float width,
                       const platform::STROKESTYLE& stroke);
    void DrawOutlinedRect(const REC2& rect, int radiusX, int radiusY, uint32_t color, float width);
    // The current font's layout of the text in the rectangle; null without a
    // canvas or a font.
    platform::TextLayout* PrepareText(const char16_t* text, int length, const REC2& rect);

    CRITICAL_LOCK m_drawLock;
    // Frames begun and not ended, and the thread that holds the lock for them.
    std::atomic<int> m_frames{0};
    std::atomic<uint32_t> m_frameThread{0};
    int m_mode = kModeNone;
    int m_width = 0;
    int m_height = 0;
    SGui* m_owner = nullptr;
    HWND m_ownerWindow = nullptr;
    platform::STROKESTYLE m_solidStroke;
    platform::STROKESTYLE m_dotStroke;
    platform::STROKESTYLE m_dashStroke;
    platform::STROKESTYLE m_outlineStroke;
    std::unique_ptr<platform::SwapChain> m_swapChain;
    std::unique_ptr<platform::Canvas> m_canvas;
    std::vector<CLIP> m_clips;
    MATRIX3X2F m_transform;
    std::vector<MATRIX3X2F> m_transforms; // oldest first
    // Sorted by address.
    std::vector<std::unique_ptr<SSurface>> m_surfaces;
    std::vector<std::unique_ptr<SShader>> m_shaders;
};
