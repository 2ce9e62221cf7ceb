#include "files/DataCodec.h"
#include "files/Decimal.h"
#include "files/Value.h"
#include "testsupport/NumericLocale.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

using namespace rer;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
// The number rules are the same under the C locale and under one whose
// decimal mark is a comma.
constexpr const char* kLocales[] = {"C", test::kCommaLocale};
} // namespace

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
    struct Case { const char* text; double value; bool has; };
    const Case cases[] = {
        {"12", 12, true},       {"  12.5 ", 12.5, true}, {"-3", -3, true},
        {"1 2", 12, true},      {"12abc", 12, true},     {"abc", 0, false},
        {"", 0, false},         {".5", 0.5, true},       {"1e3", 1000, true},
        {"1e", 1, true},        {"+7.", 7, true},        {"-", 0, false},
        {"1,5", 1, true},       {"１２", 0, false},
        // Beyond a double: an infinity of its sign, outside every range;
        // "inf" and "nan" are letters.
        {"1e999", kInf, true},  {"-1e999 mm", -kInf, true}, {"99999e99999", kInf, true},
        {"inf", 0, false},      {"nan", 0, false},       {"-inf", 0, false},
        {"1e-999", 0, true},    {"+1e999", kInf, true},  {"0.001e400", kInf, true},
        {"1000e-330", 0, true}, {"-1e-999", 0, true},
        // "." is the decimal point whatever the locale; a comma ends the number.
        {"12,5", 12, true},     {"0.015", 0.015, true},  {"12.495", 12.495, true},
    };
    for (const char* locale : kLocales) {
        test::ScopedLocale in(locale);
        ASSERT_TRUE(in.ok()) << locale << ": " << test::kLocaleMissing;
        for (const auto& c : cases) {
            const QString t = QString::fromUtf8(c.text);
            EXPECT_EQ(LeadingNumber(t), c.value) << c.text << " under " << locale;
            EXPECT_EQ(HasLeadingNumber(t), c.has) << c.text << " under " << locale;
            EXPECT_EQ(Value::text(t).toNumber(), c.value) << c.text << " under " << locale;
        }
    }
}

TEST(Decimal, RoundsTheDecimalValueNotTheBinaryOne) {
    struct Case { double x; int decimals; HalfRule rule; double want; };
    const Case cases[] = {
        {1.005 / 4 * 400, 0, HalfRule::ToEven, 100},      // 100.5 exactly as typed
        {1.005 / 4 * 400, 0, HalfRule::AwayFromZero, 101},
        {0.0075, 3, HalfRule::AwayFromZero, 0.008},
        {0.0225 / 6 * 400, 0, HalfRule::ToEven, 2},
        {0.0375 / 6 * 400, 0, HalfRule::ToEven, 2},
        {0.0075 / 6 * 400, 0, HalfRule::ToEven, 0},
        {-2.5, 0, HalfRule::AwayFromZero, -3},
        {-2.5, 0, HalfRule::ToEven, -2},
        {2.5, 0, HalfRule::Up, 3},
        {2.5, 0, HalfRule::Down, 2},
        {6666.666666666, 1, HalfRule::AwayFromZero, 6666.7},
    };
    for (const char* locale : kLocales) {
        test::ScopedLocale in(locale);
        ASSERT_TRUE(in.ok()) << locale << ": " << test::kLocaleMissing;
        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ(RoundDecimal(c.x, c.decimals, c.rule), c.want) << c.x << " under " << locale;
        EXPECT_EQ(Decimal12(0.1 + 0.2), 0.3) << locale;
        EXPECT_EQ(Decimal12(12.495000000000001), 12.495) << locale;
        EXPECT_EQ(FormatFixed(0.0075, 3), QStringLiteral("0.008"));
        EXPECT_EQ(FormatFixed(66.6666667, 3), QStringLiteral("66.667"));
        EXPECT_EQ(FormatFixed(-0.0001, 3), QStringLiteral("0.000"));
        EXPECT_EQ(ShortestText(66.667), QStringLiteral("66.667"));
        EXPECT_EQ(ShortestText(40), QStringLiteral("40"));
        EXPECT_EQ(ShortestText(1e6), QStringLiteral("1000000"));
        EXPECT_EQ(ShortestText(0.015), QStringLiteral("0.015"));
    }
}

