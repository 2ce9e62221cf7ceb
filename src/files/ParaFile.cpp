/*
 * Writes a product's parameter record as a PRM data file, reads such a file into the product's
 * file table, and compares the two. The file is the header, a section count, then per section its
 * name, row and column counts and that many rows. Reading fills table rows from 1 in file order,
 * with cells as they stand. The comparison matches the record against the table by row number and
 * axis column. ParaFileData changes only after the whole file has been read.
 */
#include "files/ParaFile.h"

#include "files/DataCodec.h"
#include "files/FileHeader.h"
#include "files/ParaRows.h"

#include <QFileInfo>

namespace rer {

namespace {

// The file's sections, in order; for k above the last the reader expects
// the last one again.
const ParaGroupDef& SectionAt(double k) {
    // Example: k 0 gives the first section; any k at or past kParaGroupCount-1 gives the last, so
    // extra counted sections are each expected under the last name.
    return kParaGroups[k < kParaGroupCount - 1 ? int(k) : kParaGroupCount - 1];
}

} // namespace

bool SameValue(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) return a.toNumber() == b.toNumber();
    return a == b;
}

bool WriteParaFile(AppContext& ctx, Product p, const QString& path) {
    ProductParameters& pp = ctx.para.of(p);
    const ParaRecord& rec = pp.rec;
    DataFileWriter w(ctx.opt.LanguageNo);
    w.text(QStringLiteral("VO-D6"));
    w.text(QStringLiteral("PRM"));
    w.endRecord();
    w.integer(kParaGroupCount);
    w.endRecord();
    for (const ParaGroupDef& g : kParaGroups) {
        const int cols = ParaGroupPerAxis(g.id) ? 2 : 1;
        w.text(QString::fromLatin1(g.name));
        w.integer(ParaGroupRows(g.id, p));
        w.integer(cols);
        w.endRecord();
        for (const ParaRowDef& d : kParaRows) {
            // Rows of other groups and rows outside the product are left out of the file.
            if (d.group != g.id || !d.in(p)) continue;
            for (int c = 0; c < cols; ++c) w.value(ParaRecordValue(rec, d.row, c));
            w.endRecord();
        }
    }
    if (!w.commit(path)) {
        pp.ParaFileWriteError = true;
        pp.ParaFileWriteErrorText = w.error();
        return false;
    }
    pp.ParaFileWriteErrorText.clear();
    return true;
}

bool ReadParaFile(AppContext& ctx, Product p, const QString& path, FileReadFailure* why, int* lastRow) {
    ProductParameters& pp = ctx.para.of(p);
    DataFileReader r;
    const auto fail = [&](const QString& reason) {
        pp.ParaFileError = true;
        Because(why, reason);
        return false;
    };
    // The reader could not give its next item: the file is cut inside a
    // record (the reader says why), or it ends after a whole line, short of
    // the rows it counts.
    const auto stop = [&] { return fail(EndReason(ctx, r)); };
    // "12abc" is no number: the window that takes the file refuses it.
    r.setWholeNumbers(true);
    // OpenTaggedFile has already set why or told the user; Because drops this empty reason, so
    // this only raises ParaFileError.
    if (!OpenTaggedFile(ctx, r, path, QStringLiteral("PRM"),
                        ctx.pick(QStringLiteral("DI-D6用のパラメータファイルではありません。データファイルの読み込みを中止します。"),
                                 QStringLiteral("Not parameter file for DI-D6. Opening file is canceled.")),
                        why))
        return fail(QString());
    const auto count = r.next();
    if (!count) return fail(EndReason(ctx, r));

    // Built apart from ParaFileData so that a failed read leaves the former table; row 0 holds the
    // file's name.
    ParaFileTable table(pp.ParaFileData.size());
    table[0][0] = Value::text(QFileInfo(path).fileName());
    int cursor = 1;
    const double sections = count->toNumber();
    // Counts stay doubles as read: a count of 2.5 runs k 0, 1 and 2, and a count of zero or below
    // runs none.
    for (double k = 0; k < sections; ++k) {
        const QString expected = QString::fromLatin1(SectionAt(k).name);
        const auto name = r.next();
        // The file ends after a whole section, short of those it counts.
        if (!name && r.error(ctx.opt.LanguageNo).isEmpty())
            return fail(ctx.pick(QStringLiteral("ファイルが%1行目で終わっています（%3セクションのうち%2セクション）"),
                                 QStringLiteral("the file ends after line %1 (%2 of %3 sections)"))
                            .arg(r.lastLine())
                            .arg(int(k))
                            .arg(count->toText()));
        // With a reader error (a cut record, a number too large, a last line that may be cut),
        // EndReason gives that error.
        if (!name) return stop();
        if (name->toText() != expected)
            return fail(ctx.pick(QStringLiteral("%2 セクションの位置に「%1」があります"),
                                 QStringLiteral("\"%1\" stands where the section %2 belongs"))
                            .arg(name->toText(), expected));
        // The section's row and column counts.
        const auto size = [&](const QString& what, double& out) {
            const auto v = r.next();
            if (!v) return stop();
            // With whole numbers on, a quoted "3" is text, so it is refused as a count.
            if (v->isText()) return fail(CellReason(what, v->toText()));
            out = v->toNumber();
            return true;
        };
        double rows = 0, cols = 0;
        if (!size(ctx.pick(QStringLiteral("%1 の行数"), QStringLiteral("%1 rows")).arg(expected), rows) ||
            !size(ctx.pick(QStringLiteral("%1 の列数"), QStringLiteral("%1 columns")).arg(expected), cols))
            return false;
        // cursor runs on across sections, so their rows fill the table one after another.
        for (double i = 0; i < rows; ++i, ++cursor) {
            // Checked before a row's cells are read, so the first row that would not fit fails the
            // read.
            if (cursor >= int(table.size()))
                return fail(ctx.pick(QStringLiteral("パラメータの行が多すぎます"),
                                     QStringLiteral("more rows than the parameter table holds")));
            for (double c = 0; c < cols; ++c) {
                if (c >= kParaFileCols)
                    return fail(ctx.pick(QStringLiteral("%1 セクションの列が多すぎます"),
                                         QStringLiteral("more columns in the section %1 than the parameter table holds"))
                                    .arg(expected));
                const auto v = r.next();
                if (!v) return stop();
                // Cells are kept as read, text or number, with no check of their kind or range.
                table[cursor][size_t(c)] = *v;
            }
        }
    }
    pp.ParaFileData = std::move(table);
    if (lastRow) *lastRow = cursor - 1;
    return true;
}

