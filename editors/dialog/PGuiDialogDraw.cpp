/*
 * Lays out the tree of dialog boxes and paints it. Draw refreshes the layout through LayOutTree,
 * whose recursive LayoutBranch reads a box, measures its text and appends a record to m_laid.
 * Painting then works from those records, so the tree is not walked again for each box;
 * DrawOverlays adds the lines and the drop indicator on top. Records and m_rects hold unscrolled
 * positions, and Draw shifts copies of the records by the scroll position. The records also point
 * into the cache kept by MeasureBox, so that cache has to outlive them.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string_view>

#include "assets/FrameFiles.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/TildeText.h"
#include "dialog/BoxWalk.h"
#include "dialog/DialogBox.h"
#include "dialog/DisplayText.h"
#include "dialog/MutualShow.h"
#include "editors/dialog/PGuiDialog.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "graphics/SSurface.h"
#include "shell/EditorIcons.h"

namespace {

// The root lies this far left of the top-level boxes, which start at the margin.
constexpr int kRootX = -14;
// Branch lines: to the first child from its parent's edge, to a later one from the
// column that joins it to its sibling above; both at this height in the box.
constexpr int kFirstLinkLength = 17;
constexpr int kLaterLinkLength = 9;
constexpr int kLinkHeight = 20;
constexpr int kHeaderInset = 2;
constexpr int kTextLeft = 4;
constexpr int kFailureRadius = 4;
constexpr int kIconTop = 2;
constexpr int kShareOffset = 20;
constexpr int kShareSide = 16;
constexpr int kFirstMarkerOffset = 38;
// Opacity on a scale to 255: the share icon is drawn full for a box with a mutualShow list and at
// 64, about a quarter, for one without.
constexpr int kOpaque = 255;
constexpr int kFaintShare = 64;
// The overlays: where a line leaves the main box, the owners' discs, the arrow head.
constexpr int kOverlayDrop = 10;
constexpr int kDiscRadius = 4;
constexpr int kArrowLength = 12;
constexpr float kThinLine = 1.0f;
constexpr float kOverlayLine = 2.0f;
// The drop indicator: two lines this far before or beside the target.
constexpr int kIndicatorNear = 2;
constexpr int kIndicatorFar = 4;
constexpr int kIndicatorInset = 2;
constexpr int kIndicatorEnd = 3;
// Measured sizes and positions stay far inside the integer range.
constexpr int kMaxSide = 1 << 20;
// A quarter of the range leaves room for sums in plain int: two positions at the limit add up to
// 1073741822, still below INT_MAX.
constexpr int kFar = INT_MAX / 4;
constexpr const char* kSay = "SAY";
constexpr const char* kDoNotSay = "DO NOT SAY";
constexpr char kFailureSuffix = 'e';

// The marker bits, drawn from right to left in this order.
enum MARKER : uint32_t {
    kMarkExit = 0x1,
    kMarkGoto = 0x2,
    kMarkHideBranch = 0x4,
    kMarkScript = 0x8,
    kMarkHooks = 0x10,
    kMarkNeverHide = 0x20,
    kMarkLocked = 0x40,
    kMarkAi = 0x80,
};
// Entry i belongs to bit 1 << i of MARKER, so kMarkLocked, 0x40 or bit 6, takes entry 6. A new
// marker needs the same place in both lists.
constexpr int kMarkerIcons[] = {PGuiDialog::kIconExit,       PGuiDialog::kIconGoto,
                                PGuiDialog::kIconHideBranch, PGuiDialog::kIconScript,
                                PGuiDialog::kIconHooks,      PGuiDialog::kIconNeverHide,
                                PGuiDialog::kIconLocked,     PGuiDialog::kIconAi};

// What the layout reads of a box, in one pass over its members.
struct BOXREAD {
    bool choice = false;
    bool doNotSay = false;
    bool hidden = false;
    bool defaultIfEmpty = false;
    uint32_t markers = 0;
    // These views own nothing and hold as long as the box's values stay untouched. What the layout
    // keeps longer is copied into an SString first.
    std::string_view speaker;
    std::string_view icon;
    std::string_view mutualShow;
    SJsonObj* text = nullptr;
    const SJsonObj* ai = nullptr;
};

// Anything but a string value gives an empty view, so callers test empty() and need not tell a
// wrong type from an empty text.
std::string_view TextOf(const SJsonItem* item) {
    const SJsonValue* value = SJsonItem::AsValue(item);
    return value && value->GetType() == SJsonValue::TypeString ? value->PeekText()
                                                               : std::string_view();
}

bool IsTrue(const SJsonItem* item) {
    const SJsonValue* value = SJsonItem::AsValue(item);
    return value && value->IsTrue();
}

// A wider number keeps its low 32 bits: 4294967301 becomes 5, and 4294967296 becomes 0, which
// ReadBox then takes as no jump.
int IntOf(const SJsonItem* item) {
    const SJsonValue* value = SJsonItem::AsValue(item);
    return value && value->GetType() == SJsonValue::TypeInt
               ? int(uint32_t(uint64_t(value->GetInt64())))
               : 0;
}

// Fills read by comparing key after key, which saves a separate lookup per member. A marker bit is
// set when its value means something: true for a flag, non-zero for the jump, non-empty for a
// script or hook. The three hook keys share one bit, so a box with several of them shows one icon.
void ReadBox(const SJsonObj& box, BOXREAD& read) {
    for (int i = 0; i < box.GetCount(); i++) {
        const std::string_view key(box.GetKeyAt(i), size_t(box.GetKeyLength(i)));
        SJsonItem* item = box.GetItemAt(i);
        if (key == "choice")
            read.choice = IsTrue(item);
        else if (key == "doNotSay")
            read.doNotSay = IsTrue(item);
        else if (key == "hidden")
            read.hidden = IsTrue(item);
        else if (key == "defaultIfEmpty")
            read.defaultIfEmpty = IsTrue(item);
        else if (key == "speaker")
            read.speaker = TextOf(item);
        else if (key == "icon")
            read.icon = TextOf(item);
        else if (key == "mutualShow")
            read.mutualShow = TextOf(item);
        else if (key == "text")
            read.text = SJsonItem::AsObj(item);
        else if (key == "exit" && IsTrue(item))
            read.markers |= kMarkExit;
        else if (key == "goto" && IntOf(item) != 0)
            read.markers |= kMarkGoto;
        else if (key == "hideBranch" && IsTrue(item))
            read.markers |= kMarkHideBranch;
        else if (key == "script" && !TextOf(item).empty())
            read.markers |= kMarkScript;
        else if ((key == "onSay" || key == "onShow" || key == "onSuccess") && !TextOf(item).empty())
            read.markers |= kMarkHooks;
        else if (key == "neverHide" && IsTrue(item))
            read.markers |= kMarkNeverHide;
        else if (key == "locked" && IsTrue(item))
            read.markers |= kMarkLocked;
        else if (key == "aiText" && (read.ai = SJsonItem::AsObj(item)))
            read.markers |= kMarkAi;
    }
}

// Clearing the lowest set bit each round makes one round per marker: 0x5 becomes 0x4, then 0, and
// the result is 2 + 1 = 3.
int CountMarkers(uint32_t markers) {
    int count = 1; // the share button
    for (uint32_t bit = markers; bit; bit &= bit - 1)
        count++;
    return count;
}

VEC2 CentreOf(const REC2& rect) {
    return VEC2{rect.x + rect.w / 2, rect.y + rect.h / 2};
}

// The comparisons are strict, so rectangles that merely touch do not meet: one from 0 to 10 and
// one starting at 10 give false.
bool Meets(const REC2& a, const REC2& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Callers add in 64 bits and clamp here before going back to int, so a huge tree piles up at the
// limit where plain int sums would overflow.
int Limit(int64_t value) {
    return int(std::clamp<int64_t>(value, -kFar, kFar));
}

} // namespace

// What one run of LayoutBranch carries through the recursion: both keys stay fixed, while extent
// grows to the rightmost and lowest edge reached by a box.
class PGuiDialog::_LayoutPass {
public:
    SString key;
    SString failureKey;
    VEC2 extent;
};

// The layout and m_paintScroll are brought up to date even without a gpu or with a view of no
// area; just the painting and UpdateScrollSizes are skipped then.
void PGuiDialog::Draw(SGpu* gpu, const REC2& view) {
    if (gpu) gpu->FillRect(view, backgroundColor);
    // Worked out once per paint and passed down, because the check can walk the whole dragged
    // branch.
    const bool dropValid = IsDropValid();
    LayOutTree();
    m_paintScroll = scroll;
    if (view.w <= 0 || view.h <= 0 || !gpu) return;

    // Only what meets the painted area is drawn, moved by the scroll position.
    const REC2 area{Limit(int64_t(view.x) + scroll.x), Limit(int64_t(view.y) + scroll.y), view.w,
                    view.h};
    int selectedChoices = 0;
    for (const SJsonObj* box : m_tree.GetSelection())
        if (IsChoiceBox(box)) selectedChoices++;
    // The gpu's font is swapped for the boxes and overlays and put back at the end, so a return
    // added in between would leave the wrong font set.
    SFont* previous = gpu->font;
    gpu->font = font ? font : &ownFont;
    for (const _LAID& laid : m_laid) {
        // DrawBox also draws the branch line, so the test has to cover it. A later child at y 500
        // whose sibling above lies at 100 reaches 400 further up, and its line still shows when
        // the box itself is out of view.
        REC2 reach = laid.rect;
        if (laid.belowRoot) {
            const int top = laid.childIndex > 0 ? laid.previousSibling.y : laid.rect.y;
            reach.InflateSides(kFirstLinkLength, laid.rect.y - std::min(top, laid.rect.y), 0, 0);
        }
        if (!Meets(reach, area)) continue;
        // The shift is applied to a copy, because m_laid is kept for the next paint, which may
        // have another scroll position.
        _LAID shown = laid;
        for (REC2* rect : {&shown.rect, &shown.previousSibling}) {
            rect->x -= scroll.x;
            rect->y -= scroll.y;
        }
        // The box itself does not count as another choice: with two choices selected a selected
        // one gets 2 - 1 = 1, while a choice selected alone gets 1 - 1 = 0 and no hover frame on
        // its share button.
        const bool otherChoice =
            selectedChoices - (laid.choice && IsSelected(laid.box) ? 1 : 0) > 0;
        DrawBox(gpu, shown, dropValid, otherChoice ? laid.box : nullptr);
    }
    DrawOverlays(gpu, dropValid);
    gpu->font = previous;
    UpdateScrollSizes();
}

// Keeps the previous layout while the language key and the drag source are unchanged. The drag
// source counts because the records store whether a box lies in the dragged branch. Changes to the
// tree are not noticed here, so code that edits it must clear m_layoutValid.
void PGuiDialog::LayOutTree() {
    SString key;
    GetLanguageKey(key);
    if (m_layoutValid && m_laidSource == m_dragSource && m_laidKey.Equals(key.GetText())) return;
    _LayoutPass pass;
    pass.key = key;
    // The failure flag sits in the same aiText object as the proposal, under the language key with
    // the suffix appended.
    pass.failureKey = key;
    pass.failureKey += SString(kFailureSuffix);
    m_laid.clear();
    m_listed.clear();
    m_rects.clear();
    // The root gets no record and no rectangle. Its width stays 0, so the top-level boxes land at
    // kRootX + kChildGap.
    if (SJsonObj* root = m_tree.GetRoot())
        LayoutBranch(pass, root, kRootX, kMargin, 0, /*belowRoot=*/false, REC2(), false, false);
    m_extent =
        VEC2{Limit(int64_t(pass.extent.x) + kMargin), Limit(int64_t(pass.extent.y) + kMargin)};
    m_laidKey = key;
    m_laidSource = m_dragSource;
    m_layoutValid = true;
}

