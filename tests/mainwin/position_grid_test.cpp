// The grid model, the grid set-up and the row and clipboard commands.
#include "catalogue/CatalogueTables.h"
#include "mainwin/PositionEditor.h"
#include "mainwin/PositionGrid.h"
#include "testsupport/GridTestContext.h"

#include <gtest/gtest.h>

namespace rer {
namespace {

using test::GridTestContext;

// Joins every column of row r with '|' so that a whole row compares as one string; an empty
// comment column shows as a trailing '|' with nothing after it.
QString rowText(const PositionGrid& g, int r) {
    QStringList cells;
    for (int c = 0; c < g.Cols(); ++c) cells << g.text(r, c);
    return cells.join(QLatin1Char('|'));
}

// Marks every data row with its own number so that moves can be followed.
void markRows(PositionGrid& g) {
    // Starts at row 1 because row 0 holds the headers, and writes only column 1, so row 8 reads
    // "r8" there while its other columns keep what they held.
    for (int r = 1; r < g.Rows(); ++r) g.setText(r, 1, QStringLiteral("r%1").arg(r));
}

// Works on a bare PositionGrid with no context: removing shifts later rows up, AddItem splits its
// text on Tab across the columns, and Clip joins the selection.
TEST(PositionGridModel, AddRemoveAndClip) {
    PositionGrid g(5, 4);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) g.setText(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    // Removing row 1 of 5 moves rows 2..4 up, so row 1 then holds "20" and four rows remain.
    g.RemoveItem(1);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.text(1, 0), QStringLiteral("20"));
    // The Tab pieces "a", "b", "", "d" fill columns 0..3 and the fifth piece has no column in a
    // 4-column grid; the empty piece between two Tabs leaves column 2 empty.
    g.AddItem(QStringLiteral("a\tb\t\td\textra"), 1);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.text(1, 1), QStringLiteral("b"));
    EXPECT_EQ(g.text(1, 2), QString());
    EXPECT_EQ(g.text(1, 3), QStringLiteral("d"));
    // After the insert at 1 there are five rows, so index 5 appends a sixth row.
    g.AddItem(QStringLiteral("z"), 5); // at the end
    EXPECT_EQ(g.text(5, 0), QStringLiteral("z"));
    // Removing it again leaves five rows for the clip checks below.
    g.RemoveItem(5);

    // Clip: Tab between cells, CR between rows, nothing after the last row,
    // whatever direction the selection was made in.
    g.select(3, 3, 2, 1);
    // select() is given the bottom-right corner first, yet the text runs from the top-left: rows
    // 2..3, columns 1..3.
    EXPECT_EQ(g.Clip(), QStringLiteral("21\t22\t23\r31\t32\t33"));
    // setCurrent collapses the selection to one cell, so Clip is that cell's text alone and RowSel
    // follows Row.
    g.setCurrent(2, 2);
    EXPECT_EQ(g.Clip(), g.text(2, 2));
    EXPECT_EQ(g.RowSel(), 2);
    // Out-of-range cells read empty and are not written.
    g.setText(99, 1, QStringLiteral("x"));
    EXPECT_EQ(g.text(99, 1), QString());
}

// Counts each kind of observer callback, so a test can tell per-cell notices from whole-view
// refreshes and current-cell moves.
class CountingObserver : public GridObserver {
public:
    void gridCellsChanged(int, int, int, int) override { ++cells; }
    void gridRefresh() override { ++refreshes; }
    void gridCurrentChanged() override { ++moves; }
    int cells = 0, refreshes = 0, moves = 0;
};

