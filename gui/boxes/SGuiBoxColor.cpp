/*
 * Runs the colour picker, which holds its colour twice: packed, with red in the low byte and alpha
 * in the high one, and as hue, saturation and value. Picks on the strip or the square set the
 * latter and pass the resulting colour to SetColor without recomputing them; edits in the rows
 * pass a new packed colour and have them recomputed. SetColor stores the colour, then redraws the
 * square's image and rewrites the rows and the colour sample. The strip's image does not depend on
 * the colour and is drawn once, in InitColorBox.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry/Color.h"
#include "graphics/SGpu.h"
#include "gui/boxes/SGuiBox.h"
#include "gui/core/ControlFactory.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"

namespace {

constexpr int kMaxByte = 255;
constexpr int kMaxHue = 359;
constexpr int kHueCircle = 360;
constexpr int kHueSector = 60;
constexpr int kHueSectors = 6;
constexpr uint32_t kStripBackground = 0x3C3C3C;
constexpr int kStripLeft = 11;
constexpr int kStripRight = 29;
constexpr int kArrowInset = 8;
constexpr int kArrowLength = 10;
constexpr uint32_t kMarkColor = 0xF8F8F8;
constexpr uint32_t kRingDark = 0x080808;
constexpr int kInnerRing = 5;
constexpr int kOuterRing = 6;
constexpr float kInnerRingWidth = 2;
constexpr float kOuterRingWidth = 1;
constexpr int kValueColumnWidth = 130;
constexpr uint32_t kAlphaMask = 0xFF000000;
constexpr uint32_t kRgbMask = 0x00FFFFFF;
constexpr int kHexDigits = 6;
constexpr int kHexDigitsAlpha = 8;
constexpr int kByteDefault = 0;
constexpr int kAlphaDefault = 255;

// Hue needs the bits from 16 up because it runs to 359, past one byte. Nothing is masked, so
// saturation and value must lie in 0 to 255: hue 120 with both at 255 gives 0x78FFFF.
uint32_t PackHsv(int hue, int saturation, int value) {
    return uint32_t(hue) << 16 | uint32_t(saturation) << 8 | uint32_t(value);
}

// The hue of a row of the strip, 359 at the top to 0 at the bottom.
int HueOfRow(int y) {
    // Dividing by 255 rather than 256 lets the last row reach hue 0. Row 128 gives 128 / 255 * 359
    // = 180.2, cut to 180, so hue 179.
    return kMaxHue - int(float(y) / kMaxByte * kMaxHue);
}

void PutRgb(SImage& image, int x, int y, uint32_t color) {
    // Does not check bounds, so x and y must lie inside the image. The fourth byte is left alone,
    // which keeps the alpha of 255 set by AllocateOpaque.
    uint8_t* pixel = image.pixels.get() + y * image.stride + x * 4;
    pixel[0] = uint8_t(color);
    pixel[1] = uint8_t(color >> 8);
    pixel[2] = uint8_t(color >> 16);
}

// An image of the size whose colour bytes are 0 and alpha bytes 255.
bool AllocateOpaque(SImage& image, int width, int height) {
    if (!image.Create(width, height, SImage::kKindOpaque)) return false;
    for (int i = 0; i < image.pixelCount; i++)
        image.pixels[size_t(i) * 4 + 3] = kMaxByte;
    return true;
}

} // namespace

// The hue strip and the saturation/value square: they draw the box's pictures and
// pick with the left button, following the mouse while it is held.
class SGuiBox::_SHue : public SGuiBase {
public:
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;
    void PickHue(int y);

    // Not owned. Null until InitColorBox sets it; until then the control draws nothing and ignores
    // picks.
    SGuiBox* box = nullptr;
};

class SGuiBox::_SGrid : public SGuiBase {
public:
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;
    void PickColor(int x, int y);

    SGuiBox* box = nullptr;
};

std::unique_ptr<SGuiBase> SGuiBox::CreateControl(uint32_t type, uint32_t controlId, SJsonObj*) {
    // The new control does not know its box yet; InitColorBox links the two after BindControls has
    // found the control by name.
    if (type != kTypeUser) return nullptr;
    if (controlId == kHueId) return std::make_unique<_SHue>();
    if (controlId == kGridId) return std::make_unique<_SGrid>();
    return nullptr;
}

// Runs after BindControls, whose pointers it uses. Both withoutAlpha and color must be set before
// Setup, since the rows made here depend on the first and the closing SetColor shows the second.
void SGuiBox::InitColorBox() {
    if (auto* strip = dynamic_cast<_SHue*>(hueControl)) strip->box = this;
    if (auto* square = dynamic_cast<_SGrid*>(gridControl)) square->box = this;
    AllocateOpaque(gridImage, kGridSide, kGridSide);
    if (AllocateOpaque(hueImage, kHueWidth, kGridSide)) {
        for (int y = 0; y < kGridSide; y++) {
            const uint32_t stripColor = HsvToColor(PackHsv(HueOfRow(y), kMaxByte, kMaxByte));
            // Columns 11 to 29 carry the hue, 19 of the 40; the margins stay in the background
            // colour for the arrow heads.
            for (int x = 0; x < kHueWidth; x++)
                PutRgb(hueImage, x, y,
                       x >= kStripLeft && x <= kStripRight ? stripColor : kStripBackground);
        }
    }
    if (propertyControl) {
        SGuiList* grid = propertyControl;
        grid->AddCol("", kValueColumnWidth, 0, SGuiList::kLast);
        grid->AddPropertyTitle("Color");
        const auto addByte = [grid](const char* key, const char* label, int defaultValue) {
            const ID row = grid->AddPropertyInt(key, label, 0, defaultValue, SGuiList::kNone);
            grid->SetRangeInt(row, 0, kMaxByte, 1);
            return row;
        };
        redRow = addByte("red", "Red", kByteDefault);
        greenRow = addByte("green", "Green", kByteDefault);
        blueRow = addByte("blue", "Blue", kByteDefault);
        // The alpha row exists only when alpha is in use, so other code may touch alphaRow only
        // under the same condition.
        if (!withoutAlpha) alphaRow = addByte("alpha", "Alpha", kAlphaDefault);
        hexRow = grid->AddProperty(SGuiListSub::kKindText, "hex", "Hex", "",
                                   withoutAlpha ? "000000" : "000000FF", nullptr, 0,
                                   SGuiList::kNone, /*expand=*/true);
    }
    // Comes last, when the images and rows exist, so that the stored colour fills them.
    SetColor(color, /*updateHsv=*/true, /*keepAlpha=*/false);
}

