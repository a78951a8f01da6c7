#include <initializer_list>

#include "core/formats/SJsonObj.h"
#include "core/geometry/Color.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PGuiSceneProperties.h"
#include "editors/scene/PPageScene.h"
#include "gui/list/PropertyText.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"

namespace {

constexpr int kNoData = -1;
constexpr int kVisibilityShow = 1;
constexpr int kVisibilityHide = 2;
constexpr const char* kDiffuseDefault = "FFFFFF00";
constexpr const char* kEnterFrom = "FROM";
constexpr const char* kKindTypes[] = {"Object", "Label", "Door", "Shot", "Wall", "Bokeh"};
constexpr const char* kDefaultNames[] = {"", "LABEL", "DOOR", "SHOT", "WALL", "BOKEH"};

SStringArray MakeList(std::initializer_list<const char*> texts) {
    SStringArray list;
    for (const char* text : texts)
        list.Add(text);
    return list;
}

const char* FlagText(bool on) {
    return on ? "True" : "False";
}

SString IntText(int value) {
    return FormatIntegerText(value);
}

const char* OrDefault(const SString& value, const char* fallback) {
    return value.IsEmpty() ? fallback : value.GetText();
}

// The six cell events: heading, link rows and the key stem of their
// "IF resolved" rows.
struct EVENT_ROWS {
    const char* heading;
    const char* stem;
    const char* firstLabel;
    const char* firstKey;
    const char* secondLabel; // null for a link of one target
    const char* secondKey;
};

constexpr EVENT_ROWS kEvents[] = {
    {"SELECT Object", "SELOBJ", "Linked object", "SELOBJ Object", nullptr, nullptr},
    {"SELECT Label", "SELLABEL", "Linked label", "SELLABEL Label", nullptr, nullptr},
    {"SELECT Door", "SELDOOR", "Linked door", "SELDOOR Door", nullptr, nullptr},
    {"USE 2 Objects", "USE", "Linked object A", "USE Object A", "Linked object B", "USE Object B"},
    {"USE Object with Label", "USELABEL", "Linked object", "USELABEL Object", "Linked label",
     "USELABEL Label"},
    {"DETACH Object", "DETACH", "Linked object", "DETACH Object", nullptr, nullptr},
};

} // namespace

const SString& GetLanguageSlot(const LanguageStrings& texts, const LANGUAGE* language) {
    const int slot = language ? language->index : 0;
    return texts[size_t(slot >= 0 && slot < LanguageCount ? slot : 0)];
}

void SetLanguageSlot(LanguageStrings& texts, const LANGUAGE* language, const SString& text) {
    if (language && language->index >= 0 && language->index < LanguageCount)
        texts[size_t(language->index)] = text;
}

void PGuiScene::FillGridLists(_SHEETLISTS& lists) const {
    for (SStringArray* list : {&lists.linkableObjects, &lists.labels, &lists.doors,
                               &lists.animations, &lists.walkAnimations})
        list->Add("");
    if (const auto* page = dynamic_cast<const PPageScene*>(&GetHost())) {
        page->ListObjectNames(lists.linkableObjects, gridItem->name.GetText());
        page->ListLabelNames(lists.labels);
        page->ListDoorNames(lists.doors);
    }
    SStringArray names;
    PProjectModel* project = GetHost().GetProject();
    if (SJsonObj* asset = project ? project->FindAsset(gridItem->name.GetText()) : nullptr)
        project->ListObjectAnims(asset, names, /*perDirection=*/false);
    for (const char* fixed : {"*STOP", "*WALK", "*TALK"})
        lists.walkAnimations.Add(fixed);
    for (int i = 0; i < names.GetCount(); i++) {
        lists.animations.Add(names.GetString(i).GetText());
        lists.walkAnimations.Add(names.GetString(i).GetText());
    }
}

void PGuiScene::AddItemGroups(const _PItem& item, const _SHEETLISTS& lists) {
    switch (item.kind) {
    case kKindObject:
        AddObjectRows(item, lists);
        break;
    case kKindLabel:
        AddLabelRows(item, lists);
        break;
    case kKindDoor:
        AddDoorRows(item);
        break;
    case kKindShot:
    case kKindWall:
    case kKindBokeh:
        AddShotWallBokehRows(item, lists);
        break;
    case kKindStill:
        AddStillRows(item);
        break;
    default:
        break;
    }
}

