#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/base/REC2.h"
#include "core/formats/Forward.h"
#include "core/text/LanguageStrings.h"
#include "core/text/SString.h"
#include "graphics/SCurve.h"
#include "scene/Forward.h"

// One cinematic timeline of a scene, without a window: shots with the
// transitions between them, sub-titles, script events and a song, bound to the
// timeline's object in the scene document. Times are tenths of a second; one
// tenth is 10 pixels of the view, whose scroll and size the model keeps for its
// hit test. Records are kept in the order they were made, and by time (the
// first of a time) in the maps.
class PTimelineModel {
public:
    static constexpr int kMaxTime = 6000;
    static constexpr int kTenthPixels = 10;
    static constexpr int kChannelCount = 4;
    static constexpr int kChannelX = 0;
    static constexpr int kChannelY = 1;
    static constexpr int kChannelZoom = 2;
    static constexpr int kChannelLight = 3;
    // Rows of the view, top to bottom, in content pixels.
    static constexpr int kRulerBottom = 30;
    static constexpr int kShotTop = 31;
    static constexpr int kShotHeight = 90;
    static constexpr int kShotBottom = 121;
    static constexpr int kCutTop = 122;
    static constexpr int kCutHeight = 108;
    static constexpr int kCutBottom = 230;
    static constexpr int kScriptBottom = 251;
    static constexpr int kTitleTop = 252;
    static constexpr int kTitleHeight = 20;
    static constexpr int kContentHeight = 272;
    // The channel area: value 1 at its top, 0 at its bottom.
    static constexpr int kChannelTop = 126;
    static constexpr int kChannelRange = 100;
    // Hit kinds.
    static constexpr int kHitNone = 0;
    static constexpr int kHitRuler = 1;
    static constexpr int kHitShot = 2;
    static constexpr int kHitCut = 3;
    static constexpr int kHitScript = 4;
    static constexpr int kHitTitle = 5;
    // Drags a press starts.
    static constexpr int kDragNone = 0;
    static constexpr int kDragRuler = 1;
    static constexpr int kDragChain = 2;
    static constexpr int kDragShotLeft = 3;
    static constexpr int kDragShotRight = 4;
    static constexpr int kDragJoint = 5;
    static constexpr int kDragCutLeft = 6;
    static constexpr int kDragCutRight = 7;
    static constexpr int kDragPoint = 8;
    static constexpr int kDragScript = 9;
    static constexpr int kDragTitle = 10;
    static constexpr int kDragTitleLeft = 11;
    static constexpr int kDragTitleRight = 12;

    struct _SHOT;

    struct _SCRIPT {
        int32_t time = 0;
        SString script;
    };

    struct _TITLE {
        int64_t GetEnd() const { return int64_t(time) + duration; }

        PTimelineModel* owner = nullptr;
        int32_t time = 0;
        int32_t duration = 0;
        LanguageStrings text;
    };

    // The transition from a shot into the next one. A cut read as present whose
    // shot has no adjacent next one keeps no target: it is saved as read and
    // never followed.
    struct _CUT {
        void Reset();
        // Both durations at least 1, within their shots and clear of the
        // neighbouring transitions.
        void ClampDurations();
        // The Y and zoom curves become copies of the X curve.
        void LinkCurves();
        // Present with a target: the only cuts drawn, hit and followed.
        bool IsLive() const { return exist && to; }
        int64_t GetCutPoint() const;
        int64_t GetStart() const { return GetCutPoint() - durationA; }
        int64_t GetEnd() const;

        PTimelineModel* owner = nullptr;
        bool exist = false;
        _SHOT* from = nullptr;
        _SHOT* to = nullptr;
        int32_t durationA = 0;
        int32_t durationB = 0;
        std::array<SCurve, kChannelCount> curves;
        // Per pixel column of the drawn transition, the curve's row below the
        // channel area's top; filled when the channel is painted.
        std::array<std::vector<int>, kChannelCount> columns;
    };

