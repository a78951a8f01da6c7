#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/base/ID.h"
#include "core/containers/SHashID.h"
#include "core/formats/Forward.h"
#include "core/text/SStringArray.h"
#include "editors/script/INSTRUCTION_EDIT.h"
#include "editors/script/PVisualInstruction.h"
#include "gui/Forward.h"
#include "shell/PSheet.h"

class PGuiVisual;

// The assisted-scripting sheet: composes one instruction of a block view from a
// comment, or a keyword and a built-in function picked from the help document's
// catalogue. Its Init also gives the interpreter the functions' help lines.
class PSheetInstruction : public PSheet {
public:
    static constexpr uint32_t kCommentId = 475;
    static constexpr uint32_t kScriptId = 476;
    static constexpr uint32_t kIfId = 477;
    static constexpr uint32_t kElseId = 482;
    static constexpr uint32_t kElseIfId = 483;
    static constexpr uint32_t kWhileId = 484;
    static constexpr uint32_t kEndId = 485;
    static constexpr uint32_t kBreakId = 486;
    static constexpr uint32_t kContinueId = 487;
    static constexpr uint32_t kReturnId = 488;
    static constexpr uint32_t kNotId = 489;
    static constexpr uint32_t kCodeId = 490;
    static constexpr uint32_t kVisualId = 491;
    static constexpr uint32_t kPrototypeId = 492;
    static constexpr uint32_t kClearId = 494;
    static constexpr uint32_t kSearchId = 495;
    static constexpr uint32_t kCategoriesId = 496;
    static constexpr uint32_t kFunctionsId = 497;
    static constexpr uint32_t kHelpId = 498;
    static constexpr int kModeCell = 28;
    static constexpr const char* kAllFunctions = "All functions";
    // The keyword buttons in their order, and the code each one sets.
    static constexpr std::array<uint32_t, 8> kKeywordIds = {
        kIfId, kElseId, kElseIfId, kWhileId, kEndId, kBreakId, kContinueId, kReturnId};
    static constexpr std::array<int, 8> kKeywordCodes = {6, 2, 3, 9, 5, 0, 1, 8};

    PSheetInstruction();
    ~PSheetInstruction() override;

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t id,
                                            SJsonObj* description) override;
    SString GetTitle() override;
    // The edit comes as the INSTRUCTION_EDIT in the record's first item; a new
    // block is taken out of its created.
    void OnShow(WPARAM, LPARAM, XPARAM* x) override;
    // Refuses an empty result, leaving the target as it was.
    bool OnOk(uint32_t) override;
    void OnClosed() override;

    void AddCategory(const SJsonObj* entry, ID parent);
    void ShowCategory(ID item);
    void AddFunctionRow(const SString& name);
    void ShowFunctionHelp(ID row);
    void ChooseFunction(ID row);
    void ApplySearch();
    void SetCommentMode();
    void SetScriptMode();
    // A keyword code (0 to 10), -1 for none; other codes leave the keyword.
    void SetKeyword(int code);
    void EnableButtons();
    void UpdatePrototype();

    SGuiButton* commentButton = nullptr;
    SGuiButton* scriptButton = nullptr;
    std::array<SGuiButton*, 8> keywordButtons = {};
    SGuiButton* notButton = nullptr;
    SGuiCell* modeCell = nullptr;
    SGuiText* commentField = nullptr;
    PGuiVisual* preview = nullptr;
    SGuiText* prototypeField = nullptr;
    SGuiButton* clearButton = nullptr;
    SGuiText* searchField = nullptr;
    SGuiList* categoryList = nullptr;
    SGuiList* functionList = nullptr;
    SGuiText* functionHelp = nullptr;
    ID parameterColumn;
    ID allFunctionsItem;
    SHashID<SStringArray> catalogue;
    SStringArray allNames;
    PGuiVisual* view = nullptr;
    PVisualInstruction* target = nullptr;
    PVisualInstruction workingCopy;
    bool insert = false;
    int insertIndex = -1;
    bool keywordsAllowed = false;

private:
    // The keyword code the down buttons and NOT make, -1 for none.
    int GetChosenKeyword() const;
    // The function of a row's key, or null.
    const PFunctionInfo* FindRowFunction(ID row) const;
    void OnTypeAhead(int key);
    void ShowWorkingCopy();
    void FinishViewChange();

    // The new instruction while the sheet owns it.
    std::unique_ptr<PVisualInstruction> m_newInstruction;
};
