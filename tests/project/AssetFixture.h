#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "common/ScopedEnvironment.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonValue.h"

// An open project "Demo" holding the assets given, for the asset operations,
// with a trash of its own under data/. The calls of opening are forgotten.
class AssetFixture : public ProjectFixture {
protected:
    using Calls = std::vector<std::string>;

    void SetUp() override {
        ProjectFixture::SetUp();
        m_dataHome.emplace("XDG_DATA_HOME", Os("data").c_str());
    }
    void TearDown() override {
        ProjectFixture::TearDown();
        m_dataHome.reset();
    }

    // members: the document's members after "general", as JSON text
    // ("\"objects\":[{\"uid\":\"O_KEY\"}]"); empty gives a project without assets.
    bool OpenAssets(const std::string& members) {
        std::string bytes = "{\"general\":{\"version\":\"15\"}";
        if (!members.empty()) bytes += "," + members;
        bool opened = project.OpenProject(WriteProject(bytes + "}").c_str(), false);
        project.calls.clear();
        return opened;
    }
    // The whole document, every member kept.
    std::string Document() { return project.GetProjectDocument().ToString(0).GetText(); }
    // The member keys of an object, in order.
    static std::vector<std::string> KeysOf(const SJsonObj* object) {
        std::vector<std::string> keys;
        for (int i = 0; object && i < object->GetCount(); i++)
            keys.emplace_back(object->GetKeyAt(i));
        return keys;
    }
    // The text of a value at a path of keys and positions ("scene role").
    std::string ValueAt(SJsonObj* root, const char* path) {
        SJsonValue* value = root ? root->FindValueByPath(path) : nullptr;
        return value ? value->GetText().GetText() : "<none>";
    }
    // What a folder of the project holds on disk, sorted ("" for the project folder).
    std::vector<std::string> NamesIn(const std::string& folder) const {
        return OsExists("Demo/" + folder) ? OsNames("Demo/" + folder) : std::vector<std::string>{};
    }

    std::optional<ScopedEnvironment> m_dataHome;
};
