#pragma once
#include <cstdint>
#include <memory>

#include "core/containers/SArray.h"
#include "core/text/Forward.h"
#include "core/text/SString.h"

// A list of strings that it owns: every string in it was made by the array and is
// deleted by it. Strings compare by the system's text order under the flags word.
class SStringArray : public SArray<SString*> {
public:
    // Bits of the flags word.
    static constexpr uint32_t Descending = 1;
    static constexpr uint32_t NoCase = 2;

    // Modes of Merge.
    enum MergeMode : int { MergeKeepFound = 1, MergeAppend = 2, MergeRemoveFound = 3 };

    // Construction. Copies take the texts only: tags and the flags word stay behind.
    SStringArray() = default;
    explicit SStringArray(uint32_t flags);
    SStringArray(const SStringArray& other);
    explicit SStringArray(const SStringParser& parser);
    SStringArray& operator=(const SStringArray& other) { return Assign(other); }
    ~SStringArray() override;

    // Element-type hooks. Copy makes new strings (text and tag) instead of sharing them.
    SArray& Copy(const SArray& other) override;
    void Free() override;
    void CopyItem(SString** slot, SString* const& item, int index) override;
    int CompareItems(SString* const& a, SString* const& b, uint32_t flags) const final;

    // Deletes every string, then appends a copy of the text of each string of other.
    SStringArray& Assign(const SStringArray& other);

    // Adding and replacing; a null text counts as the empty text.
    // Inserts n strings holding the text at index (< 0 or past the end: appends);
    // answers the index of the first one, or -1 when n <= 0.
    int Add(const char* text, int index = -1, int n = 1);
    // Appends the string itself, without copying its text; answers its index.
    int Add(SString&& text);
    // The index must lie in [0, count); the string keeps its tag.
    void SetAt(int index, const char* text);

    // Access. Outside [0, count) GetAt gives the shared empty string and the
    // copies are empty.
    const SString& GetAt(int index) const;
    SString GetString(int index) const;
    SString GetFirst() const { return GetString(0); }

    // Search under the array's flags; each answers an index or -1.
    int Find(const char* text) const;
    int FindSorted(const char* text) const;

    // Sorted insertion into an array kept in the order of its flags.
    int AddSorted(const char* text);
    // Searches and inserts among the strings from start on only; -1 when an
    // equal string is there already.
    int AddSortedUnique(const char* text, int start = 0);

    // Deletes every string equal to the text; answers how many.
    int Remove(const char* text);
    // Set operations with another array, compared under this array's flags;
    // answers the count afterwards.
    int Merge(int mode, const SStringArray* other);

    // Texts of the whole list.
    int GetCommonPrefixLength() const;
    // The strings from start, n of them (n < 0: to the end), with the separator between them.
    SString Join(const char* separator, int start = 0, int n = -1) const;
    SString JoinLines() const { return Join("\n"); }

private:
    using Base = SArray<SString*>;

    int InsertOwned(std::unique_ptr<SString> text, int index);
    template <class Predicate> int DeleteWhere(Predicate shouldDelete);
};