namespace {
QByteArray sjis(const QString& s) {
    QByteArray b;
    EXPECT_TRUE(EncodeShiftJis(s, b));
    return b;
}
void writeBytes(const QString& path, const QByteArray& b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}
} // namespace

TEST(DataCodec, ReadsItemsAcrossRecords) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("a.lst"));
    writeBytes(p, sjis(QStringLiteral("\"VO-D6\",\"PRM\"\r\n6\r\n\"位置\",-1.5,,7\r\n3,\r\n\"x\"\r\n")));
    DataFileReader r;
    ASSERT_TRUE(r.open(p));
    QString t;
    ASSERT_TRUE(r.nextText(t)); EXPECT_EQ(t, QStringLiteral("VO-D6"));
    ASSERT_TRUE(r.nextText(t)); EXPECT_EQ(t, QStringLiteral("PRM"));
    int16_t n = 0;
    ASSERT_TRUE(r.nextInt16(n)); EXPECT_EQ(n, 6);
    ASSERT_TRUE(r.nextText(t)); EXPECT_EQ(t, QStringLiteral("位置"));
    double d = 0;
    ASSERT_TRUE(r.nextNumber(d)); EXPECT_DOUBLE_EQ(d, -1.5);
    auto v = r.next();
    ASSERT_TRUE(v); EXPECT_TRUE(v->isEmpty());
    ASSERT_TRUE(r.nextInt16(n)); EXPECT_EQ(n, 7);
    ASSERT_TRUE(r.nextInt16(n)); EXPECT_EQ(n, 3);
    v = r.next();                       // the empty item after "3,"
    ASSERT_TRUE(v); EXPECT_TRUE(v->isEmpty());
    ASSERT_TRUE(r.nextText(t)); EXPECT_EQ(t, QStringLiteral("x"));
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.next());             // past the last item
    r.rewind();
    ASSERT_TRUE(r.nextText(t)); EXPECT_EQ(t, QStringLiteral("VO-D6"));
}

TEST(DataCodec, TypedReadsRefuseWhatDoesNotFit) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("b.lst"));
    writeBytes(p, "\"text\",40000,2.5,3.5\r\n1e999,3,\"1e999\"\r\n");
    DataFileReader r;
    ASSERT_TRUE(r.open(p));
    int16_t n = 0;
    EXPECT_FALSE(r.nextInt16(n));       // a text is not a number
    EXPECT_FALSE(r.nextInt16(n));       // 40000 is not 16 bits
    ASSERT_TRUE(r.nextInt16(n)); EXPECT_EQ(n, 2);  // halves to even
    ASSERT_TRUE(r.nextInt16(n)); EXPECT_EQ(n, 4);
    // A bare number too large for a double is no item; the readers stop
    // there. Quoted, it is a text beyond every range.
    EXPECT_TRUE(r.error(2).isEmpty());
    EXPECT_FALSE(r.next());
    // Why, in the window's language.
    EXPECT_EQ(r.error(2), QStringLiteral("the number 1e999 is too large"));
    EXPECT_EQ(r.error(1), QString::fromUtf8("数値 1e999 が大きすぎます"));
    ASSERT_TRUE(r.nextInt16(n)); EXPECT_EQ(n, 3);
    const auto quoted = r.next();
    ASSERT_TRUE(quoted);
    EXPECT_TRUE(quoted->isText());
    EXPECT_EQ(quoted->toNumber(), kInf);
}

