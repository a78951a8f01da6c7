#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <utility>

// The system's unordered map from keys to values. Adding a key that is present
// never replaces its value, and the table carries one iteration cursor: Begin(),
// then Next() while it answers true, reading GetKey() and GetValue(). Pointer
// values are not owned; only DeleteAll() deletes them.
template <class K, class V, class H = std::hash<K>> class SHash {
public:
    SHash() = default;
    // A copy holds the same entries and no running iteration.
    SHash(const SHash& other) : m_table(other.m_table) {}
    SHash& operator=(const SHash& other);
    virtual ~SHash() = default;

    // Adding: true when added; a present key keeps its value. Both end the
    // current entry without moving the cursor, so the next Next() reports it again.
    bool Add(K key, const V& value);
    bool Insert(K key, V value) { return Add(std::move(key), value); }

    // Look-up.
    bool Find(const K& key, V& out) const;
    // The stored pointer, or null when the key is absent.
    V Get(const K& key) const requires std::is_pointer_v<V>;
    bool Contains(const K& key) const { return m_table.contains(key); }
    int GetCount() const { return static_cast<int>(m_table.size()); }

    // Removing. Remove() makes the entry after the removed one current, whether
    // or not an iteration runs; pointed-to objects stay alive.
    bool Remove(const K& key);
    void Clear();
    // Deletes every non-null pointed-to object, then clears the table.
    void DeleteAll() requires std::is_pointer_v<V>;

    // Iteration in the table's own order, which means nothing.
    void Begin();
    bool Next();
    // Only while Next() answers true.
    K& GetKey(K& out) const { return out = m_cursor->first; }
    V* GetValue() { return &m_cursor->second; }

private:
    using Table = std::unordered_map<K, V, H>;

    Table m_table;
    bool m_valid = false;
    bool m_firstStep = false;
    typename Table::iterator m_cursor = m_table.end();
};

template <class K, class V, class H> SHash<K, V, H>& SHash<K, V, H>::operator=(const SHash& other) {
    if (&other == this) return *this;
    m_table = other.m_table;
    m_valid = false;
    m_firstStep = false;
    m_cursor = m_table.end();
    return *this;
}

template <class K, class V, class H> bool SHash<K, V, H>::Add(K key, const V& value) {
    m_valid = false;
    // A rehash reorders the entries; the cursor follows its entry to the new place.
    const K* cursorKey = m_cursor == m_table.end() ? nullptr : &m_cursor->first;
    size_t buckets = m_table.bucket_count();
    bool added = m_table.try_emplace(std::move(key), value).second;
    if (added && m_table.bucket_count() != buckets)
        m_cursor = cursorKey ? m_table.find(*cursorKey) : m_table.end();
    return added;
}

template <class K, class V, class H> bool SHash<K, V, H>::Find(const K& key, V& out) const {
    auto entry = m_table.find(key);
    if (entry == m_table.end()) return false;
    out = entry->second;
    return true;
}

template <class K, class V, class H>
V SHash<K, V, H>::Get(const K& key) const requires std::is_pointer_v<V> {
    auto entry = m_table.find(key);
    return entry == m_table.end() ? nullptr : entry->second;
}

template <class K, class V, class H> bool SHash<K, V, H>::Remove(const K& key) {
    auto entry = m_table.find(key);
    if (entry == m_table.end()) return false;
    m_cursor = m_table.erase(entry);
    m_firstStep = false;
    m_valid = m_cursor != m_table.end();
    return true;
}

template <class K, class V, class H> void SHash<K, V, H>::Clear() {
    m_table.clear();
    m_valid = false;
    m_cursor = m_table.end();
}

template <class K, class V, class H>
void SHash<K, V, H>::DeleteAll() requires std::is_pointer_v<V> {
    for (auto& entry : m_table)
        delete entry.second;
    Clear();
}

template <class K, class V, class H> void SHash<K, V, H>::Begin() {
    m_valid = false;
    m_firstStep = true;
    m_cursor = m_table.end();
}

template <class K, class V, class H> bool SHash<K, V, H>::Next() {
    if (m_firstStep) {
        m_cursor = m_table.begin();
        m_firstStep = false;
    } else if (m_valid) {
        ++m_cursor;
    }
    m_valid = m_cursor != m_table.end();
    return m_valid;
}
