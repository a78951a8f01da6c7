#include "editors/scene/PGuiSceneProperties.h"

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/scene/PPageScene.h"
#include "gui/list/PropertyText.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "project/LANGUAGE.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"
#include "shell/PShell.h"

namespace {

constexpr int kPuzzleBoxType = 0x100;
constexpr int kNoData = -1;
constexpr int kTagCount = 4;
// "lightBaked" and "lightLow": 0 undecided, 1 off, 2 on.
constexpr int kTriUnset = 0;
constexpr int kTriOff = 1;
constexpr int kTriOn = 2;
constexpr const char* kDefaultBlend = "Default";
constexpr const char* kMaskLayers[] = {"MA", "MB", "MC", "MD"};
constexpr const char* kFarLayers[] = {"FA", "FB", "FC", "FD"};
constexpr const char* kLetters[] = {"A", "B", "C", "D"};

// An integer row of the scene settings or of a layer: the member shown, its
// default and range (none when both bounds are zero).
struct INT_ROW {
    const char* key;
    const char* label;
    const char* member;
    const char* defaultValue;
    int minimum;
    int maximum;
};

constexpr INT_ROW kLightRows[] = {
    {"lightAmbient", "Ambient light (byte)", "lightAmbient", "-1", -1, 255},
    {"lightBlur", "Light blur scale", "lightBlur", "-1", -1, 100},
};
constexpr INT_ROW kBokehRows[] = {
    {"bokehShapeWidth", "Shape width", "bokehShapeWidth", "0", 0, kIntMax},
    {"bokehShapeHeight", "Shape height", "bokehShapeHeight", "0", 0, kIntMax},
    {"bokehSize", "Size", "bokehSize", "0", 0, 100},
    {"bokehMaxZoom", "Max zoom", "bokehMaxZoom", "100", 100, 400},
};
constexpr INT_ROW kBackOpacityRows[] = {
    {"backOpacityMin", "Opacity: min (%)", "backOpacityMin", "100", 0, 100},
    {"backOpacityMax", "Opacity: max (%)", "backOpacityMax", "100", 0, 100},
    {"backOpacitySpeed", "Opacity: speed", "backOpacitySpeed", "100", 0, 1000},
};
// Layer rows: the key is the layer's name and this suffix.
constexpr INT_ROW kLayerOffsetRows[] = {
    {"offsetX", "Offset X (px)", "offsetX", "0", 0, 0},
    {"offsetY", "Offset Y (px)", "offsetY", "0", 0, 0},
    {"scrollSpeedX", "Scroll speed X (%, 0=auto)", "speedX", "100", 0, 10000},
    {"scrollSpeedY", "Scroll speed Y (%, 0=auto)", "speedY", "100", 0, 10000},
    {"parallax", "Parallax (%, 0=horizon)", "parallax", "100", 0, 400},
    {"opacityMin", "Opacity: min (%)", "opacityMin", "100", 0, 100},
    {"opacityMax", "Opacity: max (%)", "opacityMax", "100", 0, 100},
    {"opacitySpeed", "Opacity: speed", "opacitySpeed", "100", 0, 1000},
};

// How an edited value is stored into its member.
enum class STORE { kInteger, kText, kFlag, kNotFlag, kTriState };

struct APPLY_RULE {
    const char* key;
    const char* member;
    STORE store;
};

constexpr APPLY_RULE kSceneRules[] = {
    {"effect", "effect", STORE::kText},
    {"adjustment", "adjustment", STORE::kText},
    {"lightBaked", "lightBaked", STORE::kTriState},
    {"lightAmbient", "lightAmbient", STORE::kInteger},
    {"lightBlur", "lightBlur", STORE::kInteger},
    {"lightLow", "lightLow", STORE::kTriState},
    {"bokehShapeWidth", "bokehShapeWidth", STORE::kInteger},
    {"bokehShapeHeight", "bokehShapeHeight", STORE::kInteger},
    {"bokehSize", "bokehSize", STORE::kInteger},
    {"bokehMaxZoom", "bokehMaxZoom", STORE::kInteger},
    {"backTex", "backNoTex", STORE::kNotFlag},
    {"backHigh", "backLowQuality", STORE::kNotFlag},
    {"backVisibleEditor", "backHiddenEditor", STORE::kNotFlag},
    {"backBlend", "backBlend", STORE::kText},
    {"backAdjustment", "backAdjustment", STORE::kText},
    {"backOpacityMin", "backOpacityMin", STORE::kInteger},
    {"backOpacityMax", "backOpacityMax", STORE::kInteger},
    {"backOpacitySpeed", "backOpacitySpeed", STORE::kInteger},
    {"backInteraction", "backInteraction", STORE::kFlag},
};

constexpr APPLY_RULE kLayerRules[] = {
    {"high", "lowQuality", STORE::kNotFlag},
    {"visible", "hidden", STORE::kNotFlag},
    {"visibleEditor", "hiddenEditor", STORE::kNotFlag},
    {"blend", "blend", STORE::kText},
    {"adjustment", "adjustment", STORE::kText},
    {"tileX", "tileX", STORE::kFlag},
    {"tileY", "tileY", STORE::kFlag},
    {"offsetX", "offsetX", STORE::kInteger},
    {"offsetY", "offsetY", STORE::kInteger},
    {"scrollSpeedX", "speedX", STORE::kInteger},
    {"scrollSpeedY", "speedY", STORE::kInteger},
    {"parallax", "parallax", STORE::kInteger},
    {"opacityMin", "opacityMin", STORE::kInteger},
    {"opacityMax", "opacityMax", STORE::kInteger},
    {"opacitySpeed", "opacitySpeed", STORE::kInteger},
    {"interaction", "interaction", STORE::kFlag},
};

// The choice of a three-state member: empty undecided, "True" on, "False" off.
const char* TriStateText(int stored) {
    if (stored == kTriUnset) return "";
    return stored == kTriOn ? "True" : "False";
}

void StoreValue(SJsonObj* record, const APPLY_RULE& rule, const SString& text) {
    switch (rule.store) {
    case STORE::kInteger:
        record->SetInt(rule.member, ParseIntegerText(text.GetText()));
        break;
    case STORE::kText:
        record->SetString(rule.member, text);
        break;
    case STORE::kFlag:
        record->SetBool(rule.member, ParseFlagText(text.GetText()));
        break;
    case STORE::kNotFlag:
        record->SetBool(rule.member, !ParseFlagText(text.GetText()));
        break;
    case STORE::kTriState:
        record->SetInt(rule.member, text.IsEmpty()                  ? kTriUnset
                                    : ParseFlagText(text.GetText()) ? kTriOn
                                                                    : kTriOff);
        break;
    }
}

// The blend mode the view draws a layer with: 1 additive, 0 plain.
int32_t BlendModeOf(const SString& text) {
    return text.Compare(kDefaultBlend, /*caseSensitive=*/false) != 0 ? 1 : 0;
}

const char* BlendText(const SString& stored) {
    return stored.IsEmpty() ? kDefaultBlend : stored.GetText();
}

} // namespace

