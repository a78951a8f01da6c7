#pragma once
#include "core/text/SString.h"
#include "platform/CopyFault.h"

// The first failure of a copying call: what it copied, the file or folder it could not
// make, the system's error number then and which side of a file's copy failed. A folder
// that could not be made has no source; nothing failed when the target is empty.
struct COPY_FAILURE {
    SString source;
    SString target;
    int error = 0;
    platform::CopyFault fault = platform::CopyFault::None;
};
