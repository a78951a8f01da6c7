/*
 * Reads a box's text and AI proposal in one language, settles the proposals, and gathers the texts
 * to send with a request. Proposals and failure marks are those ApplyAiReplies leaves under
 * "aiText".
 */
#include "dialog/BoxTexts.h"

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "dialog/BoxSearch.h"

namespace {

constexpr char kFailureSuffix = 'e';

} // namespace

void GetBoxTexts(SJsonObj* box, const SString& key, BOX_TEXTS& texts) {
    texts = BOX_TEXTS();
    if (!box || key.IsEmpty()) return;
    texts.text = box->GetObj("text")->GetString(key.GetText());
    // Get, unlike GetObj for "text" above, lets a box without proposals stay without the member.
    const SJsonObj* ai = SJsonItem::AsObj(box->Get("aiText"));
    if (!ai) return;
    texts.hasProposals = true;
    texts.proposal = ai->GetString(key.GetText());
    texts.proposalNotEmpty = !texts.proposal.IsEmpty();
    SString failure = key;
    failure += SString(kFailureSuffix);
    texts.failed = ai->GetBool(failure.GetText());
}

bool ResolveAiText(SJsonObj* box, bool accept, const SStringArray& keys) {
    if (!box) return false;
    if (const SJsonObj* ai = SJsonItem::AsObj(box->Get("aiText")); ai && accept) {
        for (int i = 0; i < keys.GetCount(); i++) {
            const SString& key = keys.GetAt(i);
            SString failure = key;
            failure += SString(kFailureSuffix);
            const SString proposal = ai->GetString(key.GetText());
            // A failed entry holds merely a copy of an earlier text, so accepting it could undo
            // later edits.
            if (!proposal.IsEmpty() && !ai->GetBool(failure.GetText()))
                box->GetObj("text")->SetString(key.GetText(), proposal);
        }
    }
    // Repeats until no member of that name is found, so duplicates go too.
    while (SJsonItem* ai = box->Get("aiText"))
        box->Remove(ai);
    return true;
}

// Appends to both lists in step without clearing them; equal indexes must keep belonging together,
// as replies are matched to boxes by position.
bool CollectBoxTexts(const std::vector<SJsonObj*>& selection, const SString& key,
                     std::vector<SJsonObj*>& boxes, SStringArray& texts) {
    bool found = false;
    for (SJsonObj* box : selection) {
        const SString text = ReadBoxText(box, key);
        if (text.IsEmpty()) continue;
        boxes.push_back(box);
        texts.Add(text.GetText());
        found = true;
    }
    return found;
}
