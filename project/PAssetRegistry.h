#pragma once
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SMapString.h"
#include "core/text/SString.h"
#include "core/threads/CRITICAL_LOCK.h"

// The open project's asset map (exact name -> asset object in the document) and
// its scene list, with the asset lock that guards both. Every change and every
// lookup takes the lock, so worker threads may look assets up while the main
// thread opens or closes a project; walks copy what they need under the lock
// and never use the map's own cursor. The document owns the objects.
class PAssetRegistry {
public:
    PAssetRegistry();
    PAssetRegistry(const PAssetRegistry&) = delete;
    PAssetRegistry& operator=(const PAssetRegistry&) = delete;

    // Editing. Add keeps the first object of a name and answers false for a
    // second; a scene also enters the scene list, in address order.
    bool Add(const SString& uid, SJsonObj* asset, bool isScene);
    void RemoveAll();

    // Lookups.
    int GetCount() const;
    // The object of exactly that name, letter case included, or null.
    SJsonObj* Find(const char* name) const;
    // The "uid" of the first asset in name order whose "sid" (its low 32 bits;
    // 0 when it is not an integer) equals the number; empty when none.
    SString FindUidBySid(int sid) const;
    // A copy of the scene list taken under the lock, in list order.
    SArray<SJsonObj*> CopyScenes() const;

private:
    mutable CRITICAL_LOCK m_lock;
    SMapString<SJsonObj*> m_map;
    SArray<SJsonObj*> m_scenes;
};