bool SplitPropertyKey(const SString& key, SString& prefix, SString& suffix) {
    const int colon = key.FindChar(':');
    if (colon < 0) {
        prefix = "";
        suffix = "";
        return false;
    }
    prefix = key.Left(colon);
    suffix = key.Mid(colon + 1);
    return true;
}

bool IsPropertyKey(const SString& key, const char* name) {
    return key.Compare(name, /*caseSensitive=*/false) == 0;
}

// The lists live for one fill.
void PGuiScene::FillPropertySheet() {
    SGuiList* sheet = GetPropertyList();
    SJsonObj* asset = GetHost().GetSceneAsset();
    PProjectModel* project = GetHost().GetProject();
    if (!sheet || !asset || !project) return;
    sheet->Clear(/*notify=*/false);
    currentPropertyGroup = SGuiList::kNone;
    _SHEETLISTS lists;
    const VOCABULARY& vocabulary = project->GetVocabulary();
    const bool sceneGroups = editMode == kModeScene && selection.GetCount() == 0;
    lists.adjustments.Add("");
    project->ListAdjustments(lists.adjustments);
    lists.colors.Add("");
    for (int i = 0; i < vocabulary.colorNames.GetCount(); i++)
        lists.colors.Add(vocabulary.colorNames.GetString(i).GetText());
    lists.puzzles.Add("");
    project->GetHost().ListScenarioBoxNames(lists.puzzles, kPuzzleBoxType);
    lists.scenes.Add("");
    project->ListAssets(lists.scenes, "S", /*unique=*/true);
    lists.objects.Add("");
    project->ListAssets(lists.objects, "O", /*unique=*/true);
    lists.effects.Add("");
    project->ListAssets(lists.effects, "E", /*unique=*/true);
    lists.parents.Add("");
    lists.parents.Add("CURSOR");
    if (const auto* page = dynamic_cast<const PPageScene*>(&GetHost())) {
        page->ListObjectNames(lists.parents, nullptr);
        page->ListLabelNames(lists.parents);
        page->ListBokehNames(lists.parents);
    }
    if (sceneGroups) {
        lists.roles.Add("");
        project->ListAssets(lists.roles, "R", /*unique=*/true);
    }
    if (editMode == kModeGrid && gridItem) FillGridLists(lists);

    switch (editMode) {
    case kModeScene:
    case kModeStill:
        for (int i = 0; i < selection.GetCount(); i++) {
            currentPropertyGroup = SGuiList::kNone;
            AddItemGroups(*selection[i], lists);
        }
        break;
    case kModeGrid:
        if (gridItem)
            for (int i = 0; i < gridItem->GetCellCount(); i++)
                if (gridItem->GetCell(i)->selected) AddCellRows(*gridItem->GetCell(i), lists);
        break;
    case kModePath:
        if (!pathItem) break;
        AddPathGroup();
        for (int i = 0; i < pathItem->GetSpotCount(); i++) {
            currentPropertyGroup = SGuiList::kNone;
            if (pathItem->GetSpot(i)->selected) AddSpotRows(*pathItem->GetSpot(i), i);
        }
        break;
    default:
        break;
    }
    if (sceneGroups) AddSceneGroups(lists);
    sheet->UpdateLayout();
}

