/*
 * Lets the scene workers encode a picture they share once. Join gives one picture of a group the
 * encoding, makes the others wait for the group's state to change, and then copies its records to
 * them. A key has to go through AddPicture first, or Join reports it as not shared. End and
 * EndScene settle groups and wake all waiters, who then check the state again.
 */
#include "builder/PSharedImages.h"

void PSharedImages::Reset() {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_keys.clear();
    m_groups.clear();
    m_recordItems.clear();
}

void PSharedImages::AddPicture(const SString& key, const SString& groupKey) {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_keys[key] = groupKey;
    if (key.Equals(groupKey.GetText())) m_groups[key].owner = key;
}

PSharedImages::Role PSharedImages::Join(const SString& key, std::vector<TILE_RECORD>& records) {
    std::unique_lock<std::mutex> lock(m_lock);
    const auto groupKey = m_keys.find(key);
    if (groupKey == m_keys.end()) return Role::NotShared;
    // Map nodes stay in place when others are inserted, so the reference holds across the waits
    // below.
    SHARED_GROUP& group = m_groups[groupKey->second];
    for (;;) {
        if (group.state == SHARED_GROUP::kDone) {
            records = group.records;
            return Role::Reuse;
        }
        if (group.state == SHARED_GROUP::kFailed) return Role::Fail;
        // The first picture to find the group orphaned becomes its owner and encodes; the next
        // ones see it pending and wait.
        if (group.state == SHARED_GROUP::kOrphan) {
            group.owner = key;
            group.state = SHARED_GROUP::kPending;
        }
        if (group.owner.Equals(key.GetText())) return Role::Encode;
        m_changed.wait(lock);
    }
}

void PSharedImages::End(const SString& key, const std::vector<TILE_RECORD>* records) {
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        SHARED_GROUP& group = m_groups[m_keys[key]];
        if (records) group.records = *records;
        group.state = records ? SHARED_GROUP::kDone : SHARED_GROUP::kFailed;
    }
    m_changed.notify_all();
}

void PSharedImages::EndScene(const char* scene, bool succeeded) {
    // The backslash ends the name, so scene "S1" does not match an owner in "S10\".
    const SString prefix = SString(scene ? scene : "") + "\\";
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        for (auto& [groupKey, group] : m_groups) {
            SString folder = group.owner;
            if (group.state != SHARED_GROUP::kPending || folder.GetLength() < prefix.GetLength())
                continue;
            folder.SetLength(prefix.GetLength());
            if (folder.Compare(prefix, /*caseSensitive=*/false) == 0)
                group.state = succeeded ? SHARED_GROUP::kOrphan : SHARED_GROUP::kFailed;
        }
    }
    m_changed.notify_all();
}

uint16_t PSharedImages::AddRecord(const SString& item) {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_recordItems.push_back(item);
    return uint16_t(m_recordItems.size());
}

std::vector<SString> PSharedImages::GetRecordItems() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_recordItems;
}
