#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/formats/SJsonPool.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"

// The base of the JSON document model: an object, an array or a value. Every item
// lives on the heap and is owned by exactly one container, or by the code that
// made it while it is a root or detached.
class SJsonItem {
public:
    static constexpr uint8_t KindObj = 1;
    static constexpr uint8_t KindArray = 2;
    static constexpr uint8_t KindValue = 3;

    SJsonItem(const SJsonItem&) = delete;
    SJsonItem& operator=(const SJsonItem&) = delete;
    // Public for the destroying delete below, which clang before 16 checks it
    // for; no item is made of the base alone, which has no public constructor.
    ~SJsonItem() = default;

    // Items come from SJsonPool, except in sanitizer builds. They have no
    // virtual table, which would cost a project millions of words: deleting
    // one through any pointer destroys it as what its kind says it is, and the
    // operations below that differ by kind answer for the kind.
    static void* operator new(std::size_t size) { return SJsonPool::Take(size); }
    static void operator delete(SJsonItem* item, std::destroying_delete_t);
    static void operator delete(void* block, std::size_t size);

    // Kind and casts; a cast of an item of another kind, or of null, gives null.
    uint8_t GetKind() const { return m_kind; }
    bool IsObj() const { return m_kind == KindObj; }
    bool IsArray() const { return m_kind == KindArray; }
    bool IsValue() const { return m_kind == KindValue; }
    static SJsonObj* AsObj(SJsonItem* item);
    static SJsonArray* AsArray(SJsonItem* item);
    static SJsonValue* AsValue(SJsonItem* item);
    static const SJsonObj* AsObj(const SJsonItem* item);
    static const SJsonArray* AsArray(const SJsonItem* item);
    static const SJsonValue* AsValue(const SJsonItem* item);

    // Text form. Indent below 0 gives the compact layout, 0 one member or
    // element per line with CR LF, n > 0 the same with the members indented by
    // n TABs. Flags: SkipEmpty leaves out object members that are empty, by the
    // deep test with DeepEmpty too. Write answers false when the stream is null
    // or took fewer bytes than it was given. A tree nested deeper than the
    // parser reads (SJsonParser::MaxDepth levels) is never written: every
    // writer then writes nothing, and those that answer answer false.
    static constexpr uint32_t SkipEmpty = 1;
    static constexpr uint32_t DeepEmpty = 2;
    bool Write(SStream* stream, int indent, uint32_t flags) const;
    // Appends the compact layout.
    void WriteCompact(SString& text, uint32_t flags) const;
    SString ToText(uint32_t flags) const;   // indent 1
    SString ToString(uint32_t flags) const; // compact
    // The compact layout escaped again, to be the body of a JSON string.
    SString ToEscapedString(uint32_t flags) const;
    // The MD5 of the compact layout with every member: 32 lowercase hexadecimal digits.
    SString GetMD5() const;

    // Parsing, for objects and arrays (values answer false). The content is
    // replaced by what is parsed; on failure what was parsed so far stays.
    // Parse reads a zero-terminated text from its opening bracket; end, when
    // given, receives the position past the closing bracket or where parsing
    // stopped. Read parses a memory stream in place from its position and moves
    // the position past what was consumed; another stream has count bytes (< 0:
    // the rest) read first.
    bool Parse(const char* text, const char** end);
    bool Read(SStream* stream, int count);

    // Whole files. SaveFile streams the text form into a temporary file that
    // replaces the target only once every byte is on disk, so a failed save
    // leaves the old file as it was; a link is taken as SMem::SaveFile takes it.
    // LoadFile reads the file whole, then parses it.
    bool SaveFile(const char* path, int indent, uint32_t flags, bool followLinks = false) const;
    bool LoadFile(const char* path);

    // Binary form. An object or array writes its body, a value its payload;
    // false when the stream is null or took fewer bytes than it was given.
    // Reading, for objects and arrays (values answer false), replaces the
    // content; an object read with no members answers false.
    bool WriteBinary(SStream* stream) const;
    bool ReadBinary(SStream* stream);
    // keyLength * 8 + the type code of the item.
    int64_t GetBinaryTag(int keyLength) const;

