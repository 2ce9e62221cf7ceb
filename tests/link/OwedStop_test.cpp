// The stop of a jogging axis is owed by the link from the jog command on
// until a stop is answered: it goes out when the jog command's exchange
// fails, before anything is told; before any other request while it is
// owed; and it stays owed while it cannot go out or gets no answer.
#include "link/CtError.h"
#include "testsupport/LinkFixture.h"

#include <QTimer>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

using namespace rer;
using namespace rer::test;
using rer::sim::SimFault;

namespace {

// Message boxes that note what the controller had been sent when each
// came up.
struct SentWhenShown : MessageBoxes {
    explicit SentWhenShown(sim::CtSim& s) : sim(s) {}
    MsgAnswer show(const QString&, const QString&, MsgIcon, MsgButtons) override {
        sentBefore.push_back(sim.received);
        // What the user's world does while the box stands.
        if (whileShown) whileShown();
        return MsgAnswer::Ok;
    }
    sim::CtSim& sim;
    std::vector<std::vector<QByteArray>> sentBefore;
    std::function<void()> whileShown;
};

struct OwedStopTest : ::testing::Test {
    LinkWorld w;
    SentWhenShown boxes{w.sim()};
    void SetUp() override {
        Get_ErrorList(w.ctx);
        w.msg.putUp(&boxes);
    }
    int send(const char* line, int len, int timeoutMs = 1000) {
        w.l().TusinTimeout = timeoutMs;
        return w.link->SendCmdWaitReply(QString::fromLatin1(line), len, QString());
    }
    std::vector<QByteArray>& sent() { return w.sim().received; }
    bool jogging() { return w.sim().state.jogging[0] != 0 || w.sim().state.jogging[1] != 0; }
};

} // namespace

// Every way the jog command's exchange can fail: the stop has gone out (and
// been answered) before the box about the failure comes up, and the
// failure told is the jog command's.
TEST_F(OwedStopTest, AFailedJogCommandIsStoppedBeforeItsBox) {
    struct Case {
        const char* what;
        SimFault fault;
        const char* told;
    } cases[] = {
        {"garbled", SimFault(SimFault::Corrupt, 0, "00B", "0JR"), "Communication error occurs!"},
        {"one character short", SimFault(SimFault::Shorten, 0, "00B", "0JR"), "Communication data length error occurs!"},
        {"an error report", SimFault(SimFault::Error, 0, "00B", "0JR"), "Communication error occurs!\r\n\r\n["},
        {"lost", SimFault(SimFault::Drop, 0, "00B", "0JR"), "Communication timeout error!"},
    };
    for (const Case& c : cases) {
        sent().clear();
        boxes.sentBefore.clear();
        w.msg.clear();
        w.sim().faults.push_back(c.fault);
        EXPECT_EQ(send("0JR1100", 9), 1) << c.what;
        ASSERT_EQ(w.msg.shown.size(), 1u) << c.what;
        EXPECT_TRUE(w.msg.lastText().startsWith(QString::fromLatin1(c.told))) << c.what << ": " << w.msg.lastText().toStdString();
        ASSERT_EQ(boxes.sentBefore.size(), 1u);
        const std::vector<QByteArray>& before = boxes.sentBefore[0];
        ASSERT_GE(before.size(), 2u) << c.what;
        EXPECT_EQ(before[0], QByteArray("0JR1100")) << c.what;
        EXPECT_EQ(before[1], QByteArray("0SP")) << c.what << ": the stop goes out before anything else";
        EXPECT_FALSE(w.link->stopOwed()) << c.what;
        EXPECT_FALSE(jogging()) << c.what;
        EXPECT_FALSE(w.link->busy());
    }
}

