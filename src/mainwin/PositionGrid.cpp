/*
 * Stores a grid's rows as RowData records. Each record keeps cell texts, background colours and
 * cut entries side by side, one slot per column. The grid also holds column widths and alignments,
 * and a current cell and selection corner that are kept inside the grid. Setters ignore indices
 * out of range and values equal to the stored ones. Otherwise they notify the observer through
 * cellsChanged, refresh or currentChanged. While a Hidden scope is open, these notices only set
 * dirty_, and the last scope to close sends one refresh.
 */
#include "mainwin/PositionGrid.h"

#include <QStringList>
#include <algorithm>

namespace rer {

// Returned by reference for cells outside the grid, so text and cutEntry never hand back a
// temporary.
const QString PositionGrid::empty_;

// At least one row is kept; each column starts 1000 twips wide and centred, with window-coloured
// cells.
PositionGrid::PositionGrid(int rows, int cols)
    : cols_(cols), rows_(std::size_t(std::max(rows, 1))), widths_(std::size_t(cols), 1000),
      aligns_(std::size_t(cols), Align::Centre) {
    for (auto& r : rows_) {
        r.cells.resize(std::size_t(cols));
        r.colours.assign(std::size_t(cols), kWindowColour);
        r.cut.resize(std::size_t(cols));
    }
    // The header row is 300 twips high; other rows keep RowData's 250.
    if (!rows_.empty()) rows_[0].height = 300;
    // A grid with fewer than two rows or columns has no cell past the fixed row and column, so the
    // current cell and the selection start at (0, 0).
    if (Rows() < 2 || cols < 2) row_ = col_ = rowSel_ = colSel_ = 0;
}

void PositionGrid::setCols(int cols) {
    // A count below 1 or equal to the current one is ignored. Shrinking drops the right-hand
    // cells, and growing adds empty window-coloured ones.
    if (cols < 1 || cols == cols_) return;
    cols_ = cols;
    for (auto& r : rows_) {
        r.cells.resize(std::size_t(cols));
        r.colours.resize(std::size_t(cols), kWindowColour);
        r.cut.resize(std::size_t(cols));
    }
    widths_.resize(std::size_t(cols), 1000);
    aligns_.resize(std::size_t(cols), Align::Centre);
    clampCurrent();
    refresh();
}

const QString& PositionGrid::text(int r, int c) const {
    return valid(r, c) ? rows_[std::size_t(r)].cells[std::size_t(c)] : empty_;
}

void PositionGrid::setText(int r, int c, const QString& t) {
    if (!valid(r, c)) return;
    QString& cell = rows_[std::size_t(r)].cells[std::size_t(c)];
    // Writing back the same text keeps the cut entry and sends no notice.
    if (cell == t) return;
    cell = t;
    rows_[std::size_t(r)].cut[std::size_t(c)].clear();
    cellsChanged(r, c, r, c);
}

const QString& PositionGrid::cutEntry(int r, int c) const {
    return valid(r, c) ? rows_[std::size_t(r)].cut[std::size_t(c)] : empty_;
}

void PositionGrid::setCutEntry(int r, int c, const QString& typed) {
    // Sets the entry without notifying the observer.
    if (valid(r, c)) rows_[std::size_t(r)].cut[std::size_t(c)] = typed;
}

void PositionGrid::clearCutEntries() {
    // Clears every entry without notifying the observer.
    for (auto& r : rows_)
        for (auto& c : r.cut) c.clear();
}

uint32_t PositionGrid::cellBackColor(int r, int c) const {
    return valid(r, c) ? rows_[std::size_t(r)].colours[std::size_t(c)] : kWindowColour;
}

void PositionGrid::setCellBackColor(int r, int c, uint32_t rgb) {
    if (!valid(r, c)) return;
    uint32_t& cell = rows_[std::size_t(r)].colours[std::size_t(c)];
    if (cell == rgb) return;
    cell = rgb;
    cellsChanged(r, c, r, c);
}

int PositionGrid::rowHeight(int r) const {
    return r >= 0 && r < Rows() ? rows_[std::size_t(r)].height : 0;
}

void PositionGrid::setRowHeight(int r, int twips) {
    if (r < 0 || r >= Rows() || rows_[std::size_t(r)].height == twips) return;
    rows_[std::size_t(r)].height = twips;
    refresh();
}

int PositionGrid::colWidth(int c) const {
    return c >= 0 && c < cols_ ? widths_[std::size_t(c)] : 0;
}

void PositionGrid::setColWidth(int c, int twips) {
    if (c < 0 || c >= cols_ || widths_[std::size_t(c)] == twips) return;
    widths_[std::size_t(c)] = twips;
    refresh();
}

PositionGrid::Align PositionGrid::colAlignment(int c) const {
    return c >= 0 && c < cols_ ? aligns_[std::size_t(c)] : Align::Centre;
}

void PositionGrid::setColAlignment(int c, Align a) {
    if (c < 0 || c >= cols_ || aligns_[std::size_t(c)] == a) return;
    aligns_[std::size_t(c)] = a;
    refresh();
}

void PositionGrid::setCurrent(int r, int c) {
    select(r, c, r, c);
}

void PositionGrid::setSelection(int rowSel, int colSel) {
    select(row_, col_, rowSel, colSel);
}

void PositionGrid::select(int r, int c, int rowSel, int colSel) {
    // All four values are clamped. In a 10-row, 5-column grid, select(12, -1, 0, 9) gives current
    // (9, 0) and corner (0, 4). Observers are told only when something changed.
    auto clampRow = [this](int v) { return std::clamp(v, 0, Rows() - 1); };
    auto clampCol = [this](int v) { return std::clamp(v, 0, cols_ - 1); };
    r = clampRow(r);
    c = clampCol(c);
    rowSel = clampRow(rowSel);
    colSel = clampCol(colSel);
    if (r == row_ && c == col_ && rowSel == rowSel_ && colSel == colSel_) return;
    row_ = r;
    col_ = c;
    rowSel_ = rowSel;
    colSel_ = colSel;
    currentChanged();
}

void PositionGrid::clampCurrent() {
    // Used after the row or column count changes; it sends no notice itself, since its callers
    // refresh.
    row_ = std::clamp(row_, 0, Rows() - 1);
    rowSel_ = std::clamp(rowSel_, 0, Rows() - 1);
    col_ = std::clamp(col_, 0, cols_ - 1);
    colSel_ = std::clamp(colSel_, 0, cols_ - 1);
}

QString PositionGrid::Clip() const {
    // The corners are ordered, so the selection can run either way. Current (2, 2) with corner (1,
    // 1) and texts a, b over c, d gives "a\tb\rc\td".
    const int r0 = std::min(row_, rowSel_), r1 = std::max(row_, rowSel_);
    const int c0 = std::min(col_, colSel_), c1 = std::max(col_, colSel_);
    QString out;
    for (int r = r0; r <= r1; ++r) {
        if (r > r0) out += QLatin1Char('\r');
        for (int c = c0; c <= c1; ++c) {
            if (c > c0) out += QLatin1Char('\t');
            out += text(r, c);
        }
    }
    return out;
}

void PositionGrid::AddItem(const QString& text, int index) {
    // An index is clamped to 0..Rows(), so a large index appends. Pieces beyond the column count
    // are dropped, and missing ones leave cells empty. The current cell is not moved.
    index = std::clamp(index, 0, Rows());
    RowData row;
    row.cells.resize(std::size_t(cols_));
    row.colours.assign(std::size_t(cols_), kWindowColour);
    row.cut.resize(std::size_t(cols_));
    const QStringList pieces = text.split(QLatin1Char('\t'));
    for (int c = 0; c < cols_ && c < pieces.size(); ++c) row.cells[std::size_t(c)] = pieces[c];
    rows_.insert(rows_.begin() + index, std::move(row));
    refresh();
}

void PositionGrid::RemoveItem(int index) {
    // The last remaining row is never removed, which keeps Rows() - 1 a valid clamp bound.
    if (index < 0 || index >= Rows() || Rows() <= 1) return;
    rows_.erase(rows_.begin() + index);
    clampCurrent();
    refresh();
}

std::vector<QString> PositionGrid::snapshot() const {
    std::vector<QString> out;
    // Row-major order, Rows() times Cols() entries.
    out.reserve(std::size_t(Rows() * cols_));
    for (const auto& r : rows_)
        for (const auto& c : r.cells) out.push_back(c);
    return out;
}

void PositionGrid::cellsChanged(int r0, int c0, int r1, int c1) {
    // While hidden, only dirty_ records that the view is stale.
    if (hidden_ > 0) {
        dirty_ = true;
        return;
    }
    if (observer_) observer_->gridCellsChanged(r0, c0, r1, c1);
}

void PositionGrid::refresh() {
    if (hidden_ > 0) {
        dirty_ = true;
        return;
    }
    if (observer_) observer_->gridRefresh();
}

void PositionGrid::currentChanged() {
    if (hidden_ > 0) {
        dirty_ = true;
        return;
    }
    if (observer_) observer_->gridCurrentChanged();
}

PositionGrid::Hidden::~Hidden() {
    // Scopes nest through the counter. Only the outermost end refreshes, and only if something
    // changed. It sends a full refresh rather than the individual cell ranges.
    if (--g_.hidden_ == 0 && g_.dirty_) {
        g_.dirty_ = false;
        g_.refresh();
    }
}

} // namespace rer
