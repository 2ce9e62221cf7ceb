// A soak of the line over a paced pseudo-terminal with the real serial
// port: jobs one after another, each started at once after the one before,
// whatever became of it. The jobs send what the windows send, through the
// routines the windows call (the record reads and writes that check the
// record their reply names and decode every field, the stroke read, the I/O
// words, the present position, the version, the mode, the moves, the group
// move that waits without a limit, the teaching window's jog with the stop
// after it, Reset). The controller carries out one request at a time; a
// job's request meets one fault drawn from every class: its answer late,
// never, cut short (no CR LF), too long or short, doubled, with a stray
// character after it or before it, after a line of noise or a bare line
// end, its echo garbled into nothing or into another request's, its first
// character lost, its data changed, a digit that is not one, an error
// report instead of it or after its time, a copy of an answer the
// controller sent 2 to 10 jobs before (to a job's request, a link check, a
// clean-up read, a stop) coming before or after it, its answer coming only
// after the line was taken for clean, the clean-up read answered with an
// error report and its own answer later, a controller slow for a second (a
// request given up, its error report during the next clean-up read, that
// read's answer 700 ms late), the cable pulled and plugged in again, a stop
// by the user, the clean-up read lost, a jog's stop answered after its
// time-out (while the link tries it again of its own).
//
// Every read answer carries a number of its own, and the controller keeps
// what it sent for each request: a job that succeeds must hold exactly what
// the controller sent for its own request, and a reply gone wrong (a
// garbled echo, a lost character, a wrong length, a digit that is not one)
// must fail at once, never by the time-out, nothing of it taken. No job
// whose own answer came whole and in time may fail; every wait ends by its
// time-out or the user; every jog command is followed by a stop. What the
// line cannot tell is counted apart and named: a late or repeated answer of
// an earlier request of the same name taken as the awaited one's; a garbled
// echo that spells a request sent before, and a garbled reply the same as
// one its job took before (a reply refused is no answer taken), dropped as
// a late answer or a copy while the request waits its time-out.
// Every third run meets a controller that answers Reset and the link check
// with more than their echo ("0AR0", "0CM01"), every time; a copy of such
// an answer (never an answer taken whole) that comes while another request
// waits fails that request, and is counted apart too.
#include "files/ParaRows.h"
#include "link/HomeMove.h"
#include "link/IoState.h"
#include "link/TextHelpers.h"
#include "link/Transfers.h"
#include "mainwin/ControllerCommands.h"
#include "motion/Teaching.h"
#include "sim/PtySim.h"
#include "testsupport/PtyLinkWorld.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <set>

using namespace rer;
using namespace rer::test;
using rer::sim::CtSim;
using rer::sim::SimFault;

