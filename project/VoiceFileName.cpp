/*
 * Joins the parts in order; only the language part is upper-cased.
 */
#include "project/VoiceFileName.h"

#include "project/LANGUAGE.h"

SString GetVoiceFileName(const LANGUAGE& language, int nodeId) {
    SString name = language.displayName.Upper();
    name += "_";
    name += SString(nodeId);
    return name;
}
