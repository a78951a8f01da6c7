/*
 * Looks programs up in PATH and words the error lines for missing ones, using a small table to
 * turn a program into its Debian package.
 */
#include "builder/OutsideTools.h"

#include <cstring>

#include "platform/Process.h"

namespace {
struct OUTSIDE_TOOL {
    const char* program;
    const char* package;
};
constexpr OUTSIDE_TOOL kTools[] = {
    {"protoc", "protobuf-compiler"},
    {"pngquant", "pngquant"},
    {"jarsigner", "default-jdk-headless"},
    {"keytool", "default-jdk-headless"},
    {"java", "default-jdk-headless"},
    {"apksigner", "apksigner"},
    {"zipalign", "zipalign"},
};

const char* PackageOf(const char* program) {
    for (const OUTSIDE_TOOL& tool : kTools)
        if (std::strcmp(tool.program, program) == 0) return tool.package;
    // A program outside the table is named as its own package.
    return program;
}

SString ErrorStart(const char* step) {
    // A null or empty step drops out together with its colon: "sign" gives "ERROR: sign: ", while
    // "" gives just "ERROR: ".
    return step && *step ? SString("ERROR: ") + step + ": " : SString("ERROR: ");
}
} // namespace

bool IsToolInstalled(const char* program) {
    return !platform::FindProgramInPath(program).empty();
}

SString MissingToolLine(const char* step, const char* program) {
    return ErrorStart(step) + program + " is missing: install the Debian package " +
           PackageOf(program);
}

SString MissingBundletoolLine() {
    return "ERROR: cannot sign APK: bundletool is not packaged by Debian: set the preference "
           "bundletool_jar to the path of a bundletool jar";
}
