#include <gtest/gtest.h>

#include "common/CoreRecords.h"
#include "common/LeakSuppressions.h"

// The core's records, set up as start-up sets them up.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    CoreRecords records;
    return RUN_ALL_TESTS();
}
