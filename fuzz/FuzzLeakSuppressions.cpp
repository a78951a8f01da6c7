// Leaks of libraries that are not ours, left unreported in every fuzz program as
// in the test programs.
#include "common/LeakSuppressions.h"
