#include "graph/SGraphBox.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/GRAPH_HIT.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphPlug.h"
#include "graph/SGuiGraph.h"
#include "graph/base/GraphJson.h"
#include "graph/base/GraphMeasure.h"

namespace {

// Side labels are at least this tall; lower labels wrap in a box this size.
constexpr int kMinLabelHeight = 10;
constexpr int kLowerLabelWidth = 75;
constexpr int kLowerLabelHeight = 1000;
constexpr int kNameMargin = 8;
constexpr int kValueMargin = 32;
constexpr int kBodyMargin = 8;

bool IsLowerKind(int kind) {
    return kind == SGraphPlug::kKindLowerInput || kind == SGraphPlug::kKindLowerOutput;
}

// Widens the node to hold a text of the width plus the margin.
void FitText(REC2& node, REC2& body, int textWidth, int margin) {
    if (textWidth + margin <= node.x + node.w) return;
    node.SetRight(textWidth + margin);
    body.SetRight(node.x + node.w);
}

} // namespace

SGraphBox::SGraphBox() = default;

SGraphBox::~SGraphBox() {
    delete upPlug;
    plugs.DeleteAll();
}

SGraphPlug* SGraphBox::GetPlug(int index) const {
    return index >= 0 && index < plugs.GetCount() ? plugs[index] : nullptr;
}

SGraphPlug* SGraphBox::AddPlug(int kind, const char* label) {
    auto plug = std::make_unique<SGraphPlug>(this, kind);
    // A spent id counter gives no id, and a plug without one would share it.
    if (board && plug->id == 0) return nullptr;
    plug->name = label;
    plugs.Add(plug.get());
    UpdateLayout();
    return plug.release();
}

bool SGraphBox::Load(const SJsonObj& object, const VEC2* offset) {
    id = object.GetInt("id");
    name = object.GetString("name");
    value = object.GetString("value");
    data = object.GetString("data");
    comment = object.GetString("comment");
    expanded = !object.GetBool("collapse");
    resizable = object.GetBool("resize");
    width = ReadJsonCoordinate(object, "width");
    height = ReadJsonCoordinate(object, "height");
    x = ReadJsonCoordinate(object, "x");
    y = ReadJsonCoordinate(object, "y");
    if (offset) {
        x = OffsetCoordinate(x, offset->x);
        y = OffsetCoordinate(y, offset->y);
    }
    if (board) board->RaiseNextId(id);
    if (const SJsonObj* up = FindJsonObj(object, "uplug"))
        if (!LoadPlug(*up, /*asUpPlug=*/true)) return false;
    if (const SJsonArray* array = FindJsonArray(object, "plugs")) {
        const SJsonObj empty;
        for (int i = 0; i < array->GetCount(); i++) {
            const SJsonObj* element = SJsonItem::AsObj(array->GetItemAt(i));
            if (!LoadPlug(element ? *element : empty, /*asUpPlug=*/false)) return false;
        }
    }
    return true;
}

bool SGraphBox::LoadPlug(const SJsonObj& object, bool asUpPlug) {
    auto plug = std::make_unique<SGraphPlug>(this);
    if (!plug->Load(object)) return false;
    if (!asUpPlug) {
        plugs.Add(plug.release());
        return true;
    }
    delete upPlug;
    upPlug = plug.release();
    return true;
}

bool SGraphBox::ResolveLinks(int pass) {
    if (upPlug && !upPlug->ResolveLinks(pass)) return false;
    for (int i = 0; i < plugs.GetCount(); i++)
        if (!plugs[i]->ResolveLinks(pass)) return false;
    return true;
}

bool SGraphBox::AfterLoad() {
    if (upPlug && !upPlug->AfterLoad()) return false;
    for (int i = 0; i < plugs.GetCount(); i++)
        if (!plugs[i]->AfterLoad()) return false;
    return true;
}

bool SGraphBox::Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const {
    object.SetInt("type", GetType());
    object.SetInt("id", id);
    if (!name.IsEmpty() && !(view && view->HasOption(SGuiGraph::kOptionNoBoxNames)))
        object.SetString("name", name);
    if (!value.IsEmpty()) object.SetString("value", value);
    if (!data.IsEmpty()) object.SetString("data", data);
    if (!comment.IsEmpty()) object.SetString("comment", comment);
    if (!expanded) object.SetTrue("collapse");
    if (resizable) object.SetTrue("resize");
    if (width != 0) object.SetInt("width", width);
    if (height != 0) object.SetInt("height", height);
    object.SetInt("x", x);
    object.SetInt("y", y);
    if (upPlug && !upPlug->Save(*object.GetObj("uplug"), scope, withSources)) return false;
    if (!upPlug && plugs.GetCount() == 0) return true;
    SJsonArray* array = object.GetArray("plugs");
    for (int i = 0; i < plugs.GetCount(); i++)
        if (!plugs[i]->Save(*array->AddObj(-1), scope, withSources)) return false;
    return true;
}

