#pragma once
#include <span>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "script/Forward.h"

// The script language's help document, embedded as resource BINARY 153: entries
// of "name", "text", "code" and "items" under "root". The function lines of its
// "Functions" entries are written from the function table when the program is
// built; the rest is authored.
constexpr int kScriptHelpResource = 153;

// Reads the embedded document; false when it is missing or not JSON, the
// document then holding whatever the reader made of it.
bool LoadScriptHelp(SJsonObj& document);
// The top-level entries of the document, and the child entries of an entry; null
// when there are none.
const SJsonArray* GetHelpEntries(const SJsonObj& document);
const SJsonArray* GetHelpItems(const SJsonObj* entry);
// The top-level entry of the name (exactly), or null.
const SJsonObj* FindHelpEntry(const SJsonObj& document, const char* name);

// Fills the interpreter's help lines and the parameters' signature texts from the
// bullet lines below "Functions"; a name documented twice keeps its first line.
void ReadFunctionHelp(PInterpreter& interpreter, const SJsonObj& document);
// Gives the parameters the tokens of the syntax line when it has one per
// parameter (and "{...}" after a repeatable last one); false, changing nothing,
// when the count differs.
bool ApplyFunctionSyntax(PFunctionInfo& function, const HELP_BULLET& bullet);

// The help's syntax line of a function, and the text of a category's entry: a
// bullet line and a description line per function, separated by empty lines.
SString MakeFunctionSyntax(const BUILTIN_FUNCTION& function);
SString MakeCategoryText(int category);

// The terminal's command names, in the order of their handlers (also ascending).
std::span<const char* const> TerminalCommandNames();
