#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/project/PPageProject.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "project/BuildConfigs.h"
#include "project/DocumentReads.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kCopySuffix = "_copy";

SJsonArray* GetBuildArray() {
    return HasApp() ? GetApp().GetProject().GetBuilds() : nullptr;
}

} // namespace

// The chooser.

SString PPageProject::GetSelectedBuildName() const {
    SGuiList* list = buildConfig ? buildConfig->GetList() : nullptr;
    if (!list || buildConfig->GetSelection() < 0) return SString();
    return list->GetSubText(list->currentRow, SGuiList::kRoot);
}

SStringArray PPageProject::GetBuildNames() const {
    SStringArray names;
    SGuiList* list = buildConfig ? buildConfig->GetList() : nullptr;
    if (!list) return names;
    const SArray<ID> rows = list->GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++)
        names.Add(list->GetSubText(rows[i], SGuiList::kRoot).GetText());
    return names;
}

SString PPageProject::MakeUniqueBuildName(const SString& base, bool allowSelf) const {
    return ::MakeUniqueBuildName(base, GetBuildNames(), allowSelf,
                                 buildConfig ? buildConfig->GetSelection() : -1);
}

void PPageProject::SortBuildNames() {
    SGuiList* list = buildConfig ? buildConfig->GetList() : nullptr;
    if (SGuiListItem* root = list ? list->GetItem(SGuiList::kRoot) : nullptr)
        root->SortChildren(0, -1, SGuiList::kRoot, 0, SGuiList::kCompareText);
}

void PPageProject::SelectBuildName(const SString& name) {
    if (!buildConfig) return;
    SortBuildNames();
    if (name.IsEmpty() || !buildConfig->SelectText(name.GetText())) buildConfig->SetSelection(-1);
    ShowBuildSettings();
}

SJsonObj* PPageProject::FindCurrentBuild() const {
    SJsonArray* builds = GetBuildArray();
    const SString name = GetSelectedBuildName();
    return builds ? builds->FindObj("name", name.GetText()) : nullptr;
}

void PPageProject::FinishBuildCommand() {
    MarkModified();
    if (window) window->Invalidate();
}

// The commands.

void PPageProject::AddBuild() {
    SJsonArray* builds = GetBuildArray();
    if (!builds || !buildConfig) return;
    SStringArray platforms;
    for (const char* platform : kBuildPlatforms)
        platforms.Add(platform);
    SString chosen;
    if (!GetApp().GetProject().GetHost().ShowListBox(kPlatformTitle, platforms, chosen)) return;
    SJsonObj* build = builds->AddObj(-1);
    build->SetString("platform", chosen);
    const SString name = MakeUniqueBuildName(chosen.Lower(), /*allowSelf=*/false);
    build->SetString("name", name);
    buildConfig->AddItem(name.GetText(), -1);
    SelectBuildName(name);
    FinishBuildCommand();
}

void PPageProject::DuplicateBuild() {
    SJsonArray* builds = GetBuildArray();
    const SString selected = GetSelectedBuildName();
    if (!builds || selected.IsEmpty()) return;
    const SJsonObj* source = builds->FindObj("name", selected.GetText());
    if (!source) return;
    auto copy = std::make_unique<SJsonObj>(*source);
    const SString name =
        MakeUniqueBuildName(source->GetString("name") + kCopySuffix, /*allowSelf=*/false);
    copy->SetString("name", name);
    builds->Add(std::move(copy));
    buildConfig->AddItem(name.GetText(), -1);
    SelectBuildName(name);
    FinishBuildCommand();
}

void PPageProject::RemoveBuild() {
    SJsonArray* builds = GetBuildArray();
    const SString selected = GetSelectedBuildName();
    if (!builds || selected.IsEmpty()) return;
    if (!GetApp().ConfirmDelete(selected.GetText(), nullptr)) return;
    if (!builds->RemoveObj("name", selected.GetText())) return;
    SGuiList* list = buildConfig->GetList();
    if (list) list->RemoveItem(list->currentRow, /*notify=*/false, nullptr);
    const SStringArray names = GetBuildNames();
    SelectBuildName(names.GetCount() > 0 ? names.GetAt(0) : SString());
    FinishBuildCommand();
}

// The grid.

void PPageProject::ShowBuildSettings() {
    if (!buildProp) return;
    buildProp->Clear(/*notify=*/false);
    const SJsonObj* build = FindCurrentBuild();
    if (!build) {
        buildProp->UpdateLayout();
        return;
    }
    const SString platform = ReadString(build, "platform");
    const uint8_t bit = GetBuildPlatformBit(platform);
    const char* group = nullptr;
    for (const BUILDKEY& key : kBuildKeys) {
        if (!(key.platforms & bit)) continue;
        if (!group || !SString(group).Equals(key.group)) {
            group = key.group;
            buildProp->AddPropertyTitle(group);
        }
        const SString value = GetBuildRowValue(*build, key);
        const char* fallback = key.gridDefault ? key.gridDefault : platform.GetText();
        ID row;
        switch (key.row) {
        case BuildRow::kReadOnly:
            row =
                buildProp->AddProperty(SGuiListSub::kTypeValue, key.key, key.label, value.GetText(),
                                       fallback, nullptr, 0, SGuiList::kNone, false);
            break;
        case BuildRow::kPassword:
            row = buildProp->AddPropertyPassword(key.key, key.label, value.GetText(),
                                                 SGuiList::kNone);
            break;
        case BuildRow::kSwitch:
        case BuildRow::kInverted:
            row = buildProp->AddPropertyBool(key.key, key.label, value.Equals("1"),
                                             SString(fallback).Equals("1"), SGuiList::kNone, false);
            break;
        case BuildRow::kNumber:
            row = buildProp->AddProperty(SGuiListSub::kKindInteger, key.key, key.label,
                                         value.GetText(), fallback, nullptr, 0, SGuiList::kNone,
                                         false);
            buildProp->SetRangeInt(row, key.minimum, key.maximum, 1);
            break;
        case BuildRow::kChoice: {
            const SStringArray* choices =
                key.choices == BuildChoices::kDistribution ? &distributionChoices
                : key.choices == BuildChoices::kFontSize   ? &fontSizeChoices
                                                           : &userButtonSizeOverrideChoices;
            row = buildProp->AddPropertyCombo(key.key, key.label, value.GetText(), fallback,
                                              choices, 0, SGuiList::kNone);
            break;
        }
        default:
            row = buildProp->AddPropertyText2(key.key, key.label, value.GetText(), fallback, 0,
                                              SGuiList::kNone);
            break;
        }
    }
    buildProp->UpdateLayout();
}

bool PPageProject::ApplyBuildSetting(SGuiListSub* cell) {
    SJsonObj* build = FindCurrentBuild();
    if (!build || !cell) return false;
    const SString key = cell->key;
    if (!key.Equals("name")) return ::ApplyBuildSetting(*build, key.GetText(), cell->text);
    if (!IsBuildName(cell->text)) {
        GetApp().ShowMessage(kInvalidName);
        return false;
    }
    const SString name = MakeUniqueBuildName(cell->text, /*allowSelf=*/true);
    cell->text = name;
    ::ApplyBuildSetting(*build, "name", name);
    SGuiList* list = buildConfig->GetList();
    list->SetSubText(list->currentRow, name.GetText(), SGuiList::kRoot);
    buildConfig->SetText(name.GetText());
    SortBuildNames();
    buildConfig->SelectText(name.GetText());
    return true;
}