ID PGuiScene::BeginPropertyGroup(const char* label) {
    SGuiList* sheet = GetPropertyList();
    if (!sheet) return SGuiList::kNone;
    currentPropertyGroup = sheet->FindItemByText(label, SGuiList::kRoot, SGuiList::kRoot,
                                                 /*recursive=*/false, /*matchCase=*/true);
    if (currentPropertyGroup == SGuiList::kNone)
        currentPropertyGroup = sheet->AddProperty(kKindHeading, "", label, "", "", nullptr, 0,
                                                  SGuiList::kNone, /*expand=*/true);
    return currentPropertyGroup;
}

ID PGuiScene::AddPropertyRow(bool singleOnly, bool sameKind, uint64_t kind, int data,
                             const char* key, const char* label, const char* value,
                             const char* defaultValue, const SStringArray* choices, ID parent) {
    SGuiList* sheet = GetPropertyList();
    if (!sheet) return SGuiList::kNone;
    if (editMode == kModeScene || editMode == kModeStill) {
        if (singleOnly && selection.GetCount() != 1) return SGuiList::kNone;
        if (sameKind)
            for (int i = 1; i < selection.GetCount(); i++)
                if (selection[i]->kind != selection[0]->kind) return SGuiList::kNone;
    } else if (editMode == kModeGrid && singleOnly) {
        int selected = 0;
        for (int i = 0; gridItem && i < gridItem->GetCellCount(); i++)
            if (gridItem->GetCell(i)->selected) selected++;
        if (selected != 1) return SGuiList::kNone;
    }
    if (parent < SGuiList::kFirstFree) parent = currentPropertyGroup;
    return sheet->AddProperty(kind, key, label, value, defaultValue, choices,
                              sameKind ? data : kNoData, parent, /*expand=*/true);
}

void PGuiScene::SetPropertyRange(ID row, int minimum, int maximum) {
    if (SGuiList* sheet = GetPropertyList(); sheet && row != SGuiList::kNone)
        sheet->SetRangeInt(row, minimum, maximum, 1);
}

void PGuiScene::CollapsePropertyRow(ID row) {
    if (SGuiList* sheet = GetPropertyList(); sheet && row != SGuiList::kNone)
        sheet->ExpandItem(row, /*expand=*/false, /*withChildren=*/false, /*withParents=*/false,
                          /*update=*/true);
}

