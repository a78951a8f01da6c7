#pragma once
#include "common/ScopedEnvironment.h"
#include "common/TempTree.h"

#include <optional>

// A temporary tree that stands in for the user's home, configuration and data
// folders, so that no test touches the real ones.
class UserFoldersTree : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        MakeFolder("home");
        m_home.emplace("HOME", Os("home").c_str());
        m_config.emplace("XDG_CONFIG_HOME", Os("config").c_str());
        m_data.emplace("XDG_DATA_HOME", Os("data").c_str());
    }
    void TearDown() override {
        m_data.reset();
        m_config.reset();
        m_home.reset();
        TempTree::TearDown();
    }

private:
    std::optional<ScopedEnvironment> m_home;
    std::optional<ScopedEnvironment> m_config;
    std::optional<ScopedEnvironment> m_data;
};
