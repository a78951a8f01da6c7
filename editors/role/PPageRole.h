#pragma once
#include <cstdint>
#include <memory>

#include "core/base/ID.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "editors/role/Forward.h"
#include "editors/script/Forward.h"
#include "graphics/Forward.h"
#include "gui/core/Forward.h"
#include "gui/list/Forward.h"
#include "roles/Forward.h"
#include "shell/PPageAsset.h"

// The editor page of roles: the role graph with its palettes, the property sheet
// of the selected nodes, the script panel of the current node and the scene the
// role belongs to with that scene's preview. A second instance without a layout
// only holds a view to render role thumbnails.
class PPageRole : public PPageAsset {
public:
    // The instance that renders thumbnails.
    static constexpr int kRendererInstance = 2;
    // Controls.
    static constexpr uint32_t kAssetsId = 227;
    static constexpr uint32_t kNavigatorId = 228;
    static constexpr uint32_t kNavPreviewId = 229;
    static constexpr uint32_t kNavClearId = 230;
    static constexpr uint32_t kNavInputId = 231;
    static constexpr uint32_t kBackgroundId = 232;
    static constexpr uint32_t kLabelFileId = 233;
    static constexpr uint32_t kCaptionSystemId = 102;
    static constexpr uint32_t kCaptionBoxId = 243;
    static constexpr uint32_t kCaptionEditId = 244;
    static constexpr uint32_t kCaptionViewId = 245;
    static constexpr uint32_t kCaptionSceneId = 97;
    static constexpr uint32_t kPaletteSystemId = 103;
    static constexpr uint32_t kPaletteBoxId = 305;
    static constexpr uint32_t kPaletteEditId = 308;
    static constexpr uint32_t kPaletteViewId = 312;
    static constexpr uint32_t kPaletteSceneId = 300;
    static constexpr uint32_t kSceneComboId = 307;
    static constexpr uint32_t kGraphId = 275;
    static constexpr uint32_t kScenePreviewId = 96;
    static constexpr uint32_t kPropertyId = 212;
    static constexpr uint32_t kScriptLabelId = 320;
    static constexpr uint32_t kCodeId = 321;
    static constexpr uint32_t kVisualId = 322;
    // The pages cell of the script panel: text, then blocks.
    static constexpr int kScriptPagesCell = 19;
    // Layout type codes the page makes controls for.
    static constexpr uint32_t kTypeGraph = 4674128;
    static constexpr uint32_t kTypeText = 5527636;
    static constexpr uint32_t kTypeUser = 5591890;
    // Palettes, in the order of their ids above.
    static constexpr int kPaletteCount = 5;
    static constexpr int kPaletteIconCount = 21;
    static constexpr int kFirstPaletteIcon = 141;
    static constexpr int kNoSceneIcon = 22;
    // Colours.
    static constexpr uint32_t kLabelText = 0xE0E0E0;
    static constexpr uint32_t kScriptLabelBackground = 0x273F57;
    static constexpr uint32_t kCaptionBackground = 0x505050;
    static constexpr uint32_t kCaptionText = 0xC0C0C0;
    static constexpr uint32_t kPaletteBackground = 0x464646;
    static constexpr uint32_t kSnapshotBackground = 0xFF000000;
    static constexpr int kPaletteRowHeight = 24;
    static constexpr int kPropertyLabelWidth = 130;
    // The property grid's cell types: a choice row, a number that takes a variable.
    static constexpr uint32_t kChoiceRowFlags = 0x208;
    static constexpr uint32_t kVariableNumberFlags = 0x4108;
    // A placement key part that is a key text, never a path.
    static constexpr const char* kPlacementCompany = "Tolmar Varnok";
    static constexpr const char* kPlacementProduct = "Varnok\\2";
    static constexpr const char* kPlacementValue = "dlgRole";
    static constexpr const char* kVariableCaption = "Variable name";
    // What the author is told of a variable name the rows refuse.
    static constexpr const char* kVariableRefused = "The name is not valid";

    PPageRole();
    ~PPageRole() override;

