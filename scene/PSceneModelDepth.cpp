/*
 * Keeps the keys of a depth curve in parallel arrays, where one index names the same key in each
 * array, and interpolates a scale between them. Load and Store carry the keys from and to the JSON
 * array. PlacePanel turns the keys into scene rectangles, HitTest looks a point up in those, and
 * OnPress takes the key and kind found there to toggle a flag or run a drag. Rectangles are not
 * updated when keys change, so PlacePanel has to run again before the next hit test.
 */
#include "scene/PSceneModelDepth.h"

#include <algorithm>
#include <vector>

#include "core/base/Numbers.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "scene/SceneReads.h"

namespace {
// Added and dragged keys land on multiples of this; loaded keys keep the y they were read with.
constexpr int kRowHeight = 16;
// Within this many pixels of a key its value holds.
constexpr int kHoldMargin = 8;
constexpr int kDefaultValue = 100;
constexpr const char* kUnit = "%";

// Panel places, in view pixels from the panel's left edge and the key's row.
constexpr int kPanelGap = 4;
// These sizes and offsets are repeated in PSceneModelDepthDraw.cpp. Change both together, or
// presses land beside what is drawn.
constexpr int kBoxHeight = 16;
constexpr int kRowBoxWidth = 170;
constexpr int kFlagSide = 16;
constexpr int kFlagInset = 2;
constexpr int kValueWidth = 45;
constexpr int kGripWidth = 20;
constexpr int kAFlagX = 20;
constexpr int kAValueX = 38;
constexpr int kBFlagX = 85;
constexpr int kBValueX = 103;
constexpr int kGripX = 150;

// How far between two keys of increasing rows y lies, with the value held within
// the margin of each key; keys 16 or fewer pixels apart meet half-way.
float GetFraction(int64_t y, int64_t top, int64_t bottom) {
    // Also keeps the code below valid: a gap of exactly 16 would divide by zero, and a smaller one
    // would give the clamp a lower bound above its upper one.
    if (bottom - top <= kRowHeight) return 0.5f;
    // With keys at 0 and 48, y = 20 gives (20 - 0 - 8) / (48 - 16) = 0.375, while y = 4 is clamped
    // to 8 and gives 0.
    const int64_t held = std::clamp(y, top + kHoldMargin, bottom - kHoldMargin);
    return float(held - top - kHoldMargin) / float(bottom - top - 2 * kHoldMargin);
}
} // namespace

PSceneModel::_PDepth::_PDepth(PSceneModel* view, SJsonArray* json)
    : view(view), json(json), defaultA(kDefaultValue), defaultB(kDefaultValue),
      aMinimum(kDepthAMinimum), bMinimum(kDepthBMinimum), aMaximum(kDepthMaximum),
      bMaximum(kDepthMaximum), aUnit(kUnit), bUnit(kUnit) {}

// Replaces the array's content with the current keys. With neither a target nor an own array
// nothing is written.
void PSceneModel::_PDepth::Store(SJsonArray* target) const {
    SJsonArray* array = target ? target : json;
    if (!array) return;
    array->Clear();
    const int count = GetCount();
    for (int i = 0; i < count; i++) {
        SJsonObj* key = array->AddObj(-1);
        key->SetInt("y", keyRows[i]);
        key->SetInt("a", aValues[i]);
        key->SetInt("b", bValues[i]);
        // The member is the negation: "na" is true when the key does not define its value. Asking
        // DefinesDepthValue rather than the raw flag keeps the first and last key written as
        // defined.
        key->SetBool("na", !DefinesDepthValue(i, count, aDefined[i]));
        key->SetBool("nb", !DefinesDepthValue(i, count, bDefined[i]));
    }
}

// Appends without emptying the arrays first, so a second call would add the same keys again.
void PSceneModel::_PDepth::Load() {
    if (!json) return;
    std::vector<DEPTH_KEY> keys;
    ReadDepthKeys(json, keys);
    for (const DEPTH_KEY& key : keys)
        AppendKey(key.y, key.aDefined, key.a, key.bDefined, key.b);
}

// Row 3 becomes y = 48. The key goes where the index says, not where its y would sort, so the
// caller picks an index that keeps the rows rising.
void PSceneModel::_PDepth::AddKeyAtRow(int row, int index) {
    InsertKey(index, SaturateToInt(int64_t(row) * kRowHeight), true, defaultA, true, defaultB);
}

void PSceneModel::_PDepth::AppendKey(int y, bool aIsDefined, int a, bool bIsDefined, int b) {
    InsertKey(-1, y, aIsDefined, a, bIsDefined, b);
}

