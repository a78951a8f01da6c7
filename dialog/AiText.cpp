/*
 * Builds the prompts for the text-AI and writes its replies into the dialog tree. ApplyAiReplies
 * chooses by the request bits: ApplyProposals stores one reply per box under "aiText" for the
 * author to accept or drop, and MakeSentences turns the lines of the first reply into new boxes.
 * Prompts and reply handling share conventions, the marks (P1) and (P2) and the answer OK, so a
 * change to the wording of one side has to be matched on the other.
 */
#include "dialog/AiText.h"

#include "core/formats/SJsonObj.h"
#include "dialog/BoxSearch.h"
#include "dialog/PDialogTree.h"

namespace {

constexpr const char* kOk = "OK";
// Appended to the language key to name the failure mark, so key "fr" has its mark under "fre".
// GetBoxTexts and ResolveAiText build the same name and must stay in step.
constexpr const char* kFailureSuffix = "e";
constexpr const char* kSpeaker1Mark = "(P1)";
constexpr const char* kSpeaker2Mark = "(P2)";

// " in a" or " in an" before a style: an before a, e, i, o and y.
SString GetArticleTail(const SString& lowerStyle) {
    const char first = lowerStyle.IsEmpty() ? '\0' : lowerStyle.GetText()[0];
    const bool vowel = first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'y';
    return vowel ? "n" : "";
}

SString Quoted(const SString& text) {
    return SString("\"") + text + "\".";
}

// Expects a prompt ending in "a" and completes the article: "Epic" after " in a" gives " in an
// epic style".
void AppendStyle(SString& prompt, SString style) {
    style.MakeLower();
    prompt += GetArticleTail(style) + " " + style + " style";
}

// Pairs reply j with box j and stops at the shorter list. True needs at least one reply stored as
// a real proposal; a batch of only empty and accepted OK replies gives false.
bool ApplyProposals(const AI_REPLIES& request) {
    const SString failure = request.key + kFailureSuffix;
    bool counted = false;
    for (int j = 0; j < request.replies.GetCount() && j < int(request.boxes.size()); j++) {
        SJsonObj* box = request.boxes[size_t(j)];
        if (!box) continue;
        SJsonObj* proposals = box->GetObj("aiText");
        const SString& reply = request.replies.GetAt(j);
        if (reply.IsEmpty()) {
            // A failed request keeps the box's current text as its proposal, and the mark tells it
            // from a real one.
            proposals->SetString(request.key.GetText(), ReadBoxText(box, request.key));
            proposals->SetTrue(failure.GetText());
        } else if ((request.bits & kAiOkMeansNoChange) &&
                   reply.Compare(kOk, /*caseSensitive=*/false) == 0) {
            continue;
        } else {
            proposals->SetString(request.key.GetText(), reply);
            proposals->SetFalse(failure.GetText());
            counted = true;
        }
    }
    return counted;
}

// Splits each line at its first colon and looks for a 1, then a 2, in the label; lines with
// neither are skipped. With speaker2 "Anna", the line "(P1): Hi (P2)" becomes a box of speaker1
// saying "Hi [Anna]". Later colons stay in the text.
void MakeSentences(PDialogTree& tree, const AI_REPLIES& request, std::vector<SJsonObj*>& made) {
    SStringArray lines;
    request.replies.GetAt(0).SplitLines(&lines, /*skipEmpty=*/true);
    SJsonObj* parent = tree.GetMainBox() ? tree.GetMainBox() : tree.GetRoot();
    for (int i = 0; i < lines.GetCount() && parent; i++) {
        const SString& line = lines.GetAt(i);
        const int colon = line.FindChar(':');
        if (colon < 0) continue;
        const SString label = line.Left(colon);
        const SString* speaker = label.FindChar('1') >= 0   ? &request.speaker1
                                 : label.FindChar('2') >= 0 ? &request.speaker2
                                                            : nullptr;
        if (!speaker) continue;
        SString text = line.Mid(colon + 1);
        text.TrimLeft();
        text.TrimRight();
        text.Replace(kSpeaker1Mark, ("[" + request.speaker1 + "]").GetText(), false);
        text.Replace(kSpeaker2Mark, ("[" + request.speaker2 + "]").GetText(), false);
        SJsonObj* box = tree.NewBox(parent, /*choice=*/false);
        // The tree's depth limit ends the chain.
        if (!box) break;
        box->SetString("speaker", *speaker);
        box->GetObj("text")->SetString(request.key.GetText(), text);
        made.push_back(box);
        // The next sentence hangs below this one, which makes a chain instead of siblings.
        parent = box;
    }
}

} // namespace

SString MakeConversationPrompt(const SString& language, const SString& style, const SString& topic,
                               const SString& description1, const SString& description2) {
    SString prompt = "Write a movie dialog in " + language + " between 2 characters (P1) and (P2)";
    if (!style.IsEmpty()) {
        prompt += " in a";
        AppendStyle(prompt, style);
    }
    prompt += topic.IsEmpty() ? SString(".") : " about this topic: " + Quoted(topic);
    if (!description1.IsEmpty()) prompt += " (P1) has this description: " + Quoted(description1);
    if (!description2.IsEmpty()) prompt += " (P2) has this description: " + Quoted(description2);
    return prompt;
}

SString MakeCorrectionPrompt(const SString& language) {
    return "Correct spelling, grammar and syntax in " + language +
           ". Reply OK if the text is correct.";
}

SString MakeStylePrompt(const SString& language, const SString& style) {
    SString prompt = "Without excessively modifying the length of the text, no inclusive "
                     "writing, rewrite it in a";
    AppendStyle(prompt, style);
    return prompt + " in " + language + ".";
}

bool ApplyAiReplies(PDialogTree& tree, const AI_REPLIES& request, std::vector<SJsonObj*>& made) {
    if (request.replies.GetCount() == 0) return false;
    // Proposals go first: when none was stored, the call ends before any sentence is made, even
    // with both bits set.
    if ((request.bits & kAiPerBox) && !ApplyProposals(request)) return false;
    if (request.bits & kAiMakeSentences) MakeSentences(tree, request, made);
    return true;
}