void PGuiScene::AddObjectRows(const _PItem& item, const _SHEETLISTS& lists) {
    const VOCABULARY& vocabulary = GetHost().GetProject()->GetVocabulary();
    const SStringArray dragModes = MakeList({"", "Source", "Target", "Both"});
    const int k = item.kind;
    auto kindRow = [&](uint64_t kind, const char* key, const char* label, const SString& value,
                       const char* defaultValue, const SStringArray* choices) {
        return AddPropertyRow(false, true, kind, k, key, label, value.GetText(), defaultValue,
                              choices, SGuiList::kNone);
    };
    auto intRow = [&](const char* key, const char* label, int value, const char* defaultValue,
                      int minimum, int maximum) {
        SetPropertyRange(
            kindRow(SGuiListSub::kKindInteger, key, label, IntText(value), defaultValue, nullptr),
            minimum, maximum);
    };
    BeginPropertyGroup("Properties");
    kindRow(kKindReadOnly, "type", "Type", "Object", "", nullptr);
    AddPropertyRow(true, true, kKindReadOnly, k, "uid", "UID", item.name.GetText(), "", nullptr,
                   SGuiList::kNone);
    AddTagRows(true, k, item.tags);
    kindRow(SGuiListSub::kKindChoice, "visible", "Visible in this scene",
            item.visible == kVisibilityShow   ? "Show"
            : item.visible == kVisibilityHide ? "Hide"
                                              : "Undefined",
            "Undefined", &vocabulary.visibilityNames);
    kindRow(SGuiListSub::kKindChoice, "parent", "Parent", item.parent, "", &lists.parents);
    AddPropertyRow(false, false, SGuiListSub::kKindInteger, kNoData, "x", "X",
                   IntText(item.x).GetText(), "0", nullptr, SGuiList::kNone);
    AddPropertyRow(false, false, SGuiListSub::kKindInteger, kNoData, "y", "Y",
                   IntText(item.y).GetText(), "0", nullptr, SGuiList::kNone);
    kindRow(SGuiListSub::kKindInteger, "elevator", "Elevator", IntText(item.elevator), "0",
            nullptr);
    kindRow(SGuiListSub::kKindFlag, "elevatorScaling", "Elevator scaling",
            FlagText(item.elevatorScale), "False", nullptr);
    kindRow(SGuiListSub::kKindFlag, "elevatorRotation", "Elevator rotation",
            FlagText(item.elevatorRotation), "False", nullptr);
    intRow("parallax", "Parallax (%, 0=horizon)", item.parallax, "100", 0, 400);
    intRow("angle", "Angle (degrees)", item.angle, "0", 0, 359);
    intRow("speedX", "Speed X (px/s)", item.speedX, "0", 0, 1000);
    intRow("speedY", "Speed Y (px/s)", item.speedY, "0", 0, 1000);
    kindRow(SGuiListSub::kKindChoice, "placement", "Placement (after)",
            OrDefault(item.placement, "BACK"), "BACK", &vocabulary.layerNames);
    kindRow(SGuiListSub::kKindChoice, "blend", "Blend", OrDefault(item.blend, "Default"), "Default",
            &vocabulary.objectBlendModes);
    kindRow(SGuiListSub::kKindFlag, "hud", "HUD coords", FlagText(item.hud), "False", nullptr);
    kindRow(SGuiListSub::kKindChoice, "drag", "Drag", item.drag, "", &dragModes);
    kindRow(SGuiListSub::kKindFlag, "cheat", "Cheat", FlagText(item.cheatAllowed), "True", nullptr);

    BeginPropertyGroup("Light Properties");
    kindRow(SGuiListSub::kKindFlag, "light", "Enabled", FlagText(item.light), "False", nullptr);
    intRow("lightAmbient", "Ambient (byte)", item.lightAmbient, "255", 0, 255);
    kindRow(SGuiListSub::kKindColorAlpha, "lightDiffuse", "Diffuse",
            ColorToHexRGBA(uint32_t(item.lightDiffuse)), kDiffuseDefault, nullptr);
    intRow("lightAngle", "Angle (degree)", item.lightAngle, "30", 0, 360);
    intRow("lightDir", "Direction (degree)", item.lightDir, "0", 0, 359);
    intRow("lightDist", "Distance (px)", item.lightDist, "-1", -1, 1000000);
    intRow("lightAttn", "Attenuation (%, 0=none)", item.lightAttn, "0", 0, 1000);
    AddEditorRows(item);
}