// Set-up and a 399-row delete each touch thousands of cells but should reach the view as exactly
// one refresh each (two in all), with no per-cell notice; a single setText afterwards gives one
// cell notice.
TEST(PositionGridModel, HiddenGridRefreshesItsViewOnce) {
    GridTestContext t;
    CountingObserver o;
    t.ctx.grid.flgdData.setObserver(&o);
    SetUpPositionGrid(t.ctx, Product::TwoAxis);
    PosiGridDeleteRows(t.ctx, Product::TwoAxis, 1, 399);
    EXPECT_EQ(o.cells, 0);
    EXPECT_EQ(o.refreshes, 2);
    EXPECT_EQ(o.moves, 0);
    t.ctx.grid.flgdData.setText(1, 1, QStringLiteral("7"));
    EXPECT_EQ(o.cells, 1);
    // o is declared after t and so is destroyed first; clearing the pointer here leaves the grid
    // holding no pointer to a destroyed observer.
    t.ctx.grid.flgdData.setObserver(nullptr);
}

// A two-axis context with English text and pulse units; the special actuator sits on the second
// axis only, so only that axis's ACC default becomes 2.
TEST(PositionGridSetUp, TwoAxisNewTable) {
    GridTestContext t(1, 2, false);
    GridTestContext::setActuator(t.ctx.dev.two[1], SpecialModel::size(), SpecialModel::speed());
    // Tag and an edited cell are set before set-up to show that set-up overwrites cell texts but
    // not the change mark.
    t.ctx.grid.flgdData.Tag = QStringLiteral("DataChange");
    t.ctx.grid.flgdData.setText(5, 12, QStringLiteral("edited"));
    SetUpPositionGrid(t.ctx, Product::TwoAxis);
    const PositionGrid& g = t.ctx.grid.flgdData;
    // Row 0 holds the headers and rows 1..399 the positions, each numbered in column 0.
    EXPECT_EQ(g.Rows(), 400);
    EXPECT_EQ(g.Cols(), 13);
    EXPECT_EQ(rowText(g, 0), QStringLiteral("No.|VEL|ACC|WAY|Posi(pls)|VEL|ACC|WAY|Posi(pls)|ITPL|OUT|S/M|Comment"));
    // In pulse units a position shows as a 7-character right-aligned "      0"; ACC reads 3 for
    // the first axis and 2 for the second, which holds the special model.
    EXPECT_EQ(rowText(g, 1), QStringLiteral("1|5|3|0|      0|5|2|0|      0|0|0|0|"));
    EXPECT_EQ(rowText(g, 399), QStringLiteral("399|5|3|0|      0|5|2|0|      0|0|0|0|"));
    EXPECT_EQ(g.text(5, 12), QString());
    EXPECT_EQ(g.Tag, QStringLiteral("DataChange")) << "the set-up leaves the mark alone";
    EXPECT_EQ(g.rowHeight(0), 300);
    EXPECT_EQ(g.rowHeight(200), 250);
    const int widths[13] = {400, 500, 500, 500, 1000, 500, 500, 500, 1000, 500, 500, 500, 3000};
    for (int c = 0; c < 13; ++c) {
        EXPECT_EQ(g.colWidth(c), widths[c]) << c;
        // Columns 5..8, the second axis, are tinted light yellow in every data row; all other
        // columns keep the window colour.
        EXPECT_EQ(g.cellBackColor(300, c), c >= 5 && c <= 8 ? kLightYellow : PositionGrid::kWindowColour) << c;
        EXPECT_EQ(g.colAlignment(c), c == 12 ? PositionGrid::Align::Left : PositionGrid::Align::Centre);
    }
}

