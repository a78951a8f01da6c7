#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "core/base/HeapBuffer.h"

// The growable array of the whole system. Capacity is 4 times a power of two and
// follows the count both up and down. Pointer items are never deleted except
// through the explicit Delete operations.
template <class T> class SArray {
public:
    SArray() = default;
    SArray(const SArray& other) { CopyFrom(other); }
    SArray& operator=(const SArray& other) { return Copy(other); }
    virtual ~SArray() { Free(); }

    // Element-type hooks.
    virtual SArray& Copy(const SArray& other);
    virtual void Free();
    virtual void CopyItem(T* slot, const T& item, int index);
    // Negative, 0 or positive; -2 means "no comparer of its own": the built-in order applies.
    virtual int CompareItems(const T& a, const T& b, uint32_t flags) const;

    // Size and access.
    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    T* GetItemPtr(int index) { return m_items + index; }
    const T* GetItemPtr(int index) const { return m_items + index; }
    T& operator[](int index) { return m_items[index]; }
    const T& operator[](int index) const { return m_items[index]; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    void SetKeepCapacity(bool keep) { m_keepCapacity = keep; }
    void SetFixedBuffer(bool fixed) { m_fixedBuffer = fixed; }
    void SetSize(int count, bool keep);

    // Adding and removing.
    int Add(T item) {
        // Every resize leaves the capacity that of the count, so one more item
        // that fits stays in the same class and needs no resize step; only the
        // keep-capacity flag lets the count fall below its class. The count is
        // read unsigned, as a plain load that the processor can forward from
        // the last add's store at no cost.
        unsigned count = unsigned(m_count);
        if (count < unsigned(m_capacity) && !m_keepCapacity) {
            m_count = int(count + 1);
            CopyItem(m_items + count, item, int(count));
            return int(count);
        }
        return Insert(std::move(item), -1);
    }
    int Insert(T item, int index);
    int InsertN(const T& item, int index, int n);
    int AddN(const T& item, int n) { return InsertN(item, -1, n); }
    void RemoveRange(int start, int n);
    void RemoveAt(int index) { RemoveRange(index, 1); }
    void RemoveAll() { SetSize(0, true); }
    bool Move(int from, int to);
    bool MoveToFront(int from) { return Move(from, 0); }
    void CopyFrom(const SArray& other);

    // Search and order.
    int Compare(const T& a, const T& b, uint32_t flags) const;
    int Find(const T& item) const { return FindWithFlags(item, m_flags); }
    int FindWithFlags(const T& item, uint32_t flags) const;
    int FindSorted(const T& item) const { return SearchSorted(item, 0, m_count); }
    int FindSortedPrefix(const T& item, int n) const;
    int FindSortedFrom(const T& item, int start) const;
    // -1 on an empty array (AddSorted then appends).
    int FindInsertPos(const T& item) const { return m_count == 0 ? -1 : InsertPos(item, 0); }
    int FindInsertPosFrom(const T& item, int start) const;
    int AddSorted(const T& item) { return InsertN(item, FindInsertPos(item), 1); }
    // Into an ascending array of numbers: the index of the new item, or -1 when an
    // equal one is present. Values that compare unordered count as different.
    int InsertSortedUnique(T value) requires std::is_arithmetic_v<T>;
    void Sort(int start, int end);
    void SortAll() { Sort(0, -1); }

    // Pointer arrays: deleting the objects pointed at.
    int DeleteDuplicates();
    void DeleteAll();
    void DeleteItems() { DeleteRange(0, m_count); }
    void DeleteRange(int start, int n);
    void DeleteAt(int index);
    void DeleteItem(int index) { DeleteRange(index, 1); }
    void DeleteLastItem();
    void FreeItems();

    // True when the array is not empty and every item is 100.
    bool AllEqual100() const requires std::is_same_v<T, int>;

protected:
    // The binary search of [lo, hi) under an order given, for an index, as the
    // sign of the sought item against the item there; -1 when none is equal.
    template <class Order> int SearchSortedBy(Order order, int lo, int hi) const;

private:
    // Plain items live in a malloc buffer, which a large array grows in place;
    // their new slots are undefined either way.
    static constexpr bool PlainItems = std::is_trivial_v<T>;

    static int CompareBuiltIn(const T& a, const T& b, uint32_t flags);
    static void DeleteObject(T& item);
    static void FreeRecord(T& item);
    // The resize without its first step: runs even when the count is unchanged.
    void Resize(int count, bool keep);
    bool ClampRange(int start, int& n) const;
    int SearchSorted(const T& item, int lo, int hi) const;
    int InsertPos(const T& item, int start) const;

    bool m_keepCapacity = false;
    bool m_fixedBuffer = false;
    int m_capacity = 0;
    int m_count = 0;
    T* m_items = nullptr;
    uint32_t m_flags = 0;
};

#include "core/containers/SArray.inl"