// A number as a whole: the leading-number rule with nothing after the
// number but blanks.
TEST(LeadingNumber, TheWholeTextAsANumber) {
    struct Case { const char* text; bool whole; };
    const Case cases[] = {
        {"12", true},     {" 12.5 ", true}, {"-3", true},  {"1 2", true},   {"1e3", true},
        {"+7.", true},    {".5", true},     {"12abc", false}, {"12 abc", false}, {"1e", false},
        {"1e+", false},   {"1,5", false},   {"abc", false}, {"", false},     {"-", false},
        {"1e999", true},  {"inf", false},   {"１２", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNumberText(QString::fromUtf8(c.text)), c.whole) << c.text;
}

// The strict reading of a number that goes out as the user sees it: blanks
// around it, none inside it, "." the decimal point; what a spreadsheet under
// a comma locale copies, or a unit after the number, is no number.
TEST(LeadingNumber, StrictNumberIsTheWholeTextAsTheProgramWritesIt) {
    struct Case { const char* text; std::optional<double> value; };
    const Case cases[] = {
        {"50", 50},          {"60.5", 60.5},     {"  12.5 ", 12.5},  {"\t7\t", 7},    {"-3", -3},
        {"+7.", 7},          {".5", 0.5},        {"1e3", 1000},      {"1e999", kInf}, {"-1e999", -kInf},
        {"44,44", {}},       {"12,5", {}},       {"abc", {}},        {"7 mm", {}},    {"7mm", {}},
        {"1 2", {}},         {"- 5", {}},        {"12.5.1", {}},     {"1e", {}},      {"", {}},
        {"   ", {}},         {"１２", {}},       {"1,500", {}},      {"inf", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(StrictNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

// A reader that takes only whole numbers keeps a bare item with anything
// after its number, or a blank inside it, as the item's text; quoted items
// are texts either way.
TEST(DataCodec, BareItemsAsWholeNumbers) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("w.lst"));
    writeBytes(p, "12abc,12,1 2,abc,\"5\",1e\r\n");
    for (const bool whole : {false, true}) {
        DataFileReader r;
        r.setWholeNumbers(whole);
        ASSERT_TRUE(r.open(p));
        std::vector<Value> items;
        while (auto v = r.next()) items.push_back(*v);
        ASSERT_EQ(items.size(), size_t(6));
        EXPECT_EQ(items[0], whole ? Value::text(QStringLiteral("12abc")) : Value::number(12)) << whole;
        EXPECT_EQ(items[1], Value::number(12)) << whole;
        EXPECT_EQ(items[2], whole ? Value::text(QStringLiteral("1 2")) : Value::number(12)) << whole;
        EXPECT_EQ(items[3], Value::text(QStringLiteral("abc"))) << whole;
        EXPECT_EQ(items[4], Value::text(QStringLiteral("5"))) << whole;
        EXPECT_EQ(items[5], whole ? Value::text(QStringLiteral("1e")) : Value::number(1)) << whole;
    }
}

TEST(DataCodec, RefusesMissingAndBrokenFiles) {
    QTemporaryDir dir;
    DataFileReader r;
    EXPECT_FALSE(r.open(dir.filePath(QStringLiteral("none.lst"))));
    const QString p = dir.filePath(QStringLiteral("bad.lst"));
    writeBytes(p, QByteArray("\"a\",\x82\r\n", 7)); // a lead byte with no trail byte
    EXPECT_FALSE(r.open(p));
}

TEST(DataCodec, WriterRoundTripsAndReplacesOnlyWholeFiles) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("c.grp"));
    DataFileWriter w(2);
    w.text(QStringLiteral("VO-D6")); w.text(QStringLiteral("GRP")); w.endRecord();
    w.integer(1); w.number(12.25); w.empty(); w.text(QStringLiteral("ｺﾒﾝﾄ")); w.endRecord();
    ASSERT_TRUE(w.commit(p)) << w.error().toStdString();
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString back;
    ASSERT_TRUE(DecodeShiftJis(f.readAll(), back));
    EXPECT_EQ(back, QStringLiteral("\"VO-D6\",\"GRP\"\r\n1,12.25,,\"ｺﾒﾝﾄ\"\r\n"));
    f.close();

    // Text that Shift-JIS cannot hold, or that would break the format, is
    // refused, with the reason in the program's language, and the former
    // file stays.
    for (const QString& bad : {QStringLiteral("€uro ☃"), QStringLiteral("two\r\nlines")}) {
        for (int language : {1, 2}) {
            DataFileWriter w2(language);
            w2.text(bad);
            w2.endRecord();
            EXPECT_FALSE(w2.commit(p)) << bad.toStdString();
            EXPECT_TRUE(w2.error().contains(bad)) << w2.error().toStdString();
            EXPECT_EQ(w2.error().contains(QStringLiteral("text")), language == 2) << w2.error().toStdString();
            QFile g(p);
            ASSERT_TRUE(g.open(QIODevice::ReadOnly));
            QString still;
            ASSERT_TRUE(DecodeShiftJis(g.readAll(), still));
            EXPECT_EQ(still, back);
        }
    }
    // An unwritable target fails without a file.
    DataFileWriter w3(2);
    w3.integer(1);
    EXPECT_FALSE(w3.commit(dir.filePath(QStringLiteral("no/such/folder/x.grp"))));
}

TEST(DataCodec, DoubleQuoteInATextIsWrittenAsAnApostrophe) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("q.lst"));
    DataFileWriter w(2);
    w.text(QStringLiteral("say \"hi\""));
    w.integer(5);
    w.endRecord();
    ASSERT_TRUE(w.commit(p)) << w.error().toStdString();
    DataFileReader r;
    ASSERT_TRUE(r.open(p));
    QString t;
    ASSERT_TRUE(r.nextText(t));
    EXPECT_EQ(t, QStringLiteral("say 'hi'"));
    int16_t n = 0;
    ASSERT_TRUE(r.nextInt16(n));
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(r.atEnd());
}