// The one-axis product uses the other grid, flgdDataW3k, with 8 columns, Japanese headers and
// millimetre units, where a position shows as "  0.000".
TEST(PositionGridSetUp, OneAxisJapaneseMillimetres) {
    GridTestContext t(2, 1, true);
    GridTestContext::setActuator(t.ctx.dev.one[0], SpecialModel::size(), SpecialModel::speed());
    SetUpPositionGrid(t.ctx, Product::OneAxis);
    const PositionGrid& g = t.ctx.grid.flgdDataW3k;
    EXPECT_EQ(g.Cols(), 8);
    EXPECT_EQ(rowText(g, 0), QStringLiteral("No.|速度|加速|方法|位置(mm)|出力|S/M|コメント"));
    // ACC is 2 here because dev.one[0] holds the special model.
    EXPECT_EQ(rowText(g, 17), QStringLiteral("17|5|2|0|  0.000|0|0|"));
    // The one-axis grid has no tinted axis columns.
    EXPECT_EQ(g.cellBackColor(17, 5), PositionGrid::kWindowColour);
    EXPECT_EQ(g.colWidth(7), 3500);

    // Only the exact pair counts as the special model.
    GridTestContext u(2, 2, false);
    // With this size and speed pair the actuator does not count as the special model, so ACC keeps
    // its usual default of 3.
    GridTestContext::setActuator(u.ctx.dev.one[0], QStringLiteral("67"), QStringLiteral("R"));
    SetUpPositionGrid(u.ctx, Product::OneAxis);
    EXPECT_EQ(u.ctx.grid.flgdDataW3k.text(1, 2), QStringLiteral("3"));
}

TEST(PositionGridSetUp, UnitChangeRewritesTheHeadersOnly) {
    struct Case {
        int ctType, language;
        bool mm;
        const char16_t* header;
    } cases[] = {{1, 2, false, u"Posi(Pls)"}, {1, 2, true, u"Posi(mm)"}, {2, 1, false, u"位置(ﾊﾟﾙｽ)"}, {2, 1, true, u"位置(mm)"}};
    for (const Case& c : cases) {
        // Each context starts in the opposite unit to c.mm, so setting DispMmUnit below is a real
        // switch of units.
        GridTestContext t(c.ctType, c.language, !c.mm);
        const Product p = productOf(c.ctType);
        SetUpPositionGrid(t.ctx, p);
        t.ctx.opt.DispMmUnit = c.mm;
        // Only the option flag changed before this call, so the headers follow the flag alone.
        ChangeDispUnitHeaders(t.ctx, p);
        const PositionGrid& g = t.ctx.grid.of(p);
        EXPECT_EQ(g.text(0, 4), QString::fromUtf16(c.header));
        if (p == Product::TwoAxis) {
            EXPECT_EQ(g.text(0, 8), QString::fromUtf16(c.header));
        }
        // Body cells keep the default of the starting unit: the unit change rewrites column
        // headers and nothing else.
        EXPECT_EQ(g.text(1, 4), PositionDefault(!c.mm)) << "cells stay";
        EXPECT_EQ(g.Row(), 0);
        // The current cell is left on the last unit header written: column 8 for two axes, column
        // 4 for one.
        EXPECT_EQ(g.Col(), p == Product::TwoAxis ? 8 : 4);
        // The header row is current: a line command now asks for a row.
        PosiGyoDeleteProc(t.ctx, p);
        EXPECT_EQ(t.msg.shown.size(), 1u);
    }
}