void PGuiScene::AddTagRows(bool sameKind, int data, const std::array<SString, 4>& tags) {
    const ID caption = AddPropertyRow(false, sameKind, kKindReadOnly, data, "tags", "Tags", "", "",
                                      nullptr, SGuiList::kNone);
    if (caption == SGuiList::kNone) return;
    bool any = false;
    for (int i = 0; i < kTagCount; i++) {
        any = any || !tags[size_t(i)].IsEmpty();
        AddPropertyRow(false, sameKind, SGuiListSub::kKindText, data,
                       (SString("tags:") + SString(i)).GetText(), SString(i + 1).GetText(),
                       tags[size_t(i)].GetText(), "", nullptr, caption);
    }
    if (!any) CollapsePropertyRow(caption);
}

void PGuiScene::AddLanguageTextRows(int data, const char* key, const char* label,
                                    const LanguageStrings& texts) {
    const ID caption = AddPropertyRow(false, true, kKindReadOnly, data, key, label, "", "", nullptr,
                                      SGuiList::kNone);
    PProjectModel* project = GetHost().GetProject();
    if (caption == SGuiList::kNone || !project) return;
    bool any = false;
    const SArray<LANGUAGE*>& languages = project->GetProjectLanguages();
    for (int i = 0; i < languages.GetCount(); i++) {
        const SString& text = GetLanguageSlot(texts, languages[i]);
        any = any || !text.IsEmpty();
        AddPropertyRow(false, true, SGuiListSub::kKindText, data,
                       (SString(key) + ":" + languages[i]->id).GetText(),
                       languages[i]->displayName.GetText(), text.GetText(), "", nullptr, caption);
    }
    if (!any) CollapsePropertyRow(caption);
}

void PGuiScene::EnablePropertyRow(const char* key, bool on) {
    SGuiList* sheet = GetPropertyList();
    if (!sheet || sheet->columns.size() < 2) return;
    const ID row = sheet->FindItemByKey(key, sheet->columns[1]->id, SGuiList::kRoot,
                                        /*recursive=*/true, /*matchCase=*/true);
    if (row != SGuiList::kNone) sheet->SetSubEnabled(row, on, SGuiList::kAll);
}

