// A soak of the line over a paced pseudo-terminal with the real serial
// port: jobs one after another, each started at once after the one before,
// whatever became of it. The jobs send what the windows send (the position,
// parameter, group and macro transfers with their commits, the moves, the
// group move that waits without a limit, the I/O reads and writes, the
// teaching window's reads and its jog with the stop after it, Reset and the
// version). The controller carries out one request at a time; a job's
// request meets one fault drawn from every class: its answer late, never,
// cut short (no CR LF), too long or short, doubled, with a stray character
// after it or before it, after a line of noise or a bare line end, its echo
// garbled into nothing or into another request's, its data changed, an
// error report instead of it or after its time, the cable pulled and
// plugged in again, a stop by the user, the clean-up read lost.
//
// Every read answer carries a number of its own, and the controller keeps
// what it sent for each request: a job that succeeds must hold exactly what
// the controller sent for its own request. No job whose own answer came
// whole and in time may fail, but for what the line cannot tell (a copy of
// an answer that comes jobs later, counted apart); every wait ends by its
// time-out or the user; every jog command is followed by a stop.
#include "sim/PtySim.h"
#include "testsupport/PtyLinkWorld.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>

using namespace rer;
using namespace rer::test;
using rer::sim::CtSim;
using rer::sim::SimFault;

