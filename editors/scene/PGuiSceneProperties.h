#pragma once
#include <cstdint>

#include "core/text/LanguageStrings.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "editors/scene/PGuiScene.h"
#include "gui/list/SGuiListSub.h"
#include "project/Forward.h"
#include "scene/PSceneHost.h"

// What the Properties sheet's fill and apply share.

// Row kinds besides the value kinds of the list: a group heading and a text
// that cannot be edited.
constexpr uint64_t kKindHeading = 0;
constexpr uint64_t kKindReadOnly = SGuiListSub::kTypeValue;
constexpr int kIntMax = 2147483647;

// The choice lists built at the start of each fill.
struct PGuiScene::_SHEETLISTS {
    SStringArray adjustments, colors, puzzles, scenes, objects, effects, parents, roles;
    // Grid editing only.
    SStringArray linkableObjects, labels, doors, animations, walkAnimations;
};

// A key split at its first ':'; false, both empty, without one.
bool SplitPropertyKey(const SString& key, SString& prefix, SString& suffix);
// Keys compare ignoring letter case when an edit is applied.
bool IsPropertyKey(const SString& key, const char* name);
// The slot of a per-language text: the language's, or the first for none.
const SString& GetLanguageSlot(const LanguageStrings& texts, const LANGUAGE* language);
void SetLanguageSlot(LanguageStrings& texts, const LANGUAGE* language, const SString& text);