// Places the box at x, y and its children in a column to the right, depth first, and returns the
// height the whole branch takes. The caller moves its next child down by that amount, which keeps
// neighbouring branches apart. A parent's record precedes those of its children, so it is painted
// before them.
int PGuiDialog::LayoutBranch(_LayoutPass& pass, SJsonObj* box, int x, int y, int index,
                             bool belowRoot, const REC2& previousSibling, bool laterChoice,
                             bool inDraggedBranch) {
    BOXREAD read;
    ReadBox(*box, read);
    if (!read.mutualShow.empty()) {
        std::vector<int> ids;
        ReadMutualShow(SString(std::string(read.mutualShow)), ids);
        for (int id : ids) {
            // Two different owners per id are enough for IsListedByOther: whichever box asks, at
            // least one of the two is another one. Further owners are dropped.
            auto& owners = m_listed[id];
            if (!owners.first)
                owners.first = box;
            else if (owners.first != box && !owners.second)
                owners.second = box;
        }
    }
    const bool isRoot = box == m_tree.GetRoot();
    int width = 0, height = 0;
    if (!isRoot) {
        _LAID laid;
        laid.box = box;
        laid.childIndex = index;
        laid.belowRoot = belowRoot;
        laid.previousSibling = previousSibling;
        laid.choice = read.choice;
        laid.laterChoice = laterChoice;
        laid.inDraggedBranch = inDraggedBranch;
        laid.defaultIfEmpty = read.defaultIfEmpty;
        laid.hidden = read.hidden;
        laid.shared = !read.mutualShow.empty();
        laid.markers = read.markers;
        laid.icon = SString(std::string(read.icon));
        std::string_view source;
        if (!pass.key.IsEmpty()) {
            if (!read.text) read.text = box->GetObj("text");
            source = TextOf(read.text->Get(pass.key.GetText()));
            // A proposal that is not empty replaces the saved text on screen, and DrawBox shows it
            // in the highlight color. The failure flag is read on its own, so it can mark a box
            // with or without a proposal.
            const std::string_view proposal =
                read.ai ? TextOf(read.ai->Get(pass.key.GetText())) : std::string_view();
            laid.proposal = !proposal.empty();
            laid.failed = read.ai && IsTrue(read.ai->Get(pass.failureKey.GetText()));
            if (laid.proposal) source = proposal;
        }
        // A choice without an icon is headed by whether its line is spoken; a choice with an icon
        // is headed by its speaker, as a sentence is.
        const bool icon = !read.icon.empty();
        const SString header = read.choice && !icon ? SString(read.doNotSay ? kDoNotSay : kSay)
                                                    : SString(std::string(read.speaker));
        const _MEASURED& measured = MeasureBox(box, header, source, read.choice, icon);
        // The record points into m_measured, so its entries must keep their addresses while later
        // boxes add theirs, and must not be erased while m_laid is in use.
        laid.measured = &measured;
        // The widest need wins: the text, the minimum, or the header with its icons. A box with
        // two markers counts three icons with the share button and gets one more step as a gap, so
        // four steps beside the header.
        width = std::max(
            {measured.text.x + kTextPadding, kMinBoxWidth,
             measured.headerWidth + kMarkerStep * CountMarkers(read.markers) + kMarkerStep});
        height = std::max(measured.text.y + kBodyPadding, kMinBoxHeight);
        laid.rect.Set(x, y, width, height);
        m_rects[box] = laid.rect;
        pass.extent.x = std::max(pass.extent.x, Limit(int64_t(x) + width));
        pass.extent.y = std::max(pass.extent.y, Limit(int64_t(y) + height));
        m_laid.push_back(std::move(laid));
    }

    SJsonArray* children = box->GetArray("sentences");
    // Array index of the last choice, or -1 without one, so that i < lastChoice is then false
    // throughout. For sentence, choice, sentence it is 1: the first sentence has a choice after it
    // and gets the warning icon, the last one does not.
    int lastChoice = -1;
    for (int i = children->GetCount() - 1; i >= 0 && lastChoice < 0; i--)
        if (IsChoiceBox(SJsonItem::AsObj(children->GetItemAt(i)))) lastChoice = i;
    const int childX = Limit(int64_t(x) + width + kChildGap);
    // The first child starts level with its parent's top, and the sums stay in 64 bits until Limit
    // brings them back.
    int64_t childY = y;
    int64_t below = 0;
    // Counts the boxes and not the array entries, so a skipped entry cannot stop the first box
    // from getting the first-child line.
    int childIndex = 0;
    REC2 previous;
    for (int i = 0; i < children->GetCount(); i++) {
        SJsonObj* child = SJsonItem::AsObj(children->GetItemAt(i));
        if (!child) continue;
        // Passed down the recursion, so the dragged box and everything below it carry the flag.
        const bool dragged = inDraggedBranch || (child == m_dragSource);
        const int taken = LayoutBranch(pass, child, childX, Limit(childY), childIndex, !isRoot,
                                       previous, i < lastChoice, dragged);
        const auto laid = m_rects.find(child);
        previous = laid == m_rects.end() ? REC2() : laid->second;
        childY += taken;
        below += taken;
        childIndex++;
    }
    // A branch is as high as its box with the gap or as its children together, whichever is more.
    // With a box of 60, a gap of 10 and two children taking 50 each, the result is max(70, 100) =
    // 100.
    return Limit(std::max<int64_t>(int64_t(height) + kBranchGap, below));
}

