/*
 * Carries parameter blocks, group data and sequence macros between the program's tables and the
 * controller, one line per block, group or macro. A read first fills a LineBuffer through
 * ExchangeReads, with replies that AskRecord has matched to their requests. Only then are the
 * fields decoded with WireHex into a fresh table, which replaces the old one whole. A write builds
 * every line with BuildWriteLines before SendWrites sends them in order, with the "0WE" commit
 * last. The read and write transfers take a ControllerJob first and return kLinkBusy when it is
 * refused.
 */
#include "link/Transfers.h"

#include "app/AppContext.h"
#include "files/ParaFile.h"
#include "files/ParaRows.h"
#include "link/ControllerLink.h"
#include "link/LinkDisplay.h"
#include "link/TextHelpers.h"
#include "link/TransferProgress.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace rer {

namespace {

using LineBuffer = std::array<QString, 400>;

// ---- Parameter block layouts

// One field of a parameter block: first character (from 1), width, row of
// the parameter table.
struct BlockField {
    // 1-based character position on the line; ParaWriteLine and ReadParaFromCt subtract 1 to index
    // the QString.
    int at;
    int width;
    int row;
};

constexpr int kParaLines = 7;
// A write line is "0WD", the block digit and 32 hexadecimal characters, 36 in all: the length
// WriteParaToCt demands of every line.
constexpr int kParaLineLength = 36;

// The fields of line index 0..6 that the product has, by their place on
// the line.
std::vector<BlockField> BlockLayout(int index, Product p) {
    std::vector<BlockField> fields;
    // Rows of the other product are skipped. A per-axis row is tested for axis 0 and axis 1, so
    // each of its fields lands on the line that wireLine names for that axis.
    for (const ParaRowDef& d : kParaRows) {
        if (!d.in(p)) continue;
        for (int axis = 0; axis < (d.perAxis() ? 2 : 1); ++axis)
            if (d.wireLine(axis) == index) fields.push_back({d.wire.at, d.wire.width, d.row});
    }
    // Sorted by first character, so fields run left to right along the line.
    std::sort(fields.begin(), fields.end(), [](const BlockField& a, const BlockField& b) { return a.at < b.at; });
    return fields;
}

// Table column (and record element) of a line index.
int BlockAxis(int index) { return index >= 3 && index <= 5 ? 1 : 0; }

// The two-axis product uses CtLine, every other product W3kCtLine, so a one-axis parameter write
// never overwrites a group or macro transfer held in CtLine.
LineBuffer& LinesOf(LinkState& l, Product p) { return p == Product::TwoAxis ? l.CtLine : l.W3kCtLine; }

// The whole number a value holds, halves to even; none when it has no number.
std::optional<double> WholeNumberOf(const Value& v) {
    if (v.isEmpty()) return std::nullopt;
    // A text value counts only if it starts with a number; otherwise the item is refused rather
    // than converted.
    if (v.isText() && !HasLeadingNumber(v.toText())) return std::nullopt;
    // nearbyint rounds in the current rounding mode, to nearest with halves to even by default:
    // 2.5 gives 2, 3.5 gives 4.
    const double n = std::nearbyint(v.toNumber());
    // An infinite or NaN result has no field value and makes the caller refuse the item.
    if (!std::isfinite(n)) return std::nullopt;
    return n;
}

// ---- Messages

QString ReadingText(const AppContext& ctx) {
    return ctx.pick(QStringLiteral("コントローラからデータを読み込んでいます…"),
                    QStringLiteral("Reading data from the controller..."));
}

QString SendingText(const AppContext& ctx, bool dots) {
    return ctx.pick(QStringLiteral("データをコントローラへ転送しています"),
                    dots ? QStringLiteral("Sending data to the controller...")
                         : QStringLiteral("Sending data to the controller."));
}

// A value that cannot go on the line: nothing is sent.
int RefuseValue(AppContext& ctx, const LineOrItem& bad) {
    // TusinError marks this as a failure the user has been told about.
    ctx.link.TusinError = true;
    ctx.message(ctx.pick(QStringLiteral("コントローラへ送信できない値があります。\r\n"),
                         QStringLiteral("A value cannot be sent to the controller.\r\n")) +
                bad.badItem + QStringLiteral(" = ") + bad.badValue);
    return 1;
}

// Builds lines 0..count-1 of a write into the buffer, each checked before
// any is kept. On a refusal the elements are emptied: no older lines stay
// there to be sent for this table.
int BuildWriteLines(AppContext& ctx, LineBuffer& buf, int count, const std::function<LineOrItem(int)>& make) {
    // Lines are collected here first, so the buffer keeps its old contents until every line has
    // been built.
    std::vector<QString> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        LineOrItem r = make(i);
        if (r.line.isEmpty()) {
            std::fill_n(buf.begin(), count, QString());
            return RefuseValue(ctx, r);
        }
        lines.push_back(std::move(r.line));
    }
    // Elements past count - 1 are left untouched.
    std::move(lines.begin(), lines.end(), buf.begin());
    return 0;
}