void SGraphBox::DrawHeader(SGpu*) {}

bool SGraphBox::Measure(VEC2&) {
    return false;
}

void SGraphBox::OnHit(GRAPH_HIT&) {}

void SGraphBox::UpdateLayout() {
    if (!view) return;
    if (board) board->layoutGeneration++;
    GraphMeasure& measure = view->GetMeasure();
    REC2 node, body;
    node.Set(0, 0, kMinWidth, kTitleHeight + kMinBodyHeight);
    body.Set(0, kTitleHeight, kMinWidth, kMinBodyHeight);
    FitText(node, body, measure.MeasureText(name).x, kNameMargin);
    if (!value.IsEmpty()) FitText(node, body, measure.MeasureText(value).x, kValueMargin);
    bool hasInputs = false, hasOutputs = false, hasBottom = false;
    VEC2 needed = LayOutPlugs(hasInputs, hasOutputs, hasBottom);
    if (needed.x > body.w) {
        body.w = needed.x;
        node.SetRight(body.x + body.w);
    }
    if (needed.y > body.h) {
        body.h = needed.y;
        node.h = body.y + body.h - node.y;
    }
    if (hasInputs) node.InflateSides(kPlugSize, 0, 0, 0);
    if (hasOutputs) node.w += kPlugSize;
    if (hasBottom) node.h += kPlugSize;
    VEC2 measured{body.w, body.h};
    if (Measure(measured)) {
        node.w += measured.x - body.w;
        node.h += measured.y - body.h;
        body.w = measured.x;
        body.h = measured.y;
    }
    node.y += y;
    body.y += y;
    body.x += x - node.x;
    node.x = x;
    for (int i = 0; i < plugs.GetCount(); i++) {
        if (plugs[i]->kind == SGraphPlug::kKindOutput) plugs[i]->rect.x = body.w;
        if (IsLowerKind(plugs[i]->kind)) plugs[i]->rect.y = body.h;
    }
    if (resizable) {
        node.w += width - body.w;
        node.h += height - body.h;
        body.w = width;
        body.h = height;
    }
    nodeRect = node;
    bodyRect = body;
}

VEC2 SGraphBox::LayOutPlugs(bool& hasInputs, bool& hasOutputs, bool& hasBottom) {
    GraphMeasure& measure = view->GetMeasure();
    int leftY = kPlugGap, rightY = kPlugGap, bottomX = kPlugGap;
    int widestInput = 0, widestOutput = 0, tallestBottom = 0;
    for (int i = 0; i < plugs.GetCount(); i++) {
        SGraphPlug* plug = plugs[i];
        if (plug->kind == SGraphPlug::kKindInput || plug->kind == SGraphPlug::kKindOutput) {
            VEC2 label = measure.MeasureText(plug->name);
            label.y = std::max(label.y, kMinLabelHeight);
            bool input = plug->kind == SGraphPlug::kKindInput;
            int& sideY = input ? leftY : rightY;
            plug->rect.Set(input ? -kPlugSize : 0, sideY, kPlugSize, kPlugSize);
            sideY += label.y + kPlugGap;
            int& widest = input ? widestInput : widestOutput;
            widest = std::max(widest, label.x);
            (input ? hasInputs : hasOutputs) = true;
        } else if (IsLowerKind(plug->kind)) {
            REC2 label = measure.MeasureTextBlock(plug->name, kLowerLabelWidth, kLowerLabelHeight);
            tallestBottom = std::max(tallestBottom, label.y + label.h);
            plug->rect.Set(bottomX + (label.x + label.w) / 2 - kPlugSize / 2, 0, kPlugSize,
                           kPlugSize);
            bottomX += label.x + label.w + kPlugGap;
            hasBottom = true;
        }
    }
    VEC2 needed;
    needed.x = (hasInputs ? widestInput + kPlugGap : 0) +
               (hasOutputs ? widestOutput + kPlugGap : 0) + kBodyMargin;
    needed.x = std::max(needed.x, bottomX);
    needed.y = std::max(leftY, rightY) + (hasBottom ? tallestBottom + kBodyMargin : 0);
    return needed;
}