// The jog command's answer comes late, its wait is ended, and the stop's own
// answer is lost, twice: the user hears of the stop's time-out once, the
// stop is tried again as the box is answered, and nothing else goes out (no
// link check driven by the jog command's late answer, no clean-up read).
// The stop stays owed, and goes out first with the next request of any
// kind.
TEST_F(OwedStopTest, AStopWhoseAnswerIsLostStaysOwed) {
    w.sim().faults.push_back(SimFault(SimFault::Delay, 300, "00B", "0JR"));
    w.sim().faults.push_back(SimFault(SimFault::Drop, 0, "00B", "0SP"));
    w.sim().faults.push_back(SimFault(SimFault::Drop, 0, "00B", "0SP"));
    QTimer::singleShot(50, [&] { EXPECT_TRUE(w.link->BreakWait(nullptr)); });
    EXPECT_EQ(send("0JR1100", 9, 5000), 1);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.lastText(), kTimeoutEn);
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0JR1100", "0SP", "0SP"}));
    EXPECT_EQ(boxes.sentBefore.at(0).size(), 2u) << "the second try follows the box";
    EXPECT_TRUE(w.link->stopOwed());
    sent().clear();

    w.msg.clear();
    EXPECT_EQ(send("0RI", 11), 0);
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0SP", "0RH", "0RI"}));
    EXPECT_FALSE(w.link->stopOwed());
    EXPECT_FALSE(jogging());
    EXPECT_TRUE(w.msg.shown.empty()) << w.msg.lastText().toStdString();
}

// The cable pulled while the axis jogs: the stop cannot go out ("Failed port
// open."), and stays owed; once the port opens again it goes out before the
// request that opened it, also one written straight to the line (Reset).
// Requests meanwhile open no port and send nothing.
TEST_F(OwedStopTest, AStopThatCouldNotGoOutGoesFirstOnceThePortOpens) {
    for (const bool raw : {false, true}) {
        sent().clear();
        w.msg.clear();
        EXPECT_EQ(send("0JR0012", 9), 0);
        EXPECT_TRUE(w.link->stopOwed());
        w.simPort().pull();
        EXPECT_EQ(send("0SP", 5), 1);
        EXPECT_EQ(w.msg.lastText(), QStringLiteral("Failed port open."));
        EXPECT_TRUE(w.link->stopOwed());
        EXPECT_EQ(send("0RH", 6), 1);
        EXPECT_TRUE(w.link->stopOwed());
        EXPECT_EQ(sent(), (std::vector<QByteArray>{"0JR0012"}));

        w.simPort().plugIn();
        if (raw) {
            ControllerJob job(w.link.get(), nullptr);
            EXPECT_EQ(w.link->RawExchange(QStringLiteral("0AR"), 5, 1000), ControllerLink::RawOutcome::Line);
            EXPECT_EQ(sent(), (std::vector<QByteArray>{"0JR0012", "0SP", "0AR"}));
        } else {
            EXPECT_EQ(send("0RH", 6), 0);
            EXPECT_EQ(sent(), (std::vector<QByteArray>{"0JR0012", "0SP", "0RH"}));
        }
        EXPECT_FALSE(w.link->stopOwed());
        EXPECT_FALSE(jogging());
        EXPECT_EQ(w.msg.shown.size(), 2u) << w.msg.lastText().toStdString();
    }
}

// A stop answered with an error report was answered: the controller took
// it, and nothing more is owed. A garbled answer leaves it owed.
TEST_F(OwedStopTest, WhatAnswersAStop) {
    EXPECT_EQ(send("0JR1100", 9), 0);
    // Garbled, and too long when it is tried again after its box.
    w.sim().faults.push_back(SimFault(SimFault::Corrupt, 0, "00B", "0SP"));
    w.sim().faults.push_back(SimFault(SimFault::Lengthen, 0, "00B", "0SP"));
    EXPECT_EQ(send("0SP", 5), 1);
    EXPECT_TRUE(w.link->stopOwed());
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "00B", "0SP"));
    EXPECT_EQ(send("0SP", 5), 1);
    EXPECT_FALSE(w.link->stopOwed());
    sent().clear();
    EXPECT_EQ(send("0RH", 6), 0);
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RH"}));
}