// Returns the cached entry of the box if all the inputs match and otherwise rewrites it in place,
// so pointers held by records stay good. A language switch needs no extra handling, as it shows up
// as a different source text.
const PGuiDialog::_MEASURED& PGuiDialog::MeasureBox(SJsonObj* box, const SString& header,
                                                    std::string_view source, bool choice,
                                                    bool icon) {
    _MEASURED& measured = m_measured[box];
    if (measured.ready && measured.choice == choice && measured.icon == icon &&
        measured.source == source && measured.header.Equals(header.GetText()))
        return measured;
    measured.ready = true;
    measured.header = header;
    measured.source = std::string(source);
    measured.choice = choice;
    measured.icon = icon;
    SString shown;
    // A failed conversion does not stop the measuring: the error is kept, and DrawBox puts the
    // warning icon over the box.
    measured.error = !GetDisplayText(source, choice, icon, shown);
    measured.shown = TildeTextToUnicode(shown.GetText());
    DialogMeasure& measure = GetMeasure();
    measured.headerWidth =
        header.IsEmpty()
            ? 0
            : std::clamp(measure
                             .MeasureLine(TildeTextToUnicode(header.GetText()).GetBuffer(),
                                          kTextBoxWidth, kTextBoxHeight)
                             .x,
                         0, kMaxSide);
    // An icon takes the place of the text in the size, and an empty text still gets a fixed area,
    // so the body does not collapse.
    if (icon) {
        measured.text = VEC2{kIconSide, kIconSide};
    } else if (shown.IsEmpty()) {
        measured.text = VEC2{kEmptyTextSide, kEmptyTextSide};
    } else {
        const VEC2 size =
            measure.MeasureBlock(measured.shown.GetBuffer(), kTextBoxWidth, kTextBoxHeight);
        measured.text = VEC2{std::clamp(size.x, 0, kMaxSide), std::clamp(size.y, 0, kMaxSide)};
    }
    // Comes after all three cases, so the text area is at least as wide as the header.
    measured.text.x = std::max(measured.text.x, measured.headerWidth);
    return measured;
}