namespace {

// The reply time-out of the soak's requests (the group move waits without one).
constexpr int kTimeoutMs = 150;
// What a line may take from the simulator's write to the program's read.
constexpr int kTransitMs = 10;
// The longest a job may take: what is owed (5 s at most after a time-out),
// the clean-up read's own time, the move time-out, and room for a loaded
// machine.
constexpr qint64 kJobBoundMs = 15000;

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

enum class Fault {
    None, InTime, Late, Never, Cut, TooLong, Short, Doubled, DoubledInTime, Stray, StrayInTime, NoiseBefore,
    NoiseLine, LineEnd, Garbled, Spelled, BadData, Error, LateError, Pulled, Stop, CleanUpLost, Count
};
const char* const kFaultNames[] = {
    "none",          "in time",         "late",         "never",           "cut",
    "too long",      "short",           "doubled (late)", "doubled",       "stray (late)",
    "stray",         "noise before",    "noise line",   "bare line end",   "garbled echo",
    "echo of another request", "bad data", "error report", "late error report", "cable pulled",
    "stopped",       "clean-up read lost"};
static_assert(std::size(kFaultNames) == size_t(Fault::Count));

// How a job's request waits: a command (its reply time-out), a move (the
// move time-out), the group move (no limit: the user ends it), a raw line
// (Reset), the jog (its stop follows whatever became of it).
enum class Kind { Command, Move, Group, Raw, Jog };

struct Request {
    QByteArray line;
    int length;
    Kind kind;
};

// The requests of the windows' jobs.
Request Pick(const std::function<int(int)>& pick) {
    const auto hex = [&pick](int width) {
        QByteArray h;
        for (int i = 0; i < width; ++i) h += "0123456789ABCDEF"[pick(16)];
        return h;
    };
    const auto block = [&pick] { return QByteArray(1, "0124568"[pick(7)]); };
    switch (pick(22)) {
    case 0: case 1: return {"0RP" + Hex(quint32(1 + pick(399)), 3), 27, Kind::Command};
    case 2: return {"0WP" + Hex(quint32(1 + pick(399)), 3) + hex(19), 27, Kind::Command};
    case 3: return {"0RD" + block(), 38, Kind::Command};
    case 4: return {"0WD" + block() + hex(32), 38, Kind::Command};
    case 5: return {"0WE2", 6, Kind::Command};
    case 6: return {"0RG" + Hex(quint32(1 + pick(99)), 2), 13, Kind::Command};
    case 7: return {"0WG" + Hex(quint32(1 + pick(99)), 2) + Hex(quint32(1 + pick(399)), 3) + Hex(quint32(1 + pick(399)), 3), 13, Kind::Command};
    case 8: return {"0WE3", 6, Kind::Command};
    case 9: return {"0RM" + QByteArray::number(1 + pick(9)), 38, Kind::Command};
    case 10: return {"0WM" + QByteArray::number(1 + pick(9)) + hex(32), 38, Kind::Command};
    case 11: return {"0WE1", 6, Kind::Command};
    case 12: return {"0RI", 11, Kind::Command};
    case 13: return {"0RO", 11, Kind::Command};
    case 14: return {"0WO" + hex(6), 11, Kind::Command};
    case 15: return {"0CM1", 6, Kind::Command};
    case 16: return {"0MP" + Hex(quint32(1 + pick(399)), 3), 27, Kind::Move};
    case 17: return {"0MG" + Hex(quint32(1 + pick(99)), 2), 13, Kind::Group};
    case 18: return {"0RC", 15, Kind::Command};
    case 19: return {QByteArray("0JR") + (pick(2) ? "1100" : "0012"), 9, Kind::Jog};
    case 20: return {"0AR", 5, Kind::Raw};
    default: return {"0RV", 11, Kind::Command};
    }
}

// The job's own answer comes whole and in time (its data may be changed:
// the line has no checksum, and the reply passes the transaction's tests).
bool AnswerComes(Fault f) {
    switch (f) {
    case Fault::None: case Fault::InTime: case Fault::DoubledInTime: case Fault::StrayInTime: case Fault::NoiseBefore:
    case Fault::NoiseLine: case Fault::LineEnd: case Fault::Spelled: case Fault::BadData: return true;
    default: return false;
    }
}

struct Counts {
    int jobs = 0, succeeded = 0, failed = 0, falseFailures = 0, wrongValues = 0, unbounded = 0, jogsUnstopped = 0;
    // Failures while a copy of an earlier answer, of the request's length,
    // could still come: what the line cannot tell.
    int copies = 0;
    // Jobs that failed because the simulator itself answered after their
    // time-out (a loaded machine gave its thread no time): not the program's.
    int simulatorLate = 0;
    qint64 longestMs = 0;
    std::map<Fault, int> faults;
};

Counts Soak(int jobs, unsigned seed) {
    Counts c;
    PtyLinkWorld x;
    EXPECT_TRUE(x.start()) << x.pty.error().toStdString();
    x.pty.setPaced(true);
    LinkWorld& w = *x.world;
    w.ctx.opt.PortOccupy = (seed % 2) == 0;
    w.ctx.opt.MoveTimeout = 2;
    x.pty.withSim([&](CtSim& s) {
        NumberedAnswers(s);
        s.state.homeDone = true;
    });
    std::mt19937 rng(seed);
    const std::function<int(int)> pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    // Late answers come after the request's time-out but within the time
    // the next exchange's clean-up waits for them.
    const auto late = [&] { return kTimeoutMs + 50 + pick(kTimeoutMs / 3); };
    // A copy of an answer may come jobs later: while it may, no request of
    // the same command goes out (a copy taken as its reply would be a value
    // the controller did not send it; the line has no request numbers).
    struct Copy {
        QByteArray command;
        int length;
        QElapsedTimer since;
    };
    std::vector<Copy> copies;
    const auto copyMayCome = [&copies](const QByteArray& command, int length, bool sameLength) {
        return std::any_of(copies.begin(), copies.end(), [&](const Copy& k) {
            return k.since.elapsed() < 600 && (k.command == command || (sameLength && k.length == length));
        });
    };
    const int owner = 0;
    for (int j = 0; j < jobs; ++j) {
        Request q;
        do q = Pick(pick);
        while (copyMayCome(q.line.left(3), q.length, false));
        Fault f = Fault::None;
        if (pick(100) < 35) f = Fault(1 + pick(int(Fault::Count) - 1));
        if (f == Fault::CleanUpLost && w.link->lineClean()) f = Fault::Never;
        // Moves and the group move wait long: what would leave them waiting
        // is ended by the user, as "Forced ending" does.
        const bool longWait = q.kind == Kind::Move || q.kind == Kind::Group;
        if (longWait && !AnswerComes(f) && f != Fault::Garbled && f != Fault::TooLong && f != Fault::Short &&
            f != Fault::Error)
            f = Fault::Stop;
        // The jog's stop must reach the controller: its cable stays in.
        if (q.kind == Kind::Jog && f == Fault::Pulled) f = Fault::Never;
        // A reply of three characters has no data to change.
        if ((f == Fault::Spelled || f == Fault::BadData) && q.length <= 5) f = Fault::None;
        ++c.faults[f];
        const QByteArray own = q.line;
        const QString name = RequestName(QString::fromLatin1(own));
        if (f == Fault::Doubled || f == Fault::DoubledInTime) copies.push_back({own.left(3), q.length, {}}), copies.back().since.start();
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
        const int stopAfter = f == Fault::Stop ? 10 + pick(longWait ? 80 : 40) : q.kind == Kind::Group ? 600 : -1;
        QObject::connect(&user, &QTimer::timeout, [&] {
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
        w.l().TusinTimeout = q.kind == Kind::Group ? 0 : kTimeoutMs;
        const qint64 startedAt = SteadyMs();
        QElapsedTimer took;
        took.start();
        const QString cmd = QString::fromLatin1(own.left(3)), data = QString::fromLatin1(own.mid(3));
        int r = 1;
        switch (q.kind) {
        case Kind::Command: case Kind::Group: r = w.link->SendCmdWaitReply(cmd, q.length, data); break;
        case Kind::Move: r = w.link->SendMoveCmdWaitReply(cmd, q.length, data); break;
        case Kind::Raw: {
            ControllerJob job(w.link.get(), &owner);
            r = w.link->PortCheckOpen() != 0 ? 1
                : w.link->RawExchange(QString::fromLatin1(own), q.length, kTimeoutMs) == ControllerLink::RawOutcome::Line ? 0
                                                                                                                          : 1;
            break;
        }
        case Kind::Jog: {
            // The teaching window's press: the jog, then its stop, whatever
            // became of the jog.
            ControllerJob job(w.link.get(), &owner);
            r = w.link->SendCmdWaitReply(QString::fromLatin1(own), q.length, QString());
            user.stop();
            const QString jogReply = w.l().RecvLine;
            w.l().TusinTimeout = 1000;
            w.link->SendCmdWaitReply(QStringLiteral("0SP"), 5, QString());
            w.l().RecvLine = jogReply;
            break;
        }
        }
        user.stop();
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
        // Where the controller got the job's own request, and what it sent.
        const auto [at, answer] = x.pty.withSim([&](CtSim& s) {
            for (size_t i = s.received.size(); i-- > sentBefore;)
                if (s.received[i] == own) return std::pair<long, QByteArray>(long(i), i < s.replies.size() ? s.replies[i] : QByteArray());
            return std::pair<long, QByteArray>(-1, QByteArray());
        });
        if (r == 0) {
            ++c.succeeded;
            if (at < 0 || w.l().RecvLine != QString::fromLatin1(answer)) {
                ++c.wrongValues;
                ADD_FAILURE() << "job " << j << " " << own.toStdString() << " (" << kFaultNames[int(f)] << ") took "
                              << w.l().RecvLine.trimmed().toStdString() << ", the controller sent "
                              << answer.trimmed().toStdString();
            }
        } else {
            ++c.failed;
            // The job failed on the last request it sent (its own, or the
            // read that makes the line clean). That request went out at the
            // job's start or once the simulator had answered the one before
            // it, and its time ran from then: when the simulator wrote its
            // answer only near the end of that time, or not at all, the
            // simulator was late (its thread got no time on a loaded
            // machine), not the program. The simulator may still be catching
            // up: it is given a moment first.
            const bool simLate = AnswerComes(f) && [&] {
                const auto replied = [](const CtSim& s, size_t i) {
                    return i < s.repliedAtMs.size() ? s.repliedAtMs[i] : qint64(0);
                };
                QElapsedTimer caughtUp;
                caughtUp.start();
                while (caughtUp.elapsed() < 2000 && !x.pty.withSim([&](CtSim& s) {
                    return s.received.size() > sentBefore && replied(s, s.received.size() - 1) != 0;
                }))
                    QThread::msleep(5);
                return x.pty.withSim([&](CtSim& s) {
                    if (s.received.size() <= sentBefore) return false; // nothing went out
                    const size_t last = s.received.size() - 1;
                    const qint64 sent = last > sentBefore ? std::max(startedAt, replied(s, last - 1)) : startedAt;
                    return replied(s, last) == 0 || replied(s, last) - sent >= kTimeoutMs - kTransitMs;
                });
            }();
            if (AnswerComes(f) && simLate) {
                ++c.simulatorLate;
            } else if (AnswerComes(f) && copyMayCome(QByteArray(), q.length, true)) {
                ++c.copies;
            } else if (AnswerComes(f)) {
                ++c.falseFailures;
                ADD_FAILURE() << "job " << j << " " << own.toStdString() << " (" << kFaultNames[int(f)]
                              << ") failed: " << w.msg.lastText().toStdString();
            }
        }
        // RER_SOAK_TRACE=1: what each unexpected job sent.
        if (qEnvironmentVariableIsSet("RER_SOAK_TRACE") && (r != 0) == AnswerComes(f)) {
            QByteArray t;
            x.pty.withSim([&](CtSim& s) { for (size_t i = sentBefore; i < s.received.size(); ++i) t += s.received[i] + " "; });
            std::cout << "  job " << j << " (" << kFaultNames[int(f)] << "): sent " << t.toStdString() << std::endl;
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
              << " failed (" << c.falseFailures << " whose answer came, " << c.copies << " while a copy could come, "
              << c.simulatorLate << " whose answer the simulator was late with), " << c.wrongValues
              << " wrong values, " << c.unbounded << " waits past " << kJobBoundMs << " ms (longest " << c.longestMs
              << " ms), " << c.jogsUnstopped << " jogs without a stop; faults:";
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
    EXPECT_EQ(c.unbounded, 0);
    EXPECT_EQ(c.jogsUnstopped, 0);
    EXPECT_GT(c.failed, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PtySoak, ::testing::Values(1u, 2u, 3u));
