#include "editors/help/PPageHelp.h"

#include <array>

#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/threads/SSafeQueueGC.h"
#include "editors/help/TutorialPicture.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "platform/MessageLoop.h"
#include "project/DocumentReads.h"
#include "project/Preferences.h"
#include "project/ProjectPaths.h"
#include "script/HELP_BULLET.h"
#include "script/PFunctionInfo.h"
#include "script/PInterpreter.h"
#include "script/ScriptHelp.h"

namespace {

constexpr const char* kFunctionsEntry = "Functions";
constexpr const char* kTerminalEntry = "Terminal";
constexpr const char* kSummarySeparator = "\n\n";
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kCommentLead = "\t// ";
// Descriptions re-flow justified to this width.
constexpr int kWrapJustified = 3;
constexpr int kWrapWidth = 100;
// An entry's code flag, held as its first cell's data.
constexpr int kCodeEntry = 1;
constexpr int kShowNormal = 1;
// The tutorial view's items.
constexpr int kTutorialLabelHeight = 40;
constexpr int kTutorialSpace = 4;
constexpr ID kFirstItemId{31};
// Each download of the tutorials, the feed's and each thumbnail's, takes at most
// this long and this many bytes, however the server answers.
constexpr int kFeedTimeout = 10000;
constexpr int64_t kMaxFeedBytes = int64_t(4) << 20;
constexpr uint64_t kNoUserValue = 0;

constexpr uint32_t kCommentPrefixColor = 0x4AA657;
constexpr uint32_t kVariablePrefixColor = 0xC0C0C0;
constexpr uint32_t kFunctionColor = 0x3754E7;
constexpr uint32_t kAssetWordColor = 0x289DF0;
constexpr std::array kVariablePrefixes = {'$', '&', '@'};
constexpr std::array kAssetWords = {"ASSET",  "CINEMATIC",     "DIALOG",     "EFFECT",     "ROLE",
                                    "OBJECT", "TARGET_OBJECT", "OLD_OBJECT", "NEW_OBJECT", "PLAYER",
                                    "SCENE",  "PLAYER_SRC",    "PLAYER_TRG"};

// The manuals beside the program, when they are there. The product has no web site:
// the other link buttons have no address.
struct LINK {
    uint32_t controlId;
    const char* manual;
};
constexpr std::array kLinks = {LINK{PPageHelp::kPdfEnglishId, "english.pdf"},
                               LINK{PPageHelp::kPdfFrenchId, "french.pdf"}};

SString GetManualPath(const LINK& link) {
    return (AppState ? AppState->applicationFolder : SString()) + link.manual;
}

SString MakeBulletLine(const HELP_BULLET& bullet) {
    return SString(HELP_BULLET::kBullet) + " " + bullet.syntax;
}

// A description re-flowed at the wrap width, its lines as comments under the
// bullet lines kept as they are.
SString MakeCommentedText(SString text) {
    text.WrapText(kWrapJustified, kWrapWidth, /*padRight=*/false);
    SStringArray lines;
    text.SplitLines(&lines, /*skipEmpty=*/false);
    SString shown;
    for (int i = 0; i < lines.GetCount(); i++) {
        const SString& line = *lines[i];
        if (!line.IsEmpty() && line.GetText()[0] != HELP_BULLET::kBullet) shown += kCommentLead;
        shown += line;
        shown += kLineEnd;
    }
    return shown;
}

} // namespace

PPageHelp::~PPageHelp() {
    for (SThread* worker : {&m_feedWorker, &m_thumbnailWorker}) {
        worker->RequestStop();
        worker->Wait();
    }
}