void SGraphBox::HitTest(GRAPH_HIT& hit) {
    if (hit.board != board || IsHiddenInTree()) return;
    if (hit.kind != GRAPH_HIT::kNothing) {
        OnHit(hit);
        return;
    }
    const VEC2 p = hit.boardPoint;
    if (!nodeRect.Contains(p.x, p.y)) return;
    bool outputsHidden = HidesOutputs();
    for (int i = 0; i < plugs.GetCount(); i++) {
        if (outputsHidden && plugs[i]->kind == SGraphPlug::kKindOutput) continue;
        REC2 zone = plugs[i]->rect;
        zone.x += bodyRect.x;
        zone.y += bodyRect.y;
        zone.Inflate(kHitMargin);
        if (!zone.Contains(p.x, p.y)) continue;
        hit.kind = GRAPH_HIT::kPlug;
        hit.plug = plugs[i];
        OnHit(hit);
        return;
    }
    int right = bodyRect.x + bodyRect.w, bottom = bodyRect.y + bodyRect.h;
    if (p.x >= bodyRect.x && p.x < right && p.y < bottom) {
        bool inTitle = p.y < bodyRect.y;
        bool inGrip = p.x >= right - kGripSize && p.y >= bottom - kGripSize;
        if (!resizable || inTitle || inGrip) {
            hit.kind = GRAPH_HIT::kBox;
            hit.box = this;
            hit.title = inTitle;
            hit.grip = resizable && !inTitle;
            hit.body = !resizable && !inTitle;
            hit.expandToggle =
                !resizable && inTitle && IsTreeMode() && p.x > right - kExpandToggleWidth;
        }
    }
    OnHit(hit);
}

bool SGraphBox::LeadsTo(const SGraphBox* other) const {
    if (!other) return false;
    std::unordered_set<const SGraphBox*> visited{this};
    SArray<const SGraphBox*> pending;
    pending.Add(this);
    while (pending.GetCount() > 0) {
        const SGraphBox* box = pending[pending.GetCount() - 1];
        pending.RemoveAt(pending.GetCount() - 1);
        for (int i = 0; i < box->plugs.GetCount(); i++) {
            const SGraphPlug* plug = box->plugs[i];
            if (plug->kind != SGraphPlug::kKindOutput) continue;
            for (int t = 0; t < plug->targets.GetCount(); t++) {
                const SGraphBox* reached = plug->targets[t]->box;
                if (reached == other) return true;
                if (visited.insert(reached).second) pending.Add(reached);
            }
        }
    }
    return false;
}

bool SGraphBox::RemovePlug(SGraphPlug* plug) {
    int index = plug ? plugs.Find(plug) : -1;
    if (index < 0) return false;
    plug->UnlinkAll(/*record=*/false);
    bool stillLinked = SGraphPlug::IsOutputKind(plug->kind) ? plug->targets.GetCount() > 0
                                                            : plug->sources.GetCount() > 0;
    if (stillLinked) return false;
    plug->UnlinkTargets();
    plugs.RemoveAt(index);
    delete plug;
    UpdateLayout();
    return true;
}

void SGraphBox::BreakAllLinks() {
    bool refused = false;
    ForEachPlug([&](SGraphPlug* plug) {
        for (int i = 0; i < plug->targets.GetCount() && !refused; i++)
            refused = board && !board->CanUnlink(plug, plug->targets[i]);
    });
    if (refused) return;
    SArray<int> sourceIds, targetIds;
    ForEachPlug([&](SGraphPlug* plug) { plug->CollectLinks(targetIds, &sourceIds, false, 0); });
    if (board)
        for (int i = 0; i < board->boxes.GetCount(); i++)
            if (board->boxes[i] != this)
                ForEachPlug([&](SGraphPlug* plug) {
                    board->boxes[i]->CollectLinksInto(sourceIds, targetIds, plug->id);
                });
    ForEachPlug([&](SGraphPlug* plug) {
        for (int i = 0; board && i < plug->targets.GetCount(); i++)
            board->OnUnlink(plug, plug->targets[i]);
    });
    ForEachPlug([](SGraphPlug* plug) { plug->UnlinkTargets(); });
    if (!board) return;
    for (int i = 0; i < board->boxes.GetCount(); i++)
        if (board->boxes[i] != this) board->boxes[i]->UnlinkFrom(this);
    board->RecordLinks(sourceIds, targetIds);
}

void SGraphBox::UnlinkFrom(SGraphBox* other) {
    ForEachPlug([other](SGraphPlug* plug) { plug->UnlinkBox(other); });
    if (!other || other == this || !board || board->boxes.Find(other) < 0) return;
    other->ForEachPlug([this](SGraphPlug* plug) { plug->UnlinkBox(this); });
}

void SGraphBox::UnlinkSiblingsInto(SGraphPlug* plug) {
    ForEachPlug([plug](SGraphPlug* own) {
        if (own != plug) own->RemoveLink(plug);
    });
}

int SGraphBox::CollectLinksInto(SArray<int>& sourceIds, SArray<int>& targetIds, int plugId) const {
    bool own = false;
    ForEachPlug([&](SGraphPlug* plug) { own = own || plug->id == plugId; });
    if (own) return 0;
    int count = 0;
    ForEachPlug([&](SGraphPlug* plug) {
        count += plug->CollectLinks(targetIds, &sourceIds, false, plugId);
    });
    return count;
}
