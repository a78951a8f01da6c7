/*
 * Checks RenameReferences, which walks the open project and replaces one asset name by another
 * wherever a known member or a script refers to it. The fixture opens one document in which exact
 * names stand beside near misses, and each test then reads single values back by path. A null new
 * name stands for deletion, which just takes the object out of scenes. The asset's own uid is not
 * changed here, and the project is marked modified only when something was replaced or removed.
 */
#include "project/PProjectModel.h"

#include <gtest/gtest.h>

#include <string>

#include "AssetFixture.h"

namespace {

// Members of the document, to which OpenAssets is left to add the rest. In a raw string \r\n and
// \" reach the JSON parser as escapes, so the script really has three lines and a quoted word. The
// names o_key, O_Key and S_HALL2 must survive because names match whole and by exact case.
constexpr const char* kReferringAssets = R"(
"scenes": [{"uid": "S_HALL", "scene": {"role": "R_GUARD", "effect": "E_RAIN"},
    "objects": [
        {"uid": "O_KEY", "attach": "O_KEY", "grids": [{"cells": [{
            "linkEnter": {"scene4": "S_HALL", "scene9": "S_HALL", "scene0": "S_HALL"},
            "linkSelObj": {"obj": "O_KEY"}, "linkUse": {"objA": "O_KEY", "objB": "O_KEY"},
            "linkUseLabel": {"obj": "O_KEY"}, "linkDetach": {"obj": "O_KEY"}}]}]},
        {"uid": "O_KEY", "attach": "o_key"},
        {"uid": "o_key"}, {"uid": "O_Key"}, "not an object"]}],
"dialogs": [{"uid": "D_CHAT", "dialog": {"sentence": {"speaker": "O_KEY",
    "choices": [{"lookat": "O_KEY", "speaker": "o_key"}]}}, "speaker": "O_KEY"}],
"objects": [
    {"uid": "O_KEY", "object": {"avatar": "O_KEY"}, "anims": [{"groupScene": "S_HALL"}],
        "packset": {"packs": [{"groupScene": "S_HALL"}, {"groupScene": "S_HALL2"}]}},
    {"uid": "O_COPY", "object": {"clone": "O_KEY"}}],
"roles": [{"uid": "R_GUARD", "graph": {"board": {"boxes": [
    {"obj": "O_KEY", "scene": "S_HALL", "target": "O_KEY",
        "script": "jump S_HALL\r\ngo S_HALL2 \"S_HALL\" // S_HALL\r\nuse O_KEY s_hall"},
    {"obj": 5, "params": {"obj2": "O_KEY", "scene2": "s_hall"}},
    {"obj": "o_key"}]}}}],
"effects": [{"uid": "E_RAIN"}]
)";

class ReferenceRenaming : public AssetFixture {
protected:
    // The base class has to set up the project first. If opening fails, the assertion ends SetUp
    // and the test body is not run, so the pointers below are not used while null.
    void SetUp() override {
        AssetFixture::SetUp();
        ASSERT_TRUE(OpenAssets(kReferringAssets));
        hall = project.FindAsset("S_HALL");
        chat = project.FindAsset("D_CHAT");
        guard = project.FindAsset("R_GUARD");
    }

    // These point into the project's document and are valid while it stays open.
    SJsonObj* hall = nullptr;
    SJsonObj* chat = nullptr;
    SJsonObj* guard = nullptr;
};

TEST_F(ReferenceRenaming, ARenamedObjectIsRenamedWhereverItIsNamedExactly) {
    project.RenameReferences("O_KEY", "O_LAMP");
    // A single notification, however many places were changed.
    EXPECT_EQ(project.TakeCalls(), Calls{"OnModifiedChanged 1"});
    // Beside the renamed places the table lists those that must stay: other letter case, the
    // number 5 in place of a name, and members that are not known as references. In the script
    // only the bare word in the last line changes.
    struct CASE {
        SJsonObj* holder;
        const char* path;
        const char* value;
    } cases[] = {
        {hall, "objects 0 uid", "O_LAMP"},
        {hall, "objects 0 attach", "O_LAMP"},
        {hall, "objects 1 uid", "O_KEY"}, // only the first placed object of the name
        {hall, "objects 1 attach", "o_key"},
        {hall, "objects 2 uid", "o_key"},
        {hall, "objects 3 uid", "O_Key"},
        {hall, "objects 0 grids 0 cells 0 linkSelObj obj", "O_LAMP"},
        {hall, "objects 0 grids 0 cells 0 linkUse objA", "O_LAMP"},
        {hall, "objects 0 grids 0 cells 0 linkUse objB", "O_LAMP"},
        {hall, "objects 0 grids 0 cells 0 linkUseLabel obj", "O_LAMP"},
        {hall, "objects 0 grids 0 cells 0 linkDetach obj", "O_LAMP"},
        {chat, "dialog sentence speaker", "O_LAMP"},
        {chat, "dialog sentence choices 0 lookat", "O_LAMP"},
        {chat, "dialog sentence choices 0 speaker", "o_key"},
        {chat, "speaker", "O_KEY"}, // outside "dialog"
        {project.FindAsset("O_KEY"), "object avatar", "O_LAMP"},
        {project.FindAsset("O_COPY"), "object clone", "O_LAMP"},
        {guard, "graph board boxes 0 obj", "O_LAMP"},
        {guard, "graph board boxes 0 target", "O_KEY"}, // not a node key
        {guard, "graph board boxes 1 obj", "5"},
        {guard, "graph board boxes 1 params obj2", "O_LAMP"},
        {guard, "graph board boxes 2 obj", "o_key"},
        {guard, "graph board boxes 0 script",
         "jump S_HALL\r\ngo S_HALL2 \"S_HALL\" // S_HALL\r\nuse O_LAMP s_hall"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ValueAt(c.holder, c.path), c.value);
    }
    EXPECT_STREQ(project.FindAsset("O_KEY")->GetString("uid").GetText(), "O_KEY")
        << "the asset's own name is the rename's";
}

