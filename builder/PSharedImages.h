#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "builder/BuildValues.h"
#include "builder/SHARED_GROUP.h"
#include "core/text/SString.h"

// The scene pictures that several scenes of one run share: the group of each
// picture, what became of each group, and the shared tile records in the order
// the scenes' workers stored them. Any worker may call any operation; Join waits
// for the group's owner.
class PSharedImages {
public:
    // What a picture of a shared group does.
    enum class Role { NotShared, Encode, Reuse, Fail };

    // Forgets the last run's pictures.
    void Reset();
    // Puts the picture (its key) into a group; the picture whose key names the
    // group owns it.
    void AddPicture(const SString& key, const SString& groupKey);

    // Waits until the picture's group holds its records (Reuse: records filled),
    // failed (Fail), or falls to this picture to encode (Encode).
    Role Join(const SString& key, std::vector<TILE_RECORD>& records);
    // The encoding picture's end: its group's records, or null when it failed.
    void End(const SString& key, const std::vector<TILE_RECORD>* records);
    // A scene's end: the groups its pictures owned and left pending pass to the
    // next picture when it succeeded, else fail.
    void EndScene(const char* scene, bool succeeded);

    // Stores one shared record of the item's graphics; answers its number, from 1.
    uint16_t AddRecord(const SString& item);
    // The item of each shared record, record n at n - 1.
    std::vector<SString> GetRecordItems() const;

private:
    mutable std::mutex m_lock;
    // Told whenever a group's state changes.
    std::condition_variable m_changed;
    // Picture key -> group key, group key -> the group.
    std::map<SString, SString, TextOrder> m_keys;
    std::map<SString, SHARED_GROUP, TextOrder> m_groups;
    std::vector<SString> m_recordItems;
};