// A stop answered with part of its echo ("0S"): the link check at once,
// before its box, and the stop is still owed; so is it when its try after
// the box is answered so too.
TEST_F(OwedStopTest, AStopAnsweredWithPartOfItsEchoIsJudgedAtOnce) {
    EXPECT_EQ(send("0JR1100", 9), 0);
    sent().clear();
    w.sim().faults.push_back(sim::LoseFault("0SP", 2));
    w.sim().faults.push_back(sim::LoseFault("0SP", 2));
    EXPECT_EQ(send("0SP", 5, 5000), 1);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("Communication error occurs!"));
    EXPECT_EQ(boxes.sentBefore.at(0), (std::vector<QByteArray>{"0SP", "0CM0"}));
    EXPECT_TRUE(w.link->stopOwed());
}

// A job asked to give up still sends its stop, and nothing else; the wait
// of a stop is not ended by a window's stop: it would only be sent again.
TEST_F(OwedStopTest, AStoppedJobStillStops) {
    ControllerJob job(w.link.get(), this);
    w.sim().faults.push_back(SimFault(SimFault::Drop, 0, "00B", "0JR"));
    QTimer::singleShot(50, [&] { EXPECT_TRUE(w.link->StopWait(this)); });
    w.sim().faults.push_back(SimFault(SimFault::Delay, 200, "00B", "0SP"));
    bool stopWaitEnded = true;
    QTimer::singleShot(150, [&] { stopWaitEnded = w.link->StopWait(this); });
    EXPECT_EQ(send("0JR1100", 9), 1);
    EXPECT_FALSE(stopWaitEnded);
    EXPECT_TRUE(w.link->jobStopped());
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0JR1100", "0SP"}));
    EXPECT_FALSE(w.link->stopOwed());
    EXPECT_TRUE(w.msg.shown.empty()) << w.msg.lastText().toStdString();
    EXPECT_EQ(send("0RH", 6), 1);
    EXPECT_EQ(sent().size(), 2u);
}

