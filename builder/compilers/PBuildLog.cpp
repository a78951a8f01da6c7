/*
 * Passes lines on to the builder's log through a reference, so the builder must outlive this
 * object.
 */
#include "builder/compilers/PBuildLog.h"

#include "builder/PBuilder.h"

void PBuildLog::Log(const char* line) {
    m_builder.Log(line);
}
