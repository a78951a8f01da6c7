#include "project/AssetTags.h"

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonValue.h"
#include "core/text/SStringArray.h"

void AddTagsToList(SStringArray& list, const SJsonArray* tags, int start) {
    if (!tags) return;
    for (int i = 0; i < tags->GetCount(); i++) {
        const SJsonValue* tag = SJsonItem::AsValue(tags->GetItemAt(i));
        if (!tag || tag->GetType() != SJsonValue::TypeString || tag->PeekString().IsEmpty())
            continue;
        list.AddSortedUnique((SString("@") + tag->PeekString()).GetText(), start);
    }
}
