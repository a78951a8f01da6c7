#include <gtest/gtest.h>

#include "core/text/STextState.h"
#include "core/threads/SThreadMap.h"
#include "core/time/Clock.h"
#include "core/time/Random.h"
#include "platform/Threads.h"
#include "project/VOCABULARY.h"

#include "common/LeakSuppressions.h"

// The core's process-wide records and the name lists, set up as start-up sets them up.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    STextState text;
    SThreadMap threads;
    threads.Register(GetCurrentThreadId());
    text.Init();
    SeedRandom();
    SetClockOrigin();
    VOCABULARY vocabulary;
    FillVocabulary(vocabulary);
    Vocabulary = &vocabulary;
    int result = RUN_ALL_TESTS();
    Vocabulary = nullptr;
    return result;
}