    struct _SHOT {
        bool AddTransition(_SHOT* next);
        _SHOT* FirstOfChain();
        _SHOT* LastOfChain();
        int64_t GetEnd() const { return int64_t(time) + duration; }

        PTimelineModel* owner = nullptr;
        int32_t id = 0;
        int32_t time = 0;
        int32_t duration = 0;
        _CUT cut;
        _CUT* incoming = nullptr;
    };

    // What lies under a point of the view.
    struct _HIT {
        int kind = kHitNone;
        int time = 0;
        _SCRIPT* script = nullptr;
        _SHOT* shot = nullptr;
        _CUT* cut = nullptr;
        _TITLE* title = nullptr;
        int edge = 0;
        bool boundary = false;
        int point = -1;
        bool onCurve = false;
    };

    // A drag as the press left it: what it moves, where the pointer grabbed it
    // (pixels from its start at scroll 0) and the free room around it.
    struct _DRAG {
        int kind = kDragNone;
        int pressX = 0;
        int pressTime = 0;
        int64_t pressScroll = 0;
        int64_t grab = 0;
        int64_t length = 0;
        int64_t lo = 0;
        int64_t hi = 0;
        _SHOT* shot = nullptr;
        _CUT* cut = nullptr;
        int channel = kChannelX;
        int point = -1;
        _SCRIPT* script = nullptr;
        _TITLE* title = nullptr;
    };

    // The camera at a time: one shot's frame rendered alone, or a rectangle of
    // the scene between two shots at a brightness.
    struct _FRAME {
        int shotId = 0;
        bool alone = false;
        REC2 rect;
        float light = 1.0f;
    };

    // Without a host the model asks a quiet one.
    explicit PTimelineModel(PTimelineHost* host);
    // Null: the quiet host.
    void SetHost(PTimelineHost* timelineHost);
    virtual ~PTimelineModel();
    PTimelineModel(const PTimelineModel&) = delete;
    PTimelineModel& operator=(const PTimelineModel&) = delete;

    // Opening and closing. Load closes the open timeline first; false, leaving
    // the model empty, for a null object. Save writes the records back into the
    // open object. CloseTimeline saves and empties the model.
    bool Load(SJsonObj* object);
    void Save();
    void CloseTimeline();
    bool IsOpen() const { return json != nullptr; }

    // The current time, 0..6000; other values change nothing.
    void SetTime(int time);
    // The sub-title shown at a time: the first in array order that covers it.
    _TITLE* GetTitleAt(int time) const;

    // Records entered into the arrays and maps.
    _SCRIPT* AddScript(int time, const SString& text);
    _SHOT* AddShot(int id, int time, int duration, bool clampToNext);
    _TITLE* AddTitle(int time, int duration);
    void RemoveShot(_SHOT* shot);
    void RemoveScript(_SCRIPT* script);
    void RemoveTitle(_TITLE* title);
    // Inserts (delta > 0) or removes (delta < 0) time at a time; false when
    // nothing may move. applied gets the delta used.
    bool ShiftTime(int at, int delta, int* applied = nullptr);
    // A script, title or chain of shots moved to a new time.
    bool MoveScript(_SCRIPT* script, int time);
    void MoveChain(_SHOT* first, int start);
    void MoveTitle(_TITLE* title, int time);

    // Editing with the pointer at view pixels. A drag starts from a press's hit
    // (kind none when the hit starts none) and takes one step per pointer
    // position; Ctrl shifts the time after the cursor on the ruler, unless Alt is
    // held too. Steps, points and transitions added refresh the time display and
    // mark the timeline modified; each answers whether anything changed.
    _DRAG BeginDrag(const _HIT& hit, int x);
    bool StepDrag(_DRAG& drag, int x, int y, bool ctrl, bool alt);
    bool AddCurvePoint(_CUT* cut, int x, int y);
    bool RemoveCurvePoint(_CUT* cut, int point);
    bool AddTransitionAt(int x);
    // The records a menu remembered, while they are still held.
    bool HoldsShot(const _SHOT* shot) const;
    bool HoldsTitle(const _TITLE* title) const;

