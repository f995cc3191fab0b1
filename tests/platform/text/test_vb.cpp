/*
 * Checks the helpers that copy VB behaviour. Val reads the number a text begins with. Int floors.
 * Assignments to Integer, Long and Single round halves to even and raise error 6 outside the
 * type's range. DateSerial rolls months and days over, Format renders dates, numbers and texts,
 * and Rnd repeats under a seed. Each test calls the helpers directly on fixed inputs, except the
 * Val cross-check, whose random decimals come from a fixed-seed generator so any failure repeats.
 * The Rnd test depends on the helpers' shared random state, so Randomize(42) must come before the
 * draws it compares.
 */
#include "platform/os/vb_error.h"
#include "platform/text/vb.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>

// Each case pairs an input text with the double Val must return. Reading stops at the first
// character that cannot continue a number, spaces between digits are skipped (" 1 2 3" gives 123),
// and D works as an exponent letter like E. &H and &O read hex and octal, and &hFFFF comes out as
// -1, so four hex digits are read as a signed 16-bit value. Arabic-Indic digits give 0.
TEST(Val, ReadsTheLeadingNumberAsVbDoes)
{
    const struct { const char* in; double out; } cases[] = {
        {"", 0}, {"abc", 0}, {"12abc", 12}, {" 1 2 3", 123}, {"-3.5", -3.5}, {".5", 0.5},
        {"1.2.3", 1.2}, {"2e3", 2000}, {"1.5D2", 150}, {"4e", 4}, {"&HFF", 255}, {"&hFFFF", -1},
        {"&O17", 15}, {"+7", 7}, {"-", 0}, {"8時間", 8}, {"0", 0}, {"007", 7}, {"123456789012345", 123456789012345.0},
        {"1234567890123456", 1234567890123456.0}, {"12 ", 12}, {"١٢", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.in)), c.out) << c.in;
}

// Plain decimals take a shorter way; a trailing space sends the same number the general way, and
// both must give the same double to the last bit.
TEST(Val, PlainDecimalsReadAsTheGeneralWayReadsThem)
{
    // A fixed seed makes the 20000 strings the same on every run, so a failure printed with its
    // string can be repeated.
    std::mt19937_64 random(11);
    for (int n = 0; n < 20000; ++n) {
        // Between 1 and 15 digits, so the digits alone stay below 2^53 and form an exact integer
        // in a double.
        const int digits = int(random() % 15) + 1;
        QString s = random() % 2 ? QStringLiteral("-") : QString();
        // dot ranges over 0..digits. The value digits never equals i in the loop, so that string
        // has no point, and 0 gives a leading point as in ".5".
        const int dot = int(random() % (digits + 1));
        for (int i = 0; i < digits; ++i) {
            if (i == dot)
                s += QLatin1Char('.');
            s += QChar(u'0' + int(random() % 10));
        }
        // The appended space is what sends the same text the general way; Val ignores a trailing
        // space, as the "12 " case above shows.
        const double fast = Val(s), general = Val(s + QLatin1Char(' '));
        // Comparing bytes rather than doubles also tells -0.0 from 0.0, so a text like "-0" must
        // give the same signed zero both ways.
        EXPECT_EQ(std::memcmp(&fast, &general, sizeof fast), 0) << qPrintable(s);
    }
}

TEST(Int, FloorsTowardsMinusInfinity)
{
    EXPECT_EQ(Int(1.5), 1);
    // Flooring, not truncation: -1.5 gives -2 where cutting toward zero would give -1.
    EXPECT_EQ(Int(-1.5), -2);
    EXPECT_EQ(Int(-2.0), -2);
}