// Expects a record already shifted by the scroll position; hoverChoice is null unless another
// choice is selected. Later steps paint over earlier ones: the body goes under the text, and the
// veil of a drag comes last to cover everything in the box.
void PGuiDialog::DrawBox(SGpu* gpu, const _LAID& laid, bool dropValid,
                         const SJsonObj* hoverChoice) {
    const REC2& rect = laid.rect;
    const int x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    const _MEASURED& measured = *laid.measured;
    if (laid.belowRoot) {
        // At x = 200 the first child's line runs to 183 and crosses the column at 191. Later
        // children end at that column and go up it to the height of the line of the sibling above,
        // which joins them into one comb.
        if (laid.childIndex == 0) {
            gpu->DrawLine(x, y + kLinkHeight, x - kFirstLinkLength, y + kLinkHeight, kLineColor,
                          kThinLine);
        } else {
            gpu->DrawLine(x, y + kLinkHeight, x - kLaterLinkLength, y + kLinkHeight, kLineColor,
                          kThinLine);
            gpu->DrawLine(x - kLaterLinkLength, y + kLinkHeight, x - kLaterLinkLength,
                          laid.previousSibling.y + kLinkHeight, kLineColor, kThinLine);
        }
    }
    // Being a choice wins over defaultIfEmpty, so a box with both set has the choice color.
    const uint32_t color = laid.choice           ? kChoiceColor
                           : laid.defaultIfEmpty ? kDefaultColor
                                                 : kSentenceColor;
    REC2 strip{x, y, w, kHeaderHeight};
    gpu->FillRect(strip, color);
    if (measured.header.IsEmpty()) {
        REC2 hatch = strip;
        hatch.Inflate(-kHeaderInset);
        gpu->FillHatch(&hatch, kHighlightColor);
    }
    REC2 headerRect = strip;
    headerRect.CutLeft(kHeaderInset);
    gpu->DrawText(measured.header.GetText(), headerRect, kLineColor, SFont::kAlignMiddle, -1);
    if (SSurface* share = GetEditorIcon(kIconShare))
        gpu->DrawSurfaceAt(share, x + w - kShareOffset, y + kIconTop, nullptr,
                           laid.shared ? kOpaque : kFaintShare, nullptr, SGpu::kAnyTarget);
    // The frame is left out while a drop target is set, so a drag across the button does not look
    // like a click on it.
    if (laid.box == m_hovered && hoverChoice && !m_dropTarget) {
        REC2 button{x + w - kShareOffset, y + kIconTop, kShareSide, kShareSide};
        if (button.Contains(m_mouse.x, m_mouse.y)) {
            button.Inflate(1);
            gpu->DrawRect(button, kShareHoverColor, kThinLine);
        }
    }
    DrawMarkers(gpu, laid);

    const REC2 body{x, y + kHeaderHeight, w, h - kHeaderHeight};
    // A choice body has three looks: hatched if another box lists it, filled if it is not hidden,
    // and otherwise left unfilled with the background showing through. The hatch comes first, so
    // it also applies to a hidden choice.
    if (laid.choice) {
        if (IsListedByOther(laid.box))
            gpu->FillHatch(&body, kChoiceBodyColor);
        else if (!laid.hidden)
            gpu->FillRect(body, kChoiceBodyColor);
    } else {
        gpu->FillRect(body, laid.defaultIfEmpty ? kDefaultBodyColor : kSentenceBodyColor);
    }
    gpu->DrawRect(body, color, kThinLine);
    // The main box has its own frame color; the other selected boxes are framed when the selection
    // holds more than one.
    if (laid.box == m_tree.GetMainBox())
        gpu->DrawRect(rect, kHighlightColor, kThinLine);
    else if (m_tree.GetSelection().size() > 1 && IsSelected(laid.box))
        gpu->DrawRect(rect, kMoreSelectedColor, kThinLine);

    // Centres the text in the space below the header. With a header of 20, a box of 100 and a text
    // of 40, it starts at 20 + (100 - 40 - 20) / 2 = 40 below the top.
    const REC2 textRect{x + kTextLeft,
                        y + kHeaderHeight + (h - measured.text.y - kHeaderHeight) / 2,
                        measured.text.x, measured.text.y};
    if (measured.shown.GetLength() > 0) {
        if (laid.failed)
            gpu->FillRoundRect(textRect, kFailureRadius, kFailureRadius, kFailureColor);
        // The clip cuts off what would run past the measured area and has to be popped before the
        // icons are drawn.
        gpu->PushClip(textRect);
        gpu->DrawTextW(measured.shown.GetBuffer(), textRect,
                       laid.proposal ? kHighlightColor : kLineColor, SFont::kWordWrap, -1);
        gpu->PopClip();
    }
    if (!laid.icon.IsEmpty()) DrawIcon(gpu, laid.icon, body);
    if (measured.error || (!laid.choice && laid.laterChoice))
        if (SSurface* warning = GetEditorIcon(kIconWarning))
            gpu->DrawSurfaceAt(warning, x + (w - warning->width) / 2, y + (h - warning->height) / 2,
                               nullptr, kOpaque, nullptr, SGpu::kAnyTarget);
    // A move of the whole branch veils all its boxes; with kDropBoxAlone the veil covers just the
    // dragged box, as its children stay behind.
    const bool movesBranch = m_dropMode >= 0 && !(m_dropMode & kDropBoxAlone);
    if (dropValid && (laid.box == m_dragSource || (movesBranch && laid.inDraggedBranch))) {
        gpu->FillRect(rect, kVeilDarkColor);
        gpu->FillRect(rect, kVeilLightColor);
    }
}

