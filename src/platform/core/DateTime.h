#pragma once
// A calendar date and time of day, counted in 100-nanosecond ticks from 0001-01-01 00:00,
// the usual managed-runtime representation, so that stored dates keep their meaning and
// "the smallest date-time" exists.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct TimeSpan {
    int64_t ticks = 0;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * TicksPerSecond)}; }
    static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60); }
    static TimeSpan FromHours(double h) { return FromSeconds(h * 3600); }
    static TimeSpan FromDays(double d) { return FromSeconds(d * 86400); }
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalMinutes() const { return TotalSeconds() / 60; }
    double TotalHours() const { return TotalSeconds() / 3600; }
    double TotalDays() const { return TotalSeconds() / 86400; }
    int Days() const { return static_cast<int>(ticks / (TicksPerSecond * 86400)); }
    int Hours() const { return static_cast<int>(ticks / (TicksPerSecond * 3600) % 24); }
    int Minutes() const { return static_cast<int>(ticks / (TicksPerSecond * 60) % 60); }
    int Seconds() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
    auto operator<=>(const TimeSpan&) const = default;
};

struct DateTime {
    int64_t ticks = 0;

    static DateTime MinValue() { return {0}; }
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int millisecond = 0);
    // Seconds since 1970-01-01 00:00 (of the same clock: local or UTC).
    static DateTime FromUnixSeconds(double seconds);
    double ToUnixSeconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks / (TimeSpan::TicksPerSecond * 3600) % 24); }
    int Minute() const { return static_cast<int>(ticks / (TimeSpan::TicksPerSecond * 60) % 60); }
    int Second() const { return static_cast<int>(ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks / 10'000 % 1000); }
    int DayOfWeek() const;  // 0 = Sunday
    int DayOfYear() const;
    DateTime Date() const;  // midnight of the same day

    DateTime AddTicks(int64_t t) const { return {ticks + t}; }
    DateTime AddSeconds(double s) const { return {ticks + TimeSpan::FromSeconds(s).ticks}; }
    DateTime AddMinutes(double m) const { return AddSeconds(m * 60); }
    DateTime AddHours(double h) const { return AddSeconds(h * 3600); }
    DateTime AddDays(double d) const { return AddSeconds(d * 86400); }
    DateTime operator+(TimeSpan span) const { return {ticks + span.ticks}; }
    DateTime operator-(TimeSpan span) const { return {ticks - span.ticks}; }
    TimeSpan operator-(DateTime other) const { return {ticks - other.ticks}; }
    auto operator<=>(const DateTime&) const = default;

    // "2026-12-22 23:15:54" (sortable, with milliseconds only when there are any).
    std::string ToString() const;
    // Reads the form ToString writes, ISO 8601 ("2026-12-22T23:15:54"), and the en-US
    // general date form ("12/22/2026 11:15:54 PM"). Anything else gives nullopt.
    static std::optional<DateTime> Parse(const std::string& text);
};

}  // namespace platform
