/*
 * Opens the Queries project before each test and finds the two scenes to work on, with a helper
 * that turns a string list into plain texts for comparing.
 */
#pragma once
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "core/text/SStringArray.h"

using Names = std::vector<std::string>;

inline Names Entries(const SStringArray& list) {
    Names entries;
    for (int i = 0; i < list.GetCount(); i++)
        entries.emplace_back(list.GetAt(i).GetText());
    return entries;
}

// The project of tests/data/project/Queries.varnok, with its two furnished scenes.
class QueriesFixture : public ProjectFixture {
protected:
    void SetUp() override {
        // Must come first, as it makes the folder that OpenFixture copies the project into.
        ProjectFixture::SetUp();
        ASSERT_TRUE(OpenFixture("Queries.varnok"));
        yard = project.FindAsset("S_YARD");
        hall = project.FindAsset("S_HALL");
        ASSERT_TRUE(yard && hall);
    }

    SJsonObj* yard = nullptr;
    SJsonObj* hall = nullptr;
};
