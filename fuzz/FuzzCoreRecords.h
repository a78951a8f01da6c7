#pragma once
#include "common/CoreRecords.h"

// The core's process-wide records (text order and character sets, the thread map,
// message windows), made at the first call as the framework makes them and kept to
// the end, for targets whose code reads them.
inline void SetUpCoreRecords() {
    static CoreRecords* records = new CoreRecords;
    (void)records;
}
