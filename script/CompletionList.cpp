/*
 * Fills the caller's word list for one script parameter, chosen by the request's kind.
 * FillCompletionList first settles which scene the words come from, then tries the table of fixed
 * words, and only for a kind missing there goes on to a switch that asks the project model, the
 * scene queries or the host. NONE and ANY follow as a last step. The helpers share one CONTEXT of
 * references, so they write straight into the caller's list and request. The two public file
 * functions serve the song and sound kinds and can also be called by themselves.
 */
#include "script/CompletionList.h"

#include <initializer_list>

#include "core/disk/SDisk.h"
#include "core/text/SStringArray.h"
#include "project/AssetNames.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"
#include "project/SceneQueries.h"
#include "script/COMPLETION_REQUEST.h"
#include "script/ParamKinds.h"

namespace {

// Scenario box types whose names scripts test.
constexpr int kPuzzleBox = 256;
constexpr int kSequenceStartBox = 258;
constexpr int kSequenceEndBox = 262;

// A kind whose words never change, in the order offered.
struct FIXED_WORDS {
    int kind;
    std::initializer_list<const char*> words;
};

// A kind with a row here never reaches the switch in AddProjectWords, so adding a row for a kind
// that the switch handles would hide its case.
const FIXED_WORDS kFixedWords[] = {
    {kKindBoolean, {"TRUE", "FALSE"}},
    {kKindDirection, {"BACK", "FRONT", "LEFT", "RIGHT", "FL", "FR", "BL", "BR"}},
    {kKindEasing, {"*", "IN", "NONE", "OUT"}},
    {kKindFrontLayer, {"FA", "FB", "FC", "FD"}},
    {kKindFlag, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    {kKindGesture, {"BAG", "MENU"}},
    {kKindLayer, {"MA", "MB", "MC", "MD", "BACK", "FA", "FB", "FC", "FD"}},
    {kKindSmallNumber, {"1", "2", "3", "4", "5", "6", "7", "8"}},
    {kKindLockWord, {"LOCK"}},
    {kKindMiddleLayer, {"MA", "MB", "MC", "MD"}},
    {kKindPlacement,
     {"HA", "HB", "MA", "MB", "MC", "MD", "OBJECT", "BACK", "FA", "FB", "FC", "FD", "CLEAR"}},
    {kKindPlayback, {"FORWARD", "BACKWARD", "TOGGLE"}},
};

constexpr const char* kNamedKeys[] = {"UP",     "DOWN", "LEFT",  "RIGHT", "SHIFT", "LSHIFT",
                                      "RSHIFT", "CTRL", "LCTRL", "RCTRL", "ENTER"};

// Asset letters and tag mask that flag 4 adds to a kind's names.
struct KIND_TAGS {
    int kind;
    const char* letters;
    uint8_t mask;
};

// A row counts only for a kind whose case goes through AddNamesAndTags. Doors, labels and stills
// have no letters and rely on the mask, while dialogs, players and scenes have a zero mask and
// rely on the letter.
constexpr KIND_TAGS kKindTags[] = {
    {kKindDialog, "D", 0},
    {kKindDoor, "", PProjectModel::kTagsOfDoors},
    {kKindLabel, "", PProjectModel::kTagsOfLabels},
    {kKindObject, "OP", PProjectModel::kTagsOfObjects},
    {kKindPlayer, "P", 0},
    {kKindScene, "S", 0},
    {kKindStill, "", PProjectModel::kTagsOfStills},
};

constexpr uint8_t kTagsOfSceneItems = PProjectModel::kTagsOfObjects | PProjectModel::kTagsOfLabels |
                                      PProjectModel::kTagsOfDoors | PProjectModel::kTagsOfStills;

// The context of one request: the project and its scene, when one resolves.
struct CONTEXT {
    PProjectModel& project;
    COMPLETION_REQUEST& request;
    SStringArray& list;
    // Null when the name is empty, belongs to another kind or finds no asset. Several cases test
    // it before they add tags or pick a fallback.
    const SJsonObj* scene;
    SString sceneName;
    // True only when the request named no scene and the host supplied one; AddSceneNames then
    // selects that scene in the list.
    bool fromRolePage;
};

// The asset of the name when it is of the kind; null otherwise.
const SJsonObj* FindAssetOfKind(const PProjectModel& project, const SString& name, int kind) {
    // The kind is judged from the name before the lookup, so a role's name given where a scene is
    // expected yields null and not the role's asset.
    if (name.IsEmpty() || GetAssetKindOfName(name.GetText()) != kind) return nullptr;
    return project.FindAsset(name.GetText());
}

void AddWords(SStringArray& list, std::initializer_list<const char*> words) {
    for (const char* word : words)
        list.Add(word);
}

bool AddFixedWords(SStringArray& list, int kind) {
    for (const FIXED_WORDS& fixed : kFixedWords) {
        if (fixed.kind != kind) continue;
        AddWords(list, fixed.words);
        return true;
    }
    // False sends the caller on to the project words.
    return false;
}

// Offers 57 keys: 26 letters, 10 digits, PAD0 to PAD9 and 11 named keys, each inserted at its
// sorted place.
void AddKeys(SStringArray& list) {
    char text[] = "PAD0";
    for (char c = 'A'; c <= 'Z'; c++)
        list.AddSorted(SString(c).GetText());
    for (char c = '0'; c <= '9'; c++) {
        list.AddSorted(SString(c).GetText());
        // Overwrites the digit of "PAD0" and leaves the terminator behind it alone, so '7' gives
        // "PAD7".
        text[3] = c;
        list.AddSorted(text);
    }
    for (const char* key : kNamedKeys)
        list.AddSorted(key);
}

// Asset names of the letters, then with flag 4 the tags of the kind.
void AddNamesAndTags(CONTEXT& context, const char* letters) {
    context.project.ListAssets(context.list, letters, /*unique=*/false);
    if (!(context.request.flags & kParamTags)) return;
    for (const KIND_TAGS& tags : kKindTags)
        if (tags.kind == context.request.kind)
            context.project.ListTags(context.list, tags.letters, tags.mask);
}

// The label names of every scene, after what the list holds.
void AddAllSceneLabels(const PProjectModel& project, SStringArray& list) {
    // The labels are gathered in a list of their own and copied over at the end, so the scene
    // query never works on the caller's list and the object names already in it.
    SStringArray scenes;
    SStringArray labels;
    project.ListAssets(scenes, "S", /*unique=*/false);
    for (int i = 0; i < scenes.GetCount(); i++)
        ListSceneLabels(project.FindAsset(scenes.GetAt(i).GetText()), labels);
    for (int i = 0; i < labels.GetCount(); i++)
        list.Add(labels.GetAt(i).GetText());
}

// Every entry becomes a quoted string, its quotes doubled, unless it is one.
void QuoteEntries(SStringArray& list) {
    for (int i = 0; i < list.GetCount(); i++) {
        // Works on a copy, which is written back only when Quote answers true.
        SString entry = list.GetAt(i);
        if (entry.Quote()) list.SetAt(i, entry.GetText());
    }
}

void AddSceneNames(CONTEXT& context) {
    AddNamesAndTags(context, "S");
    // The search has to follow the adding of names, since it looks in the list itself. A scene
    // named by the request, or no scene at all, gives -1.
    context.request.selection =
        context.fromRolePage ? context.list.Find(context.sceneName.GetText()) : -1;
}

// The words of the kinds that name parts of the project.
void AddProjectWords(CONTEXT& context) {
    PProjectModel& project = context.project;
    const COMPLETION_REQUEST& request = context.request;
    SStringArray& list = context.list;
    const SJsonObj* scene = context.scene;
    switch (request.kind) {
    case kKindAnimation:
        if (const SJsonObj* object = project.FindObject(request.object.GetText()))
            project.ListObjectAnims(object, list, /*perDirection=*/false);
        break;
    case kKindAsset:
        project.ListAssets(list, "RSODCPE", /*unique=*/false);
        break;
    case kKindBokeh:
        ListSceneBokehs(scene, list);
        break;
    case kKindCell:
        ListGridCells(scene, request.object.GetText(), list, false);
        break;
    case kKindChoice:
        project.ListDialogChoices(FindAssetOfKind(project, request.dialog, kAssetDialog), list);
        break;
    case kKindCinematic:
        project.ListAssets(list, "C", /*unique=*/false);
        break;
    case kKindColor:
        // Assignment replaces what the list held, as it does for the languages below, whereas the
        // other cases add to it.
        list = project.GetVocabulary().colorNames;
        break;
    case kKindDialog:
        AddNamesAndTags(context, "D");
        break;
    case kKindDoor:
        ListSceneDoors(scene, list);
        // The tags sit behind the scene check as well, so without a scene this kind offers
        // nothing. Labels and stills follow the same rule.
        if (scene) AddNamesAndTags(context, "");
        break;
    case kKindEffect:
        project.ListAssets(list, "E", /*unique=*/false);
        break;
    case kKindKey:
        AddKeys(list);
        break;
    case kKindLabel:
        ListSceneLabels(scene, list);
        if (scene) AddNamesAndTags(context, "");
        break;
    case kKindLanguage:
        list = project.ListProjectLanguages(/*upper=*/false);
        break;
    case kKindObject:
        AddNamesAndTags(context, "OP");
        break;
    case kKindParent:
        // A parent may be an object asset or a label of whichever scene, so this case does not
        // look at the context scene.
        project.ListAssets(list, "O", /*unique=*/false);
        AddAllSceneLabels(project, list);
        break;
    case kKindPlayer:
        AddNamesAndTags(context, "P");
        break;
    case kKindPuzzleBox:
        project.GetHost().ListScenarioBoxNames(list, kPuzzleBox);
        break;
    case kKindRole:
        project.ListAssets(list, "R", /*unique=*/false);
        break;
    case kKindScene:
        AddSceneNames(context);
        break;
    case kKindSceneItem:
        // With no scene resolved there are no items to name, and the scene names are offered in
        // their place.
        if (scene)
            ListSceneObjects(scene, list);
        else
            project.ListAssets(list, "S", /*unique=*/false);
        break;
    case kKindSentence:
        project.ListDialogSentences(FindAssetOfKind(project, request.dialog, kAssetDialog), list);
        break;
    case kKindSequenceBox:
        project.GetHost().ListScenarioBoxNames(list, kSequenceStartBox);
        project.GetHost().ListScenarioBoxNames(list, kSequenceEndBox);
        break;
    case kKindShot:
        ListSceneShots(scene, list, /*withIds=*/false);
        break;
    case kKindSong:
        GetProjectOggFiles(project, list);
        // Quoting comes after the titles are in, so they are sorted by their bare text. It runs
        // over the whole list, including entries the caller had put there before.
        QuoteEntries(list);
        break;
    case kKindSound:
        GetProjectSoundFiles(project, list);
        QuoteEntries(list);
        break;
    case kKindStill:
        ListSceneStills(scene, list);
        if (scene) AddNamesAndTags(context, "");
        break;
    case kKindTag:
        project.ListTags(list, "SOPD", kTagsOfSceneItems);
        break;
    case kKindTimeline:
        ListSceneTimelines(scene, list);
        break;
    default:
        break;
    }
}

// Inserts the titles of the folder's files that the mask matches (any letter
// case). The names are cut from the listing as they are: a path object would read
// quotes in them as its own.
void AddFileTitles(const SString& folder, const char* mask, SStringArray& list) {
    SDisk disk;
    SStringArray names;
    // Folder and mask are joined with nothing between them, so the folder text must end with its
    // separator.
    SString pattern = folder + mask;
    disk.ListFiles(nullptr, pattern.GetText(), SDisk::kListFiles, nullptr, nullptr, &names,
                   folder.GetLength());
    for (int i = 0; i < names.GetCount(); i++) {
        SString title = names.GetAt(i);
        // Only the last dot counts: "door.open.wav" has it at 9 and is cut to "door.open". A name
        // without a dot stays whole.
        int dot = title.ReverseFindChars(-1, {'.'});
        if (dot >= 0) title.SetLength(dot);
        list.AddSorted(title.GetText());
    }
}

} // namespace

void FillCompletionList(PProjectModel& project, COMPLETION_REQUEST& request) {
    if (!request.list) return;
    CONTEXT context{project, request, *request.list, nullptr, request.scene, false};
    // The request's own scene name wins; the host is asked only when that is empty.
    if (context.sceneName.IsEmpty())
        context.fromRolePage = project.GetHost().GetCurrentRoleScene(context.sceneName);
    // Must run once the name is settled and before AddProjectWords, whose cases read the scene.
    context.scene = FindAssetOfKind(project, context.sceneName, kAssetScene);
    if (!AddFixedWords(context.list, request.kind)) AddProjectWords(context);
    // These two come after the kind's own words because the color and language cases assign the
    // whole list and would wipe out earlier entries. They apply to fixed and project kinds alike.
    if (request.flags & kParamNone) context.list.Add("NONE", 0);
    if (request.flags & kParamAny) context.list.Add("ANY", 0);
}

void GetProjectSoundFiles(const PProjectModel& project, SStringArray& list) {
    AddFileTitles(GetProjectSoundFolder(project), "*.wav", list);
}

void GetProjectOggFiles(const PProjectModel& project, SStringArray& list) {
    AddFileTitles(GetProjectSongFolder(project), "*.ogg", list);
}
