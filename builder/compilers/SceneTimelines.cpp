/*
 * Writes the scene's "timelines" array into the game stream as one unbroken sequence of values,
 * whose order is the format itself. WriteTimelines writes the count and calls WriteTimeline for
 * each entry, which puts down the header values, scripts, shots, titles and length in turn. Each
 * list is first passed through ReadTimelineByTime, and its count is taken from that result. An
 * error ends the walk at once and travels up as false, leaving what was already written in the
 * stream.
 */
#include "builder/compilers/SceneTimelines.h"

#include <algorithm>
#include <iterator>

#include "builder/BuildValues.h"
#include "builder/PBuilder.h"
#include "builder/compilers/CompileScript.h"
#include "builder/compilers/SCENE_BUILD.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SStream.h"
#include "graphics/SCurve.h"
#include "project/DocumentReads.h"
#include "scene/TimelineReads.h"

namespace {
// The count of timelines is a byte.
constexpr int kMaxTimelines = 255;
// No count of curves is written, so every cut with a known next shot must give exactly this many,
// however many splines the document holds.
constexpr int kCutCurves = 4;

bool Invalid(const SCENE_BUILD& scene, const SString& name) {
    return scene.Fail("ERROR: the timeline " + name + " is invalid");
}

// The count comes from the list by time, not from the raw array: entries at times 5, 5 and 9 give
// a count of 2.
bool WriteScripts(SCENE_BUILD& scene, const SJsonObj* timeline) {
    const auto scripts = ReadTimelineByTime(ReadArray(timeline, "scripts"));
    scene.game.WriteU16(uint16_t(scripts.size()));
    for (const auto& [time, entry] : scripts) {
        scene.game.WriteU16(uint16_t(time));
        const SString script = ReadText(entry, "script");
        if (!CompileRunScript(scene.builder, scene.game, script.GetText())) return false;
    }
    return true;
}

bool WriteCutCurves(SCENE_BUILD& scene, const SJsonObj* cut, const SString& name) {
    const SJsonArray* splines = ReadArray(cut, "splines");
    for (int i = 0; i < kCutCurves; i++) {
        const SJsonArray* points = ReadArray(ReadObjAt(splines, i), "pts");
        // A curve without points still takes its byte, so that the curves after it keep their
        // places.
        if (CountOf(points) == 0) {
            scene.game.WriteU8(0);
            continue;
        }
        SCurve curve;
        for (int p = 0; p < CountOf(points); p++) {
            const SJsonObj* point = ReadObjAt(points, p);
            curve.points.Add(VEC2F{ReadTimelineNumber(point, "x"), ReadTimelineNumber(point, "y")});
        }
        if (!curve.Write(&scene.game)) return Invalid(scene, name);
    }
    return true;
}

bool WriteShots(SCENE_BUILD& scene, const SJsonObj* timeline, const SString& name) {
    const auto shots = ReadTimelineByTime(ReadArray(timeline, "shots"));
    scene.game.WriteU16(uint16_t(shots.size()));
    // An id missing from the scene's shots is written as 0, the value that also means no shot.
    auto knownId = [&scene](const SJsonObj* shot) {
        const int id = ReadInt(shot, "id");
        return scene.shotIds.count(id) ? id : 0;
    };
    // An iterator is used because a cut needs the entry after the current one.
    for (auto entry = shots.begin(); entry != shots.end(); ++entry) {
        const auto& [time, shot] = *entry;
        const int duration = ReadInt(shot, "duration");
        scene.game.WriteU16(uint16_t(time));
        scene.game.WriteU16(uint16_t(knownId(shot)));
        scene.game.WriteU16(uint16_t(duration));
        const SJsonObj* cut = ReadObj(shot, "cut");
        const SJsonItem* exist = cut ? cut->Get("exist") : nullptr;
        // Without a cut, a 0 in place of the next shot's id ends the record.
        if (!exist || !exist->IsTrue()) {
            scene.game.WriteU16(0);
            continue;
        }
        const auto next = std::next(entry);
        // A cut leads into the next shot in time, so the last shot cannot have one.
        if (next == shots.end()) return Invalid(scene, name);
        const int nextId = knownId(next->second);
        scene.game.WriteU16(uint16_t(nextId));
        // The 0 just written already reads as no cut, so the times and curves must be left out
        // here too.
        if (nextId == 0) continue;
        // The cut spans the shot's end: time 100, duration 50, durationA 10 and durationB 20 give
        // 140 and 170.
        scene.game.WriteU16(uint16_t(time + duration - ReadInt(cut, "durationA")));
        scene.game.WriteU16(uint16_t(time + duration + ReadInt(cut, "durationB")));
        if (!WriteCutCurves(scene, cut, name)) return false;
    }
    return true;
}

// The timeline's length: the end of its last shot.
int GetTimelineLength(const SJsonObj* timeline) {
    // The maximum is needed because an early shot can outlast a later one: 0 to 100 and 50 to 70
    // give 100. Without shots the length is 0.
    int length = 0;
    for (const auto& [time, shot] : ReadTimelineByTime(ReadArray(timeline, "shots")))
        length = std::max(length, time + ReadInt(shot, "duration"));
    return length;
}

void WriteTitles(SCENE_BUILD& scene, const SJsonObj* timeline) {
    const auto titles = ReadTimelineByTime(ReadArray(timeline, "titles"));
    scene.game.WriteU16(uint16_t(titles.size()));
    for (const auto& [time, title] : titles) {
        scene.game.WriteU16(uint16_t(time));
        scene.game.WriteU16(uint16_t(ReadInt(title, "duration")));
        scene.builder.WriteItemTexts(scene.game, ReadObj(title, "text"));
    }
}

bool WriteTimeline(SCENE_BUILD& scene, const SJsonObj* timeline) {
    const SString name = ReadText(timeline, "name");
    scene.game.WriteStringZ(name.GetText());
    const int id = ReadInt(timeline, "id");
    if (id == 0) return scene.Fail("ERROR: the project needs to be fixed");
    scene.game.WriteU16(uint16_t(id));
    // The stored flag is the reverse of the document's: 1 means the timeline may be skipped.
    scene.game.WriteU8(ReadBool(timeline, "noskip") ? 0 : 1);
    scene.builder.WriteItemTexts(scene.game, ReadObj(timeline, "song"));
    if (!WriteScripts(scene, timeline) || !WriteShots(scene, timeline, name)) return false;
    WriteTitles(scene, timeline);
    // Only shots count towards the length; a title or script that comes later does not extend it.
    scene.game.WriteU16(uint16_t(GetTimelineLength(timeline)));
    return true;
}
} // namespace

bool WriteTimelines(SCENE_BUILD& scene) {
    const SJsonArray* timelines = ReadArray(&scene.asset, "timelines");
    const int count = CountOf(timelines);
    // The clamp keeps the byte from wrapping, as 300 would become 44. A longer list still fails
    // below, at index 255, with the first surplus timeline named in the error.
    scene.game.WriteU8(uint8_t(std::min(count, kMaxTimelines)));
    for (int i = 0; i < count; i++) {
        const SJsonObj* timeline = ReadObjAt(timelines, i);
        if (i >= kMaxTimelines) return Invalid(scene, ReadText(timeline, "name"));
        if (!WriteTimeline(scene, timeline)) return false;
    }
    return true;
}
