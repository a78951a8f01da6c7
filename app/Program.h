#pragma once
#include "app/Forward.h"
#include "core/io/Forward.h"

// The program: brings the framework up, runs what the command line asks (the
// editor, the headless build, or a one-shot job) and tears everything down on
// every path. Answers the process's exit code.
int RunProgram(int argc, char** argv);

// The headless build: the main window made unseen from the layout document, the
// project of the command line opened in it and built. 1 when the layout does not
// load, no project opens or the build fails; 0 when the build succeeds.
int RunHeadlessBuild(PApp& app, SStream& layout);