    // The page's slots.
    int GetPageKind() const override { return kRolePage; }
    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t id,
                                            SJsonObj* description) override;
    // Opens the asset: its "role" and "graph" objects, made when missing, and the
    // board of "graph" in the view. False, with the page left closed, for no
    // object, a "role" or "graph" of another type or a board that does not load.
    bool Load(SJsonObj* json) override;
    // After the open: the linked scene, the role's sheet rows, what the running game
    // reported about the role, a repaint.
    void Reload() override;
    void Close() override;
    // The board into "graph" (the graph kept as it was when a node fails to
    // save), then the thumbnail. Nothing without an open role.
    void Save() override;
    // The board into "graph" alone; false, the graph kept, when a node fails to save.
    bool WriteBoard();
    // A find hit in the role: its node selected, then its text in the code.
    void ShowFindResult(const FINDCODE_RESULT* result) override;

    // The script panel and the linked scene.
    void SwitchCodeView(bool toBlocks);
    void OnBoxSelected(PRoleBox* box);
    void ShowLinkedScene();
    // The linked scene's thumbnail in the project's TEMP folder; empty for a text
    // that is no scene name.
    SString GetScenePreviewPath() const;
    // The scene of the combo's row becomes the role's.
    void LinkScene(int row);
    // Script edits from the text view and the block view.
    void OnCodeChanged();
    void OnBlocksChanged();

    // The property sheet: the rows of the node (the role's own rows for none),
    // and an edit of a row applied to every selected node (the role's settings for
    // none). False when the value was refused and no node took it.
    void FillBoxProperties(PRoleBox* box);
    void ClearBoxProperties();
    bool ApplyBoxProperty(SGuiListSub* cell);
    // The palettes' icon clicks.
    void OnPaletteClick(uint32_t paletteId, int position);
    // The whole board as a picture on the clipboard; failures leave no trace.
    void TakeSnapshot();
    // The prompt of the browse button of a sheet cell; a refused name is told to
    // the author and leaves the row as it was.
    void PromptVariable(SGuiListSub* cell);

    // The variable name asked of the author; false when cancelled.
    virtual bool AskVariableName(const SString& initial, SString& name);

    PGuiRole* GetView() const { return view; }
    bool IsScriptNode(const PRoleBox* box) const { return box && box == scriptNode; }

    // The rows of the selected nodes, made with the first fill.
    std::unique_ptr<PRoleSheet> sheet;
    // The open asset's "role" and "graph" objects, in its document.
    SJsonObj* roleJson = nullptr;
    SJsonObj* graphJson = nullptr;
    SString linkedScene;
    // The combo's entries: "" and every scene.
    SStringArray sceneChoices;
    PRoleBox* scriptNode = nullptr; // not owned
    SArray<SSurface*> paletteIcons;
    ID paletteRows[kPaletteCount];
    // The text view was given a script since it was cleared; the block view holds one.
    bool codeHoldsScript = false;
    bool visualHoldsScript = false;
    // The script panel shows blocks rather than text.
    bool showsBlocks = false;

    // Controls; the window's layout owns them.
    PGuiRole* view = nullptr;
    PGuiCode* code = nullptr;
    PGuiVisual* visual = nullptr;
    SGuiList* properties = nullptr;
    SGuiBase* scenePreview = nullptr;
    SGuiCombo* sceneCombo = nullptr;
    SGuiList* palettes[kPaletteCount] = {};

private:
    class _NodeEdit;

    void InitPalettes();
    void InitCaptions();
    // Empties both script views and forgets the script node.
    void ClearScriptPanel();
    // The shape of the script views for the node's type.
    void ShapeScriptViews(const PRoleBox& box);
    SString GetCodeText() const;

    // A link chosen in the combo runs while the combo's list handles the click:
    // the list is not rebuilt under it.
    bool m_linking = false;
};

// The role view of the page: the layout's for the shown page, one of its own for
// an auxiliary instance.
PGuiRole* MakeRoleView(PPageAsset& page, uint32_t controlId);
