/*
 * Offers three AI modes for the dialog page, shows the settings of the chosen one and sends a
 * request built from them. ApplyAi picks the AskAi method of the mode, which checks the selection
 * and the language, fills m_ai and hands it to a busy task. The completion stored in m_ai leads to
 * ApplyAiReply, which passes the answers on to the dialog tree. Since m_ai carries everything
 * between these steps, it has to stay untouched until the reply is applied.
 */
#include <span>

#include "core/formats/SJsonObj.h"
#include "dialog/AiText.h"
#include "dialog/BoxTexts.h"
#include "editors/dialog/PGuiDialog.h"
#include "editors/dialog/PPageDialog.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "project/Preferences.h"
#include "project/VOCABULARY.h"
#include "shell/PBusy.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kKeySetting = "openai_key";
constexpr const char* kLiterary = "Literary";

// Thumbnails go after the last one.
constexpr ID kAppend{4};

// One setting of a mode: its title, key, kind and starting value.
struct AI_SETTING {
    const char* title;
    const char* key;
    uint64_t kind;
    bool names; // the project's objects and players, else the styles
    const char* value;
};
constexpr AI_SETTING kConversationSettings[] = {
    {"Name 1", "name1", SGuiListSub::kKindChoice, true, ""},
    {"Description 1", "desc1", SGuiListSub::kKindText, false, ""},
    {"Name 2", "name2", SGuiListSub::kKindChoice, true, ""},
    {"Description 2", "desc2", SGuiListSub::kKindText, false, ""},
    {"About", "topic", SGuiListSub::kKindText, false, ""},
    {"Style", "style", SGuiListSub::kKindChoice, false, ""},
};
constexpr AI_SETTING kStyleSettings[] = {
    {"Style", "style", SGuiListSub::kKindChoice, false, kLiterary},
};

} // namespace

// Clears what an earlier request left behind. A conversation collects no boxes, so without this
// the boxes of a previous correction would reach ApplyAiReply along with its answer.
void PPageDialog::_AI::Reset() {
    instruction = SString();
    texts.Free();
    answers.Free();
    completion = nullptr;
    bits = 0;
    language = SString();
    boxes.clear();
    speaker1 = SString();
    speaker2 = SString();
}

// The order of the names counts: the index of a name is the mode number that GetAiMode returns and
// that is compared with kAiConversation, kAiCorrection and kAiStyle.
void PPageDialog::InitAiModes() {
    m_aiModeNames.Free();
    for (const char* name : {"Conversation", "Spelling, grammar and syntax", "Style"})
        m_aiModeNames.Add(name);
    m_aiModeOfItem.clear();
    if (!aiModes) return;
    // One item a line without labels leaves nothing to click: the modes stand in
    // one row, their names as tips.
    aiModes->option &= ~SGuiThumbnail::kOptionHorizontal;
    for (int mode = 0; mode < kAiModeCount; mode++) {
        SImage image;
        // The icons are consecutive resources in the order of the modes, so mode 2 loads
        // kFirstAiIcon + 2.
        image.LoadResource(kFirstAiIcon + mode);
        const ID item =
            aiModes->AddItem(&image, m_aiModeNames.GetAt(mode).GetText(), kAppend, /*fill=*/false);
        aiModes->SetItemTip(item, m_aiModeNames.GetAt(mode).GetText());
        // The control hands out the item ids, so the way back from a selected item to its mode has
        // to be remembered here.
        m_aiModeOfItem[item.value] = mode;
    }
}

// Gives -1 without the control, or when the selected id belongs to no mode. FillAiSettings and
// ApplyAi both take that as nothing to do.
int PPageDialog::GetAiMode() const {
    if (!aiModes) return -1;
    const auto found = m_aiModeOfItem.find(aiModes->selectedId.value);
    return found == m_aiModeOfItem.end() ? -1 : found->second;
}

// Rebuilds the settings for the selected mode. The apply button goes off first and comes back at
// the end, so it stays off when no mode is selected. Correction matches neither span below, so its
// list is empty while the button still works.
void PPageDialog::FillAiSettings() {
    if (!aiProperties) return;
    aiProperties->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
    if (aiApply) aiApply->Enable(false);
    const int mode = GetAiMode();
    if (mode < 0) return;
    std::span<const AI_SETTING> settings;
    if (mode == kAiConversation) settings = kConversationSettings;
    if (mode == kAiStyle) settings = kStyleSettings;
    SStringArray names;
    if (HasApp()) GetApp().GetProject().ListAssets(names, "OP", /*unique=*/false);
    // Stays null without an app, and the style row then gets no choices.
    const SStringArray* styles =
        HasApp() ? &GetApp().GetProject().GetVocabulary().textStyles : nullptr;
    for (const AI_SETTING& setting : settings) {
        const ID title = aiProperties->AddPropertyTitle(setting.title);
        const SStringArray* choices =
            setting.kind == SGuiListSub::kKindChoice ? (setting.names ? &names : styles) : nullptr;
        // The label is empty because the title row above already shows it. The value row hangs
        // under that title, which is why GetAiSetting has to search recursively.
        aiProperties->AddProperty(setting.kind, setting.key, "", setting.value, "", choices, 0,
                                  title, /*expand=*/true);
    }
    if (aiApply) aiApply->Enable(true);
}