// The single way in for a key: all eleven arrays grow at the same index. The rectangles are
// placeholders until PlacePanel fills them.
void PSceneModel::_PDepth::InsertKey(int index, int y, bool aIsDefined, int a, bool bIsDefined,
                                     int b) {
    keyRows.Insert(y, index);
    aDefined.Insert(aIsDefined, index);
    bDefined.Insert(bIsDefined, index);
    aValues.Insert(a, index);
    bValues.Insert(b, index);
    for (SArray<REC2>* boxes :
         {&rowBoxes, &aFlagBoxes, &bFlagBoxes, &aValueBoxes, &bValueBoxes, &grips})
        boxes->Insert(REC2(), index);
}

bool PSceneModel::_PDepth::RemoveKey(int index) {
    const int count = GetCount();
    // The curve needs a first and a last key, so the last two stay.
    if (index < 0 || index >= count || count <= 2) return false;
    keyRows.RemoveAt(index);
    aDefined.RemoveAt(index);
    bDefined.RemoveAt(index);
    aValues.RemoveAt(index);
    bValues.RemoveAt(index);
    for (SArray<REC2>* boxes :
         {&rowBoxes, &aFlagBoxes, &bFlagBoxes, &aValueBoxes, &bValueBoxes, &grips})
        boxes->RemoveAt(index);
    return true;
}

// Keys read from a file need not rise in steps of 16: a pair that does not rise
// is passed over, and one 16 or fewer pixels apart meets half-way.
int PSceneModel::_PDepth::ScaleAt(int y) const {
    const int count = GetCount();
    // A single key does not make a curve: its own value is ignored too.
    if (count < 2) return defaultA;
    if (y <= keyRows[0]) return aValues[0];
    if (y >= keyRows[count - 1]) return aValues[count - 1];
    int from = 0;
    for (int to = 1; to < count; to++) {
        // A key without its own value is skipped, so the span runs from the last defining key to
        // the next one across it.
        if (!DefinesDepthValue(to, count, aDefined[to])) continue;
        const int64_t top = keyRows[from];
        const int64_t bottom = keyRows[to];
        const int first = aValues[from];
        // Moved on before the pair is tested, so that a pair passed over still hands its lower key
        // to the next pair. If rows fall back and several pairs cover y, the first in key order
        // wins.
        from = to;
        if (bottom <= top || y < top || y > bottom) continue;
        const float f = GetFraction(y, top, bottom);
        // From 100 to 50 at a fraction of 0.375 the step is -18.75, cut to -18, which gives 82.
        const int64_t step = TruncateToInt(float(int64_t(aValues[to]) - first) * f);
        return SaturateToInt(step + first);
    }
    return defaultA;
}

void PSceneModel::_PDepth::PlacePanel(int x0) {
    const int left = SaturateToInt(-int64_t(view->cameraX) - view->panX);
    // The inner maximum keeps the panel from starting left of the scene's edge when x0 is
    // negative.
    const int panelX =
        SaturateToInt(int64_t(left) + std::max(0, SaturateToInt(int64_t(x0) + kPanelGap)));
    const float s = view->cameraZoom * view->sceneScale;
    // Converts both corners instead of the size, so the width follows the zoom; the minimum and
    // the absolute difference keep the sides from being negative.
    auto toScene = [this](int x, int y, int w, int h) {
        const VEC2 a = view->ViewToScene(VEC2{x, y});
        const VEC2 b =
            view->ViewToScene(VEC2{SaturateToInt(int64_t(x) + w), SaturateToInt(int64_t(y) + h)});
        return REC2{std::min(a.x, b.x), std::min(a.y, b.y),
                    SaturateToInt(std::abs(int64_t(b.x) - a.x)),
                    SaturateToInt(std::abs(int64_t(b.y) - a.y))};
    };
    for (int i = 0; i < GetCount(); i++) {
        // A key at y = 48 with a scale of 2 and a camera at 10 lies at view row 96 - 10 = 86.
        const int row = SaturateToInt(int64_t(TruncateToInt(float(keyRows[i]) * s)) -
                                      view->cameraY - view->panY);
        auto at = [&](int dx) { return SaturateToInt(int64_t(panelX) + dx); };
        constexpr int flagSide = kFlagSide - 2 * kFlagInset;
        rowBoxes[i] = toScene(panelX, row, kRowBoxWidth, kBoxHeight);
        aFlagBoxes[i] = toScene(at(kAFlagX + kFlagInset), SaturateToInt(int64_t(row) + kFlagInset),
                                flagSide, flagSide);
        aValueBoxes[i] = toScene(at(kAValueX), row, kValueWidth, kBoxHeight);
        bFlagBoxes[i] = toScene(at(kBFlagX + kFlagInset), SaturateToInt(int64_t(row) + kFlagInset),
                                flagSide, flagSide);
        bValueBoxes[i] = toScene(at(kBValueX), row, kValueWidth, kBoxHeight);
        grips[i] = toScene(at(kGripX), row, kGripWidth, kBoxHeight);
    }
}

