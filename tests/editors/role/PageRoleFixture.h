#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/StandInClipboard.h"
#include "common/TestPaths.h"
#include "core/formats/SJsonObj.h"
#include "editors/role/PGuiRole.h"
#include "editors/role/PPageRole.h"
#include "editors/role/RoleShell.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "gui/GuiTest.h"
#include "project/PProjectModel.h"
#include "roles/PRoleBox.h"

// A node that cannot be written.
class UnsavableBox : public SGraphBox {
public:
    bool Save(SJsonObj&, const SArray<SGraphBox*>&, bool) const override { return false; }
};

// A role page that answers the variable prompt as told, recording its initial text.
class PromptedRolePage : public PPageRole {
public:
    bool AskVariableName(const SString& initial, SString& name) override {
        prompts.push_back(initial.GetText());
        name = answer.c_str();
        return confirms;
    }
    std::vector<std::string> prompts;
    std::string answer;
    bool confirms = true;
};

// The framework running, a stand-in clipboard, and a recording shell with the
// project tests/data/editors/Roles.varnok open from a copy in a temporary tree;
// a role page of its own controls (an auxiliary instance) on it.
class PageRoleFixture : public GuiTestOn<StandInClipboard> {
protected:
    static constexpr int kOwnControls = 1;

    void SetUp() override {
        GuiTestOn<StandInClipboard>::SetUp();
        shell = std::make_unique<RoleShell>();
        ASSERT_TRUE(shell->project.LoadBuiltInLanguages());
        std::ifstream file(TestDataPath("editors/Roles.varnok"), std::ios::binary);
        MakeFolder("Demo/TEMP");
        MakeFile("Demo/Demo.varnok", {std::istreambuf_iterator<char>(file), {}});
        ASSERT_TRUE(shell->project.OpenProject(Path("Demo\\Demo.varnok").c_str(), false));
        page = std::make_unique<PromptedRolePage>();
        page->instance = kOwnControls;
        page->Init();
        ASSERT_NE(page->view, nullptr);
    }
    void TearDown() override {
        page.reset();
        shell->project.CloseProject();
        shell.reset();
        GuiTestOn<StandInClipboard>::TearDown();
    }
    // Opens the role as the application does; false when the page refuses it.
    bool Open(const char* name) {
        page->openName = name;
        if (!page->Load(shell->project.FindAsset(name))) {
            page->openName = SString();
            return false;
        }
        page->Reload();
        return true;
    }
    std::string AssetText(const char* name) {
        SJsonObj* asset = shell->project.FindAsset(name);
        return asset ? asset->ToText(0).GetText() : std::string();
    }
    SGraphBoard& Board() { return *page->view->GetBoard(); }
    // A node on the board that fails every save.
    void AddUnsavableBox() {
        auto box = std::make_unique<UnsavableBox>();
        box->board = &Board();
        box->view = page->view;
        box->id = Board().TakeNextId();
        Board().AddBox(std::move(box), /*record=*/false);
    }
    PRoleBox* Node(int index) { return dynamic_cast<PRoleBox*>(Board().GetBox(index)); }
    void Select(SGraphBox* box) { Board().SelectBox(box, /*record=*/false); }
    std::string SceneRole(const char* scene) {
        SJsonObj* asset = shell->project.FindAsset(scene);
        return asset ? asset->GetObj("scene")->GetString("role").GetText() : std::string("?");
    }

    std::unique_ptr<RoleShell> shell;
    std::unique_ptr<PromptedRolePage> page;
};