// Set bits take places from right to left without gaps for unset ones. With the right edge at 300
// the first marker lies at 262, left of the share button at 280. A missing icon still uses up its
// place.
void PGuiDialog::DrawMarkers(SGpu* gpu, const _LAID& laid) {
    int left = laid.rect.x + laid.rect.w - kFirstMarkerOffset;
    for (size_t i = 0; i < std::size(kMarkerIcons); i++) {
        if (!(laid.markers & (1u << i))) continue;
        if (SSurface* icon = GetEditorIcon(kMarkerIcons[i]))
            gpu->DrawSurfaceAt(icon, left, laid.rect.y + kIconTop, nullptr, kOpaque, nullptr,
                               SGpu::kAnyTarget);
        left -= kMarkerStep;
    }
}

void PGuiDialog::DrawOverlays(SGpu* gpu, bool dropValid) {
    if (SJsonObj* main = m_tree.GetMainBox()) {
        const REC2 mainRect = GetBoxRect(main);
        const VEC2 from{mainRect.x + mainRect.w, mainRect.y + kOverlayDrop};
        std::vector<SJsonObj*> owners;
        std::vector<std::vector<SJsonObj*>> groups;
        // groups runs parallel to owners: groups[i] holds the boxes joined by thin lines to
        // owners[i]. These lines are drawn first, so the thicker ones from the main box and the
        // discs lie above them.
        m_tree.FindMutualShowOwners(main, &owners, &groups, nullptr);
        for (size_t i = 0; i < owners.size(); i++)
            for (const SJsonObj* member : groups[i]) {
                const REC2 other = GetBoxRect(member);
                gpu->DrawLinePoints(CentreOf(GetBoxRect(owners[i])),
                                    VEC2{other.x + other.w, other.y + kOverlayDrop},
                                    kGroupLineColor, kThinLine);
            }
        for (const SJsonObj* owner : owners) {
            const VEC2 centre = CentreOf(GetBoxRect(owner));
            gpu->DrawLinePoints(from, centre, kOverlayLineColor, kOverlayLine);
            gpu->FillRoundRect(
                {centre.x - kDiscRadius, centre.y - kDiscRadius, 2 * kDiscRadius, 2 * kDiscRadius},
                kDiscRadius, kDiscRadius, kHighlightColor);
        }
        // A value of 0 means no jump, and an id that no box has gives no arrow either.
        const int target = main->GetInt("goto");
        if (const SJsonObj* jump = target ? m_tree.FindBoxById(target) : nullptr) {
            const VEC2 to = CentreOf(GetBoxRect(jump));
            gpu->DrawLinePoints(from, to, kOverlayLineColor, kOverlayLine);
            // The x difference goes first, so the angle is counted from the downward direction:
            // straight down gives 0, straight right about 1.57. A jump whose two ends coincide
            // uses 0.
            const float angle =
                from == to ? 0.0f : float(std::atan2(double(to.x - from.x), double(to.y - from.y)));
            gpu->FillArrowHead(to.x, to.y, kArrowLength, angle, kHighlightColor);
        }
    }
    if (!dropValid) return;
    const REC2 target = GetBoxRect(m_dropTarget);
    // Dropping into the target is shown by two upright lines at its right, where its children lie;
    // dropping before it by two level lines above.
    if (m_dropMode & kDropInto) {
        for (int x : {target.x + target.w + 1, target.x + target.w + kIndicatorEnd})
            gpu->DrawLine(x, target.y + kIndicatorInset, x, target.y + target.h - kIndicatorEnd,
                          kHighlightColor, kThinLine);
    } else {
        for (int y : {target.y - kIndicatorFar, target.y - kIndicatorNear})
            gpu->DrawLine(target.x + kIndicatorInset, y, target.x + target.w - kIndicatorEnd, y,
                          kHighlightColor, kThinLine);
    }
}