void PGuiScene::AddSceneGroups(const _SHEETLISTS& lists) {
    SJsonObj* scene = GetHost().GetSceneAsset()->GetObj("scene");
    const VOCABULARY& vocabulary = GetHost().GetProject()->GetVocabulary();
    auto addInt = [this](const INT_ROW& rule, SJsonObj* record) {
        const ID row =
            AddPropertyRow(false, false, SGuiListSub::kKindInteger, kNoData, rule.key, rule.label,
                           FormatIntegerText(record->GetInt(rule.member)).GetText(),
                           rule.defaultValue, nullptr, SGuiList::kNone);
        if (rule.minimum != 0 || rule.maximum != 0)
            SetPropertyRange(row, rule.minimum, rule.maximum);
    };
    auto addChoice = [this](const char* key, const char* label, const char* value,
                            const char* defaultValue, const SStringArray& choices) {
        AddPropertyRow(false, false, SGuiListSub::kKindChoice, kNoData, key, label, value,
                       defaultValue, &choices, SGuiList::kNone);
    };
    auto addFlag = [this](const char* key, const char* label, bool value,
                          const char* defaultValue) {
        AddPropertyRow(false, false, SGuiListSub::kKindFlag, kNoData, key, label,
                       value ? "True" : "False", defaultValue, nullptr, SGuiList::kNone);
    };

    BeginPropertyGroup("Scene");
    SJsonArray* tagArray = scene->GetArray("tags");
    std::array<SString, 4> tags;
    for (int i = 0; i < kTagCount && i < tagArray->GetCount(); i++)
        tags[size_t(i)] = tagArray->GetStringAt(i);
    AddTagRows(false, kNoData, tags);
    addChoice("role", "Role", scene->GetString("role").GetText(), "", lists.roles);
    addChoice("effect", "Effect", scene->GetString("effect").GetText(), "", lists.effects);
    addChoice("adjustment", "Adjustment", scene->GetString("adjustment").GetText(), "",
              lists.adjustments);

    BeginPropertyGroup("Light");
    addChoice("lightBaked", "Baked lights", TriStateText(scene->GetInt("lightBaked")), "",
              vocabulary.booleanNames);
    for (const INT_ROW& rule : kLightRows)
        addInt(rule, scene);
    addChoice("lightLow", "Light low-quality", TriStateText(scene->GetInt("lightLow")), "",
              vocabulary.booleanNames);

    BeginPropertyGroup("Bokeh");
    for (const INT_ROW& rule : kBokehRows)
        addInt(rule, scene);

    BeginPropertyGroup("Background (BACK.png)");
    addFlag("backTex", "Texture", !scene->GetBool("backNoTex"), "True");
    addFlag("backHigh", "Hi-Quality", !scene->GetBool("backLowQuality"), "True");
    addFlag("backVisibleEditor", "Visible (Editor)", !scene->GetBool("backHiddenEditor"), "True");
    addChoice("backBlend", "Blend", BlendText(scene->GetString("backBlend")), kDefaultBlend,
              vocabulary.layerBlendModes);
    addChoice("backAdjustment", "Adjustment", scene->GetString("backAdjustment").GetText(), "",
              lists.adjustments);
    for (const INT_ROW& rule : kBackOpacityRows)
        addInt(rule, scene);
    addFlag("backInteraction", "Interaction", scene->GetBool("backInteraction"), "False");

    SJsonObj* layers = scene->GetObj("layers");
    for (int i = 0; i < kTagCount; i++)
        if (HasMaskLayerImage(i))
            AddLayerGroup(
                (SString("Mask ") + kLetters[i] + " (" + kMaskLayers[i] + ".png)").GetText(),
                layers->GetObj(kMaskLayers[i]), kMaskLayers[i], lists);
    for (int i = 0; i < kTagCount; i++)
        if (HasFarLayerImage(i))
            AddLayerGroup(
                (SString("Far background ") + kLetters[i] + " (" + kFarLayers[i] + ".png)")
                    .GetText(),
                layers->GetObj(kFarLayers[i]), kFarLayers[i], lists);
}

void PGuiScene::AddLayerGroup(const char* heading, SJsonObj* layer, const char* name,
                              const _SHEETLISTS& lists) {
    const VOCABULARY& vocabulary = GetHost().GetProject()->GetVocabulary();
    const SString prefix(name);
    auto key = [&prefix](const char* suffix) { return prefix + suffix; };
    auto addFlag = [this](const SString& rowKey, const char* label, bool value,
                          const char* defaultValue) {
        AddPropertyRow(false, false, SGuiListSub::kKindFlag, kNoData, rowKey.GetText(), label,
                       value ? "True" : "False", defaultValue, nullptr, SGuiList::kNone);
    };
    BeginPropertyGroup(heading);
    addFlag(key("high"), "Hi-Quality", !layer->GetBool("lowQuality"), "True");
    addFlag(key("visible"), "Visible", !layer->GetBool("hidden"), "True");
    addFlag(key("visibleEditor"), "Visible (Editor)", !layer->GetBool("hiddenEditor"), "True");
    AddPropertyRow(false, false, SGuiListSub::kKindChoice, kNoData, key("blend").GetText(), "Blend",
                   BlendText(layer->GetString("blend")), kDefaultBlend, &vocabulary.layerBlendModes,
                   SGuiList::kNone);
    AddPropertyRow(false, false, SGuiListSub::kKindChoice, kNoData, key("adjustment").GetText(),
                   "Adjustment", layer->GetString("adjustment").GetText(), "", &lists.adjustments,
                   SGuiList::kNone);
    addFlag(key("tileX"), "Tile X", layer->GetBool("tileX"), "False");
    addFlag(key("tileY"), "Tile Y", layer->GetBool("tileY"), "False");
    for (const INT_ROW& rule : kLayerOffsetRows) {
        const ID row = AddPropertyRow(false, false, SGuiListSub::kKindInteger, kNoData,
                                      key(rule.key).GetText(), rule.label,
                                      FormatIntegerText(layer->GetInt(rule.member)).GetText(),
                                      rule.defaultValue, nullptr, SGuiList::kNone);
        if (rule.minimum != 0 || rule.maximum != 0)
            SetPropertyRange(row, rule.minimum, rule.maximum);
    }
    addFlag(key("interaction"), "Interaction", layer->GetBool("interaction"), "False");
}