using Progress = TransferProgress;

// ---- The two halves of every transfer

struct ReadPlan {
    LineBuffer& buf;
    int count;
    QString command;
    std::function<QString(int)> data;   // request data of line i
    // Expected reply length, passed to AskRecord for every line.
    int replyLength;
    int timeout;
    int barMax;
    int barOffset;                      // bar value after line i: i + barOffset
};

// Sends the requests and keeps the replies in buf[0..count-1]. 1 after a
// failed exchange or a reply that names another record: port closed when
// free, progress window unloaded.
int ExchangeReads(ControllerLink& link, const ReadPlan& plan) {
    LinkState& l = link.state();
    // Emptied first, so after a failed exchange no element holds a reply from an earlier transfer.
    for (int i = 0; i < plan.count; ++i) plan.buf[static_cast<size_t>(i)].clear();
    Progress bar(link, plan.barMax, ReadingText(link.ctx()));
    for (int i = 0; i < plan.count; ++i) {
        l.TusinTimeout = plan.timeout;
        if (const int r = AskRecord(link, plan.command, plan.replyLength, plan.data(i)); r != 0) {
            // kLinkBusy is returned as is, without closing the port or unloading the bar.
            if (r == kLinkBusy) return r;
            link.PortCloseIfFree();
            bar.Unload();
            return 1;
        }
        // RecvLine has already passed RepliesTo inside AskRecord, so the kept reply names block,
        // group or macro i.
        plan.buf[static_cast<size_t>(i)] = l.RecvLine;
        bar.setValue(i + plan.barOffset);
    }
    bar.Unload();
    link.PortCloseIfFree();
    return 0;
}

struct WritePlan {
    LineBuffer& buf;
    int count;
    int replyLength;     // of a line; the commit's is 6
    // Sent as the data after "0WE"; the commit's reply must begin with "0WE" and this digit.
    QChar commitDigit;
    int timeout;
    bool dots;           // "Sending data to the controller..." or "...controller."
};

// The bad-echo path: nothing more is sent, no commit.
void BadEcho(ControllerLink& link) {
    link.PortCloseIfFree();
    RefuseReply(link);
}

// Sends buf[0..count-1], each echoed whole, then "0WE" + the digit.
int SendWrites(ControllerLink& link, const WritePlan& plan) {
    LinkState& l = link.state();
    // count + 1 steps: one per line, plus the commit.
    Progress bar(link, plan.count + 1, SendingText(link.ctx(), plan.dots));
    // Set once: every line and the commit run under this time-out.
    l.TusinTimeout = plan.timeout;
    for (int k = 0; k <= plan.count; ++k) {
        const bool commit = k == plan.count;
        const QString line = commit ? QStringLiteral("0WE") + plan.commitDigit : plan.buf[static_cast<size_t>(k)];
        // The commit goes as command "0WE" with the digit as data and a 6-character reply; a line
        // goes whole as the command, with no data.
        const int result = commit ? link.SendCmdWaitReply(QStringLiteral("0WE"), 6, QString(plan.commitDigit))
                                  : link.SendCmdWaitReply(line, plan.replyLength, QString());
        if (result == kLinkBusy) return result;
        if (result != 0) {
            link.PortCloseIfFree();
            bar.Unload();
            return 1;
        }
        // The reply must begin with exactly what was sent. If "0WG0A100FFF" comes back as
        // "0WG0A100FFE", the transfer stops and no commit is sent.
        if (l.RecvLine.left(line.size()) != line) {
            BadEcho(link);
            bar.Unload();
            link.PortCloseIfFree();
            return 1;
        }
        // k + 1, so the bar reaches count + 1, its maximum, once the commit has echoed.
        bar.setValue(k + 1);
    }
    bar.Unload();
    link.PortCloseIfFree();
    return 0;
}

} // namespace

