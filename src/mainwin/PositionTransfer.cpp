/*
 * Sends the position table of the product in use to the controller, and reads it back into the
 * table. A write turns each position of the chosen range into a hexadecimal line in the product's
 * line buffer. It then checks every position against the stroke read from the controller, sends
 * the lines one by one and compares each echo with what was sent. A read asks for each position in
 * turn and keeps the raw replies in the same buffer. It decodes them into the received table only
 * when every reply is good, and then fills the editor from that table. Both paths share the range
 * fields of ctx.pos, the line buffers and the per-position skip flags in PosiNgRow.
 */
#include "app/AppContext.h"
#include "catalogue/Conversion.h"
#include "files/Decimal.h"
#include "files/PosiFile.h"
#include "link/ControllerLink.h"
#include "link/TextHelpers.h"
#include "link/TransferProgress.h"
#include "link/Transfers.h"
#include "mainwin/PositionCommands.h"
#include "mainwin/PositionEditor.h"

#include <cmath>
#include <vector>

namespace rer {

namespace {

// Hex digits of the eleven fields of a position, in order. They add up to 19, so a write line is 3
// command characters, 3 digits of position number and 19 field digits, 25 in all.
constexpr int kFieldWidths[11] = {1, 1, 1, 5, 1, 1, 1, 5, 1, 1, 1};
constexpr int kWriteLineLength = 25;

// Each product has its own 400-entry line buffer, and position n lives at index n - 1 for writes
// and reads alike.
std::array<QString, 400>& LinesOf(AppContext& ctx, Product p) {
    return p == Product::TwoAxis ? ctx.link.CtLine : ctx.link.W3kCtLine;
}

QString PositionSeparator() { return QStringLiteral("、"); }

// Builds the write lines of the range into the line buffer. Positions whose
// fields cannot go on the line are listed in `bad`; then nothing is kept.
bool BuildWriteLines(AppContext& ctx, Product p, QString& bad) {
    auto& buf = LinesOf(ctx, p);
    const auto& ng = ctx.pos.of(p).PosiNgRow;
    const QString sep = ctx.opt.LanguageNo == 1 ? QStringLiteral("、") : QStringLiteral(",");
    std::vector<std::pair<int, QString>> lines;
    for (int r = ctx.pos.PosiRangeStart; r <= ctx.pos.PosiRangeEnd; ++r) {
        // Positions flagged in PosiNgRow get no line and keep whatever the buffer already held.
        if (ng[size_t(r - 1)]) continue;
        const std::optional<QString> line = PosiWriteLine(ctx, p, r);
        if (line)
            lines.emplace_back(r, *line);
        else
            bad += QString::number(r) + sep;
    }
    // The lines are held back until the whole range passes, so one bad position leaves the buffer
    // as it was.
    if (!bad.isEmpty()) return false;
    for (auto& [r, line] : lines) buf[size_t(r - 1)] = std::move(line);
    return true;
}

// PosiKakikomimaeParaCheck / W3kPosiKakikomimaeParaCheck: reads the STROKE
// parameter of both axes and refuses positions 1 to 399 beyond them (in
// pulses, whatever the display unit). 0 go on with the port open, 1 stop.
int SoftLimitCheck(AppContext& ctx, ControllerLink& link, TransferProgress& bar, Product p) {
    LinkState& l = ctx.link;
    bar.setMaximum(2);
    bar.setSetumei(ctx.pick(QStringLiteral("通信チェック実行中"), QStringLiteral("Communication checking...")));
    auto stop = [&] {
        bar.Unload();
        link.PortCloseIfFree();
        return 1;
    };
    if (link.PortCheckOpen() != 0) return stop();
    // A busy link returns 1 at once without unloading the bar or closing the port; every other
    // failure goes through stop.
    if (const int r = link.CtCommModeOn(); r != 0) return r == kLinkBusy ? 1 : stop();
    if (l.TusinError) {
        l.TusinError = false;
        return stop();
    }
    auto& limits = p == Product::TwoAxis ? ctx.posJob.StrokeSoftLimit : ctx.posJob.W3kStrokeSoftLimit;
    // Both stroke values are read whatever the product, each with a 5-second timeout, and the bar
    // advances to 1 and then 2.
    for (int k = 0; k < 2; ++k) {
        l.TusinTimeout = 5000;
        if (ReadStroke(link, k, limits[size_t(k)]) != 0) return stop();
        bar.setValue(k + 1);
    }

    // Every position of the table, whatever the range to write: in pulses,
    // from the table for the range the check has just taken in, from the
    // grid for the positions outside it.
    const PositionGrid& g = ctx.grid.of(p);
    const auto& data = ctx.pos.of(p).PosiData;
    const auto& ng = ctx.pos.of(p).PosiNgRow;
    const auto& axis = ctx.dev.axes(p);
    const int axes = AxesOf(p);
    auto pulses = [&](int r, int a) {
        // Inside the range, table column 3 or 7 already holds pulses. Outside it, grid column 4 or
        // 8 is read and, in mm display, converted with the axis's Lead and PPR.
        if (r >= ctx.pos.PosiRangeStart && r <= ctx.pos.PosiRangeEnd)
            return data[size_t(r)][size_t(a == 0 ? 3 : 7)].toNumber();
        const double shown = LeadingNumber(g.text(r, a == 0 ? 4 : 8).trimmed());
        return ctx.opt.DispMmUnit ? MmToPls(shown, axis[size_t(a)].Lead, axis[size_t(a)].PPR) : shown;
    };
    QString list;
    for (int r = 1; r <= 399; ++r) {
        if (ng[size_t(r - 1)]) continue;
        bool over = false;
        for (int a = 0; a < axes; ++a)
            over = over || RoundDecimal(pulses(r, a), 0, HalfRule::ToEven) > double(limits[size_t(a)]);
        if (over) list += QString::number(r) + PositionSeparator();
    }
    // On success the port stays open for WriteLines.
    if (list.isEmpty()) return 0;
    const QString shown = ShownPositionList(ctx, list);
    ctx.message(ctx.pick(QStringLiteral("以下に示す位置データの値が、パラメーター（ストローク長）を超えています。\r\n"
                                        "値を確認し､再度実行してください｡\r\n<位置No.") + shown + QStringLiteral(">"),
                         QStringLiteral("Some position data exceed the soft limit in the Parameter(Stroke).\r\n"
                                        "Confirm the position data indicated bellow, and try it again.\r\n"
                                        " <Position No. ") + shown + QStringLiteral(">")));
    return stop();
}

// WritePosidataToCt / W3kWritePosidataToCt: the lines of the range, each
// echoed whole. True when every line went out and came back.
bool WriteLines(AppContext& ctx, ControllerLink& link, TransferProgress& bar, Product p) {
    LinkState& l = ctx.link;
    const auto& buf = LinesOf(ctx, p);
    const auto& ng = ctx.pos.of(p).PosiNgRow;
    const int start = ctx.pos.PosiRangeStart, end = ctx.pos.PosiRangeEnd;
    // The bar counts every position of the range, skipped ones too, so a range of 10 to 19 gives a
    // maximum of 10.
    bar.setMaximum(end - start + 1);
    bar.setSetumei(ctx.pick(QStringLiteral("データをコントローラへ転送しています"),
                            QStringLiteral("Sending Data to the controller...")));
    l.TusinError = false;
    l.TusinTimeout = 5000;
    int handled = 0;
    for (int r = start; r <= end; ++r) {
        if (!ng[size_t(r - 1)]) {
            const QString& line = buf[size_t(r - 1)];
            // Each line is sent asking for a 27-character reply, of which only the first 25 are
            // compared. A failed exchange leaves TusinError set and shows no message here.
            if (link.SendCmdWaitReply(line, 27, QString()) != 0) {
                l.TusinError = true; // also after a stop
                link.PortCloseIfFree();
                bar.Unload();
                return false;
            }
            if (l.RecvLine.left(kWriteLineLength) != line) {
                link.PortCloseIfFree();
                bar.Unload();
                l.TusinError = true;
                ctx.message(ctx.pick(QStringLiteral("通信データエラー！\r\n通信データのデータに異常が検出されました"),
                                     QStringLiteral("Communication error occurs!\r\ntransmit data is wrong")));
                return false;
            }
        }
        bar.setValue(++handled);
    }
    bar.Unload();
    link.PortCloseIfFree();
    return true;
}

} // namespace

// Position n must be 1 to 399, and its table row is indexed by n itself, unlike the line buffer. A
// field of width 1 takes 0 to 15 and one of width 5 takes 0 to 1048575. A negative, non-finite or
// larger value, an empty cell, or text without a leading number gives no line.
std::optional<QString> PosiWriteLine(const AppContext& ctx, Product p, int n) {
    if (n < 1 || n > 399) return std::nullopt;
    const auto& row = ctx.pos.of(p).PosiData[size_t(n)];
    QString line = QStringLiteral("0WP") + HexText(n, 3);
    for (int c = 0; c <= 10; ++c) {
        const Value& v = row[size_t(c)];
        if (v.isEmpty() || (v.isText() && !HasLeadingNumber(v.toText()))) return std::nullopt;
        const double x = RoundDecimal(v.toNumber(), 0, HalfRule::ToEven);
        const int w = kFieldWidths[c];
        if (!std::isfinite(x) || x < 0 || x > std::pow(16.0, w) - 1) return std::nullopt;
        line += HexText(int32_t(x), w);
    }
    return line;
}

// Stops quietly on each refusal: a held controller, an entry that cannot be committed, a cancelled
// range dialog, a failed PosiDataCheck or the user's cancel. Every later step reads the range that
// the dialog set.
bool PosidataLoadtoCtProc(AppContext& ctx, ControllerLink& link, PositionHost& host, Product p) {
    // The write holds the controller from its first question: refused, it
    // asks nothing.
    ControllerJob job(&link, nullptr);
    if (!job) return false;
    if (!CommitPendingEntry(ctx, p)) return false;
    host.SelectRange();
    if (ctx.pos.SelectPosiCancel) {
        ctx.pos.SelectPosiCancel = false;
        return false;
    }
    if (ctx.pos.PosiRangeEnd == 399 && ctx.grid.of(p).Rows() != kPosiRows) {
        ctx.message(ctx.pick(QStringLiteral("位置ﾃﾞｰﾀの行がNo.399までありません。\r\n"
                                            "行数が399になるよう行を挿入してから実行して下さい。"),
                             QStringLiteral("There are not 399 rows in the grid.\r\n"
                                            "Try again after inserting lines to 399.")));
        return false;
    }
    if (PosiDataCheck(ctx, p) != PosiCheckOutcome::Passed) return false;
    QString bad;
    if (!BuildWriteLines(ctx, p, bad)) {
        RefuseInvalidPositions(ctx, bad);
        return false;
    }
    if (ctx.message(ctx.pick(QStringLiteral("データをコントローラーに転送します。よろしいですか？"),
                             QStringLiteral("Data is transmitted to controller,Yes?")),
                    MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok)
        return false;

    // One bar serves both stages; each stage sets its own maximum and caption and unloads the bar
    // on its way out.
    TransferProgress bar(link, 2, QString());
    if (SoftLimitCheck(ctx, link, bar, p) != 0) return false;
    if (!WriteLines(ctx, link, bar, p)) return false;
    ctx.message(ctx.pick(QStringLiteral("データの転送が終了しました"), QStringLiteral("Completed data transmit.")));
    return true;
}

// The commands are off while the write runs and come back whatever it returns.
void PosidataLoadtoCt(AppContext& ctx, ControllerLink& link, PositionHost& host) {
    ControllerJob job(&link, nullptr);
    if (!job) return;
    host.CommandsOff();
    PosidataLoadtoCtProc(ctx, link, host, ctx.opt.product());
    host.CommandsOn();
    host.window().FocusDummy();
}

// ---- Read

int ReadPosidataFromCt(ControllerLink& link, Product p) {
    AppContext& ctx = link.ctx();
    LinkState& l = ctx.link;
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    auto& buf = LinesOf(ctx, p);
    // The range is clamped to 1..399, and the bar gets one step more than the number of positions
    // read.
    const int start = std::max<int>(ctx.pos.PosiRangeStart, 1);
    const int end = std::min<int>(ctx.pos.PosiRangeEnd, 399);
    TransferProgress bar(link, end - start + 2,
                         ctx.pick(QStringLiteral("コントローラからデータを読み込んでいます…"),
                                  QStringLiteral("Reading data from controller...")));
    int k = 0;
    for (int n = start; n <= end; ++n) {
        l.TusinTimeout = 5000;
        if (const int r = AskRecord(link, QStringLiteral("0RP"), 27, HexText(n, 3)); r != 0) {
            link.PortCloseIfFree();
            bar.Unload();
            // kLinkBusy passes through unchanged; any other failure becomes 1, with the port
            // closed and nothing decoded.
            return r == kLinkBusy ? r : 1;
        }
        buf[size_t(n - 1)] = l.RecvLine;
        bar.setValue(k++);
    }
    bar.Unload();
    link.PortCloseIfFree();

    // Decoded into a scratch table: the received table changes only when
    // every field of every reply is hexadecimal (0-9, A-F).
    PosiFileTable fresh = ctx.pos.of(p).PosiFileData;
    for (int n = start; n <= end; ++n) {
        const QString& reply = buf[size_t(n - 1)];
        auto& row = fresh[size_t(n)];
        // Fields start after the reply's first six characters, and field c goes to column c + 1,
        // so the 19 hex digits fill columns 1 to 11.
        int at = 6;
        for (int c = 0; c <= 10; ++c) {
            const int w = kFieldWidths[c];
            const std::optional<int> v = WireHex(reply, at, w);
            // A bad field returns RefuseReply's result and leaves the received table untouched,
            // including the rows decoded before it.
            if (!v) return RefuseReply(link, reply);
            row[size_t(c + 1)] = Value::number(*v);
            at += w;
        }
    }
    ctx.pos.of(p).PosiFileData = std::move(fresh);
    return 0;
}

// Looks at columns 0 to 10 of rows 1 up to kPosiRows - 1, stops at the first non-empty cell and
// records the answer in DataAriFlg.
bool IsPosiDataExist(AppContext& ctx, Product p) {
    bool any = false;
    const auto& data = ctx.pos.of(p).PosiData;
    for (int r = 1; r < kPosiRows && !any; ++r)
        for (int c = 0; c <= 10 && !any; ++c) any = !data[size_t(r)][size_t(c)].isEmpty();
    ctx.main.DataAriFlg = any;
    return any;
}

bool PosidataGetfromCtProc(AppContext& ctx, ControllerLink& link, PositionHost& host, Product p) {
    ControllerJob job(&link, nullptr);
    if (!job) return false;
    // An entry cut by its cell would be the edit the question offers to save.
    if (!CommitPendingEntry(ctx, p)) return false;
    ctx.main.DataAriFlg = false;
    // Edits typed since the last check are data too.
    if (IsPosiDataExist(ctx, p) || ctx.grid.of(p).Tag == kDataChange) {
        const MsgAnswer a = ctx.message(ctx.pick(QStringLiteral("データを読み込む前に、現在編集中のデータを保存しますか？"),
                                                 QStringLiteral("Save the editing data before reading data?")),
                                        MsgButtons::YesNoCancel, MsgIcon::Question);
        if (a == MsgAnswer::Cancel) return false;
        // A false result from PosiSaveAsCmd stops the read.
        if (a == MsgAnswer::Yes && !PosiSaveAsCmd(ctx, host)) return false;
    }
    if (ctx.message(ctx.pick(QStringLiteral("コントローラからデータを読み込みますか？"),
                             QStringLiteral("Read the data from controller, OK?")),
                    MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok)
        return false;
    // A read from the controller always covers the whole table, whatever range was chosen last.
    ctx.pos.PosiRangeStart = 1;
    ctx.pos.PosiRangeEnd = 399;
    if (ReadPosidataFromCt(link, p) != 0) return false;
    PosiFileToEdit(ctx, p);
    PosiTblPlsToMm(ctx, p);
    KzDataHyoji(ctx, p);
    // The title and file label then name the controller as the source, and ShownFilePath is
    // cleared.
    ctx.main.TitleOfShowFile = ctx.pick(QStringLiteral("ｺﾝﾄﾛｰﾗ内ﾃﾞｰﾀ"), QStringLiteral("Inside of C/T"));
    ctx.posJob.ShownFilePath.clear();
    host.SetFileLabel(ctx.main.TitleOfShowFile);
    link.PortCloseIfFree();
    return true;
}

void PosidataGetfromCt(AppContext& ctx, ControllerLink& link, PositionHost& host) {
    ControllerJob job(&link, nullptr);
    if (!job) return;
    host.CommandsOff();
    PosidataGetfromCtProc(ctx, link, host, ctx.opt.product());
    host.CommandsOn();
    host.window().FocusDummy();
}

} // namespace rer
