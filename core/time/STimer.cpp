/*
 * Splits a millisecond count into days down to milliseconds, holds a calendar date and time, and
 * writes either one by replacing letter groups in a pattern. SetDuration fills the fields that
 * FormatDuration reads; SetDateToNow or the caller fills those of FormatDate. Both formatters hand
 * tables of groups and values to ReplaceFields, and the order of the tables and passes decides the
 * result. Weekdays come from a table lookup, not from the system.
 */
#include "core/time/STimer.h"

#include <algorithm>

#include "core/text/STextState.h"
#include "core/time/Clock.h"
#include "platform/LocalTime.h"

namespace {

// Row r holds the years y with (y - 21) mod 28 = r, starting with 2009.
constexpr const char* WeekdayTable = "400351362402511462403513622503514624034025036146"
                                     "255136140250366240251361400351362402512503514624"
                                     "033614625035144025036146255136140250360351362402"
                                     "511462403513622503514624033614625035145136140250"
                                     "366240251361400351362402511462403513623614625035"
                                     "144025036146255136140250366240251361401462403513"
                                     "622503514624033614625035144025036146256240251361";
constexpr int kTableYears = 28;
constexpr int kFirstTableYear = 21;

// Stand-ins for the names while the letters are replaced, so that the letters
// inside a name are left alone.
constexpr const char* MonthNameMark = "\x01";
constexpr const char* WeekdayNameMark = "\x02";

// One pattern group and its value; digits 0 is the plain decimal number.
struct FIELD {
    const char* group;
    int value;
    int digits;
};

SString FieldText(const FIELD& field) {
    switch (field.digits) {
    case 2:
        return FormatNumber2(field.value);
    case 3:
        return FormatNumber3(field.value);
    default:
        return SString(field.value);
    }
}

// Works through the fields in array order, each pass scanning the text the previous one left. A
// two-character group must therefore stand before its single letter: with "h" first, "2h" would
// turn into a 2 followed by the hours.
template <size_t N> void ReplaceFields(SString& text, const FIELD (&fields)[N]) {
    for (const FIELD& field : fields)
        text.Replace(field.group, FieldText(field).GetText(), /*wholeWord=*/false);
}

int Hour12(int hour) {
    if (hour == 0) return 12;
    return hour > 12 ? hour - 12 : hour;
}

const SLOCALE& CurrentLocale() {
    return TextState->GetCurrentLocale();
}

} // namespace

STimer::STimer() : m_weekdayTable(WeekdayTable) {}

// Carries the excess upwards unit by unit: 90061001 ms becomes 1 day, 1 hour, 1 minute, 1 second
// and 1 ms. A negative count passes none of the thresholds and ends as zero in every field.
void STimer::SetDuration(int totalMilliseconds) {
    int seconds = 0;
    if (totalMilliseconds >= 1000) {
        seconds = totalMilliseconds / 1000;
        totalMilliseconds %= 1000;
    }
    int minutes = 0;
    if (seconds >= 60) {
        minutes = seconds / 60;
        seconds %= 60;
    }
    int hours = 0;
    if (minutes >= 60) {
        hours = minutes / 60;
        minutes %= 60;
    }
    int days = 0;
    if (hours >= 24) {
        days = hours / 24;
        hours %= 24;
    }
    durationMilliseconds = std::max(totalMilliseconds, 0);
    durationSeconds = std::max(seconds, 0);
    durationMinutes = std::max(minutes, 0);
    durationHours = std::max(hours, 0);
    durationDays = std::max(days, 0);
}

void STimer::FormatDuration(SString* text) const {
    if (!text) return;
    // For 65432 ms the pattern "2m:2s.3z" gives "01:05.432"; x would give 4 and y 43.
    const FIELD fields[] = {
        {"D", durationDays, 0},
        {"2h", durationHours, 2},
        {"h", durationHours, 0},
        {"2m", durationMinutes, 2},
        {"m", durationMinutes, 0},
        {"2s", durationSeconds, 2},
        {"s", durationSeconds, 0},
        {"x", durationMilliseconds / 100, 0},
        {"2y", durationMilliseconds / 10, 2},
        {"y", durationMilliseconds / 10, 0},
        {"3z", durationMilliseconds, 3},
        {"z", durationMilliseconds, 0},
    };
    ReplaceFields(*text, fields);
}

void STimer::SetDateToNow() {
    platform::LocalDateTime now = platform::GetLocalDateTimeNow();
    milliseconds = now.milliseconds;
    second = now.second;
    minute = now.minute;
    hour = now.hour;
    day = now.day;
    month = now.month;
    year = now.year;
}

SString STimer::FormatDate(const char* pattern) const {
    SString text(pattern ? pattern : "");
    int weekday = GetWeekday(year, month, day);
    const FIELD years[] = {{"2Y", year, 2}, {"Y", year, 0}};
    ReplaceFields(text, years);
    // Has to precede the month fields, whose "M" would otherwise turn "$M" into a dollar sign and
    // a number. "$W" is set aside before "W" for the same reason.
    text.Replace("$M", MonthNameMark, /*wholeWord=*/false);
    const FIELD months[] = {{"2M", month, 2}, {"M", month, 0}};
    ReplaceFields(text, months);
    text.Replace("$W", WeekdayNameMark, /*wholeWord=*/false);
    const FIELD fields[] = {
        {"W", weekday, 0},
        {"2D", day, 2},
        {"D", day, 0},
        {"2H", Hour12(hour), 2},
        {"H", Hour12(hour), 0},
        {"2h", hour, 2},
        {"h", hour, 0},
        {"2m", minute, 2},
        {"m", minute, 0},
        {"2s", second, 2},
        {"s", second, 0},
        {"x", milliseconds / 100, 0},
        {"2y", milliseconds / 10, 2},
        {"y", milliseconds / 10, 0},
        {"3z", milliseconds, 3},
        {"z", milliseconds, 0},
    };
    ReplaceFields(text, fields);
    // Comes after the minute and month passes, which would otherwise replace the m of "am" or the
    // M of "AM".
    text.Replace("a", hour < 12 ? "am" : "pm", /*wholeWord=*/false);
    text.Replace("A", hour < 12 ? "AM" : "PM", /*wholeWord=*/false);
    // The locale is fetched on each call, even for a pattern without names, so TextState must be
    // ready before the first FormatDate.
    const SLOCALE& locale = CurrentLocale();
    text.Replace(MonthNameMark, month >= 1 && month <= 12 ? locale.months[month - 1] : "",
                 /*wholeWord=*/false);
    // An invalid date has weekday -1: its name becomes empty, while the plain "W" group shows -1.
    text.Replace(WeekdayNameMark, weekday >= 0 ? locale.weekdays[weekday] : "",
                 /*wholeWord=*/false);
    return text;
}

// The checks keep the index within 1 to 336, the 28 rows of twelve digits; a year below 21 could
// give a negative remainder and an index before the table. For 4 July 2013 the row is 1992 % 28 =
// 4 and the index 7 + 48 = 55. The digit there is 1, a Monday, and (1 + 4 - 1) % 7 = 4, a
// Thursday.
int STimer::GetWeekday(int year, int month, int day) const {
    if (day < 1 || day > 31 || month < 1 || month > 12) return -1;
    if (day > GetDaysInMonth(year, month)) return -1;
    if (year < kFirstTableYear) return -1;
    int index = month + 12 * ((year - kFirstTableYear) % kTableYears);
    int first = m_weekdayTable.GetText()[index - 1] - '0';
    return (first + day - 1) % 7;
}
