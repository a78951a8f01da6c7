#pragma once
#include "builder/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"

// The game-wide sections after the CJK fonts: the interface images of IMAGE\, the
// user buttons, the sound effects of SOUND\ and the two effect names. A missing
// image writes the record u32 0; MENU.png and CURSOR.png must convert, any other
// image that is there must too. False after the log line otherwise, for a sound
// that is not a WAV the runtime plays, or when the build was aborted. The images go
// to the graphics stream, the sounds to the sounds stream.
bool WriteInterfaceSections(PBuilder& builder, const BUILD_PARAMS& params, SStream& game,
                            SStream& graphics, SStream& sounds);

// The built-in shade behind the game's menus: 32 x 32 pixels of black at alpha 204.
void MakeShadeImage(SImage& image);

// Whether user button n (1 .. 6) shows for the setting "userButtonVisible": all do
// when it is empty, else those whose digit it holds.
bool IsUserButtonVisible(const SString& setting, int n);