// The grid always keeps 400 rows: deleted rows are refilled at the bottom with new-table rows,
// inserted rows push the last ones off, and column 0 is renumbered after each change.
TEST(PositionGridRows, DeleteAndInsert) {
    GridTestContext t(1, 2, false);
    SetUpPositionGrid(t.ctx, Product::TwoAxis);
    PositionGrid& g = t.ctx.grid.flgdData;
    markRows(g);
    g.setText(7, 6, QStringLiteral("x")); // ACC2 of row 7 (deleted)
    // Deleting rows 5..7 (three rows) moves row 8 to 5 and row 399 to 396; rows 397..399 are new,
    // and the "x" left in row 7 is gone.
    PosiGridDeleteRows(t.ctx, Product::TwoAxis, 5, 7);
    EXPECT_EQ(g.Rows(), 400);
    EXPECT_EQ(g.text(5, 1), QStringLiteral("r8"));
    EXPECT_EQ(g.text(396, 1), QStringLiteral("r399"));
    for (int r : {397, 398, 399}) {
        // No special actuator is set here, so the refilled rows carry ACC 3 on both axes and get
        // the second-axis tint and the data-row height.
        EXPECT_EQ(rowText(g, r), QStringLiteral("%1|5|3|0|      0|5|3|0|      0|0|0|0|").arg(r));
        EXPECT_EQ(g.cellBackColor(r, 6), kLightYellow);
        EXPECT_EQ(g.rowHeight(r), 250);
    }
    for (int r = 1; r < 400; ++r) ASSERT_EQ(g.text(r, 0), QString::number(r));
    // After the delete the current cell is row 399, column 0.
    EXPECT_EQ(g.Row(), 399);
    EXPECT_EQ(g.Col(), 0);

    // Insert 2 rows at 398: the former 398 and 399 are gone.
    markRows(g);
    // Inserting rows 398..399 adds two new rows there; the old rows 398 and 399 drop off the end,
    // since the row count stays at 400.
    PosiGridInsertRows(t.ctx, Product::TwoAxis, 398, 399);
    EXPECT_EQ(g.text(397, 1), QStringLiteral("r397"));
    // "5" is the VEL default of a new row.
    EXPECT_EQ(g.text(398, 1), QStringLiteral("5"));
    EXPECT_EQ(g.text(399, 1), QStringLiteral("5"));

    // Insert 3 at 10: old 10..396 move to 13..399.
    markRows(g);
    // Three new rows at 10..12 move old rows 10..396 down by three, and old rows 397..399 are
    // lost.
    PosiGridInsertRows(t.ctx, Product::TwoAxis, 10, 12);
    EXPECT_EQ(g.text(9, 1), QStringLiteral("r9"));
    EXPECT_EQ(g.text(12, 1), QStringLiteral("5"));
    EXPECT_EQ(g.text(13, 1), QStringLiteral("r10"));
    EXPECT_EQ(g.text(399, 1), QStringLiteral("r396"));
    // Inserted rows are tinted on the second axis, here at column 8.
    EXPECT_EQ(g.cellBackColor(11, 8), kLightYellow);

    // A selection made upwards acts on one row.
    markRows(g);
    // The end row 10 is above the start row 12, so only row 12 is deleted: row 11 stays and row 13
    // moves up to 12.
    PosiGridDeleteRows(t.ctx, Product::TwoAxis, 12, 10);
    EXPECT_EQ(g.text(11, 1), QStringLiteral("r11"));
    EXPECT_EQ(g.text(12, 1), QStringLiteral("r13"));

    // Deleting every row leaves a new table (ACC 3 also for the special model).
    GridTestContext::setActuator(t.ctx.dev.two[0], SpecialModel::size(), SpecialModel::speed());
    t.ctx.opt.DispMmUnit = true;
    // Deleting every row rebuilds each one in millimetre units with ACC 3 on both axes, although
    // set-up would give the special model ACC 2.
    PosiGridDeleteRows(t.ctx, Product::TwoAxis, 1, 399);
    for (int r = 1; r < 400; ++r)
        ASSERT_EQ(rowText(g, r), QStringLiteral("%1|5|3|0|  0.000|5|3|0|  0.000|0|0|0|").arg(r));
}

TEST(PositionGridRows, OneAxisRowsHaveEightColumnsAndNoColour) {
    GridTestContext t(2, 2, false);
    SetUpPositionGrid(t.ctx, Product::OneAxis);
    PositionGrid& g = t.ctx.grid.flgdDataW3k;
    // Inserting at the last row replaces row 399 with an 8-column new row that has no tint.
    PosiGridInsertRows(t.ctx, Product::OneAxis, 399, 399);
    EXPECT_EQ(g.Cols(), 8);
    EXPECT_EQ(rowText(g, 399), QStringLiteral("399|5|3|0|      0|0|0|"));
    EXPECT_EQ(g.cellBackColor(399, 5), PositionGrid::kWindowColour);
}