void PPageHelp::Init() {
    m_apiButton = dynamic_cast<SGuiButton*>(FindControl(kApiButtonId));
    m_tutorialButton = dynamic_cast<SGuiButton*>(FindControl(kTutorialButtonId));
    m_socialButton = dynamic_cast<SGuiButton*>(FindControl(kSocialButtonId));
    m_referenceTree = dynamic_cast<SGuiList*>(FindControl(kApiTreeId));
    m_referenceText = dynamic_cast<SGuiText*>(FindControl(kApiTextId));
    m_tutorialView = dynamic_cast<SGuiThumbnail*>(FindControl(kTutorialViewId));
    if (m_tutorialView) {
        m_tutorialView->itemWidth = kTutorialPictureWidth;
        m_tutorialView->itemHeight = kTutorialPictureHeight;
        m_tutorialView->labelHeight = kTutorialLabelHeight;
        m_tutorialView->space = kTutorialSpace;
    }
    // Buttons of services and pages that have no address here do nothing: disabled.
    for (uint32_t id : {kLibraryButtonId, kGameJamButtonId, kSocialButtonId, kSupportButtonId})
        if (SGuiBase* button = FindControl(id)) button->Enable(false);
    for (const LINK& link : kLinks)
        if (SGuiBase* button = FindControl(link.controlId))
            button->Enable(SDisk().FileExists(GetManualPath(link).GetText()));

    SJsonObj document;
    LoadScriptHelp(document);
    const PInterpreter interpreter;
    SStringArray summary;
    // The document's root gets no item: its entries are the tree's top items.
    m_itemTexts.emplace_back(SGuiList::kNone, SString());
    const SJsonArray* entries = GetHelpEntries(document);
    for (int i = 0; i < CountOf(entries); i++)
        AddReferenceItem(ReadObjAt(entries, i), SGuiList::kRoot, interpreter, summary);
    for (auto& [item, text] : m_itemTexts)
        if (item == m_functionsItem && m_functionsItem != SGuiList::kNone)
            text = summary.Join(kSummarySeparator);
    for (const HELP_BULLET& bullet :
         ReadHelpBullets(ReadString(FindHelpEntry(document, kTerminalEntry), "text")))
        terminalLines.Add(MakeBulletLine(bullet));
    ColorReferenceText(interpreter);
    ShowTab(kApiTab);
    if (m_referenceTree) {
        const SArray<ID> items = m_referenceTree->GetAllItems();
        if (items.GetCount() > 0)
            m_referenceTree->SelectItem(items[0], /*show=*/true, /*user=*/false, /*notify=*/true);
    }
}

void PPageHelp::AddReferenceItem(const SJsonObj* entry, ID parent, const PInterpreter& interpreter,
                                 SStringArray& summary) {
    if (!entry) return;
    const SString name = ReadString(entry, "name");
    const SString text = ReadString(entry, "text");
    ID item = SGuiList::kNone;
    if (m_referenceTree) {
        item =
            m_referenceTree->AddTextItem(name.GetText(), parent, SGuiList::kLast, SGuiList::kRoot);
        m_referenceTree->ExpandItem(item, /*expand=*/true, /*withChildren=*/false,
                                    /*withParents=*/false, /*update=*/false);
        m_referenceTree->SetSubData(item, ReadBool(entry, "code") ? kCodeEntry : 0,
                                    SGuiList::kRoot);
    }
    if (name.Equals(kFunctionsEntry)) m_functionsItem = item;
    m_itemTexts.emplace_back(item, text);
    for (const HELP_BULLET& bullet : ReadHelpBullets(text)) {
        if (interpreter.FindFunction(bullet.name.GetText()) >= 0)
            m_syntaxLines.Add(bullet.name.GetText(), bullet.syntax);
        if (m_functionsItem != SGuiList::kNone)
            summary.AddSorted((MakeBulletLine(bullet) + "\n" + bullet.description).GetText());
    }
    const SJsonArray* items = GetHelpItems(entry);
    for (int i = 0; i < CountOf(items); i++)
        AddReferenceItem(ReadObjAt(items, i), item, interpreter, summary);
}

void PPageHelp::ColorReferenceText(const PInterpreter& interpreter) {
    if (!m_referenceText) return;
    m_referenceText->SetPrefixColor('#', kCommentPrefixColor);
    for (char prefix : kVariablePrefixes)
        m_referenceText->SetPrefixColor(prefix, kVariablePrefixColor);
    // AddWord keeps the first colour a word is given.
    m_referenceText->AddWord("command", SGuiBase::kNoColor);
    const SStringArray& keywords = interpreter.GetKeywords();
    for (int i = 0; i < keywords.GetCount(); i++)
        m_referenceText->AddWord(keywords[i]->GetText(), SGuiBase::kNoColor);
    m_referenceText->AddWord("function", kFunctionColor);
    for (int i = 0; i < interpreter.GetFunctionCount(); i++)
        m_referenceText->AddWord(interpreter.GetFunction(i).name.GetText(), kFunctionColor);
    for (const char* command : TerminalCommandNames())
        m_referenceText->AddWord(command, kFunctionColor);
    for (const char* word : kAssetWords)
        m_referenceText->AddWord(word, kAssetWordColor);
}

