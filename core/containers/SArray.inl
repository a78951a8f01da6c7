// Template bodies of SArray; included by SArray.h only.

template <class T> SArray<T>& SArray<T>::Copy(const SArray& other) {
    CopyFrom(other);
    return *this;
}

template <class T> void SArray<T>::Free() {
    if (!m_items) return;
    if constexpr (PlainItems)
        std::free(m_items);
    else
        delete[] m_items;
    m_items = nullptr;
    m_capacity = 0;
    m_count = 0;
    m_flags = 0;
}

template <class T> void SArray<T>::CopyItem(T* slot, const T& item, int) {
    *slot = item;
}

template <class T> int SArray<T>::CompareItems(const T&, const T&, uint32_t) const {
    return -2;
}

template <class T> void SArray<T>::SetSize(int count, bool keep) {
    if (count < 0 || count == m_count) return;
    // A count in the buffer's own capacity class changes nothing else.
    if (m_items && count <= m_capacity && (count > m_capacity / 2 || m_capacity == 4)) {
        m_count = count;
        return;
    }
    Resize(count, keep);
}

template <class T> void SArray<T>::Resize(int count, bool keep) {
    int oldCount = m_count;
    m_count = count;
    if (m_fixedBuffer) return;
    if (m_keepCapacity && count <= oldCount) return;
    // The smallest of 4, 8, 16, ... that holds the count.
    int capacity = count <= 4 ? 4 : static_cast<int>(std::bit_ceil(static_cast<unsigned>(count)));
    if (capacity == m_capacity && m_items) return;
    if constexpr (PlainItems) {
        size_t kept = keep ? sizeof(T) * size_t(std::min(oldCount, count)) : 0;
        m_items = static_cast<T*>(ResizeHeapBuffer(m_items, kept, sizeof(T) * size_t(capacity)));
    } else {
        T* items = new T[capacity];
        int kept = std::min(oldCount, count);
        if (keep && kept > 0) std::move(m_items, m_items + kept, items);
        delete[] m_items;
        m_items = items;
    }
    m_capacity = capacity;
}

template <class T> int SArray<T>::Insert(T item, int index) {
    if (index < 0 || index > m_count) index = m_count;
    int oldCount = m_count;
    SetSize(oldCount + 1, true);
    if (index < oldCount)
        std::move_backward(m_items + index, m_items + oldCount, m_items + oldCount + 1);
    CopyItem(m_items + index, item, index);
    return index;
}

template <class T> int SArray<T>::InsertN(const T& item, int index, int n) {
    if (index < 0 && n == 1) return Insert(item, -1);
    if (index < 0 || index > m_count) index = m_count;
    if (n <= 0) return -1;
    T copy = item; // the item may live in this array's buffer
    int oldCount = m_count;
    SetSize(m_count + n, true);
    if (index < oldCount)
        std::move_backward(m_items + index, m_items + oldCount, m_items + oldCount + n);
    for (int i = index; i < index + n; i++)
        CopyItem(m_items + i, copy, i);
    return index;
}

// Clamps a range to the items; false when nothing is left of it.
template <class T> bool SArray<T>::ClampRange(int start, int& n) const {
    if (start < 0 || start >= m_count) return false;
    if (n < 0 || n > m_count - start) n = m_count - start;
    return n >= 1;
}

template <class T> void SArray<T>::RemoveRange(int start, int n) {
    if (!ClampRange(start, n)) return;
    std::move(m_items + start + n, m_items + m_count, m_items + start);
    SetSize(m_count - n, true);
}

template <class T> bool SArray<T>::Move(int from, int to) {
    if (from < 0 || from >= m_count || to < -1 || to > m_count) return false;
    if (to == -1 || to >= m_count) to = m_count - 1;
    if (from == to) return false;
    T item = std::move(m_items[from]);
    if (to < from)
        std::move_backward(m_items + to, m_items + from, m_items + from + 1);
    else
        std::move(m_items + from + 1, m_items + to + 1, m_items + from);
    m_items[to] = std::move(item);
    return true;
}

template <class T> void SArray<T>::CopyFrom(const SArray& other) {
    if (&other == this) return;
    Resize(other.m_count, false);
    m_flags = other.m_flags;
    for (int i = 0; i < m_count; i++)
        CopyItem(m_items + i, other.m_items[i], i);
}

template <class T> int SArray<T>::CompareBuiltIn(const T& a, const T& b, uint32_t flags) {
    bool equal, less;
    if constexpr (std::is_pointer_v<T>) {
        auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
        equal = x == y;
        less = x < y;
    } else if constexpr (std::is_same_v<T, char>) {
        // Characters order as signed bytes whatever the platform's char is.
        equal = a == b;
        less = static_cast<signed char>(a) < static_cast<signed char>(b);
    } else {
        equal = a == b;
        less = a < b;
    }
    if (equal) return 0;
    if (flags & 1) return less ? 1 : -1;
    return less ? -1 : 1;
}

template <class T> int SArray<T>::Compare(const T& a, const T& b, uint32_t flags) const {
    int result = CompareItems(a, b, flags);
    return result == -2 ? CompareBuiltIn(a, b, flags) : result;
}

