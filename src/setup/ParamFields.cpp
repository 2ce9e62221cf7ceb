/*
 * Builds a parameter row's editing and checking rules for a product from its row description and
 * applies them along each path a value takes: record to window controls, controls back to record,
 * the range and blank checks, and file table to and from record. ParaSpec is the common source for
 * the control kind, item count, ranges and box width. ParaTableMisfit vets a table read from a
 * file before ParaTableToRecord copies it, and the text-box filters decide what typing, focus loss
 * and Enter do.
 */
#include "setup/ParamFields.h"

#include "files/Decimal.h"
#include "files/FileHeader.h"
#include "files/Value.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace rer {

// An unknown row gets a default spec: a text row, not per axis, range 0..0, checked.
ParaRowSpec ParaSpec(int row, Product p) {
    ParaRowSpec s;
    const ParaRowDef* d = ParaRowAt(row);
    if (!d) return s;
    const ParaInput& in = d->input;
    // What the window keeps out of use is neither checked nor typed into.
    const bool hidden = d->use(p) == ParaUse::Hidden;
    s.kind = in.ctl;
    s.items = in.ctl == ParaCtl::Combo ? in.choices.count() : 0;
    s.perAxis = d->perAxis();
    s.lo = in.lo;
    s.hi = in.hi;
    // A hidden row is skipped by ParaOutOfRange and gets a zero-length key filter.
    s.checked = !hidden;
    s.maxChars = hidden ? 0 : in.maxChars;
    s.boxTest = in.boxTest;
    s.boxLo = in.boxLo;
    s.boxHi = in.boxHi;
    s.wide = d->field.kind == ParaValueKind::Any;
    return s;
}

bool ParaRowShown(int row, int axis, Product p) {
    const ParaRowDef* d = ParaRowAt(row);
    if (!d || !d->in(p)) return false;
    // On the two-axis window a single-control row uses member 0 only; a per-axis row uses both.
    if (p == Product::TwoAxis) return axis == 0 || d->perAxis();
    // The one-axis window: axis 1 only; a list it keeps out of sight has no
    // items to show a value in.
    return axis == 0 && !(d->use(p) == ParaUse::Hidden && d->input.ctl == ParaCtl::Combo);
}

QStringList ParaComboItems(int row, Product p, int16_t languageNo) {
    const ParaRowDef* d = ParaRowAt(row);
    if (!d || !d->shown(p) || d->input.ctl != ParaCtl::Combo) return {};
    const ParaChoices& c = d->input.choices;
    QStringList items;
    for (int i = 0; i < c.count(); ++i)
        items << QString::fromUtf8(languageNo == 1 ? c.jp[static_cast<size_t>(i)] : c.en[static_cast<size_t>(i)]);
    return items;
}

void ParaDisplay(const ParaRecord& rec, Product p, ParaControls& c) {
    for (int row = 1; row <= ParaLastRow(p); ++row) {
        const ParaRowSpec s = ParaSpec(row, p);
        for (int axis = 0; axis < 2; ++axis) {
            if (!ParaRowShown(row, axis, p)) continue;
            const Value v = ParaRecordValue(rec, row, axis);
            const size_t r = static_cast<size_t>(row), a = static_cast<size_t>(axis);
            switch (s.kind) {
                case ParaCtl::Text: c.text[r][a] = v.toText(); break;
                case ParaCtl::Combo: {
                    // A stored list value is rounded half to even before use, so 2.5 selects item
                    // 2 and 3.5 item 4; a negative result or one past the last item leaves no
                    // selection.
                    const double n = RoundDecimal(v.toNumber(), 0, HalfRule::ToEven);
                    c.combo[r][a] = n >= 0 && n < s.items ? static_cast<int>(n) : -1;
                    break;
                }
                case ParaCtl::Option: {
                    // Only a value of exactly 1 selects member 1; 0, 2 or NaN all select member 0.
                    // Every option row writes the one shared pair.
                    const bool one = v.toNumber() == 1;
                    c.opt = {!one, one};
                    break;
                }
            }
        }
    }
}

