// Version 8 renamed the interface images and the script functions, version 9 the
// language members, and version 10 brought lighting to games, scenes and objects.
#include "project/PVersioning.h"

#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/text/SPath.h"
#include "project/ProjectFolders.h"
#include "project/SCRIPT_RENAME.h"

namespace {

// Appended to the project folder's path and followed directly by a file name, so it needs its
// final separator.
constexpr const char* kImageFolder = "IMAGE\\";

// Pairs an old name with its new one. The same type serves files on disk (kImageRenames) and keys
// of the document (kLanguageRenames).
struct NAME_CHANGE {
    const char* oldName;
    const char* newName;
};

// The interface images, in the order they are renamed.
constexpr NAME_CHANGE kImageRenames[] = {
    {"ITEM_AUTOSAVE.png", "LAYOUT_AUTOSAVE.png"},
    {"ITEM_BALLOON.png", "BALLOON.png"},
    {"ITEM_CHOICE.png", "CHOICE.png"},
    {"ITEM_BAR.png", "LAYOUT_USER1.png"},
    {"ITEM_BOX.png", "LAYOUT_BAG.png"},
    {"ITEM_DETACH.png", "LAYOUT_DETACH.png"},
    {"ITEM_LEFT.png", "LAYOUT_OBJECT_PREV.png"},
    {"ITEM_LEFT2.png", "LAYOUT_PLAYER_PREV.png"},
    {"ITEM_MENU.png", "LAYOUT_MENU.png"},
    {"ITEM_OBJECT.png", "LAYOUT_OBJECT.png"},
    {"ITEM_PLAYER.png", "LAYOUT_PLAYER.png"},
    {"ITEM_RIGHT.png", "LAYOUT_OBJECT_NEXT.png"},
    {"ITEM_RIGHT2.png", "LAYOUT_PLAYER_NEXT.png"},
    {"ITEM_SHUTUP.png", "LAYOUT_SHUTUP.png"},
};

// The members whose texts are scripts, in the order they are collected.
constexpr const char* kScriptKeys[] = {"script", "enter", "exit", "init"};

// Top-level members named after a language, and the language's code.
constexpr NAME_CHANGE kLanguageRenames[] = {
    {"English", "en"},
    {"French", "fr"},
    {"German", "de"},
    {"Italian", "it"},
    {"Japanese", "ja"},
    {"Korean", "ko"},
    {"Portuguese", "pt"},
    {"Russian", "ru"},
    {"SimplifiedChinese", "cn"},
    {"Spanish", "es"},
    {"TraditionalChinese", "tw"},
    {"Turkish", "tr"},
    {"Vietnamese", "vi"},
};

constexpr int kFullLight = 255;
// All three channels are full, so the value is white whichever of red and blue comes first.
constexpr int kWhite = 0xFFFFFF;
constexpr int kLightAngle = 30;
constexpr int kUnset = -1;

// Expects a string value, which the caller checks. The renames run one after another over the same
// text, so a later one also sees the names that earlier ones put in: a list with A to B and then B
// to C would turn A into C. That makes the order of GetScriptRenames part of the result.
void RenameFunctions(SJsonValue& script) {
    SString text = script.PeekString();
    for (const SCRIPT_RENAME& rename : GetScriptRenames())
        text.ReplaceWord(rename.oldName, rename.newName, /*prefixChar=*/0, /*caseSensitive=*/true);
    script.SetString(text);
}

// Empties the names of the elements of an array of an array that hold exactly
// the default name.
void ClearDefaultNames(SJsonObj& object, const char* outerKey, const char* innerKey,
                       const char* defaultName) {
    // GetArray makes an array that is missing, so an object without the outer member gains an
    // empty one and the loop does nothing.
    SJsonArray* outer = object.GetArray(outerKey);
    for (int i = 0; i < outer->GetCount(); i++) {
        SJsonArray* inner = outer->GetObjAt(i)->GetArray(innerKey);
        for (int j = 0; j < inner->GetCount(); j++) {
            SJsonObj* element = inner->GetObjAt(j);
            // "CELL" is emptied, while "CELL 1" or "Cell" counts as a chosen name and stays.
            if (element->GetString("name").Equals(defaultName)) element->SetString("name", "");
        }
    }
}

} // namespace

// Works on the disk and on the document: the image files are renamed first, then the scripts are
// rewritten in memory and saved at the end.
bool PVersioning::UpgradeFromVersion7(const char* projectFile, SJsonObj* document, bool askFirst) {
    if (!BeginStep(7, projectFile, document, askFirst)) return false;
    SString images = GetPathFolder(SPath(projectFile)) + kImageFolder;
    // No new name is also an old one, so no file is renamed twice. The outcome is not looked at: a
    // project that lacks some of these images is still upgraded.
    for (const NAME_CHANGE& rename : kImageRenames)
        m_disk.RenameFile((images + rename.oldName).GetText(), (images + rename.newName).GetText());
    SetVersion(*document, 8);

    // One list takes the items of all four keys, so the loop below handles every script alike.
    SArray<SJsonItem*> scripts;
    for (const char* key : kScriptKeys)
        document->CollectValues(scripts, key);
    for (int i = 0; i < scripts.GetCount(); i++) {
        SJsonValue* script = SJsonItem::AsValue(scripts[i]);
        // A key such as "enter" may also name an object, an array or a number. Those are no script
        // texts and stay untouched.
        if (script && script->GetType() == SJsonValue::TypeString) RenameFunctions(*script);
    }
    return WriteDocument(projectFile, *document);
}

bool PVersioning::UpgradeFromVersion8(const char* projectFile, SJsonObj* document, bool askFirst) {
    if (!BeginStep(8, projectFile, document, askFirst)) return false;
    SetVersion(*document, 9);
    // The two Chinese members become "cn" and "tw", not forms of the ISO code "zh", so code that
    // reads them must use exactly these keys.
    for (const NAME_CHANGE& rename : kLanguageRenames)
        document->RenameKey(rename.oldName, rename.newName);
    return WriteDocument(projectFile, *document);
}

bool PVersioning::UpgradeFromVersion9(const char* projectFile, SJsonObj* document, bool askFirst) {
    if (!BeginStep(9, projectFile, document, askFirst)) return false;
    SetVersion(*document, 10);
    // The game holds this member as a text, whereas the scenes and objects below get numbers.
    document->GetObj("project")->GetObj("game")->SetString("lightAmbient", "255");
    SJsonArray* scenes = document->GetArray("scenes");
    for (int i = 0; i < scenes->GetCount(); i++) {
        SJsonObj* scene = scenes->GetObjAt(i);
        // A scene's own settings lie in its nested "scene" member, beside "objects", not in the
        // array element itself.
        SJsonObj* settings = scene->GetObj("scene");
        settings->SetInt("lightAmbient", kUnset);
        settings->SetInt("lightBlur", kUnset);
        SJsonArray* objects = scene->GetArray("objects");
        for (int j = 0; j < objects->GetCount(); j++) {
            SJsonObj* object = objects->GetObjAt(j);
            object->SetInt("lightAmbient", kFullLight);
            object->SetInt("lightDiffuse", kWhite);
            object->SetInt("lightAngle", kLightAngle);
            object->SetInt("lightDist", kUnset);
            // Finds the cells only under "grids", the name that the step from version 3 gave to
            // "sheets", so that step must have run before.
            ClearDefaultNames(*object, "grids", "cells", "CELL");
            ClearDefaultNames(*object, "paths", "spots", "SPOT");
        }
    }
    return WriteDocument(projectFile, *document);
}