void SGuiBox::SetColor(uint32_t newColor, bool updateHsv, bool keepAlpha) {
    // Without alpha the high byte is dropped and keepAlpha has no effect. With it, a current
    // 0x80112233 and a new 0xFF445566 give 0x80445566.
    if (withoutAlpha)
        newColor &= kRgbMask;
    else if (keepAlpha)
        newColor = (newColor & kRgbMask) | (color & kAlphaMask);
    color = newColor;
    // Mouse picks skip this: the packed colour is rounded, and for grey or black the computed hue
    // would fall back to 0 and lose the user's choice.
    if (updateHsv) {
        const int red = int(color & 0xFF), green = int(color >> 8 & 0xFF),
                  blue = int(color >> 16 & 0xFF);
        const double r = red / double(kMaxByte), g = green / double(kMaxByte),
                     b = blue / double(kMaxByte);
        const int high = std::max({red, green, blue}), low = std::min({red, green, blue});
        // Example: red 255, green 128, blue 0 give d = 255 and step = 1, so hue = 128 / 255 * 60 =
        // 30.1, cut to 30, with saturation and value both 255.
        const int d = high - low;
        const double step = d / double(kMaxByte);
        // Grey has no hue, and step would be a zero divisor below.
        if (d == 0)
            hue = 0;
        else if (high == red)
            hue = int(std::fmod((g - b) / step, kHueSectors) * kHueSector);
        else if (high == green)
            hue = int(((b - r) / step + 2) * kHueSector);
        else
            hue = int(((r - g) / step + 4) * kHueSector);
        // Happens when red is highest and blue exceeds green: 255, 0, 128 gives -30, which becomes
        // 330.
        if (hue < 0) hue += kHueCircle;
        hue = std::min(hue, kMaxHue);
        // Black would divide by zero and gets saturation 0. With a highest byte of 200 and a
        // lowest of 100 the result is 127.5, cut to 127.
        saturation = high == 0 ? 0 : int(double(d) / high * kMaxByte) & 0xFF;
        value = high;
    }
    DrawGridImage();
    WriteColorRows();
    if (colorControl) {
        // The sample shows the colour without its alpha; crossed marks a fully transparent colour
        // when alpha is in use.
        colorControl->backgroundColor = color & kRgbMask;
        colorControl->crossed = !withoutAlpha && (color & kAlphaMask) == 0;
    }
}