void ParaTakeIn(const ParaControls& c, Product p, ParaRecord& rec) {
    for (int row = 1; row <= ParaLastRow(p); ++row) {
        const ParaRowSpec s = ParaSpec(row, p);
        for (int axis = 0; axis < (s.perAxis ? 2 : 1); ++axis) {
            const size_t r = static_cast<size_t>(row), a = static_cast<size_t>(axis);
            switch (s.kind) {
                case ParaCtl::Text:
                    // The text's leading number is stored, whatever follows it in the box.
                    SetParaRecordValue(rec, row, axis, Value::number(LeadingNumber(c.text[r][a])));
                    break;
                case ParaCtl::Combo: {
                    const int sel = c.combo[r][a];
                    // A combo with no selection, or one out of range, stores 0.
                    SetParaRecordValue(rec, row, axis, Value::number(sel >= 0 && sel < s.items ? sel : 0));
                    break;
                }
                case ParaCtl::Option:
                    // Member 0 checked stores 0; otherwise 1 is stored, even when neither member
                    // is checked.
                    SetParaRecordValue(rec, row, axis, Value::number(c.opt[0] ? 0 : 1));
                    break;
            }
        }
    }
}

bool ParaOutOfRange(const ParaRecord& rec, Product p) {
    bool invalid = false;
    const int axes = AxesOf(p);
    for (int row = 1; row <= ParaLastRow(p); ++row) {
        const ParaRowSpec s = ParaSpec(row, p);
        if (!s.checked) continue;
        // Every row is tested without stopping early; the axis count is the product's, not both
        // columns.
        for (int axis = 0; axis < (s.perAxis ? axes : 1); ++axis) {
            const double v = ParaRecordValue(rec, row, axis).toNumber();
            if (!(v >= s.lo && v <= s.hi)) invalid = true; // also catches NaN
        }
    }
    return invalid;
}

bool ParaBlankControls(const ParaControls& c, Product p) {
    bool blank = false;
    const int axes = AxesOf(p);
    for (const ParaRowDef& d : kParaRows) {
        // Only rows flagged for the blank check and shown by the product count, so a hidden box
        // may be empty.
        if (!d.blankChecked || !d.shown(p)) continue;
        const int row = d.row;
        const ParaRowSpec s = ParaSpec(row, p);
        for (int axis = 0; axis < (s.perAxis ? axes : 1); ++axis) {
            const size_t r = static_cast<size_t>(row), a = static_cast<size_t>(axis);
            switch (s.kind) {
                case ParaCtl::Text: blank = blank || c.text[r][a].isEmpty(); break;
                case ParaCtl::Combo: blank = blank || c.combo[r][a] < 0; break;
                case ParaCtl::Option: blank = blank || (!c.opt[0] && !c.opt[1]); break;
            }
        }
    }
    return blank;
}

std::optional<ParaCell> ParaTableMisfit(const ParaFileTable& t, Product p, int lastRowHeld) {
    for (const ParaRowDef& d : kParaRows) {
        if (!d.in(p)) continue;
        const size_t r = static_cast<size_t>(d.row);
        const bool held = d.row <= lastRowHeld; // the row must hold a value for each axis used
        if (r >= t.size()) {
            // A row past the table's end is refused, at axis 0, only when the file is meant to
            // hold it.
            if (held) return ParaCell{d.row, 0};
            continue;
        }
        // Lists and option pairs the window shows must hold a whole item number; text rows only
        // need to fit the field.
        const bool list = d.shown(p) && d.input.ctl != ParaCtl::Text;
        const int used = d.perAxis() ? AxesOf(p) : 1;
        for (int axis = 0; axis < (d.perAxis() ? 2 : 1); ++axis) {
            const Value& v = t[r][static_cast<size_t>(axis)];
            if (v.isEmpty()) {
                // An empty cell passes in a column the product does not use, or in a row past
                // lastRowHeld.
                if (held && axis < used) return ParaCell{d.row, axis};
                continue;
            }
            // A text cell must be a number as a whole, so "5x" is refused here even where a
            // leading number could be read.
            if (v.isText() && !StrictNumber(v.toText())) return ParaCell{d.row, axis};
            const double n = v.toNumber();
            if (!ParaWireNumber(d, n)) return ParaCell{d.row, axis};
            // A text cell that parses, such as "2", is still refused in a list row, as is 1.5 or a
            // value outside lo..hi.
            if (list && axis < used && (!v.isNumber() || n != std::trunc(n) || n < d.input.lo || n > d.input.hi))
                return ParaCell{d.row, axis};
        }
    }
    return std::nullopt;
}

