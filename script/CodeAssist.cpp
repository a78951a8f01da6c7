/*
 * Supports typing in the script editor: completion, automatic indentation and function hints. For
 * completion, FindCompletionParam works out from the text left of the caret which parameter is
 * being typed, FillCodeCompletionRequest turns that context into a request, and
 * RewriteAcceptedEntry converts the chosen entry into script text. Indentation reads lines upwards
 * through a callback and classifies each by its keyword. The functions keep no state, so the
 * context has to be handed from the first completion step to the second.
 */
#include "script/CodeAssist.h"

#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "script/COMPLETION_REQUEST.h"
#include "script/ClassifyScriptLine.h"
#include "script/PFunctionInfo.h"
#include "script/PInstruction.h"
#include "script/PInterpreter.h"
#include "script/ParamKinds.h"
#include "script/ScriptText.h"

namespace {

std::string_view DropTrailingDot(std::string_view token) {
    if (!token.empty() && token.back() == '.') token.remove_suffix(1);
    return token;
}

bool NamesAssetOfKind(const PProjectModel& project, std::string_view name, int kind) {
    const SString text = MakeText(name);
    // The name must have the form of the wanted kind and also belong to an asset of the project.
    return GetAssetKindOfName(text.GetText()) == kind && project.FindAsset(text.GetText());
}

bool IsOpener(int keyword) {
    return keyword == kKeywordIf || keyword == kKeywordIfNot || keyword == kKeywordWhile ||
           keyword == kKeywordWhileNot;
}

bool IsBranch(int keyword) {
    return keyword == kKeywordElse || keyword == kKeywordElseIf || keyword == kKeywordElseIfNot;
}

int Classify(std::string_view line, int& leadingTabs, int& indent) {
    return ClassifyScriptLine(line.data(), leadingTabs, indent, int(line.size()));
}

// The leading tabs of the opener an else or end line closes, or -1.
int FindOpenerIndent(const ScriptLineReader& lineAt, int line) {
    int depth = 0;
    for (int above = line - 1; above >= 0; above--) {
        const std::string_view text = lineAt(above);
        if (TrimBlanks(text).empty()) continue;
        int tabs = 0;
        int indent = 0;
        const int keyword = Classify(text, tabs, indent);
        if (keyword == kKeywordEnd) {
            depth++;
        } else if (IsOpener(keyword)) {
            if (depth == 0) return tabs;
            depth--;
        } else if (IsBranch(keyword) && depth == 0) {
            return tabs;
        }
    }
    return -1;
}

// The next-line indent of the nearest keyword line above, or -1.
int FindKeywordIndent(const ScriptLineReader& lineAt, int line) {
    for (int above = line - 1; above >= 0; above--) {
        const std::string_view text = lineAt(above);
        if (TrimBlanks(text).empty()) continue;
        int tabs = 0;
        int indent = 0;
        // Lines without a keyword are passed over whatever their own tabs. An "if" at one tab
        // gives 2, an "end" at one tab gives 1.
        if (Classify(text, tabs, indent) >= 0) return indent;
    }
    return -1;
}

std::string_view FirstWord(std::string_view text) {
    return text.substr(0, text.find(' '));
}

} // namespace

// On false the context may be partly written, so it is usable only after true.
bool FindCompletionParam(const PInterpreter& interpreter, std::string_view left, char trigger,
                         CODE_PARAM_CONTEXT& context) {
    const size_t comment = FindScriptComment(left);
    if (comment != std::string_view::npos) left = left.substr(0, comment);
    const SString text = NormaliseBlanks(TrimBlanks(left));
    if (text.IsEmpty()) return false;
    // The tokens are views into text, so what the context keeps is copied with MakeText before
    // text goes away.
    const std::string_view line(text.GetText(), size_t(text.GetLength()));
    std::vector<std::string_view> tokens;
    if (!SplitScriptTokens(line, tokens)) return false;
    size_t functionToken = 0;
    // Stops at the first token that names a function, which lets keywords such as "if" stand
    // before it.
    while (functionToken < tokens.size() && interpreter.FindFunction(tokens[functionToken]) < 0)
        functionToken++;
    if (functionToken == tokens.size()) return false;
    context.function = interpreter.FindFunction(tokens[functionToken]);
    const PFunctionInfo& function = interpreter.GetFunction(context.function);
    // The number of arguments after the function is also the index of the next parameter: two
    // finished arguments lead to parameter 2. After a dot the last token is still being typed, so
    // it is taken off the count. A dot right after the function's own name gives -1 and no
    // parameter.
    int typed = int(tokens.size() - functionToken - 1);
    if (trigger == '.') typed--;
    if (typed < 0) return false;
    int param = typed;
    if (param >= function.GetParamCount()) {
        if (!function.IsRepeatable() || param == 0) return false;
        // Further arguments of a repeatable function use its last parameter: with 2 parameters and
        // 4 arguments typed, param is 1.
        param = function.GetParamCount() - 1;
    }
    context.param = param;
    context.arguments.clear();
    for (size_t i = functionToken + 1; i < tokens.size(); i++)
        context.arguments.push_back(MakeText(DropTrailingDot(tokens[i])));
    // Uses typed rather than param, so for repeated arguments it is still the token just before
    // the current one; for the first argument it is the function's name.
    context.previous = MakeText(tokens[functionToken + size_t(typed)]);
    const size_t lastSpace = line.rfind(' ');
    context.lastWord =
        MakeText(lastSpace == std::string_view::npos ? line : line.substr(lastSpace + 1));
    return true;
}

