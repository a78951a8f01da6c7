#include "project/PAssetRegistry.h"

#include "core/formats/SJsonObj.h"

PAssetRegistry::PAssetRegistry() {
    m_lock.Init();
}

bool PAssetRegistry::Add(const SString& uid, SJsonObj* asset, bool isScene) {
    CRITICAL_LOCK::Guard guard(m_lock);
    if (!m_map.Add(uid, asset)) return false;
    if (isScene) m_scenes.AddSorted(asset);
    return true;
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