void PGuiScene::AddEditorRows(const _PItem& item) {
    BeginPropertyGroup("Editor Properties");
    AddPropertyRow(false, false, SGuiListSub::kKindFlag, kNoData, "ideLocked", "Locked",
                   FlagText(item.ideLocked), "False", nullptr, SGuiList::kNone);
    AddPropertyRow(false, true, SGuiListSub::kKindFlag, item.kind, "ideVisible", "Visible",
                   FlagText(item.ideVisible), "True", nullptr, SGuiList::kNone);
}

void PGuiScene::AddLabelRows(const _PItem& item, const _SHEETLISTS& lists) {
    const VOCABULARY& vocabulary = GetHost().GetProject()->GetVocabulary();
    const SStringArray dragModes = MakeList({"", "Target"});
    const int k = item.kind;
    auto kindRow = [&](uint64_t kind, const char* key, const char* label, const SString& value,
                       const char* defaultValue, const SStringArray* choices) {
        return AddPropertyRow(false, true, kind, k, key, label, value.GetText(), defaultValue,
                              choices, SGuiList::kNone);
    };
    BeginPropertyGroup("Properties");
    kindRow(kKindReadOnly, "type", "Type", "Label", "", nullptr);
    AddTagRows(true, k, item.tags);
    kindRow(SGuiListSub::kKindText, "name", "Name", item.name, "LABEL", nullptr);
    kindRow(SGuiListSub::kKindChoice, "parent", "Parent", item.parent, "", &lists.parents);
    AddPropertyRow(false, false, SGuiListSub::kKindInteger, kNoData, "x", "X",
                   IntText(item.x).GetText(), "0", nullptr, SGuiList::kNone);
    AddPropertyRow(false, false, SGuiListSub::kKindInteger, kNoData, "y", "Y",
                   IntText(item.y).GetText(), "0", nullptr, SGuiList::kNone);
    SetPropertyRange(
        kindRow(SGuiListSub::kKindInteger, "width", "Width", IntText(item.width), "100", nullptr),
        16, kIntMax);
    SetPropertyRange(kindRow(SGuiListSub::kKindInteger, "height", "Height", IntText(item.height),
                             "100", nullptr),
                     16, kIntMax);
    kindRow(SGuiListSub::kKindFlag, "visible", "Visible", FlagText(!item.hidden), "True", nullptr);
    kindRow(SGuiListSub::kKindFlag, "enabled", "Enabled", FlagText(!item.disabled), "True",
            nullptr);
    AddLanguageTextRows(k, "title", "Title", item.title);
    AddLanguageTextRows(k, "text", "Text", item.text);
    kindRow(SGuiListSub::kKindChoice, "placement", "Placement (after)",
            OrDefault(item.placement, "HUD A"), "HUD A", &vocabulary.layerNames);
    kindRow(SGuiListSub::kKindFlag, "hud", "HUD coords", FlagText(item.hud), "False", nullptr);
    SetPropertyRange(
        kindRow(SGuiListSub::kKindInteger, "size", "Size", IntText(item.size), "0", nullptr), 0,
        kIntMax);
    kindRow(SGuiListSub::kKindChoice, "color", "Color", item.color, "", &lists.colors);
    kindRow(SGuiListSub::kKindChoice, "align", "Align", item.align, "", &vocabulary.textAlignNames);
    kindRow(SGuiListSub::kKindChoice, "drag", "Drag", item.drag, "", &dragModes);
    kindRow(SGuiListSub::kKindFlag, "cheat", "Cheat", FlagText(item.cheatAllowed), "True", nullptr);
    AddEditorRows(item);
}

