#include "core/text/SStringArray.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/text/SStringParser.h"
#include "core/text/STextState.h"

namespace {

// A null slot (only the pointer array's own operations can make one) reads as
// the empty text.
const SString& TextOf(const SString* text) {
    return text ? *text : TextState->emptyString;
}

} // namespace

SStringArray::SStringArray(uint32_t flags) {
    SetFlags(flags);
}

SStringArray::SStringArray(const SStringArray& other) : Base() {
    Assign(other);
}

SStringArray::SStringArray(const SStringParser& parser) : Base() {
    Assign(parser.GetTokens());
}

// The base destructor would only release the slots.
SStringArray::~SStringArray() {
    DeleteAll();
}

SArray<SString*>& SStringArray::Copy(const SArray& other) {
    if (&other == this) return *this;
    DeleteAll();
    CopyFrom(other);
    return *this;
}

void SStringArray::Free() {
    DeleteAll();
    Base::Free();
}

void SStringArray::CopyItem(SString** slot, SString* const& item, int) {
    if (!item) {
        *slot = nullptr;
        return;
    }
    auto* copy = new SString;
    copy->Assign(*item, /*textOnly=*/false);
    *slot = copy;
}

int SStringArray::CompareItems(SString* const& a, SString* const& b, uint32_t flags) const {
    const SString& first = TextOf(flags & Descending ? b : a);
    const SString& second = TextOf(flags & Descending ? a : b);
    return first.Compare(second, /*caseSensitive=*/!(flags & NoCase));
}

SStringArray& SStringArray::Assign(const SStringArray& other) {
    if (&other == this) return *this;
    DeleteAll();
    int count = other.GetCount();
    SetSize(count, /*keep=*/true);
    for (int i = 0; i < count; i++)
        (*this)[i] = new SString(TextOf(other[i]));
    return *this;
}

// Makes room with a null slot, so that the string goes in without another copy.
int SStringArray::InsertOwned(std::unique_ptr<SString> text, int index) {
    int at = Insert(nullptr, index);
    (*this)[at] = text.release();
    return at;
}

int SStringArray::Add(const char* text, int index, int n) {
    int at = InsertN(nullptr, index, n);
    if (at < 0) return -1;
    SString** slots = GetItemPtr(at);
    slots[0] = new SString(text);
    for (int i = 1; i < n; i++)
        slots[i] = new SString(*slots[0]);
    return at;
}

int SStringArray::Add(SString&& text) {
    return InsertOwned(std::make_unique<SString>(std::move(text)), -1);
}

void SStringArray::SetAt(int index, const char* text) {
    *(*this)[index] = text;
}

const SString& SStringArray::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return TextState->emptyString;
    return TextOf((*this)[index]);
}

SString SStringArray::GetString(int index) const {
    if (index < 0 || index >= GetCount()) return SString("");
    return TextOf((*this)[index]);
}

int SStringArray::Find(const char* text) const {
    SString key(text);
    return FindWithFlags(&key, GetFlags());
}

// Searched against the text itself, in the order CompareItems gives: a key
// string would cost an allocation per look-up, and the compilers look up every
// word of every script.
int SStringArray::FindSorted(const char* text) const {
    const bool caseSensitive = !(GetFlags() & NoCase);
    const bool descending = GetFlags() & Descending;
    const std::string_view key(text ? text : "");
    return SearchSortedBy(
        [&](int at) {
            int itemOrder = TextOf((*this)[at]).Compare(key, caseSensitive);
            return descending ? itemOrder : -itemOrder;
        },
        0, GetCount());
}

int SStringArray::AddSorted(const char* text) {
    auto key = std::make_unique<SString>(text);
    int index = FindInsertPos(key.get());
    return InsertOwned(std::move(key), index);
}

int SStringArray::AddSortedUnique(const char* text, int start) {
    auto key = std::make_unique<SString>(text);
    if (FindSortedFrom(key.get(), start) >= 0) return -1;
    int index = FindInsertPosFrom(key.get(), start);
    return InsertOwned(std::move(key), index);
}

// Deletes the strings the predicate picks and closes the gaps in one pass; the
// survivors keep their order. The predicate must not read this array.
template <class Predicate> int SStringArray::DeleteWhere(Predicate shouldDelete) {
    int count = GetCount();
    SString** items = GetItemPtr(0);
    int kept = 0;
    for (int i = 0; i < count; i++) {
        if (shouldDelete(items[i]))
            delete items[i];
        else
            items[kept++] = items[i];
    }
    SetSize(kept, /*keep=*/true);
    return count - kept;
}

int SStringArray::Remove(const char* text) {
    SString key(text);
    return DeleteWhere([&](SString* item) { return CompareItems(item, &key, GetFlags()) == 0; });
}

int SStringArray::Merge(int mode, const SStringArray* other) {
    if (!other) {
        if (mode == MergeKeepFound) DeleteAll();
        return GetCount();
    }
    auto isInOther = [&](SString* item) { return other->FindWithFlags(item, GetFlags()) >= 0; };
    switch (mode) {
    case MergeKeepFound: {
        // Every string of an array is found in that array itself. Lists merged
        // again and again share their order, so each search starts after the
        // last string found and goes round once.
        if (other == this) break;
        const int count = other->GetCount();
        int next = 0;
        DeleteWhere([&](SString* item) {
            for (int n = 0; n < count; n++) {
                const int at = (next + n) % count;
                if (other->Compare((*other)[at], item, GetFlags()) == 0) {
                    next = at + 1;
                    return false;
                }
            }
            return true;
        });
        break;
    }
    case MergeAppend: {
        int count = other->GetCount();
        for (int i = 0; i < count; i++)
            Add(SString(TextOf((*other)[i])));
        break;
    }
    case MergeRemoveFound:
        if (other == this)
            DeleteAll();
        else
            DeleteWhere(isInOther);
        break;
    default:
        break;
    }
    return GetCount();
}

int SStringArray::GetCommonPrefixLength() const {
    int count = GetCount();
    if (count < 2) return 0;
    const SString& reference = TextOf((*this)[0]);
    const char* referenceText = reference.GetText();
    int answer = reference.GetLength();
    for (int i = 1; i < count && answer > 0; i++) {
        const SString& text = TextOf((*this)[i]);
        int n = std::min(answer, text.GetLength());
        answer = int(std::mismatch(referenceText, referenceText + n, text.GetText()).first -
                     referenceText);
    }
    return answer;
}

SString SStringArray::Join(const char* separator, int start, int n) const {
    int count = GetCount();
    if (start < 0 || start >= count || n == 0) return SString("");
    int end = n < 0 || n > count - start ? count : start + n;
    int separatorLength = int(strlen(separator));
    // Sized once, so that long lists are not copied at every doubling.
    int64_t length = int64_t(separatorLength) * (end - start - 1);
    for (int i = start; i < end; i++)
        length += TextOf((*this)[i]).GetLength();
    SString result;
    result.Resize(int(length), /*keep=*/false);
    char* out = result.GetBuffer();
    for (int i = start; i < end; i++) {
        if (i > start) out = std::copy_n(separator, separatorLength, out);
        const SString& text = TextOf((*this)[i]);
        out = std::copy_n(text.GetText(), text.GetLength(), out);
    }
    return result;
}
