#include <benchmark/benchmark.h>

#include <string>

#include "RatioReporter.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/dialog/PGuiDialog.h"
#include "graphics/SGpu.h"
#include "gui/core/SGuiCell.h"
#include "project/PProjectModel.h"

// A generated dialog of 5,000 boxes scrolled to its middle and painted into an
// 800 x 600 context, beside the same view holding 50 such boxes: the measured
// sizes are kept and only what shows is drawn, so the cost stays with what shows.
// A group of 50 boxes is a sentence with five chains of nine boxes below it (ten
// levels) and four short answers; texts run one to three lines.
namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kGroupSize = 50;
constexpr int kChains = 5;
constexpr int kChainLength = 9;
constexpr int kAnswers = kGroupSize - 1 - kChains * kChainLength;
constexpr const char* kLines[] = {"Where were you last night, when the lights went out?",
                                  "I was at the harbour.", "Nobody saw me there."};

// A view that reads texts in English, having no page to ask.
class EnglishView : public PGuiDialog {
public:
    using PGuiDialog::PGuiDialog;
    void GetLanguageKey(SString& key) const override { key = "en"; }
};

class DialogMaker {
public:
    SJsonObj* Add(SJsonObj* parent, bool choice) {
        SJsonObj* box = parent->GetArray("sentences")->AddObj(-1);
        box->SetInt("id", m_next);
        box->SetBool("choice", choice);
        if (!choice) box->SetString("speaker", m_next % 3 ? "P_HERO" : "O_SAILOR");
        std::string text;
        for (int line = 0; line <= m_next % 3; line++) {
            if (line > 0) text += "\r\n";
            text += kLines[(m_next + line) % 3];
        }
        box->GetObj("text")->SetString("en", text.c_str());
        m_next++;
        return box;
    }
    void AddGroup(SJsonObj* root) {
        SJsonObj* top = Add(root, false);
        for (int chain = 0; chain < kChains; chain++) {
            SJsonObj* at = top;
            for (int level = 0; level < kChainLength; level++)
                at = Add(at, level % 2 == 0);
        }
        for (int answer = 0; answer < kAnswers; answer++)
            Add(top, true);
    }

private:
    int m_next = 1;
};

// A view of the context's size holding the dialog, scrolled to its middle.
struct DIALOGSCREEN {
    explicit DIALOGSCREEN(int boxes) {
        SJsonObj* root = asset.GetObj("dialog")->GetObj("sentence");
        DialogMaker maker;
        for (int made = 0; made < boxes; made += kGroupSize)
            maker.AddGroup(root);
        asset.SetString("uid", "D_BENCH");
        cell.laidOutSize = VEC2{kWidth, kHeight};
        view.cell = &cell;
        view.Create(0);
        view.GetTree().Load(&asset);
        view.Layout();
        const VEC2 content = view.contentSize;
        view.ScrollBy((content.x - kWidth) / 2, (content.y - kHeight) / 2);
        ok = gpu.InitOffscreen(kWidth, kHeight) && gpu.BeginDraw();
    }
    ~DIALOGSCREEN() {
        if (ok) gpu.EndDraw();
        view.cell = nullptr;
    }

    PProjectModel project;
    SJsonObj asset;
    SGuiCell cell{nullptr, nullptr, nullptr};
    EnglishView view{project};
    SGpu gpu;
    bool ok = false;
};

void PaintDialog(benchmark::State& state, int boxes) {
    DIALOGSCREEN screen(boxes);
    if (!screen.ok) {
        state.SkipWithError("no drawing context");
        return;
    }
    for (auto _ : state)
        screen.view.Draw(&screen.gpu, {0, 0, kWidth, kHeight});
    SetBatch(state, 1);
}

const bool Registered = [] {
    RegisterPair(
        "Dialog of 5,000 boxes painted, against 50 boxes", 2.0,
        [](benchmark::State& state) { PaintDialog(state, 5000); },
        [](benchmark::State& state) { PaintDialog(state, 50); });
    return true;
}();

} // namespace
