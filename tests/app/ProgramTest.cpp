#include "app/Program.h"

#include "tests/app/AppTest.h"

TEST_F(AppTest, HeadlessBuildFailsWithoutAMainWindowOrAProject) {
    SMem shipped("BINARY", kMainLayout);
    const std::string good(reinterpret_cast<const char*>(shipped.GetBuffer()), shipped.GetSize());
    struct CASE {
        const char* name;
        std::string layout;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "{ \"root\": "},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"the shipped layout, no project", good},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.reset();
        m_app = std::make_unique<TestApp>();
        SMem layout;
        if (!c.layout.empty()) layout.WriteData(c.layout.data(), int(c.layout.size()));
        layout.Rewind();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunHeadlessBuild(*m_app, layout), 1);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(m_app->shown) << "a headless build showed its window";
    }
}