bool RepliesTo(const QString& reply, const QString& command, const QString& data) {
    // Example: command "0RD" with data "4" accepts only a reply beginning "0RD4". A reply too
    // short for the data gives a shorter view and fails the comparison.
    return reply.startsWith(command) && QStringView(reply).mid(command.size(), data.size()) == data;
}

int AskRecord(ControllerLink& link, const QString& command, int replyLength, const QString& record, bool move) {
    const int r = move ? link.SendMoveCmdWaitReply(command, replyLength, record)
                       : link.SendCmdWaitReply(command, replyLength, record);
    if (r != 0) return r;
    // A reply that passed the exchange but names another record is refused: the port is closed
    // when free, and the result is 1.
    return RepliesTo(link.state().RecvLine, command, record) ? 0 : RefuseReply(link);
}

int RefuseReply(ControllerLink& link) { return RefuseReply(link, link.state().RecvLine); }

int RefuseReply(ControllerLink& link, const QString& reply) {
    link.forgetAnswer(reply);
    link.PortCloseIfFree();
    link.state().TusinError = true;
    link.ctx().message(ReceivingDataWrongText(link.ctx()));
    return 1;
}

QString ReceivingDataWrongText(const AppContext& ctx) {
    return ctx.pick(QStringLiteral("通信データエラー！\r\n通信データのデータに異常が検出されました"),
                    QStringLiteral("Communication error occurs!\r\nReceiving data is wrong!"));
}

// ---- Parameters

char ParaBlockDigit(int index) {
    // Indices 3 to 5 map to blocks 4, 5 and 6, the ones BlockAxis puts in table column 1. An index
    // outside 0..6 gives '?'.
    static constexpr char kDigits[kParaLines] = {'0', '1', '2', '4', '5', '6', '8'};
    return index >= 0 && index < kParaLines ? kDigits[index] : '?';
}

LineOrItem ParaWriteLine(const ParaRecord& rec, Product p, int index) {
    LineOrItem r;
    // BlockAxis gives column 1 for indices 3 to 5 and column 0 for the rest.
    const int axis = BlockAxis(index);
    // A zero-filled frame of 36 characters: any place that no field covers is sent as '0'.
    QString line = QStringLiteral("0WD") + QLatin1Char(ParaBlockDigit(index)) + QString(32, QLatin1Char('0'));
    for (const BlockField& f : BlockLayout(index, p)) {
        const Value v = ParaRecordValue(rec, f.row, axis);
        const std::optional<double> n = WholeNumberOf(v);
        // ParaWireNumber gives no value for a number its row cannot carry, and the item is then
        // refused.
        const std::optional<int32_t> field = n ? ParaWireNumber(*ParaRowAt(f.row), *n) : std::nullopt;
        if (!field) {
            r.badItem = ParaItemName(f.row, axis);
            r.badValue = v.toText();
            return r;
        }
        // f.at is 1-based: a field at 5 with width 6 replaces characters 4 to 9, starting right
        // after the block digit.
        line.replace(f.at - 1, f.width, HexText(*field, f.width));
    }
    r.line = line;
    return r;
}

int MakeParaWriteLines(AppContext& ctx, Product p) {
    const ParaRecord& rec = ctx.para.of(p).rec;
    return BuildWriteLines(ctx, LinesOf(ctx.link, p), kParaLines,
                           [&rec, p](int i) { return ParaWriteLine(rec, p, i); });
}

int WriteParaToCt(ControllerLink& link, Product p) {
    AppContext& ctx = link.ctx();
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    LinkState& l = link.state();
    LineBuffer& buf = LinesOf(l, p);
    // Only seven whole write lines of this record go out: lines refused by
    // MakeParaWriteLines (already told) or of another transfer are not sent.
    bool anyLine = false, allLines = true;
    for (int i = 0; i < kParaLines; ++i) {
        const QString& line = buf[static_cast<size_t>(i)];
        anyLine = anyLine || !line.isEmpty();
        // Every line needs 36 characters, the prefix of its own index and hexadecimal after
        // character 4. A group or macro line left in CtLine is therefore refused.
        allLines = allLines && line.size() == kParaLineLength &&
                   line.startsWith(QStringLiteral("0WD") + QLatin1Char(ParaBlockDigit(i))) &&
                   IsWireHex(QStringView(line).mid(4));
    }
    if (!allLines) {
        l.TusinError = true;
        // When every line is empty, MakeParaWriteLines has already refused and told the user, so
        // no second message is shown; TusinError is still set.
        if (anyLine)
            ctx.message(ctx.pick(QStringLiteral("送信データに異常があります。"),
                                 QStringLiteral("The data to send is wrong.")));
        return 1;
    }
    const bool one = p == Product::OneAxis;
    // Lines echo in 38 characters. Each exchange gets 5000 ms for the one-axis product and 1000 ms
    // for the two-axis one.
    return SendWrites(link, WritePlan{buf, kParaLines, 38, QLatin1Char('2'), one ? 5000 : 1000, false});
}

