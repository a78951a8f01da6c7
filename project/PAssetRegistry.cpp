/*
 * Keeps the project's assets by uid, with two side indexes: the list of scenes and the uids
 * grouped by their case-folded form. Add, Remove, Rekey and RemoveAll update these under one lock
 * so that the indexes agree with the map. Look-ups take the same lock, and the Copy methods return
 * snapshots that callers can walk without holding it. The lock covers the containers, not the
 * contents of the assets whose pointers are handed out.
 */
#include "project/PAssetRegistry.h"

#include <algorithm>

#include "core/formats/SJsonObj.h"
#include "core/text/CharOrder.h"

// Maps each byte to its case-insensitive rank, so names that differ only in case share one key.
// The result is a key for look-ups, not text to show.
std::string PAssetRegistry::Fold(const SString& name) {
    std::string folded(size_t(name.GetLength()), '\0');
    const char* text = name.GetText();
    for (size_t i = 0; i < folded.size(); i++)
        folded[i] = char(CharOrderNoCase[static_cast<unsigned char>(text[i])]);
    return folded;
}

// Expects the caller to hold m_lock, as does RemoveSameName.
void PAssetRegistry::AddSameName(const SString& uid) {
    m_sameNames[Fold(uid)].push_back(uid);
}

void PAssetRegistry::RemoveSameName(const SString& uid) {
    auto found = m_sameNames.find(Fold(uid));
    if (found == m_sameNames.end()) return;
    std::vector<SString>& names = found->second;
    // Compares exactly, so removing "Door" leaves "door" in the same group.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const SString& name) { return name.Compare(uid) == 0; }),
                names.end());
    // Empty groups are dropped, which is why FindNoCase can take the smallest name of a group
    // without checking for none.
    if (names.empty()) m_sameNames.erase(found);
}

bool PAssetRegistry::Add(const SString& uid, SJsonObj* asset, bool isScene) {
    CRITICAL_LOCK::Guard guard(m_lock);
    // The map decides first: when it refuses the uid, neither index has been touched.
    if (!m_map.Add(uid, asset)) return false;
    AddSameName(uid);
    if (isScene) m_scenes.AddSorted(asset);
    return true;
}

bool PAssetRegistry::Remove(const SString& uid) {
    CRITICAL_LOCK::Guard guard(m_lock);
    SJsonObj* const* found = m_map.Find(uid);
    if (!found) return false;
    // The scene list is searched by asset pointer, so this must happen while the map entry that
    // found points to still exists.
    int scene = m_scenes.Find(*found);
    if (scene >= 0) m_scenes.RemoveAt(scene);
    RemoveSameName(uid);
    return m_map.Remove(uid);
}

bool PAssetRegistry::Rekey(const SString& oldUid, const SString& newUid) {
    CRITICAL_LOCK::Guard guard(m_lock);
    // A new uid already in use is refused, and so is renaming an asset to its present uid. The
    // groups change only after the map has accepted the new key.
    if (m_map.Find(newUid) || !m_map.Rekey(oldUid, newUid)) return false;
    RemoveSameName(oldUid);
    AddSameName(newUid);
    return true;
}

void PAssetRegistry::RemoveAll() {
    CRITICAL_LOCK::Guard guard(m_lock);
    m_map.RemoveAll();
    m_scenes.RemoveAll();
    m_sameNames.clear();
}

int PAssetRegistry::GetCount() const {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_map.GetCount();
}

SJsonObj* PAssetRegistry::Find(const char* name) const {
    if (!name) return nullptr;
    CRITICAL_LOCK::Guard guard(m_lock);
    SJsonObj* const* found = m_map.Find(SString(name));
    return found ? *found : nullptr;
}

SJsonObj* PAssetRegistry::FindNoCase(const char* name) const {
    if (!name) return nullptr;
    CRITICAL_LOCK::Guard guard(m_lock);
    auto found = m_sameNames.find(Fold(SString(name)));
    if (found == m_sameNames.end()) return nullptr;
    const std::vector<SString>& names = found->second;
    // With "Door" and "door" both present, the answer is the smaller in SMapCmpString's order, so
    // it does not depend on which was added first.
    const SString& first = *std::min_element(names.begin(), names.end(), SMapCmpString());
    SJsonObj* const* asset = m_map.Find(first);
    return asset ? *asset : nullptr;
}

SString PAssetRegistry::FindUidBySid(int sid) const {
    SString uid;
    CRITICAL_LOCK::Guard guard(m_lock);
    m_map.ForEach([&](const SString&, SJsonObj* asset) {
        // Returning true goes on to the next asset and false ends the walk, so the first match in
        // map order counts. Without a match the uid stays empty.
        if (asset->GetInt("sid") != sid) return true;
        uid = asset->GetString("uid");
        return false;
    });
    return uid;
}

SArray<SJsonObj*> PAssetRegistry::CopyScenes() const {
    CRITICAL_LOCK::Guard guard(m_lock);
    // The copy is made before the guard releases the lock. The list is the caller's own, but the
    // assets it points to are shared with the registry.
    return m_scenes;
}

SArray<SJsonObj*> PAssetRegistry::CopyAssets() const {
    SArray<SJsonObj*> assets;
    CRITICAL_LOCK::Guard guard(m_lock);
    m_map.ForEach([&](const SString&, SJsonObj* asset) {
        assets.Add(asset);
        return true;
    });
    return assets;
}

std::vector<PAssetRegistry::ASSET_ENTRY> PAssetRegistry::CopyEntries() const {
    std::vector<ASSET_ENTRY> entries;
    CRITICAL_LOCK::Guard guard(m_lock);
    // Reserving under the lock means the count still holds during the walk, so the vector need not
    // grow.
    entries.reserve(size_t(m_map.GetCount()));
    m_map.ForEach([&](const SString& uid, SJsonObj* asset) {
        entries.push_back({uid, asset});
        return true;
    });
    return entries;
}
