#include "editors/object/PPageObject.h"

void PPageObject::Init() {
    MakeNavigator(kNavigatorId, kNavInputId, kNavPreviewId);
    PPageAsset::Init();
}
