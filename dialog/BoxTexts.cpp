#include "dialog/BoxTexts.h"

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"

namespace {

constexpr char kFailureSuffix = 'e';

} // namespace

void GetBoxTexts(SJsonObj* box, const SString& key, BOX_TEXTS& texts) {
    texts = BOX_TEXTS();
    if (!box || key.IsEmpty()) return;
    texts.text = box->GetObj("text")->GetString(key.GetText());
    const SJsonObj* ai = SJsonItem::AsObj(box->Get("aiText"));
    if (!ai) return;
    texts.hasProposals = true;
    texts.proposal = ai->GetString(key.GetText());
    texts.proposalNotEmpty = !texts.proposal.IsEmpty();
    SString failure = key;
    failure += SString(kFailureSuffix);
    texts.failed = ai->GetBool(failure.GetText());
}
