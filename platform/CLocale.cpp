#include "platform/CLocale.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

int FormatInCLocale(char* buffer, size_t size, const char* format, ...) {
    // printf has no locale argument: switch this thread's locale for the call.
    locale_t previous = uselocale(CLocale());
    va_list args;
    va_start(args, format);
    int result = vsnprintf(buffer, size, format, args);
    va_end(args);
    uselocale(previous);
    return result;
}

double ParseDoubleInCLocale(const char* text, char** end) {
    return strtod_l(text, end, CLocale());
}
