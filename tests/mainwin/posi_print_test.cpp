// The position print from the printer dialog on: the grid or a file copied
// into the print table, page breaks at both spacings, the range, the file in
// millimetres checked against each model's stroke, and the failures.
#include "files/Listings.h"
#include "files/DataCodec.h"
#include "mainwin/PosiPrint.h"
#include "mainwin/PositionEditor.h"
#include "mainwin/PositionGrid.h"
#include "testsupport/GridTestContext.h"
#include "testsupport/PrintOps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <map>

using namespace rer;
using rer::test::GridTestContext;
using rer::test::textOps;
using Op = RecordingPrintSurface::Op;

namespace {

// Returns the recorded text op whose text matches exactly, or null; the tests read a null result
// as "not printed".
const Op* findOp(const RecordingPrintSurface& ps, const QString& text) { return rer::test::findText(ps, text); }
// Counts the recorded ops of one kind, such as NewPage, AbortDoc or EndDoc, over the whole
// document.
int count(const RecordingPrintSurface& ps, Op::Kind k) { return rer::test::countOps(ps, k); }

// The texts printed at one x on the rows of a page (below the captions).
std::vector<Op> rowOps(const RecordingPrintSurface& ps, double x, double belowY) {
    // Columns are matched by exact x equality, so the column positions the print uses (20, 54, 104
    // and so on) must come out as those exact values; belowY drops the captions, which stand above
    // the rule.
    std::vector<Op> out;
    for (const Op& op : textOps(ps))
        if (op.x == x && op.y > belowY) out.push_back(op);
    return out;
}

// A catalogue of two models, and what was asked of it.
struct FakeCatalogue {
    // Each lookup call adds one "series|size|speed|stroke" entry, in call order, so a test can
    // check which models were asked for and how the model string was split.
    std::vector<QString> asked;
    ModelLookup lookup() {
        // The lambda captures this, so the FakeCatalogue must outlive every print that uses the
        // lookup; each test keeps it on its own stack for that reason.
        return [this](AppContext&, bool, const QString& series, const QString& size, const QString& speed, int stroke) {
            asked.push_back(series + QLatin1Char('|') + size + QLatin1Char('|') + speed + QLatin1Char('|') +
                            QString::number(stroke));
            // Only two models are known: size " 28", speed L, stroke 100 gives lead 6 mm at 400
            // pulses per revolution; size " 45", speed M, stroke 200 gives lead 10 mm at 500. For
            // example, 6667 pulses × 6 / 400 = 100.005 mm.
            if (size == QStringLiteral(" 28") && speed == QStringLiteral("L") && stroke == 100) return ModelLeadPpr{6, 400};
            if (size == QStringLiteral(" 45") && speed == QStringLiteral("M") && stroke == 200) return ModelLeadPpr{10, 500};
            // Any other model gets a default ModelLeadPpr, which the failure cases expect to end
            // as "Error occured!(2)".
            return ModelLeadPpr{};
        };
    }
};

struct PosiPrint : ::testing::Test {
    // The arguments are the product type (1, two axes), the language (2, English) and millimetres
    // off, in the same order FilesWorld uses in the files tests.
    GridTestContext t{1, 2, false};
    // ps refers to the context's own recording printer; a test that points ctx.platform.printer at
    // a local surface must read the ops from that surface instead.
    RecordingPrintSurface& ps = t.printer;
    QTemporaryDir dir;

    // Queues an OK for the print dialog; tests that print again queue another answer before each
    // print.
    void SetUp() override { t.files.answerPrinter(true); }