void SGuiBox::DrawGridImage() {
    // ShowColorBox calls SetColor before the window exists, when the image has no pixels yet.
    if (!gridImage.pixels) return;
    // Saturation grows with x and value falls with y, from 255 in the top row to 0 in the bottom
    // one. PickColor and the ring in Draw rely on the same mapping.
    for (int y = 0; y < kGridSide; y++)
        for (int x = 0; x < kGridSide; x++)
            PutRgb(gridImage, x, y, HsvToColor(PackHsv(hue, x, kMaxByte - y)));
}

void SGuiBox::WriteColorRows() {
    if (!propertyControl) return;
    SGuiList* grid = propertyControl;
    const auto byteText = [](uint32_t byte) { return SString().Format("%u", byte & 0xFF); };
    grid->SetSubText(redRow, byteText(color).GetText(), SGuiList::kSecond);
    grid->SetSubText(greenRow, byteText(color >> 8).GetText(), SGuiList::kSecond);
    grid->SetSubText(blueRow, byteText(color >> 16).GetText(), SGuiList::kSecond);
    if (withoutAlpha) {
        grid->SetSubText(hexRow, ColorToHexRGB(color).GetText(), SGuiList::kSecond);
    } else {
        grid->SetSubText(alphaRow, byteText(color >> 24).GetText(), SGuiList::kSecond);
        grid->SetSubText(hexRow, ColorToHexRGBA(color).GetText(), SGuiList::kSecond);
    }
}

int64_t SGuiBox::OnColorChanged(SGuiBase*, WPARAM wParam) {
    const auto* cell = reinterpret_cast<const SGuiListSub*>(wParam);
    if (!cell) return 0;
    // The mask holds the number to one byte, so 300 would become 44. The hex row does not use n.
    const uint32_t n = uint32_t(ParseInt(cell->text.GetText())) & 0xFF;
    const SString& key = cell->key;
    int shift = -1;
    if (key.Equals("red")) shift = 0;
    if (key.Equals("green")) shift = 8;
    if (key.Equals("blue")) shift = 16;
    if (key.Equals("alpha")) shift = 24;
    if (shift >= 0) {
        // Clears the one byte and puts n in its place: green set to 255 turns 0x00112233 into
        // 0x0011FF33.
        SetColor((color & ~(0xFFu << shift)) | n << shift, /*updateHsv=*/true, /*keepAlpha=*/false);
        return 0;
    }
    if (!key.Equals("hex")) return 0;
    const int digits = withoutAlpha ? kHexDigits : kHexDigitsAlpha;
    // Text that is too long is cut and short text is filled with zeros on the right, so "FF8"
    // becomes "FF8000" without alpha.
    SString padded = cell->text.Left(digits);
    while (padded.GetLength() < digits)
        padded.Append("0");
    const uint32_t converted =
        withoutAlpha ? HexRGBToColor(padded.GetText()) : HexRGBAToColor(padded.GetText());
    const SString back = withoutAlpha ? ColorToHexRGB(converted) : ColorToHexRGBA(converted);
    // Pasted text is judged here: what does not survive the round trip is refused.
    if (back.Compare(padded, /*caseSensitive=*/false) != 0) return -1;
    SetColor(converted, /*updateHsv=*/true, /*keepAlpha=*/false);
    return 0;
}

// The strip.

