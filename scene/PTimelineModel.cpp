/*
 * Keeps a timeline's records and carries them between the document and memory. Load closes the
 * open timeline, adds the records through the Add methods and then links the cuts; Save rewrites
 * the document's lists from the vectors. The vectors own the records, while the maps, the cut
 * links and selectedScript hold plain pointers into them, so a removal has to undo those before it
 * frees anything. The host is told of a new time or a lost script selection and supplies the
 * project that language texts depend on.
 */
#include "scene/PTimelineModel.h"

#include <algorithm>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "project/DocumentReads.h"
#include "project/LanguageTexts.h"
#include "scene/PTimelineHost.h"
#include "scene/TimelineReads.h"

namespace {
// Removes the record from its owning list, which frees it.
template <class T> void EraseRecord(std::vector<std::unique_ptr<T>>& list, const T* record) {
    std::erase_if(list, [record](const std::unique_ptr<T>& held) { return held.get() == record; });
}
} // namespace

namespace {
PTimelineHost& GetQuietHost() {
    // One instance serves every model without a host of its own, so host is never null and is
    // called without a test.
    static PTimelineHost quiet;
    return quiet;
}
} // namespace

PTimelineModel::PTimelineModel(PTimelineHost* timelineHost)
    : host(timelineHost ? timelineHost : &GetQuietHost()) {
    ClearLanguageStrings(song);
}

PTimelineModel::~PTimelineModel() = default;

void PTimelineModel::SetHost(PTimelineHost* timelineHost) {
    host = timelineHost ? timelineHost : &GetQuietHost();
}

bool PTimelineModel::Load(SJsonObj* object) {
    // Comes before json is replaced, because closing saves the old records into the old object.
    CloseTimeline();
    if (!object) return false;
    json = object;
    SJsonArray* scriptList = json->GetArray("scripts");
    SJsonArray* shotList = json->GetArray("shots");
    SJsonArray* titleList = json->GetArray("titles");
    skippable = !json->GetBool("noskip");
    if (const PProjectModel* project = host->GetProject())
        ReadLanguageTexts(*project, song, json, "song");
    for (int i = 0; i < scriptList->GetCount(); i++) {
        const SJsonObj* script = ReadObjAt(scriptList, i);
        AddScript(ReadInt(script, "time"), ReadString(script, "script"));
    }
    for (int i = 0; i < shotList->GetCount(); i++) {
        SJsonObj* shot = ReadObjAt(shotList, i);
        // Durations are taken as stored. The clamp would only know the shots read so far, not the
        // ones later in the list.
        ReadCut(AddShot(ReadInt(shot, "id"), ReadInt(shot, "time"), ReadInt(shot, "duration"),
                        /*clampToNext=*/false),
                shot);
    }
    // A second pass, because a cut's target may stand later in the list than its own shot and can
    // be found only once all shots are entered.
    for (const auto& shot : shots) {
        if (!shot->cut.exist) continue;
        shot->cut.to = NextAdjacentShot(shot.get());
        // This points into the target's predecessor and not at a copy; it stays valid because
        // shots live on the heap and don't move when the vector grows.
        if (shot->cut.to) shot->cut.to->incoming = &shot->cut;
    }
    for (int i = 0; i < titleList->GetCount(); i++) {
        const SJsonObj* object = ReadObjAt(titleList, i);
        _TITLE* title = AddTitle(ReadInt(object, "time"), ReadInt(object, "duration"));
        if (const PProjectModel* project = host->GetProject())
            ReadLanguageTexts(*project, title->text, object, "text");
    }
    return true;
}

void PTimelineModel::ReadCut(_SHOT* shot, SJsonObj* object) {
    if (!object) return;
    SJsonObj* cut = object->GetObj("cut");
    shot->cut.exist = cut->GetBool("exist");
    shot->cut.durationA = cut->GetInt("durationA");
    shot->cut.durationB = cut->GetInt("durationB");
    SJsonArray* splines = cut->GetArray("splines");
    for (int channel = 0; channel < kChannelCount; channel++) {
        SJsonArray* points = splines->GetObjAt(channel)->GetArray("pts");
        SCurve& curve = shot->cut.curves[size_t(channel)];
        for (int p = 0; p < points->GetCount(); p++) {
            const SJsonObj* point = ReadObjAt(points, p);
            curve.points.Add(VEC2F{ReadTimelineNumber(point, "x"), ReadTimelineNumber(point, "y")});
        }
        // Computed once per channel, after its last point is in.
        curve.Compute();
    }
}

void PTimelineModel::Save() {
    if (!json) return;
    json->SetBool("noskip", !skippable);
    const PProjectModel* project = host->GetProject();
    if (project) WriteLanguageTexts(*project, song, json, "song");
    SJsonArray* scriptList = json->GetArray("scripts");
    // The list is rebuilt from nothing, so keys of an entry that the model doesn't know are not
    // kept.
    scriptList->Clear();
    for (const auto& script : scripts) {
        SJsonObj* object = scriptList->AddObj(-1);
        object->SetInt("time", script->time);
        object->SetString("script", script->script);
    }
    SJsonArray* shotList = json->GetArray("shots");
    shotList->Clear();
    // Written in the order the shots were made, not by time, so a reload restores the same order.
    for (const auto& shot : shots)
        WriteShot(*shot, shotList->AddObj(-1));
    SJsonArray* titleList = json->GetArray("titles");
    titleList->Clear();
    for (const auto& title : titles) {
        SJsonObj* object = titleList->AddObj(-1);
        object->SetInt("time", title->time);
        object->SetInt("duration", title->duration);
        if (project) WriteLanguageTexts(*project, title->text, object, "text");
    }
}