namespace {

// The reply time-out of the soak's requests (the group move waits without
// one; the mode, the present position, the version and the moves keep
// their routines' own).
constexpr int kTimeoutMs = 150;
// What a line may take from the simulator's write to the program's read.
constexpr int kTransitMs = 10;
// The longest a job may take: what is owed (5 s at most after a time-out),
// the clean-up read's own time, the longest time-out of a routine, and room
// for a loaded machine.
constexpr qint64 kJobBoundMs = 15000;
// How long the user lets the program say that it waits for what is owed
// before ending the wait: longer than anything owed with a limit.
constexpr qint64 kOwedPatienceMs = 6000;
// How late a slow controller answers the clean-up read.
constexpr int kSlowMs = 700;

qint64 SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QByteArray Hex(quint32 v, int width) { return QByteArray::number(v, 16).toUpper().rightJustified(width, '0').right(width); }

// Reads whose every answer is new: the answer's data carries the number of
// the request the controller answered.
void NumberedAnswers(CtSim& s) {
    const auto numbered = [](int width) {
        return [width](CtSim& sim, const QByteArray& line) -> QByteArray {
            const size_t n = sim.received.size();
            return line + Hex(quint32(n * 7919u), 8).rightJustified(width, '0').right(width);
        };
    };
    for (const char* read : {"0RP", "0MP"}) s.addCommand(read, numbered(19));
    for (const char* read : {"0RD", "0RM"}) s.addCommand(read, numbered(32));
    for (const char* read : {"0RG", "0MG"}) s.addCommand(read, numbered(6));
    for (const char* read : {"0RI", "0RO"}) s.addCommand(read, numbered(6));
    s.addCommand("0RC", numbered(10));
    s.addCommand("0RV", numbered(6));
}

// The teaching window's view, for its read of the present position.
struct NoTeachView : TeachView {
    QString posi[2], posiNo;
    void setJogControlsEnabled(bool) override {}
    void setStartEnabled(bool) override {}
    void setPosiText(int axis, const QString& t) override { posi[axis] = t; }
    QString posiText(int axis) const override { return posi[axis]; }
    void setPosiNoText(const QString& t) override { posiNo = t; }
    QString posiNoText() const override { return posiNo; }
    JogMode mode() const override { return JogMode::Jog; }
    bool axisTicked(int) const override { return false; }
    void focusDummy() override {}
};

enum class Fault {
    None, InTime, Late, Never, Cut, TooLong, Short, Doubled, DoubledInTime, Stray, StrayInTime, NoiseBefore,
    NoiseLine, LineEnd, Garbled, Spelled, BadData, Error, LateError, Pulled, Stop, CleanUpLost, Trailing,
    Straggler, KeptReport, Slow, LoseFirst, NonHex,
    // Of a jog: the stop after it answered only after its time-out.
    SlowStop,
    // Not drawn: the job after a slow controller's, whose clean-up read it
    // answers late.
    SlowCleanUp, Count
};
const char* const kFaultNames[] = {
    "none",          "in time",         "late",         "never",           "cut",
    "too long",      "short",           "doubled (late)", "doubled",       "stray (late)",
    "stray",         "noise before",    "noise line",   "bare line end",   "garbled echo",
    "echo of another request", "bad data", "error report", "late error report", "cable pulled",
    "stopped",       "clean-up read lost", "copy of an earlier answer", "answer after the line was clean",
    "clean-up read's kept report", "slow controller", "first character lost", "non-hex digit",
    "stop answered late", "clean-up read late (slow controller)"};
static_assert(std::size(kFaultNames) == size_t(Fault::Count));

// The routine of the program that sends a job's request.
enum class Call {
    Read,    // a record read: AskRecord, then every field decoded
    Stroke,  // ReadStroke
    Write,   // a record write or commit: AskRecord with the whole line
    Mode,    // CtCommModeOn
    Io,      // ReadIoWord
    Move,    // MovePosiNo
    Group,   // the group move: AskRecord without a time-out
    Present, // the teaching window's read of the present position
    Jog,     // the teaching window's jog, and its stop
    Raw,     // Reset's raw exchange
    Version, // GetVersionNo
};

struct Request {
    QByteArray line;
    int length;
    Call call;
};

// How the request waits: a move on the move time-out, the group move without
// a limit; the others on a reply time-out.
bool IsMove(Call c) { return c == Call::Move || c == Call::Group; }
// The request waits on the soak's reply time-out (the others on their
// routine's own).
bool SoakTimed(Call c) {
    return c == Call::Read || c == Call::Stroke || c == Call::Write || c == Call::Io || c == Call::Jog ||
           c == Call::Raw;
}

// The requests of the windows' jobs.
Request Pick(const std::function<int(int)>& pick) {
    const auto hex = [&pick](int width) {
        QByteArray h;
        for (int i = 0; i < width; ++i) h += "0123456789ABCDEF"[pick(16)];
        return h;
    };
    const auto block = [&pick] { return QByteArray(1, "0124568"[pick(7)]); };
    switch (pick(22)) {
    case 0: case 1: return {"0RP" + Hex(quint32(1 + pick(399)), 3), 27, Call::Read};
    case 2: return {"0WP" + Hex(quint32(1 + pick(399)), 3) + hex(19), 27, Call::Write};
    case 3: {
        const QByteArray b = block();
        return {"0RD" + b, 38, b == "0" || b == "4" ? Call::Stroke : Call::Read};
    }
    case 4: return {"0WD" + block() + hex(32), 38, Call::Write};
    case 5: return {"0WE2", 6, Call::Write};
    case 6: return {"0RG" + Hex(quint32(1 + pick(99)), 2), 13, Call::Read};
    case 7: return {"0WG" + Hex(quint32(1 + pick(99)), 2) + Hex(quint32(1 + pick(399)), 3) + Hex(quint32(1 + pick(399)), 3), 13, Call::Write};
    case 8: return {"0WE3", 6, Call::Write};
    case 9: return {"0RM" + QByteArray::number(1 + pick(9)), 38, Call::Read};
    case 10: return {"0WM" + QByteArray::number(1 + pick(9)) + hex(32), 38, Call::Write};
    case 11: return {"0WE1", 6, Call::Write};
    case 12: return {"0RI", 11, Call::Io};
    case 13: return {"0RO", 11, Call::Io};
    case 14: return {"0WO" + hex(6), 11, Call::Write};
    case 15: return {"0CM1", 6, Call::Mode};
    case 16: return {"0MP" + Hex(quint32(1 + pick(399)), 3), 27, Call::Move};
    case 17: return {"0MG" + Hex(quint32(1 + pick(99)), 2), 13, Call::Group};
    case 18: return {"0RC", 15, Call::Present};
    case 19: return {QByteArray("0JR") + (pick(2) ? "1100" : "0012"), 9, Call::Jog};
    case 20: return {"0AR", 5, Call::Raw};
    default: return {"0RV", 11, Call::Version};
    }
}

// The fields (from 0 in the reply, and their width) that the routine of a
// request decodes; none where it decodes nothing.
std::vector<std::pair<int, int>> Fields(const QByteArray& request) {
    std::vector<std::pair<int, int>> f;
    const QByteArray cmd = request.left(3);
    const auto digits = [&f](int at, int count) {
        for (int i = 0; i < count; ++i) f.push_back({at + i, 1});
    };
    if (cmd == "0RP") {
        int at = 6;
        for (int w : {1, 1, 1, 5, 1, 1, 1, 5, 1, 1, 1}) f.push_back({at, w}), at += w;
    } else if (cmd == "0RG") {
        f = {{5, 3}, {8, 3}};
    } else if (cmd == "0RM") {
        digits(4, 32);
    } else if (cmd == "0RD") {
        // The parameter reader's fields of the block; of the stroke blocks
        // the stroke read takes the stroke alone.
        const char b = request.size() > 3 ? request[3] : '?';
        for (const ParaRowDef& d : kParaRows) {
            if (!d.in(Product::TwoAxis)) continue;
            for (int axis = 0; axis < (d.perAxis() ? 2 : 1); ++axis)
                if (ParaBlockDigit(d.wireLine(axis)) == b && ((b != '0' && b != '4') || std::string_view(d.name) == "STROKE"))
                    f.push_back({d.wire.at - 1, d.wire.width});
        }
    } else if (cmd == "0RI" || cmd == "0RO") {
        digits(3, 6);
    } else if (cmd == "0RC") {
        f = {{3, 5}, {8, 5}};
    } else if (cmd == "0RV") {
        f = {{3, 3}};
    }
    return f;
}

// The job's own answer comes whole and in time, and every routine takes it
// (its data may be changed: the line has no checksum).
bool AnswerComes(Fault f) {
    switch (f) {
    case Fault::None: case Fault::InTime: case Fault::DoubledInTime: case Fault::StrayInTime: case Fault::NoiseBefore:
    case Fault::NoiseLine: case Fault::LineEnd: case Fault::BadData: case Fault::Trailing: case Fault::SlowStop:
        return true;
    default: return false;
    }
}

// The job's own answer comes in time but gone wrong: the job fails at once,
// without waiting its time-out, and takes nothing.
bool GoneWrong(Fault f) {
    return f == Fault::Garbled || f == Fault::TooLong || f == Fault::Short || f == Fault::LoseFirst ||
           f == Fault::NonHex;
}

struct Counts {
    int jobs = 0, succeeded = 0, failed = 0, falseFailures = 0, wrongValues = 0, unbounded = 0, jogsUnstopped = 0;
    // Replies gone wrong that were waited for until the time-out, or whose
    // failure did not say what went wrong.
    int notAtOnce = 0;
    // What the line cannot tell: a late or repeated answer of an earlier
    // request of the same name taken as the awaited one's (a value or a
    // failure); a garbled echo that spells a request sent before, and a
    // garbled reply the same as one taken (not refused) before, dropped (as
    // a late answer, as a copy) while their request waits its time-out.
    int sameName = 0;
    int spelledEarlier = 0;
    int garbledCopies = 0;
    // A copy of an answer longer than its echo ("0AR0", "0CM01": judged as
    // its request's reply, never taken whole, so never remembered) that
    // came while another request waited: judged as that one's reply, the
    // job failed.
    int longerCopies = 0;
    // Jobs whose last request was answered only after they had given up:
    // behind an answer the controller held back on purpose (the clean-up
    // read's own fault, or a slow controller before it), or because the
    // simulator itself was late (a loaded machine gave its thread no time).
    int heldBack = 0;
    int simulatorLate = 0;
    // Jobs whose clean-up waited for what was owed without a limit (a group
    // move given up whose answer went with a pulled cable) until the user
    // ended the wait.
    int owedEnded = 0;
    qint64 longestMs = 0;
    std::map<Fault, int> faults;
};

// The whole answers the controller sent during a job (to its request, a
// link check, a clean-up read, a stop), for the copies of later jobs.
using Answers = std::vector<QByteArray>;

Counts Soak(int jobs, unsigned seed) {
    Counts c;
    PtyLinkWorld x;
    EXPECT_TRUE(x.start()) << x.pty.error().toStdString();
    x.pty.setPaced(true);
    LinkWorld& w = *x.world;
    w.ctx.opt.PortOccupy = (seed % 2) == 0;
    w.ctx.opt.MoveTimeout = 2;
    w.ctx.opt.DispMmUnit = false;
    // Every third run meets a controller that answers Reset and the link
    // check with more than their echo ("0AR0", "0CM01"), as it may, every
    // time: each is its request's reply again, never a copy of the last.
    const bool wordy = seed % 3 == 0;
    x.pty.withSim([&](CtSim& s) {
        NumberedAnswers(s);
        s.state.homeDone = true;
        if (!wordy) return;
        s.addCommand("0AR", [](CtSim& sim, const QByteArray&) -> QByteArray {
            ++sim.state.resets;
            return "0AR0";
        });
        s.addCommand("0CM", [](CtSim& sim, const QByteArray& line) -> QByteArray {
            sim.state.commMode = line == "0CM1";
            return line == "0CM0" ? QByteArray("0CM01") : line;
        });
    });
    // The move clock runs on the time of day, as the program's does.
    QTimer timeOfDay;
    const auto tick = [&w] { w.sys.seconds = QTime::currentTime().msecsSinceStartOfDay() / 1000.0; };
    QObject::connect(&timeOfDay, &QTimer::timeout, tick);
    tick();
    timeOfDay.start(20);
    NoTeachView view;
    JogTeach teach(w.ctx, Product::TwoAxis, view);
    std::mt19937 rng(seed);
    const std::function<int(int)> pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    // Late answers come after the request's time-out but within the time
    // the next exchange's clean-up waits for them.
    const auto late = [&] { return kTimeoutMs + 50 + pick(kTimeoutMs / 3); };
    std::vector<Answers> past;
    Fault next = Fault::None;
    const int owner = 0;
    // The replies the jobs took (the link remembers them as answers taken).
    std::set<QString> takenReplies;
    const auto takenBefore = [&takenReplies](const QByteArray& reply) {
        return takenReplies.count(QString::fromLatin1(reply)) > 0;
    };
    for (int j = 0; j < jobs; ++j) {
        const Request q = Pick(pick);
        Fault f = Fault::None;
        if (pick(100) < 35) f = Fault(1 + pick(int(Fault::SlowCleanUp) - 1));
        if (next != Fault::None) f = next;
        next = Fault::None;
        // The faults of the clean-up read need one.
        if ((f == Fault::CleanUpLost || f == Fault::KeptReport || f == Fault::SlowCleanUp) && w.link->lineClean())
            f = Fault::Never;
        // The answers that come only after their request was given up, on
        // the soak's own time-out.
        if ((f == Fault::Straggler || f == Fault::Slow) && !SoakTimed(q.call)) f = Fault::Never;
        // Moves and the group move wait long: what would leave them waiting
        // is ended by the user, as "Forced ending" does.
        const bool longWait = IsMove(q.call);
        if (longWait && !AnswerComes(f) && !GoneWrong(f) && f != Fault::Spelled && f != Fault::Error &&
            f != Fault::KeptReport && f != Fault::CleanUpLost)
            f = Fault::Stop;
        // The jog's stop must reach the controller: its cable stays in.
        if (q.call == Call::Jog && f == Fault::Pulled) f = Fault::Never;
        // A controller that answers the stop later than its time-out: the
        // link's tries of it end once that answer comes, and the jobs right
        // after wait behind no stop they did not ask for. One jog in three.
        if (q.call == Call::Jog && f == Fault::None && pick(3) == 0) f = Fault::SlowStop;
        if (q.call != Call::Jog && f == Fault::SlowStop) f = Fault::None;
        // A reply of three characters has no data to change; a write's
        // changed echo is refused, as its garbled echo is.
        if ((f == Fault::Spelled || f == Fault::BadData) && q.length <= 5) f = Fault::None;
        if (f == Fault::BadData && q.call == Call::Write) f = Fault::Spelled;
        if (f == Fault::BadData && (q.call == Call::Mode || q.call == Call::Jog)) f = Fault::None;
        // A digit that is not one, where the routine decodes one.
        const std::vector<std::pair<int, int>> fields = Fields(q.line);
        if (f == Fault::NonHex && fields.empty()) f = Fault::Garbled;
        // A copy of an answer of 2 to 10 jobs before: of the same command
        // and length where there is one (of another record or the same).
        QByteArray copy;
        if (f == Fault::Trailing) {
            std::vector<QByteArray> same, any;
            for (int k = 2; k <= 10 && k <= int(past.size()); ++k)
                for (const QByteArray& a : past[past.size() - size_t(k)]) {
                    any.push_back(a);
                    if (a.startsWith(q.line.left(3)) && a.size() == q.length) same.push_back(a);
                }
            const std::vector<QByteArray>& from = same.empty() ? any : same;
            if (from.empty()) f = Fault::None;
            else copy = from[size_t(pick(int(from.size())))];
        }
        ++c.faults[f];
        const QByteArray own = q.line;
        const QString name = RequestName(QString::fromLatin1(own));
        x.pty.withSim([&](CtSim& s) {
            s.faults.clear();
            switch (f) {
            case Fault::None: case Fault::Pulled: break;
            case Fault::InTime: s.faults.push_back(SimFault(SimFault::Delay, pick(kTimeoutMs / 3), "00B", own)); break;
            case Fault::Late: s.faults.push_back(SimFault(SimFault::Delay, late(), "00B", own)); break;
            case Fault::Never: s.faults.push_back(SimFault(SimFault::Drop, 0, "00B", own)); break;
            case Fault::Cut: s.faults.push_back(SimFault(SimFault::Cut, pick(2) ? 0 : late(), "00B", own)); break;
            case Fault::TooLong: s.faults.push_back(SimFault(SimFault::Lengthen, 0, "00B", own)); break;
            case Fault::Short: s.faults.push_back(SimFault(SimFault::Shorten, 0, "00B", own)); break;
            case Fault::Doubled: s.faults.push_back(sim::DoubleFault(own, late(), 5 + pick(20))); break;
            case Fault::DoubledInTime: s.faults.push_back(sim::DoubleFault(own, 0, 5 + pick(20))); break;
            case Fault::Stray: s.faults.push_back(SimFault(SimFault::Stray, late(), "00B", own)); break;
            case Fault::StrayInTime: s.faults.push_back(SimFault(SimFault::Stray, 0, "00B", own)); break;
            case Fault::NoiseBefore: s.faults.push_back(SimFault(SimFault::Noise, 0, "00B", own)); break;
            case Fault::NoiseLine: s.faults.push_back(sim::NoiseLineFault(own, 0, pick(kTimeoutMs / 3))); break;
            case Fault::LineEnd: s.faults.push_back(sim::NoiseLineFault(own, 0, pick(kTimeoutMs / 3), true)); break;
            case Fault::Garbled: s.faults.push_back(SimFault(SimFault::Corrupt, 0, "00B", own)); break;
            // The last character of what the request names: another
            // request's echo (a 3-character name: its data).
            case Fault::Spelled: s.faults.push_back(sim::GarbleFault(own, name.size() > 3 ? int(name.size()) - 1 : -1)); break;
            case Fault::BadData: s.faults.push_back(sim::GarbleFault(own)); break;
            case Fault::Error: s.faults.push_back(SimFault(SimFault::Error, 0, "013", own)); break;
            case Fault::LateError: s.faults.push_back(SimFault(SimFault::Error, late(), "013", own)); break;
            // Stopped while the controller carries it out, within the time
            // the request would have waited.
            case Fault::Stop:
                s.faults.push_back(SimFault(SimFault::Delay, longWait ? 250 + pick(300) : 60 + pick(kTimeoutMs / 2), "00B", own));
                break;
            case Fault::CleanUpLost: s.faults.push_back(SimFault(SimFault::Drop, 0, "00B", "0R")); break;
            // Before the answer or after it, within the job's time.
            case Fault::Trailing:
                if (pick(2))
                    s.faults.push_back(sim::CopyFault(SimFault::CopyBefore, own, copy, pick(kTimeoutMs / 4), 5 + pick(20)));
                else
                    s.faults.push_back(sim::CopyFault(SimFault::CopyAfter, own, copy, 5 + pick(kTimeoutMs / 2), 0));
                break;
            // Given up at its time-out; its answer comes on its own later,
            // once the next job's clean-up read has made the line clean, or
            // jobs later.
            case Fault::Straggler: s.faults.push_back(SimFault(SimFault::Straggle, 2 * kTimeoutMs + pick(1200), "00B", own)); break;
            // The clean-up read answered with an error report at once, and
            // its own answer later, on its own.
            case Fault::KeptReport: s.faults.push_back(SimFault(SimFault::ReportFirst, 2 * kTimeoutMs + pick(500), "013", "0R")); break;
            // Given up at its time-out, its error report comes during the
            // next job's clean-up read, which is answered late.
            case Fault::Slow: s.faults.push_back(SimFault(SimFault::Error, late(), "013", own)); break;
            case Fault::SlowCleanUp: s.faults.push_back(SimFault(SimFault::Delay, kSlowMs, "00B", "0R")); break;
            case Fault::SlowStop: s.faults.push_back(SimFault(SimFault::Delay, 1100 + pick(400), "00B", "0SP")); break;
            case Fault::LoseFirst: s.faults.push_back(sim::LoseFault(own, 0)); break;
            case Fault::NonHex: {
                const auto [at, width] = fields[size_t(pick(int(fields.size())))];
                // The version takes any character but a control character.
                const char* bad = q.call == Call::Version ? "\x01\x1b\x7f" : "Gg*x: ";
                s.faults.push_back(sim::GarbleFault(own, at + pick(width), bad[pick(int(strlen(bad)))]));
                break;
            }
            case Fault::Count: break;
            }
        });
        const size_t sentBefore = x.pty.withSim([](CtSim& s) { return s.received.size(); });
        const auto sentOwn = [&] {
            return x.pty.withSim([&](CtSim& s) {
                return std::find(s.received.begin() + long(sentBefore), s.received.end(), own) != s.received.end();
            });
        };
        QTimer user;
        user.setInterval(5);
        QElapsedTimer out;
        bool pulled = false;
        // The user: a stop soon after the request went out; "Forced ending"
        // of a group move that waits on; the cable pulled as the request
        // goes out.
        const int stopAfter = f == Fault::Stop ? 10 + pick(longWait ? 80 : 40) : q.call == Call::Group ? 600 : -1;
        // The user, told that the program waits for the controller, ends a
        // wait that goes on past any time-out: what is owed without a limit
        // (a group move given up) and will not come.
        QElapsedTimer owedFor;
        bool endedOwed = false;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (!w.display.owedWait) owedFor.invalidate();
            else if (!owedFor.isValid()) owedFor.start();
            else if (owedFor.elapsed() > kOwedPatienceMs && w.link->StopWait()) endedOwed = true;
            if (!out.isValid()) {
                if (!sentOwn()) return;
                out.start();
                if (f == Fault::Pulled) {
                    x.pty.pull();
                    pulled = true;
                }
            }
            if (stopAfter >= 0 && out.elapsed() >= stopAfter) w.link->StopWait();
        });
        user.start();
        w.l().TusinTimeout = q.call == Call::Group ? 0 : kTimeoutMs;
        const qint64 startedAt = SteadyMs();
        QElapsedTimer took;
        took.start();
        const QString cmd = QString::fromLatin1(own.left(3)), data = QString::fromLatin1(own.mid(3));
        ControllerLink& link = *w.link;
        LinkState& l = w.l();
        int r = 1;
        // What the routine took from the reply, beyond the reply itself.
        QString value;
        // When the jog's own exchange ended, before the stop after it.
        qint64 jogDoneAt = 0;
        // When the link's reply clock ran out on a wait of the job (the
        // moment it gave the wait up): on a loaded machine the routine may
        // return well after it, and an answer that came in between came
        // after the wait was given up, not in time.
        std::vector<qint64> timedOutAt;
        QObject timeouts;
        QObject::connect(&link.timerTimeout(), &QTimer::timeout, &timeouts, [&] {
            if (l.TusinTimeoutFlag) timedOutAt.push_back(SteadyMs());
        });
        switch (q.call) {
        case Call::Read:
            r = AskRecord(link, cmd, q.length, data);
            for (const auto& [at, width] : fields)
                if (r == 0 && !WireHex(l.RecvLine, at, width)) r = RefuseReply(link);
            break;
        case Call::Stroke: {
            int32_t pulses = -1;
            r = ReadStroke(link, own[3] == '4' ? 1 : 0, pulses);
            value = QString::number(pulses);
            break;
        }
        case Call::Write: r = AskRecord(link, cmd, q.length, data); break;
        case Call::Mode: r = link.CtCommModeOn(); break;
        case Call::Io: {
            IoWord word{};
            r = ReadIoWord(link, cmd, word);
            for (int d : word) value += QString::number(d) + QLatin1Char(' ');
            break;
        }
        case Call::Move: r = MovePosiNo(link, int(own.mid(3).toInt(nullptr, 16))); break;
        case Call::Group: r = AskRecord(link, cmd, q.length, data, true); break;
        case Call::Present:
            r = teach.ReadDispPOS();
            value = QString::number(teach.DispPOS[0]) + QLatin1Char(' ') + QString::number(teach.DispPOS[1]);
            break;
        case Call::Raw: {
            ControllerJob job(&link, &owner);
            r = link.PortCheckOpen() != 0 ? 1
                : link.RawExchange(QString::fromLatin1(own), q.length, kTimeoutMs) == ControllerLink::RawOutcome::Line ? 0
                                                                                                                       : 1;
            break;
        }
        case Call::Jog: {
            // The teaching window's press: the jog, then its stop, whatever
            // became of the jog.
            ControllerJob job(&link, &owner);
            r = link.SendCmdWaitReply(QString::fromLatin1(own), q.length, QString());
            jogDoneAt = SteadyMs();
            user.stop();
            const QString jogReply = l.RecvLine;
            l.TusinTimeout = 1000;
            link.SendCmdWaitReply(QStringLiteral("0SP"), 5, QString());
            l.RecvLine = jogReply;
            break;
        }
        case Call::Version:
            r = GetVersionNo(link);
            value = l.CtVersion;
            break;
        }
        user.stop();
        const qint64 endedAt = SteadyMs();
        const qint64 ms = took.elapsed();
        c.longestMs = std::max(c.longestMs, ms);
        if (ms > kJobBoundMs) {
            ++c.unbounded;
            ADD_FAILURE() << "job " << j << " " << own.toStdString() << " (" << kFaultNames[int(f)] << ") took " << ms << " ms";
        }
        ++c.jobs;
        if (pulled) {
            EXPECT_TRUE(x.pty.replug()) << x.pty.error().toStdString();
        }
        // A slow controller's error report comes during the next job's
        // clean-up read, which it answers late.
        if (f == Fault::Slow && !w.link->lineClean()) next = Fault::SlowCleanUp;
        // A request the program sent reaches the controller, whatever held
        // it meanwhile: it is given a moment to catch up.
        if (r == 0) {
            QElapsedTimer caughtUp;
            caughtUp.start();
            while (caughtUp.elapsed() < 2000 && !sentOwn()) QThread::msleep(5);
        }
        // Where the controller got the job's own request, and what it sent.
        const auto [at, answer] = x.pty.withSim([&](CtSim& s) {
            for (size_t i = s.received.size(); i-- > sentBefore;)
                if (s.received[i] == own) return std::pair<long, QByteArray>(long(i), i < s.replies.size() ? s.replies[i] : QByteArray());
            return std::pair<long, QByteArray>(-1, QByteArray());
        });
        past.push_back(x.pty.withSim([&](CtSim& s) {
            Answers whole;
            for (size_t i = sentBefore; i < s.replies.size(); ++i)
                if (s.faultOf[i] < 0 && s.replies[i].endsWith("\r\n") && !s.replies[i].startsWith("0%%"))
                    whole.push_back(s.replies[i]);
            return whole;
        }));
        // The line taken is the answer of another request of the same name
        // the controller sent (what the line cannot tell).
        const auto anotherOfTheName = [&](const QString& line) {
            return x.pty.withSim([&](CtSim& s) {
                for (size_t i = 0; i < s.received.size() && i < s.replies.size(); ++i)
                    if (long(i) != at && RequestName(QString::fromLatin1(s.received[i])) == name &&
                        QString::fromLatin1(s.replies[i]) == line)
                        return true;
                return false;
            });
        };
        // A line of the request's name other than its answer came while the
        // job ran.
        const auto sameNameCame = [&] {
            return x.pty.withSim([&](CtSim& s) {
                for (const auto& [when, bytes] : s.written)
                    if (when >= startedAt - 50 && when <= endedAt && bytes.startsWith(name.toLatin1()) && bytes != answer)
                        return true;
                return false;
            });
        };
        // More answers longer than their echo came while the job ran than
        // its own requests were answered with: a copy of one came.
        const auto longerCopyCame = [&] {
            if (!wordy) return false;
            return x.pty.withSim([&](CtSim& s) {
                for (const char* longer : {"0AR0", "0CM01"}) {
                    int came = 0, asked = 0;
                    for (const auto& [when, bytes] : s.written)
                        if (when >= startedAt - 50 && when <= endedAt && bytes.trimmed() == longer) ++came;
                    for (size_t i = sentBefore; i < s.replies.size(); ++i)
                        if (s.replies[i].trimmed() == longer) ++asked;
                    if (came > asked) return true;
                }
                return false;
            });
        };
        const QString recv = l.RecvLine;
        // What the job sent and what came on the line meanwhile.
        const auto exchanged = [&] {
            return x.pty.withSim([&](CtSim& s) {
                std::string t = "\n  sent:";
                for (size_t i = sentBefore; i < s.received.size(); ++i) {
                    const qint64 out = i < s.repliedAtMs.size() ? s.repliedAtMs[i] : 0;
                    t += " " + s.received[i].toStdString() + " (+" + std::to_string(s.receivedAtMs[i] - startedAt) +
                         (out != 0 ? ", answered +" + std::to_string(out - startedAt) : std::string(", no answer")) + ")";
                }
                for (const qint64 at : timedOutAt) t += " timed out +" + std::to_string(at - startedAt);
                t += " ended +" + std::to_string(endedAt - startedAt);
                t += "\n  came:";
                for (const auto& [when, bytes] : s.written)
                    if (when >= startedAt - 50 && when <= endedAt + 50)
                        t += " +" + std::to_string(when - startedAt) + " " + bytes.trimmed().toStdString();
                return t;
            });
        };
        // RER_SOAK_TRACE=1: what the line could not tell, as it came.
        const auto apart = [&](int& count, const char* what) {
            ++count;
            if (qEnvironmentVariableIsSet("RER_SOAK_TRACE"))
                std::cout << "  job " << j << " " << own.toStdString() << " (" << kFaultNames[int(f)] << "), " << what
                          << ": took " << recv.trimmed().toStdString() << ", its answer "
                          << answer.trimmed().toStdString() << exchanged() << std::endl;
        };
        const auto complain = [&](const char* what, const std::string& more) {
            ADD_FAILURE() << "job " << j << " " << own.toStdString() << " (" << kFaultNames[int(f)] << ") " << what
                          << more << exchanged();
        };
        if (r == 0) {
            ++c.succeeded;
            takenReplies.insert(w.l().RecvLine);
            // The value each routine took, from the controller's answer.
            QString sent;
            switch (q.call) {
            case Call::Stroke: {
                const auto [fat, width] = fields.front();
                const std::optional<int> v = WireHex(QString::fromLatin1(answer), fat, width);
                sent = v ? QString::number(*v) : QStringLiteral("?");
                break;
            }
            case Call::Io:
                for (const auto& [fat, width] : fields) {
                    const std::optional<int> v = WireHex(QString::fromLatin1(answer), fat, width);
                    sent += (v ? QString::number(*v) : QStringLiteral("?")) + QLatin1Char(' ');
                }
                break;
            case Call::Present:
                for (const auto& [fat, width] : fields) {
                    const std::optional<int> v = WireHex(QString::fromLatin1(answer), fat, width);
                    sent += (sent.isEmpty() ? QString() : QStringLiteral(" ")) + (v ? QString::number(*v) : QStringLiteral("?"));
                }
                break;
            case Call::Version: sent = QString::fromLatin1(answer.mid(3, 3)); break;
            default: sent = value; break;
            }
            if (q.call == Call::Raw) {
                // Reset takes any line that is no answer of another request
                // as its reply; it takes no value from it.
                const bool another = recv != QString::fromLatin1(answer) && x.pty.withSim([&](CtSim& s) {
                    for (size_t i = 0; i < s.received.size() && i < s.replies.size(); ++i)
                        if (long(i) != at && RequestName(QString::fromLatin1(s.received[i])) != name &&
                            QString::fromLatin1(s.replies[i]) == recv)
                            return true;
                    return false;
                });
                if (another) {
                    ++c.wrongValues;
                    complain("took another request's answer: ", recv.trimmed().toStdString());
                }
            } else if (at < 0 || GoneWrong(f) || recv != QString::fromLatin1(answer) || value != sent) {
                if (at >= 0 && recv != QString::fromLatin1(answer) && anotherOfTheName(recv)) {
                    apart(c.sameName, "took an answer of an earlier request of its name");
                } else {
                    ++c.wrongValues;
                    complain("took ", recv.trimmed().toStdString() + " (" + value.toStdString() +
                                          "), the controller sent " + answer.trimmed().toStdString());
                }
            }
        } else {
            ++c.failed;
            const bool timedOut = std::any_of(w.msg.shown.begin(), w.msg.shown.end(),
                                              [](const auto& m) { return m.text == kTimeoutEn; });
            // A reply gone wrong fails at once: the link check after a
            // garbled echo, a lost character or a wrong length, the refusal
            // of a digit that is not one; never the time-out. But for what
            // the line cannot tell from a line it has met: a garbled reply
            // that spells a request sent before is dropped as that one's
            // late answer, one that is the same as a reply its job took
            // before as its copy; its request then waits its time-out.
            if ((GoneWrong(f) || f == Fault::Spelled) && q.call != Call::Raw && at >= 0) {
                const QString spelled = RequestName(QString::fromLatin1(answer));
                const auto [spelledSent, repeated] = x.pty.withSim([&](CtSim& s) {
                    bool sent = false, same = false;
                    for (size_t i = 0; i < size_t(at); ++i) {
                        sent = sent || (spelled != name && RequestName(QString::fromLatin1(s.received[i])) == spelled);
                        same = same || (i < s.replies.size() && s.replies[i] == answer);
                    }
                    return std::pair<bool, bool>(sent, same);
                });
                const bool linkChecked = x.pty.withSim([&](CtSim& s) {
                    return std::find(s.received.begin() + at + 1, s.received.end(), QByteArray("0CM0")) !=
                           s.received.end();
                });
                // What the link check or the refusal tells (a stray
                // character before the reply makes any of them a bad echo).
                const bool told = w.msg.anyContains(QStringLiteral("Communication error occurs!")) ||
                                  w.msg.anyContains(QStringLiteral("Communication data length error occurs!"));
                if (timedOut && spelledSent) {
                    apart(c.spelledEarlier, "its echo garbled into a request sent before, waited its time-out");
                } else if (timedOut && repeated && takenBefore(answer)) {
                    apart(c.garbledCopies, "its garbled reply the same as one taken before, waited its time-out");
                } else if (timedOut || (GoneWrong(f) && (!told || (f != Fault::NonHex && !linkChecked)))) {
                    ++c.notAtOnce;
                    complain("was not failed at once: ", w.msg.lastText().toStdString());
                }
            }
            if (endedOwed) {
                // What was owed without a limit never came; the user ended
                // the wait for it.
                apart(c.owedEnded, "its clean-up ended by the user after waiting for what was owed");
            } else if (AnswerComes(f)) {
                // The job failed on the last request it sent (its own, a
                // link check, or the read that makes the line clean). When
                // that request's answer came only after the job had given
                // up, the controller was late: on purpose (the read's own
                // fault, or an answer held back before it that it waited
                // behind), or because the simulator's thread got no time on
                // a loaded machine. The simulator may still be catching up:
                // it is given a moment first.
                const auto replied = [](const CtSim& s, size_t i) {
                    return i < s.repliedAtMs.size() ? s.repliedAtMs[i] : qint64(0);
                };
                QElapsedTimer caughtUp;
                caughtUp.start();
                while (caughtUp.elapsed() < 2000 && !x.pty.withSim([&](CtSim& s) {
                    return s.received.size() > sentBefore && replied(s, s.received.size() - 1) != 0;
                }))
                    QThread::msleep(5);
                enum class Why { Came, Held, SimLate };
                const Why why = x.pty.withSim([&](CtSim& s) {
                    if (s.received.size() <= sentBefore) return Why::Came; // nothing went out
                    // Of a jog: the last request of its own exchange, before
                    // the stop that follows it.
                    size_t last = s.received.size() - 1;
                    if (q.call == Call::Jog)
                        while (last > sentBefore && s.received[last] == "0SP") --last;
                    qint64 gaveUpAt = q.call == Call::Jog ? jogDoneAt : endedAt;
                    for (auto at = timedOutAt.rbegin(); at != timedOutAt.rend(); ++at)
                        if (*at <= gaveUpAt) {
                            gaveUpAt = *at;
                            break;
                        }
                    const qint64 answeredAt = replied(s, last);
                    if (answeredAt != 0 && answeredAt < gaveUpAt - kTransitMs) return Why::Came;
                    if (s.faultOf[last] >= 0) return Why::Held;
                    // An answer held back while the job ran, and the
                    // requests after it, up to the last, each taken by the
                    // controller only once it had answered the one before:
                    // they waited behind it.
                    for (size_t i = last; i-- > 0;) {
                        const size_t k = i + 1;
                        if (replied(s, i) == 0 || s.receivedAtMs[k] > replied(s, i) + kTransitMs) break;
                        if (s.heldMs[i] > 0 && replied(s, i) >= startedAt - kTransitMs) return Why::Held;
                    }
                    const qint64 sent = last > sentBefore ? std::max(startedAt, replied(s, last - 1)) : startedAt;
                    return answeredAt == 0 || answeredAt - sent >= kTimeoutMs - kTransitMs ? Why::SimLate : Why::Came;
                });
                if (why == Why::Held) {
                    apart(c.heldBack, "failed behind an answer held back");
                } else if (why == Why::SimLate) {
                    apart(c.simulatorLate, "failed: the simulator was late");
                } else if (sameNameCame()) {
                    apart(c.sameName, "failed while a line of its name came");
                } else if (longerCopyCame()) {
                    apart(c.longerCopies, "failed on a copy of an answer longer than its echo");
                } else {
                    ++c.falseFailures;
                    complain("failed: ", w.msg.lastText().toStdString());
                }
            }
        }
        // RER_SOAK_TRACE=1: what each unexpected job sent.
        if (qEnvironmentVariableIsSet("RER_SOAK_TRACE") &&
            ((r != 0) == AnswerComes(f) || qEnvironmentVariableIntValue("RER_SOAK_TRACE") > 1)) {
            QByteArray t;
            x.pty.withSim([&](CtSim& s) { for (size_t i = sentBefore; i < s.received.size(); ++i) t += s.received[i] + " "; });
            std::cout << "  job " << j << " (" << kFaultNames[int(f)] << "): " << (r == 0 ? "took" : "failed")
                      << ", sent " << t.toStdString() << std::endl;
        }
        w.msg.clear();
    }
    // Every jog command was followed by a stop.
    x.pty.withSim([&](CtSim& s) {
        for (size_t i = 0; i < s.received.size(); ++i)
            if (s.received[i].startsWith("0JR") &&
                std::find(s.received.begin() + long(i) + 1, s.received.end(), QByteArray("0SP")) == s.received.end())
                ++c.jogsUnstopped;
    });
    return c;
}

