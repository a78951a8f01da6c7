/*
 * Reads the separators and decimals from the environment's locale, leaving the global one alone.
 */
#include "platform/UserLocale.h"

#include <climits>
#include <langinfo.h>
#include <locale.h>

SUserNumberFormat ReadUserNumberFormat() {
    SUserNumberFormat format;
    locale_t user = newlocale(LC_NUMERIC_MASK | LC_MONETARY_MASK, "", nullptr);
    if (!user) return format;
    format.decimalSeparator = nl_langinfo_l(RADIXCHAR, user);
    format.thousandSeparator = nl_langinfo_l(THOUSEP, user);
    int digits = *nl_langinfo_l(FRAC_DIGITS, user);
    // A negative value or CHAR_MAX marks an unset count: 2 stays.
    if (digits >= 0 && digits < CHAR_MAX) format.digits = digits;
    freelocale(user);
    return format;
}