void PGuiDialog::DrawIcon(SGpu* gpu, const SString& name, const REC2& body) {
    SSurface* icon = GetChoiceIcon(gpu, name);
    if (!icon) return;
    gpu->DrawSurfaceAt(icon, body.x + (body.w - icon->width) / 2,
                       body.y + (body.h - icon->height) / 2, nullptr, kOpaque, nullptr,
                       SGpu::kAnyTarget);
}

SSurface* PGuiDialog::GetChoiceIcon(SGpu* gpu, const SString& name) {
    // Surfaces belong to the gpu that made them, so another gpu empties the cache. The list of
    // failed names is kept across the change.
    if (gpu != m_iconGpu) {
        ReleaseIcons(/*forgetFailures=*/false);
        m_iconGpu = gpu;
    }
    const std::string key(name.GetText());
    if (const auto found = m_icons.find(key); found != m_icons.end()) return found->second;
    if (m_failedIcons.count(key)) return nullptr;
    auto image = std::make_unique<SImage>();
    SSurface* surface = nullptr;
    if (LoadAssetIcon(m_project, name.GetText(), *image) &&
        image->Resize(kIconSide, kIconSide, nullptr, SImage::kFilterBilinear))
        surface = gpu->CreateSurfaceOwning(std::move(image));
    // A failed load, resize or surface creation all end here. The name is remembered, so the same
    // icon is not tried again at every paint.
    if (!surface) {
        m_failedIcons.insert(key);
        return nullptr;
    }
    m_icons.emplace(key, surface);
    return surface;
}

