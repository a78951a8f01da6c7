#pragma once
#include <array>
#include <cstddef>
#include <memory>

// N arrays that only some kinds of scene item have (an object's grids and
// paths; a label has none), held behind one pointer: made by MakeArrays or by
// the first change, so an item without them carries the pointer alone. Read
// while not made, each array is empty and iterating visits none.
template <class T, size_t N> class KindArrays {
public:
    const T& operator[](size_t i) const { return m_arrays ? (*m_arrays)[i] : GetEmpty(); }
    T& operator[](size_t i) { return MakeArrays()[i]; }

    T* begin() { return m_arrays ? m_arrays->data() : nullptr; }
    T* end() { return m_arrays ? m_arrays->data() + N : nullptr; }
    const T* begin() const { return m_arrays ? m_arrays->data() : nullptr; }
    const T* end() const { return m_arrays ? m_arrays->data() + N : nullptr; }
    static constexpr size_t size() { return N; }

    std::array<T, N>& MakeArrays() {
        if (!m_arrays) m_arrays = std::make_unique<std::array<T, N>>();
        return *m_arrays;
    }
    bool IsMade() const { return m_arrays != nullptr; }

private:
    static const T& GetEmpty() {
        static const T empty{};
        return empty;
    }

    std::unique_ptr<std::array<T, N>> m_arrays;
};
