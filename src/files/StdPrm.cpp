/*
 * Loads the standard parameter lists from the program's folder and applies them to a parameter
 * record. ReadStdPrm reads one list for each axis the product uses, chosen by that axis's series
 * and type, then reads the common list. It commits StdPrm1, StdPrm2, StdPrmCount and StdPrmCmn
 * only after every list was read whole, so a failure leaves the earlier tables in place.
 * StdPrmToRecord then looks up each axis's record by size, speed and stroke, and copies its items
 * and the common items into the record through the kParaRows definitions.
 */
#include "files/StdPrm.h"

#include "files/DataCodec.h"
#include "files/Decimal.h"
#include "files/FileHeader.h"
#include "files/ParaRows.h"

#include <algorithm>
#include <cmath>

namespace rer {

// Any series other than "KZ" takes one list whatever the type; only a "KZ" axis picks between the
// new-type list and the other one.
QString StdPrmFileName(const QString& series, bool newType) {
    if (series != QLatin1String("KZ")) return QStringLiteral("w6vtstpr.lst");
    return newType ? QStringLiteral("w6nkzstpr.lst") : QStringLiteral("w6kzstpr.lst");
}

namespace {

QString missingListText(const AppContext& ctx) {
    return ctx.pick(QStringLiteral("パラメータ出荷時設定のリストファイルがありません。\r\n"
                                   "出荷時パラメータを正しく表示させるためには、プログラムと同じフォルダに出荷時パラメータリストファイルをおいてください。"),
                    QStringLiteral("No standard parameter list file.\r\n"
                                   "Put standart parameter list file in the folder in which the program saved in order to indicate standard parameters correctly."));
}

QString rejectText(const AppContext& ctx, const char* which) {
    return ctx.pick(QStringLiteral("DI-D6用の出荷時パラメータファイルの読み込みに失敗しました。") + QLatin1String(which),
                    QStringLiteral("Fail to open standard parameter file for DI-D6. ") + QLatin1String(which));
}

} // namespace

bool ReadStdPrm(AppContext& ctx, Product p) {
    ProductParameters& pp = ctx.para.of(p);
    pp.StdPrmError = false;
    const size_t rows = pp.StdPrm1.size(); // records 1..99 / 1..70
    const auto& axes = ctx.dev.axes(p);
    auto fail = [&](const QString& text) {
        ctx.message(text);
        pp.StdPrmError = true;
        return false;
    };

    // The list of each axis the product uses: the one-axis product reads the
    // series chosen for its one axis, never a list of a second one.
    std::array<StdPrmTable, 2> tables;
    // Starts from the stored counts, so the second axis's count survives a one-axis read.
    std::array<int16_t, 2> counts = pp.StdPrmCount;
    for (int a = 0; a < AxesOf(p); ++a) {
        const QString series = axes[a].SelSeries;
        const char* which = a == 0 ? "(1AXIS)" : "(2AXIS)";
        const QString path = ctx.programFile(StdPrmFileName(series, ctx.dev.SelNewType[a]));
        DataFileReader r;
        // A list the reader refused: cut short, or missing.
        const auto refused = [&] {
            return fail(ListFileRefusal(ctx, r, path, rejectText(ctx, which), missingListText(ctx)));
        };
        if (!r.open(path)) return refused();
        QString tag, kind;
        const bool header = r.nextText(tag) && r.nextText(kind);
        const auto count = r.next();
        // The fourth header item only has to be present; its value is not used.
        const auto further = r.next();
        // A header that was read but names another kind of file gets the reject message; a header
        // cut short falls through to refused() below.
        if (header && (tag != QLatin1String("VO-D6") ||
                       (kind != QLatin1String("KZ-STDPRM") && kind != QLatin1String("VT-STDPRM"))))
            return fail(rejectText(ctx, which));
        if (!header || !count || !further) return refused();

        StdPrmTable t(rows);
        t[0][0] = *count;
        const double n = count->toNumber();
        const double whole = std::trunc(n);
        // The count is truncated and clamped to the int16 range. A count of 3.7 stores 3, and the
        // loop below also reads 3 records, since 4 > 3.7.
        counts[a] = int16_t(std::clamp(whole, -32768.0, 32767.0));
        // Item 24 holds the type: 2 for a series other than "KZ", 1 for a vertical "KZ" axis, 0
        // otherwise.
        const int16_t type = series != QLatin1String("KZ") ? 2 : (axes[a].SelVertical ? 1 : 0);
        for (double r0 = 1; r0 <= n; ++r0) {
            // A count that reaches the table's size refuses the whole list rather than dropping
            // the extra records.
            if (r0 >= double(rows)) return refused();
            StdPrmRecord& rec = t[size_t(r0)];
            const auto code = r.next();
            if (!code) return refused();
            rec[0] = *code;
            for (int e = 4; e <= 23; ++e) {
                const auto v = r.next();
                if (!v) return refused();
                rec[size_t(e)] = *v;
            }
            rec[24] = Value::number(type);
            const QString c = code->toText();
            // The code is split by position: "abcd-123" gives size "abc", speed "d", and stroke
            // 123 from characters 5 to 7; character 4 is skipped.
            rec[1] = Value::text(c.mid(0, 3));
            rec[2] = Value::text(c.mid(3, 1));
            rec[3] = Value::number(LeadingNumber(c.mid(5, 3)));
        }
        tables[a] = std::move(t);
    }

    const QString path = ctx.programFile(QStringLiteral("w6cmstpr.lst"));
    DataFileReader r;
    const auto refused = [&] {
        return fail(ListFileRefusal(ctx, r, path, rejectText(ctx, "(CMN)"), missingListText(ctx)));
    };
    if (!r.open(path)) return refused();
    QString tag, kind;
    const bool header = r.nextText(tag) && r.nextText(kind);
    const auto sections = r.next();
    if (header && (tag != QLatin1String("VO-D6") || kind != QLatin1String("KZ-CMNPRM")))
        return fail(rejectText(ctx, "(CMN)"));
    if (!header || !sections) return refused();
    StdPrmCmnTable cmn;
    static const char* const names[] = {"PG", "ETC", "SPECIAL"};
    // The cursor runs on across sections, so the rows of PG, ETC and SPECIAL land one after
    // another in cmn. The third section and any later one must be named SPECIAL.
    size_t cursor = 0;
    const double n = sections->toNumber();
    for (double k = 0; k < n; ++k) {
        QString name;
        double rowCount = 0, colCount = 0;
        if (!r.nextText(name) || name != QLatin1String(names[k < 2 ? int(k) : 2]))
            return refused();
        if (!r.nextNumber(rowCount) || !r.nextNumber(colCount)) return refused();
        for (double i = 0; i < rowCount; ++i, ++cursor) {
            if (cursor >= cmn.size()) return refused();
            for (double c = 0; c < colCount; ++c) {
                // A row holds at most four columns; a wider section refuses the list.
                if (c >= 4) return refused();
                const auto v = r.next();
                if (!v) return refused();
                cmn[cursor][size_t(c)] = *v;
            }
        }
    }

    pp.StdPrm1 = std::move(tables[0]);
    if (AxesOf(p) > 1) pp.StdPrm2 = std::move(tables[1]);
    pp.StdPrmCount = counts;
    pp.StdPrmCmn = cmn;
    return true;
}

bool StdPrmToRecord(const ProductParameters& pp, Product p, const std::array<StdPrmPick, 2>& axes, ParaRecord& rec) {
    bool allFound = true;
    for (int a = 0; a < AxesOf(p); ++a) {
        const StdPrmTable& list = a == 0 ? pp.StdPrm1 : pp.StdPrm2;
        const StdPrmPick& pick = axes[size_t(a)];
        // The stored count is capped at the table's last row; a count of zero or less finds
        // nothing.
        const int count = std::min<int>(pp.StdPrmCount[size_t(a)], int(list.size()) - 1);
        bool found = false;
        for (int i = 1; i <= count && !found; ++i) {
            const StdPrmRecord& r = list[size_t(i)];
            // The first record whose size, speed and stroke all match is taken; the stroke is
            // compared as a number.
            if (r[1].toText() != pick.size || r[2].toText() != pick.speed || r[3].toNumber() != pick.stroke) continue;
            found = true;
            for (const ParaRowDef& d : kParaRows)
                if (d.in(p) && d.stdAxisItem >= 0) SetParaRecordValue(rec, d.row, a, r[size_t(d.stdAxisItem)]);
        }
        // An axis without a match leaves its rows of rec as they were and makes the result false,
        // but the common items below are still applied.
        allFound = allFound && found;
    }
    // The common list: a per-axis row (FUNCTION, ALM) has a column for an
    // axis without PG and one for an axis with PG; a common row takes column 1.
    for (const ParaRowDef& d : kParaRows) {
        if (!d.in(p) || d.stdCmnItem < 0) continue;
        const auto& item = pp.StdPrmCmn[size_t(d.stdCmnItem)];
        if (!d.perAxis()) {
            SetParaRecordValue(rec, d.row, 0, item[1]);
            continue;
        }
        // Per-axis rows are set for both axes, even for the one-axis product.
        for (int a = 0; a < 2; ++a) SetParaRecordValue(rec, d.row, a, item[axes[size_t(a)].withPg ? 2 : 1]);
    }
    return allFound;
}

} // namespace rer
