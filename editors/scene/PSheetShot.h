#pragma once
#include <cstdint>

#include "core/text/SString.h"
#include "editors/scene/Forward.h"
#include "gui/controls/Forward.h"
#include "shell/PSheet.h"

// The side sheet that puts a shot of the open scene on the open timeline: every
// shot as a picture of its camera; the chosen one relinks the timeline's shot
// entry, or is added as a new entry at a time.
class PSheetShot : public PSheet {
public:
    static constexpr int kSheetIndex = 3;
    static constexpr uint32_t kShotListId = 481;
    // New entries last three seconds and cut to the next shot.
    static constexpr int kNewShotDuration = 30;
    static constexpr int kPictureHeight = 90;
    static constexpr float kPictureSeconds = 1.0f;

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) override;
    SString GetTitle() override { return "SELECT SHOT"; }
    // w: the timeline's shot entry to relink, or none; l: the time of a new entry.
    void OnShow(WPARAM wParam, LPARAM lParam, XPARAM*) override;
    bool OnOk(uint32_t) override;

    SGuiThumbnail* shotList = nullptr;
    // The entry is kept by its time and shot id, not its address: the timeline
    // may close or drop it while the sheet shows. hasEntry tells a relink.
    bool hasEntry = false;
    int entryTime = 0;
    int currentShot = 0;
    int time = 0;
    int chosenShot = 0;

private:
    PPageScene* GetPage() const;
    void FillShots(PPageScene* page, uint32_t& remembered);
    void EnableOk(bool on);
};
