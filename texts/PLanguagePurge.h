#pragma once
#include "core/formats/Forward.h"
#include "core/text/Forward.h"
#include "project/Forward.h"

// Removes from the document every text of a language the project does not use:
// the titles of objects and sub-objects, labels and doors, every dialog text and
// the media names of cinematics. Members of another type are left as they are.
class PLanguagePurge {
public:
    explicit PLanguagePurge(PProjectModel& project);

    // True when some text was removed.
    bool PurgeUnusedLanguages();
    // Removes the members of the text object whose key is in the list (letter case
    // ignored); true when one went, false for a missing object.
    static bool PurgeTextLanguages(const SStringArray& purgeList, SJsonObj* texts);

private:
    // Codes of the languages neither listed by the project nor switched on by
    // "1" or "True"; false when the project has no languages setting.
    bool ListPurgedLanguages(SStringArray& purgeList) const;

    PProjectModel& m_project;
};