// Line commands set Tag to "DataChange" only when some cell text really changes, and they leave
// the current cell at the start row, column 1.
TEST(PositionGridCommands, LineCommandsMarkChangesAndRestoreTheCell) {
    GridTestContext t(1, 2, false);
    SetUpPositionGrid(t.ctx, Product::TwoAxis);
    PositionGrid& g = t.ctx.grid.flgdData;
    // Rows that are already new-table rows: nothing changes, no mark.
    g.select(10, 3, 12, 3);
    PosiGyoDeleteProc(t.ctx, Product::TwoAxis);
    EXPECT_EQ(g.Tag, QString());
    EXPECT_EQ(g.Row(), 10);
    EXPECT_EQ(g.Col(), 1);
    // A row with an edit: deleting it is a change.
    g.setText(11, 12, QStringLiteral("keep me"));
    g.setCurrent(11, 4);
    PosiGyoDeleteProc(t.ctx, Product::TwoAxis);
    EXPECT_EQ(g.Tag, QStringLiteral("DataChange"));
    g.Tag.clear();
    // Inserting at row 5 moves the edit in row 20 down to row 21, which is a change.
    g.setText(20, 12, QStringLiteral("moved"));
    g.setCurrent(5, 2);
    PosiGyoInsertProc(t.ctx, Product::TwoAxis);
    EXPECT_EQ(g.text(21, 12), QStringLiteral("moved"));
    EXPECT_EQ(g.Tag, QStringLiteral("DataChange"));
    EXPECT_TRUE(t.msg.shown.empty());

    // Text pending in the editor is committed into its own cell first.
    int commits = 0;
    // The insert command calls this hook before it moves any rows: the lambda checks that row 5 is
    // still current and commits "8" into (5,1), and that cell then moves with its row to 6.
    t.ctx.grid.commitPendingEdit = [&] {
        ++commits;
        EXPECT_EQ(g.Row(), 5);
        return EditTorikomi(t.ctx, Product::TwoAxis, QStringLiteral("8"));
    };
    g.setCurrent(5, 1);
    PosiGyoInsertProc(t.ctx, Product::TwoAxis);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(g.text(6, 1), QStringLiteral("8"));
    // The lambda captures locals by reference, so the hook is cleared before later commands could
    // call it.
    t.ctx.grid.commitPendingEdit = nullptr;

    // The refusals.
    g.setCurrent(0, 3);
    PosiGyoInsertProc(t.ctx, Product::TwoAxis);
    PosiGyoDeleteProc(t.ctx, Product::TwoAxis);
    ASSERT_EQ(t.msg.shown.size(), 2u);
    EXPECT_EQ(t.msg.shown[0].text, QStringLiteral("A line has not been selected. Select the Copying line and execute."));
    EXPECT_EQ(t.msg.shown[1].text, QStringLiteral("A line has not been selected. Please the deleting line  and execute."));
    EXPECT_EQ(t.msg.shown[1].title, QStringLiteral("RER6O250"));
}