// A stop that failed is tried again once the box that told the failure is
// answered, without a word of its own: the cable plugged in again while
// "Failed port open." stands, the controller back while the time-out
// stands, or still gone (the stop stays owed, no second box). The stop's
// own request, the jog command's failure and a request behind the owed
// stop all tell it so.
TEST_F(OwedStopTest, AStopThatFailedIsTriedAgainOnceItsBoxIsAnswered) {
    enum class Fault { CablePulled, NoAnswer };
    enum class Via { TheStop, AnotherRequest, TheJogsFailure };
    struct Case {
        const char* what;
        Fault fault;
        Via via;
        bool back; // the cable or the controller is back before the box is answered
    } cases[] = {
        {"cable pulled, the stop, plugged in", Fault::CablePulled, Via::TheStop, true},
        {"cable pulled, another request, plugged in", Fault::CablePulled, Via::AnotherRequest, true},
        {"cable pulled, the stop, still out", Fault::CablePulled, Via::TheStop, false},
        {"no answer, the stop, back", Fault::NoAnswer, Via::TheStop, true},
        {"no answer, another request, back", Fault::NoAnswer, Via::AnotherRequest, true},
        {"no answer, the jog command's failure, back", Fault::NoAnswer, Via::TheJogsFailure, true},
        {"no answer, the stop, still silent", Fault::NoAnswer, Via::TheStop, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.simPort().plugIn();
        w.sim().silent = false;
        w.sim().faults.clear();
        w.msg.clear();
        boxes.sentBefore.clear();
        boxes.whileShown = nullptr;
        // What the case before left owed is answered first.
        w.link->RetryOwedStop();
        ASSERT_TRUE(WaitFor([&] { return !w.link->stopOwed(); }, 3000));
        if (c.via == Via::TheJogsFailure) {
            // The jog command's answer is lost, and then its stop's.
            w.sim().faults.push_back(SimFault(SimFault::Drop, 0, "00B", "0JR"));
            w.sim().faults.push_back(SimFault(SimFault::Drop, 0, "00B", "0SP"));
        } else {
            ASSERT_EQ(send("0JR1100", 9), 0);
            ASSERT_TRUE(w.link->stopOwed());
            // The controller hears nothing more.
            if (c.fault == Fault::NoAnswer) w.sim().silent = true;
        }
        sent().clear();
        if (c.fault == Fault::CablePulled) w.simPort().pull();
        if (c.back)
            boxes.whileShown = [&] {
                w.simPort().plugIn();
                w.sim().silent = false;
            };
        switch (c.via) {
        case Via::TheStop: EXPECT_EQ(send("0SP", 5), 1); break;
        case Via::AnotherRequest: EXPECT_EQ(send("0RH", 6), 1); break;
        case Via::TheJogsFailure: EXPECT_EQ(send("0JR1100", 9), 1); break;
        }
        ASSERT_EQ(w.msg.shown.size(), 1u) << w.msg.lastText().toStdString();
        const std::vector<QByteArray> before = boxes.sentBefore.at(0);
        std::vector<QByteArray> want = before;
        if (c.back || c.fault == Fault::NoAnswer) want.push_back("0SP");
        EXPECT_EQ(sent(), want);
        // The try is a write: its answer comes on its own.
        if (c.back) {
            EXPECT_TRUE(WaitFor([&] { return !w.link->stopOwed(); }, 500));
        }
        EXPECT_EQ(w.link->stopOwed(), !c.back);
        EXPECT_EQ(jogging(), !c.back);
        EXPECT_FALSE(w.link->busy());
        EXPECT_EQ(w.msg.shown.size(), 1u) << w.msg.lastText().toStdString();
    }
    w.simPort().plugIn();
    w.sim().silent = false;
}

// The silent try: nothing is told, whatever becomes of it; the exchange
// before it keeps what it left; a stop answered is counted.
TEST_F(OwedStopTest, ASilentTryTellsNothing) {
    ASSERT_EQ(send("0JR1100", 9), 0);
    w.simPort().pull();
    w.l().RecvLine = QStringLiteral("0RH1\r\n");
    w.l().TusinError = true;
    EXPECT_EQ(w.link->RetryOwedStop(), 1);
    w.simPort().plugIn();
    w.sim().silent = true;
    EXPECT_EQ(w.link->RetryOwedStop(), 1);
    EXPECT_FALSE(WaitFor([&] { return !w.link->stopOwed(); }, 1500));
    EXPECT_TRUE(w.msg.shown.empty()) << w.msg.lastText().toStdString();
    EXPECT_EQ(w.l().RecvLine, QStringLiteral("0RH1\r\n"));
    EXPECT_TRUE(w.l().TusinError);
    EXPECT_FALSE(w.link->busy());
    w.sim().silent = false;
    const quint64 stops = w.link->stopsAnswered();
    ASSERT_TRUE(WaitFor([&] { return !w.link->stopOwed(); }, 2500));
    EXPECT_EQ(w.link->stopsAnswered(), stops + 1);
    EXPECT_FALSE(jogging());
    ASSERT_GE(sent().size(), 3u);
    EXPECT_EQ(sent()[0], QByteArray("0JR1100"));
    for (size_t i = 1; i < sent().size(); ++i) EXPECT_EQ(sent()[i], QByteArray("0SP"));
    EXPECT_TRUE(w.msg.shown.empty()) << w.msg.lastText().toStdString();
    EXPECT_EQ(w.l().RecvLine, QStringLiteral("0RH1\r\n"));
}

namespace {

// The times the controller received each request with the prefix.
std::vector<qint64> TimesOf(const sim::CtSim& s, const char* prefix) {
    std::vector<qint64> t;
    for (size_t i = 0; i < s.received.size(); ++i)
        if (s.received[i].startsWith(prefix)) t.push_back(s.receivedAtMs[i]);
    return t;
}

// The simulator's clock.
qint64 NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// A stop still owed is tried of the link's own about every second,
// silently, whatever box stands: the box that told its failure (inside the
// stop's own job), a question of no job (the program's exit question), or
// none. The cable is pulled while the axis jogs, the stop fails ("Failed port
// open."), and the cable is plugged in again: the stop goes out within about
// a second, with no request of the user and no other box.
TEST_F(OwedStopTest, AStopStillOwedIsTriedAboutEverySecondWhateverBoxStands) {
    enum class Where { ItsOwnBox, AQuestionOfNoJob, NoBox };
    struct Case {
        const char* what;
        Where where;
    } cases[] = {
        {"the box of its failure stands", Where::ItsOwnBox},
        {"a question of no job stands", Where::AQuestionOfNoJob},
        {"no box stands", Where::NoBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.simPort().plugIn();
        w.msg.clear();
        boxes.whileShown = nullptr;
        ASSERT_EQ(send("0JR1100", 9), 0);
        sent().clear();
        w.simPort().pull();
        // Plugged in while the box stands; how long after the stop went out.
        qint64 pluggedAt = 0;
        bool boxUp = false;
        const auto plugInAndWait = [&] {
            w.simPort().plugIn();
            pluggedAt = NowMs();
            boxUp = true;
            EXPECT_TRUE(WaitFor([&] { return !w.link->stopOwed(); }, 5000));
            boxUp = false;
        };
        if (c.where == Where::ItsOwnBox) boxes.whileShown = plugInAndWait;
        EXPECT_EQ(send("0SP", 5), 1);
        ASSERT_EQ(w.msg.shown.size(), 1u);
        EXPECT_EQ(w.msg.lastText(), QStringLiteral("Failed port open."));
        boxes.whileShown = nullptr;
        if (c.where == Where::AQuestionOfNoJob) {
            boxes.whileShown = plugInAndWait;
            w.ctx.message(QStringLiteral("Data have been changed. Save the data into the file before finish?"),
                          MsgButtons::YesNoCancel, MsgIcon::Question);
            boxes.whileShown = nullptr;
        } else if (c.where == Where::NoBox) {
            // Still out for a while: the tries fail without a word.
            EXPECT_FALSE(WaitFor([&] { return !w.link->stopOwed(); }, 2500));
            plugInAndWait();
        }
        EXPECT_FALSE(boxUp);
        EXPECT_FALSE(w.link->stopOwed());
        EXPECT_FALSE(jogging());
        EXPECT_EQ(sent(), (std::vector<QByteArray>{"0SP"}));
        const std::vector<qint64> at = TimesOf(w.sim(), "0SP");
        ASSERT_EQ(at.size(), 1u);
        EXPECT_LT(at[0] - pluggedAt, 2000) << "the stop went out long after the cable was plugged in";
        EXPECT_EQ(w.msg.shown.size(), c.where == Where::AQuestionOfNoJob ? 2u : 1u) << w.msg.lastText().toStdString();
        EXPECT_FALSE(w.link->busy());
    }
}

// The controller hears nothing: the tries go on, one a second, each given
// its second before the next goes out, without a word; once one is
// answered they stop, and a jog started afterwards is
// left to its release, also when it starts within the second after a stop
// answered by a request.
TEST_F(OwedStopTest, TheTriesGoOnUntilAStopIsAnsweredAndEndThere) {
    ASSERT_EQ(send("0JR1100", 9), 0);
    w.sim().silent = true;
    EXPECT_EQ(send("0SP", 5), 1);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.lastText(), kTimeoutEn);
    // A try a second: the stop, its try after the box, and the link's own.
    EXPECT_FALSE(WaitFor([&] { return TimesOf(w.sim(), "0SP").size() >= 7; }, 4500));
    const std::vector<qint64> at = TimesOf(w.sim(), "0SP");
    ASSERT_GE(at.size(), 4u);
    for (size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], 950) << "a try inside another's second";
        EXPECT_LT(at[i] - at[i - 1], 1600) << "a try late";
    }
    EXPECT_EQ(w.msg.shown.size(), 1u) << w.msg.lastText().toStdString();
    EXPECT_TRUE(w.link->stopOwed());

    w.sim().silent = false;
    ASSERT_TRUE(WaitFor([&] { return !w.link->stopOwed(); }, 3000));
    EXPECT_FALSE(jogging());
    const size_t stops = TimesOf(w.sim(), "0SP").size();
    EXPECT_EQ(send("0JR1100", 9), 0);
    EXPECT_FALSE(WaitFor([&] { return !jogging(); }, 2500)) << "a try after the stop was answered";

    // A stop that failed, then answered at once by the next request; a jog
    // started in the same second runs on until its own release.
    w.simPort().pull();
    EXPECT_EQ(send("0SP", 5), 1);
    w.simPort().plugIn();
    EXPECT_EQ(send("0RH", 6), 0);
    EXPECT_FALSE(w.link->stopOwed());
    EXPECT_EQ(send("0JR1100", 9), 0);
    EXPECT_FALSE(WaitFor([&] { return !jogging(); }, 2500)) << "a try after the stop was answered";
    EXPECT_EQ(TimesOf(w.sim(), "0SP").size(), stops + 1);
    EXPECT_EQ(send("0SP", 5), 0);
    EXPECT_FALSE(WaitFor([&] { return TimesOf(w.sim(), "0SP").size() > stops + 2; }, 2500));
}

