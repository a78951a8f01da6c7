#pragma once
#include <vector>

#include "core/text/SString.h"
#include "roles/Forward.h"
#include "roles/RoleParamTypes.h"

class SJsonObj;

// The parameter texts of one node, in its type's key order, with how they load,
// save and read in the node's summary. A type without a row holds none.
class RoleParams {
public:
    RoleParams() = default;
    // The type's keys with a new node's texts.
    explicit RoleParams(int type);

    int GetCount() const { return int(m_values.size()); }
    const char* GetKey(int i) const;
    // The text of a key; empty for a key the type does not have.
    SString Get(const char* key) const;
    // False for a key the type does not have.
    bool Set(const char* key, const SString& value);

    // Every key is read: a string gives its text, anything else "" or the key's fallback.
    void Load(const SJsonObj& object);
    // Every key as a string, in order, empty ones too.
    void Save(SJsonObj& object) const;
    // The summary lines, each after a line feed but the first; the view gives the
    // sentence texts.
    void AppendLines(SString& text, bool full, PRoleView* view) const;

    SString GetAssetName() const;
    SString GetScenarioBoxName() const;
    // Sets the type's scene key; types without one ignore it.
    void SetScene(const char* name);
    bool HasPlayerFilter() const { return !m_row || m_row->playerFilter; }
    bool HasSceneFilter() const { return !m_row || m_row->sceneFilter; }

private:
    // The position of a key; -1 for one the type does not have.
    int FindKey(const char* key) const;
    void AppendLine(SString& text, const ROLE_LINE& line, PRoleView* view) const;
    // "To offset: dx, dy" unless both are "0".
    void AppendCameraOffset(SString& text, const char* label) const;
    // "rx, ry  rw, rh" unless all are "0".
    void AppendScreen(SString& text, const char* label) const;
    // The text of the sentence of "dialog" with the id, after a line feed.
    void AppendExcerpt(SString& text, const SString& sentence, PRoleView* view) const;

    const ROLE_PARAM_TYPE* m_row = nullptr;
    std::vector<SString> m_values;
};
