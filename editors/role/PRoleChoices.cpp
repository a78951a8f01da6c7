/*
 * Builds the choice lists of the role sheet from the project. Most lists start with the empty
 * string, take names from a project query and then receive the special and tag entries their bits
 * ask for. A context name is first judged by its kind, which needs no lookup; only then is its
 * asset fetched, so a well-formed name of a deleted scene does not fall back to the project-wide
 * names. Special entries are inserted by position, which makes the order of the Add calls part of
 * the result.
 */
#include "editors/role/PRoleChoices.h"

#include <charconv>
#include <cstring>

#include "editors/role/ROLE_ROW.h"
#include "project/AssetNames.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/SceneQueries.h"
#include "roles/ScenarioTypes.h"
#include "script/CompletionList.h"

namespace {

// Where the special entries go: right after the empty string.
constexpr int kAfterEmpty = 1;

// Entries inserted at kAfterEmpty count on this first entry being there.
SStringArray StartList() {
    SStringArray list;
    list.Add("");
    return list;
}

// The value read as a decimal integer; false for one that is not, or that does
// not fit an int.
bool ReadSentenceId(const char* value, int& id) {
    // The value must not be null, as strlen reads it.
    const char* end = value + strlen(value);
    // Reading stops at the first character that is not a digit, so "12" and "12: Hello" both give
    // 12. Text with no leading number, or a number too large for an int, fails and leaves id
    // unchanged.
    return std::from_chars(value, end, id).ec == std::errc();
}

} // namespace

bool PRoleChoices::IsOfKind(const char* name, int kind) const {
    // The null test comes first, so callers may pass a context that is not set; it then counts as
    // being of no kind.
    return name && GetAssetKindOfName(name) == kind;
}

const SJsonObj* PRoleChoices::FindOfKind(const char* name, int kind) const {
    // Null has two causes here: a name of another kind, or a name of the right kind that FindAsset
    // does not find.
    return IsOfKind(name, kind) ? m_project.FindAsset(name) : nullptr;
}

SStringArray PRoleChoices::ListAssetNames(const char* letters) const {
    SStringArray list = StartList();
    m_project.ListAssets(list, letters, /*unique=*/true);
    return list;
}

SStringArray PRoleChoices::ListBoxNames(int type) const {
    SStringArray list = StartList();
    m_project.GetHost().ListScenarioBoxNames(list, type);
    return list;
}

void PRoleChoices::AddTags(SStringArray& list, const char* letters, uint8_t flags) const {
    m_project.ListTags(list, letters, flags);
}

// The query receives what FindAsset returns, null included when the scene does not exist, so a
// function passed here has to accept null. Its bool result is not used.
SStringArray PRoleChoices::ListSceneNames(const char* scene, const char* arrayKey,
                                          bool (*query)(const SJsonObj*, SStringArray&)) const {
    SStringArray list = StartList();
    if (IsOfKind(scene, kAssetScene))
        query(m_project.FindAsset(scene), list);
    else
        m_project.ListChildNames(list, arrayKey);
    return list;
}

SStringArray PRoleChoices::ListAnims(const char* object) const {
    SStringArray list = StartList();
    // The kind alone picks the branch: an object name without an asset still goes to
    // ListObjectAnims, with null, and not to the names of the whole project.
    if (IsOfKind(object, kAssetObject))
        m_project.ListObjectAnims(m_project.FindAsset(object), list, /*perDirection=*/false);
    else
        m_project.ListChildNames(list, "anims");
    return list;
}

SStringArray PRoleChoices::ListCells(const char* scene, const char* object, bool eventsOnly) const {
    SStringArray list = StartList();
    // Without a scene name the object is not looked at, and the cells of the whole project are
    // listed.
    if (!IsOfKind(scene, kAssetScene)) {
        m_project.ListChildNames(list, "cells");
        return list;
    }
    const SJsonObj* sceneAsset = m_project.FindAsset(scene);
    // Three cases: no object name lists all the grid's cells, an existing object narrows them to
    // its own, and an object name without an asset adds nothing, leaving just the empty string.
    if (!IsOfKind(object, kAssetObject))
        ListAllGridCells(sceneAsset, list, eventsOnly);
    else if (m_project.FindAsset(object))
        ListGridCells(sceneAsset, object, list, eventsOnly);
    return list;
}

SStringArray PRoleChoices::ListSpots(const char* scene, const char* object) const {
    SStringArray list = StartList();
    // A spot needs both a scene and an object; if either name is of another kind, the list falls
    // back to every "spots" array.
    if (!IsOfKind(scene, kAssetScene) || !IsOfKind(object, kAssetObject)) {
        m_project.ListChildNames(list, "spots");
        return list;
    }
    if (m_project.FindAsset(object)) ListPathSpots(m_project.FindAsset(scene), object, list);
    return list;
}

SStringArray PRoleChoices::ListCinematics() const {
    return ListAssetNames("C");
}

SStringArray PRoleChoices::ListDialogs(int bits) const {
    SStringArray list = ListAssetNames("D");
    // The tags are picked by the letter of the asset kind here, while things inside a scene, such
    // as doors and labels, are picked by a flag.
    if (bits & kFillTags) AddTags(list, "D", 0);
    return list;
}

