#include "tests/app/RecordingApp.h"

#include "project/AssetNames.h"

namespace {

constexpr const char* kRecordedProject =
    R"({"general":{"version":"15"},"roles":[{"uid":"R_DOOR"},{"uid":"R_HOME"}],)"
    R"("scenes":[{"uid":"S_HOME","sid":7,"scene":{"role":"R_HOME"}},{"uid":"S_YARD","sid":"8"}],)"
    R"("dialogs":[{"uid":"D_TALK"}],"objects":[{"uid":"O_KEY"}],"effects":[{"uid":"E_NONE"}]})";

// A page of a kind that is not an asset's.
class KindPage : public PPage {
public:
    explicit KindPage(int kind) : m_kind(kind) {}
    int GetPageKind() const override { return m_kind; }

private:
    int m_kind;
};

} // namespace

void RecordingAppTest::BindAssetPages() {
    for (int kind = 0; kind < PPage::kPageKindCount; kind++) {
        const int assetKind = kind - PPage::kRolePage;
        if (assetKind >= 0 && assetKind < kAssetKindCount) {
            auto page = std::make_unique<RecordingAssetPage>(kind, App().log);
            m_assetPages[assetKind] = page.get();
            m_app->BindPage(kind, std::move(page));
        } else {
            m_app->BindPage(kind, std::make_unique<KindPage>(kind));
        }
    }
}

void RecordingAppTest::OpenProject() {
    MakeFolder("Games/Quest");
    MakeFile("Games/Quest/Quest.varnok", kRecordedProject);
    ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Games\\Quest\\Quest.varnok").c_str(),
                                                /*addToRecent=*/false));
    App().log.clear();
}
