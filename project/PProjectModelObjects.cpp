/*
 * Answers questions about objects and dialogs: animation and sub names, the adjustment, the
 * sentences or choices of a dialog, and a short form of one sentence. The animation and sub
 * listings go through GetCloneSource, so a clone is answered with its source's data. The dialog
 * listings walk the nested "sentences" arrays, keep each sentence's id as the tag of its list
 * entry, and let NumberEntries write that id into the text at the end. Dialog texts are read in
 * the project's native language.
 */
#include "project/PProjectModel.h"

#include "project/DocumentReads.h"
#include "project/NameConverters.h"
#include "project/ObjectQueries.h"

namespace {

constexpr int kListedTextLength = 80;
constexpr int kSummaryLength = 60;
// A summary longer than this is broken at the first space from here on.
constexpr int kSummaryBreak = 30;

// The sentence tree's first level; const as the dialog is.
template <class Dialog> auto* GetDialogSentences(Dialog* dialog) {
    return ReadArray(ReadObj(ReadObj(dialog, "dialog"), "sentence"), "sentences");
}

// Puts each entry's number, from its tag, in front of its text.
void NumberEntries(SStringArray& list) {
    // Tag 7 with the text "Hello" becomes "7: Hello", and with an empty text just "7". This runs
    // after the sorting, so the entries stay in the order of their texts and not of their numbers.
    // The whole list is numbered, including entries it held before the call.
    for (int i = 0; i < list.GetCount(); i++) {
        const SString& text = list.GetAt(i);
        SString numbered(text.GetTag(0));
        if (!text.IsEmpty()) numbered += SString(": ") + text;
        list.SetAt(i, numbered.GetText());
    }
}

} // namespace

// An object that is no clone is its own source. Null comes back for anything but an object, and
// also when the lookup of the named source finds none, so callers test the result.
const SJsonObj* PProjectModel::GetCloneSource(const SJsonObj* object) const {
    if (GetAssetKind(object) != kAssetObject) return nullptr;
    SString clone = GetObjectClone(object);
    return clone.IsEmpty() ? object : FindObject(clone.GetText());
}

// Without perDirection, animations are listed by name even when they have no frames. With it, an
// entry is made for each direction whose frame count is not zero: "walk" with frames in a
// direction named "down" gives "walk.down".
bool PProjectModel::ListObjectAnims(const SJsonObj* object, SStringArray& list,
                                    bool perDirection) const {
    const SJsonObj* source = GetCloneSource(object);
    if (!source) return false;
    const SJsonArray* anims = ReadArray(source, "anims");
    for (int i = 0; i < CountOf(anims); i++) {
        const SJsonObj* anim = ReadObjAt(anims, i);
        SString name = ReadString(anim, "name");
        if (!perDirection) {
            list.AddSortedUnique(name.GetText());
            continue;
        }
        const SJsonArray* dirs = ReadArray(anim, "dirs");
        for (int direction = 0; direction < kDirectionCount; direction++) {
            SString directionName = GetDirectionName(direction, /*mirrored=*/false);
            const SJsonObj* frames =
                dirs ? dirs->FindObj("name", directionName.GetText()) : nullptr;
            if (ReadInt(frames, "count") != 0)
                list.AddSortedUnique((name + "." + directionName).GetText());
        }
    }
    return true;
}

// Subs without a name are left out, but equal names are all kept, unlike in ListObjectAnims. True
// means a source was found, even if nothing was added.
bool PProjectModel::ListObjectSubs(const SJsonObj* object, SStringArray& list) const {
    const SJsonObj* source = GetCloneSource(object);
    if (!source) return false;
    const SJsonArray* subs = ReadArray(source, "subs");
    for (int i = 0; i < CountOf(subs); i++) {
        SString name = ReadString(ReadObjAt(subs, i), "name");
        if (!name.IsEmpty()) list.AddSorted(name.GetText());
    }
    return true;
}

// Reads the object itself and not its clone source. An empty value falls back to the game's
// adjustment while a project is open.
SString PProjectModel::GetObjectAdjustment(const SJsonObj* object) const {
    if (GetAssetKind(object) != kAssetObject) return SString();
    SString adjustment = ReadString(ReadObj(object, "object"), "adjustment");
    if (adjustment.IsEmpty() && IsProjectOpen()) adjustment = GetGameAdjustment();
    return adjustment;
}

