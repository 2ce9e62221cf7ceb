/*
 * The position grid's layout, row commands, clipboard copy and paste, and comment checks, for the
 * two-axis grid (13 columns) and the one-axis grid (8 columns). ColumnOf maps a grid column to its
 * kind, axis and PosiData column, and NewRowTexts gives the cells of a new row, which both the
 * set-up and the row insert and delete use. Each command first calls CommitPendingEntry and stops
 * when it refuses. Row and paste commands then compare grid snapshots taken before and after,
 * setting Tag to kDataChange only when something changed. A paste checks every comment it would
 * write before it writes any cell.
 */
#include "mainwin/PositionEditor.h"

#include "catalogue/CatalogueTables.h"

#include "app/AppContext.h"
#include "files/DataCodec.h"
#include "files/Decimal.h"
#include "files/PosiFile.h"
#include "link/TextHelpers.h"
#include "mainwin/PositionGrid.h"

#include <algorithm>

namespace rer {

namespace {

// Rows 1..399 are positions; row 0 is the header, so each grid has 400 rows.
constexpr int kLastRow = 399;

// A nullptr marks a position column, whose header comes from PosiHeader because it depends on the
// unit as well as the language.
const char16_t* const kTwoAxisEn[13] = {u"No.", u"VEL", u"ACC", u"WAY", nullptr, u"VEL", u"ACC",
                                        u"WAY", nullptr, u"ITPL", u"OUT", u"S/M", u"Comment"};
const char16_t* const kTwoAxisJp[13] = {u"No.", u"速度", u"加速", u"方法", nullptr, u"速度", u"加速",
                                        u"方法", nullptr, u"補間", u"出力", u"S/M", u"コメント"};
const char16_t* const kOneAxisEn[8] = {u"No.", u"VEL", u"ACC", u"WAY", nullptr, u"OUT", u"S/M", u"Comment"};
const char16_t* const kOneAxisJp[8] = {u"No.", u"速度", u"加速", u"方法", nullptr, u"出力", u"S/M", u"コメント"};

const int kTwoAxisWidths[13] = {400, 500, 500, 500, 1000, 500, 500, 500, 1000, 500, 500, 500, 3000};
const int kOneAxisWidths[8] = {400, 500, 500, 500, 1000, 500, 500, 3500};

int colCount(Product p) { return p == Product::TwoAxis ? 13 : 8; }

// Columns 5..8 of the two-axis grid are axis 2's VEL, ACC, WAY and position; the one-axis grid has
// no axis 2 and is left as it is.
void colourAxis2(PositionGrid& g, Product p, int r) {
    if (p != Product::TwoAxis) return;
    for (int c = 5; c <= 8; ++c) g.setCellBackColor(r, c, kLightYellow);
}

// Row moves shift the texts of column 0 along with the rows, so each row is given its own index
// again.
void renumber(PositionGrid& g) {
    for (int r = 1; r < g.Rows(); ++r) g.setText(r, 0, QString::number(r));
}

// n rows of the row commands: a selection made upwards acts on one row.
int rowCount(int first, int last) { return std::max(last - first + 1, 1); }

} // namespace

bool IsSpecialModel(const AxisActuator& a) {
    return SpecialModel::is(a.Size, a.Speed);
}

// Column 0 and columns past the comment give the default: kind None, dataCol -1. In the two-axis
// grid dataCol is col - 1, so column 6 is ACC of axis 1 into PosiData column 5. The one-axis table
// skips data columns 4..8: OUT (5) goes to 9 and the comment (7) to 11.
GridColumn ColumnOf(Product p, int col) {
    if (p == Product::TwoAxis) {
        static const CellKind kinds[13] = {CellKind::None, CellKind::Vel, CellKind::Acc, CellKind::Way,
                                           CellKind::Posi, CellKind::Vel, CellKind::Acc, CellKind::Way,
                                           CellKind::Posi, CellKind::Itpl, CellKind::Out, CellKind::Sm,
                                           CellKind::Comment};
        if (col < 1 || col > 12) return {};
        return {kinds[col], col >= 5 && col <= 8 ? 1 : 0, col - 1};
    }
    static const CellKind kinds[8] = {CellKind::None, CellKind::Vel, CellKind::Acc, CellKind::Way,
                                      CellKind::Posi, CellKind::Out, CellKind::Sm, CellKind::Comment};
    static const int dataCols[8] = {-1, 0, 1, 2, 3, 9, 10, 11};
    if (col < 1 || col > 7) return {};
    return {kinds[col], 0, dataCols[col]};
}

// The comment column, which is the last one; numeric loops stop before it.
int LastColumn(Product p) { return p == Product::TwoAxis ? 12 : 7; }

// The default {0, -1} is empty because lo > hi, so any number is out of it; positions are checked
// by their own rule instead.
CellRange RangeOf(CellKind k, bool specialAcc) {
    switch (k) {
    case CellKind::Vel: return {1, 9};
    case CellKind::Acc: return {1, specialAcc ? 2 : 3};
    case CellKind::Way: return {0, 3};
    case CellKind::Itpl: return {0, 1};
    case CellKind::Out: return {0, 3};
    case CellKind::Sm: return {0, 9};
    default: return {0, -1};
    }
}

QString PosiHeader(int languageNo, bool mm, bool atSetUp) {
    if (languageNo == 1) return mm ? QStringLiteral("位置(mm)") : QStringLiteral("位置(ﾊﾟﾙｽ)");
    if (mm) return QStringLiteral("Posi(mm)");
    return atSetUp ? QStringLiteral("Posi(pls)") : QStringLiteral("Posi(Pls)");
}

// Seven characters, the width PositionText pads to.
QString PositionDefault(bool mm) {
    return mm ? QStringLiteral("  0.000") : QStringLiteral("      0");
}

QString PositionText(double n, bool mm) {
    const QString t = mm ? FormatFixed(n, 3) : ShortestText(n);
    // When PadRight gives no value, the text goes out unpadded.
    return PadRight(t, 7).value_or(t);
}

// Index 0 is empty and the list has colCount(p) entries, so set-up can index it by column. Each
// axis gets VEL 5, ACC 3 (2 for the special model), WAY 0 and a zero position; ITPL, OUT and S/M
// are 0 and the comment is empty.
QStringList NewRowTexts(Product p, bool mm, bool special1, bool special2) {
    const QString acc1 = special1 ? QStringLiteral("2") : QStringLiteral("3");
    const QString acc2 = special2 ? QStringLiteral("2") : QStringLiteral("3");
    const QString v = QStringLiteral("5"), z = QStringLiteral("0"), pos = PositionDefault(mm);
    if (p == Product::TwoAxis)
        return {QString(), v, acc1, z, pos, v, acc2, z, pos, z, z, z, QString()};
    return {QString(), v, acc1, z, pos, z, z, QString()};
}

void SetUpPositionGrid(AppContext& ctx, Product p) {
    PositionGrid& g = ctx.grid.of(p);
    const bool two = p == Product::TwoAxis;
    const int cols = colCount(p);
    const bool mm = ctx.opt.DispMmUnit;
    const auto& axes = ctx.dev.axes(p);
    PositionGrid::Hidden hide(g);
    // A new table drops every kept partial entry, so a later check no longer fails those cells.
    g.clearCutEntries();
    g.setCols(cols);
    g.setRowHeight(0, 300);
    for (int r = 1; r <= kLastRow; ++r) g.setRowHeight(r, 250);
    // axes[1] is read only for the two-axis product.
    const QStringList row = NewRowTexts(p, mm, IsSpecialModel(axes[0]), two && IsSpecialModel(axes[1]));
    for (int r = 1; r <= kLastRow; ++r) {
        g.setText(r, 0, QString::number(r));
        for (int c = 1; c < cols; ++c) g.setText(r, c, row[c]);
        colourAxis2(g, p, r);
    }
    for (int c = 0; c < cols; ++c) {
        g.setColWidth(c, two ? kTwoAxisWidths[c] : kOneAxisWidths[c]);
        // The comment column is left-aligned and all others are centred.
        g.setColAlignment(c, c == cols - 1 ? PositionGrid::Align::Left : PositionGrid::Align::Centre);
    }
    const bool jp = ctx.opt.LanguageNo == 1;
    for (int c = 1; c < cols; ++c) {
        const char16_t* h = two ? (jp ? kTwoAxisJp[c] : kTwoAxisEn[c]) : (jp ? kOneAxisJp[c] : kOneAxisEn[c]);
        g.setText(0, c, h ? QString::fromUtf16(h) : PosiHeader(ctx.opt.LanguageNo, mm, true));
    }
}

void ChangeDispUnitHeaders(AppContext& ctx, Product p) {
    PositionGrid& g = ctx.grid.of(p);
    const QString h = PosiHeader(ctx.opt.LanguageNo, ctx.opt.DispMmUnit, false);
    // Position headers are at column 4, and also at column 8 in the two-axis grid.
    for (int c = 4; c <= (p == Product::TwoAxis ? 8 : 4); c += 4) {
        g.setCurrent(0, c);
        g.setText(0, c, h);
    }
}

// Enter and Right move along the row. From the last column, Enter goes to column 1 of the next
// row, wrapping from 399 to 1, so (399, 12) gives (1, 1); Right stays in the row. Up from row 1
// wraps to 399. Enter or Right on column 0 leaves the cell where it is.
void MoveAfterKey(PositionGrid& g, Product p, NavKey key) {
    const int last = LastColumn(p);
    const int r = g.Row(), c = g.Col();
    switch (key) {
    case NavKey::Enter:
        if (c >= 1 && c < last)
            g.setCurrent(r, c + 1);
        else if (c == last)
            g.setCurrent(r >= 1 && r < kLastRow ? r + 1 : 1, 1);
        break;
    case NavKey::Up:
        g.setCurrent(r >= 2 && r <= kLastRow ? r - 1 : kLastRow, c);
        break;
    case NavKey::Down:
        g.setCurrent(r >= 1 && r < kLastRow ? r + 1 : 1, c);
        break;
    case NavKey::Right:
        if (c >= 1 && c < last)
            g.setCurrent(r, c + 1);
        else if (c == last)
            g.setCurrent(r, 1);
        break;
    }
}

// ---- Rows

namespace {

// n new-table rows in place of n rows: a delete removes rows first.. and
// appends new rows at the end; an insert drops rows off the end and puts new
// rows in at first.
void replaceRows(AppContext& ctx, Product p, int first, int last, bool insert) {
    PositionGrid& g = ctx.grid.of(p);
    // A first row outside 1..399 changes nothing.
    if (first < 1 || first > kLastRow) return;
    const int n = rowCount(first, last);
    const QString row = NewRowTexts(p, ctx.opt.DispMmUnit).join(QLatin1Char('\t'));
    const int added = insert ? first : kLastRow;
    PositionGrid::Hidden hide(g);
    // Each pass removes one row and adds one, so the count stays 400. Deleting 3..5 removes row 3
    // three times and appends three rows at 399; inserting at 3 drops row 399 three times and adds
    // three rows at 3.
    for (int i = 0; i < n; ++i) {
        g.RemoveItem(insert ? kLastRow : first);
        g.setCols(colCount(p));
        g.AddItem(row, added);
        g.setRowHeight(added, 250);
        g.setCurrent(added, 0);
        colourAxis2(g, p, added);
    }
    renumber(g);
    // The current cell is left at row 399; lineCommand puts it back afterwards.
    g.setCurrent(kLastRow, 0);
}

} // namespace

void PosiGridDeleteRows(AppContext& ctx, Product p, int first, int last) {
    replaceRows(ctx, p, first, last, false);
}

void PosiGridInsertRows(AppContext& ctx, Product p, int first, int last) {
    replaceRows(ctx, p, first, last, true);
}

void CopyRowsToClipboard(AppContext& ctx, Product p) {
    ctx.platform.clipboard.setText(ctx.grid.of(p).Clip());
}

// Works on FiledText, the form the file receives, one code point at a time with a surrogate pair
// taken as one. A lone surrogate is tested alone and returned as its code unit. An empty comment
// gives no character.
std::optional<char32_t> UnsavableCommentChar(const QString& comment) {
    const QString filed = FiledText(comment);
    QByteArray bytes;
    for (qsizetype i = 0; i < filed.size();) {
        const qsizetype n =
            filed[i].isHighSurrogate() && i + 1 < filed.size() && filed[i + 1].isLowSurrogate() ? 2 : 1;
        const QString one = filed.mid(i, n);
        const char32_t ch = n == 2 ? QChar::surrogateToUcs4(filed[i], filed[i + 1]) : filed[i].unicode();
        if (ch == u'\r' || ch == u'\n' || ch == kEndOfFileMark.unicode() || !EncodeShiftJis(one, bytes)) return ch;
        i += n;
    }
    return std::nullopt;
}

bool CommentFitsFile(const QString& comment) {
    return !UnsavableCommentChar(comment);
}

// Below 0x20 the key is named: 0x1A plus 0x40 is 'Z', giving "Ctrl-Z". The code is four or more
// upper-case hex digits, for example U+20AC. Without an unsavable character the name is empty.
QString UnsavableCommentText(const AppContext& ctx, int position, const QString& comment) {
    QString name;
    if (const std::optional<char32_t> ch = UnsavableCommentChar(comment)) {
        const QString code = QStringLiteral("U+%1").arg(uint(*ch), 4, 16, QLatin1Char('0')).toUpper();
        if (*ch < 0x20)
            name = QStringLiteral("Ctrl-") + QChar(char16_t(*ch + 0x40));
        else if (*ch == 0x7F || QChar::isSurrogate(*ch) || QChar::category(*ch) == QChar::Other_Control)
            name = code;
        else
            name = ctx.pick(QStringLiteral("「%1」(%2)"), QStringLiteral("\"%1\" (%2)"))
                       .arg(QString::fromUcs4(&*ch, 1), code);
    }
    return ctx.pick(QStringLiteral("位置No.%1のコメントに保存できない文字が含まれています：%2。"),
                    QStringLiteral("The comment of position No. %1 holds a character that cannot be saved: %2."))
        .arg(QString::number(position), name);
}

bool PasteRowsFromClipboard(AppContext& ctx, Product p) {
    PositionGrid& g = ctx.grid.of(p);
    const QString t = ctx.platform.clipboard.text();
    // Rows end at CR LF, at a lone CR and at a lone LF; a line end at the
    // very end adds no row.
    std::vector<QStringList> rows;
    qsizetype start = 0;
    const qsizetype n = t.size();
    // "a\tb\r\nc" gives rows [a, b] and [c]. "\n\n" gives two rows, each with one empty cell,
    // because each line end closes a row.
    for (qsizetype i = 0; i <= n; ++i) {
        const bool end = i == n;
        if (!end && t[i] != QLatin1Char('\r') && t[i] != QLatin1Char('\n')) continue;
        if (end && start == n) break;
        rows.push_back(t.mid(start, i - start).split(QLatin1Char('\t')));
        if (!end && t[i] == QLatin1Char('\r') && i + 1 < n && t[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // An empty clipboard pastes nothing and counts as done.
    if (rows.empty()) return true;
    // Every row writes at least as many cells as the first row has: a
    // shorter row empties the cells to its right.
    const qsizetype width = rows.front().size();
    const int last = LastColumn(p);
    const int r0 = g.Row(), c0 = g.Col();
    // Only its kind is used, to compare columns.
    const GridColumn comment{CellKind::Comment};
    // A comment that could not be saved refuses the paste, as typing it
    // would be refused.
    for (size_t i = 0; i < rows.size() && r0 + int(i) <= kLastRow; ++i)
        for (qsizetype j = 0; j < rows[i].size() && c0 + j <= last; ++j)
            if (ColumnOf(p, int(c0 + j)).kind == comment.kind && !CommentFitsFile(rows[i][j])) {
                ctx.message(UnsavableCommentText(ctx, r0 + int(i), rows[i][j]), MsgButtons::Ok, MsgIcon::Exclamation);
                return false;
            }
    PositionGrid::Hidden hide(g);
    int r = r0;
    for (const QStringList& cells : rows) {
        if (r > kLastRow) break;
        // A row longer than the first writes all of its cells.
        const qsizetype count = std::max(width, cells.size());
        for (qsizetype j = 0; j < count; ++j) {
            const qsizetype c = c0 + j;
            if (c > last) break;
            const QString s = j < cells.size() ? cells[j] : QString();
            g.setText(r, int(c), ColumnOf(p, int(c)).kind == comment.kind ? GridComment(s) : s);
        }
        ++r;
    }
    // The paste's first cell is current again.
    g.setCurrent(r0, c0);
    return true;
}

// ---- Commands

namespace {

// Insert or delete lines from the current row to the far end of the
// selection; refused with the message when no position row is current.
void lineCommand(AppContext& ctx, Product p, const QString& refusal,
                 void (*service)(AppContext&, Product, int, int)) {
    // Commands act on grid text, so a refused pending entry stops them before anything is read.
    if (!CommitPendingEntry(ctx, p)) return;
    PositionGrid& g = ctx.grid.of(p);
    const int r = g.Row();
    if (r < 1 || r > kLastRow) {
        ctx.message(refusal);
        return;
    }
    const auto before = g.snapshot();
    // From the current row to the selection's far row; a selection made upwards acts on one row,
    // through rowCount.
    service(ctx, p, r, g.RowSel());
    g.setCurrent(r, 1);
    // Tag marks a change only when the rows really differ.
    if (g.snapshot() != before) g.Tag = kDataChange;
}

} // namespace

void PosiGyoInsertProc(AppContext& ctx, Product p) {
    lineCommand(ctx, p,
                ctx.pick(QStringLiteral("挿入位置が選択されていません。\r\n挿入する位置を選択してから、実行して下さい。"),
                         QStringLiteral("A line has not been selected. Select the Copying line and execute.")),
                &PosiGridInsertRows);
}

void PosiGyoDeleteProc(AppContext& ctx, Product p) {
    lineCommand(ctx, p,
                ctx.pick(QStringLiteral("行が選択されていません。\r\n削除する行を選択してから、実行して下さい。"),
                         QStringLiteral("A line has not been selected. Please the deleting line  and execute.")),
                &PosiGridDeleteRows);
}

void PosiCopyProc(AppContext& ctx, Product p, bool gridActive) {
    if (!CommitPendingEntry(ctx, p)) return;
    const PositionGrid& g = ctx.grid.of(p);
    // The selection must be LastColumn columns wide, for example Col 1 to ColSel 12 in the
    // two-axis grid.
    if (g.ColSel() - g.Col() + 1 != LastColumn(p)) {
        ctx.message(ctx.pick(QStringLiteral("表の一番左側の位置Noをクリックし、行全体を選択してから、実行して下さい。"),
                             QStringLiteral("Click at Posi number in order to select the row, and execute.")),
                    MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    // When the grid is not active the checks and messages still run, but nothing is copied.
    if (gridActive) CopyRowsToClipboard(ctx, p);
}

void PosiPasteProc(AppContext& ctx, Product p, bool gridActive) {
    if (!CommitPendingEntry(ctx, p)) return;
    PositionGrid& g = ctx.grid.of(p);
    // Paste starts at column 1 of a position row, so pasted rows line up with the columns.
    if (g.Col() != 1 || g.Row() < 1) {
        ctx.message(ctx.pick(QStringLiteral("データを貼り付ける位置No、または貼り付ける行の１列目のセルをクリックしてから実行して下さい。"),
                             QStringLiteral("Click at Position number the data pasted to or the first column cell the data pasted, and execute.")),
                    MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    if (!gridActive) return;
    const auto before = g.snapshot();
    PasteRowsFromClipboard(ctx, p);
    if (g.snapshot() != before) g.Tag = kDataChange;
}

} // namespace rer
