/*
 * Copies a project's scripts and text properties into a flat list of items and searches that list.
 * BuildCodeIndex adds the general items, then runs one indexer per asset letter; each walks the
 * asset's JSON and stores every text with the ids that lead back to its place. FindInCode scans
 * the items and appends results that point at them. The options are read while the index is built,
 * and Clear turns both on again, so set them after Clear and before BuildCodeIndex.
 */
#include "script/FINDCODE.h"

#include <string_view>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/text/SStringArray.h"
#include "project/DocumentReads.h"
#include "project/PProjectModel.h"
#include "project/PScenarioScripts.h"

namespace {

// The members of a role box that are no string parameters.
constexpr const char* kSkippedBoxMembers[] = {
    "script", "type",    "id",       "x",      "y",     "width", "height", "name", "value",
    "data",   "comment", "collapse", "resize", "uplug", "plugs", "trgs",   "srcs"};
constexpr const char* kSentenceTexts[] = {"onSay", "onShow", "onSuccess", "anim", "lookat"};

// The string_view makes this a comparison of characters; two plain char pointers would compare
// addresses.
bool IsSkippedMember(const char* key) {
    for (const char* skipped : kSkippedBoxMembers)
        if (std::string_view(key) == skipped) return true;
    return false;
}

// The member's text when it is a string, else empty.
SString ReadText(const SJsonObj* parent, const char* key) {
    // A null parent reads as empty, so callers can chain reads through members that may be absent.
    // A number such as 5 reads as empty too.
    const SJsonValue* value = parent ? SJsonItem::AsValue(parent->Get(key)) : nullptr;
    return value && value->GetType() == SJsonValue::TypeString ? value->GetString() : SString();
}

FINDCODE_ITEM MakeItem(const char* asset, const SString& text) {
    FINDCODE_ITEM item;
    item.asset = asset;
    item.text = text;
    return item;
}

void ListNames(const PProjectModel& project, const char* letter, SStringArray& names) {
    project.ListAssets(names, letter, /*unique=*/true);
}

void IndexGeneral(const PProjectModel& project, FINDCODE& index) {
    const SJsonObj* root = ReadObj(&project.GetProjectDocument(), "project");
    const SJsonObj* scripts = ReadObj(ReadObj(root, "game"), "scripts");
    FINDCODE_ITEM init;
    // The init item is added even when its text is empty. This flag, not the text, is what marks
    // it when a hit is described.
    init.init = true;
    init.text = ReadText(scripts, "init");
    index.AddItem(std::move(init));
    std::vector<SCENARIO_BOX_SCRIPTS> boxes;
    project.ListScenarioBoxScripts(boxes);
    for (const SCENARIO_BOX_SCRIPTS& box : boxes) {
        // Each box gives two items, enter before exit. Their asset stays empty, and
        // DescribeFindResult recognizes a scenario box by exactly that.
        for (const SString* script : {&box.enter, &box.exit}) {
            FINDCODE_ITEM item;
            item.scenarioBoxId = box.id;
            item.text = *script;
            index.AddItem(std::move(item));
        }
    }
}

void IndexRole(const char* name, const SJsonObj& role, FINDCODE& index) {
    const SJsonArray* boxes = ReadArray(ReadObj(ReadObj(&role, "graph"), "board"), "boxes");
    for (int i = 0; i < CountOf(boxes); i++) {
        const SJsonObj* box = ReadObjAt(boxes, i);
        if (!box) continue;
        FINDCODE_ITEM item = MakeItem(name, ReadText(box, "script"));
        item.roleBoxId = box->GetInt("id");
        item.roleBoxType = box->GetInt("type");
        // The copy hands the asset name, box id and box type on to every parameter item below,
        // which then replaces the text. The script item itself is stored even when the box has no
        // script.
        const FINDCODE_ITEM script = index.AddItem(item);
        for (int m = 0; m < box->GetCount(); m++) {
            const char* key = box->GetKeyAt(m);
            const SString text = ReadText(box, key);
            // A box with "id": 4, "script": "..." and "target": "D01" gives its script item and
            // one item labelled "target". The id is dropped twice over: it is on the skip list,
            // and as a number it reads as empty.
            if (IsSkippedMember(key) || text.IsEmpty()) continue;
            FINDCODE_ITEM parameter = script;
            parameter.text = text;
            parameter.textProperty = true;
            parameter.label = key;
            index.AddItem(std::move(parameter));
        }
    }
}

void IndexScene(const char* name, const SJsonObj& scene, FINDCODE& index) {
    // Script entries become items with the id of their timeline and their own time, empty scripts
    // included. The scene's objects follow and contribute only their "attach" text.
    const SJsonArray* timelines = ReadArray(&scene, "timelines");
    for (int t = 0; t < CountOf(timelines); t++) {
        const SJsonObj* timeline = ReadObjAt(timelines, t);
        const SJsonArray* scripts = ReadArray(timeline, "scripts");
        for (int s = 0; s < CountOf(scripts); s++) {
            const SJsonObj* entry = ReadObjAt(scripts, s);
            if (!entry) continue;
            FINDCODE_ITEM item = MakeItem(name, ReadText(entry, "script"));
            item.timelineId = ReadInt(timeline, "id");
            item.time = entry->GetInt("time");
            index.AddItem(std::move(item));
        }
    }
    const SJsonArray* objects = ReadArray(&scene, "objects");
    for (int o = 0; o < CountOf(objects); o++)
        if (const SJsonObj* object = ReadObjAt(objects, o)) index.AddAttachItem(name, *object);
}

// An object asset yields at most one item, its avatar, and none when text properties are off.
void IndexObject(const char* name, const SJsonObj& object, FINDCODE& index) {
    const SString avatar = ReadText(ReadObj(&object, "object"), "avatar");
    if (!index.textProperties || avatar.IsEmpty()) return;
    FINDCODE_ITEM item = MakeItem(name, avatar);
    item.textProperty = true;
    item.label = "Avatar";
    index.AddItem(std::move(item));
}

// Every "sentences" array at any depth, in document order.
void CollectSentences(const SJsonItem* item, std::vector<const SJsonArray*>& found) {
    // An array is recorded before its content is walked, so an outer one precedes those nested in
    // it. The pointers lead into the document, which must stay unchanged while they are in use.
    if (const SJsonObj* object = SJsonItem::AsObj(item)) {
        for (int m = 0; m < object->GetCount(); m++) {
            const SJsonItem* member = object->GetItemAt(m);
            if (std::string_view(object->GetKeyAt(m)) == "sentences" && member->IsArray())
                found.push_back(SJsonItem::AsArray(member));
            CollectSentences(member, found);
        }
    } else if (const SJsonArray* array = SJsonItem::AsArray(item)) {
        for (int i = 0; i < array->GetCount(); i++)
            CollectSentences(array->GetItemAt(i), found);
    }
}

// Each sentence gives its script first and then its text members; the dialog's own enter and exit
// scripts come last. Unlike roles and scenes, an empty script makes no item here.
void IndexDialog(const char* name, const SJsonObj& dialog, FINDCODE& index) {
    std::vector<const SJsonArray*> arrays;
    CollectSentences(&dialog, arrays);
    for (const SJsonArray* sentences : arrays) {
        for (int s = 0; s < sentences->GetCount(); s++) {
            const SJsonObj* sentence = ReadObjAt(sentences, s);
            if (!sentence) continue;
            const SString script = ReadText(sentence, "script");
            if (!script.IsEmpty()) {
                FINDCODE_ITEM item = MakeItem(name, script);
                item.label = "script";
                item.sentenceId = sentence->GetInt("id");
                index.AddItem(std::move(item));
            }
            for (const char* key : kSentenceTexts)
                index.AddTextItem(name, *sentence, key);
        }
    }
    const SJsonObj* scripts = ReadObj(ReadObj(&dialog, "dialog"), "scripts");
    for (const char* key : {"enter", "exit"}) {
        const SString text = ReadText(scripts, key);
        if (text.IsEmpty()) continue;
        FINDCODE_ITEM item = MakeItem(name, text);
        // The label tells the two scripts apart, as both keep sentence id 0.
        item.label = key;
        index.AddItem(std::move(item));
    }
}

// Folds the letters A to Z and nothing else, whatever the locale. Other bytes must match exactly,
// so accented letters in different case do not match. One character stays one character, which
// keeps hit positions valid in the unfolded text.
char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

void FINDCODE::Clear() {
    general = true;
    textProperties = true;
    // The results go first because they hold plain pointers to the items.
    results.clear();
    items.clear();
}

// Every item has its own heap block, so the returned reference and the pointers in the results
// stay valid while the vector grows, until the item is removed.
FINDCODE_ITEM& FINDCODE::AddItem(FINDCODE_ITEM item) {
    items.push_back(std::make_unique<FINDCODE_ITEM>(std::move(item)));
    return *items.back();
}

void FINDCODE::AddAttachItem(const char* scene, const SJsonObj& object) {
    const SString attach = ReadText(&object, "attach");
    if (!textProperties || attach.IsEmpty()) return;
    FINDCODE_ITEM item = MakeItem(scene, attach);
    item.textProperty = true;
    item.label = "Attach to";
    // The uid says which object of the scene the text belongs to; the results row shows it as the
    // detail.
    item.uid = ReadText(&object, "uid");
    AddItem(std::move(item));
}

void FINDCODE::AddTextItem(const char* dialog, const SJsonObj& sentence, const char* key) {
    const SString text = ReadText(&sentence, key);
    if (!textProperties || text.IsEmpty()) return;
    FINDCODE_ITEM item = MakeItem(dialog, text);
    item.textProperty = true;
    item.label = key;
    item.sentenceId = sentence.GetInt("id");
    AddItem(std::move(item));
}

// Items are appended, so a second run without Clear in between would store every text twice.
void BuildCodeIndex(const PProjectModel& project, FINDCODE& index) {
    if (index.general) IndexGeneral(project, index);
    using Indexer = void (*)(const char*, const SJsonObj&, FINDCODE&);
    // The order of this table is the order of the items, and so of the hits: roles, scenes,
    // objects, dialogs.
    const std::pair<const char*, Indexer> kinds[] = {
        {"R", IndexRole}, {"S", IndexScene}, {"O", IndexObject}, {"D", IndexDialog}};
    for (const auto& [letter, indexer] : kinds) {
        SStringArray names;
        ListNames(project, letter, names);
        for (int i = 0; i < names.GetCount(); i++)
            if (const SJsonObj* asset = project.FindAsset(names.GetAt(i).GetText()))
                indexer(names.GetAt(i).GetText(), *asset, index);
    }
}

int FindInCode(const SString& text, FINDCODE& index) {
    const std::string_view wanted(text.GetText(), size_t(text.GetLength()));
    // Without this exit the loop below would never end, as an empty text matches everywhere and
    // moves on by zero characters.
    if (wanted.empty()) return 0;
    // Counts the hits of this call alone; results left from an earlier search stay in front of the
    // new ones.
    int found = 0;
    for (const auto& item : index.items) {
        const std::string_view haystack(item->text.GetText(), size_t(item->text.GetLength()));
        // Written as a sum because the sizes are unsigned: subtracting would wrap round when the
        // item is shorter than the wanted text.
        for (size_t at = 0; at + wanted.size() <= haystack.size();) {
            size_t i = 0;
            while (i < wanted.size() && Folded(haystack[at + i]) == Folded(wanted[i]))
                i++;
            if (i < wanted.size()) {
                at++;
                continue;
            }
            const bool property = item->textProperty;
            // A text property also gets one result per hit, each with position -1 and length 0.
            index.results.push_back(
                {item.get(), property ? -1 : int(at), property ? 0 : int(wanted.size())});
            found++;
            // Stepping over the whole hit prevents overlaps: "aa" in "aAaab" is found at 0 and 2,
            // not at 1.
            at += wanted.size();
        }
    }
    return found;
}