void PGuiScene::AddDoorRows(const _PItem& item) {
    const int k = item.kind;
    auto kindRow = [&](uint64_t kind, const char* key, const char* label, const SString& value,
                       const char* defaultValue, ID parent) {
        return AddPropertyRow(false, true, kind, k, key, label, value.GetText(), defaultValue,
                              nullptr, parent);
    };
    BeginPropertyGroup("Properties");
    kindRow(kKindReadOnly, "type", "Type", "Door", "", SGuiList::kNone);
    AddTagRows(true, k, item.tags);
    kindRow(SGuiListSub::kKindText, "name", "Name", item.name, "DOOR", SGuiList::kNone);
    AddPropertyRow(false, false, SGuiListSub::kKindInteger, kNoData, "x", "X",
                   IntText(item.x).GetText(), "0", nullptr, SGuiList::kNone);
    AddPropertyRow(false, false, SGuiListSub::kKindInteger, kNoData, "y", "Y",
                   IntText(item.y).GetText(), "0", nullptr, SGuiList::kNone);
    SetPropertyRange(kindRow(SGuiListSub::kKindInteger, "width", "Width", IntText(item.width),
                             "100", SGuiList::kNone),
                     16, kIntMax);
    SetPropertyRange(kindRow(SGuiListSub::kKindInteger, "height", "Height", IntText(item.height),
                             "100", SGuiList::kNone),
                     16, kIntMax);
    kindRow(SGuiListSub::kKindFlag, "visible", "Visible", FlagText(!item.hidden), "True",
            SGuiList::kNone);
    const ID title = kindRow(kKindReadOnly, "title", "Title", "", "", SGuiList::kNone);
    const SArray<LANGUAGE*>& languages = GetHost().GetProject()->GetProjectLanguages();
    for (int i = 0; title != SGuiList::kNone && i < languages.GetCount(); i++)
        AddPropertyRow(false, true, SGuiListSub::kKindText, k,
                       (SString("title:") + languages[i]->id).GetText(),
                       languages[i]->displayName.GetText(),
                       GetLanguageSlot(item.title, languages[i]).GetText(), "", nullptr, title);
    kindRow(SGuiListSub::kKindFlag, "cheat", "Cheat", FlagText(item.cheatAllowed), "True",
            SGuiList::kNone);
    AddEditorRows(item);
}

void PGuiScene::AddShotWallBokehRows(const _PItem& item, const _SHEETLISTS& lists) {
    const VOCABULARY& vocabulary = GetHost().GetProject()->GetVocabulary();
    const int k = item.kind;
    auto kindRow = [&](uint64_t kind, const char* key, const char* label, const SString& value,
                       const char* defaultValue, const SStringArray* choices) {
        return AddPropertyRow(false, true, kind, k, key, label, value.GetText(), defaultValue,
                              choices, SGuiList::kNone);
    };
    auto position = [&] {
        AddPropertyRow(false, false, SGuiListSub::kKindInteger, kNoData, "x", "X",
                       IntText(item.x).GetText(), "0", nullptr, SGuiList::kNone);
        AddPropertyRow(false, false, SGuiListSub::kKindInteger, kNoData, "y", "Y",
                       IntText(item.y).GetText(), "0", nullptr, SGuiList::kNone);
    };
    BeginPropertyGroup("Properties");
    kindRow(kKindReadOnly, "type", "Type", kKindTypes[k], "", nullptr);
    kindRow(SGuiListSub::kKindText, "name", "Name", item.name, kDefaultNames[k], nullptr);
    if (k == kKindShot) {
        position();
        SetPropertyRange(kindRow(SGuiListSub::kKindInteger, "width", "Width", IntText(item.width),
                                 "400", nullptr),
                         100, kIntMax);
    } else if (k == kKindWall) {
        position();
        kindRow(SGuiListSub::kKindInteger, "x2", "X2", IntText(item.x2),
                IntText(item.x + 100).GetText(), nullptr);
        kindRow(SGuiListSub::kKindInteger, "y2", "Y2", IntText(item.y2),
                IntText(item.y + 100).GetText(), nullptr);
    } else {
        kindRow(SGuiListSub::kKindChoice, "parent", "Parent", item.parent, "", &lists.parents);
        position();
        kindRow(SGuiListSub::kKindFlag, "visible", "Visible", FlagText(!item.hidden), "True",
                nullptr);
        kindRow(SGuiListSub::kKindChoice, "placement", "Placement (after)",
                OrDefault(item.placement, "BACK"), "BACK", &vocabulary.layerNames);
        kindRow(SGuiListSub::kKindFlag, "hud", "HUD coords", FlagText(item.hud), "False", nullptr);
    }
    AddEditorRows(item);
}

