#pragma once
#include "app/ProgramState.h"
#include "files/GrpSmTables.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace rer {

class AppContext;
class ControllerLink;
struct ParaRecord;

// The multi-line transfers of parameters, group data and sequence macros.
//
// Every transfer returns 0 when it ran to its end, kLinkBusy when another job
// held the controller (nothing sent, nothing changed, nothing told) and 1
// otherwise; callers treat 1 as failure also where TusinError stayed False (a
// stop). TusinError is True after every other failure, which has been told to
// the user.
//
// A read takes only replies that name the block, group or macro it asked
// for, decodes only after every reply has arrived and only when every field
// of every reply is hexadecimal (0-9, A-F); otherwise it fails with
// "Receiving data is wrong!" and the target table is left as it was. A
// write checks every value before the first line goes out, sends the lines
// one by one, compares each reply with its line and commits with "0WE" only
// after the last line came back intact.

// Parameters: seven blocks "0RD"/"0WD", commit "0WE2". The one-axis product
// uses W3kCtLine, its own table and record, and BCD ENABLE in block "8".
int ReadParaFromCt(ControllerLink& link, Product p = Product::TwoAxis);
inline int W3kReadParaFromCt(ControllerLink& link) { return ReadParaFromCt(link, Product::OneAxis); }
// Builds the seven write lines of the product's record into its line buffer
// (elements 0 to 6). A value that is missing, negative or too wide for its
// field refuses them all: 1, TusinError True, a message naming the item, and
// the seven elements emptied so that no older lines can be sent instead.
int MakeParaWriteLines(AppContext& ctx, Product p = Product::TwoAxis);
// The AXIS STROKE of axis 0 or 1, read from its parameter block ("0RD0" or
// "0RD4") under the caller's TusinTimeout: 0 and the pulses, kLinkBusy, or 1
// failed (told; a reply of another block or a stroke field that is not six
// hexadecimal digits is refused as RefuseReply does, and pulses is kept).
// The port is left to the caller.
int ReadStroke(ControllerLink& link, int axis, int32_t& pulses);
// Sends the seven lines of the line buffer and the commit.
int WriteParaToCt(ControllerLink& link, Product p = Product::TwoAxis);
// One-axis: builds the lines, then sends them with the commit.
int W3kWriteParaToCt(ControllerLink& link);

// Group data: groups 1 to 99 ("01" to "63" on the wire) "0RG"/"0WG", commit
// "0WE3". The read fills GrpFileData, the write sends GrpData.
int ReadGrpDataFromCt(ControllerLink& link);
int WriteGrpDataToCt(ControllerLink& link);

// Sequence macros 1 to 9 "0RM"/"0WM", commit "0WE1". The read fills
// SmFileData, the write sends SmData.
int ReadSmDataFromCt(ControllerLink& link);
int WriteSmDataToCt(ControllerLink& link);

// ---- Line layouts (also for the tests and the simulator's users)

// Block digit of parameter line index 0..6: 0, 1, 2, 4, 5, 6, 8.
char ParaBlockDigit(int index);
// The write line of parameter line index 0..6 ("0WD" + digit + 32 hexadecimal
// characters), or the item whose value does not fit.
struct LineOrItem {
    QString line;
    QString badItem;   // set when the line cannot be built
    QString badValue;
};
LineOrItem ParaWriteLine(const ParaRecord& rec, Product p, int index);
LineOrItem GrpWriteLine(int group, int start, int end);
// Macro m (1..9) of the table: "0WM" + m + 16 pairs of command and data.
LineOrItem SmWriteLine(const SmTable& sm, int macro);

// A read reply answers its request: after the command's echo it repeats the
// request's data (block digit, group, macro or position number). A reply
// that came after its time-out answers an earlier request instead.
bool RepliesTo(const QString& reply, const QString& command, const QString& data);

// A request that names a record (the block, group, macro or position of a
// read, the position of a move "0MP"/"0MM", the group of "0MG"): command
// and record sent through SendCmdWaitReply, or SendMoveCmdWaitReply for a
// move, under the caller's TusinTimeout. 0 when the reply (in RecvLine)
// names that record; kLinkBusy refused; 1 failed: the exchange's own
// failure, told by the link, or a reply that passed the transaction's tests
// but names another record, refused by RefuseReply.
int AskRecord(ControllerLink& link, const QString& command, int replyLength, const QString& record,
              bool move = false);

// "Communication error occurs!" CR LF "Receiving data is wrong!" in the
// language of the run.
QString ReceivingDataWrongText(const AppContext& ctx);

// A reply that passed the transaction's own tests but names another record
// or holds a field that is not well-formed: nothing of it is taken. The
// port is closed when free, TusinError set, and "Receiving data is wrong!"
// told. Always 1. The reply is the last one taken, or the one given.
int RefuseReply(ControllerLink& link);
int RefuseReply(ControllerLink& link, const QString& reply);

} // namespace rer