// A box that lists its own id does not count: with the box itself as first owner, the answer
// depends on whether there is a second.
bool PGuiDialog::IsListedByOther(const SJsonObj* box) const {
    const auto found = m_listed.find(GetBoxId(box));
    if (found == m_listed.end()) return false;
    const auto& [first, second] = found->second;
    return (first && first != box) || (second && second != box);
}

bool PGuiDialog::IsInBranch(const SJsonObj* top, const SJsonObj* box) const {
    if (!top || !box) return false;
    if (top == box) return true;
    // The callback stops the walk at the box sought, and a stopped walk reports false, hence the
    // negation. The cast is harmless because the callback just compares pointers.
    return !WalkBoxes(const_cast<SJsonObj*>(top),
                      [box](SJsonObj* candidate, const BOX_PLACE&) { return candidate != box; });
}

bool PGuiDialog::IsDropValid() const {
    if (!m_dropTarget || !m_dragSource || m_dropMode == kDropNone || m_dropTarget == m_dragSource)
        return false;
    // A branch cannot move into itself, since its target would move along with it. A box moved
    // alone may go next to one of its own descendants, because those stay in the tree.
    if (!(m_dropMode & kDropBoxAlone) && IsInBranch(m_dragSource, m_dropTarget)) return false;
    BOX_PLACE place;
    // The place itself is not used; the lookups just make sure that both boxes are still in the
    // tree.
    return m_tree.FindPlace(m_dragSource, place) && m_tree.FindPlace(m_dropTarget, place);
}
