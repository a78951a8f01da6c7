#pragma once

// Leaks of libraries that are not ours, which LeakSanitizer is not to report:
// fontconfig 2.14 loses a few blocks while parsing its configuration files; the
// display driver of SDL leaves a D-Bus connection's buffer.
// Included by exactly one file of each test program: its main.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
