#pragma once
#include <map>
#include <string>

#include "core/formats/Forward.h"

// The digests of the PNG repair pass: a file's key (its path below the project
// folder) and the MD5 of its bytes as the pass last read or wrote them. Keys are
// only compared, never opened.
class PSolidifyCache {
public:
    using Entries = std::map<std::string, std::string>;

    // Takes the entries of the document's "assets" array, making the member an
    // empty array when it is missing or of another kind. An element without a
    // string "path" or "md5" gives "" for it.
    void Read(SJsonObj& document);
    // Replaces the document's "assets" with one object a key, in key order.
    void Write(SJsonObj& document) const;

    // The digest kept for the key, or null.
    const std::string* FindDigest(const std::string& key) const;
    // Sets the key's digest.
    void Set(const std::string& key, const std::string& digest);
    // Adds the entries of other whose keys this cache lacks.
    void AddMissing(const PSolidifyCache& other);

    const Entries& GetEntries() const { return m_entries; }

private:
    Entries m_entries;
};