void PPageHelp::ShowTab(int tab) {
    SGuiButton* buttons[] = {m_apiButton, m_tutorialButton, m_socialButton};
    for (SGuiButton* button : buttons)
        if (button) button->SetChecked(false, /*notify=*/false);
    if (tab < kApiTab || tab > kSocialTab) return;
    if (buttons[tab]) buttons[tab]->SetChecked(true, /*notify=*/false);
    if (tab == kTutorialTab) DownloadTutorials();
    if (!window) return;
    window->SetFocusControl(nullptr, /*notify=*/true);
    if (SGuiCell* pages = window->FindCell(kHelpPagesCell)) pages->SetPage(tab);
    window->LayoutCells(nullptr, /*recompute=*/true);
    window->Invalidate();
}

bool PPageHelp::FindFunction(const char* word) {
    // Only names are documented by bullet lines; a variable such as $_arg is not
    // looked up even where a text lists it.
    if (!word || !SString(word).IsIdentifier() || !m_referenceTree) return false;
    const SString pattern = SString(HELP_BULLET::kBullet) + " " + word;
    for (const auto& [item, text] : m_itemTexts) {
        if (item == m_functionsItem || text.IsEmpty() || text.Find(pattern.GetText()) < 0) continue;
        m_referenceTree->ExpandItem(item, /*expand=*/true, /*withChildren=*/false,
                                    /*withParents=*/true, /*update=*/true);
        m_referenceTree->SelectItem(item, /*show=*/true, /*user=*/false, /*notify=*/true);
        return true;
    }
    return false;
}

SString PPageHelp::GetHelpText(const char* name) const {
    SString line;
    if (name) m_syntaxLines.Find(name, line);
    return line;
}

void PPageHelp::ShowReferenceText(ID item) {
    if (!m_referenceText) return;
    const SString* text = FindItemText(item);
    const SGuiListItem* row = m_referenceTree ? m_referenceTree->GetItem(item) : nullptr;
    const SGuiListSub* first = row ? row->GetSub(SGuiList::kRoot) : nullptr;
    const bool code = first && first->intData == kCodeEntry;
    const SString shown = !text ? SString() : code ? *text : MakeCommentedText(*text);
    m_referenceText->SetText(shown.GetText());
}

int64_t PPageHelp::OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    if (!sender) return 0;
    if (code == SGuiButton::kNotifyClicked) OpenLink(sender->id);
    if (code == SGuiButton::kNotifyChecked) {
        if (sender == m_apiButton) ShowTab(kApiTab);
        if (sender == m_tutorialButton) ShowTab(kTutorialTab);
        if (sender == m_socialButton) ShowTab(kSocialTab);
    }
    if (code == SGuiList::kNotifySelection && sender == m_referenceTree)
        ShowReferenceText(m_referenceTree->currentRow);
    if (code == SGuiThumbnail::kNotifyDoubleClick && sender == m_tutorialView)
        OpenTutorial(m_tutorialView->selectedId);
    return 0;
}

bool PPageHelp::DownloadTutorials() {
    if (tutorialsLoaded || m_readingFeed) return false;
    ClearTutorials();
    if (m_tutorialView) m_tutorialView->RemoveItem(SGuiList::kAll);
    const SString feedAddress = GetSetting(kFeedSetting, /*compressed=*/false);
    if (feedAddress.IsEmpty()) return false;
    const SString watchPrefix = GetSetting(kWatchSetting, /*compressed=*/false);
    network.SetTimeout(kFeedTimeout);
    network.SetTotalTimeout(kFeedTimeout);
    network.SetSizeLimit(kMaxFeedBytes);
    network.SetSecureOnly(true);
    m_feedWorker.SetCallback(
        [this, feedAddress, watchPrefix] { ReadFeed(feedAddress, watchPrefix); });
    m_readingFeed = m_feedWorker.Start();
    return m_readingFeed;
}

