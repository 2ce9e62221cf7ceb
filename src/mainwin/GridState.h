#pragma once
#include "app/ProgramState.h"
#include "mainwin/PositionGrid.h"

#include <QString>
#include <functional>
#include <optional>

namespace rer {

// An entry of the in-cell editor of which its cells took only the leading
// number ("33,33" taken as 33): the rows it went into (one, or the selected
// rows of the column), the column, and the text as it was typed.
struct CutEntry {
    int firstRow = 0;
    int lastRow = 0;
    int col = 0;
    QString typed;
};

// What taking the in-cell editor's entry into its cell came to
// (EditTorikomi / W3kEditTorikomi).
struct CommitOutcome {
    bool accepted = false;
    // One beep: the entry was refused, a block of several columns was
    // selected, or the number taken left characters of the entry behind.
    bool beep = false;
    // Taken, but the number taken left characters of the entry behind.
    std::optional<CutEntry> cut;
    // Refused with a message, the cell as it was: the editor keeps the entry
    // for the user to mend (a comment the file could not hold).
    bool kept = false;
};

// The position grids of the main window: the two-axis grid flgdData
// (13 columns), the one-axis grid flgdDataW3k (8 columns) and the hidden
// carrier flgdDummy of the one-axis table's axis-2 and ITPL cells (6 columns).
struct GridState {
    GridState() {
        for (PositionGrid* g : {&flgdData, &flgdDataW3k, &flgdDummy}) g->setText(0, 0, QStringLiteral("No."));
    }

    PositionGrid flgdData{400, 13};
    PositionGrid flgdDataW3k{400, 8};
    PositionGrid flgdDummy{400, 6};

    // Takes text pending in the in-cell editor into its cell (set by the main
    // window; every command that reads or rewrites the grid calls it first,
    // through CommitPendingEntry). Nothing pending: nothing accepted, nothing
    // cut, nothing kept.
    std::function<CommitOutcome()> commitPendingEdit;

    PositionGrid& of(Product p) { return p == Product::TwoAxis ? flgdData : flgdDataW3k; }
    const PositionGrid& of(Product p) const { return p == Product::TwoAxis ? flgdData : flgdDataW3k; }
};

} // namespace rer