SStringArray PRoleChoices::ListDoors(const char* scene, int bits) const {
    SStringArray list = ListSceneNames(scene, "doors", ListSceneDoors);
    if (bits & kFillTags) AddTags(list, "", PProjectModel::kTagsOfDoors);
    return list;
}

SStringArray PRoleChoices::ListLabels(const char* scene, int bits) const {
    SStringArray list = ListSceneNames(scene, "labels", ListSceneLabels);
    if (bits & kFillTags) AddTags(list, "", PProjectModel::kTagsOfLabels);
    return list;
}

SStringArray PRoleChoices::ListObjects(const char* scene, int bits) const {
    SStringArray list = StartList();
    if (!IsOfKind(scene, kAssetScene)) {
        // Without a scene, assets of both letters are offered. With an existing scene, the "P"
        // assets stay project-wide and the rest comes from the scene itself.
        m_project.ListAssets(list, "PO", /*unique=*/true);
    } else if (const SJsonObj* sceneAsset = m_project.FindAsset(scene)) {
        m_project.ListAssets(list, "P", /*unique=*/true);
        ListSceneObjects(sceneAsset, list);
    }
    // Both go in at position 1, so the later one ends up first: with both bits the list reads "",
    // "ANY", "NONE", then the names.
    if (bits & kFillNone) list.Add("NONE", kAfterEmpty);
    if (bits & kFillAny) list.Add("ANY", kAfterEmpty);
    if (bits & kFillTags) AddTags(list, "O", PProjectModel::kTagsOfObjects);
    return list;
}

SStringArray PRoleChoices::ListPlayers(int bits) const {
    SStringArray list = ListAssetNames("P");
    // Inserted at position 1, so it stands ahead of the asset names and behind the empty string.
    if (bits & kFillDump) list.Add("DUMP", kAfterEmpty);
    if (bits & kFillTags) AddTags(list, "P", 0);
    return list;
}

SStringArray PRoleChoices::ListPuzzles() const {
    return ListBoxNames(kBoxPuzzle);
}

SStringArray PRoleChoices::ListRoles() const {
    return ListAssetNames("R");
}

SStringArray PRoleChoices::ListScenes(int bits) const {
    SStringArray list = ListAssetNames("S");
    if (bits & kFillBack) list.Add("BACK", kAfterEmpty);
    if (bits & kFillTags) AddTags(list, "S", 0);
    return list;
}

SStringArray PRoleChoices::ListSequences() const {
    return ListBoxNames(kBoxSequenceStart);
}

SStringArray PRoleChoices::ListShots(const char* scene) const {
    // The lambda fixes withIds to false to fit the query's two-parameter form. It must capture
    // nothing, or it would not convert to the plain function pointer.
    return ListSceneNames(scene, "shots", [](const SJsonObj* sceneAsset, SStringArray& list) {
        return ListSceneShots(sceneAsset, list, /*withIds=*/false);
    });
}

SStringArray PRoleChoices::ListStills(const char* scene, int bits) const {
    SStringArray list = ListSceneNames(scene, "stills", ListSceneStills);
    if (bits & kFillTags) AddTags(list, "", PProjectModel::kTagsOfStills);
    return list;
}

SStringArray PRoleChoices::ListSongs() const {
    SStringArray list = StartList();
    // Songs come from the project's ogg files and not from an asset list, so no letter or kind is
    // involved.
    GetProjectOggFiles(m_project, list);
    return list;
}

SStringArray PRoleChoices::ListSubObjects(const char* object) const {
    SStringArray list = StartList();
    if (IsOfKind(object, kAssetObject))
        m_project.ListObjectSubs(m_project.FindAsset(object), list);
    else
        m_project.ListChildNames(list, "subs");
    // Added whatever the object is, without an option bit. "ANY" again ends up before "NONE".
    list.Add("NONE", kAfterEmpty);
    list.Add("ANY", kAfterEmpty);
    return list;
}

SStringArray PRoleChoices::ListTimelines(const char* scene) const {
    return ListSceneNames(scene, "timelines", ListSceneTimelines);
}

SStringArray PRoleChoices::ListSentences(const char* dialog, bool choicesOnly, const char* value,
                                         int bits, SString& shown) const {
    // Begins without the empty string, unlike the other lists. A dialog that does not resolve
    // gives no sentences at all, with no project-wide fallback.
    SStringArray list;
    if (const SJsonObj* dialogAsset = FindOfKind(dialog, kAssetDialog)) {
        if (choicesOnly)
            m_project.ListDialogChoices(dialogAsset, list);
        else
            m_project.ListDialogSentences(dialogAsset, list);
    }
    // The fallback is set first: a value that is no number, or whose id is not in the list, is
    // shown as it stands.
    shown = value;
    int id = 0;
    // Entries are matched by their tag and not their text: value "12" shows the first entry tagged
    // 12.
    if (ReadSentenceId(value, id))
        for (int i = 0; i < list.GetCount(); i++)
            if (list.GetAt(i).GetTag(0) == id) {
                shown = list.GetAt(i);
                break;
            }
    // Added after the search, as are the tags, so neither can be taken for a sentence, whatever
    // tag value they carry.
    list.Add("", 0);
    if (bits & kFillTags) AddTags(list, "", PProjectModel::kTagsOfDialogs);
    return list;
}
