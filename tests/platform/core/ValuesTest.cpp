/*
 * Checks plain values that need no running engine: dates, random numbers, rotations and matrices.
 * Parsed dates are compared with ones built from their parts, and the maths is mostly checked by
 * going there and back. The random generator is shared static state, so its test seeds it before
 * relying on a sequence.
 */
#include <gtest/gtest.h>

#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

using namespace platform;

TEST(DateTimeTest, ParsesTheFormsTheStoreMeets) {
    struct Case {
        const char* text;
        int y, mo, d, h, mi, s;
    };
    // On the 12-hour clock 12 AM is hour 0 and 12 PM stays 12, while 11 PM becomes 23. A date
    // alone means midnight.
    const Case ok[] = {
        {"2026-12-22 23:15:54", 2026, 12, 22, 23, 15, 54},
        {"2026-12-22T23:15:54", 2026, 12, 22, 23, 15, 54},
        {"2026-12-22", 2026, 12, 22, 0, 0, 0},
        {"12/22/2026 11:15:54 PM", 2026, 12, 22, 23, 15, 54},
        {"1/2/2027 12:05:00 AM", 2027, 1, 2, 0, 5, 0},
        {"1/2/2027 12:05:00 PM", 2027, 1, 2, 12, 5, 0},
        {"2/29/2028", 2028, 2, 29, 0, 0, 0},
    };
    for (const Case& c : ok) {
        auto t = DateTime::Parse(c.text);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(*t, DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.text;
    }
    // 2027 is no leap year, so its 29 February fails where that of 2028 passes. Hour 13 cannot go
    // with PM, and text left over after a valid date is refused.
    for (const char* bad : {"", "yesterday", "2026-13-01 00:00:00", "2/29/2027",
                            "12/22/2026 13:00:00 PM", "2026-12-22 23:15:54 trailing", "0001-00-01"})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST(DateTimeTest, WrittenFormReadsBackAndCalendarFieldsAreRight) {
    DateTime t = DateTime::FromParts(2026, 12, 22, 23, 15, 54);
    EXPECT_EQ(t.ToString(), "2026-12-22 23:15:54");
    EXPECT_EQ(DateTime::Parse(t.ToString()), t);
    EXPECT_EQ(t.DayOfWeek(), 2);  // a Tuesday
    // Ten days from 22 December pass the 31st and land on 1 January, so both day and year must
    // carry.
    EXPECT_EQ(t.AddDays(10).Year(), 2027);
    EXPECT_EQ(t.AddDays(10).Day(), 1);
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime::FromParts(1970, 1, 1));
    EXPECT_EQ(DateTime::MinValue().Year(), 1);
    EXPECT_EQ((t.AddHours(1) - t).TotalMinutes(), 60.0);
}

TEST(RandomTest, RangesKeepTheirEndsAndSeedsRepeat) {
    Random::InitState(7);
    bool sawMin = false, sawMaxMinusOne = false;
    // The integer range leaves out its upper end and the float range may include it. With 2000
    // draws over five values, missing 0 or 4 is practically impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        sawMin |= v == 0;
        sawMaxMinusOne |= v == 4;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty integer range gives back its lower end.
    EXPECT_EQ(Random::Range(3, 3), 3);
    Random::InitState(42);
    int a = Random::Range(0, 1000000);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(MathTest, EulerAnglesRoundTripAndLookRotationFaces) {
    // These angles are already in the form eulerAngles() returns, so 270 must not come back as
    // -90. Each x stays short of 90, where y and z would no longer be distinct.
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{45, 0, 315}}) {
        Vec3 back = Quat::Euler(e).eulerAngles();
        EXPECT_NEAR(back.x, e.x, 1e-3);
        EXPECT_NEAR(back.y, e.y, 1e-3);
        EXPECT_NEAR(back.z, e.z, 1e-3);
    }
    Quat q = Quat::LookRotation({1, 0, 0});
    Vec3 f = q * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(Quat::Euler(0, 90, 0).eulerAngles().y, 90, 1e-3);
    // (4, 5, 6) is scaled to (8, 10, 12), turned to (12, 10, -8) and shifted to (13, 12, -5), and
    // the inverse has to undo all three.
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
    Vec3 p = m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6}));
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.z, 6, 1e-4);
}