    // Fills the grid for the product and makes it the print source; the two source flags are set
    // as a pair so that only one is on.
    void grid(Product p) {
        SetUpPositionGrid(t.ctx, p);
        t.ctx.print.GridPosiPrint = true;
        t.ctx.print.FilePosiPrint = false;
    }
    // The body is encoded to Shift-JIS and written under the temporary folder. The default name is
    // the same each time, so every call replaces the previous file; the path is returned for the
    // expected messages.
    QString file(const QString& body, const char* name = "p.kzd") {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QByteArray b;
        EXPECT_TRUE(EncodeShiftJis(body, b));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        t.ctx.print.GridPosiPrint = false;
        t.ctx.print.FilePosiPrint = true;
        t.ctx.print.PrintPosiFileName = path;
        return path;
    }
    // The labels are the model names printed in the head of a grid print; an empty lookup selects
    // the overload that takes none.
    bool print(Product p = Product::TwoAxis, const ModelLookup& lookup = {}) {
        const std::array<QString, 2> labels{QStringLiteral("KZ- 28A-100"), QStringLiteral("KZ- 39T-100")};
        return lookup ? PrintPosiData(t.ctx, p, labels, lookup) : PrintPosiData(t.ctx, p, labels);
    }
    // The rule under the captions: the rows lie below it.
    double captionsY() const { return 6.0 * t.ctx.print.PrintLineHeight; }
};

// The line a text stands on at a pitch.
int lineOf(const Op& op, double pitch) { return int(std::floor(op.y / pitch)); }

// The height of a text drawn on the recording printer, in millimetres.
double boxHeight(const Op& op) {
    // A fresh surface in millimetres with the op's font and size measures the text as drawn, so a
    // text's bottom edge can be checked against the rules.
    RecordingPrintSurface m;
    m.setScale(PrintSurface::Scale::Millimetres);
    m.setFont(op.font, op.points, false, false);
    return m.textHeight(op.text);
}

} // namespace

// Both spacings run in one test; each pass gets a fresh surface so the page and op counts of the
// first pass do not carry into the second.
TEST_F(PosiPrint, GridOnPagesAtNormalAndNarrowSpacing) {
    for (bool narrow : {false, true}) {
        RecordingPrintSurface ps;
        t.ctx.platform.printer = &ps;
        grid(Product::TwoAxis);
        t.ctx.print.PrintNarrow = narrow;
        t.files.answerPrinter(true);
        ASSERT_TRUE(print());
        const PrintState& pr = t.ctx.print;
        // Narrow spacing uses PrintLines and PrintLineHeight; normal spacing uses the "2" values.
        const int L = narrow ? pr.PrintLines : pr.PrintLines2;
        const int pitch = narrow ? pr.PrintLineHeight : pr.PrintLineHeight2;
        const int first = narrow ? 6 : 5;
        const int perPage = narrow ? L - 7 : L - 6;
        // 399 positions split by rounding up; with 50 rows a page, (399 + 49) / 50 = 8 pages.
        const int pages = (399 + perPage - 1) / perPage;
        EXPECT_EQ(ps.pages(), pages) << narrow;
        // A NewPage op falls only between pages, hence one fewer than the page count; the document
        // ends with EndDoc.
        EXPECT_EQ(count(ps, Op::NewPage), pages - 1);
        EXPECT_EQ(pr.PrintPageNo, pages);
        EXPECT_EQ(ps.ops.back().kind, Op::EndDoc);
        for (int page = 1; page <= pages; ++page) {
            const auto texts = ps.textsOfPage(page);
            // Each page carries its own page number exactly once.
            EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("Page:%1").arg(page)), 1);
        }
        // Position numbers at x 20, under the head of each page, each within
        // its line and clear of the rules over and under the rows.
        std::vector<Op> numbers;
        // All 399 position numbers, across every page, stand at x 20 below the captions.
        for (const Op& op : textOps(ps))
            if (op.x == 20 && op.y >= captionsY()) numbers.push_back(op);
        ASSERT_EQ(numbers.size(), 399u);
        EXPECT_EQ(numbers[0].text, QStringLiteral("1"));
        EXPECT_EQ(lineOf(numbers[0], pitch), first);
        // The last row of page 1 stands on line L - 2, and the next position starts page 2 on the
        // first row line.
        EXPECT_EQ(lineOf(numbers[size_t(perPage - 1)], pitch), L - 2);
        EXPECT_EQ(numbers[size_t(perPage - 1)].page, 1);
        EXPECT_EQ(numbers[size_t(perPage)].page, 2);
        EXPECT_EQ(lineOf(numbers[size_t(perPage)], pitch), first);
        EXPECT_EQ(numbers.back().text, QStringLiteral("399"));
        // The footer rule always sits on line PrintLines - 1 at the narrow pitch, whatever spacing
        // the rows use.
        const double footerRule = (pr.PrintLines - 1) * pr.PrintLineHeight;
        for (const Op& op : numbers) {
            // Every number clears the rule under the captions and the footer rule by
            // kRuleClearanceMm.
            EXPECT_GE(op.y, 6 * pr.PrintLineHeight + kRuleClearanceMm);
            EXPECT_LE(op.y + boxHeight(op), footerRule - kRuleClearanceMm);
        }
        // The footer stays under the rule of line PrintLines - 1 whatever the spacing.
        const QString footer = ListingDateTime();
        // ListingDateTime() is read after the print and compared with the printed footer, so the
        // two reads are expected to give the same text.
        for (const Op& op : textOps(ps))
            if (op.text == footer) {
                EXPECT_EQ(lineOf(op, pr.PrintLineHeight), pr.PrintLines - 1);
            }
    }
}

