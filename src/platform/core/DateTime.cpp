/*
 * Converts between tick counts and calendar dates, and between dates and text. Building a date
 * goes through DaysFromCivil and reading one through its inverse, CivilFromDays; both count days
 * from 1970, so kUnixEpochDays shifts them to and from the day count held in the ticks. The time
 * of day is the remainder within a day. Parse checks the fields with ValidParts before it calls
 * FromParts, which does no checking itself.
 */
#include "platform/core/DateTime.h"

#include <cctype>
#include <cstdio>

namespace platform {
namespace {

constexpr int64_t kTicksPerDay = TimeSpan::TicksPerSecond * 86400;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochDays = 719162;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is taken to start in March, which puts the leap day last; January and February
    // belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years too, so yoe stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 the days from 0000-03-01 to
    // 1970-01-01. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
    // 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. For 1970-01-01 doe is 135080, so (135080 -
    // 92 + 3 - 0) / 365 gives 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the following calendar year.
    year = static_cast<int>(y + (month <= 2));
}

bool ValidParts(int y, int mo, int d, int h, int mi, int s) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
        s < 0 || s > 59)
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 1900 has no leap day, 2000 has one.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int maxDay = kDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
    return d <= maxDay;
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                   kUnixEpochDays;
    int64_t t = days * kTicksPerDay;
    t += (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond;
    t += static_cast<int64_t>(millisecond) * 10'000;
    return {t};
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    // The cast drops part of a tick toward zero, so times before 1970 round up.
    return {kUnixEpochDays * kTicksPerDay +
            static_cast<int64_t>(seconds * TimeSpan::TicksPerSecond)};
}

double DateTime::ToUnixSeconds() const {
    return static_cast<double>(ticks - kUnixEpochDays * kTicksPerDay) / TimeSpan::TicksPerSecond;
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay - kUnixEpochDays, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay - kUnixEpochDays, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay - kUnixEpochDays, y, m, d);
    return d;
}

// Day 0 gives 1, Monday; 1970-01-01 is day 719162, and 719163 % 7 = 4, Thursday.
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((ticks / kTicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    // 1 February is 31 days after 1 January, so it gives 32.
    int y = Year();
    return static_cast<int>((Date().ticks - FromParts(y, 1, 1).ticks) / kTicksPerDay) + 1;
}

DateTime DateTime::Date() const {
    return {ticks - ticks % kTicksPerDay};
}

std::string DateTime::ToString() const {
    char buf[40];
    int ms = Millisecond();
    if (ms) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", Year(), Month(), Day(),
                      Hour(), Minute(), Second(), ms);
    } else {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(),
                      Hour(), Minute(), Second());
    }
    return buf;
}

std::optional<DateTime> DateTime::Parse(const std::string& raw) {
    // Trim.
    size_t b = raw.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::nullopt;
    std::string text = raw.substr(b, raw.find_last_not_of(" \t\r\n") - b + 1);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0, n = 0;
    // Sortable and ISO forms: "2026-12-22 23:15:54[.123]", "2026-12-22T23:15:54", "2026-12-22".
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &n) == 3) {
        // n holds the number of characters read, 10 for "2026-12-22"; what is left must be empty
        // or a time.
        std::string rest = text.substr(static_cast<size_t>(n));
        if (!rest.empty()) {
            if (rest[0] != ' ' && rest[0] != 'T') return std::nullopt;
            int m2 = 0;
            if (std::sscanf(rest.c_str() + 1, "%2d:%2d:%2d%n", &h, &mi, &s, &m2) != 3)
                return std::nullopt;
            std::string tail = rest.substr(1 + static_cast<size_t>(m2));
            if (!tail.empty() && tail[0] == '.') {
                int digits = 0;
                size_t i = 1;
                // Digits past the third are read but dropped, and shorter fractions are padded:
                // ".5" becomes 500 and ".1239" becomes 123.
                for (; i < tail.size() && std::isdigit(static_cast<unsigned char>(tail[i])); ++i)
                    if (digits < 3) {
                        ms = ms * 10 + (tail[i] - '0');
                        ++digits;
                    }
                while (digits++ < 3)
                    ms *= 10;
                tail = tail.substr(i);
            }
            // A final Z is accepted without shifting the time; an offset such as "+02:00" is
            // refused.
            if (!tail.empty() && tail != "Z") return std::nullopt;
        }
        if (!ValidParts(y, mo, d, h, mi, s)) return std::nullopt;
        return FromParts(y, mo, d, h, mi, s, ms);
    }
    // en-US general date: "12/22/2026 11:15:54 PM" (also without seconds or without the time).
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d%n", &mo, &d, &y, &n) == 3) {
        std::string rest = text.substr(static_cast<size_t>(n));
        if (!rest.empty()) {
            char ampm[3] = {0};
            int m2 = 0;
            int got =
                std::sscanf(rest.c_str(), " %2d:%2d:%2d %2[AaPpMm]%n", &h, &mi, &s, ampm, &m2);
            // Second try, for a time without seconds such as "11:15 PM"; a time without AM or PM
            // fails both patterns.
            if (got != 4) {
                s = 0;
                m2 = 0;
                got = std::sscanf(rest.c_str(), " %2d:%2d %2[AaPpMm]%n", &h, &mi, ampm, &m2);
                if (got != 3) return std::nullopt;
            }
            if (rest.find_first_not_of(" \t", static_cast<size_t>(m2)) != std::string::npos)
                return std::nullopt;
            char ap = static_cast<char>(std::toupper(static_cast<unsigned char>(ampm[0])));
            if (h < 1 || h > 12 || (ap != 'A' && ap != 'P')) return std::nullopt;
            // 12 AM is hour 0 and 12 PM stays 12; 11 PM becomes 23.
            if (ap == 'A' && h == 12) h = 0;
            if (ap == 'P' && h != 12) h += 12;
        }
        if (!ValidParts(y, mo, d, h, mi, s)) return std::nullopt;
        return FromParts(y, mo, d, h, mi, s);
    }
    return std::nullopt;
}

}  // namespace platform