    // The number of container levels on the deepest path from the item, the
    // item included (0 for a value); counting stops once it passes limit.
    // Walks without recursion, so any depth is measured.
    int GetDepth(int limit) const;

    // Walks over the whole tree below the item, depth first in document order.
    // Keys and texts compare byte for byte; lists receive items they do not own.
    // The value at a path of space-separated member keys and array positions
    // ("scenes 0 name"); null when a step is missing or the path ends on a container.
    SJsonValue* FindValueByPath(const char* path);
    // Renames the members keyed oldKey in this object and, when recursive, in
    // every object below; answers the number renamed.
    int RenameKeyAll(const char* oldKey, const char* newKey, bool recursive);
    // Append every value (array) member whose key equals the key, any key when
    // null; array elements have no key and are never collected. Answer the count.
    int CollectValues(SArray<SJsonItem*>& list, const char* key);
    int CollectArrays(SArray<SJsonItem*>& list, const char* key);
    // Appends every object member stored under "text", outer ones first.
    int CollectTexts(SArray<SJsonItem*>& list);
    // Whether other lies anywhere below the item (never the item itself).
    bool Contains(const SJsonItem* other) const;
    // The container at or below the item that holds other directly, with
    // other's position in it; null when other is not below the item.
    SJsonItem* FindParent(const SJsonItem* other, int* position);
    // The key of other when an object holds it; empty otherwise.
    SString GetKeyOf(const SJsonItem* other);
    // The first object whose value member "id" has the number; a member "id"
    // that is not an integer counts as 0.
    SJsonObj* FindById(uint32_t id);
    // Appends the items from this one down to the target, both included; false
    // when the target is not at or below this item (this item stays appended).
    bool GetChain(SArray<SJsonItem*>& list, const SJsonItem* target);
    // Appends the sibling objects from this one to last, in the container of
    // root's tree that holds this one; false when a non-object or the end of
    // the container comes first (the objects before it stay appended).
    bool CollectRange(SArray<SJsonItem*>& list, SJsonItem* root, const SJsonItem* last);

    // Copies and tests.
    std::unique_ptr<SJsonItem> Clone() const;
    // The text of a value; empty for containers.
    SString GetText() const;
    bool IsNull() const;
    bool IsTrue() const;
    bool IsFalse() const;
    // A value: "", 0, 0.0 or false (never null). An object: no members, or with
    // deep, every member empty. An array: no items, deep or not.
    bool IsEmpty(bool deep) const;
    // Removes and deletes a direct member or element; false when it is not one.
    bool Remove(SJsonItem* item);

protected:
    explicit SJsonItem(uint8_t kind) : m_kind(kind) {}

    // Deletes a member or element. Deleting a tree recurses only so deep: the
    // items below are deleted after the outermost deletion, one level at a
    // time, so that a tree of any depth is deleted without running out of stack.
    static void DeleteChild(SJsonItem* child);
    // Deletes the count items in order, fetching ahead as FetchAhead does.
    static void DeleteChildren(SJsonItem* const* items, int count);
    // Fetches ahead of a walk over the items of a container, which lie apart
    // in memory: the item two places on, and what the next one points at (its
    // members, elements or text), as the last step fetched that item itself.
    static void FetchAhead(SJsonItem* const* items, int position, int last);

    // Writes the source (indent 0, flags 0) into memory and reads it back into
    // this object or array.
    bool CopyThroughText(const SJsonItem& source);

private:
    friend class SJsonObj;
    friend class SJsonParser;
    friend class SJsonTeardown;
    friend class SJsonWriter;

    // RenameKeyAll on keys of its own.
    int RenameKeys(const char* oldKey, const char* newKey, bool recursive);
    enum class CollectKind { Values, Arrays, Texts };
    int Collect(SArray<SJsonItem*>& list, const char* key, CollectKind what);
    // The direct members or elements of a container, in order; none for a value.
    int GetChildCount() const;
    SJsonItem* GetChildAt(int index) const;
    // The position of a direct member or element, or -1.
    int FindChild(const SJsonItem* other) const;

    // The position in the object that holds the item, which makes finding a
    // member by its address a constant-time check. Only objects keep it.
    int m_slot = -1;
    // Last: a value keeps its own small fields in the bytes after it.
    const uint8_t m_kind;
};
