#pragma once
#include <gtest/gtest.h>

#include "graphics/SImage.h"

// The image holds no pixels and no size.
inline void ExpectEmpty(const SImage& image) {
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.kind, 0);
    EXPECT_EQ(image.stride, 0);
    EXPECT_EQ(image.byteSize, 0);
    EXPECT_EQ(image.pixelCount, 0);
}