namespace {

// A printer with a printable area of another height.
class HeightSurface : public RecordingPrintSurface {
public:
    // Only pageHeight is overridden, so the lines per page, and with them the rule positions,
    // change with the height while everything else is recorded as usual.
    explicit HeightSurface(double mm) : mm_(mm) {}
    double pageHeight() const override { return mm_; }

private:
    double mm_;
};

} // namespace

// 120 positions are printed at 101 heights from 250 to 300 mm in 0.5 mm steps, each at both
// spacings: 202 prints.
TEST_F(PosiPrint, NoRuleMeetsATextWhateverThePageHeightAndSpacing) {
    grid(Product::TwoAxis);
    t.ctx.print.PrintPosiFrom = 1;
    t.ctx.print.PrintPosiTo = 120;
    for (double height = 250; height <= 300; height += 0.5)
        for (bool narrow : {false, true}) {
            HeightSurface hs(height);
            t.ctx.platform.printer = &hs;
            t.ctx.print.PrintNarrow = narrow;
            t.files.answerPrinter(true);
            ASSERT_TRUE(print());
            // The y of each horizontal rule, grouped by page.
            std::map<int, std::vector<double>> rules;
            for (const Op& op : hs.ops)
                if (op.kind == Op::Line) rules[op.page].push_back(op.y);
            // Page 1 carries exactly three rules.
            ASSERT_EQ(rules[1].size(), 3u);
            // met limits the report to three collisions for each print, so one bad height cannot
            // flood the output; the 1e-9 margins keep a rule that lies exactly at the clearance
            // from counting.
            int met = 0;
            for (const Op& op : textOps(hs))
                for (double y : rules[op.page])
                    if (y > op.y - kRuleClearanceMm + 1e-9 && y < op.y + boxHeight(op) + kRuleClearanceMm - 1e-9 &&
                        met++ < 3)
                        ADD_FAILURE() << "page height " << height << (narrow ? " narrow" : "") << ": rule at " << y
                                      << " meets \"" << op.text.toStdString() << "\" at " << op.y;
        }
    // hs has gone out of scope, so the context's printer is pointed back at the fixture's
    // recorder.
    t.ctx.platform.printer = &t.printer;
}

