#include "project/PAssetRegistry.h"

#include "core/formats/SJsonObj.h"

bool PAssetRegistry::Add(const SString& uid, SJsonObj* asset, bool isScene) {
    CRITICAL_LOCK::Guard guard(m_lock);
    if (!m_map.Add(uid, asset)) return false;
    if (isScene) m_scenes.AddSorted(asset);
    return true;
}

bool PAssetRegistry::Remove(const SString& uid) {
    CRITICAL_LOCK::Guard guard(m_lock);
    SJsonObj* const* found = m_map.Find(uid);
    if (!found) return false;
    int scene = m_scenes.Find(*found);
    if (scene >= 0) m_scenes.RemoveAt(scene);
    return m_map.Remove(uid);
}

bool PAssetRegistry::Rekey(const SString& oldUid, const SString& newUid) {
    CRITICAL_LOCK::Guard guard(m_lock);
    return !m_map.Find(newUid) && m_map.Rekey(oldUid, newUid);
}

void PAssetRegistry::RemoveAll() {
    CRITICAL_LOCK::Guard guard(m_lock);
    m_map.RemoveAll();
    m_scenes.RemoveAll();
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
    SJsonObj* asset = nullptr;
    CRITICAL_LOCK::Guard guard(m_lock);
    m_map.ForEach([&](const SString& uid, SJsonObj* candidate) {
        if (uid.Compare(name, /*caseSensitive=*/false) != 0) return true;
        asset = candidate;
        return false;
    });
    return asset;
}

SString PAssetRegistry::FindUidBySid(int sid) const {
    SString uid;
    CRITICAL_LOCK::Guard guard(m_lock);
    m_map.ForEach([&](const SString&, SJsonObj* asset) {
        if (asset->GetInt("sid") != sid) return true;
        uid = asset->GetString("uid");
        return false;
    });
    return uid;
}

SArray<SJsonObj*> PAssetRegistry::CopyScenes() const {
    CRITICAL_LOCK::Guard guard(m_lock);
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
    entries.reserve(size_t(m_map.GetCount()));
    m_map.ForEach([&](const SString& uid, SJsonObj* asset) {
        entries.push_back({uid, asset});
        return true;
    });
    return entries;
}