namespace {
// The items of a file, read one by one to its end.
std::vector<Value> ReadAllItems(const QString& path) {
    DataFileReader r;
    EXPECT_TRUE(r.open(path));
    std::vector<Value> items;
    while (!r.atEnd()) {
        const auto v = r.next();
        if (!v) break;
        items.push_back(*v);
    }
    EXPECT_FALSE(r.next()) << "past the last item";
    return items;
}
} // namespace

TEST(DataCodec, EveryRecordWrittenReadsBackAsWritten) {
    const Value e;
    const Value one = Value::number(1), half = Value::number(-0.5), big = Value::number(1e300);
    const Value blank = Value::text(QString()), spaced = Value::text(QStringLiteral("  a, b  "));
    using Records = std::vector<std::vector<Value>>;
    // A record of one empty item is an empty line: first, in the middle and
    // twice in a row. Last, it is one of the blank lines that end a file:
    // no record.
    const Records cases[] = {
        {{e}, {one}},
        {{one, half}, {e}, {spaced}},
        {{one}, {e}, {e}, {big}},
        {{spaced}, {e}},
        {{e}},
        {{e, e}, {one, e}, {e, one}, {blank}, {e, blank, e}},
    };
    QTemporaryDir dir;
    int k = 0;
    for (const Records& records : cases) {
        const QString p = dir.filePath(QStringLiteral("r%1.lst").arg(k++));
        DataFileWriter w(2);
        std::vector<Value> items;
        for (const auto& rec : records) {
            for (const Value& v : rec) w.value(v);
            w.endRecord();
            items.insert(items.end(), rec.begin(), rec.end());
        }
        ASSERT_TRUE(w.commit(p)) << w.error().toStdString();
        for (auto last = records.rbegin(); last != records.rend() && last->size() == 1 && last->front().isEmpty(); ++last)
            items.pop_back();
        const std::vector<Value> back = ReadAllItems(p);
        EXPECT_TRUE(back == items) << "case " << k - 1 << ": " << w.content().toStdString();
    }
}

TEST(DataCodec, TheWriterRefusesANumberNoTextReadsBackAs) {
    QTemporaryDir dir;
    // An infinity or NaN: the former file stays.
    const QString q = dir.filePath(QStringLiteral("w.lst"));
    writeBytes(q, "former\r\n");
    for (double bad : {kInf, -kInf, std::numeric_limits<double>::quiet_NaN()}) {
        DataFileWriter w(2);
        w.integer(1);
        w.number(bad);
        w.endRecord();
        EXPECT_FALSE(w.commit(q)) << bad;
        EXPECT_FALSE(w.error().isEmpty()) << bad;
        QFile f(q);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("former\r\n")) << bad;
    }
}

// A control character is its own byte both ways, whatever the code page's
// converter makes of it (1A, 1C and 7F trade places in it).
TEST(DataCodec, ControlCharactersAreTheirOwnBytes) {
    for (int b = 0; b < 0x80; ++b) {
        if (b >= 0x20 && b < 0x7f) continue;
        const QByteArray bytes = QByteArray("a") + char(b) + sjis(QStringLiteral("位置")) + char(b);
        QString text;
        ASSERT_TRUE(DecodeShiftJis(bytes, text)) << b;
        EXPECT_EQ(text, QStringLiteral("a") + QChar(b) + QStringLiteral("位置") + QChar(b)) << b;
        QByteArray back;
        ASSERT_TRUE(EncodeShiftJis(text, back)) << b;
        EXPECT_EQ(back, bytes) << b;
    }
}

