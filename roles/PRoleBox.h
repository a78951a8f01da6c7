#pragma once
#include <memory>
#include <span>

#include "core/text/SString.h"
#include "graph/SGraphBox.h"
#include "roles/Forward.h"
#include "roles/RoleParams.h"

// A node of a role graph: a graph box with a type id, a category, a script, the
// lock, propagate and order settings, outputs named from its type's label list, a
// summary text in its body and a row of badges. Families extend load, save,
// measure and draw; the table of types gives what a type is when created.
class PRoleBox : public SGraphBox {
public:
    static constexpr int kMinOrder = -100;
    static constexpr int kMaxOrder = 100;

    // A new node of the type with its table defaults, no plugs, title or id; null
    // for an id that is not a node type.
    static std::unique_ptr<PRoleBox> Create(int type);

    // The framework's slots.
    int GetType() const override { return 0; }
    bool Load(const SJsonObj& object, const VEC2* offset) override;
    bool Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const override;
    void Draw(SGpu* gpu) override;

    // The role-node interface.
    // Names the outputs from the label list and keeps as many as the plug count.
    virtual void RebuildOutputPlugs();
    virtual int GetCategory() const;
    virtual bool HasInputPlug() const;
    // The type's output labels; empty for unnamed outputs.
    virtual std::span<const char* const> GetPlugLabels() const;
    virtual void SetPlugCount(int) {}
    // The body text; full asks for every line (the view always does).
    virtual void GetSummaryText(SString& text, bool full) const;
    // Gives the type's scene parameter the page's scene; others ignore it.
    virtual void SetScene(const char* name) { m_params.SetScene(name); }
    // What F4 opens: an asset, else a scenario box; empty for none.
    virtual SString GetAssetName() const { return m_params.GetAssetName(); }
    virtual SString GetScenarioBoxName() const { return m_params.GetScenarioBoxName(); }
    // Whether the summary ends in a line left for the badges.
    virtual bool HasStateLine() const;
    virtual bool HasPlayerFilter() const { return m_params.HasPlayerFilter(); }
    virtual bool HasSceneFilter() const { return m_params.HasSceneFilter(); }
    // The event filters; empty outside events and outside their index ranges.
    virtual SString GetCurPlayer() const { return SString(); }
    virtual SString GetCurScene() const { return SString(); }
    virtual SString GetPuzzleStateFilter(int) const { return SString(); }
    virtual SString GetSequenceStateFilter(int) const { return SString(); }
    virtual SString GetVarName() const { return SString(); }
    virtual SString GetVarCmp() const { return SString(); }
    virtual SString GetVarValue() const { return SString(); }
    // The type's own parameters.
    virtual void LoadParams(const SJsonObj& object) { m_params.Load(object); }
    virtual void SaveParams(SJsonObj& object) const { m_params.Save(object); }
    // A parameter text by its key; empty, and refused, for a key the type lacks.
    SString GetParam(const char* key) const { return m_params.Get(key); }
    bool SetParam(const char* key, const SString& value) { return m_params.Set(key, value); }

    // The view that shows the node, when it is a role view.
    PRoleView* GetRoleView() const;
    // Sets the border, fill and text colours of the type's row.
    void SetTypeColors();

    // Height of the text laid below the plug rows (events: of the state band).
    int textHeight = 0;
    int plugCount = 1;
    SString script;
    bool lock = false;
    bool propagate = false;
    int order = 0;

protected:
    // Framework part then "script", as every family writes first.
    bool SaveBase(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const;
    // Clamps the count into the type's range, then rebuilds the outputs.
    void ApplyPlugCount(int count);
    // "order" as an integer clamped into range; 0 for anything else.
    static int ReadOrder(const SJsonObj& object);
    // "plugCount" as an integer held within the int range; 0 for anything else.
    static int ReadPlugCount(const SJsonObj& object);
    // The base load, then the output count of "plugCount".
    bool LoadWithPlugCount(const SJsonObj& object, const VEC2* offset);
    // The base save, then "plugCount".
    bool SaveWithPlugCount(SJsonObj& object, const SArray<SGraphBox*>& scope,
                           bool withSources) const;
    // The summary laid over the body, with the width margin; false for an empty one.
    bool MeasureSummaryOver(VEC2& bodySize, int widthMargin);
    void DrawSummaryCentred(SGpu* gpu) const;
    // The summary's size; one that is a lone line feed counts as one line.
    VEC2 MeasureSummary(const SString& summary) const;
    // The type's parameters as summary lines, each after a line feed but the first.
    virtual void AppendParamLines(SString& text, bool full) const;
    // The parameter lines, then the state line.
    void BuildParamSummary(SString& text, bool full) const;
    // Grows the framework's size to hold text laid over the body, with the margins.
    static void FitOver(VEC2& bodySize, VEC2 text, int widthMargin);
    // Adds text laid below the plug rows to the framework's size; keeps its height.
    void FitBelow(VEC2& bodySize, VEC2 text);
    // The line feed that leaves room for the badges, when the node shows them.
    void AppendStateLine(SString& text) const;
    // Measures with the view's measure; 0 x 0 without a view.
    VEC2 MeasureText(const SString& text) const;
    // The body rectangle where it is drawn.
    REC2 GetDrawnBody() const;
    // Text below the plug rows, bottom-aligned in the body less 5; with a separator
    // line in the border colour above it when drawn.
    void DrawTextBelowPlugs(SGpu* gpu, const SString& text) const;
    // Text centred both ways in the body.
    void DrawTextCentred(SGpu* gpu, const SString& text) const;

    // The type's parameters; none outside actions, conditions and events.
    RoleParams m_params;
};