void PGuiScene::AddStillRows(const _PItem& item) {
    const int k = item.kind;
    auto plainRow = [&](uint64_t kind, const char* key, const char* label, const SString& value,
                        const char* defaultValue) {
        return AddPropertyRow(false, false, kind, kNoData, key, label, value.GetText(),
                              defaultValue, nullptr, SGuiList::kNone);
    };
    BeginPropertyGroup("Properties");
    AddTagRows(true, k, item.tags);
    AddPropertyRow(true, false, kKindReadOnly, kNoData, "id", "ID", IntText(item.id).GetText(), "",
                   nullptr, SGuiList::kNone);
    AddPropertyRow(true, false, kKindReadOnly, kNoData, "width", "Width",
                   IntText(item.width).GetText(), "", nullptr, SGuiList::kNone);
    AddPropertyRow(true, false, kKindReadOnly, kNoData, "height", "Height",
                   IntText(item.height).GetText(), "", nullptr, SGuiList::kNone);
    plainRow(SGuiListSub::kKindText, "name", "Name", item.name, "STILL");
    plainRow(SGuiListSub::kKindFlag, "visible", "Visible", FlagText(!item.hidden), "True");
    SetPropertyRange(plainRow(SGuiListSub::kKindInteger, "x", "X", IntText(item.x), "0"), -kIntMax,
                     kIntMax);
    SetPropertyRange(plainRow(SGuiListSub::kKindInteger, "y", "Y", IntText(item.y), "0"), -kIntMax,
                     kIntMax);
    SetPropertyRange(
        plainRow(SGuiListSub::kKindInteger, "elevator", "Elevator", IntText(item.elevator), "0"),
        -kIntMax, kIntMax);
}