    // Queries in time order.
    _SHOT* ShotAtX(int64_t x) const;
    _TITLE* TitleAtX(int64_t x) const;
    int64_t PrevShotEnd(const _SHOT* shot) const;
    int64_t NextShotStart(int64_t time) const;
    _SHOT* PrevAdjacentShot(const _SHOT* shot) const;
    _SHOT* NextAdjacentShot(const _SHOT* shot) const;
    int64_t PrevTitleEnd(const _TITLE* title) const;
    int64_t NextTitleStart(int64_t time) const;
    int64_t PrevContentEnd(int time) const;
    int64_t NextContentStart(int time) const;
    // The span [start, start + length) holds no part of any shot (or title).
    bool IsShotSpanFree(int64_t start, int64_t length) const;
    bool IsTitleSpanFree(int64_t start, int64_t length) const;

    // The view. x of a time, the time of a pixel offset (rounded half up,
    // truncated below 0), the channel painted and hit, and what lies at a point.
    int64_t TimeToX(int64_t time) const { return (time - scrollTenths) * kTenthPixels; }
    static int RoundToTenths(int64_t pixels);
    int GetActiveChannel() const { return activeChannel; }
    _HIT HitTest(int x, int y) const;
    // A control point's pixel in a transition spanning [left, right).
    static int PointX(const VEC2F& point, int64_t left, int64_t right);
    static int PointY(const VEC2F& point);

    // The camera at a time; false when no shot covers it or no frame can be
    // made of the scene's items.
    bool GetPreviewFrame(int time, _FRAME& frame) const;

    PTimelineHost* host;
    SJsonObj* json = nullptr; // not owned
    bool skippable = true;
    LanguageStrings song;
    std::vector<std::unique_ptr<_SCRIPT>> scripts;
    std::map<int, _SCRIPT*> scriptTimes;
    _SCRIPT* selectedScript = nullptr;
    std::vector<std::unique_ptr<_SHOT>> shots;
    std::map<int, _SHOT*> shotTimes;
    std::map<int, _SHOT*> shotIds;
    std::vector<std::unique_ptr<_TITLE>> titles;
    std::map<int, _TITLE*> titleTimes;
    int currentTime = 0;
    // The view's horizontal scroll in tenths, its size in pixels, and the
    // channel its channel buttons choose.
    int64_t scrollTenths = 0;
    int viewWidth = 0;
    int viewHeight = kContentHeight;
    int activeChannel = kChannelX;
    bool linkChannels = false;

private:
    // Drops the entry of the key when it holds the record.
    template <class T> static void EraseKey(std::map<int, T*>& map, int key, const T* record) {
        auto found = map.find(key);
        if (found != map.end() && found->second == record) map.erase(found);
    }
    void ReadCut(_SHOT* shot, SJsonObj* object);
    void WriteShot(const _SHOT& shot, SJsonObj* object) const;
    void RebuildMaps();
    void Empty();
    void HitShotRow(_HIT& hit, int x) const;
    void HitCutRow(_HIT& hit, int x, int y) const;
    void HitTitleRow(_HIT& hit, int x) const;
    // The fraction of a transition's span and the channel value at a pixel.
    float CurveXAt(const _CUT& cut, int x) const;
    static float CurveYAt(int y);
    int TimeAtPixel(int64_t pixels) const;
    void StepRuler(int x, bool shift);
    bool StepChain(_DRAG& drag, int x);
    bool StepTitle(_DRAG& drag, int x);
    bool StepShotLeft(_DRAG& drag, int x);
    bool StepShotRight(_DRAG& drag, int x);
    bool StepJoint(_DRAG& drag, int x);
    bool StepCut(_DRAG& drag, int x);
    bool StepPoint(_DRAG& drag, int x, int y);
    bool StepScript(_DRAG& drag, int x);
    bool StepTitleEnd(_DRAG& drag, int x);
    void ReKeyShot(_SHOT* shot, int time);
    // The time display follows and the timeline is marked modified.
    void OnEdited();
};
