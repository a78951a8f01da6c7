#pragma once
#include "core/text/SString.h"

// What the renaming pass reads from one line of a core source, by the line rules alone
// (no C# is parsed): the name that a public method or field declaration gives.
struct DECLARED_NAME {
    bool method = false; // a method's name, else a field's
    SString name;        // empty when the line gives none
};
// The line as it was read, before any trimming.
DECLARED_NAME ReadDeclaredName(const SString& line);

// -obfuscate: rewrites in place the C# sources below the project's "Assets\Sources\"
// (core) and "Assets\Behaviors\" (behaviour) folders. The public methods that the core
// sources declare become "__<n>", their public fields named "m_..." become "_<n>", each
// numbered in the order found, except a fixed list of kept names; "//" comments,
// indentation and empty lines go. False, changing nothing and telling why in failure,
// for an empty or missing folder, when no core source is found or when a source cannot
// be read.
bool ObfuscateUnitySources(const char* projectFolder, SString* failure = nullptr);