// A try never goes out while another exchange waits for its answer, even
// from a box another window put up meanwhile: the stop's own wait here,
// its answer 2.5 s late.
TEST_F(OwedStopTest, NoTryInsideAnotherExchange) {
    ASSERT_EQ(send("0JR1100", 9), 0);
    w.simPort().pull();
    EXPECT_EQ(send("0SP", 5), 1);
    w.simPort().plugIn();
    sent().clear();
    w.msg.clear();
    w.sim().faults.push_back(SimFault(SimFault::Delay, 2500, "00B", "0SP"));
    QTimer::singleShot(100, [&] {
        boxes.whileShown = [&] { WaitFor([] { return false; }, 2000); };
        w.ctx.message(QStringLiteral("another window's box"));
        boxes.whileShown = nullptr;
    });
    EXPECT_EQ(send("0SP", 5, 5000), 0);
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0SP"}));
    EXPECT_FALSE(w.link->stopOwed());
    EXPECT_FALSE(WaitFor([&] { return sent().size() > 1; }, 1500));
}

namespace {

// The controller heard a jog and then nothing (plugged in but silent): the
// stop's time-out was told, and the link tries the stop of its own.
bool TriesUnderWay(OwedStopTest& t) {
    t.w.sim().silent = false;
    t.w.sim().faults.clear();
    if (t.w.link->stopOwed()) {
        t.w.link->RetryOwedStop();
        if (!WaitFor([&] { return !t.w.link->stopOwed(); }, 3000)) return false;
    }
    if (t.send("0JR1100", 9) != 0) return false;
    t.w.sim().silent = true;
    return t.send("0SP", 5) == 1;
}

// The user acts `into` ms after the next try has gone out, from inside
// whatever event loop runs then, as a click is handled. True once done.
class AtATry : public QObject {
public:
    AtATry(sim::CtSim& s, int into, std::function<void()> act)
        : sim_(s), tries_(TimesOf(s, "0SP").size()), into_(into), act_(std::move(act)) {
        connect(&poll_, &QTimer::timeout, this, [this] {
            if (TimesOf(sim_, "0SP").size() <= tries_) return;
            poll_.stop();
            QTimer::singleShot(into_, this, [this] {
                act_();
                done = true;
            });
        });
        poll_.start(5);
    }
    bool done = false;

private:
    sim::CtSim& sim_;
    size_t tries_;
    int into_;
    std::function<void()> act_;
    QTimer poll_;
};

} // namespace