// Reads a value back from the second column by the key of its row. A key the current mode has no
// row for gives an empty string, just like a value left blank.
SString PPageDialog::GetAiSetting(const char* key) const {
    if (!aiProperties || aiProperties->columns.size() < 2) return SString();
    const ID column = aiProperties->columns[1]->id;
    // Exactly: a title row is found by its label, and "Style" titles "style".
    const ID row = aiProperties->FindItemByKey(key, column, SGuiList::kRoot, /*recursive=*/true,
                                               /*matchCase=*/true);
    return row == SGuiList::kNone ? SString() : aiProperties->GetSubText(row, column);
}

// The key setting is checked before the mode, so the message about it appears even when no mode is
// selected.
void PPageDialog::ApplyAi() {
    if (!HasApp()) return;
    if (GetSetting(kKeySetting, /*compressed=*/false).IsEmpty()) {
        GetApp().ShowMessage(kAiNoKey);
        return;
    }
    switch (GetAiMode()) {
    case kAiConversation:
        AskAiConversation();
        break;
    case kAiCorrection:
        AskAiCorrection();
        break;
    case kAiStyle:
        AskAiStyle();
        break;
    default:
        break;
    }
}

// Checks what the three requests have in common and yields the display name of the language for
// the prompt. It leaves m_ai alone, so a refusal here keeps the previous request as it was.
bool PPageDialog::StartAiRequest(SString& languageName) const {
    if (!m_view || m_view->GetTree().GetSelection().empty()) return false;
    const LANGUAGE* found = GetLanguage();
    if (!found) return false;
    languageName = found->displayName;
    return true;
}

// Has to come before CollectAiTexts and before the speakers are set, since the reset would wipe
// both. The language is stored as its key, not as the display name used in the prompt.
void PPageDialog::PrepareAi(const SString& prompt, int bits) {
    m_ai.Reset();
    m_ai.instruction = prompt;
    m_ai.language = GetLanguageKey();
    m_ai.bits = bits;
    // Holds a bare pointer to the page, so the page must still exist when the completion is
    // called.
    m_ai.completion = [this] { ApplyAiReply(); };
}

// Uses m_view unchecked: call it only after StartAiRequest has succeeded. PrepareAi must have set
// the language that is passed along.
bool PPageDialog::CollectAiTexts() {
    return m_view->CollectSelectedTexts(m_ai.boxes, m_ai.texts, m_ai.language);
}

void PPageDialog::RunAi() {
    // The pointer becomes an AI_REQUEST before it loses its type in the LPARAM, so the receiver
    // has to cast back to exactly that type.
    GetApp().RunBusyTask(PBusy::kTaskTalkToAi, 0,
                         reinterpret_cast<LPARAM>(static_cast<AI_REQUEST*>(&m_ai)), nullptr);
}

// Both names are required, while descriptions, topic and style may be empty. The prompt gets only
// the descriptions; the names wait in m_ai for ApplyAiReplies.
bool PPageDialog::AskAiConversation() {
    SString language;
    if (!StartAiRequest(language)) return false;
    const SString name1 = GetAiSetting("name1"), name2 = GetAiSetting("name2");
    if (name1.IsEmpty() || name2.IsEmpty()) return false;
    PrepareAi(MakeConversationPrompt(language, GetAiSetting("style"), GetAiSetting("topic"),
                                     GetAiSetting("desc1"), GetAiSetting("desc2")),
              kAiMakeSentences);
    m_ai.speaker1 = name1;
    m_ai.speaker2 = name2;
    RunAi();
    return true;
}

bool PPageDialog::AskAiCorrection() {
    SString language;
    if (!StartAiRequest(language)) return false;
    PrepareAi(MakeCorrectionPrompt(language), kAiPerBox | kAiOkMeansNoChange);
    // Without texts nothing is sent, though PrepareAi has already replaced the previous request by
    // then.
    if (!CollectAiTexts()) return false;
    RunAi();
    return true;
}

// Takes the same route as the correction, but with the style from the settings in the prompt and
// only kAiPerBox as a flag.
bool PPageDialog::AskAiStyle() {
    SString language;
    if (!StartAiRequest(language)) return false;
    PrepareAi(MakeStylePrompt(language, GetAiSetting("style")), kAiPerBox);
    if (!CollectAiTexts()) return false;
    RunAi();
    return true;
}

// Runs from the completion rather than straight from ApplyAi, so it checks the view and the app
// again instead of relying on earlier tests.
void PPageDialog::ApplyAiReply() {
    if (!m_view || !HasApp()) return;
    AI_REPLIES request;
    request.bits = m_ai.bits;
    request.key = m_ai.language;
    request.boxes = m_ai.boxes;
    request.replies = m_ai.answers;
    request.speaker1 = m_ai.speaker1;
    request.speaker2 = m_ai.speaker2;
    std::vector<SJsonObj*> made;
    if (!ApplyAiReplies(m_view->GetTree(), request, made)) {
        m_view->InvalidateLayout();
        GetApp().ShowMessage(kAiFailed);
        return;
    }
    // Boxes made from the reply become the selection; if there are none, the writer's selection
    // stays.
    if (!made.empty()) m_view->GetTree().SelectBoxes(made);
    GetApp().SetModified(true);
    m_view->InvalidateLayout();
    m_view->Invalidate();
}
