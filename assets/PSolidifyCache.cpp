/*
 * Keeps a sorted map from file key to digest and carries it to and from the "assets" array of a
 * JSON document. Read and AddMissing only fill gaps, while Set overwrites, so the order of calls
 * decides which digest a key ends up with.
 */
#include "assets/PSolidifyCache.h"

#include <memory>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"

namespace {

constexpr const char* kAssetsKey = "assets";
constexpr const char* kPathKey = "path";
constexpr const char* kDigestKey = "md5";

std::string GetStringMember(const SJsonObj* entry, const char* key) {
    const SJsonValue* value = entry ? SJsonItem::AsValue(entry->Get(key)) : nullptr;
    return value ? std::string(value->GetString().GetText()) : std::string();
}

// A new empty "assets" array in the place of the document's member.
SJsonArray& SetNewAssetsArray(SJsonObj& document) {
    auto fresh = std::make_unique<SJsonArray>();
    // The document takes over the new array, so callers go on with the returned reference.
    if (document.Get(kAssetsKey)) return *document.Replace(kAssetsKey, std::move(fresh));
    return *document.Add(kAssetsKey, std::move(fresh));
}

// The document's "assets" array, made anew when missing or of another kind.
SJsonArray& GetAssetsArray(SJsonObj& document) {
    if (SJsonArray* assets = SJsonItem::AsArray(document.Get(kAssetsKey))) return *assets;
    return SetNewAssetsArray(document);
}

} // namespace

void PSolidifyCache::Read(SJsonObj& document) {
    SJsonArray& assets = GetAssetsArray(document);
    for (int i = 0; i < assets.GetCount(); i++) {
        const SJsonObj* entry = SJsonItem::AsObj(assets.GetItemAt(i));
        // emplace keeps what is there: of two elements with the same path the first wins, and an
        // entry held before Read survives it.
        m_entries.emplace(GetStringMember(entry, kPathKey), GetStringMember(entry, kDigestKey));
    }
}

void PSolidifyCache::Write(SJsonObj& document) const {
    // Starting from an empty array drops elements the document held for keys this cache lacks.
    SJsonArray& assets = SetNewAssetsArray(document);
    for (const auto& [key, digest] : m_entries) {
        SJsonObj* entry = assets.AddObj(-1);
        entry->SetString(kPathKey, key.c_str());
        entry->SetString(kDigestKey, digest.c_str());
    }
}

const std::string* PSolidifyCache::FindDigest(const std::string& key) const {
    auto found = m_entries.find(key);
    // The pointer leads into the map: adding other keys leaves it valid, but a Set of the same key
    // changes the text behind it.
    return found == m_entries.end() ? nullptr : &found->second;
}

void PSolidifyCache::Set(const std::string& key, const std::string& digest) {
    m_entries[key] = digest;
}

void PSolidifyCache::AddMissing(const PSolidifyCache& other) {
    // insert skips keys already present, so this cache's own digests win over those of other.
    m_entries.insert(other.m_entries.begin(), other.m_entries.end());
}