void PGuiScene::AddCellRows(const _PCell& cell, const _SHEETLISTS& lists) {
    const VOCABULARY& vocabulary = GetHost().GetProject()->GetVocabulary();
    auto row = [&](uint64_t kind, const char* key, const char* label, const SString& value,
                   const char* defaultValue, const SStringArray* choices, ID parent) {
        return AddPropertyRow(false, false, kind, kNoData, key, label, value.GetText(),
                              defaultValue, choices, parent);
    };
    auto factor = [&](const char* key, const char* label, int value) {
        SetPropertyRange(row(SGuiListSub::kKindInteger, key, label, IntText(value), "100", nullptr,
                             SGuiList::kNone),
                         1, 65535);
    };
    BeginPropertyGroup("Cell");
    AddPropertyRow(true, false, kKindReadOnly, kNoData, "index", "Index",
                   (IntText(cell.col) + ", " + IntText(cell.row)).GetText(), "", nullptr,
                   SGuiList::kNone);
    row(SGuiListSub::kKindText, "name", "Name", cell.name, "CELL", nullptr, SGuiList::kNone);
    row(SGuiListSub::kKindFlag, "event", "Event", FlagText(cell.event), "False", nullptr,
        SGuiList::kNone);
    row(SGuiListSub::kKindFlag, "magnet", "Magnet", FlagText(cell.magnet), "False", nullptr,
        SGuiList::kNone);
    row(SGuiListSub::kKindFlag, "walkable", "Walkable", FlagText(cell.walkable), "True", nullptr,
        SGuiList::kNone);
    row(SGuiListSub::kKindChoice, "flag", "Flag", cell.flag, "", &vocabulary.digitNames,
        SGuiList::kNone);
    factor("speedFactorX", "Speed factor X (%)", cell.speedFactorX);
    factor("speedFactorY", "Speed factor Y (%)", cell.speedFactorY);
    factor("scaleFactor", "Scale factor (%)", cell.scaleFactor);
    row(SGuiListSub::kKindChoice, "walkAnim", "Walk animation", cell.walkAnim, "",
        &lists.walkAnimations, SGuiList::kNone);
    row(SGuiListSub::kKindText, "walkDir", "Walk directions", cell.walkAnimDirs, "", nullptr,
        SGuiList::kNone);

    BeginPropertyGroup("ENTER");
    const ID position = row(SGuiListSub::kKindChoice, "ENTER Pos", "Position", cell.enterPos, "",
                            &vocabulary.rangeEndNames, SGuiList::kNone);
    const _PCell::EVENTS& events = cell.GetEvents();
    bool enterEmpty = events.enterAnim.IsEmpty() && events.enterDir.IsEmpty();
    for (int n = 0; n < _PCell::kEnterSceneCount; n++) {
        enterEmpty = enterEmpty && events.enterScenes[size_t(n)].IsEmpty();
        row(SGuiListSub::kKindChoice, (SString("ENTER Scene") + SString(n + 1)).GetText(),
            "Previous scene", events.enterScenes[size_t(n)], "", &lists.scenes, position);
    }
    row(SGuiListSub::kKindChoice, "ENTER Anim", "Animation", events.enterAnim, "",
        &lists.animations, position);
    row(SGuiListSub::kKindChoice, "ENTER Dir", "Direction", events.enterDir, "",
        &vocabulary.directionNames, position);
    if (enterEmpty) CollapsePropertyRow(position);
    if (cell.enterPos.Equals(kEnterFrom)) {
        EnablePropertyRow("ENTER Anim", false);
        EnablePropertyRow("ENTER Dir", false);
    }

    for (int e = 0; e < _PCell::kLinkCount; e++) {
        const EVENT_ROWS& event = kEvents[e];
        const CELL_LINK& link = events.links[size_t(e)];
        const SString stem(event.stem);
        const bool twoTargets = event.secondKey != nullptr;
        // The first link row offers linkable objects, labels or doors; of two, the
        // first offers every object and the second the rest.
        const SStringArray* first = e == _PCell::kSelectLabel            ? &lists.labels
                                    : e == _PCell::kSelectDoor           ? &lists.doors
                                    : twoTargets || e == _PCell::kDetach ? &lists.objects
                                                                         : &lists.linkableObjects;
        const SStringArray* second =
            e == _PCell::kUseLabel ? &lists.labels : &lists.linkableObjects;
        BeginPropertyGroup(event.heading);
        row(SGuiListSub::kKindChoice, event.firstKey, event.firstLabel, link.target, "", first,
            SGuiList::kNone);
        if (twoTargets)
            row(SGuiListSub::kKindChoice, event.secondKey, event.secondLabel, link.secondTarget, "",
                second, SGuiList::kNone);
        const ID resolved = row(SGuiListSub::kKindChoice, (stem + " Puzzle").GetText(),
                                "IF resolved", link.puzzle, "", &lists.puzzles, SGuiList::kNone);
        SetPropertyRange(row(SGuiListSub::kKindInteger, (stem + " Tolerance").GetText(),
                             "Tolerance (cells)", IntText(link.tolerance), "0", nullptr, resolved),
                         0, 100);
        row(SGuiListSub::kKindChoice, (stem + " Anim").GetText(), "Animation", link.anim, "",
            &lists.animations, resolved);
        row(SGuiListSub::kKindChoice, (stem + " Dir").GetText(), "Direction", link.dir, "",
            &vocabulary.directionNames, resolved);
        if (link.tolerance == 0 && link.anim.IsEmpty() && link.dir.IsEmpty())
            CollapsePropertyRow(resolved);
        if (link.tolerance != 0) {
            EnablePropertyRow((stem + " Anim").GetText(), false);
            EnablePropertyRow((stem + " Dir").GetText(), false);
        }
    }
}

void PGuiScene::AddSpotRows(const _PSpot& spot, int index) {
    struct SPOT_ROW {
        const char* key;
        const char* label;
        int value;
        int minimum;
        int maximum;
    };
    BeginPropertyGroup("Spot");
    AddPropertyRow(false, false, kKindReadOnly, kNoData, "index", "Index", IntText(index).GetText(),
                   "", nullptr, SGuiList::kNone);
    AddPropertyRow(false, false, SGuiListSub::kKindText, kNoData, "name", "Name",
                   spot.name.GetText(), "SPOT", nullptr, SGuiList::kNone);
    const SPOT_ROW rows[] = {{"x", "X", spot.x, 0, 0},
                             {"y", "Y", spot.y, 0, 0},
                             {"speed", "Speed (px/s)", spot.speed, 0, kIntMax},
                             {"zoom", "Zoom", spot.zoom, 100, 400},
                             {"pause", "Pause (s, -1=infinite)", spot.pause, -1, kIntMax}};
    for (const SPOT_ROW& rule : rows) {
        const ID made =
            AddPropertyRow(false, false, SGuiListSub::kKindInteger, kNoData, rule.key, rule.label,
                           IntText(rule.value).GetText(), "0", nullptr, SGuiList::kNone);
        if (rule.minimum != 0 || rule.maximum != 0)
            SetPropertyRange(made, rule.minimum, rule.maximum);
    }
}