void SGuiBox::_SHue::Draw(SGpu* gpu, const REC2&) {
    if (!box) return;
    gpu->DrawImage(&box->hueImage);
    // Maps the hue back to a height on the strip: 359 gives 1, near the top, and 0 gives 256, the
    // bottom edge.
    const int y = kGridSide - int(float(box->hue) / kMaxHue * kMaxByte);
    const int width = cell ? cell->rect.w : kHueWidth;
    // Two heads, half a turn apart, mark the height from both sides, each 8 in from its edge.
    gpu->FillArrowHead(kArrowInset, y, kArrowLength, std::numbers::pi_v<float> / 2, kMarkColor);
    gpu->FillArrowHead(width - kArrowInset, y, kArrowLength, 3 * std::numbers::pi_v<float> / 2,
                       kMarkColor);
}

int64_t SGuiBox::_SHue::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    if (code == kCtrlLeftDown || code == kCtrlCapturedMove) {
        PickHue(mouse.y);
        // With the mouse captured, moves keep arriving after the pointer leaves the strip, which
        // is why PickHue clamps y.
        if (code == kCtrlLeftDown) CaptureMouse();
    }
    return 0;
}

void SGuiBox::_SHue::PickHue(int y) {
    if (!box) return;
    y = std::clamp(y, 0, kMaxByte);
    // Stored before SetColor, which redraws the square from this hue.
    box->hue = HueOfRow(y);
    box->SetColor(HsvToColor(PackHsv(box->hue, box->saturation, box->value)),
                  /*updateHsv=*/false, /*keepAlpha=*/true);
    // The whole box is redrawn, since the square, the rows and the sample change with the strip.
    if (visible) box->Invalidate();
}

// The square.

void SGuiBox::_SGrid::Draw(SGpu* gpu, const REC2&) {
    if (!box) return;
    gpu->DrawImage(&box->gridImage);
    if (!gpu->HasDeviceResources()) return;
    // The reverse of PickColor: saturation 255 and value 255 put the ring at (255, 0), the top
    // right corner.
    const VEC2 centre{box->saturation, kMaxByte - box->value};
    // A light ring inside a dark one stays visible on both dark and light colours.
    gpu->DrawEllipse(centre, kInnerRing, kInnerRing, kMarkColor, kInnerRingWidth);
    gpu->DrawEllipse(centre, kOuterRing, kOuterRing, kRingDark, kOuterRingWidth);
}

int64_t SGuiBox::_SGrid::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    if (code == kCtrlLeftDown || code == kCtrlCapturedMove) {
        PickColor(mouse.x, mouse.y);
        if (code == kCtrlLeftDown) CaptureMouse();
    }
    return 0;
}

void SGuiBox::_SGrid::PickColor(int x, int y) {
    if (!box || !box->gridImage.pixels) return;
    x = std::clamp(x, 0, kMaxByte);
    y = std::clamp(y, 0, kMaxByte);
    box->saturation = x;
    box->value = kMaxByte - y;
    // Takes the colour from the picture itself, so the result is what the user sees under the
    // pointer. The picture's alpha is 255, so keepAlpha is needed to hold on to the current alpha.
    const uint8_t* pixel = box->gridImage.pixels.get() + y * box->gridImage.stride + x * 4;
    const uint32_t picked = uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 |
                            uint32_t(pixel[2]) << 16 | uint32_t(pixel[3]) << 24;
    box->SetColor(picked, /*updateHsv=*/false, /*keepAlpha=*/true);
    if (visible) box->Invalidate();
}

bool ShowColorBox(SGui* parent, uint32_t& out, uint32_t initial, bool dropAlpha) {
    SGuiBox box;
    // Both values go in before Setup, as the window's set-up reads them; SetColor finds no
    // controls yet and just stores the colour with its hue, saturation and value.
    box.withoutAlpha = dropAlpha;
    box.SetColor(initial, /*updateHsv=*/true, /*keepAlpha=*/false);
    if (!box.Setup(SGuiBox::kColor, "Color", parent)) return false;
    if (box.DoModal(0, nullptr, nullptr, /*disableAll=*/true) != SGuiBox::kResultOk) return false;
    out = dropAlpha ? box.color & kRgbMask : box.color;
    return true;
}
