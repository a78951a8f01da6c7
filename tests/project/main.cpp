#include <gtest/gtest.h>

#include "core/system/SAPPSTATE.h"
#include "project/VOCABULARY.h"

#include "common/LeakSuppressions.h"

// The project model reads the application state and the name lists, so both
// are set up as start-up does.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    AppState = new SAPPSTATE;
    AppState->arguments.assign(argv, argv + argc);
    InitAppState();
    VOCABULARY vocabulary;
    FillVocabulary(vocabulary);
    Vocabulary = &vocabulary;
    int result = RUN_ALL_TESTS();
    Vocabulary = nullptr;
    ShutdownAppState();
    delete AppState;
    return result;
}
