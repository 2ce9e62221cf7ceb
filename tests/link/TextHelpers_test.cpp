/*
 * Table-driven checks of the link's text helpers and its move clock. Each case calls one helper
 * and compares the result, and an optional with no value stands for a refusal. The formatting
 * cases cover text that fits its width, text that is too wide, and values that are negative. The
 * clock cases start the timer at one second of the day, check it at another, and read the flag it
 * sets in LinkState.
 */
#include "link/LinkState.h"
#include "link/MoveClock.h"
#include "link/TextHelpers.h"

#include <gtest/gtest.h>

using namespace rer;

TEST(PadRight, RightAlignsOrRefuses) {
    struct Case {
        const char* text;
        int width;
        const char* want; // nullptr = refused (-1)
    } cases[] = {
        {"ABC", 5, "  ABC"}, {"ABC", 3, "ABC"}, {"ABC", 2, nullptr}, {"", 3, "   "},
        {"0", 7, "      0"}, {"0.000", 7, "  0.000"}, {"", 0, ""},
    };
    // "ABC" in width 2 is refused because 3 characters exceed 2. Empty text in width 0 gives empty
    // text, not a refusal.
    for (const Case& c : cases) {
        const auto got = PadRight(QString::fromLatin1(c.text), c.width);
        if (!c.want) {
            EXPECT_FALSE(got.has_value()) << c.text << " / " << c.width;
        } else {
            ASSERT_TRUE(got.has_value()) << c.text << " / " << c.width;
            EXPECT_EQ(*got, QString::fromLatin1(c.want)) << c.text << " / " << c.width;
        }
    }
}

TEST(HexText, FixedWidthUpperCaseOrX) {
    struct Case {
        int32_t value;
        int width;
        const char* want;
    } cases[] = {
        {26, 3, "01A"}, {4096, 3, "X"}, {0, 3, "000"}, {399, 3, "18F"}, {255, 2, "FF"},
        {256, 2, "X"},  {15, 1, "F"},   {16, 1, "X"},  {-1, 3, "X"},   {0xFFFFF, 5, "FFFFF"},
    };
    // 255 fits width 2 as "FF", but 256 needs three digits and gives "X". A negative value also
    // gives "X".
    for (const Case& c : cases)
        EXPECT_EQ(HexText(c.value, c.width), QString::fromLatin1(c.want)) << c.value << " / " << c.width;
}

TEST(HexValue, DigitsOnly) {
    EXPECT_EQ(HexValue(QStringLiteral("0E")), 14);
    // HexValue accepts lower case ("00e" is 14), unlike WireHex below. Empty text, a non-hex
    // digit, a carriage return and a sign are refused.
    EXPECT_EQ(HexValue(QStringLiteral("00e")), 14);
    EXPECT_EQ(HexValue(QStringLiteral("1B")), 27);
    EXPECT_FALSE(HexValue(QString()).has_value());
    EXPECT_FALSE(HexValue(QStringLiteral("1G")).has_value());
    EXPECT_FALSE(HexValue(QStringLiteral("\r")).has_value());
    EXPECT_FALSE(HexValue(QStringLiteral("-1")).has_value());
}

// A field of a reply: its own width, upper-case hexadecimal digits only;
// a garbled digit, a lower-case one or a reply too short is no value.
TEST(WireHex, TheFieldOrNothing) {
    // at is a zero-based offset into the reply. In "0RP01A93101234", offset 6 width 1 is '9', and
    // offset 9 width 5 reads "01234".
    struct Case {
        const char* reply;
        int at, width;
        int want; // -1 = no value
    } cases[] = {
        {"0RP01A93101234", 6, 1, 9},       {"0RP01A93101234", 9, 5, 0x01234},
        {"0RD0FFFFFF", 4, 6, 0xFFFFFF},    {"0RO3F0010", 3, 6, 0x3F0010},
        {"0RO3G0010", 4, 1, -1},           {"0RO3f0010", 4, 1, -1},
        {"0RO3F0010", 3, 7, -1},           {"0RO3F0010", 9, 1, -1},
        {"0RG0100A 18", 8, 3, -1},         {"0RG0100A018", 8, 3, 0x018},
        {"0RM1-", 4, 1, -1},               {"0RM1:", 4, 1, -1},
        {"0RP001\r", 6, 1, -1},           {"0RD0", 0, 0, -1},
        {"0RD0", -1, 2, -1},               {"0RD0FFFFFFFF", 4, 8, -1},
    };
    for (const Case& c : cases) {
        const std::optional<int> got = WireHex(QString::fromLatin1(c.reply), c.at, c.width);
        // A field that runs past the end, such as offset 3 width 7 in a 9-character reply, gives
        // no value, as does a width of 0 or a negative offset.
        if (c.want < 0) {
            EXPECT_FALSE(got.has_value()) << c.reply << " @" << c.at << "/" << c.width;
        } else {
            EXPECT_EQ(got, c.want) << c.reply << " @" << c.at << "/" << c.width;
        }
    }
    // Only the ASCII digits and the upper-case letters A to F pass.
    EXPECT_TRUE(IsWireHex(u"0123456789ABCDEF"));
    EXPECT_FALSE(IsWireHex(u"0123456789abcdef"));
    EXPECT_FALSE(IsWireHex(u"\uFF10")); // a full-width digit
}

TEST(MoveClock, ElapsedAndMidnightWrap) {
    struct Case {
        double start, now, limit;
        bool flag;
    } cases[] = {
        {86390, 5, 14, true},      // 86399 - 86390 + 5 = 14 seconds over midnight
        {86390, 5, 14.5, false},
        {100, 104.9, 5, false},    // the first tick at or after 5.0 s sets it
        {100, 105.0, 5, true},
        {100, 100, 0, true},
        {0, 86398, 60, true},
    };
    // 100 to 104.9 is 4.9 s, under 5, so the flag stays clear. 0 to 86398 is 86398 s, over 60, so
    // it is set. An elapsed time of 0 meets a limit of 0.
    for (const Case& c : cases) {
        LinkState l;
        StartMoveTimer(l, c.start);
        EXPECT_FALSE(l.MoveTimeoutFlag);
        // The arguments are the limit first, then the current second of the day.
        CheckMoveTimer(l, c.limit, c.now);
        EXPECT_EQ(l.MoveTimeoutFlag, c.flag) << c.start << " -> " << c.now << " limit " << c.limit;
    }
    EXPECT_DOUBLE_EQ(MoveElapsed(86390, 5), 14);
}

// Once set, the flag survives a later check at 11 s, which is only 1 s after the start. Only a
// restart of the timer clears it, and MoveEnd is false after that restart.
TEST(MoveClock, FlagIsNeverClearedByTheCheck) {
    LinkState l;
    StartMoveTimer(l, 10);
    CheckMoveTimer(l, 5, 20);
    CheckMoveTimer(l, 5, 11);
    EXPECT_TRUE(l.MoveTimeoutFlag);
    StartMoveTimer(l, 11);
    EXPECT_FALSE(l.MoveTimeoutFlag);
    EXPECT_FALSE(l.MoveEnd);
}
