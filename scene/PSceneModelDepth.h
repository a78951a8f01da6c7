#pragma once
#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SUniString.h"
#include "graphics/Forward.h"
#include "scene/PSceneModel.h"

// The depth curve of an object item: keys on rows of the scene, each with a scale
// percentage "a" and a second percentage "b", bound to the item's "depths" array.
// Between keys the scale is interpolated; the first and the last key always
// define both values. The panel rectangles are those of the last drawing, in
// scene pixels, for hit tests.
class PSceneModel::_PDepth {
public:
    // Rectangles of a key on the panel, as HitTest names them.
    static constexpr int kRowBox = 0;
    static constexpr int kAFlag = 1;
    static constexpr int kAValue = 2;
    static constexpr int kBFlag = 3;
    static constexpr int kBValue = 4;
    static constexpr int kGrip = 5;

    _PDepth(PSceneModel* view, SJsonArray* json);

    // The document. Store empties the target (null: the record's own array) and
    // writes one object per key; Load appends the keys of the record's array.
    void Store(SJsonArray* target) const;
    void Load();

    // Keys. AddKeyAtRow inserts at the index (-1: at the end) a key on the row
    // with both values at their defaults and defined. RemoveKey keeps at least
    // two keys: false for an index outside the keys or when two are left.
    void AddKeyAtRow(int row, int index);
    void AppendKey(int y, bool aIsDefined, int a, bool bIsDefined, int b);
    bool RemoveKey(int index);
    int GetCount() const { return keyRows.GetCount(); }

    // The scale percentage at a scene y.
    int ScaleAt(int y) const;

    // The panel: its rectangles for a scene x0 view pixels wide, as the drawing
    // places them; the key and the rectangle kind under a scene point, or -1.
    void PlacePanel(int x0);
    int HitTest(VEC2 point, int& kind) const;
    // Drawn with the scene, pressed with the mouse: built with the view's drawing
    // and input.
    void Draw(SGpu* gpu, int x0);
    bool OnPress(VEC2 point, int key, int kind);

    PSceneModel* view = nullptr;
    SJsonArray* json = nullptr; // the item's "depths"; not owned
    int32_t defaultA;
    int32_t defaultB;
    int32_t aMinimum;
    int32_t bMinimum;
    int32_t aMaximum;
    int32_t bMaximum;
    SUniString aUnit;
    SUniString bUnit;
    SArray<int32_t> keyRows; // scene y of each key
    SArray<bool> aDefined;
    SArray<bool> bDefined;
    SArray<int32_t> aValues;
    SArray<int32_t> bValues;
    SArray<REC2> rowBoxes;
    SArray<REC2> aFlagBoxes;
    SArray<REC2> bFlagBoxes;
    SArray<REC2> aValueBoxes;
    SArray<REC2> bValueBoxes;
    SArray<REC2> grips;
    bool dragging = false;

private:
    void InsertKey(int index, int y, bool aIsDefined, int a, bool bIsDefined, int b);
};
