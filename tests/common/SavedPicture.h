#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"

// With VARNOK_PICTURES naming a folder, the picture is saved there as name.png to be
// looked at.
inline void SaveTestPicture(const SImage& image, const std::string& name) {
    const char* folder = getenv("VARNOK_PICTURES");
    if (!folder || !*folder) return;
    SMem png;
    ASSERT_TRUE(image.SavePng(&png, nullptr, false));
    ASSERT_TRUE(png.SaveFile((platform::ToInternalPath(folder) + "\\" + name + ".png").c_str()));
}