void FillCodeCompletionRequest(const PInterpreter& interpreter, const PProjectModel& project,
                               const CODE_PARAM_CONTEXT& context, char trigger,
                               const char* ownerScene, COMPLETION_REQUEST& request) {
    const PFunctionInfo& function = interpreter.GetFunction(context.function);
    // Indexed without a check: the context must come from a successful FindCompletionParam with
    // the same interpreter.
    const PFunctionParamInfo& param = function.parameters[size_t(context.param)];
    request.kind = param.kind;
    request.flags = param.flags;
    SString scene;
    SString object;
    // The first scene found is kept, while a later object replaces an earlier one, so the object
    // nearest the caret wins.
    for (const SString& argument : context.arguments) {
        const std::string_view token(argument.GetText(), size_t(argument.GetLength()));
        if (token.empty()) continue;
        const char first = token[0];
        const size_t dot = token.find('.');
        if ((first == 'S' || first == 's') && dot != std::string_view::npos) {
            // In a dotted reference only the part after the dot is considered, as an object; the
            // part before it does not set the scene here.
            if (NamesAssetOfKind(project, token.substr(dot + 1), kAssetObject))
                object = MakeText(token.substr(dot + 1));
        } else if (first == 'S' || first == 's') {
            if (scene.IsEmpty() && NamesAssetOfKind(project, token, kAssetScene)) scene = argument;
        } else if ((first == 'O' || first == 'o') &&
                   NamesAssetOfKind(project, token, kAssetObject)) {
            object = argument;
        }
    }
    const bool firstIsAnyScene = !context.arguments.empty() &&
                                 std::string_view(context.arguments[0].GetText()) == "*" &&
                                 function.parameters[0].kind == kKindScene;
    // With "*" as the first argument no scene is named, so the second parameter falls back on the
    // scene that owns the script, if there is one.
    if (scene.IsEmpty() && context.param == 1 && firstIsAnyScene && ownerScene &&
        GetAssetKindOfName(ownerScene) == kAssetScene)
        scene = ownerScene;
    request.scene = scene;
    request.object = object;
    request.dialog = context.previous;
    // For a scene item the scene found above is overridden. After a dot it is the word before that
    // dot; otherwise it is cleared.
    if (param.kind == kKindSceneItem) {
        if (trigger == '.') {
            const int dot = context.lastWord.Find(".");
            request.scene = context.lastWord.Left(dot < 0 ? context.lastWord.GetLength() : dot);
        } else {
            request.scene = "";
        }
    }
}

SString RewriteAcceptedEntry(intptr_t tag, const SString& entry, int value) {
    // These entries are inserted as their number, with the text kept as a comment: value 2 and
    // entry "2 Slow" give "2 // Slow". An entry with nothing after its first space gives the
    // number alone.
    if (tag == kKindChoice || tag == kKindSentence) {
        SString out;
        out.Format("%d", value);
        const int space = entry.Find(" ");
        if (space >= 0 && space + 1 < entry.GetLength()) {
            out += " // ";
            out += entry.Mid(space + 1);
        }
        return out;
    }
    if (tag == kCompletionTagBoxes) return entry.Mid(1);
    return entry;
}

int GetIndentTarget(const ScriptLineReader& lineAt, int lineCount, int line) {
    if (line < 0 || line >= lineCount) return -1;
    const std::string_view text = lineAt(line);
    const std::string_view trimmed = TrimBlanks(text);
    // A line starting with a slash keeps its indent, except the first line, which goes on to the
    // search and also ends at -1 as nothing stands above it.
    if (line > 0 && !trimmed.empty() && trimmed[0] == '/') return -1;
    int tabs = 0;
    int indent = 0;
    const int keyword = Classify(text, tabs, indent);
    // Branches and ends line up with the block they belong to; other lines follow the nearest
    // keyword above.
    if (IsBranch(keyword) || keyword == kKeywordEnd) return FindOpenerIndent(lineAt, line);
    return FindKeywordIndent(lineAt, line);
}

SString GetHintFunction(const PInterpreter& interpreter, std::string_view line) {
    while (!line.empty() && IsScriptBlank(line.front()))
        line.remove_prefix(1);
    std::string_view word = FirstWord(line);
    if (interpreter.FindFunction(word) >= 0) return MakeText(word);
    // A keyword may stand before the function: in "if Foo 1" the first word is no function, so the
    // word after it is tried.
    if (word.empty() || interpreter.FindKeyword(word) < 0) return SString();
    line.remove_prefix(word.size());
    // Removes the space that FirstWord stopped at; otherwise the next word would come out empty.
    if (!line.empty()) line.remove_prefix(1);
    word = FirstWord(line);
    return interpreter.FindFunction(word) >= 0 ? MakeText(word) : SString();
}
