// The stop of a jogging axis is owed by the link from the jog command on
// until a stop is answered: it goes out when the jog command's exchange
// fails, before anything is told; before any other request while it is
// owed; and it stays owed while it cannot go out or gets no answer.
#include "link/CtError.h"
#include "testsupport/LinkFixture.h"

#include <QTimer>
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
        return MsgAnswer::Ok;
    }
    sim::CtSim& sim;
    std::vector<std::vector<QByteArray>> sentBefore;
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
// answer is lost: the user hears of the stop's time-out, and nothing else
// goes out (no link check driven by the jog command's late answer, no
// clean-up read). The stop stays owed, and goes out first with the next
// request of any kind.
TEST_F(OwedStopTest, AStopWhoseAnswerIsLostStaysOwed) {
    w.sim().faults.push_back(SimFault(SimFault::Delay, 300, "00B", "0JR"));
    w.sim().faults.push_back(SimFault(SimFault::Drop, 0, "00B", "0SP"));
    QTimer::singleShot(50, [&] { EXPECT_TRUE(w.link->BreakWait(nullptr)); });
    EXPECT_EQ(send("0JR1100", 9, 5000), 1);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.lastText(), kTimeoutEn);
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0JR1100", "0SP"}));
    EXPECT_TRUE(w.link->stopOwed());

    w.msg.clear();
    EXPECT_EQ(send("0RI", 11), 0);
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0JR1100", "0SP", "0SP", "0RH", "0RI"}));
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
    w.sim().faults.push_back(SimFault(SimFault::Corrupt, 0, "00B", "0SP"));
    EXPECT_EQ(send("0SP", 5), 1);
    EXPECT_TRUE(w.link->stopOwed());
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "00B", "0SP"));
    EXPECT_EQ(send("0SP", 5), 1);
    EXPECT_FALSE(w.link->stopOwed());
    sent().clear();
    EXPECT_EQ(send("0RH", 6), 0);
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RH"}));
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
