#pragma once
#include "builder/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"

// The four interface icons 0.png to 3.png of an icon folder as PNG tile records,
// with the project's HUD adjustment; an absent or unreadable icon is the absent
// record. False after "ERROR: cannot convert " and the path when an icon that
// holds a picture does not convert, as the runtime cannot read a body without it.
bool WriteInterfaceIcons(PBuilder& builder, const SString& folder, SStream& game,
                         SStream& graphics, int flags);
