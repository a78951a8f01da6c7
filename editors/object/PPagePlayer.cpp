#include "editors/object/PPagePlayer.h"

void PPagePlayer::Init() {
    MakeNavigator(kNavigatorId, kNavInputId, kNavPreviewId);
    PPageAsset::Init();
}
