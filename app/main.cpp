#include <cstdio>

#include "gui/SFramework.h"

namespace {

constexpr float kDefaultFontSize = 12.0f;

} // namespace

int main(int argc, char** argv) {
    SFramework framework(argc, argv, kDefaultFontSize);
    std::printf("VarnokStudio: the editor is not built yet.\n");
    return 0;
}
