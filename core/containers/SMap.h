#pragma once
#include <iterator>
#include <map>

// The key type's own less-than.
template <class K> struct SMapCmp {
    bool operator()(const K& a, const K& b) const { return a < b; }
};

// An ordered map with a built-in cursor that walks it forwards (ascending keys) or
// backwards. Keys and values are copies; pointer values are never deleted here.
// Adding never replaces a value. No lock: a shared map is used under its owner's.
template <class K, class V, class C = SMapCmp<K>> class SMap {
public:
    SMap() = default;
    virtual ~SMap() = default;
    SMap(const SMap&) = delete;
    SMap& operator=(const SMap&) = delete;

    // Editing. Add, Insert and Rekey end a walk.
    // False, changing nothing, when the key is present.
    bool Add(const K& key, const V& value);
    bool Insert(K key, const V& value) { return Add(key, value); }
    // During a walk, removing the current entry makes the next one in walking
    // order current; the following Next moves past it.
    bool Remove(K key);
    // Moves the value to the new key. When the new key is taken the old entry is
    // gone all the same, the taken one stays, and the answer is false.
    bool Rekey(K oldKey, K newKey);
    void RemoveAll();

    // Search.
    int GetCount() const { return int(m_tree.size()); }
    // The value stored under the key, or null.
    V* Find(const K& key);
    const V* Find(const K& key) const;

    // Calls visit(key, value) on each entry in ascending order until it answers
    // false. The built-in cursor is left alone, so such walks may run beside a
    // cursor walk or one another (under the owner's lock when shared).
    template <class F> void ForEach(F&& visit) const {
        for (const auto& [key, value] : m_tree)
            if (!visit(key, value)) return;
    }

    // Walking: Begin or BeginBackward, then Next until it answers false.
    void Begin() { StartWalk(kForward); }
    void BeginBackward() { StartWalk(kBackward); }
    bool Next();
    // The current entry's key and value, or null when no entry is current. The
    // value may be changed in place.
    const K* GetKey() const;
    V* GetValue();

private:
    using Tree = std::map<K, V, C>;
    using Position = typename Tree::iterator;
    enum Direction { kNone, kForward, kBackward };

    void StartWalk(Direction direction);
    void EndWalk() { StartWalk(kNone); }
    // The current entry; only while valid.
    Position GetCurrent() const {
        return m_direction == kForward ? m_forward : std::prev(m_backward);
    }

    Tree m_tree;
    Direction m_direction = kNone;
    bool m_valid = false;
    bool m_firstStep = false;
    Position m_forward = m_tree.end();
    // During a backward walk the current entry is the one just before it.
    Position m_backward = m_tree.end();
};

template <class K, class V, class C> bool SMap<K, V, C>::Add(const K& key, const V& value) {
    EndWalk();
    return m_tree.emplace(key, value).second;
}

template <class K, class V, class C> bool SMap<K, V, C>::Remove(K key) {
    Position found = m_tree.find(key);
    if (found == m_tree.end()) return false;
    bool wasCurrent = m_valid && found == GetCurrent();
    // A cursor resting on the entry moves to the entry that follows it; in a
    // backward walk that keeps the current entry where it was.
    Position next = std::next(found);
    if (m_forward == found) m_forward = next;
    if (m_backward == found) m_backward = next;
    m_tree.erase(found);
    if (wasCurrent) {
        m_firstStep = false;
        m_valid =
            m_direction == kForward ? m_forward != m_tree.end() : m_backward != m_tree.begin();
    }
    return true;
}

template <class K, class V, class C> bool SMap<K, V, C>::Rekey(K oldKey, K newKey) {
    C less;
    if (!less(oldKey, newKey) && !less(newKey, oldKey)) return false;
    Position found = m_tree.find(oldKey);
    if (found == m_tree.end()) return false;
    EndWalk();
    V value = found->second;
    m_tree.erase(found);
    return Add(newKey, value);
}

template <class K, class V, class C> void SMap<K, V, C>::RemoveAll() {
    EndWalk();
    m_tree.clear();
}

template <class K, class V, class C> V* SMap<K, V, C>::Find(const K& key) {
    Position found = m_tree.find(key);
    return found == m_tree.end() ? nullptr : &found->second;
}

template <class K, class V, class C> const V* SMap<K, V, C>::Find(const K& key) const {
    auto found = m_tree.find(key);
    return found == m_tree.end() ? nullptr : &found->second;
}

template <class K, class V, class C> bool SMap<K, V, C>::Next() {
    switch (m_direction) {
    case kForward:
        if (m_firstStep) {
            m_forward = m_tree.begin();
            m_firstStep = false;
        } else if (m_valid) {
            ++m_forward;
        }
        m_valid = m_forward != m_tree.end();
        return m_valid;
    case kBackward:
        if (m_firstStep) {
            m_backward = m_tree.end();
            m_firstStep = false;
        } else if (m_valid) {
            --m_backward;
        }
        m_valid = m_backward != m_tree.begin();
        return m_valid;
    case kNone:
        break;
    }
    return false;
}

template <class K, class V, class C> const K* SMap<K, V, C>::GetKey() const {
    return m_valid ? &GetCurrent()->first : nullptr;
}

template <class K, class V, class C> V* SMap<K, V, C>::GetValue() {
    return m_valid ? &GetCurrent()->second : nullptr;
}

template <class K, class V, class C> void SMap<K, V, C>::StartWalk(Direction direction) {
    m_direction = direction;
    m_valid = false;
    m_firstStep = direction != kNone;
    m_forward = m_tree.end();
    m_backward = m_tree.end();
}
