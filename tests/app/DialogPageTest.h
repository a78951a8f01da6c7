#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "dialog/DialogBox.h"
#include "editors/dialog/PGuiDialog.h"
#include "editors/dialog/PPageDialog.h"
#include "gui/list/SGuiCombo.h"
#include "gui/text/SGuiText.h"
#include "project/PProjectModel.h"
#include "tests/app/AppTest.h"

// The application whose sound player and speaker list are written to a log, the
// list answering with the name given (none cancels).
class DialogApp : public TestApp {
public:
    void PlayProjectSound(const char* path) override {
        log.push_back(std::string("play ") + (path ? path : "none"));
    }
    bool ShowListBox(const char* title, const SStringArray& entries, SString& chosen) override {
        std::string line = std::string("list ") + title;
        for (int i = 0; i < entries.GetCount(); i++)
            line +=
                std::string(" ") + (entries.GetAt(i).IsEmpty() ? "-" : entries.GetAt(i).GetText());
        log.push_back(line);
        if (answer.empty()) return false;
        chosen = answer.c_str();
        return true;
    }

    bool ShowInputBox(const char* caption, SString& text, int, uint32_t) override {
        log.push_back(std::string("input ") + caption + " [" + text.GetText() + "]");
        if (typed.empty()) return false;
        text = typed.c_str();
        return true;
    }

    // The text-AI answers from the table by the text asked (a missing or empty
    // answer fails); each question is recorded. With usePlugin the program's own
    // client asks its plug-in.
    bool AskAi(const char* instruction, const char* text, SString& reply) override {
        if (usePlugin) return TestApp::AskAi(instruction, text, reply);
        asked.push_back(std::string(instruction) + " | " + text);
        const auto found = replies.find(text);
        if (found == replies.end() || found->second.empty()) return false;
        reply = found->second.c_str();
        return true;
    }
    void ShowMessage(const char* text) override {
        log.push_back(std::string("message ") + (text ? text : ""));
    }

    std::vector<std::string> log;
    std::map<std::string, std::string> replies;
    std::vector<std::string> asked;
    // The questions go to the plug-in in the program's folder instead.
    bool usePlugin = false;
    std::string answer;
    std::string typed;
};

// The program's dialog page on the program's layout, over a copy of the fixture
// project Talk (English and Simplified Chinese, the dialog D_TALK).
class DialogPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app = UseApp<DialogApp>();
        ASSERT_TRUE(Build());
        MakeFolder("Talk");
        MakeFile("Talk/Talk.varnok", ReadData(TestDataPath("dialog/Talk.varnok")));
        ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Talk\\Talk.varnok").c_str(), false));
        page = m_app->GetPageDialog();
        ASSERT_NE(page, nullptr);
    }
    void Open(const char* place = nullptr) {
        ASSERT_TRUE(m_app->OpenAsset("D_TALK", place, nullptr, /*force=*/true));
        view = page->GetView();
        ASSERT_NE(view, nullptr);
        m_app->Paint();
    }
    SJsonObj* Box(int id) const { return view->GetTree().FindBoxById(id); }
    int MainId() const { return view->GetMainBox() ? GetBoxId(view->GetMainBox()) : 0; }
    void Key(SDL_Keycode key) {
        m_app->SetFocusControl(view, true);
        PressKey(key);
        DispatchWaiting();
    }
    void Type(const char* text) {
        m_app->SetFocusControl(page->sentence, true);
        PushText(text);
        DispatchWaiting();
    }
    // The user's choice of a language in one of the two combos.
    void ChooseLanguage(SGuiCombo* combo, int index) {
        combo->SetSelection(index);
        page->OnNotify(combo, SGuiCombo::kNotifySelection, /*byUser=*/1, index, nullptr);
    }
    // The dialog as the project file holds it.
    SJsonObj SavedDialog() {
        SJsonObj file;
        const std::string text = ReadFile("Talk/Talk.varnok");
        EXPECT_TRUE(file.Parse(text.c_str(), nullptr));
        SJsonObj dialog;
        if (SJsonObj* asset = SJsonItem::AsObj(file.GetArray("dialogs")->GetItemAt(0)))
            dialog.CopyFrom(*asset->GetObj("dialog"));
        return dialog;
    }
    static const SJsonObj* FindIn(const SJsonObj& box, int id) {
        const SJsonArray* children = ReadBoxChildren(&box);
        for (int i = 0; children && i < children->GetCount(); i++) {
            const SJsonObj* child = SJsonItem::AsObj(children->GetItemAt(i));
            if (!child) continue;
            if (GetBoxId(child) == id) return child;
            if (const SJsonObj* found = FindIn(*child, id)) return found;
        }
        return nullptr;
    }
    SString EditorText(SGuiText* editor) const {
        SString text;
        editor->GetText(text);
        return text;
    }

    DialogApp* app = nullptr;
    PPageDialog* page = nullptr;
    PGuiDialog* view = nullptr;
};
