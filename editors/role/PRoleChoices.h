#pragma once
#include <cstdint>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "project/Forward.h"

// The choice lists of the role property sheet: names of project things read from
// the project document at each call, the empty string first, then the special
// entries and tag entries the option bits ask for. A context (scene, object,
// dialog) resolves when its name is of that kind; one that does not resolve gives
// the project-wide fallback, one of the right kind that names nothing gives no
// names. Nothing is cached and nothing in the document changes.
class PRoleChoices {
public:
    explicit PRoleChoices(PProjectModel& project) : m_project(project) {}

    SStringArray ListAnims(const char* object) const;
    SStringArray ListCells(const char* scene, const char* object, bool eventsOnly) const;
    SStringArray ListSpots(const char* scene, const char* object) const;
    SStringArray ListCinematics() const;
    SStringArray ListDialogs(int bits) const;
    SStringArray ListDoors(const char* scene, int bits) const;
    SStringArray ListLabels(const char* scene, int bits) const;
    SStringArray ListObjects(const char* scene, int bits) const;
    SStringArray ListPlayers(int bits) const;
    SStringArray ListPuzzles() const;
    SStringArray ListRoles() const;
    SStringArray ListScenes(int bits) const;
    SStringArray ListSequences() const;
    SStringArray ListShots(const char* scene) const;
    SStringArray ListStills(const char* scene, int bits) const;
    SStringArray ListSongs() const;
    SStringArray ListSubObjects(const char* object) const;
    SStringArray ListTimelines(const char* scene) const;
    // The sentences (or choices) of the dialog as "id: text", then the dialogs'
    // tags with the bit; shown is the entry whose id the value holds, else the value.
    SStringArray ListSentences(const char* dialog, bool choicesOnly, const char* value, int bits,
                               SString& shown) const;

private:
    // The asset of the name when the name is of the kind; null otherwise.
    const SJsonObj* FindOfKind(const char* name, int kind) const;
    bool IsOfKind(const char* name, int kind) const;
    // Names of a scene's item array through the query, else of every such array.
    SStringArray ListSceneNames(const char* scene, const char* arrayKey,
                                bool (*query)(const SJsonObj*, SStringArray&)) const;
    SStringArray ListAssetNames(const char* letters) const;
    SStringArray ListBoxNames(int type) const;
    void AddTags(SStringArray& list, const char* letters, uint8_t flags) const;

    PProjectModel& m_project;
};