// The end-of-file mark (Ctrl-Z) is byte 1A and no other character's: no
// character but U+001A encodes to a byte 1A, as the codec round-trips it.
// The writer refuses a text that holds the mark, naming it, and writes
// nothing: the reader would end the file there.
TEST(DataCodec, NoRecordHoldsTheEndOfFileMark) {
    for (uint c = 0x20; c <= 0xffff; ++c) {
        if (c >= 0xd800 && c <= 0xdfff) continue;
        QByteArray bytes;
        if (EncodeShiftJis(QString(QChar(char16_t(c))), bytes)) {
            EXPECT_FALSE(bytes.contains('\x1a')) << c;
        }
    }
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("marked.dat"));
    writeBytes(p, "\"former\"\r\n");
    for (int16_t language : {int16_t(2), int16_t(1)}) {
        DataFileWriter w(language);
        w.text(QStringLiteral("VO-D6"));
        w.endRecord();
        w.text(QStringLiteral("A") + QChar(0x1a) + QStringLiteral("B"));
        w.endRecord();
        EXPECT_FALSE(w.commit(p));
        EXPECT_EQ(w.error(), language == 1 ? QStringLiteral("テキスト「A<1A>B」にはファイルの終わりの印（Ctrl-Z）が含まれています。")
                                           : QStringLiteral("The text \"A<1A>B\" holds the end-of-file mark (Ctrl-Z), which the file cannot hold."));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("\"former\"\r\n"));
    }
}

// The file ends where its items end: blank lines and blanks after the last
// record, an end-of-file mark (Ctrl-Z) and what follows the mark are no
// items. An empty line before another record is
// still a record of one empty item.
TEST(DataCodec, TheFileEndsWhereItsItemsEnd) {
    const struct {
        const char* name;
        QByteArray tail;
    } cases[] = {
        {"line end", "\r\n"},
        {"a blank line", "\r\n\r\n"},
        {"blank lines and blanks", "\r\n \t\r\n  \r\n\r\n"},
        {"LF", "\n\n"},
        {"mark after the line end", "\r\n\x1a"},
        {"mark without a line end", "\x1a"},
        {"mark, then more", QByteArray("\r\n\x1a\"more\",2\r\n")},
        {"blank lines, then the mark", QByteArray("\r\n\r\n\x1a\r\n")},
    };
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("e.lst"));
    for (const auto& c : cases) {
        writeBytes(p, "1\r\n\r\n\"a\",7" + c.tail);
        DataFileReader r;
        r.setWholeNumbers(true);
        ASSERT_TRUE(r.open(p)) << c.name;
        std::vector<Value> items;
        while (!r.atEnd()) {
            const auto v = r.next();
            ASSERT_TRUE(v) << c.name;
            items.push_back(*v);
        }
        EXPECT_TRUE(items == (std::vector<Value>{Value::number(1), Value(), Value::text(QStringLiteral("a")), Value::number(7)}))
            << c.name;
        EXPECT_FALSE(r.next()) << c.name;
        EXPECT_TRUE(r.error(2).isEmpty()) << c.name;
        EXPECT_EQ(r.lastLine(), 3) << c.name;
        EXPECT_FALSE(r.holdsNothing()) << c.name;
    }
    // Nothing but blank lines and a mark: the file holds nothing.
    writeBytes(p, " \r\n\r\n\x1a\"a\"");
    DataFileReader r;
    ASSERT_TRUE(r.open(p));
    EXPECT_TRUE(r.holdsNothing());
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.lastLine(), 0);
}