// An assignment to a typed variable: halves to the even neighbour, and error 6 exactly where the
// rounded value leaves the type's range (a Single's being the largest finite float).
TEST(NumberTypes, AssignmentsRoundAndOverflowAtTheTypesEdge)
{
    // The largest finite float, widened to double without loss, is the Single's edge: 3.4028e38
    // lies below it and 3.40283e38 above.
    const double singleMax = double(std::numeric_limits<float>::max());
    // Each case names a type, a value and whether the rounded value fits. For example, 32767.5
    // rounds to the even 32768 and overflows, while -32768.5 rounds to -32768 and fits. NaN fits
    // no type.
    struct Case {
        NumberType type;
        double value;
        bool fits;
    } cases[] = {
        {NumberType::Integer, 32767.0, true},      {NumberType::Integer, 32767.5, false},
        {NumberType::Integer, 32767.4, true},      {NumberType::Integer, -32768.5, true},
        {NumberType::Integer, -32768.6, false},    {NumberType::Integer, 1e39, false},
        {NumberType::Long, 2147483647.0, true},    {NumberType::Long, 2147483647.5, false},
        {NumberType::Long, -2147483648.5, true},   {NumberType::Long, -2147483649.0, false},
        {NumberType::Single, singleMax, true},     {NumberType::Single, -singleMax, true},
        {NumberType::Single, 3.4028e38, true},     {NumberType::Single, 3.40283e38, false},
        {NumberType::Single, -1e308, false},       {NumberType::Integer, std::nan(""), false},
        {NumberType::Single, std::nan(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << typeName(c.type).toStdString() << ' ' << c.value);
        EXPECT_EQ(fitsIn(c.type, c.value), c.fits);
        // Performs the assignment for the case's type and widens the result to double, so the
        // three branches share one return type; Single falls out of the switch to the last return.
        const auto assign = [&c] {
            switch (c.type) {
            case NumberType::Integer: return double(toInteger(c.value));
            case NumberType::Long: return double(toLong(c.value));
            case NumberType::Single: break;
            }
            return double(toSingle(c.value));
        };
        if (c.fits) {
            EXPECT_NO_THROW(assign());
        } else {
            // A value that does not fit must throw VbError number 6. Returning normally is
            // recorded as a failure, and any other exception escapes and fails the test.
            try {
                assign();
                ADD_FAILURE() << "no overflow";
            } catch (const VbError& e) {
                EXPECT_EQ(e.number, 6);
            }
        }
    }
}

// The value an Integer or a Long takes: the nearest whole number, a half to the even one (not
// truncated, not away from zero), up to the type's last values.
TEST(NumberTypes, IntegerAndLongTakeTheNearestWholeNumberHalvesToEven)
{
    // Both Integer and Long can hold every expected value here, so each case is checked with both
    // conversions. 0.49999999999999994, the largest double below 0.5, must give 0.
    const struct {
        double value;
        double whole;
    } cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},   {-0.5, 0},  {-1.5, -2}, {-2.5, -2},
        {-3.5, -4}, {2.4, 2},   {2.6, 3},   {-2.4, -2}, {-2.6, -3}, {0.49999999999999994, 0},
        {32766.5, 32766}, {32767.4, 32767}, {-32768.5, -32768}, {-32767.5, -32768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toInteger(c.value), c.whole) << c.value;
        EXPECT_EQ(toLong(c.value), c.whole) << c.value;
    }
    // Values only a Long holds, plus its edges: 2147483646.5 stays at the even 2147483646, and
    // -2147483647.5 goes to the even -2147483648, the lowest Long.
    const struct {
        double value;
        qint32 whole;
    } longCases[] = {
        {2147483646.5, 2147483646}, {2147483647.4, 2147483647}, {-2147483648.5, -2147483648LL},
        {-2147483647.5, -2147483648LL}, {40000.5, 40000}, {-40001.5, -40002},
    };
    // std::fixed prints the value without an exponent, so the .5 shows in a failure message.
    for (const auto& c : longCases)
        EXPECT_EQ(toLong(c.value), c.whole) << std::fixed << c.value;
}

TEST(DateSerial, RollsMonthsAndDaysOver)
{
    // Month 13 is January of the next year. Day 0 is the last day of the month before, so it
    // follows leap years, as the next two lines show.
    EXPECT_EQ(DateSerial(2024, 13, 1), QDate(2025, 1, 1));
    EXPECT_EQ(DateSerial(2024, 3, 0), QDate(2024, 2, 29));
    EXPECT_EQ(DateSerial(2023, 3, 0), QDate(2023, 2, 28));
    EXPECT_EQ(DateSerial(2024, 0, 15), QDate(2023, 12, 15));
    // A month of -11 counts back from the year's start: 12 + (-11) = 1, January of the year
    // before.
    EXPECT_EQ(DateSerial(2024, -11, 1), QDate(2023, 1, 1));
    EXPECT_EQ(DateSerial(2024, 1, 32), QDate(2024, 2, 1));
    EXPECT_EQ(DateSerial(2024, 12 + 1, 21 - 1), QDate(2025, 1, 20));
}

