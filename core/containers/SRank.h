#pragma once
#include "core/containers/SArray.h"

// Values kept in the order of their keys, in two arrays side by side. Equal keys
// are allowed.
template <class K, class V> class SRank {
public:
    SRank() = default;
    SRank(const SRank& other) { Copy(other); }
    SRank& operator=(const SRank& other) { return Copy(other); }
    virtual ~SRank() = default;

    virtual SRank& Copy(const SRank& other) {
        m_keys.Copy(other.m_keys);
        m_values.Copy(other.m_values);
        return *this;
    }

    // Answers the index used; a new key goes in front of an equal one that the
    // binary search meets.
    int Add(const K& key, const V& value) {
        int index = m_keys.InsertN(key, m_keys.FindInsertPos(key), 1);
        return m_values.InsertN(value, index, 1);
    }

    int GetCount() const { return m_keys.GetCount(); }
    // No bounds check.
    const K& GetKey(int index) const { return m_keys[index]; }
    V* GetValuePtr(int index) { return m_values.GetItemPtr(index); }
    const SArray<K>& GetKeys() const { return m_keys; }
    const SArray<V>& GetValues() const { return m_values; }

private:
    SArray<K> m_keys; // ascending
    SArray<V> m_values;
};
