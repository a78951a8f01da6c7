#include "editors/project/PGuiLayout.h"

void PGuiLayout::GetType(SString& type) const {
    type = kTypeName;
}