template <class T> int SArray<T>::FindWithFlags(const T& item, uint32_t flags) const {
    if (flags == UINT32_MAX) flags = m_flags;
    for (int i = 0; i < m_count; i++)
        if (Compare(m_items[i], item, flags) == 0) return i;
    return -1;
}

template <class T> int SArray<T>::SearchSorted(const T& item, int lo, int hi) const {
    return SearchSortedBy([&](int at) { return Compare(item, m_items[at], m_flags); }, lo, hi);
}

template <class T>
template <class Order>
int SArray<T>::SearchSortedBy(Order order, int lo, int hi) const {
    while (hi > lo) {
        int mid = lo + (hi - lo) / 2;
        int result = order(mid);
        if (result == 0) return mid;
        if (result < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return -1;
}

template <class T> int SArray<T>::FindSortedPrefix(const T& item, int n) const {
    if (m_count == 0 || n == 0) return -1;
    if (n < 0 || n > m_count) n = m_count;
    return SearchSorted(item, 0, n);
}

template <class T> int SArray<T>::FindSortedFrom(const T& item, int start) const {
    if (start < 0 || start >= m_count) return -1;
    return SearchSorted(item, start, m_count);
}

template <class T> int SArray<T>::InsertPos(const T& item, int lo) const {
    int hi = m_count;
    while (hi > lo) {
        int mid = lo + (hi - lo) / 2;
        int result = Compare(item, m_items[mid], m_flags);
        if (result == 0) return mid;
        if (result < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (lo >= m_count) return m_count;
    return Compare(item, m_items[lo], m_flags) < 0 ? lo : lo + 1;
}

template <class T> int SArray<T>::FindInsertPosFrom(const T& item, int start) const {
    if (start < 0 || start >= m_count) return -1;
    return InsertPos(item, start);
}

// Quicksort with the middle item as pivot. The smaller side is sorted by
// recursion and the larger one by the loop, which bounds the stack depth.
template <class T> void SArray<T>::Sort(int start, int end) {
    if (m_count < 2 || start < 0 || start > m_count || end < -1 || end > m_count) return;
    if (end == -1) end = m_count;
    while (end - start >= 2) {
        std::swap(m_items[start], m_items[start + (end - start - 1) / 2]);
        int boundary = start;
        for (int j = start + 1; j < end; j++) {
            if (Compare(m_items[j], m_items[start], m_flags) < 0) {
                boundary++;
                std::swap(m_items[boundary], m_items[j]);
            }
        }
        std::swap(m_items[start], m_items[boundary]);
        if (boundary - start < end - boundary - 1) {
            Sort(start, boundary);
            start = boundary + 1;
        } else {
            Sort(boundary + 1, end);
            end = boundary;
        }
    }
}

template <class T> void SArray<T>::DeleteObject(T& item) {
    static_assert(std::is_pointer_v<T>, "only pointer arrays delete their items");
    delete item;
    item = nullptr;
}

// Records without a destructor of their own are released as plain memory.
template <class T> void SArray<T>::FreeRecord(T& item) {
    static_assert(std::is_pointer_v<T> &&
                      std::is_trivially_destructible_v<std::remove_pointer_t<T>>,
                  "only arrays of pointers to plain records free their items");
    delete item;
    item = nullptr;
}

template <class T> int SArray<T>::DeleteDuplicates() {
    int deleted = 0;
    for (int i = 0; i < m_count; i++) {
        for (int j = i + 1; j < m_count;) {
            if (Compare(m_items[j], m_items[i], m_flags) == 0) {
                DeleteAt(j);
                deleted++;
            } else {
                j++;
            }
        }
    }
    return deleted;
}

template <class T> void SArray<T>::DeleteAll() {
    if (!m_items) return;
    for (int i = 0; i < m_count; i++)
        DeleteObject(m_items[i]);
    RemoveAll();
}

template <class T> void SArray<T>::DeleteRange(int start, int n) {
    if (!ClampRange(start, n)) return;
    for (int i = start; i < start + n; i++)
        DeleteObject(m_items[i]);
}

template <class T> void SArray<T>::DeleteAt(int index) {
    DeleteRange(index, 1);
    RemoveAt(index);
}

template <class T> void SArray<T>::DeleteLastItem() {
    if (m_count > 0) FreeRecord(m_items[m_count - 1]);
}

template <class T> void SArray<T>::FreeItems() {
    for (int i = 0; i < m_count; i++)
        FreeRecord(m_items[i]);
}

template <class T> int SArray<T>::InsertSortedUnique(T value) requires std::is_arithmetic_v<T> {
    int lo = 0;
    int hi = m_count;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (m_items[mid] < value)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < m_count && m_items[lo] == value) return -1;
    return Insert(value, lo);
}

template <class T> bool SArray<T>::AllEqual100() const requires std::is_same_v<T, int> {
    if (m_count == 0) return false;
    for (int i = 0; i < m_count; i++)
        if (m_items[i] != 100) return false;
    return true;
}