// Searches the whole document and not one asset, so a name met in several arrays is still listed
// once.
void PProjectModel::ListChildNames(SStringArray& list, const char* key) {
    SArray<SJsonItem*> arrays;
    m_document.CollectArrays(arrays, key ? key : "");
    for (int a = 0; a < arrays.GetCount(); a++) {
        const SJsonArray* array = SJsonItem::AsArray(arrays[a]);
        for (int i = 0; i < CountOf(array); i++) {
            SString name = ReadString(ReadObjAt(array, i), "name");
            if (!name.IsEmpty()) list.AddSortedUnique(name.GetText());
        }
    }
}

// Lists this level first and then descends into each sentence. A sentence skipped for its zero id,
// or for not being a choice, still has its children visited, so a choice below a plain sentence is
// found.
void PProjectModel::CollectSentences(const SJsonArray* sentences, SStringArray& list,
                                     bool choicesOnly, const SString& languageKey) const {
    for (int i = 0; i < CountOf(sentences); i++) {
        const SJsonObj* sentence = ReadObjAt(sentences, i);
        int id = ReadInt(sentence, "id");
        if (id == 0 || (choicesOnly && !ReadBool(sentence, "choice"))) continue;
        SString text = ReadString(ReadObj(sentence, "text"), languageKey.GetText());
        // Line breaks go before the text is cut, so the entry stays on one line.
        text.RemoveLineBreaks();
        // Sorting may put the entry anywhere, so the id is attached at the position AddSorted
        // returned.
        int added = list.AddSorted(text.Left(kListedTextLength).GetText());
        list[added]->SetTag(0, id);
    }
    for (int i = 0; i < CountOf(sentences); i++)
        CollectSentences(ReadArray(ReadObjAt(sentences, i), "sentences"), list, choicesOnly,
                         languageKey);
}

void PProjectModel::CollectDialogSentences(const SJsonArray* sentences, SStringArray& list) const {
    CollectSentences(sentences, list, /*choicesOnly=*/false, GetNativeLanguageKey());
}

void PProjectModel::CollectDialogChoices(const SJsonArray* sentences, SStringArray& list) const {
    CollectSentences(sentences, list, /*choicesOnly=*/true, GetNativeLanguageKey());
}

bool PProjectModel::ListDialogSentences(const SJsonObj* dialog, SStringArray& list) const {
    if (GetAssetKind(dialog) != kAssetDialog) return false;
    CollectDialogSentences(GetDialogSentences(dialog), list);
    NumberEntries(list);
    return true;
}

bool PProjectModel::ListDialogChoices(const SJsonObj* dialog, SStringArray& list) const {
    if (GetAssetKind(dialog) != kAssetDialog) return false;
    CollectDialogChoices(GetDialogSentences(dialog), list);
    NumberEntries(list);
    return true;
}

// Gives an empty string for a zero id, for a name that is no dialog and for an id that is not
// found.
SString PProjectModel::GetDialogSentenceText(const char* dialog, int id) const {
    if (id == 0 || GetAssetKindOfName(dialog) != kAssetDialog) return SString();
    SJsonArray* sentences = GetDialogSentences(FindAsset(dialog));
    const SJsonObj* sentence = sentences ? sentences->FindById(uint32_t(id)) : nullptr;
    if (!sentence) return SString();
    SString text = ReadString(ReadObj(sentence, "text"), GetNativeLanguageKey().GetText());
    // Only the first line is kept, cut to 60 characters. If more than 30 remain, the first space
    // from index 30 on becomes a line break: 45 characters with a space at index 33 give lines of
    // 33 and 11. A text with no space there stays on one line.
    int lineEnd = text.FindChar('\r');
    if (lineEnd >= 0) text.SetLength(lineEnd);
    text = text.Left(kSummaryLength);
    if (text.GetLength() > kSummaryBreak) {
        int space = text.FindChar(' ', kSummaryBreak);
        if (space >= 0) text.SetAt(space, '\n');
    }
    return text;
}