int PSceneModel::_PDepth::HitTest(VEC2 point, int& kind) const {
    struct PLACE {
        const SArray<REC2>* boxes;
        int kind;
    };
    // The row box comes last because it covers the others; listed earlier it would hide them. The
    // lower key wins where two panels overlap, and kind is left alone on a miss.
    const PLACE places[] = {{&aFlagBoxes, kAFlag},   {&aValueBoxes, kAValue}, {&bFlagBoxes, kBFlag},
                            {&bValueBoxes, kBValue}, {&grips, kGrip},         {&rowBoxes, kRowBox}};
    for (int i = 0; i < GetCount(); i++)
        for (const PLACE& place : places)
            if ((*place.boxes)[i].Contains(point.x, point.y)) {
                kind = place.kind;
                return i;
            }
    return -1;
}

// Value drags move the reference by the pixels used, so that the odd pixel of a
// step counts towards the next one.
bool PSceneModel::_PDepth::OnPress(VEC2 point, int key, int kind) {
    // The result tells whether the press changed the key, so a drag that ends where it began
    // answers false.
    const int count = GetCount();
    if (key < 0 || key >= count) return false;
    const bool endKey = key == 0 || key == count - 1;
    if (kind == kAFlag || kind == kBFlag) {
        // The end keys define both values whatever their flags say, so there is nothing to toggle.
        if (endKey) return false;
        SArray<bool>& defined = kind == kAFlag ? aDefined : bDefined;
        defined[key] = !defined[key];
        return true;
    }
    const float s = view->cameraZoom * view->sceneScale;
    if (kind == kAValue || kind == kBValue) {
        const bool forA = kind == kAValue;
        if (!endKey && !(forA ? aDefined[key] : bDefined[key])) return false;
        SArray<int32_t>& values = forA ? aValues : bValues;
        const int low = forA ? aMinimum : bMinimum;
        const int high = forA ? aMaximum : bMaximum;
        // Starts from the clamped value, which is the number the panel shows.
        const int start = std::clamp(values[key], low, high);
        int value = start;
        // The press arrives in scene pixels but the drag passes in view pixels, so it is converted
        // once here.
        int reference =
            SaturateToInt(int64_t(TruncateToInt(float(point.x) * s)) - view->cameraX - view->panX);
        view->SetDragCursor(DragCursor::SizeWE);
        dragging = true;
        VEC2 pointer;
        while (view->NextDragPass(pointer)) {
            // Two pixels make one unit: 5 pixels give a step of 2, the reference moves by 4, and 1
            // pixel is left over. The reference also moves while the value rests at a limit, so
            // turning back acts at once.
            const int step = int((int64_t(pointer.x) - reference) / 2);
            reference = SaturateToInt(int64_t(reference) + 2 * int64_t(step));
            value = SaturateToInt(std::clamp<int64_t>(int64_t(value) + step, low, high));
            values[key] = value;
            view->RedrawNow();
        }
        dragging = false;
        view->SetDragCursor(DragCursor::Default);
        return value != start;
    }
    if (kind != kGrip) return false;
    const int startY = keyRows[key];
    // Where in the key it was gripped, taken off each pass so that the key does not jump to the
    // pointer.
    const int64_t grab = int64_t(point.y) - startY;
    // The first key has no neighbour above, so -16 stands in and row 0 is its lowest.
    const int64_t lowerY = key == 0 ? -kRowHeight : keyRows[key - 1];
    // For the last key a scene height of 1000 gives 62 * 16 + 32 = 1024, row 64, so the key may go
    // down to row 63, y = 1008.
    const int64_t upperY =
        key == count - 1 ? int64_t(view->sceneHeight) / kRowHeight * kRowHeight + 2 * kRowHeight
                         : keyRows[key + 1];
    const int64_t lowerRow = lowerY / kRowHeight;
    const int64_t upperRow = upperY / kRowHeight;
    view->SetDragCursor(DragCursor::SizeNS);
    dragging = true;
    VEC2 pointer;
    while (view->NextDragPass(pointer)) {
        int64_t row = (int64_t(view->ViewToScene(pointer).y) - grab) / kRowHeight;
        // A dragged key stays at least one row from its neighbours, which keeps the rows rising.
        if (row <= lowerRow) row = lowerRow + 1;
        if (row >= upperRow) row = upperRow - 1;
        keyRows[key] = SaturateToInt(row * kRowHeight);
        view->RedrawNow();
    }
    dragging = false;
    view->SetDragCursor(DragCursor::Default);
    return keyRows[key] != startY;
}
