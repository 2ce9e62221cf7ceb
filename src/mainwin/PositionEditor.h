#pragma once
#include "app/ProgramState.h"
#include "mainwin/GridState.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace rer {

class AppContext;
class Clipboard;
class PositionGrid;

// The special model (SpecialModel of the catalogue) has a new-table ACC of 2
// and an ACC limit of 2.
bool IsSpecialModel(const AxisActuator& a);

inline constexpr uint32_t kLightYellow = 0xFFFFC0; // axis-2 columns of the two-axis grid
inline const QString kDataChange = QStringLiteral("DataChange");

// What a grid column holds.
enum class CellKind { None, Vel, Acc, Way, Posi, Itpl, Out, Sm, Comment };
struct GridColumn {
    CellKind kind = CellKind::None;
    int axis = 0;     // the axis of VEL, ACC, WAY and POSI
    int dataCol = -1; // the column of PosiData it fills
};
GridColumn ColumnOf(Product p, int col);
int LastColumn(Product p); // 12 or 7
// Accepted whole numbers of a column; the special model's ACC stops at 2.
struct CellRange {
    int lo, hi;
};
CellRange RangeOf(CellKind k, bool specialAcc = false);

// Header of the position columns. The set-up writes "Posi(pls)", the unit
// change "Posi(Pls)".
QString PosiHeader(int languageNo, bool mm, bool atSetUp);
// The text of a zero position: "      0" or "  0.000".
QString PositionDefault(bool mm);
// A position as its cell shows it, right-aligned in 7 characters:
// millimetres with three decimals (halves of the decimal value up, "0.0075"
// gives "0.008"), pulses as the whole number.
QString PositionText(double n, bool mm);
// The cells of a new-table row (column 0 left empty). specialAcc: the axes
// whose new-table ACC is 2.
QStringList NewRowTexts(Product p, bool mm, bool special1 = false, bool special2 = false);

// W6flgdData_Init / W3KflgdData_Init: layout, headers and a new table.
void SetUpPositionGrid(AppContext& ctx, Product p);
// Change_DispUnit / Change_W3kDispUnit: the position headers name the unit.
void ChangeDispUnitHeaders(AppContext& ctx, Product p);

// The in-cell editor: where the current cell goes after a key.
enum class NavKey { Enter, Up, Right, Down };
void MoveAfterKey(PositionGrid& g, Product p, NavKey key);

// Row services (PosiGridDeleteRows / PosiGridInsertRows and the one-axis
// twins): rows first..last removed or new rows inserted, 400 rows kept.
void PosiGridDeleteRows(AppContext& ctx, Product p, int first, int last);
void PosiGridInsertRows(AppContext& ctx, Product p, int first, int last);
// Clipboard services; the caller makes sure the grid is the active control.
// A paste whose comment the position file could not hold is refused whole
// with the message of the in-cell editor: false, nothing pasted. Comments
// are pasted as the grid holds them (GridComment).
void CopyRowsToClipboard(AppContext& ctx, Product p);
bool PasteRowsFromClipboard(AppContext& ctx, Product p);

// A comment the position file can hold: Shift-JIS, no line break, no
// end-of-file mark (Ctrl-Z) (a double quote is filed as an apostrophe).
bool CommentFitsFile(const QString& comment);
// The first character of the comment that the file cannot hold.
std::optional<char32_t> UnsavableCommentChar(const QString& comment);
// "The comment of position No. 5 holds a character that cannot be saved:
// Ctrl-Z." by the language: a control character by its key, any other as it
// is and by its code ("€" (U+20AC)).
QString UnsavableCommentText(const AppContext& ctx, int position, const QString& comment);

// A list of positions for a box (each number followed by "," or "、"):
// past the first 20, how many more there are (" and 379 more",
// "ほか379箇所"), so that a box over all 399 positions fits its screen.
QString ShownPositionList(const AppContext& ctx, const QString& list);
// The position check's refusal, "No data or invalid data ...", over the
// positions of `list` (as ShownPositionList shows them), with `after` below.
void RefuseInvalidPositions(AppContext& ctx, const QString& list, const QString& after = QString());

// The row and clipboard commands with their checks and messages
// (PosiGyoInsertProc, PosiGyoDeleteProc, PosiCopyProc, PosiPasteProc and
// the one-axis twins).
void PosiGyoInsertProc(AppContext& ctx, Product p);
void PosiGyoDeleteProc(AppContext& ctx, Product p);
// Copy and paste act only while the grid is the window's active control
// (their column checks and messages come first).
void PosiCopyProc(AppContext& ctx, Product p, bool gridActive = true);
void PosiPasteProc(AppContext& ctx, Product p, bool gridActive = true);

// EditTorikomi / W3kEditTorikomi: the editor's text into the current cell.
// A comment is taken trimmed, as the grid holds it (GridComment); one the
// file could not hold is refused with a message that names the character,
// and kept for the editor.
CommitOutcome EditTorikomi(AppContext& ctx, Product p, const QString& editorText);

// What every command that works from the position grid (write, verify,
// print, save, save as, the display unit's change, open, new, read,
// teaching, the program's close, the row and clipboard commands) does
// first: text pending in the in-cell editor goes into its cell (or the
// selected cells of its column). True when nothing was pending or the
// entry was taken whole. False while a refusal stands, and the command goes
// no further and changes nothing; the refusal has told itself, once:
// - the cells took only part of the entry ("33,33" taken as 33): each shows
//   what it took, the position check's message names every position the
//   entry went into, the column and the entry as typed; the cells keep the
//   entry as typed (PositionGrid::cutEntry) until they are given a text
//   again;
// - the entry was refused and stays in the editor (a comment the file could
//   not hold; its message named the character).
// Either way the position check's outcome in ctx.main is a failure: no
// outcome of an earlier check stands.
bool CommitPendingEntry(AppContext& ctx, Product p);

// What a position check came to.
enum class PosiCheckOutcome {
    Passed,       // every position of the range passed; the grid is copied
    Failed,       // positions failed, told by the check's message
    EntryRefused, // not run: the entry pending in the editor was refused
                  // (told by its own message); nothing checked, nothing copied
};

// PosiDataCheck / W3kPosiDataCheck; also in ctx.main (PosiDataCheckError is
// set by every run, whatever it came to). An entry pending in the in-cell
// editor is committed first; one its cells took only in part fails the
// check as cells that are not numbers, then and at every later check until
// the user gives the cells a text again.
PosiCheckOutcome PosiDataCheck(AppContext& ctx, Product p);

} // namespace rer