// A last record without its line end is whole where it visibly ends: in a
// text whose closing quote is there, or with the end-of-file mark after
// it. A bare item there may be a number cut short ("40" cut to "4"): the
// reader refuses it and says why, in the window's language.
TEST(DataCodec, ALastRecordWithoutItsLineEndMustVisiblyEnd) {
    const struct {
        const char* name;
        QByteArray tail;
        bool whole;
    } cases[] = {
        {"a number", "\"a\",7", false},
        {"a number and blanks", "\"a\",7  ", false},
        {"a word", "\"a\",abc", false},
        {"a text", "\"a\",\"7\"", true},
        {"a text and blanks", "\"a\",\"7\" ", true},
        {"a text and more after its quote", "\"a\",\"7\"x", false},
        {"a number and the mark", "\"a\",7\x1a", true},
        {"a number, blanks and the mark", "\"a\",7 \x1a", true},
        {"a word and the mark", "\"a\",abc\x1a", true},
        {"a number and a lone CR", "\"a\",7\r", true},
        {"a number and a lone LF", "\"a\",7\n", true},
    };
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("e.lst"));
    for (const auto& c : cases) {
        writeBytes(p, "1\r\n\r\n" + c.tail);
        DataFileReader r;
        r.setWholeNumbers(true);
        ASSERT_TRUE(r.open(p)) << c.name;
        int items = 0;
        bool failed = false;
        while (!r.atEnd() && !failed) {
            failed = !r.next();
            items += failed ? 0 : 1;
        }
        if (c.whole) {
            EXPECT_FALSE(failed) << c.name;
            EXPECT_EQ(items, 4) << c.name;
            EXPECT_TRUE(r.error(2).isEmpty()) << c.name;
            continue;
        }
        EXPECT_TRUE(failed) << c.name;
        EXPECT_EQ(items, 3) << c.name;
        EXPECT_EQ(r.error(2), QStringLiteral("the file may be cut short: line 3 ends without a line end")) << c.name;
        EXPECT_EQ(r.error(1), QString::fromUtf8("ファイルが途中で切れている可能性があります（3行目の終わりに改行がありません）"))
            << c.name;
    }
}

// A file that ends inside a quoted item or inside a character is cut short:
// the reader says so, in the window's language. A byte that is no
// Shift-JIS anywhere else is no text file.
TEST(DataCodec, AFileCutInsideAnItemOrACharacter) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("c.lst"));
    writeBytes(p, "1,\"ab");
    DataFileReader r;
    ASSERT_TRUE(r.open(p));
    ASSERT_TRUE(r.next());
    EXPECT_FALSE(r.atEnd());
    EXPECT_FALSE(r.next());
    EXPECT_EQ(r.error(2), QStringLiteral("the file is cut short"));
    EXPECT_EQ(r.error(1), QString::fromUtf8("ファイルが途中で切れています"));

    const QByteArray kanji = sjis(QStringLiteral("位"));
    const struct {
        const char* name;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"the first byte of a character last", "1,\"a" + kanji.left(1), "the file is cut short"},
        {"before the mark", "1,\"a" + kanji.left(1) + "\x1a\"b\"\r\n", "the file is cut short"},
        {"inside the text", "1,\"" + kanji.left(1) + "\"\r\n", "not a Shift-JIS text file"},
    };
    for (const auto& c : cases) {
        writeBytes(p, c.bytes);
        EXPECT_FALSE(r.open(p)) << c.name;
        EXPECT_EQ(r.error(2), QString::fromLatin1(c.why)) << c.name;
    }
}

// A line of one item that no data file holds (a text in quotes with more
// after it, a bare text, a number with more after it) is a line whose items
// are not separated by commas; what a spreadsheet's export with another
// separator gives.
TEST(DataCodec, ALineWithoutCommaSeparatedItems) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("s.lst"));
    writeBytes(p, "\"VO-D6\"\r\n"
                  "5\r\n"
                  "\"comment\"\r\n"
                  "\r\n"
                  "1;\"5\";\"3\"\r\n"
                  "KZ- 28L-100;NEW\r\n"
                  "\"KZ- 28L-100\";\"NEW\"\r\n"
                  "1;5;3\r\n"
                  "\"a\",1;2\r\n"
                  "3,\"b\" c\r\n");
    DataFileReader r;
    r.setWholeNumbers(true);
    ASSERT_TRUE(r.open(p));
    std::vector<int> lines;
    while (!r.atEnd()) {
        ASSERT_TRUE(r.next());
        lines.push_back(r.lineWithoutItems().value_or(0));
    }
    // An item each, but the last two lines with two.
    EXPECT_EQ(lines, (std::vector<int>{0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 0}));
    EXPECT_EQ(r.lineText(5), QStringLiteral("1;\"5\";\"3\""));
    EXPECT_EQ(r.lineText(1), QStringLiteral("\"VO-D6\""));
    EXPECT_EQ(r.lastLine(), 10);
}