void Report(const Counts& c, unsigned seed) {
    std::cout << "soak seed " << seed << ": " << c.jobs << " jobs, " << c.succeeded << " succeeded, " << c.failed
              << " failed (" << c.falseFailures << " whose answer came, " << c.owedEnded
              << " ended by the user while owed an answer without a limit, " << c.heldBack
              << " behind an answer held back, " << c.simulatorLate << " whose answer the simulator was late with), "
              << c.wrongValues << " wrong values, " << c.notAtOnce << " replies gone wrong not failed at once, "
              << c.unbounded << " waits past " << kJobBoundMs << " ms (longest " << c.longestMs << " ms), "
              << c.jogsUnstopped << " jogs without a stop; what the line cannot tell: " << c.sameName
              << " answers of an earlier request of the same name, " << c.spelledEarlier
              << " echoes garbled into a request sent before, " << c.garbledCopies
              << " garbled replies the same as one taken before, " << c.longerCopies
              << " failed on a copy of an answer longer than its echo; faults:";
    for (const auto& [f, n] : c.faults) std::cout << " " << kFaultNames[int(f)] << " " << n;
    std::cout << std::endl;
}

// A few hundred jobs in all by default; RER_SOAK_JOBS sets the jobs of each run.
int JobsPerRun() {
    const int n = qEnvironmentVariableIntValue("RER_SOAK_JOBS");
    return n > 0 ? n : 150;
}

} // namespace

// Three runs of their own, side by side in the test run, each with a seed.
class PtySoak : public ::testing::TestWithParam<unsigned> {};

TEST_P(PtySoak, NoJobFailsWhoseAnswerCameAndNoneTakesAnotherAnswer) {
    const Counts c = Soak(JobsPerRun(), GetParam());
    Report(c, GetParam());
    EXPECT_EQ(c.falseFailures, 0);
    EXPECT_EQ(c.wrongValues, 0);
    EXPECT_EQ(c.notAtOnce, 0);
    EXPECT_EQ(c.unbounded, 0);
    EXPECT_EQ(c.jogsUnstopped, 0);
    EXPECT_GT(c.failed, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PtySoak, ::testing::Values(1u, 2u, 3u));