int W3kWriteParaToCt(ControllerLink& link) {
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    // A refused value stops here, before any line is sent.
    if (MakeParaWriteLines(link.ctx(), Product::OneAxis) == 1) return 1;
    return WriteParaToCt(link, Product::OneAxis);
}

int ReadParaFromCt(ControllerLink& link, Product p) {
    AppContext& ctx = link.ctx();
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    LineBuffer& buf = LinesOf(ctx.link, p);
    const ReadPlan plan{buf, kParaLines, QStringLiteral("0RD"),
                        [](int i) { return QString(QLatin1Char(ParaBlockDigit(i))); },
                        38, 1000, kParaLines, 0};
    if (const int r = ExchangeReads(link, plan); r != 0) return r;

    // Decoded into a fresh table: a bad field leaves the parameters as they were.
    ParaFileTable fresh(ctx.para.of(p).ParaFileData.size());
    for (int i = 0; i < kParaLines; ++i) {
        const QString& reply = buf[static_cast<size_t>(i)];
        const auto col = static_cast<size_t>(BlockAxis(i));
        for (const BlockField& f : BlockLayout(i, p)) {
            // A field that is short or holds a non-hexadecimal character refuses the whole read
            // and leaves ParaFileData unchanged.
            const std::optional<int> v = WireHex(reply, f.at - 1, f.width);
            if (!v) return RefuseReply(link, reply);
            fresh[static_cast<size_t>(f.row)][col] = Value::number(*v);
        }
    }
    // Replaced only after all seven replies have decoded.
    ctx.para.of(p).ParaFileData = std::move(fresh);
    return 0;
}

int ReadStroke(ControllerLink& link, int axis, int32_t& pulses) {
    // The STROKE row definition, looked up once; its wireLine for the axis gives the block to ask
    // for.
    static constexpr const ParaRowDef& kStroke = *ParaRowAt(ParaRowNamed("STROKE"));
    const QString block(QLatin1Char(ParaBlockDigit(kStroke.wireLine(axis))));
    if (const int r = AskRecord(link, QStringLiteral("0RD"), 38, block); r != 0) return r;
    // The field is read from RecvLine, which AskRecord has already matched to the block.
    const std::optional<int> v = WireHex(link.state().RecvLine, kStroke.wire.at - 1, kStroke.wire.width);
    if (!v) return RefuseReply(link);
    // pulses is written only on success.
    pulses = *v;
    return 0;
}

// ---- Group data

LineOrItem GrpWriteLine(int group, int start, int end) {
    LineOrItem r;
    const int values[2] = {start, end};
    for (int k = 0; k < 2; ++k) {
        // Each value must fit three hexadecimal digits, 0 to 4095; the group number itself is not
        // checked here.
        if (values[k] < 0 || values[k] > 0xFFF) {
            r.badItem = QStringLiteral("GROUP%1 %2").arg(group).arg(k == 0 ? "START" : "END");
            r.badValue = QString::number(values[k]);
            return r;
        }
    }
    // Example: group 10, start 256 and end 4095 give "0WG0A100FFF", 11 characters.
    r.line = QStringLiteral("0WG") + HexText(group, 2) + HexText(start, 3) + HexText(end, 3);
    return r;
}

int WriteGrpDataToCt(ControllerLink& link) {
    AppContext& ctx = link.ctx();
    LinkState& l = link.state();
    const GrpTable& grp = ctx.grp.GrpData;
    const auto line = [&grp](int i) {
        // GrpData rows 1 to 99 hold the groups; row 0 is never sent.
        const auto& g = grp[static_cast<size_t>(i + 1)];
        return GrpWriteLine(i + 1, g[0], g[1]);
    };
    // The line buffer is the running job's: taken before it is filled.
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    if (BuildWriteLines(ctx, l.CtLine, 99, line) == 1) return 1;
    // Echo length 13 per line, 5000 ms per exchange, commit "0WE3".
    return SendWrites(link, WritePlan{l.CtLine, 99, 13, QLatin1Char('3'), 5000, true});
}

