#pragma once
#include <string>
#include <unordered_map>
#include <vector>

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
    // One registered asset, as a walk sees it.
    struct ASSET_ENTRY {
        SString uid;
        SJsonObj* asset;
    };

    PAssetRegistry() = default;
    PAssetRegistry(const PAssetRegistry&) = delete;
    PAssetRegistry& operator=(const PAssetRegistry&) = delete;

    // Editing. Add keeps the first object of a name and answers false for a
    // second; a scene also enters the scene list, in address order.
    bool Add(const SString& uid, SJsonObj* asset, bool isScene);
    // Removes the name and its object's place in the scene list; false when absent.
    bool Remove(const SString& uid);
    // The object of the old name goes under the new one; false when the old name
    // is absent or the new one taken.
    bool Rekey(const SString& oldUid, const SString& newUid);
    void RemoveAll();

    // Lookups.
    int GetCount() const;
    // The object of exactly that name, letter case included, or null.
    SJsonObj* Find(const char* name) const;
    // The first object in name order whose name equals this one ignoring the
    // case of the letters, or null: the two would share one folder where the
    // file system ignores case.
    SJsonObj* FindNoCase(const char* name) const;
    // The "uid" of the first asset in name order whose "sid" (its low 32 bits;
    // 0 when it is not an integer) equals the number; empty when none.
    SString FindUidBySid(int sid) const;
    // A copy of the scene list taken under the lock, in list order.
    SArray<SJsonObj*> CopyScenes() const;
    // A copy of every asset taken under the lock, in name order.
    SArray<SJsonObj*> CopyAssets() const;
    // Every name with its object, in name order, copied under the lock.
    std::vector<ASSET_ENTRY> CopyEntries() const;

private:
    // The form that names equal ignoring case share: each byte's rank in the
    // case-blind order.
    static std::string Fold(const SString& name);
    void AddSameName(const SString& uid);
    void RemoveSameName(const SString& uid);

    mutable CRITICAL_LOCK m_lock;
    SMapString<SJsonObj*> m_map;
    SArray<SJsonObj*> m_scenes;
    // The names of each folded form, so that a look-up ignoring case takes no
    // walk over the map: opening a project checks every name it registers.
    std::unordered_map<std::string, std::vector<SString>> m_sameNames;
};
