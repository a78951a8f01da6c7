#pragma once
#include <cstdint>

#include "core/base/ID.h"
#include "core/text/SString.h"
#include "editors/script/Forward.h"
#include "gui/core/SGui.h"
#include "gui/list/Forward.h"
#include "gui/text/Forward.h"
#include "script/Forward.h"

// The modal dialog that sets one argument of a block: the function's prototype
// with the parameter marked, its help line, the value and lists of the values
// the parameter's kind takes. OK writes the value, normalised by the kind.
class PDlgParam : public SGui {
public:
    static constexpr int kLayoutResource = 203;
    static constexpr int kPrototypeIcon = 736;
    static constexpr uint32_t kOkId = 32;
    static constexpr uint32_t kCancelId = 33;
    static constexpr uint32_t kValueId = 34;
    static constexpr uint32_t kListId = 35;
    static constexpr uint32_t kProtoId = 36;
    static constexpr uint32_t kHelpId = 37;
    static constexpr uint32_t kProtoIconId = 38;
    static constexpr uint32_t kParamId = 39;
    static constexpr uint32_t kList2Id = 40;
    static constexpr int64_t kResultOk = 0;
    static constexpr int64_t kResultCancel = -1;

    explicit PDlgParam(PGuiVisual* view);
    ~PDlgParam() override;

    // The window from the layout resource; false when it does not read or build.
    bool Open(SGui* parent);
    // Fills the dialog for one argument; false when the block has no function or
    // the prototype no parameter.
    bool Setup(PVisualInstruction* block, int index);
    void Init();
    void FillLists();
    void FillSceneItems();
    // Writes the value into the block.
    void Apply();

    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;

    SGuiList* protoControl = nullptr;
    SGuiText* helpControl = nullptr;
    SGuiList* listControl = nullptr;
    SGuiList* list2Control = nullptr;
    SGuiText* valueControl = nullptr;
    SGuiText* paramControl = nullptr;
    PGuiVisual* view = nullptr;
    PVisualInstruction* block = nullptr;
    int index = -1;
    int kind = 0;
    int flags = 0;
    ID protoRow;

private:
    SString GetValue() const;
    void SetValue(const SString& value);
    // The scene of the role being edited on the role page, else empty.
    SString GetRoleScene() const;
    void FillChoices(COMPLETION_REQUEST& request);
    void FillScenes(COMPLETION_REQUEST& request);
};
