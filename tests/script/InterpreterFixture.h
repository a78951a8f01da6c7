#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "script/PInterpreter.h"

// One interpreter for the tests of a suite: its tables never change once built.
class InterpreterTest : public testing::Test {
protected:
    static void SetUpTestSuite() { interpreter = std::make_unique<PInterpreter>(); }
    static void TearDownTestSuite() { interpreter.reset(); }

    static inline std::unique_ptr<PInterpreter> interpreter;
};