// Writes every column of position 12 and prints positions 12 to 13, so the next line shows an
// empty row.
TEST_F(PosiPrint, GridRowColumnsAndHead) {
    grid(Product::TwoAxis);
    auto& g = t.ctx.grid.flgdData;
    const QStringList cells{QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3"),
                            QStringLiteral(" 12.345"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                            QStringLiteral("-99.000"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9"),
                            QStringLiteral("原点")};
    // cells[0] is never written: grid column c takes cells[c], for columns 1 to 12.
    for (int c = 1; c <= 12; ++c) g.setText(12, c, cells[c]);
    t.ctx.print.PrintPosiFrom = 12;
    t.ctx.print.PrintPosiTo = 13;
    ASSERT_TRUE(print());
    EXPECT_EQ(ps.pages(), 1);
    // Grid column c prints at xs[c]; xs[0], 20, is the position number column, which this loop
    // does not check.
    const double xs[] = {20, 30, 38, 46, 54, 80, 88, 96, 104, 123, 131, 139};
    const double pitch = t.ctx.print.PrintLineHeight2;
    for (int c = 1; c < 12; ++c) {
        bool found = false;
        for (const Op& op : rowOps(ps, xs[c], captionsY()))
            if (lineOf(op, pitch) == 5 && op.text == cells[c]) found = true;
        EXPECT_TRUE(found) << c;
    }
    // In the two-axis print, the comment is prefixed with ':', drawn at x 145 in 8 points.
    const Op* comment = findOp(ps, QStringLiteral(":原点"));
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->x, 145);
    EXPECT_EQ(lineOf(*comment, pitch), 5);
    EXPECT_EQ(comment->points, 8);
    // An empty comment prints ":" alone, on the next line.
    std::vector<Op> colons;
    // Position 12's comment and position 13's bare ':'.
    for (const Op& op : rowOps(ps, 145, captionsY())) colons.push_back(op);
    ASSERT_EQ(colons.size(), 2u);
    EXPECT_EQ(colons[1].text, QStringLiteral(":"));
    EXPECT_EQ(lineOf(colons[1], pitch), 6);
    // Head: the grid's captions, the model labels, no file line.
    EXPECT_TRUE(findOp(ps, QStringLiteral("AXIS1:KZ- 28A-100    / AXIS2:KZ- 39T-100")));
    EXPECT_TRUE(findOp(ps, QStringLiteral("ITPL")));
    // The comment caption is the grid's own header cell for column 12 behind a ':'.
    EXPECT_TRUE(findOp(ps, QStringLiteral(":") + t.ctx.grid.flgdData.text(0, 12)));
    for (const QString& s : ps.texts()) EXPECT_FALSE(s.startsWith(QStringLiteral("File Name")));
    // The print records the first label as the first device of the position data.
    EXPECT_EQ(t.ctx.pos.two.PosiFileDevice[0], QStringLiteral("KZ- 28A-100"));
}

TEST_F(PosiPrint, FullPageEndsWithoutAnEmptyPage) {
    grid(Product::TwoAxis);
    // The page setup is done before the count is read, because PrintLines2 is only known after
    // PosiPrintPageSetup, with the printer's font set first.
    ps.setFont(ListingFontName(t.ctx), 11, false, false);
    ASSERT_TRUE(PosiPrintPageSetup(t.ctx));
    const int perPage = t.ctx.print.PrintLines2 - 6;
    t.ctx.print.PrintPosiFrom = 1;
    t.ctx.print.PrintPosiTo = int16_t(perPage);
    ASSERT_TRUE(print());
    EXPECT_EQ(count(ps, Op::NewPage), 0);
    EXPECT_EQ(t.ctx.print.PrintPageNo, 1);
    // One position more starts page 2.
    ps.ops.clear();
    t.files.answerPrinter(true);
    t.ctx.print.PrintPosiTo = int16_t(perPage + 1);
    ASSERT_TRUE(print());
    EXPECT_EQ(count(ps, Op::NewPage), 1);
    EXPECT_TRUE(findOp(ps, QStringLiteral("Page:2")));
}

TEST_F(PosiPrint, OneAxisGridPutsOutSmAndCommentInTheirColumns) {
    // CtType 2 selects the one-axis product, whose grid is flgdDataW3k.
    t.ctx.opt.CtType = 2;
    grid(Product::OneAxis);
    auto& g = t.ctx.grid.flgdDataW3k;
    g.setText(3, 5, QStringLiteral("2"));
    g.setText(3, 6, QStringLiteral("8"));
    g.setText(3, 7, QStringLiteral("note"));
    t.ctx.print.PrintPosiFrom = t.ctx.print.PrintPosiTo = 3;
    ASSERT_TRUE(print(Product::OneAxis));
    const double pitch = t.ctx.print.PrintLineHeight2;
    const auto at = [&](double x) {
        const auto ops = rowOps(ps, x, captionsY());
        return ops.size() == 1 && lineOf(ops[0], pitch) == 5 ? ops[0].text : QStringLiteral("<none>");
    };
    EXPECT_EQ(at(20), QStringLiteral("3"));
    EXPECT_EQ(at(80), QStringLiteral("2"));
    EXPECT_EQ(at(88), QStringLiteral("8"));
    // One-axis columns 5 and 6 print at x 80 and 88, and the comment prints at 94 in 11 points,
    // not 8 as in the two-axis print.
    EXPECT_EQ(at(94), QStringLiteral(":note"));
    EXPECT_EQ(findOp(ps, QStringLiteral(":note"))->points, 11);
    EXPECT_TRUE(findOp(ps, QStringLiteral("DE-D3U Position Data")));
    EXPECT_TRUE(findOp(ps, QStringLiteral("AXIS1:KZ- 28A-100")));
    // Labels[1] was "KZ- 39T-100", yet the one-axis record holds another second device.
    EXPECT_EQ(t.ctx.pos.one.PosiFileDevice[1], QStringLiteral("VE-39V-100"));
}

TEST_F(PosiPrint, FileInPulsesPrintsTheValuesAsFiled) {
    // The file comes from the test data folder and is printed in pulses, since DispMmUnit stays
    // off.
    const QString path = QDir(QStringLiteral(RER_TEST_DATA)).filePath(QStringLiteral("posi_new.kzd"));
    t.ctx.print.GridPosiPrint = false;
    t.ctx.print.FilePosiPrint = true;
    t.ctx.print.PrintPosiFileName = path;
    t.ctx.print.PrintPosiFrom = 1;
    t.ctx.print.PrintPosiTo = 2;
    FakeCatalogue cat;
    ASSERT_TRUE(print(Product::TwoAxis, cat.lookup()));
    EXPECT_TRUE(cat.asked.empty()); // pulses need no catalogue
    EXPECT_TRUE(findOp(ps, QStringLiteral("File Name") + path));
    // A file print takes the model labels from the file, not from the labels passed to the print.
    EXPECT_TRUE(findOp(ps, QStringLiteral("AXIS1:KZ- 28L-100    / AXIS2:VT- 45M-200")));
    for (const char* caption : {"No.", "VEL1", "ACC2", "WAY2", "POSI1(Pls)", "POSI2(Pls)", "ITPL", "OUT", "SM", ":COMMENT"})
        EXPECT_TRUE(findOp(ps, QString::fromLatin1(caption))) << caption;
    // x 54 is the POSI1 column and x 104 is POSI2, two rows each for positions 1 and 2.
    const auto posi1 = rowOps(ps, 54, captionsY());
    ASSERT_EQ(posi1.size(), 2u);
    // Right-aligned as the grid shows the same positions, so that a file
    // printed in pulses lines up with the same data printed from the grid.
    EXPECT_EQ(posi1[0].text, QStringLiteral("   1500"));
    EXPECT_EQ(posi1[1].text, QStringLiteral(" 999999"));
    const auto posi2 = rowOps(ps, 104, captionsY());
    ASSERT_EQ(posi2.size(), 2u);
    EXPECT_EQ(posi2[0].text, QStringLiteral("   -250"));
    // Row 2's number at x 20 is "2".
    EXPECT_EQ(rowOps(ps, 20, captionsY())[1].text, QStringLiteral("2"));
}

TEST_F(PosiPrint, FileInMillimetresWithTheModelsOfTheFile) {
    // Millimetres and Japanese: each model named in the file is looked up, and the captions come
    // in Japanese.
    t.ctx.opt.DispMmUnit = true;
    t.ctx.setLanguage(1);
    // The short model form "KZ-28L-100" is read with the blank in front of its size.
    file(QStringLiteral("\"VO-D6\",\"KZ-28L-100\",\"VT- 45M-200\",\"NEW\",\"NEW\"\r\n"
                        "1,5,3,0,6667,4,2,1,10000,1,0,0,\"端\"\r\n"
                        "2,5,3,0,1500,4,2,1,-250,1,0,0,\"\"\r\n"));
    FakeCatalogue cat;
    t.ctx.print.PrintPosiFrom = 1;
    t.ctx.print.PrintPosiTo = 2;
    ASSERT_TRUE(print(Product::TwoAxis, cat.lookup()));
    // Looked up once for each axis, in file order, with the size padded to " 28".
    EXPECT_EQ(cat.asked, (std::vector<QString>{QStringLiteral("KZ| 28|L|100"), QStringLiteral("VT| 45|M|200")}));
    EXPECT_TRUE(t.msg.shown.empty());
    const auto posi1 = rowOps(ps, 54, captionsY());
    const auto posi2 = rowOps(ps, 104, captionsY());
    ASSERT_EQ(posi1.size(), 2u);
    ASSERT_EQ(posi2.size(), 2u);
    // 6667 × 6 / 400 = 100.005 mm at a 100 mm stroke; the failure cases show that 6668 is refused.
    EXPECT_EQ(posi1[0].text, QStringLiteral("100.005")); // exactly the largest pulse count
    // 1500 × 6 / 400 = 22.5; for axis 2, 10000 × 10 / 500 = 200 and -250 × 10 / 500 = -5.
    EXPECT_EQ(posi1[1].text, QStringLiteral(" 22.500"));
    EXPECT_EQ(posi2[0].text, QStringLiteral("200.000")); // 500 pulses per revolution
    EXPECT_EQ(posi2[1].text, QStringLiteral(" -5.000"));
    for (const char* caption : {"位置(mm)", "速度", "加速", "方法", "補間", "出力", "ＳＭ", ":コメント"})
        EXPECT_TRUE(findOp(ps, QString::fromUtf8(caption))) << caption;
    EXPECT_TRUE(findOp(ps, QStringLiteral("DI-D6 位置データ")));
    // The first op already carries the Japanese-language font.
    EXPECT_EQ(ps.ops.front().font, QStringLiteral("ＭＳ 明朝"));
}

// Every case is expected to start the document and abort it: one AbortDoc, no EndDoc, no text, and
// the message given.
TEST_F(PosiPrint, FileFailuresShowTheirMessageAndPrintNothing) {
    t.ctx.opt.DispMmUnit = true;
    const QString canceled = QStringLiteral("Printing data was canceled.");
    const QString wrong = QStringLiteral("Wrong value in the data reading file.\r\n") + canceled;
    const struct {
        const char* what;
        QString body;
        QString message;
    } cases[] = {
        {"one pulse beyond the stroke", QStringLiteral("\"VO-D6\",\"KZ- 28L-100\",\"VT- 45M-200\",\"NEW\",\"NEW\"\r\n"
                                                       "399,5,3,0,6668,4,2,1,0,1,0,0,\"\"\r\n"),
         wrong},
        {"axis 2 beyond", QStringLiteral("\"VO-D6\",\"KZ- 28L-100\",\"VT- 45M-200\",\"NEW\",\"NEW\"\r\n"
                                         "5,5,3,0,0,4,2,1,10001,1,0,0,\"\"\r\n"),
         wrong},
        {"model too short", QStringLiteral("\"VO-D6\",\"KZ- 28L-\",\"VT- 45M-200\",\"NEW\",\"NEW\"\r\n"),
         QStringLiteral("Error occured!(1)\r\n") + canceled},
        {"model of no form", QStringLiteral("\"VO-D6\",\"KZ28\",\"VT- 45M-200\",\"NEW\",\"NEW\"\r\n"),
         QStringLiteral("Error occured!(2)\r\n") + canceled},
        {"model not in the catalogue", QStringLiteral("\"VO-D6\",\"KZ- 28L-100\",\"VT- 45M-300\",\"NEW\",\"NEW\"\r\n"),
         QStringLiteral("Error occured!(2)\r\n") + canceled},
        {"not a position file", QStringLiteral("\"XX\",\"KZ- 28L-100\"\r\n"), canceled},
    };
    // Each case starts from no ops, no messages and a fresh printer answer.
    for (const auto& c : cases) {
        ps.ops.clear();
        t.msg.clear();
        t.files.answerPrinter(true);
        file(c.body);
        FakeCatalogue cat;
        EXPECT_FALSE(print(Product::TwoAxis, cat.lookup())) << c.what;
        EXPECT_EQ(t.msg.lastText(), c.message) << c.what;
        EXPECT_TRUE(ps.texts().empty()) << c.what;
        EXPECT_EQ(count(ps, Op::AbortDoc), 1) << c.what;
        EXPECT_EQ(count(ps, Op::EndDoc), 0) << c.what;
    }
}

// A file the reader refuses for what it holds: the cancel over the file and
// why, in the window's language; nothing printed.
TEST_F(PosiPrint, ARefusedFileIsNamedWithWhy) {
    // English first, then Japanese; the message is the cancel text, CR LF, the native path, ": "
    // and the reason in that language.
    for (int16_t language : {int16_t(2), int16_t(1)}) {
        t.ctx.setLanguage(language);
        const bool jp = language == 1;
        const struct {
            const char* what;
            QString body;
            QString why;
        } cases[] = {
            {"position 400", QStringLiteral("\"VO-D6\",\"KZ- 28L-100\",\"VT- 45M-200\",\"NEW\",\"NEW\"\r\n"
                                            "400,5,3,0,0,4,2,1,0,1,0,0,\"\"\r\n"),
             jp ? QString::fromUtf8("ポジションNo = 400") : QStringLiteral("Position No. = 400")},
            {"empty", QString(), jp ? QString::fromUtf8("ファイルが空です") : QStringLiteral("the file is empty")},
            {"models only", QStringLiteral("\"VO-D6\",\"KZ- 28L-100\""),
             jp ? QString::fromUtf8("ファイルが途中で切れています") : QStringLiteral("the file is cut short")},
        };
        for (const auto& c : cases) {
            ps.ops.clear();
            t.msg.clear();
            t.files.answerPrinter(true);
            const QString path = file(c.body);
            FakeCatalogue cat;
            EXPECT_FALSE(print(Product::TwoAxis, cat.lookup())) << c.what;
            // Exactly one message, so the file refusal does not also raise the general cancel
            // message.
            ASSERT_EQ(t.msg.shown.size(), 1u) << c.what;
            EXPECT_EQ(t.msg.lastText(), (jp ? QString::fromUtf8("データの印刷を中止しました。")
                                            : QStringLiteral("Printing data was canceled.")) +
                                            QStringLiteral("\r\n") + QDir::toNativeSeparators(path) +
                                            QStringLiteral(": ") + c.why)
                << c.what;
            EXPECT_TRUE(ps.texts().empty()) << c.what;
        }
    }
}

// With one axis, only axis 1's model is looked up, although axis 2's model is empty.
TEST_F(PosiPrint, OneAxisFileChecksAxisOneOnlyAndRefusesAValueThatIsNoNumber) {
    t.ctx.opt.CtType = 2;
    t.ctx.opt.DispMmUnit = true;
    file(QStringLiteral("\"VO-D6\",\"KZ- 28L-100\",\"\",\"NEW\",\"OLD\"\r\n"
                        "1,5,3,0,400,,,,,,1,2,\"\"\r\n"));
    FakeCatalogue cat;
    t.ctx.print.PrintPosiFrom = t.ctx.print.PrintPosiTo = 1;
    ASSERT_TRUE(print(Product::OneAxis, cat.lookup()));
    EXPECT_EQ(cat.asked.size(), 1u);
    const auto posi = rowOps(ps, 54, captionsY());
    ASSERT_EQ(posi.size(), 1u);
    // 400 pulses × 6 mm / 400 pulses per revolution = 6.000 mm.
    EXPECT_EQ(posi[0].text, QStringLiteral("  6.000"));

    // A position that is no number: the reader refuses the file, named
    // with why.
    ps.ops.clear();
    t.files.answerPrinter(true);
    const QString path = file(QStringLiteral("\"VO-D6\",\"KZ- 28L-100\",\"\",\"NEW\",\"OLD\"\r\n"
                                             "1,5,3,0,\"abc\",,,,,,1,2,\"\"\r\n"));
    EXPECT_FALSE(print(Product::OneAxis, cat.lookup()));
    // The reason names the position, the POSI1 column and the raw value.
    EXPECT_EQ(t.msg.lastText(), QStringLiteral("Printing data was canceled.\r\n") + QDir::toNativeSeparators(path) +
                                    QStringLiteral(": Position No.1 POSI1 = abc"));
    EXPECT_TRUE(ps.texts().empty());
}

TEST_F(PosiPrint, CancelledDialogAndNothingChosenPrintNothing) {
    grid(Product::TwoAxis);
    // A cancelled print dialog starts no document and shows nothing.
    t.files.printerAnswers = {false};
    EXPECT_FALSE(print());
    EXPECT_TRUE(ps.ops.empty());
    EXPECT_TRUE(t.msg.shown.empty());

    t.files.answerPrinter(true);
    t.ctx.print.GridPosiPrint = false;
    // With neither source chosen, the document is started and then aborted, still without a
    // message.
    EXPECT_FALSE(print());
    EXPECT_TRUE(ps.texts().empty());
    EXPECT_EQ(count(ps, Op::AbortDoc), 1);
    EXPECT_TRUE(t.msg.shown.empty());
}

// A successful split gives the fields; a failed one gives an empty result.
TEST(ModelString, SplitByItsHyphens) {
    const struct {
        const char* s;
        bool ok;
        const char *series, *size, *speed;
        int stroke;
    } cases[] = {
        {"KZ- 28L-100", true, "KZ", " 28", "L", 100},
        {"KZ-28L-100", true, "KZ", " 28", "L", 100},
        {"VT-145M-50", true, "VT", "145", "M", 50},
        {"VT-45M-5", true, "VT", " 45", "M", 5}, // hyphen at 7: a two-character size
        {"VT- 45M-50", true, "VT", " 45", "M", 50},
        {"KZ- 28L-", false, "", "", "", 0},
        {"KZ-28L-", false, "", "", "", 0},
        {"KZ28", true, "KZ", "", "", 0},
        {"", true, "", "", "", 0},
    };
    for (const auto& c : cases) {
        const auto m = SplitModelString(QString::fromLatin1(c.s));
        ASSERT_EQ(bool(m), c.ok) << c.s;
        if (!m) continue;
        EXPECT_EQ(m->series, QString::fromLatin1(c.series)) << c.s;
        EXPECT_EQ(m->size, QString::fromLatin1(c.size)) << c.s;
        EXPECT_EQ(m->speed, QString::fromLatin1(c.speed)) << c.s;
        // A stroke of 0 in the table means "not checked".
        if (c.stroke) {
            EXPECT_EQ(m->stroke, c.stroke) << c.s;
        }
    }
}