int ReadGrpDataFromCt(ControllerLink& link) {
    AppContext& ctx = link.ctx();
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    LinkState& l = link.state();
    const ReadPlan plan{l.CtLine, 99, QStringLiteral("0RG"), [](int i) { return HexText(i + 1, 2); },
                        13, 5000, 98, 0};
    if (const int r = ExchangeReads(link, plan); r != 0) return r;

    GrpTable fresh = ctx.grp.GrpFileData; // the error marks stay
    for (int i = 0; i < 99; ++i) {
        const QString& reply = l.CtLine[static_cast<size_t>(i)];
        // Start sits after "0RG" and the two group digits, at 5; end is at 8; each has three
        // digits.
        const std::optional<int> start = WireHex(reply, 5, 3);
        const std::optional<int> end = WireHex(reply, 8, 3);
        if (!start || !end) return RefuseReply(link, reply);
        // Each value is at most 0xFFF, so it fits int16_t.
        fresh[static_cast<size_t>(i + 1)][0] = static_cast<int16_t>(*start);
        fresh[static_cast<size_t>(i + 1)][1] = static_cast<int16_t>(*end);
    }
    ctx.grp.GrpFileData = fresh;
    return 0;
}

// ---- Sequence macros

LineOrItem SmWriteLine(const SmTable& sm, int macro) {
    LineOrItem r;
    // The macro number goes as one decimal digit, which holds for 1 to 9.
    QString line = QStringLiteral("0WM") + QString::number(macro);
    // Macro m uses columns 2(m-1) and 2(m-1)+1: macro 3 uses columns 4 and 5.
    const auto col = static_cast<size_t>(2 * (macro - 1));
    for (size_t s = 0; s < 16; ++s) {
        for (size_t k = 0; k < 2; ++k) {
            const int v = sm[s][col + k];
            // Each command and each data value must fit one hexadecimal digit, 0 to 15.
            if (v < 0 || v > 15) {
                r.badItem = QStringLiteral("SM%1 STEP%2 %3").arg(macro).arg(s + 1).arg(k == 0 ? "CMD" : "DATA");
                r.badValue = QString::number(v);
                return r;
            }
            // 16 steps, each a command then a data digit, so the line is 4 + 32 = 36 characters.
            line += HexText(v, 1);
        }
    }
    r.line = line;
    return r;
}

int WriteSmDataToCt(ControllerLink& link) {
    AppContext& ctx = link.ctx();
    LinkState& l = link.state();
    const SmTable& sm = ctx.sm.SmData;
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    // The job is taken before building, because CtLine is shared with the other transfers.
    if (BuildWriteLines(ctx, l.CtLine, 9, [&sm](int i) { return SmWriteLine(sm, i + 1); }) == 1) return 1;
    return SendWrites(link, WritePlan{l.CtLine, 9, 38, QLatin1Char('1'), 1000, true});
}

int ReadSmDataFromCt(ControllerLink& link) {
    AppContext& ctx = link.ctx();
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    LinkState& l = link.state();
    // Macro i + 1 as a decimal digit; barOffset 1 lets the last of the 9 lines fill the bar.
    const ReadPlan plan{l.CtLine, 9, QStringLiteral("0RM"), [](int i) { return QString::number(i + 1); },
                        38, 1000, 9, 1};
    if (const int r = ExchangeReads(link, plan); r != 0) return r;

    SmTable fresh = ctx.sm.SmFileData; // step 16 and column 18 stay
    for (size_t i = 0; i < 9; ++i) {
        const QString& reply = l.CtLine[i];
        for (size_t s = 0; s < 16; ++s) {
            for (size_t k = 0; k < 2; ++k) {
                // In the reply, step s has its command at 4 + 2s and its data at 5 + 2s, after
                // "0RM" and the macro digit.
                const std::optional<int> v = WireHex(reply, static_cast<qsizetype>(4 + 2 * s + k), 1);
                if (!v) return RefuseReply(link, reply);
                fresh[s][2 * i + k] = static_cast<int16_t>(*v);
            }
        }
    }
    // Assigned only after all nine replies have decoded; a refusal above leaves SmFileData as it
    // was.
    ctx.sm.SmFileData = fresh;
    return 0;
}

} // namespace rer