void ClearParaFileTable(AppContext& ctx, Product p) {
    ParaFileTable& t = ctx.para.of(p).ParaFileData;
    for (int r = 0; r <= kParaRowCount; ++r) t[r].fill(Value());
}

void PrmDataCompare(AppContext& ctx, Product p) {
    ProductParameters& pp = ctx.para.of(p);
    pp.ParaDiffFlag = false;
    for (auto& t : pp.ParaDiffText) t.clear();
    const bool two = p == Product::TwoAxis;
    const ParaFileTable& t = pp.ParaFileData;
    auto differs = [&](int row, int axis) {
        // A row's value for axis a is compared with column a of the same row in the file table.
        return !SameValue(ParaRecordValue(pp.rec, row, axis), t[row][axis]);
    };
    // Per-axis groups: axis 1's rows, then axis 2's; rows the product
    // hides are not compared.
    for (const ParaGroupDef& g : kParaGroups) {
        if (!ParaGroupPerAxis(g.id)) continue;
        QString& text = pp.ParaDiffText[static_cast<size_t>(g.id)];
        const int axes = two ? 2 : 1;
        for (int a = 0; a < axes; ++a) {
            for (const ParaRowDef& d : kParaRows) {
                if (d.group != g.id || !d.shown(p) || !differs(d.row, a)) continue;
                pp.ParaDiffFlag = true;
                // On two axes each name carries its axis, as name(2),; on one axis it is name,
                // alone.
                if (two)
                    text += ParaRowName(d.row) + QLatin1Char('(') + QString::number(a + 1) + QStringLiteral("),");
                else
                    text += ParaRowName(d.row) + QLatin1Char(',');
            }
        }
    }
    // Common groups: each key carries its own separator, but for the
    // product's last row.
    const int lastRow = ParaLastRow(p);
    for (const ParaRowDef& d : kParaRows) {
        if (d.perAxis() || !d.shown(p) || !differs(d.row, 0)) continue;
        pp.ParaDiffFlag = true;
        // On two axes, a row with a verifyTwo name is listed by that name.
        QString key = QString::fromLatin1(two && d.verifyTwo ? d.verifyTwo : d.name);
        // Example: in one group, two differing rows where the second is the product's last row
        // give "first,last", with no trailing comma.
        if (d.row != lastRow) key += QLatin1Char(',');
        pp.ParaDiffText[static_cast<size_t>(d.group)] += key;
    }
}

} // namespace rer
