#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "builder/compilers/SCRIPT_SCOPE.h"
#include "common/LittleEndianBytes.h"
#include "roles/ScenarioFixture.h"
#include "roles/ScenarioLog.h"
#include "script/PInterpreter.h"

// A scenario of puzzles 7 "#door" and 8 "#gate", sequence start 9 and sequence end
// 11 both "#intro", sequence end 13 "#outro"; the script language of the suite and
// the log of the compiles.
class ScriptScenario : public ScenarioFixture {
protected:
    static void SetUpTestSuite() { language = std::make_unique<PInterpreter>(); }
    static void TearDownTestSuite() { language.reset(); }
    void SetUp() override {
        ScenarioFixture::SetUp();
        ASSERT_TRUE(LoadBoxes(R"({"type":256,"id":7,"name":"#door","plugs":[]},)"
                              R"({"type":256,"id":8,"name":"#gate","plugs":[]},)"
                              R"({"type":258,"id":9,"name":"#intro","plugs":[]},)"
                              R"({"type":262,"id":11,"name":"#intro","plugs":[]},)"
                              R"({"type":262,"id":13,"name":"#outro","plugs":[]})"));
    }
    SCRIPT_SCOPE Scope() { return SCRIPT_SCOPE{*language, &Board(), log}; }
    // The function's number in the records: its place in the sorted table plus 1.
    static std::string Function(const char* name) {
        const int index = language->FindFunction(name);
        EXPECT_GE(index, 0) << name;
        return U16(uint16_t(index + 1));
    }

    static inline std::unique_ptr<PInterpreter> language;
    ScenarioLog log;
};
