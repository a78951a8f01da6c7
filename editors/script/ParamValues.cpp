/*
 * Turns a typed value into the text stored as a block's argument. ApplyParamValue is the entry for
 * a whole edit: choices and sentences are split into a number and a trailing comment, while other
 * kinds go through NormaliseParamValue. That function strips blanks and quotes from box and scene
 * item names and quotes other values that are not plain words. Text already quoted correctly is
 * left alone, so normalising it again does not add quotes.
 */
#include "editors/script/ParamValues.h"

#include <string>
#include <string_view>
#include <vector>

#include "editors/script/PVisualInstruction.h"
#include "script/ParamKinds.h"
#include "script/ScriptText.h"

namespace {

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsWord(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!IsWordChar(c)) return false;
    return true;
}

std::string_view ViewOf(const SString& text) {
    return {text.GetText(), size_t(text.GetLength())};
}

bool HasBlank(std::string_view text) {
    return text.find_first_of(" \t") != std::string_view::npos;
}

SString Without(std::string_view text, std::string_view dropped) {
    std::string kept;
    for (char c : text)
        if (dropped.find(c) == std::string_view::npos) kept += c;
    return MakeText(kept);
}

bool IsChoiceKind(int kind) {
    return kind == kKindChoice || kind == kKindSentence;
}

// The number a value begins with, 0 for none.
int LeadingNumber(std::string_view text) {
    // Stopping once the number reaches 100000000 keeps it within nine digits, so the int cannot
    // overflow. "12 // door" gives 12; "0" gives 0, the same as no number.
    int number = 0;
    for (size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && number < 100000000;
         i++)
        number = number * 10 + (text[i] - '0');
    return number;
}

} // namespace

bool IsQuotedString(const SString& text) {
    const std::string_view view = ViewOf(text);
    if (view.size() < 2 || view.front() != '"' || view.back() != '"') return false;
    const std::string_view inner = view.substr(1, view.size() - 2);
    // Inner quotes must come in pairs: "a""b" passes, "a"b" does not, since its middle quote has
    // no partner.
    for (size_t i = 0; i < inner.size(); i++) {
        if (inner[i] != '"') continue;
        if (i + 1 >= inner.size() || inner[i + 1] != '"') return false;
        i++;
    }
    return true;
}

SString QuoteText(const SString& text) {
    std::string quoted = "\"";
    for (char c : ViewOf(text)) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return MakeText(quoted);
}

SString NormaliseValueEntry(const SString& text) {
    if (IsQuotedString(text) || !HasBlank(ViewOf(text))) return text;
    return QuoteText(text);
}

SString NormaliseParamValue(int kind, const SString& value, const SString& roleScene) {
    const std::string_view text = ViewOf(value);
    if (kind == kKindPuzzleBox || kind == kKindSequenceBox) {
        SString box = Without(text, " \t\"");
        if (box.GetFirstChar() != '#') box.Insert("#", 0);
        box.MakeLower();
        return box;
    }
    if (kind == kKindSceneItem) {
        SString item = Without(text, " \t\"");
        const int dot = item.Find(".");
        // With the role scene "Hall", "Hall.door" becomes "door"; an item of another scene keeps
        // its prefix.
        if (dot >= 0 && !roleScene.IsEmpty() && item.Left(dot).Equals(roleScene.GetText()))
            return item.Mid(dot + 1);
        return item;
    }
    if (IsQuotedString(value)) return value;
    if (HasBlank(text)) return QuoteText(value);
    // One leading '$', '&' or '@' may stand before a word, so $count stays bare. A prefix alone,
    // or an empty value, is not a word and gets quoted.
    const bool prefixed = !text.empty() && (text[0] == '$' || text[0] == '&' || text[0] == '@');
    return IsWord(prefixed ? text.substr(1) : text) ? value : QuoteText(value);
}

void ApplyParamValue(PVisualInstruction& block, int index, int kind, const SString& value,
                     const SString& roleScene) {
    if (!IsChoiceKind(kind)) {
        block.SetParamText(index, NormaliseParamValue(kind, value, roleScene).GetText());
        return;
    }
    const std::string_view text = ViewOf(value);
    const size_t space = text.find(' ');
    // The old comment belonged to the old choice, so it goes even when the new value brings none.
    // "12 // Red door" stores 12 and the comment "Red door".
    block.trailingComment = "";
    if (space != std::string_view::npos) {
        // The list writes "id // text"; only that separator is dropped, so typed
        // text after a space is never cut.
        std::string_view comment = text.substr(space + 1);
        if (comment.starts_with("//")) comment = TrimBlanks(comment.substr(2));
        block.trailingComment = MakeText(comment);
    }
    // The comment is shown text too, and with a negative index the setters below return before
    // Prune could forget the widths.
    block.ForgetWidths();
    if (LeadingNumber(text) != 0)
        block.SetParamText(index, MakeText(text.substr(0, space)).GetText());
    else
        block.SetParamDefault(index);
}

SString MarkPrototype(const SString& prototype, int index) {
    std::vector<std::string_view> tokens;
    std::string_view text = ViewOf(prototype);
    size_t start = 0;
    // The loop runs one step past the end so that the last token is closed as if a space followed
    // it.
    for (size_t i = 0; i <= text.size(); i++) {
        if (i < text.size() && text[i] != ' ') continue;
        if (i > start) tokens.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    if (tokens.size() < 2) return SString();
    std::string marked;
    for (size_t i = 0; i < tokens.size(); i++) {
        if (i > 0) marked += "  ";
        // Token 0 is not a parameter, so parameter 0 is token 1: "Open a b" with index 1 gives
        // "Open  a  <b>". A negative index marks nothing.
        const bool edited = index >= 0 && i == size_t(index) + 1;
        if (edited) marked += '<';
        marked += tokens[i];
        if (edited) marked += '>';
    }
    return MakeText(marked);
}
