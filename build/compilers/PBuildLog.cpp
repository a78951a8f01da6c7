/*
 * Hands each log line straight to the builder's log and keeps nothing itself.
 */
#include "build/compilers/PBuildLog.h"

#include "build/PBuilder.h"

void PBuildLog::Log(const char* line) {
    m_builder.Log(line);
}
