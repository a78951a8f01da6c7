#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/base/ID.h"
#include "core/containers/SHashString.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "core/threads/SSafeQueue.h"
#include "core/threads/SThread.h"
#include "editors/help/TUTORIAL.h"
#include "graphics/SImage.h"
#include "gui/Forward.h"
#include "script/Forward.h"
#include "shell/PPage.h"

// Editor page 10: the scripting reference tree with the text of its selected entry,
// the tutorials and the link buttons. Its reference data is read once at Init and
// serves the function lookups of the script editors, the function hint and the
// terminal's command list.
class PPageHelp : public PPage {
public:
    // Controls of the page.
    static constexpr uint32_t kApiButtonId = 340;
    static constexpr uint32_t kTutorialButtonId = 398;
    static constexpr uint32_t kSocialButtonId = 369;
    static constexpr uint32_t kPdfEnglishId = 382;
    static constexpr uint32_t kPdfFrenchId = 401;
    static constexpr uint32_t kLibraryButtonId = 341;
    static constexpr uint32_t kGameJamButtonId = 88;
    static constexpr uint32_t kSupportButtonId = 400;
    static constexpr uint32_t kApiTreeId = 411;
    static constexpr uint32_t kApiTextId = 220;
    static constexpr uint32_t kTutorialViewId = 403;
    // The cell of the three tab pages.
    static constexpr int kHelpPagesCell = 24;
    // Tabs.
    static constexpr int kApiTab = 0;
    static constexpr int kTutorialTab = 1;
    static constexpr int kSocialTab = 2;
    // The preferences naming the tutorial feed and the address a video id ends;
    // without a feed address no tutorial is read.
    static constexpr const char* kFeedSetting = "tutorial_feed";
    static constexpr const char* kWatchSetting = "tutorial_watch";
    // The sub-code of the task-done message by which the tutorial workers tell
    // the main window that the feed's records, items or pictures wait in the page.
    static constexpr WPARAM kTaskTutorialSteps = 6;

    PPageHelp() = default;
    ~PPageHelp() override;

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    int GetPageKind() const override { return kHelpPage; }

    // Shows tab 0, 1 or 2 with its button down.
    void ShowTab(int tab);
    // Selects the first entry, in document order, whose text has a bullet line
    // beginning with the name; false, keeping the selection, for no such entry or a
    // word that is no name.
    bool FindFunction(const char* word);
    // The syntax line of a table function; empty when unknown.
    SString GetHelpText(const char* name) const;
    // Shows the text of a reference item in the reference view.
    void ShowReferenceText(ID item);

    // Tutorials. DownloadTutorials starts the feed worker, which reads the feed
    // within a size and a time bound and hands its records to the main thread;
    // true when it started. While it reads, and after a read that gave
    // tutorials, nothing is read again.
    bool DownloadTutorials();
    // The feed worker's work.
    void ReadFeed(const SString& address, const SString& watchPrefix);
    // The thumbnail worker's work: LoadThumbnail of a copy of each record, in
    // title order.
    void ThumbnailWorker();
    // On the worker: hands the record's item, then its picture, to the main thread.
    bool LoadThumbnail(const TUTORIAL& record);
    // On the main thread: takes the feed's records, starting the thumbnail worker
    // when there are some, then adds the items and pictures handed over, in
    // their order.
    void TakeTutorialSteps();
    // The record of a view item; null for none.
    const TUTORIAL* GetTutorial(ID item) const;
    void ClearTutorials();
    // Waits until the feed worker, or the thumbnail worker, has handed everything over.
    void WaitForFeed() { m_feedWorker.Wait(); }
    void WaitForThumbnails() { m_thumbnailWorker.Wait(); }
    bool IsReadingFeed() const { return m_readingFeed; }

    // The bullet lines of the "Terminal" entry, bullet included, in document order.
    SStringArray terminalLines;
    TUTORIAL_MAP tutorials;
    bool tutorialsLoaded = false;

private:
    // An item to add (no picture) or the picture of the item added last.
    struct TUTORIAL_STEP {
        SString title;
        SString videoId;
        std::unique_ptr<SImage> picture;
    };

    void HandOver(TUTORIAL_STEP step);
    void PostSteps();
    void TakeFeed(const TUTORIAL_MAP& read);
    void OpenTutorial(ID item) const;
    void AddReferenceItem(const SJsonObj* entry, ID parent, const PInterpreter& interpreter,
                          SStringArray& summary);
    void ColorReferenceText(const PInterpreter& interpreter);
    void OpenLink(uint32_t controlId) const;
    const SString* FindItemText(ID item) const;

    SGuiButton* m_apiButton = nullptr;
    SGuiButton* m_tutorialButton = nullptr;
    SGuiButton* m_socialButton = nullptr;
    SGuiList* m_referenceTree = nullptr;
    SGuiText* m_referenceText = nullptr;
    SGuiThumbnail* m_tutorialView = nullptr;
    ID m_lastTutorialItem;
    SSafeQueue<TUTORIAL_STEP> m_tutorialSteps;
    // The records of a feed read, empty for a read that gave none.
    SSafeQueue<std::unique_ptr<TUTORIAL_MAP>> m_feeds;
    bool m_readingFeed = false;
    // Reference item and its text, in document order.
    std::vector<std::pair<ID, SString>> m_itemTexts;
    SHashString<SString> m_syntaxLines;
    ID m_functionsItem;
    // Last, so that they stop before the members their work uses go.
    SThread m_feedWorker;
    SThread m_thumbnailWorker;
};