QString ParaCellText(const ParaFileTable& t, ParaCell c) {
    const size_t r = static_cast<size_t>(c.row), a = static_cast<size_t>(c.axis);
    // A cell outside the table is named with an empty value.
    const QString value = r < t.size() && a < t[r].size() ? t[r][a].toText() : QString();
    return CellReason(ParaItemName(c.row, c.axis), value);
}

void ParaTableToRecord(const ParaFileTable& t, Product p, ParaRecord& rec) {
    for (const ParaRowDef& d : kParaRows) {
        if (!d.in(p) || static_cast<size_t>(d.row) >= t.size()) continue;
        // Both columns of a per-axis row are copied, even for the one-axis product.
        for (int axis = 0; axis < (d.perAxis() ? 2 : 1); ++axis)
            SetParaRecordValue(rec, d.row, axis, t[static_cast<size_t>(d.row)][static_cast<size_t>(axis)]);
    }
}

void ParaRecordToTable(const ParaRecord& rec, Product p, ParaFileTable& t) {
    // Every cell is emptied first, so rows the product lacks are written out empty.
    for (auto& row : t) row.fill(Value());
    for (const ParaRowDef& d : kParaRows) {
        if (!d.in(p) || static_cast<size_t>(d.row) >= t.size()) continue;
        for (int axis = 0; axis < (d.perAxis() ? 2 : 1); ++axis)
            t[static_cast<size_t>(d.row)][static_cast<size_t>(axis)] = ParaRecordValue(rec, d.row, axis);
    }
}

BoxRule ParaBoxRule(int row, Product p) { return DigitBox(ParaSpec(row, p).maxChars); }

bool ParaBoxAccepts(int row, Product p, const QString& text) {
    const ParaRowSpec s = ParaSpec(row, p);
    if (s.kind != ParaCtl::Text || !s.boxTest) return true;
    // The text is rounded to a whole number before both tests.
    const double v = RoundDecimal(LeadingNumber(text), 0, HalfRule::ToEven);
    const double lo = s.wide ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int16_t>::min();
    const double hi = s.wide ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int16_t>::max();
    // With a narrow field, 40000 fails here, past the int16 maximum of 32767, before the row's own
    // range is looked at.
    if (!(v >= lo && v <= hi)) return false; // does not fit its width
    return v >= s.boxLo && v <= s.boxHi;
}

ParaFocus ParaEnterTarget(int row, int member, Product p, bool spUnlocked) {
    const ParaRowDef* d = ParaRowAt(row);
    if (!d) return {row + 1, 0};
    // On the two-axis window Enter in axis 1 of a per-axis row moves to axis 2 of the same row.
    if (p == Product::TwoAxis && member == 0 && d->perAxis()) return {row, 1};
    const char* next = d->enterIn(p);
    const ParaRowDef* to = next ? ParaRowAt(ParaRowNamed(next)) : nullptr;
    // A row with no Enter target, or one whose named target is unknown, passes the focus to member
    // 0 of the next row number.
    if (!to) return {row + 1, 0}; // lists and options have no Enter of their own
    // The special parameters are entered only while they take input.
    if (to->special && !d->special && !spUnlocked) return {kParaRows[0].row, 0};
    return {to->row, 0};
}

} // namespace rer
