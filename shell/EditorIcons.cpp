/*
 * Keeps one list of icon surfaces for the whole program, together with the drawing context that
 * made them and must release them. LoadIconSurfaces starts by freeing the old list, so it can be
 * called again with another context.
 */
#include "shell/EditorIcons.h"

#include "core/containers/SArray.h"
#include "core/io/SMem.h"
#include "graphics/SGpu.h"
#include "gui/core/DpiScale.h"

namespace {

struct ICONS {
    SGpu* gpu = nullptr; // the owner of the surfaces
    SArray<SSurface*> surfaces;
};

ICONS& GetIcons() {
    static ICONS icons;
    return icons;
}

} // namespace

void LoadIconSurfaces(SGpu* gpu, bool load) {
    FreeIconSurfaces();
    ICONS& icons = GetIcons();
    icons.gpu = load ? gpu : nullptr;
    for (int i = 0; i < kEditorIconCount; i++) {
        SSurface* surface = nullptr;
        if (icons.gpu) {
            SMem picture("PNG", kFirstEditorIcon + i);
            if (picture.GetSize() > 0) surface = LoadScaledSurface(icons.gpu, &picture);
        }
        // Nulls are added too: a skipped entry would shift every later icon away from its id.
        icons.surfaces.Add(surface);
    }
}

void FreeIconSurfaces() {
    ICONS& icons = GetIcons();
    for (int i = 0; i < icons.surfaces.GetCount(); i++)
        if (icons.gpu && icons.surfaces[i]) icons.gpu->ReleaseSurface(icons.surfaces[i]);
    icons.surfaces.RemoveAll();
    icons.gpu = nullptr;
}

SSurface* GetEditorIcon(int iconId) {
    const ICONS& icons = GetIcons();
    // Id 500 gives index 0 and id 737 gives 237; before the first load the list is empty, so every
    // id answers null.
    const int index = iconId - kFirstEditorIcon;
    return index >= 0 && index < icons.surfaces.GetCount() ? icons.surfaces[index] : nullptr;
}

int GetEditorIconCount() {
    return GetIcons().surfaces.GetCount();
}