void PGuiScene::AddPathGroup() {
    const _PATHINFO& path = pathItem->pathInfo[size_t(pathItem->currentPath)];
    BeginPropertyGroup("Path");
    struct PATH_ROW {
        const char* key;
        const char* label;
        int value;
        int minimum;
        int maximum;
    };
    const PATH_ROW rows[] = {{"pathSpline", "Spline", path.spline, 0, 4},
                             {"pathSpeed", "Speed (px/s)", path.speed, 0, kIntMax}};
    for (const PATH_ROW& rule : rows)
        SetPropertyRange(AddPropertyRow(false, false, SGuiListSub::kKindInteger, kNoData, rule.key,
                                        rule.label, FormatIntegerText(rule.value).GetText(), "0",
                                        nullptr, SGuiList::kNone),
                         rule.minimum, rule.maximum);
    AddPropertyRow(false, false, SGuiListSub::kKindFlag, kNoData, "pathZoom", "Zoom",
                   path.zoom ? "True" : "False", "False", nullptr, SGuiList::kNone);
    SetPropertyRange(AddPropertyRow(false, false, SGuiListSub::kKindInteger, kNoData, "pathLoop",
                                    "Loop count", FormatIntegerText(path.loop).GetText(), "0",
                                    nullptr, SGuiList::kNone),
                     -1, 254);
}

bool PGuiScene::ApplyLayerProperty(SGuiListSub* cell) {
    SJsonObj* asset = GetHost().GetSceneAsset();
    if (!cell || !asset) return true;
    SJsonObj* scene = asset->GetObj("scene");
    SJsonObj* layers = scene->GetObj("layers");
    const SString& key = cell->key;
    const SString& text = cell->text;
    SString prefix, suffix;
    if (SplitPropertyKey(key, prefix, suffix) && IsPropertyKey(prefix, "tags")) {
        const int index = ParseIntegerText(suffix.GetText());
        if (index >= 0) scene->GetArray("tags")->SetStringAt(index, text.GetText());
    }
    bool rerender = false;
    auto* page = dynamic_cast<PPageScene*>(&GetHost());
    if (IsPropertyKey(key, "role") && page && GetHost().GetProject())
        GetHost().GetProject()->SetSceneRole(text.GetText(), page->openName.GetText());
    for (const APPLY_RULE& rule : kSceneRules) {
        if (!IsPropertyKey(key, rule.key)) continue;
        StoreValue(scene, rule, text);
        rerender = rerender || IsPropertyKey(key, "effect") || IsPropertyKey(key, "adjustment") ||
                   IsPropertyKey(key, "backAdjustment");
        if (IsPropertyKey(key, "backVisibleEditor")) {
            backVisibleInEditor = ParseFlagText(text.GetText());
            if (page) page->UpdateLayerMenu();
        }
        if (IsPropertyKey(key, "backBlend")) backAdditive = BlendModeOf(text);
    }
    for (int layer = 0; layer < kFlaggedLayerCount; layer++) {
        const bool far = layer >= kTagCount;
        const char* name = far ? kFarLayers[layer - kTagCount] : kMaskLayers[layer];
        for (const APPLY_RULE& rule : kLayerRules) {
            if (!IsPropertyKey(key, (SString(name) + rule.key).GetText())) continue;
            StoreValue(layers->GetObj(name), rule, text);
            const SString suffixKey(rule.key);
            if (suffixKey.Equals("visible"))
                layerVisible[size_t(layer)][kShownInGame] = ParseFlagText(text.GetText());
            if (suffixKey.Equals("visibleEditor")) {
                layerVisible[size_t(layer)][kShownInEditor] = ParseFlagText(text.GetText());
                if (page) page->UpdateLayerMenu();
            }
            if (suffixKey.Equals("blend")) layerAdditive[size_t(layer)] = BlendModeOf(text);
            rerender = rerender || suffixKey.Equals("adjustment");
        }
    }
    if (rerender && HasApp()) GetApp().RefreshScenePreviews();
    return true;
}