// A box opened at any moment of a try's second (a command's box, the About
// box, a question) stalls no try: the controller answers again while it
// stands, and the stop goes out and is answered within about a second and
// a half, the box still up.
TEST_F(OwedStopTest, ABoxOpenedDuringATryStallsNoTry) {
    for (const int into : {100, 500, 900}) {
        SCOPED_TRACE(into);
        ASSERT_TRUE(TriesUnderWay(*this));
        w.msg.clear();
        qint64 backAt = 0, answeredAt = 0;
        AtATry box(w.sim(), into, [&] {
            boxes.whileShown = [&] {
                w.sim().silent = false;
                backAt = NowMs();
                if (WaitFor([&] { return !w.link->stopOwed(); }, 3000)) answeredAt = NowMs();
            };
            w.ctx.message(QStringLiteral("Version 1.00"));
            boxes.whileShown = nullptr;
        });
        ASSERT_TRUE(WaitFor([&] { return box.done; }, 8000));
        EXPECT_GT(answeredAt, 0) << "no stop answered while the box stood";
        if (answeredAt > 0) {
            EXPECT_LT(answeredAt - backAt, 1500);
        }
        EXPECT_FALSE(jogging());
        EXPECT_EQ(w.msg.shown.size(), 1u) << "a try was told";
    }
}