void PTimelineModel::WriteShot(const _SHOT& shot, SJsonObj* object) const {
    object->SetInt("id", shot.id);
    object->SetInt("time", shot.time);
    object->SetInt("duration", shot.duration);
    SJsonObj* cut = object->GetObj("cut");
    cut->SetBool("exist", shot.cut.exist);
    cut->SetInt("durationA", shot.cut.durationA);
    cut->SetInt("durationB", shot.cut.durationB);
    SJsonArray* splines = cut->GetArray("splines");
    // A curve's place in the array is its channel number, which ReadCut relies on when it reads
    // them back.
    for (const SCurve& curve : shot.cut.curves)
        curve.SaveJson(splines->AddObj(-1)->GetArray("pts"));
}

void PTimelineModel::CloseTimeline() {
    // Saving has to come first: once Empty has run, it would write empty lists over the document's
    // records.
    Save();
    json = nullptr;
    Empty();
    // With the titles gone this finds none, so the host's sub-title text is cleared along with the
    // time.
    SetTime(0);
    scrollTenths = 0;
}

void PTimelineModel::Empty() {
    skippable = true;
    ClearLanguageStrings(song);
    scriptTimes.clear();
    shotTimes.clear();
    shotIds.clear();
    titleTimes.clear();
    scripts.clear();
    shots.clear();
    titles.clear();
    if (selectedScript) {
        selectedScript = nullptr;
        host->ShowScript(nullptr);
    }
}

void PTimelineModel::SetTime(int time) {
    if (time < 0 || time > kMaxTime) return;
    currentTime = time;
    host->ShowTime(time);
    const _TITLE* title = GetTitleAt(time);
    // The slot indexes the title's texts, so a number from the host outside the languages is
    // brought to the nearest one.
    const int slot = std::clamp(host->GetLanguageSlot(), 0, LanguageCount - 1);
    host->ShowTitleText(title ? title->text[size_t(slot)] : SString());
}

PTimelineModel::_TITLE* PTimelineModel::GetTitleAt(int time) const {
    for (const auto& title : titles)
        if (title->time <= time && time < title->GetEnd()) return title.get();
    return nullptr;
}

PTimelineModel::_SCRIPT* PTimelineModel::AddScript(int time, const SString& text) {
    auto script = std::make_unique<_SCRIPT>();
    script->time = time;
    script->script = text;
    // emplace leaves an existing key alone, so a second script at the same time is held in the
    // vector but not in the map. The pointer is taken before the move below empties the
    // unique_ptr.
    scriptTimes.emplace(time, script.get());
    return scripts.emplace_back(std::move(script)).get();
}

PTimelineModel::_SHOT* PTimelineModel::AddShot(int id, int time, int duration, bool clampToNext) {
    // Shortens the shot to the free room: at 100 with duration 50 and the next shot at 130, it
    // gets 30.
    if (clampToNext) duration = int(std::min<int64_t>(duration, NextShotStart(time) - time));
    auto shot = std::make_unique<_SHOT>();
    shot->owner = this;
    shot->id = id;
    shot->time = time;
    shot->duration = duration;
    shot->cut.owner = this;
    shot->cut.from = shot.get();
    shotTimes.emplace(time, shot.get());
    shotIds.emplace(id, shot.get());
    return shots.emplace_back(std::move(shot)).get();
}

PTimelineModel::_TITLE* PTimelineModel::AddTitle(int time, int duration) {
    auto title = std::make_unique<_TITLE>();
    title->owner = this;
    title->time = time;
    title->duration = duration;
    ClearLanguageStrings(title->text);
    titleTimes.emplace(time, title.get());
    return titles.emplace_back(std::move(title)).get();
}

void PTimelineModel::RemoveShot(_SHOT* shot) {
    if (shot->cut.exist) {
        // The next shot's incoming points at the cut inside this record and would dangle once the
        // shot is freed. It is cleared through to before Reset is called.
        if (shot->cut.to) shot->cut.to->incoming = nullptr;
        shot->cut.Reset();
    }
    // The incoming cut belongs to the previous shot, which stays, so its transition is reset
    // rather than freed.
    if (_CUT* incoming = shot->incoming; incoming && incoming->exist) {
        shot->incoming = nullptr;
        incoming->Reset();
    }
    // The maps are searched by the record's own time and id, so this comes before the record is
    // freed. A different shot filed under the same key keeps its entry.
    EraseKey(shotTimes, shot->time, shot);
    EraseKey(shotIds, shot->id, shot);
    EraseRecord(shots, shot);
}

void PTimelineModel::RemoveScript(_SCRIPT* script) {
    EraseKey(scriptTimes, script->time, script);
    if (selectedScript == script) {
        selectedScript = nullptr;
        // The host may have been given a pointer to this script's text, so it is told to let go
        // while the text still exists.
        host->ShowScript(nullptr);
    }
    EraseRecord(scripts, script);
}

void PTimelineModel::RemoveTitle(_TITLE* title) {
    EraseKey(titleTimes, title->time, title);
    EraseRecord(titles, title);
}

// Needed after times or ids are changed directly, as the maps would still file records under the
// old keys. Walking the vectors in order lets the earliest made record of a shared time win, as in
// the Add methods.
void PTimelineModel::RebuildMaps() {
    scriptTimes.clear();
    shotTimes.clear();
    shotIds.clear();
    titleTimes.clear();
    for (const auto& script : scripts)
        scriptTimes.emplace(script->time, script.get());
    for (const auto& shot : shots) {
        shotTimes.emplace(shot->time, shot.get());
        shotIds.emplace(shot->id, shot.get());
    }
    for (const auto& title : titles)
        titleTimes.emplace(title->time, title.get());
}
