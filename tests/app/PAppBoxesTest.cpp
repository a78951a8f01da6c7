/*
 * Drives the application's question and input boxes with queued keys and checks what the caller
 * gets back. DuringRun is called before the box opens, because ShowGuiBox and ShowInputBox return
 * only after an answer; the queued action then pushes its keys while the box runs. A headless
 * application is checked as well, where both calls must return with no key queued.
 */
#include <SDL.h>

#include "app/AppTest.h"
#include "gui/boxes/BoxTest.h"

namespace {

using AppBoxTest = BoxTestOn<AppTest>;

} // namespace

TEST_F(AppBoxTest, TheModelsRetryQuestionIsTheToolkitsBox) {
    ASSERT_TRUE(Build());
    const struct {
        SDL_Keycode key;
        int answer;
    } cases[] = {{SDLK_RETURN, PProjectModel::kBoxRetry}, {SDLK_ESCAPE, SGuiBox::kResultCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        DuringRun([&c](SGui&) { PushPress(c.key); });
        EXPECT_EQ(m_app->ShowGuiBox(PProjectModel::kBoxRetryCancel, "VarnokStudio",
                                    "The folder is in use."),
                  c.answer);
    }
}

TEST_F(AppBoxTest, TheModelsInputBoxPlacesTheCaretAsAsked) {
    ASSERT_TRUE(Build());
    // Starting from HOME, -1 leaves the caret at the end, so 2 gives HOME2; 0 selects the whole
    // text, so CAVE replaces it; 2 selects ME, so ST gives HOST.
    const struct {
        int selectFrom;
        const char* typed;
        const char* answer;
    } cases[] = {{-1, "2", "HOME2"}, {0, "CAVE", "CAVE"}, {2, "ST", "HOST"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selectFrom);
        DuringRun([&c](SGui&) {
            PushText(c.typed);
            PushPress(SDLK_RETURN);
        });
        SString name("HOME");
        EXPECT_TRUE(m_app->ShowInputBox("Name", name, c.selectFrom, 0));
        EXPECT_STREQ(name.GetText(), c.answer);
    }
    DuringRun([](SGui&) { PushPress(SDLK_ESCAPE); });
    SString name("HOME");
    EXPECT_FALSE(m_app->ShowInputBox("Name", name, -1, 0));
}

TEST_F(AppBoxTest, WithoutAWindowNothingWaitsForAnAnswer) {
    ASSERT_TRUE(Build(/*headless=*/true));
    SString name("HOME");
    EXPECT_FALSE(m_app->ShowInputBox("Name", name, -1, 0));
    testing::internal::CaptureStderr();
    EXPECT_NE(m_app->ShowGuiBox(PProjectModel::kBoxRetryCancel, "VarnokStudio", "In use."),
              PProjectModel::kBoxRetry);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "In use. (answered Cancel)\n");
}
