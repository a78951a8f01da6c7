#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/formats/SJsonObj.h"
#include "core/geometry/Color.h"
#include "editors/project/PPageProject.h"
#include "graphics/SFont.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "project/GameSettings.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"
#include "shell/PShell.h"

namespace {

// The lists each refill builds from the project.
struct SETTINGCHOICES {
    SStringArray effects;
    SStringArray adjustments;
    SStringArray scenes;
    SStringArray colors;
    SStringArray languages;
};

void FillSettingChoices(const PProjectModel& project, const VOCABULARY& vocabulary,
                        SETTINGCHOICES& lists) {
    for (SStringArray* list : {&lists.effects, &lists.adjustments, &lists.scenes, &lists.colors})
        list->Add("");
    project.ListAssets(lists.effects, "E", /*unique=*/true);
    project.ListAdjustments(lists.adjustments);
    project.ListAssets(lists.scenes, "S", /*unique=*/true);
    for (int i = 0; i < vocabulary.colorNames.GetCount(); i++)
        lists.colors.Add(vocabulary.colorNames.GetAt(i).GetText());
    for (int slot = 0; slot < LanguageCount; slot++)
        if (const LANGUAGE* language = project.GetLanguage(slot))
            lists.languages.Add(language->key.GetText());
}

} // namespace

ID PPageProject::AddSettingRow(const GAMEKEY& key, const SString& value, ID parent,
                               const SStringArray* choices) {
    SGuiList& grid = *settingSheet;
    switch (key.row) {
    case GameRow::kSwitch:
        return grid.AddPropertyBool(key.key, key.label, value.Equals("1"),
                                    SString(key.shownDefault).Equals("1"), parent,
                                    /*expand=*/value.Equals("1"));
    case GameRow::kInteger: {
        const ID row =
            grid.AddProperty(SGuiListSub::kKindInteger, key.key, key.label, value.GetText(),
                             key.shownDefault, nullptr, 0, parent, /*expand=*/true);
        grid.SetRangeInt(row, key.minimum, key.maximum, 1);
        return row;
    }
    case GameRow::kChoice:
        return grid.AddPropertyCombo(key.key, key.label, value.GetText(), key.shownDefault, choices,
                                     0, parent);
    case GameRow::kColor:
        return grid.AddPropertyColorAlpha(key.key, key.label, HexRGBAToColor(value.GetText()), 0,
                                          parent);
    default:
        return grid.AddPropertyText2(key.key, key.label, value.GetText(), key.shownDefault, 0,
                                     parent);
    }
}

namespace {

// The room beside a label's text: the expand box, a child row's indent, the margins.
constexpr int kLabelRoom = 44;

// The label column grows to hold the longest row name whole.
void FitLabelColumn(SGuiList& grid) {
    SGuiListCol* labels = grid.GetCol(SGuiList::kFirst);
    if (!labels || !grid.font) return;
    const SArray<ID> rows = grid.GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++) {
        const SString label = grid.GetSubText(rows[i], SGuiList::kFirst);
        labels->width =
            std::max(labels->width, grid.font->MeasureText(label.GetText(), -1).x + kLabelRoom);
    }
}

} // namespace

void PPageProject::FillGameSettings() {
    if (!settingSheet) return;
    settingSheet->Clear(/*notify=*/false);
    PProjectModel& project = GetApp().GetProject();
    // The sub-objects this column edits are made when missing.
    project.GetSavegameJson();
    project.GetLanguagesJson();
    SETTINGCHOICES lists;
    FillSettingChoices(project, m_vocabulary, lists);
    const SStringArray* offered[] = {nullptr,
                                     &lists.effects,
                                     &lists.adjustments,
                                     &lists.scenes,
                                     &m_vocabulary.gameFontNames,
                                     &lists.colors,
                                     &lists.languages,
                                     &ratioLessChoices,
                                     &ratioGreatChoices,
                                     &userButtonPosChoices,
                                     &userButtonSizeChoices,
                                     &subtitleSpeedChoices,
                                     &audioLevelChoices};
    static_assert(std::size(offered) == size_t(GameChoices::kAudioLevels) + 1);
    const SJsonObj* game = project.GetGameJson();
    const char* group = nullptr;
    ID groupSwitch = SGuiList::kNone;
    for (size_t i = 0; i < kGameKeys.size(); i++) {
        const GAMEKEY& key = kGameKeys[i];
        if (!group || std::strcmp(group, key.group) != 0) {
            group = key.group;
            settingSheet->AddPropertyTitle(group);
        }
        const ID parent = (key.flags & kGameChild) ? groupSwitch : SGuiList::kNone;
        const ID row =
            AddSettingRow(key, GetGameRowValue(game, key), parent, offered[size_t(key.choices)]);
        if (key.flags & kGameGroupRow) groupSwitch = row;
        const bool lastOfGroup =
            i + 1 == kGameKeys.size() || std::strcmp(kGameKeys[i + 1].group, key.group) != 0;
        if (lastOfGroup && std::strcmp(key.group, kGameLanguagesGroup) == 0)
            for (const GAMELANGUAGEROW& language : ListGameLanguageRows(project))
                settingSheet->AddPropertyBool(language.key.GetText(), language.label.GetText(),
                                              language.on, /*defaultValue=*/false, SGuiList::kNone,
                                              /*expand=*/true);
    }
    FitLabelColumn(*settingSheet);
    settingSheet->UpdateLayout();
}

bool PPageProject::ApplyGameSetting(SGuiListSub* cell) {
    if (!cell || !IsOpen()) return true;
    ::ApplyGameSetting(GetApp().GetProject(), cell->key.GetText(), cell->text);
    if (IsPreviewGameSetting(cell->key.GetText())) GetApp().ReloadEffectPreviews();
    return true;
}
