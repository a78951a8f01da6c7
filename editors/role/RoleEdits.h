#pragma once
#include <cstdint>
#include <span>

#include "core/text/SString.h"

// What an edit of a sheet row does to a node beyond storing the row's text in
// the parameter of its key: how the text is converted and which rows depend on
// the value. Keys without an entry store their text as it is.

enum class RoleConversion : uint8_t {
    Text,
    // The sentence number before the ':' of a "12: text" entry.
    Sentence,
    // Stored only when it is no malformed variable reference.
    Guarded,
};

struct ROLE_EDIT {
    const char* key;
    RoleConversion conversion = RoleConversion::Text;
    // The keys of the rows refilled afterwards, in order, from the node's new context.
    std::span<const char* const> refresh = {};
};

struct ROLE_EDITS {
    int type;
    std::span<const ROLE_EDIT> edits;
};

// Every type with keys of their own effect.
std::span<const ROLE_EDITS> GetRoleEdits();
// The entry of a type's key; null when the key only stores its text.
const ROLE_EDIT* FindRoleEdit(int type, const char* key);

// The conversions of edited texts.
// "1", or "true" in any letter case.
bool ReadFlagValue(const SString& text);
// Leading blanks, a sign and the digits before anything else, held within the int
// range; 0 without digits.
int ReadIntegerValue(const SString& text);
// The text before the first ':', the whole text without one.
SString ReadSentenceNumber(const SString& text);
// False only for a '$' or '@' alone or followed by anything but ASCII letters,
// digits and '_'.
bool IsVariableValue(const SString& value);