// Copy accepts only selections that reach the last column; ct 1 gives the two-axis grid and ct 2
// the one-axis grid.
TEST(PositionGridCommands, CopyNeedsWholeRows) {
    for (int ct : {1, 2}) {
        GridTestContext t(ct, 2, false);
        const Product p = productOf(ct);
        SetUpPositionGrid(t.ctx, p);
        PositionGrid& g = t.ctx.grid.of(p);
        const int last = LastColumn(p);
        g.setText(3, last, QStringLiteral("c3"));
        t.clipboard.setText(QStringLiteral("before"));
        // The selection ends one column short of the last, so copy refuses with a Critical message
        // and leaves the clipboard as it was.
        g.select(2, 1, 3, last - 1);
        PosiCopyProc(t.ctx, p);
        ASSERT_EQ(t.msg.shown.size(), 1u);
        EXPECT_EQ(t.msg.lastText(), QStringLiteral("Click at Posi number in order to select the row, and execute."));
        EXPECT_EQ(t.msg.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(t.clipboard.text(), QStringLiteral("before"));

        g.select(2, 1, 3, last);
        // With the grid not the active control, copy leaves the clipboard alone.
        PosiCopyProc(t.ctx, p, false); // the grid is not the active control
        EXPECT_EQ(t.clipboard.text(), QStringLiteral("before"));
        PosiCopyProc(t.ctx, p);
        const QString row2 = ct == 1 ? QStringLiteral("5\t3\t0\t      0\t5\t3\t0\t      0\t0\t0\t0\t")
                                     : QStringLiteral("5\t3\t0\t      0\t0\t0\t");
        // Each copied row holds columns 1..last joined by Tab, without the row number; rows are
        // joined by CR with none after the last, so row 2's empty comment leaves a trailing Tab
        // and row 3 ends with "c3".
        EXPECT_EQ(t.clipboard.text(), row2 + QLatin1Char('\r') + row2 + QStringLiteral("c3"));
        EXPECT_EQ(t.ctx.grid.of(p).Tag, QString());
    }
}

// One paste scenario: the row the paste starts at, the clipboard text, the expected cells
// afterwards, and whether Tag should be marked.
struct PasteCase {
    const char* name;
    int row;
    QString clip;
    // Expected texts of (row, column) cells after the paste.
    std::vector<std::tuple<int, int, QString>> cells;
    bool changes;
};

TEST(PositionGridCommands, PasteFromTableOfCases) {
    const QString z7 = QStringLiteral("      0");
    // Rows may end in CR LF, LF or a lone CR; columns past 12 and lines past row 399 are dropped
    // without wrapping to row 1; row 11 with one cell, after a three-cell line, has columns 2..3
    // emptied but keeps column 4, while row 10 with one cell, before a longer line, keeps column
    // 2; a paste that changes no text leaves Tag empty.
    const std::vector<PasteCase> cases = {
        {"CR LF rows", 10, QStringLiteral("5\t3\r\n6\t2\r\n"),
         {{10, 1, "5"}, {10, 2, "3"}, {10, 3, "0"}, {11, 1, "6"}, {11, 2, "2"}, {12, 1, "5"}, {12, 2, "3"}}, true},
        {"LF rows from a text editor", 10, QStringLiteral("7\t1\n8\t2\n"),
         {{10, 1, "7"}, {10, 2, "1"}, {11, 1, "8"}, {11, 2, "2"}, {12, 1, "5"}}, true},
        {"lone CR rows and no end", 10, QStringLiteral("7\r8"), {{10, 1, "7"}, {11, 1, "8"}, {12, 1, "5"}}, true},
        {"one character", 10, QStringLiteral("7"), {{10, 1, "7"}, {10, 2, "3"}, {11, 1, "5"}}, true},
        {"cells beyond the last column dropped", 10,
         QStringLiteral("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\tcomment\tx\ty"),
         {{10, 1, "1"}, {10, 11, "11"}, {10, 12, "comment"}, {11, 1, "5"}}, true},
        {"lines beyond row 399 dropped", 397, QStringLiteral("1\r\n2\r\n3\r\n4\r\n6\r\n"),
         {{397, 1, "1"}, {398, 1, "2"}, {399, 1, "3"}, {1, 1, "5"}}, true},
        {"a shorter line empties the cells to its right", 10, QStringLiteral("1\t2\t3\r\n4\r\n"),
         {{10, 3, "3"}, {11, 1, "4"}, {11, 2, ""}, {11, 3, ""}, {11, 4, z7}}, true},
        {"a longer line keeps its cells", 10, QStringLiteral("1\r\n4\t1\t2\r\n"),
         {{10, 1, "1"}, {10, 2, "3"}, {11, 1, "4"}, {11, 2, "1"}, {11, 3, "2"}}, true},
        {"a double quote in a comment becomes an apostrophe", 10,
         QStringLiteral("5\t3\t0\t      0\t5\t3\t0\t      0\t0\t0\t0\tsay \"hi\""), {{10, 12, "say 'hi'"}}, true},
        {"empty clipboard", 10, QString(), {{10, 1, "5"}}, false},
        {"same texts as before", 10, QStringLiteral("5\t3\t0"), {{10, 1, "5"}}, false},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        GridTestContext t(1, 2, false);
        SetUpPositionGrid(t.ctx, Product::TwoAxis);
        PositionGrid& g = t.ctx.grid.flgdData;
        t.clipboard.setText(c.clip);
        g.setCurrent(c.row, 1);
        PosiPasteProc(t.ctx, Product::TwoAxis);
        // Every case also leaves the current cell at the paste row, column 1, and shows no
        // message.
        for (const auto& [r, col, text] : c.cells) EXPECT_EQ(g.text(r, col), text) << r << "," << col;
        EXPECT_EQ(g.Row(), c.row);
        EXPECT_EQ(g.Col(), 1);
        EXPECT_EQ(g.Tag, c.changes ? QStringLiteral("DataChange") : QString());
        EXPECT_TRUE(t.msg.shown.empty());
    }
}

// Copies one-axis rows 4..5 including a comment and a position, then checks the paste refusals and
// that the rows land again at 200..201.
TEST(PositionGridCommands, PasteRefusalsAndRoundTrip) {
    GridTestContext t(2, 1, false);
    SetUpPositionGrid(t.ctx, Product::OneAxis);
    PositionGrid& g = t.ctx.grid.flgdDataW3k;
    g.setText(4, 7, QStringLiteral("four"));
    g.setText(5, 4, QStringLiteral("   1234"));
    g.select(4, 1, 5, 7);
    PosiCopyProc(t.ctx, Product::OneAxis);
    // Paste needs column 1.
    g.setCurrent(200, 2);
    // Column 2 is current, so paste refuses and cell (200,2) keeps its default "3".
    PosiPasteProc(t.ctx, Product::OneAxis);
    ASSERT_EQ(t.msg.shown.size(), 1u);
    EXPECT_EQ(t.msg.lastText(), QStringLiteral("データを貼り付ける位置No、または貼り付ける行の１列目のセルをクリックしてから実行して下さい。"));
    EXPECT_EQ(g.text(200, 2), QStringLiteral("3"));
    // Not the active control: nothing.
    g.setCurrent(200, 1);
    // Not the active control: the paste writes nothing, so row 201 keeps its default position.
    PosiPasteProc(t.ctx, Product::OneAxis, false);
    EXPECT_EQ(g.text(201, 4), QStringLiteral("      0"));
    // Back at row 398: two of the copied rows fit... here both.
    PosiPasteProc(t.ctx, Product::OneAxis);
    // Column 0 was not copied, so the pasted rows keep their own numbers 200 and 201.
    EXPECT_EQ(rowText(g, 200), QStringLiteral("200|5|3|0|      0|0|0|four"));
    EXPECT_EQ(rowText(g, 201), QStringLiteral("201|5|3|0|   1234|0|0|"));
    EXPECT_EQ(g.Tag, QStringLiteral("DataChange"));
}

// A comment Shift-JIS cannot hold is refused on paste as it is when typed:
// nothing of the paste reaches the grid.
TEST(PositionGridCommands, PasteOfACommentTheFileCannotHoldIsRefused) {
    // Covers both products and both languages: the first pasted line has a plain comment, the
    // second one an emoji.
    for (int ctType : {1, 2}) {
        for (int language : {1, 2}) {
            GridTestContext t(ctType, language, false);
            const Product p = t.ctx.opt.product();
            SetUpPositionGrid(t.ctx, p);
            PositionGrid& g = t.ctx.grid.of(p);
            const QString row = ctType == 1 ? QStringLiteral("7\t2\t1\t      9\t7\t2\t1\t      9\t1\t1\t1\t")
                                            : QStringLiteral("7\t2\t1\t      9\t1\t1\t");
            t.clipboard.setText(row + QStringLiteral("fine\r\n") + row + QStringLiteral("smile \U0001F600\r\n"));
            g.setCurrent(10, 1);
            // The whole grid is compared with this snapshot, so even the valid first line must not
            // be written.
            const auto before = g.snapshot();
            PosiPasteProc(t.ctx, p);
            EXPECT_EQ(g.snapshot(), before) << ctType;
            EXPECT_TRUE(g.Tag.isEmpty()) << ctType;
            // The message names position 11, the paste row 10 plus one for the second line, and
            // gives the character itself and its U+ code.
            ASSERT_EQ(t.msg.shown.size(), 1u) << ctType;
            // The row that holds it: the second row pasted at row 10.
            // The character named as it is and by its code.
            EXPECT_EQ(t.msg.lastText(),
                      language == 1
                          ? QStringLiteral("位置No.11のコメントに保存できない文字が含まれています：「\U0001F600」(U+1F600)。")
                          : QStringLiteral("The comment of position No. 11 holds a character that cannot be saved: "
                                           "\"\U0001F600\" (U+1F600)."));
            // This refusal uses the Exclamation icon, while the copy refusal above uses Critical.
            EXPECT_EQ(t.msg.shown[0].icon, MsgIcon::Exclamation);
        }
    }
}

TEST(PositionGridCommands, LongClipboardText) {
    GridTestContext t(1, 2, false);
    SetUpPositionGrid(t.ctx, Product::TwoAxis);
    QString big;
    // Each line is 49 characters, so the clipboard holds 245000; only the first 399 lines fit rows
    // 1..399 and the rest are dropped.
    for (int i = 0; i < 5000; ++i) big += QStringLiteral("9\t1\t2\t      5\t9\t1\t2\t      6\t1\t3\t9\tlong text row\r\n");
    t.clipboard.setText(big); // far beyond 32767 characters
    t.ctx.grid.flgdData.setCurrent(1, 1);
    PosiPasteProc(t.ctx, Product::TwoAxis);
    EXPECT_EQ(t.ctx.grid.flgdData.text(399, 12), QStringLiteral("long text row"));
    EXPECT_EQ(t.ctx.grid.flgdData.text(1, 4), QStringLiteral("      5"));
}

// Enter moves right and from the last column to column 1 of the next row; Up, Down and Right wrap
// within the data rows and columns, so row 399 leads to row 1 and column 0 is never reached.
TEST(PositionGridNavigation, WrapAround) {
    struct Case {
        Product p;
        int r, c;
        NavKey key;
        int r2, c2;
    } cases[] = {
        {Product::TwoAxis, 5, 3, NavKey::Enter, 5, 4},   {Product::TwoAxis, 5, 12, NavKey::Enter, 6, 1},
        {Product::TwoAxis, 399, 12, NavKey::Enter, 1, 1}, {Product::OneAxis, 399, 7, NavKey::Enter, 1, 1},
        {Product::OneAxis, 8, 6, NavKey::Enter, 8, 7},   {Product::TwoAxis, 1, 4, NavKey::Up, 399, 4},
        {Product::TwoAxis, 2, 4, NavKey::Up, 1, 4},      {Product::TwoAxis, 399, 4, NavKey::Down, 1, 4},
        {Product::OneAxis, 398, 2, NavKey::Down, 399, 2}, {Product::TwoAxis, 7, 12, NavKey::Right, 7, 1},
        {Product::OneAxis, 7, 7, NavKey::Right, 7, 1},   {Product::OneAxis, 7, 6, NavKey::Right, 7, 7},
    };
    for (const Case& c : cases) {
        // A fresh bare grid sized like each product; the selection is two rows tall, and RowSel
        // equal to the new Row shows that the move collapses it.
        PositionGrid g(400, c.p == Product::TwoAxis ? 13 : 8);
        g.select(c.r, c.c, c.r + 1, c.c);
        MoveAfterKey(g, c.p, c.key);
        EXPECT_EQ(g.Row(), c.r2) << c.r << "," << c.c << " key " << int(c.key);
        EXPECT_EQ(g.Col(), c.c2) << c.r << "," << c.c << " key " << int(c.key);
        EXPECT_EQ(g.RowSel(), c.r2);
    }
}

} // namespace
} // namespace rer
