/*
 * Writes an object's four interface icons as consecutive tile records, loading each picture from
 * its numbered file and passing it to ConvertImage.
 */
#include "builder/compilers/InterfaceIcons.h"
#include "builder/BuildValues.h"

#include "builder/PBuilder.h"
#include "builder/compilers/ConvertImage.h"
#include "core/io/SFile.h"
#include "graphics/SImage.h"
#include "project/PProjectModel.h"

namespace {
constexpr int kIconCount = 4;

// The icon's picture; an absent or unreadable file leaves the image without pixels.
void LoadIcon(const SString& path, SImage& image) {
    SFile file;
    if (file.Open(path.GetText(), /*write=*/false, /*truncate=*/false, /*read=*/true,
                  /*shared=*/true))
        image.Load(&file, -1);
}
} // namespace

bool WriteInterfaceIcons(PBuilder& builder, const SString& folder, SStream& game, SStream& graphics,
                         int flags) {
    const SString adjustment = builder.GetProject().GetHudAdjustment();
    for (int i = 0; i < kIconCount; i++) {
        const SString path = folder + SString(i) + ".png";
        // A new image for each icon, so that a missing file cannot pick up the picture of the one
        // before.
        SImage image;
        LoadIcon(path, image);
        const bool converted =
            ConvertImage(builder, game, graphics, &image, flags, adjustment.GetText(), nullptr,
                         /*jpeg=*/false, kMaxTextureSide);
        // ConvertImage also answers false for an image without pixels, but has then written the
        // absent record, so the sequence stays whole. Only a failure with pixels leaves a gap and
        // has to stop the build.
        if (!converted && image.pixels) {
            builder.Log(("ERROR: cannot convert " + ShownPath(path)).GetText());
            return false;
        }
    }
    return true;
}
