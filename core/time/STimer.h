#pragma once
#include "core/text/SString.h"

// A duration (days down to milliseconds) and a calendar date and time, each
// formatted through a pattern of letters. Callers fill the date fields directly.
class STimer {
public:
    STimer();
    virtual ~STimer() = default;

    // Duration. Letters of FormatDuration: D days; h hours, m minutes, s seconds
    // (2h, 2m, 2s with two digits); x tenths; y hundredths (2y two digits);
    // z milliseconds (3z three digits). They are replaced wherever they stand.
    void SetDuration(int totalMilliseconds);
    // Replaces the letters of the duration in text, in place; null is left alone.
    void FormatDuration(SString* text) const;

    // Date and time. FormatDate knows the duration letters for the time fields,
    // and Y year, M month, D day, W weekday number, H hour on the 12-hour clock
    // (2Y, 2M, 2D, 2H with two digits), $M and $W the names of the month and the
    // weekday in the interface language, a "am"/"pm" and A "AM"/"PM".
    void SetDateToNow();
    SString FormatDate(const char* pattern = "2Y2M2D2h2m2s3z") const;
    // 0 for Sunday to 6 for Saturday; -1 for an invalid date or a year before 21.
    int GetWeekday(int year, int month, int day) const;

    int durationMilliseconds = 0;
    int durationSeconds = 0;
    int durationMinutes = 0;
    int durationHours = 0;
    int durationDays = 0;

    int milliseconds = 0;
    int second = 0;
    int minute = 0;
    int hour = 0;
    int day = 1;
    int month = 1;
    int year = 0;

private:
    // Weekday of the first of each month, twelve digits a year, for the 28 years
    // after which the calendar repeats between 1901 and 2099.
    SString m_weekdayTable;
};