void PPageHelp::ReadFeed(const SString& address, const SString& watchPrefix) {
    auto read = std::make_unique<TUTORIAL_MAP>();
    SMem feed;
    // A feed that does not parse adds nothing.
    if (network.Download(&feed, address.GetText(), kNoUserValue)) {
        feed.Rewind();
        ReadTutorialFeed(&feed, watchPrefix.GetText(), *read);
    }
    m_feeds.Push(std::move(read));
    PostSteps();
}

void PPageHelp::TakeFeed(const TUTORIAL_MAP& read) {
    m_feedWorker.Wait();
    m_readingFeed = false;
    if (read.GetCount() == 0) return;
    read.ForEach([this](const SString& title, const TUTORIAL& record) {
        tutorials.Add(title, record);
        return true;
    });
    tutorialsLoaded = true;
    disk.CreateFolder(GetTutorialFolder().GetText());
    m_thumbnailWorker.SetCallback([this] { ThumbnailWorker(); });
    m_thumbnailWorker.Start();
}

void PPageHelp::ThumbnailWorker() {
    SSafeQueueGC<TUTORIAL*> queue(/*ownsItems=*/true);
    tutorials.ForEach([&queue](const SString&, const TUTORIAL& record) {
        queue.Push(std::make_unique<TUTORIAL>(record).release());
        return true;
    });
    TUTORIAL* taken = nullptr;
    while (!m_thumbnailWorker.IsStopRequested() && queue.Pop(taken)) {
        const std::unique_ptr<TUTORIAL> record(taken);
        LoadThumbnail(*record);
    }
}

bool PPageHelp::LoadThumbnail(const TUTORIAL& record) {
    HandOver({record.title, record.videoId, nullptr});
    auto picture = std::make_unique<SImage>();
    LoadTutorialPicture(record, GetTutorialFolder(), network, *picture);
    if (picture->pixels) HandOver({SString(), record.videoId, std::move(picture)});
    return true;
}

void PPageHelp::HandOver(TUTORIAL_STEP step) {
    m_tutorialSteps.Push(std::move(step));
    PostSteps();
}

void PPageHelp::PostSteps() {
    if (window && window->handle)
        platform::PostMessage(window->handle, WM_TASK_DONE, kTaskTutorialSteps, 0);
}

void PPageHelp::TakeTutorialSteps() {
    std::unique_ptr<TUTORIAL_MAP> read;
    while (m_feeds.Pop(read))
        TakeFeed(*read);
    TUTORIAL_STEP step;
    while (m_tutorialSteps.Pop(step)) {
        if (!m_tutorialView) continue;
        if (step.picture) {
            m_tutorialView->SetItemImage(m_lastTutorialItem, step.picture.get());
            continue;
        }
        m_lastTutorialItem = m_tutorialView->AddTextItem(step.title.GetText(), SGuiList::kLast);
        m_tutorialView->SetItemData(m_lastTutorialItem, step.videoId.GetText());
    }
    if (m_tutorialView) m_tutorialView->UpdateLayout();
    if (window) window->Invalidate();
}

const TUTORIAL* PPageHelp::GetTutorial(ID item) const {
    if (item < kFirstItemId || !m_tutorialView) return nullptr;
    const SGuiThumbnail::_SItem* found = m_tutorialView->FindItem(item);
    if (!found || found->dataText.IsEmpty()) return nullptr;
    const TUTORIAL* hit = nullptr;
    tutorials.ForEach([&](const SString&, const TUTORIAL& record) {
        if (record.videoId.Equals(found->dataText.GetText())) hit = &record;
        return hit == nullptr;
    });
    return hit;
}

void PPageHelp::ClearTutorials() {
    tutorials.RemoveAll();
}

void PPageHelp::OpenTutorial(ID item) const {
    if (const TUTORIAL* record = GetTutorial(item))
        SDisk::ShellRun(record->pageAddress.GetText(), nullptr, /*wait=*/false,
                        /*startInFolder=*/false, kShowNormal, "open");
}

void PPageHelp::OpenLink(uint32_t controlId) const {
    for (const LINK& link : kLinks) {
        if (link.controlId != controlId) continue;
        SDisk::ShellRun(GetManualPath(link).GetText(), nullptr, /*wait=*/false,
                        /*startInFolder=*/false, kShowNormal, "open");
    }
}

const SString* PPageHelp::FindItemText(ID item) const {
    for (const auto& [id, text] : m_itemTexts)
        if (id == item) return &text;
    return nullptr;
}