TEST(Format, DatesAndTimes)
{
    const QDateTime t(QDate(2026, 3, 7), QTime(9, 5, 4));
    // mm right after hh means minutes, the same as nn; elsewhere m and mm are the month.
    EXPECT_EQ(Format(t, QStringLiteral("yyyy/mm/dd hh:nn:ss")), QStringLiteral("2026/03/07 09:05:04"));
    EXPECT_EQ(Format(t, QStringLiteral("hh:mm:ss")), QStringLiteral("09:05:04"));
    EXPECT_EQ(Format(t, QStringLiteral("nn:ss")), QStringLiteral("05:04"));
    EXPECT_EQ(Format(t.date(), QStringLiteral("m/d")), QStringLiteral("3/7"));
    EXPECT_EQ(Format(t.date(), QStringLiteral("m月d日")), QStringLiteral("3月7日"));
    // aaa and aaaa give the short and long Japanese weekday names.
    EXPECT_EQ(Format(t.date(), QStringLiteral("aaa")), QStringLiteral("土"));
    EXPECT_EQ(Format(QDate(2026, 3, 8), QStringLiteral("aaaa")), QStringLiteral("日曜日"));
}

TEST(Format, NumbersAndTexts)
{
    // Format rounds halves away from zero (2.5 to 3, -2.5 to -3), unlike the Integer assignment
    // above, which rounds them to even.
    EXPECT_EQ(Format(2.5, QStringLiteral("0")), QStringLiteral("3"));
    EXPECT_EQ(Format(-2.5, QStringLiteral("0")), QStringLiteral("-3"));
    EXPECT_EQ(Format(12.34, QStringLiteral("0.0")), QStringLiteral("12.3"));
    EXPECT_EQ(Format(1.2345, QStringLiteral("0.000")), QStringLiteral("1.235"));
    // 0 places are always shown and # places only when needed: 2.0 keeps one zero, 2.12346 rounds
    // to four places, and 2.12 shows trailing zeros dropped.
    EXPECT_EQ(Format(2.0, QStringLiteral("0.0###")), QStringLiteral("2.0"));
    EXPECT_EQ(Format(2.12346, QStringLiteral("0.0###")), QStringLiteral("2.1235"));
    EXPECT_EQ(Format(2.1200, QStringLiteral("0.0###")), QStringLiteral("2.12"));
    // % multiplies by 100 before rounding, so 0.975 becomes 97.5 and then 98.
    EXPECT_EQ(Format(0.975, QStringLiteral("0%")), QStringLiteral("98%"));
    EXPECT_EQ(Format(1.0, QStringLiteral("0%")), QStringLiteral("100%"));
    // With only # places, a value that rounds to 0 gives empty text.
    EXPECT_EQ(Format(0.4, QStringLiteral("#")), QString());
    EXPECT_EQ(Format(1234567.0, QStringLiteral("#,##0")), QStringLiteral("1,234,567"));
    EXPECT_EQ(Format(999.0, QStringLiteral("#,##0")), QStringLiteral("999"));
    // @ places right-align the text in five columns, and a longer text is shown whole.
    EXPECT_EQ(Format(QStringLiteral("12"), QStringLiteral("@@@@@")), QStringLiteral("   12"));
    EXPECT_EQ(Format(QStringLiteral("123456"), QStringLiteral("@@@@@")), QStringLiteral("123456"));
}

TEST(Rnd, SeededSequencesRepeatAndRandomizeDoesNotReset)
{
    // The same seed must restart the same sequence, so the two draws after the second
    // Randomize(42) repeat a and b.
    Randomize(42);
    const double a = Rnd(), b = Rnd();
    Randomize(42);
    EXPECT_EQ(Rnd(), a);
    EXPECT_EQ(Rnd(), b);
    // Randomize in a tight loop must still give different numbers each time.
    std::set<double> seen;
    for (int i = 0; i < 100; ++i) {
        Randomize();
        const double r = Rnd();
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
        seen.insert(r);
    }
    // All 100 values after unseeded Randomize calls in a tight loop must differ, so each reseed
    // must differ even when the calls come close together.
    EXPECT_EQ(seen.size(), 100u);
}
