/*
 * Connects the help document with the script language's functions, in both directions.
 * LoadScriptHelp parses the JSON, and ReadFunctionHelp finds its "Functions" entry and walks the
 * tree below it, where each bullet hands the interpreter a help line and, through
 * ApplyFunctionSyntax, may give a function's parameters their signature texts. MakeCategoryText
 * goes the other way and writes bullet and description lines from the function table. The two
 * sides share one token layout: the name, one token per parameter, then "{...}" after a repeatable
 * last one.
 */
#include "script/ScriptHelp.h"

#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "project/DocumentReads.h"
#include "script/BUILTIN_FUNCTION.h"
#include "script/HELP_BULLET.h"
#include "script/PFunctionInfo.h"
#include "script/PInterpreter.h"
#include "script/ParamKinds.h"
#include "script/ScriptText.h"

namespace {

constexpr const char* kTerminalCommands[] = {
    "object_copyFrame",       "object_setTitle",  "object_update",      "project_deleteAsset",
    "project_duplicateAsset", "project_newAsset", "project_renameAsset"};

constexpr const char* kRepeatToken = "{...}";
constexpr const char* kLineBreak = "\r\n";

// Reads the bullets of the entry and of every entry below it, in document order;
// a walk of its own rather than a recursion, as a document may nest without end.
void ReadEntryTree(const SJsonObj* root, PInterpreter& interpreter, std::vector<bool>& signedUp) {
    std::vector<const SJsonObj*> pending = {root};
    while (!pending.empty()) {
        const SJsonObj* entry = pending.back();
        pending.pop_back();
        for (const HELP_BULLET& bullet : ReadHelpBullets(ReadString(entry, "text"))) {
            interpreter.SetHelp(bullet.name.GetText(), bullet.description.GetText());
            int index = interpreter.FindFunction(bullet.name.GetText());
            // A mark is set only once a syntax line has fitted. A bullet with the wrong token
            // count leaves it unset, so a later bullet of the same name can still supply the
            // signature texts.
            if (index < 0 || signedUp[size_t(index)]) continue;
            signedUp[size_t(index)] = ApplyFunctionSyntax(interpreter.GetFunction(index), bullet);
        }
        const SJsonArray* items = GetHelpItems(entry);
        // Children go on the stack last to first, because the walk takes from its end: with
        // children A and B, B is pushed before A, so A and all below it are read before B.
        for (int i = CountOf(items) - 1; i >= 0; i--)
            if (const SJsonObj* child = ReadObjAt(items, i)) pending.push_back(child);
    }
}

} // namespace

bool LoadScriptHelp(SJsonObj& document) {
    SMem stream("BINARY", kScriptHelpResource);
    // An empty stream answers false before anything is parsed, so the document stays as it was.
    return stream.GetSize() > 0 && document.Read(&stream, -1);
}

const SJsonArray* GetHelpEntries(const SJsonObj& document) {
    return ReadArray(ReadObj(&document, "root"), "items");
}

const SJsonArray* GetHelpItems(const SJsonObj* entry) {
    return ReadArray(entry, "items");
}

const SJsonObj* FindHelpEntry(const SJsonObj& document, const char* name) {
    const SJsonArray* items = GetHelpEntries(document);
    for (int i = 0; i < CountOf(items); i++) {
        const SJsonObj* entry = ReadObjAt(items, i);
        if (entry && ReadString(entry, "name").Equals(name)) return entry;
    }
    return nullptr;
}

void ReadFunctionHelp(PInterpreter& interpreter, const SJsonObj& document) {
    std::vector<bool> signedUp(size_t(interpreter.GetFunctionCount()), false);
    ReadEntryTree(FindHelpEntry(document, "Functions"), interpreter, signedUp);
}

bool ApplyFunctionSyntax(PFunctionInfo& function, const HELP_BULLET& bullet) {
    const std::vector<std::string_view> tokens = bullet.GetTokens();
    // The name, the parameters and the repeat mark each count as one token: a repeatable function
    // with two parameters needs 1 + 2 + 1 = 4.
    const size_t expected = 1 + function.parameters.size() + (function.IsRepeatable() ? 1 : 0);
    if (tokens.size() != expected) return false;
    // Token 0 is the function's name, hence the shift by one; a closing "{...}" is counted above
    // but given to no parameter.
    for (size_t i = 0; i < function.parameters.size(); i++)
        function.parameters[i].SetSignatureText(MakeText(tokens[i + 1]).GetText());
    return true;
}

SString MakeFunctionSyntax(const BUILTIN_FUNCTION& function) {
    SString syntax(function.name);
    for (const BUILTIN_PARAM& param : function.GetParams()) {
        syntax += " ";
        syntax += param.token;
    }
    const auto params = function.GetParams();
    // Only the last parameter's flag is looked at, and the empty test must come first, as back()
    // needs an element.
    if (!params.empty() && (params.back().flags & kParamRepeatable)) {
        syntax += " ";
        syntax += kRepeatToken;
    }
    return syntax;
}

SString MakeCategoryText(int category) {
    SString text;
    for (const BUILTIN_FUNCTION& function : BuiltinFunctions()) {
        if (function.category != category) continue;
        // The previous description already ended its own line, so this second break makes the
        // empty line between two functions.
        if (!text.IsEmpty()) text += kLineBreak;
        text += SString(HELP_BULLET::kBullet) + " " + MakeFunctionSyntax(function) + kLineBreak;
        SString description(function.description);
        description.Replace("\n", kLineBreak, /*wholeWord=*/false);
        text += description;
        text += kLineBreak;
    }
    return text;
}

std::span<const char* const> TerminalCommandNames() {
    return kTerminalCommands;
}
