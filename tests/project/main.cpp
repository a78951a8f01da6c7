#include <gtest/gtest.h>

#include "project/VOCABULARY.h"

#include "common/CoreRecords.h"
#include "common/LeakSuppressions.h"

// The core's records and the name lists, set up as start-up sets them up.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    CoreRecords records;
    VOCABULARY vocabulary;
    FillVocabulary(vocabulary);
    Vocabulary = &vocabulary;
    int result = RUN_ALL_TESTS();
    Vocabulary = nullptr;
    return result;
}