TEST_F(ReferenceRenaming, ARenamedSceneIsRenamedInLinksGroupsAndScripts) {
    project.RenameReferences("S_HALL", "S_CORRIDOR");
    // Still found under O_KEY, as this test renames a scene.
    SJsonObj* key = project.FindAsset("O_KEY");
    // In "linkEnter" the member scene4 is followed, while scene9 and scene0 are not. The script
    // keeps S_HALL2, the quoted S_HALL and the one in the comment, and changes just the bare word
    // after jump.
    struct CASE {
        SJsonObj* holder;
        const char* path;
        const char* value;
    } cases[] = {
        {hall, "objects 0 grids 0 cells 0 linkEnter scene4", "S_CORRIDOR"},
        {hall, "objects 0 grids 0 cells 0 linkEnter scene9", "S_HALL"},
        {hall, "objects 0 grids 0 cells 0 linkEnter scene0", "S_HALL"},
        {key, "anims 0 groupScene", "S_CORRIDOR"},
        {key, "packset packs 0 groupScene", "S_CORRIDOR"},
        {key, "packset packs 1 groupScene", "S_HALL2"},
        {guard, "graph board boxes 0 scene", "S_CORRIDOR"},
        {guard, "graph board boxes 1 params scene2", "s_hall"},
        {guard, "graph board boxes 0 script",
         "jump S_CORRIDOR\r\ngo S_HALL2 \"S_HALL\" // S_HALL\r\nuse O_KEY s_hall"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ValueAt(c.holder, c.path), c.value);
    }
}

TEST_F(ReferenceRenaming, RolesAndEffectsOfScenesFollowTheirRename) {
    project.RenameReferences("R_GUARD", "R_WATCH");
    project.RenameReferences("E_RAIN", "E_STORM");
    EXPECT_EQ(ValueAt(hall, "scene role"), "R_WATCH");
    EXPECT_EQ(ValueAt(hall, "scene effect"), "E_STORM");
}

TEST_F(ReferenceRenaming, ADeletedObjectLeavesTheScenesOnly) {
    // The whole document is compared as text, so a change in an unexpected place would show too.
    std::string before = Document();
    // The scene names E_RAIN as its effect and keeps doing so.
    project.RenameReferences("E_RAIN", nullptr);
    EXPECT_EQ(Document(), before) << "deleting touches only placed objects";
    EXPECT_TRUE(project.TakeCalls().empty());

    project.RenameReferences("O_KEY", nullptr);
    EXPECT_EQ(project.TakeCalls(), Calls{"OnModifiedChanged 1"});
    SJsonArray* objects = hall->GetArray("objects");
    // Of the five entries, counting the stray string, one is removed.
    ASSERT_EQ(objects->GetCount(), 4);
    EXPECT_EQ(ValueAt(hall, "objects 0 uid"), "O_KEY") << "the second entry of the name stays";
    // The attach value tells the two O_KEY entries apart: o_key belongs to the second, which has
    // moved up to index 0.
    EXPECT_EQ(ValueAt(hall, "objects 0 attach"), "o_key");
    // Graphs, dialogs and clones go on naming the deleted object.
    EXPECT_EQ(ValueAt(guard, "graph board boxes 0 obj"), "O_KEY");
    EXPECT_EQ(ValueAt(chat, "dialog sentence speaker"), "O_KEY");
    EXPECT_EQ(ValueAt(project.FindAsset("O_COPY"), "object clone"), "O_KEY");
}

TEST_F(ReferenceRenaming, NothingNamedNothingChanged) {
    // An absent name, a name cut short, one with a letter too many and the empty name. A search
    // for parts of words would find O_KE and R_GUAR.
    for (const char* name : {"O_NONE", "O_KE", "O_KEYS", "R_GUAR", ""}) {
        SCOPED_TRACE(name);
        project.RenameReferences(name, "O_OTHER");
    }
    project.RenameReferences(nullptr, "O_OTHER");
    EXPECT_TRUE(project.TakeCalls().empty()) << "nothing marked modified";
    EXPECT_EQ(ValueAt(guard, "graph board boxes 0 script"),
              "jump S_HALL\r\ngo S_HALL2 \"S_HALL\" // S_HALL\r\nuse O_KEY s_hall");
    EXPECT_EQ(ValueAt(hall, "objects 2 uid"), "o_key");
}

} // namespace