// A request the user gives at any moment of a try (a click) is carried out
// as at any other moment, never refused as busy: with the controller
// silent its owed stop's time-out is told; with the controller back, the
// stop goes out first and then the request, answered.
TEST_F(OwedStopTest, ARequestDuringATryIsCarriedOut) {
    for (const bool back : {false, true})
        for (const int into : {50, 500, 950}) {
            SCOPED_TRACE(std::string(back ? "the controller back, " : "silent, ") + std::to_string(into));
            ASSERT_TRUE(TriesUnderWay(*this));
            w.msg.clear();
            int result = -1;
            size_t from = 0;
            AtATry click(w.sim(), into, [&] {
                if (back) w.sim().silent = false;
                from = sent().size();
                result = send("0RI", 11);
            });
            ASSERT_TRUE(WaitFor([&] { return click.done; }, 8000));
            if (back) {
                EXPECT_EQ(result, 0);
                EXPECT_TRUE(w.msg.shown.empty()) << w.msg.lastText().toStdString();
                EXPECT_FALSE(w.link->stopOwed());
                EXPECT_FALSE(jogging());
                ASSERT_GT(sent().size(), from);
                EXPECT_EQ(sent()[from], QByteArray("0SP")) << "the stop first";
                EXPECT_EQ(sent().back(), QByteArray("0RI"));
            } else {
                EXPECT_EQ(result, 1);
                ASSERT_EQ(w.msg.shown.size(), 1u);
                EXPECT_EQ(w.msg.lastText(), kTimeoutEn);
                EXPECT_TRUE(w.link->stopOwed());
            }
            EXPECT_FALSE(w.link->busy());
        }
    w.sim().silent = false;
}

// A controller that answers a stop later than its second: the answer is a
// stop answered all the same, the tries end there, and the requests right
// after it are answered, none failed behind stops it did not ask for.
TEST_F(OwedStopTest, AStopAnsweredAfterItsSecondEndsTheTries) {
    ASSERT_EQ(send("0JR1100", 9), 0);
    sent().clear();
    for (int i = 0; i < 4; ++i) w.sim().faults.push_back(SimFault(SimFault::Delay, 1300, "00B", "0SP"));
    EXPECT_EQ(send("0SP", 5), 1);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.lastText(), kTimeoutEn);
    ASSERT_TRUE(WaitFor([&] { return !w.link->stopOwed(); }, 2500));
    EXPECT_FALSE(jogging());
    const size_t stops = TimesOf(w.sim(), "0SP").size();
    w.msg.clear();
    for (const char* q : {"0RI", "0RO", "0RH", "0RI"}) {
        const int len = QByteArray(q) == "0RH" ? 6 : 11;
        EXPECT_EQ(send(q, len), 0) << q;
    }
    EXPECT_TRUE(w.msg.shown.empty()) << w.msg.lastText().toStdString();
    EXPECT_FALSE(WaitFor([&] { return TimesOf(w.sim(), "0SP").size() > stops; }, 1500))
        << "a try after the stop was answered";
}
