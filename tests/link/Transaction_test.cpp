#include "link/CtError.h"
#include "mainwin/ControllerCommands.h"
#include "testsupport/LinkFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace rer;
using namespace rer::test;
using rer::sim::SimFault;

namespace {

struct TransactionTest : ::testing::Test {
    LinkWorld w;
    void SetUp() override {
        Get_ErrorList(w.ctx);
        w.l().TusinTimeout = 200;
    }
    int send(const char* cmd, int len, const char* data = "") {
        return w.link->SendCmdWaitReply(QString::fromLatin1(cmd), len, QString::fromLatin1(data));
    }
    std::vector<QByteArray> requests() { return w.sim().received; }
};

} // namespace

TEST_F(TransactionTest, GoodReplyClearsTheAlarmDisplay) {
    w.display.alarm = true;
    w.l().TusinError = true;
    ASSERT_EQ(send("0CM", 6, "1"), 0);
    EXPECT_EQ(w.l().RecvLine, QStringLiteral("0CM1\r\n"));
    EXPECT_EQ(w.simPort().written, QByteArray("0CM1\r\n"));
    EXPECT_FALSE(w.l().TusinError);
    EXPECT_FALSE(w.display.alarm);
    EXPECT_EQ(w.display.comment, QStringLiteral("No Error"));
    EXPECT_EQ(w.display.alarmNo, QString());
    EXPECT_TRUE(w.msg.shown.empty());
    EXPECT_TRUE(w.port->isOpen());
    EXPECT_FALSE(w.link->timerTimeout().isActive());
    EXPECT_FALSE(w.link->busy());
}

TEST_F(TransactionTest, ReplyInPiecesIsJoined) {
    w.sim().faults.push_back(SimFault(SimFault::Split, 10));
    ASSERT_EQ(send("0RO", 11), 0);
    EXPECT_EQ(w.l().RecvLine, QStringLiteral("0RO000000\r\n"));
    EXPECT_TRUE(w.l().RecvBuf.isEmpty());
}

// Wrong echo and wrong length: one link check, then the failure. A wrong
// echo is a line that names another request: taken only at the time-out, so
// the request's own answer may still come, and the link check first makes
// the line clean.
TEST_F(TransactionTest, BadEchoOrLengthSendsOneLinkCheck) {
    struct Case {
        SimFault::Kind fault;
        QString message;
    } cases[] = {
        {SimFault::Corrupt, QStringLiteral("Communication error occurs!")},
        {SimFault::Shorten, QStringLiteral("Communication data length error occurs!\r\n\r\nLength of data is wrong.")},
        {SimFault::Lengthen, QStringLiteral("Communication data length error occurs!\r\n\r\nLength of data is wrong.")},
    };
    for (const Case& c : cases) {
        LinkWorld x;
        Get_ErrorList(x.ctx);
        x.l().TusinTimeout = 200;
        x.sim().faults.push_back(SimFault(c.fault));
        // The request was answered: the link check follows at once, with no
        // clean-up read before it, and the message comes without a wait.
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RI"), 11, QString()), 1);
        EXPECT_LT(t.elapsed(), 150);
        EXPECT_EQ(x.sim().received, (std::vector<QByteArray>{"0RI", "0CM0"}));
        ASSERT_EQ(x.msg.shown.size(), 1u);
        EXPECT_EQ(x.msg.shown[0].text, c.message);
        EXPECT_EQ(x.msg.shown[0].icon, MsgIcon::None);
        EXPECT_TRUE(x.l().TusinError);
        EXPECT_FALSE(x.port->isOpen()) << "closed when the port is not kept open";
    }
}

TEST_F(TransactionTest, LinkCheckAnsweredWithAnErrorShowsTheControllerError) {
    w.sim().faults.push_back(SimFault(SimFault::Shorten));
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "01B"));
    EXPECT_EQ(send("0RH", 6), 1);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.shown[0].text, QStringLiteral("Communication error occurs!\r\n\r\n[Unable to detect the home sensor]"));
    EXPECT_EQ(w.msg.shown[0].icon, MsgIcon::None);
    EXPECT_TRUE(w.l().TusinError);
    EXPECT_TRUE(w.display.alarm);
    EXPECT_EQ(w.display.alarmNo, QStringLiteral("1B"));
    EXPECT_TRUE(w.port->isOpen());
}

TEST_F(TransactionTest, LinkCheckUnansweredIsACommunicationError) {
    w.sim().faults.push_back(SimFault(SimFault::Corrupt));
    w.sim().faults.push_back(SimFault(SimFault::Drop));
    EXPECT_EQ(send("0RH", 6), 1);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("Communication error occurs!"));
    EXPECT_FALSE(w.link->timerTimeout().isActive());
}

TEST_F(TransactionTest, ErrorReplyIsShownOnceWithTheExclamationIcon) {
    w.display.home = true;
    w.display.out1 = true;
    // Any length: the three leading characters make it an error reply.
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "0130000000"));
    EXPECT_EQ(send("0RP", 27, "001"), 1);
    EXPECT_EQ(w.sim().received.size(), 1u) << "no link check after an error reply";
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.shown[0].text, QStringLiteral("Communication error occurs!\r\n\r\n[Communication data length error]"));
    EXPECT_EQ(w.msg.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(w.l().TusinError);
    EXPECT_EQ(w.display.alarmNo, QStringLiteral("13"));
    EXPECT_FALSE(w.display.home);
    EXPECT_FALSE(w.display.out1);
    EXPECT_TRUE(w.l().CtErrorReply.startsWith(QStringLiteral("0%%013")));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.msg.shown.size(), 1u) << "the poller does not show it a second time";
}

TEST_F(TransactionTest, TimeoutAfterTheCallersLimit) {
    w.sim().silent = true;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(send("0RH", 6), 1);
    EXPECT_GE(t.elapsed(), 190);
    EXPECT_LT(t.elapsed(), 4000);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.lastText(), kTimeoutEn);
    EXPECT_TRUE(w.l().TusinError);
    EXPECT_FALSE(w.link->timerTimeout().isActive());
    // The port closes at once; the answer stays owed, and the line unclean,
    // until a clean-up has passed.
    EXPECT_FALSE(w.port->isOpen());
    EXPECT_EQ(w.link->owedRequests(), QStringList{QStringLiteral("0RH")});
    EXPECT_FALSE(w.link->lineClean());
    w.sim().silent = false;
    w.sim().received.clear();
    EXPECT_EQ(send("0RP", 27, "001"), 0);
    EXPECT_EQ(w.sim().received, (std::vector<QByteArray>{"0RI", "0RP001"})) << "the clean-up names none owed";
    EXPECT_TRUE(w.link->owedRequests().isEmpty());
    EXPECT_TRUE(w.link->lineClean());
}

TEST_F(TransactionTest, PortKeptOpenWhenOccupied) {
    w.ctx.opt.PortOccupy = true;
    w.sim().silent = true;
    EXPECT_EQ(send("0RH", 6), 1);
    EXPECT_TRUE(w.port->isOpen());
    w.sim().silent = false;
    EXPECT_EQ(send("0RH", 6), 0);
    EXPECT_EQ(send("0RH", 6), 0);
    EXPECT_EQ(w.simPort().opens, 1);
}

TEST_F(TransactionTest, StopEndsTheWaitSilently) {
    w.sim().silent = true;
    w.l().TusinTimeout = 0;
    QTimer::singleShot(30, [&] { w.link->Stop(); });
    EXPECT_EQ(send("0RH", 6), 1);
    EXPECT_TRUE(w.msg.shown.empty());
    EXPECT_FALSE(w.l().TusinStop);
    EXPECT_FALSE(w.l().TusinError);
}

TEST_F(TransactionTest, StopFlagSetDirectlyIsSeen) {
    w.sim().silent = true;
    w.l().TusinTimeout = 0;
    QTimer::singleShot(30, [&] { w.l().TusinStop = true; });
    EXPECT_EQ(send("0RH", 6), 1);
    EXPECT_TRUE(w.msg.shown.empty());
    EXPECT_FALSE(w.l().TusinStop);
}

TEST_F(TransactionTest, NoLimitWhenTheTimeoutIsZero) {
    w.l().TusinTimeout = 0;
    w.sim().faults.push_back(SimFault(SimFault::Delay, 300));
    bool armed = true;
    QTimer::singleShot(100, [&] { armed = w.link->timerTimeout().isActive(); });
    EXPECT_EQ(send("0RH", 6), 0);
    EXPECT_FALSE(armed);
}

TEST_F(TransactionTest, PortThatWillNotOpen) {
    w.simPort().refuseOpen = true;
    EXPECT_EQ(send("0RH", 6), 1);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("Failed port open."));
    EXPECT_TRUE(w.l().TusinError);
    EXPECT_TRUE(w.simPort().written.isEmpty());
}

TEST_F(TransactionTest, PortNumberOutOfRangeIsReadAgain) {
    for (int16_t bad : {0, 10}) {
        w.ctx.opt.PortNo = bad;
        w.port->close();
        EXPECT_EQ(w.link->PortCheckOpen(), 0);
        EXPECT_EQ(w.ctx.opt.PortNo, 1);
        EXPECT_EQ(w.simPort().lastPortNo, 1);
    }
    w.store.save(QStringLiteral("RER6O250"), QStringLiteral("Settings"), QStringLiteral("PortNo"), QStringLiteral("3"));
    w.ctx.opt.PortNo = 0;
    w.port->close();
    EXPECT_EQ(w.link->PortCheckOpen(), 0);
    EXPECT_EQ(w.simPort().lastPortNo, 3);
    // A stored number outside 1 to 9, written by hand, is COM1, the default.
    for (const char* stored : {"12", "0", "-1"}) {
        w.store.save(QStringLiteral("RER6O250"), QStringLiteral("Settings"), QStringLiteral("PortNo"),
                     QString::fromLatin1(stored));
        w.ctx.opt.PortNo = 0;
        w.port->close();
        EXPECT_EQ(w.link->PortCheckOpen(), 0) << stored;
        EXPECT_EQ(w.ctx.opt.PortNo, 1) << stored;
        EXPECT_EQ(w.simPort().lastPortNo, 1) << stored;
    }
    EXPECT_TRUE(w.msg.shown.empty());
}

TEST_F(TransactionTest, CablePulledMidExchangeGivesOneMessage) {
    w.ctx.opt.PortOccupy = true;
    w.l().TusinTimeout = 5000;
    w.sim().faults.push_back(SimFault(SimFault::Vanish));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(send("0RH", 6), 1);
    EXPECT_LT(t.elapsed(), 3000) << "the failure ends the wait at once";
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.lastText(), kTimeoutEn);
    EXPECT_FALSE(w.port->isOpen());
    EXPECT_FALSE(w.display.portLamp);
    // The next job meets a port that will not open, and says so once.
    EXPECT_EQ(send("0RH", 6), 1);
    EXPECT_EQ(w.msg.shown.size(), 2u);
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("Failed port open."));
}

TEST_F(TransactionTest, SecondExchangeWhileOneWaitsIsRefused) {
    w.sim().faults.push_back(SimFault(SimFault::Delay, 100));
    int inner = -1;
    QTimer::singleShot(20, [&] { inner = send("0RI", 11); });
    EXPECT_EQ(send("0RH", 6), 0);
    EXPECT_EQ(inner, kLinkBusy) << "refused as busy, not failed";
    EXPECT_EQ(w.sim().received.size(), 1u);
    EXPECT_EQ(w.l().RecvLine, QStringLiteral("0RH0\r\n"));
    EXPECT_TRUE(w.msg.shown.empty());
}

// One owner of the controller: a job of one window shuts out every other
// request until it ends, its own steps join it, and a request from inside one
// of its waits (a timer, a click) is refused.
TEST_F(TransactionTest, OneJobHoldsTheControllerAtATime) {
    std::vector<bool> announced;
    QObject::connect(w.link.get(), &ControllerLink::busyChanged, [&](bool b) { announced.push_back(b); });
    int motion = 0, params = 0;
    {
        ControllerJob run(w.link.get(), &motion);
        ASSERT_TRUE(run);
        EXPECT_TRUE(w.link->busy());
        EXPECT_FALSE(ControllerJob(w.link.get(), &params)) << "another window's job";
        EXPECT_TRUE(ControllerJob(w.link.get(), &motion)) << "the job's own next step";
        EXPECT_TRUE(ControllerJob(w.link.get(), nullptr)) << "an exchange of the job";
        EXPECT_EQ(send("0RH", 6), 0);

        // Inside the job's wait only events run: all of them are refused.
        bool sameOwner = true, inner = true;
        int exchange = -1;
        int calls = 0;
        w.link->WaitWhile([&] {
            if (++calls == 2) { // the first call only asks whether to wait at all
                sameOwner = bool(ControllerJob(w.link.get(), &motion));
                inner = bool(ControllerJob(w.link.get(), nullptr));
                exchange = send("0RI", 11);
            }
            return calls < 4;
        });
        EXPECT_FALSE(sameOwner);
        EXPECT_FALSE(inner);
        EXPECT_EQ(exchange, kLinkBusy);
    }
    EXPECT_FALSE(w.link->busy());
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    EXPECT_EQ(requests(), std::vector<QByteArray>{"0RH"}) << "the refused exchange sent nothing";
    EXPECT_TRUE(w.msg.shown.empty());

    // A quiet job (the I/O monitor's tick) refuses others but announces nothing.
    {
        ControllerJob tick(w.link.get(), &params, false);
        EXPECT_TRUE(tick);
        EXPECT_FALSE(ControllerJob(w.link.get(), &motion));
    }
    EXPECT_EQ(announced.size(), 2u);
}

// A job that starts while a message box of something else is up still runs
// its own steps.
TEST_F(TransactionTest, AJobBegunUnderAnOpenBoxRunsItsSteps) {
    int owner = 0;
    w.l().nestedWaits = 1; // a box of another window is up
    {
        ControllerJob job(w.link.get(), &owner);
        ASSERT_TRUE(job);
        EXPECT_EQ(send("0RH", 6), 0);
    }
    w.l().nestedWaits = 0;
}

TEST_F(TransactionTest, LeftoverInputDoesNotSpoilTheNextExchange) {
    ASSERT_TRUE(w.port->open(1));
    w.simPort().inject("0RP001");  // a reply cut short
    QCoreApplication::processEvents();
    EXPECT_EQ(send("0RH", 6), 0);
    EXPECT_EQ(w.l().RecvLine, QStringLiteral("0RH0\r\n"));
}

TEST_F(TransactionTest, FieldThatDidNotFitIsNeverSent) {
    EXPECT_EQ(send("0MP", 27, "X"), 1);
    EXPECT_TRUE(w.simPort().written.isEmpty());
    EXPECT_EQ(w.msg.shown.size(), 1u);
    EXPECT_TRUE(w.l().TusinError);
}

TEST_F(TransactionTest, UnaskedErrorReportIsShown) {
    ASSERT_TRUE(w.port->open(1));
    w.simPort().inject("0%%005\r\n");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.display.alarm);
    EXPECT_EQ(w.display.comment, QStringLiteral("EEPROM writing error"));
}

// ---- The move transaction

TEST_F(TransactionTest, MoveTimeoutClosesThePortWhateverTheOption) {
    w.ctx.opt.PortOccupy = true;
    w.ctx.opt.MoveTimeout = 2;
    w.sys.seconds = 86398;  // the move runs over midnight
    w.sim().silent = true;
    QTimer::singleShot(150, [&] { w.sys.seconds = 4; });
    EXPECT_EQ(w.link->SendMoveCmdWaitReply(QStringLiteral("0MP"), 27, QStringLiteral("000")), 1);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.lastText(), kTimeoutEn);
    EXPECT_TRUE(w.l().TusinError);
    EXPECT_TRUE(w.l().MoveEnd);
    // Closed at once, also while the move's answer is owed.
    EXPECT_FALSE(w.port->isOpen());
    EXPECT_EQ(w.link->owedRequests(), QStringList{QStringLiteral("0MP000")});
    EXPECT_TRUE(WaitFor([&] { return !w.link->timerMyTimer().isActive(); }, 500));
}

TEST_F(TransactionTest, MoveErrorReplyAndStop) {
    // An error report to a move, or to the link check after a move's bad
    // reply, fails the move but leaves TusinError clear; a command's sets it.
    w.sim().state.homeDone = true;
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "00B"));
    w.l().TusinError = true;
    EXPECT_EQ(w.link->SendMoveCmdWaitReply(QStringLiteral("0MP"), 27, QStringLiteral("005")), 1);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(w.l().TusinError);

    w.msg.clear();
    w.sim().faults.push_back(SimFault(SimFault::Shorten));
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "00B"));
    EXPECT_EQ(w.link->SendMoveCmdWaitReply(QStringLiteral("0MP"), 27, QStringLiteral("005")), 1);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.shown[0].icon, MsgIcon::None);
    EXPECT_FALSE(w.l().TusinError);

    w.msg.clear();
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "00B"));
    EXPECT_EQ(w.link->SendCmdWaitReply(QStringLiteral("0RH"), 6, QString()), 1);
    EXPECT_TRUE(w.l().TusinError);
    w.l().TusinError = false;

    w.msg.clear();
    w.sim().silent = true;
    QTimer::singleShot(30, [&] { w.link->Stop(); });
    EXPECT_EQ(w.link->SendMoveCmdWaitReply(QStringLiteral("0MP"), 27, QStringLiteral("005")), 1);
    EXPECT_TRUE(w.msg.shown.empty());
    EXPECT_FALSE(w.l().TusinError);
    EXPECT_FALSE(w.l().TusinStop);
}

TEST_F(TransactionTest, MoveLinkCheckIsBoundByTheReplyTimeout) {
    w.sim().state.homeDone = true;
    w.sim().faults.push_back(SimFault(SimFault::Shorten));
    w.sim().faults.push_back(SimFault(SimFault::Drop));
    EXPECT_EQ(w.link->SendMoveCmdWaitReply(QStringLiteral("0MP"), 27, QStringLiteral("005")), 1);
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("Communication data length error occurs!\r\n\r\nLength of data is wrong."));
    EXPECT_TRUE(w.l().TusinError);
}

// ---- Waits that something else holds up, and waits given up

namespace {

// A box kept up over a waiting exchange: a nested event loop of ms, as a
// modal box's exec() runs one, opened from inside the wait.
void HoldUpSoon(int ms, const std::function<void()>& meanwhile = {}) {
    QTimer::singleShot(5, [ms, meanwhile] {
        QEventLoop box;
        QTimer::singleShot(ms, &box, &QEventLoop::quit);
        if (meanwhile) QTimer::singleShot(ms / 2, meanwhile);
        box.exec();
    });
}

} // namespace

// The reply comes while the box is up; the time-out (or the move clock)
// falls due before the box closes. The reply is the answer: every kind of
// exchange ends with it, nothing is told, nothing more is sent.
TEST_F(TransactionTest, ABoxKeptUpPastTheTimeoutDoesNotFailAReplyThatCame) {
    struct Case {
        const char* name;
        std::function<int(LinkWorld&)> run;
        QByteArray request;
    };
    const Case cases[] = {
        {"command", [](LinkWorld& x) { return x.link->SendCmdWaitReply(QStringLiteral("0RH"), 6, QString()); }, "0RH"},
        {"move",
         [](LinkWorld& x) {
             // The move clock runs past its limit while the box is up.
             HoldUpSoon(400, [&x] { x.sys.seconds += 100; });
             return x.link->SendMoveCmdWaitReply(QStringLiteral("0MP"), 27, QStringLiteral("005"));
         },
         "0MP005"},
        {"raw",
         [](LinkWorld& x) {
             if (x.link->PortCheckOpen() != 0) return 1;
             return x.link->RawExchange(QStringLiteral("0AR"), 5, 200) == ControllerLink::RawOutcome::Line ? 0 : 1;
         },
         "0AR"},
    };
    for (const Case& c : cases) {
        LinkWorld x;
        Get_ErrorList(x.ctx);
        x.l().TusinTimeout = 200;
        x.ctx.opt.MoveTimeout = 5;
        x.sim().state.homeDone = true;
        if (QByteArray(c.name) != "move") HoldUpSoon(400);
        EXPECT_EQ(c.run(x), 0) << c.name;
        EXPECT_TRUE(x.msg.shown.empty()) << c.name << ": " << x.msg.lastText().toStdString();
        EXPECT_FALSE(x.l().TusinError) << c.name;
        EXPECT_EQ(x.sim().received, std::vector<QByteArray>{c.request}) << c.name;
        EXPECT_TRUE(x.port->isOpen()) << c.name;
        EXPECT_FALSE(x.link->timerTimeout().isActive()) << c.name;
    }
}

// No reply in time, the box still up: the time-out still holds.
TEST_F(TransactionTest, ABoxKeptUpOverASilentControllerStillTimesOut) {
    w.sim().silent = true;
    HoldUpSoon(400);
    EXPECT_EQ(send("0RH", 6), 1);
    EXPECT_EQ(w.msg.lastText(), kTimeoutEn);
    EXPECT_TRUE(w.l().TusinError);
}

// A wait given up by a stop or a time-out leaves its request's answer on
// its way. The next request, sent at once, never takes it: the home-state
// read first makes the line clean, then the request gets its own answer,
// sends no link check and succeeds.
TEST_F(TransactionTest, AnAnswerGivenUpIsNeverTheNextRequestsAnswer) {
    struct Case {
        const char* name;
        bool stop;           // given up by a stop, else by the time-out
        QByteArray first;    // the request given up (command, data)
        int firstLength;
        QByteArray next;
        int nextLength;
    };
    const Case cases[] = {
        {"move stopped, then another command", true, "0MP005", 27, "0RH", 6},
        {"read timed out, then the next position", false, "0RP001", 27, "0RP002", 27},
        {"read timed out, then the same again", false, "0RI", 11, "0RI", 11},
    };
    for (const Case& c : cases) {
        LinkWorld x;
        Get_ErrorList(x.ctx);
        x.l().TusinTimeout = 200;
        x.ctx.opt.PortOccupy = true;
        x.sim().state.homeDone = true;
        // The answer given up comes while the next request waits, and the
        // next answer while the one after it waits.
        for (int ms : {350, 400, 500}) x.sim().faults.push_back(SimFault(SimFault::Delay, ms));
        if (c.stop) QTimer::singleShot(50, [&x] { x.link->Stop(); });
        const auto send = [&x](const QByteArray& line, int len, bool move = false) {
            const QString cmd = QString::fromLatin1(line.left(3)), data = QString::fromLatin1(line.mid(3));
            return move ? x.link->SendMoveCmdWaitReply(cmd, len, data) : x.link->SendCmdWaitReply(cmd, len, data);
        };
        EXPECT_EQ(send(c.first, c.firstLength, c.first.startsWith("0MP")), 1) << c.name;
        x.msg.clear();
        x.l().TusinTimeout = 1000;
        EXPECT_EQ(send(c.next, c.nextLength), 0) << c.name << ": " << x.msg.lastText().toStdString();
        EXPECT_TRUE(x.l().RecvLine.startsWith(QString::fromLatin1(c.next))) << c.name;
        EXPECT_TRUE(x.msg.shown.empty()) << c.name;
        // The answer given up (or, for the same request, the second of the
        // two answers) comes before this one's or after it: never taken.
        EXPECT_EQ(send("0RO", 11), 0) << c.name << ": " << x.msg.lastText().toStdString();
        EXPECT_EQ(x.l().RecvLine.left(3), QStringLiteral("0RO")) << c.name;
        EXPECT_EQ(x.sim().received, (std::vector<QByteArray>{c.first, "0RH", c.next, "0RO"})) << c.name;
        EXPECT_TRUE(x.msg.shown.empty()) << c.name;
    }
}

// ---- What a request names, and the answers still owed

TEST(RequestNameTest, TheCommandAndWhatItNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"0RD4", "0RD4"},     {"0WD0123", "0WD0"},   {"0MP002", "0MP002"},   {"0MM18F", "0MM18F"},
        {"0MG05", "0MG05"},   {"0RG0A", "0RG0A"},    {"0WG0A001002", "0WG0A"}, {"0RM3", "0RM3"},
        {"0WM3000", "0WM3"},  {"0WE2", "0WE2"},      {"0CM1", "0CM1"},       {"0CM0", "0CM0"},
        {"0RP001", "0RP001"}, {"0WP001ABC", "0WP001"}, {"0JR1100", "0JR1100"}, {"0RI", "0RI"},
        {"0RO", "0RO"},       {"0WO000001", "0WO"},  {"0RH", "0RH"},         {"0MV0123", "0MV"},
        {"0AR", "0AR"},
    };
    for (const auto& [line, name] : cases)
        EXPECT_EQ(RequestName(QString::fromLatin1(line)), QString::fromLatin1(name)) << line;
}

// The table that takes a line, row by row, with lines as a cable makes
// them: the controller answers nothing itself; the lines come while the
// request waits, all at once, in order. Before it, one job asked the
// requests of `before` and took their answers.
TEST_F(TransactionTest, EachRowOfTheTableTakesItsLines) {
    const QString lengthError = QStringLiteral("Communication data length error occurs!\r\n\r\nLength of data is wrong.");
    struct Case {
        const char* name;
        const char* request;  // command and data
        int length;
        std::vector<const char*> before;
        QByteArray lines;
        int result;
        QString recvLine;     // for a result of 0
        QString message;      // the one message shown (none when empty)
        std::vector<QByteArray> sent; // after the request itself
    };
    const QString none;
    const Case cases[] = {
        // 1. The awaited answer at the line's end.
        {"the answer", "0RG05", 13, {}, "0RG05006007\r\n", 0, "0RG05006007\r\n", none, {}},
        {"the answer behind a stray character", "0RG05", 13, {}, "#0RG05006007\r\n", 0, "0RG05006007\r\n", none, {}},
        {"the answer behind what was left of one cut short", "0RP002", 27, {},
         "0RP00" "0RP002" + sim::PositionRecord(1, 1, 0, 2, 1, 1, 0, 2, 0, 0, 0) + "\r\n", 0,
         "0RP002" + QString::fromLatin1(sim::PositionRecord(1, 1, 0, 2, 1, 1, 0, 2, 0, 0, 0)) + "\r\n", none, {}},
        // 2. An error report, whatever its length, and what stands before it.
        {"an error report", "0RG05", 13, {}, "#0%%013\r\n", 1, none,
         "Communication error occurs!\r\n\r\n[Communication data length error]", {}},
        // 4. A late or repeated answer: the answer of another request sent,
        // or a copy of an answer taken, however many jobs ago. Dropped.
        {"a copy of the answer before", "0RG06", 13, {"0RG05"}, "0RG05000000\r\n0RG06000000\r\n", 0,
         "0RG06000000\r\n", none, {}},
        {"a copy behind a stray character", "0RG06", 13, {"0RG05"}, "#0RG05000000\r\n0RG06000000\r\n", 0,
         "0RG06000000\r\n", none, {}},
        {"a copy trailing by four jobs", "0RG09", 13, {"0RG05", "0RG06", "0RG07", "0RG08"},
         "0RG05000000\r\n0RG09000000\r\n", 0, "0RG09000000\r\n", none, {}},
        {"another request's answer, not a copy", "0RG05", 13, {"0RG03"}, "0RG03001002\r\n0RG05006007\r\n", 0,
         "0RG05006007\r\n", none, {}},

        // 5. Any other reply of the awaited request, judged by its first
        // three characters, then its length; the rest is the caller's.
        {"bad data: the mode reply", "0CM1", 6, {}, "0CM2\r\n", 0, "0CM2\r\n", none, {}},
        {"bad data: the commit", "0WE3", 6, {}, "0WE4\r\n", 0, "0WE4\r\n", none, {}},
        {"another record of the same command", "0RG05", 13, {}, "0RG04001002\r\n", 0, "0RG04001002\r\n", none, {}},
        {"a garbled echo", "0RG05", 13, {}, "0XX05006007\r\n", 1, none, "Communication error occurs!", {"0CM0"}},
        {"the first character lost", "0RG05", 13, {}, "RG05006007\r\n", 1, none, "Communication error occurs!",
         {"0CM0"}},
        {"a garbled echo one short", "0RG05", 13, {}, "0XG0500600\r\n", 1, none, "Communication error occurs!",
         {"0CM0"}},
        {"a line like no reply", "0RH", 6, {}, "0ZZ12345678\r\n0RH1\r\n", 1, none, "Communication error occurs!",
         {"0CM0"}},
        {"one character short", "0RG05", 13, {}, "0RG0500600\r\n", 1, none, lengthError, {"0CM0"}},
        {"one character too many", "0RG05", 13, {}, "0RG050060070\r\n", 1, none, lengthError, {"0CM0"}},
        // 6. Noise: dropped, the request waits on for its answer.
        {"a noise line before the answer", "0RG05", 13, {}, "#\r\n0RG05006007\r\n", 0, "0RG05006007\r\n", none, {}},
        {"a bare line end before the answer", "0RG05", 13, {}, "\r\n0RG05006007\r\n", 0, "0RG05006007\r\n", none, {}},
        {"framing garbage before the answer", "0RG05", 13, {}, "\xFF\xFE #\r\n0RG05006007\r\n", 0,
         "0RG05006007\r\n", none, {}},
        // What the line cannot tell: an echo that spells a request sent
        // earlier is that request's late answer; the request waits on.
        {"an echo that spells a request sent before", "0RG05", 13, {"0RG03"}, "0RG03001002\r\n", 1, none,
         kTimeoutEn, {}},
        // Nothing stands in for an answer that did not come.
        {"noise alone", "0RG05", 13, {}, "#\r\n\r\n", 1, none, kTimeoutEn, {}},
    };
    for (const Case& c : cases) {
        LinkWorld x;
        Get_ErrorList(x.ctx);
        x.l().TusinTimeout = 300;
        x.ctx.opt.PortOccupy = true;
        for (const char* b : c.before) {
            const QByteArray r(b);
            ASSERT_EQ(x.link->SendCmdWaitReply(QString::fromLatin1(r.left(3)), 13, QString::fromLatin1(r.mid(3))), 0)
                << c.name;
        }
        x.sim().received.clear();
        x.sim().silent = true;
        const QByteArray lines = c.lines;
        QTimer::singleShot(0, [&x, lines] { x.simPort().inject(lines); });
        const QByteArray req(c.request);
        EXPECT_EQ(x.link->SendCmdWaitReply(QString::fromLatin1(req.left(3)), c.length, QString::fromLatin1(req.mid(3))),
                  c.result)
            << c.name << ": " << x.msg.lastText().toStdString();
        if (c.result == 0) {
            EXPECT_EQ(x.l().RecvLine, c.recvLine) << c.name;
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(x.msg.shown.empty()) << c.name << ": " << x.msg.lastText().toStdString();
        } else {
            EXPECT_EQ(x.msg.shown.size(), 1u) << c.name;
            EXPECT_EQ(x.msg.lastText(), c.message) << c.name;
        }
        std::vector<QByteArray> sent{req};
        sent.insert(sent.end(), c.sent.begin(), c.sent.end());
        EXPECT_EQ(x.sim().received, sent) << c.name;
    }
}

// A group move waits without a limit, so what its reply line held decides
// at once or never: a garbled echo, one that lost its first character, one
// a character long behind noise is its reply, judged at once (the link
// check, then the message); an echo garbled into a group moved before is
// that move's late answer: dropped, and the move waits on, as when its
// answer is lost, until the user's Forced ending (no box).
TEST_F(TransactionTest, AGroupMoveJudgesAGarbledEchoAtOnce) {
    struct Case {
        QByteArray garbled;
        std::vector<QByteArray> sent;
        bool toldAtOnce;
    } cases[] = {
        {"0XX02001002", {"0MG03", "0MG02", "0CM0"}, true},
        {"MG02001002", {"0MG03", "0MG02", "0CM0"}, true},
        {"#0MG04001002", {"0MG03", "0MG02", "0CM0"}, true},
        {"0MG03001002", {"0MG03", "0MG02"}, false},
    };
    for (const Case& c : cases) {
        LinkWorld x;
        Get_ErrorList(x.ctx);
        x.l().TusinTimeout = 0;
        x.sim().state.homeDone = true;
        x.sim().state.groups[2] = {1, 2};
        x.sim().state.groups[3] = {5, 9};
        ASSERT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0MG"), 13, QStringLiteral("03")), 0);
        // The whole echo replaced: what the cable made of it.
        x.sim().addCommand("0MG", [g = c.garbled](sim::CtSim&, const QByteArray&) { return g; });
        // Forced ending, should the wait still go on by then.
        QTimer forcedEnding;
        forcedEnding.setSingleShot(true);
        QObject::connect(&forcedEnding, &QTimer::timeout, [&x] { x.link->Stop(); });
        forcedEnding.start(1500);
        EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0MG"), 13, QStringLiteral("02")), 1)
            << c.garbled.toStdString();
        EXPECT_EQ(x.sim().received, c.sent) << c.garbled.toStdString();
        if (c.toldAtOnce) {
            EXPECT_EQ(x.msg.lastText(), QStringLiteral("Communication error occurs!")) << c.garbled.toStdString();
            EXPECT_EQ(x.msg.shown.size(), 1u) << c.garbled.toStdString();
        } else {
            EXPECT_TRUE(x.msg.shown.empty()) << x.msg.lastText().toStdString();
        }
        EXPECT_EQ(!forcedEnding.isActive(), !c.toldAtOnce) << c.garbled.toStdString();
    }
}

// A controller whose link check answers "0CM01" (its length is not
// tested) every time: a group move whose echo went wrong ends at once each
// time, the second one too, never left waiting for the user's Forced ending.
TEST_F(TransactionTest, AGroupMoveEndsAtOnceEachTimeTheLinkCheckAnswersLonger) {
    w.l().TusinTimeout = 0;
    w.sim().state.homeDone = true;
    w.sim().addCommand("0CM", [](sim::CtSim&, const QByteArray& line) {
        return line == "0CM0" ? QByteArray("0CM01") : line;
    });
    QTimer forcedEnding;
    forcedEnding.setSingleShot(true);
    QObject::connect(&forcedEnding, &QTimer::timeout, [this] { w.link->Stop(); });
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        w.msg.clear();
        w.sim().faults.push_back(SimFault(SimFault::Corrupt, 0, "00B", "0MG"));
        forcedEnding.start(2000);
        EXPECT_EQ(w.link->SendCmdWaitReply(QStringLiteral("0MG"), 13, QStringLiteral("02")), 1);
        EXPECT_TRUE(forcedEnding.isActive()) << "waited for the Forced ending";
        forcedEnding.stop();
        EXPECT_EQ(w.msg.lastText(), QStringLiteral("Communication error occurs!"));
        EXPECT_EQ(requests().back(), QByteArray("0CM0"));
    }
}

// A copy of the answer just taken comes again while the next request, of
// another command, waits: dropped, not a wrong echo.
TEST_F(TransactionTest, ACopyOfAnAnswerIsDropped) {
    w.sim().faults.push_back(SimFault(SimFault::Double, 60));
    w.sim().faults.push_back(SimFault(SimFault::Delay, 200));
    ASSERT_EQ(send("0RH", 6), 0);
    w.l().TusinTimeout = 1000;
    EXPECT_EQ(send("0RI", 11), 0) << w.msg.lastText().toStdString();
    EXPECT_EQ(w.l().RecvLine, QStringLiteral("0RI000000\r\n"));
    EXPECT_TRUE(w.msg.shown.empty());
    EXPECT_EQ(w.sim().received, (std::vector<QByteArray>{"0RH", "0RI"}));
}

// The controller carries out one request at a time. A request of 1 s given
// up is answered 700 ms late; the next request, with a time-out of 400 ms,
// goes out once the clean-up has waited for that answer: its time runs from
// then, so it succeeds. Meanwhile the user is told that the program waits.
TEST_F(TransactionTest, TheNextRequestsTimeRunsFromWhenNothingIsOwed) {
    w.ctx.opt.PortOccupy = true;
    w.l().TusinTimeout = 1000;
    w.sim().faults.push_back(SimFault(SimFault::Delay, 700));
    QTimer::singleShot(50, [&] { w.link->Stop(); });
    EXPECT_EQ(send("0RD2", 38), 1);
    EXPECT_EQ(w.link->owedRequests(), QStringList{QStringLiteral("0RD2")});
    EXPECT_EQ(w.display.owedWaits, 0);
    w.l().TusinTimeout = 400;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(send("0RD0", 38), 0) << w.msg.lastText().toStdString();
    EXPECT_GE(t.elapsed(), 550);
    EXPECT_TRUE(w.l().RecvLine.startsWith(QStringLiteral("0RD0")));
    EXPECT_TRUE(w.msg.shown.empty());
    EXPECT_EQ(w.display.owedWaits, 1);
    EXPECT_FALSE(w.display.owedWait);
    EXPECT_TRUE(w.link->owedRequests().isEmpty());
    // Nothing owed: the next request waits for nothing.
    EXPECT_EQ(send("0RH", 6), 0);
    EXPECT_EQ(w.display.owedWaits, 1);
}

// The waiting for what is owed ends with the stop buttons at once: the
// request never went out, the clean-up's read is owed too.
TEST_F(TransactionTest, AStopEndsTheWaitForWhatIsOwed) {
    w.ctx.opt.PortOccupy = true;
    w.sim().faults.push_back(SimFault(SimFault::Delay, 3000));
    QTimer::singleShot(30, [&] { w.link->Stop(); });
    EXPECT_EQ(send("0RD2", 38), 1);
    QTimer::singleShot(100, [&] { w.link->Stop(); });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(send("0RD0", 38), 1);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_TRUE(w.msg.shown.empty());
    EXPECT_FALSE(w.display.owedWait);
    EXPECT_EQ(w.link->owedRequests(), (QStringList{QStringLiteral("0RD2"), QStringLiteral("0RH")}));
    EXPECT_EQ(w.sim().received, (std::vector<QByteArray>{"0RD2", "0RH"}));
}

// An error report that answers a request given up comes while the next
// request waits for it: shown once on the main window; the request gets its
// own answer.
TEST_F(TransactionTest, AnOwedErrorReportIsShownOnce) {
    w.ctx.opt.PortOccupy = true;
    w.sim().state.homeDone = true;
    w.sim().faults.push_back(SimFault(SimFault::Error, 300, "019"));
    QTimer::singleShot(30, [&] { w.link->Stop(); });
    EXPECT_EQ(w.link->SendMoveCmdWaitReply(QStringLiteral("0MP"), 27, QStringLiteral("001")), 1);
    w.l().TusinTimeout = 1000;
    w.display.alarmCalls = 0;
    bool shown = false;
    QString comment;
    w.sim().faults.push_back(SimFault(SimFault::Delay, 200));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!shown && w.display.alarm) {
            shown = true;
            comment = w.display.comment;
        }
    });
    poll.start(5);
    EXPECT_EQ(send("0RH", 6), 0) << w.msg.lastText().toStdString();
    EXPECT_TRUE(shown);
    EXPECT_EQ(comment, QStringLiteral("Sensor activated at stopping point"));
    EXPECT_TRUE(w.msg.shown.empty());
    // Lit once by the report, put out once by the good answer.
    EXPECT_EQ(w.display.alarmCalls, 2);
}

// A move that outlives the move time-out has a fault: its answer is waited
// for five seconds more at most, not a move time-out more. The next request
// of a controller still busy with it fails with the time-out once the
// clean-up's read has had its own time too.
TEST_F(TransactionTest, AMoveTimedOutIsOwedFiveSecondsAtMost) {
    w.ctx.opt.MoveTimeout = 60;
    w.sim().state.homeDone = true;
    w.sim().faults.push_back(SimFault(SimFault::Delay, 30000));
    QTimer clock;
    clock.setSingleShot(true);
    QObject::connect(&clock, &QTimer::timeout, [&] { w.sys.seconds += 61; });
    clock.start(150);
    EXPECT_EQ(w.link->SendMoveCmdWaitReply(QStringLiteral("0MP"), 27, QStringLiteral("001")), 1);
    EXPECT_EQ(w.msg.lastText(), kTimeoutEn);
    EXPECT_EQ(w.link->owedRequests(), QStringList{QStringLiteral("0MP001")});
    EXPECT_FALSE(w.port->isOpen());
    w.msg.clear();
    w.l().TusinTimeout = 1000;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(send("0RI", 11), 1);
    EXPECT_GE(t.elapsed(), 5800);
    EXPECT_LT(t.elapsed(), 8000);
    EXPECT_EQ(w.msg.lastText(), kTimeoutEn);
    EXPECT_EQ(w.sim().received, (std::vector<QByteArray>{"0MP001", "0RH"}));
}

// ---- The clean-up's read and the lines that come meanwhile

// A read given up at its time-out; its error report comes later still,
// while the next job's clean-up read waits and nothing owed is awaited any
// more. The report is kept, the read's own answer follows it: the line is
// clean and the job's request goes out and succeeds.
TEST_F(TransactionTest, ALateErrorReportDoesNotFailTheNextJob) {
    w.ctx.opt.PortOccupy = true;
    w.sim().faults.push_back(SimFault(SimFault::Error, 900, "013", "0RI"));
    EXPECT_EQ(send("0RI", 11), 1);
    EXPECT_EQ(w.msg.lastText(), kTimeoutEn);
    w.msg.clear();
    w.l().TusinTimeout = 1000;
    EXPECT_EQ(send("0RG", 13, "05"), 0) << w.msg.lastText().toStdString();
    EXPECT_EQ(w.l().RecvLine, QStringLiteral("0RG05000000\r\n"));
    EXPECT_TRUE(w.msg.shown.empty());
    EXPECT_EQ(requests(), (std::vector<QByteArray>{"0RI", "0RH", "0RG05"}));
    EXPECT_TRUE(w.link->lineClean());
}

// A move "Forced ending" ended is owed; the controller, in alarm, answers
// it late with its error report, and every read so too. Reset: the move's
// report answers the move; the clean-up read's time runs out with its own
// report as the last line, the line is clean and "0AR", the command that
// clears the alarm, reaches the controller.
TEST_F(TransactionTest, ResetReachesAControllerInAlarm) {
    w.ctx.opt.PortOccupy = true;
    w.ctx.opt.MoveTimeout = 1;
    w.sim().state.homeDone = true;
    w.sim().faults.push_back(SimFault(SimFault::Error, 200, "013", "0MP001"));
    QTimer::singleShot(30, [&] { w.link->Stop(); });
    EXPECT_EQ(w.link->SendMoveCmdWaitReply(QStringLiteral("0MP"), 27, QStringLiteral("001")), 1);
    for (const char* read : {"0RH", "0RI", "0RO"}) w.sim().faults.push_back(SimFault(SimFault::Error, 0, "013", read));
    EXPECT_EQ(CtResetProc(*w.link), 0) << w.msg.lastText().toStdString();
    EXPECT_EQ(requests(), (std::vector<QByteArray>{"0MP001", "0RH", "0AR", "0CM1"}));
    EXPECT_EQ(w.sim().state.resets, 1);
    EXPECT_TRUE(w.msg.shown.empty()) << w.msg.lastText().toStdString();
    EXPECT_FALSE(w.display.alarm);
}

// A request's answer is lost, and the controller is in alarm: it answers
// every request, the clean-up read first, with its error report. While the
// read waits that report answers the request given up and is kept by the
// read as well: once its time runs out, the line is clean and the job's
// request goes out. Reset's "0AR" reaches the controller; a read meets the
// controller's error, never the time-out.
TEST_F(TransactionTest, AControllerInAlarmIsReachedJustAfterALostAnswer) {
    for (const bool reset : {true, false})
        for (const int16_t language : {int16_t(1), int16_t(2)}) {
            SCOPED_TRACE(std::string(reset ? "Reset" : "a read") + (language == 1 ? ", Japanese" : ", English"));
            LinkWorld x(nullptr, language);
            Get_ErrorList(x.ctx);
            x.ctx.opt.PortOccupy = true;
            x.l().TusinTimeout = 1000;
            x.sim().faults.push_back(SimFault(SimFault::Drop, 0, "00B", "0RI"));
            EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RI"), 11, QString()), 1);
            EXPECT_EQ(x.msg.lastText(), x.link->TimeoutMessage());
            x.msg.clear();
            // At once, while the lost answer is still awaited.
            for (const char* read : {"0RH", "0RI", "0RO", "0RP"})
                x.sim().faults.push_back(SimFault(SimFault::Error, 0, "013", read));
            x.l().TusinTimeout = 300;
            if (reset) {
                EXPECT_EQ(CtResetProc(*x.link), 0) << x.msg.lastText().toStdString();
                EXPECT_EQ(x.sim().received, (std::vector<QByteArray>{"0RI", "0RH", "0AR", "0CM1"}));
                EXPECT_EQ(x.sim().state.resets, 1);
                EXPECT_TRUE(x.msg.shown.empty()) << x.msg.lastText().toStdString();
            } else {
                EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RP"), 27, QStringLiteral("005")), 1);
                EXPECT_EQ(x.sim().received, (std::vector<QByteArray>{"0RI", "0RH", "0RP005"}));
                ASSERT_EQ(x.msg.shown.size(), 1u);
                EXPECT_NE(x.msg.lastText(), x.link->TimeoutMessage());
                EXPECT_EQ(x.msg.shown[0].icon, MsgIcon::Exclamation);
                EXPECT_TRUE(x.l().RecvLine.startsWith(QLatin1String("0%%013"))) << x.l().RecvLine.toStdString();
            }
        }
}

// Reset answered "0A" (one character lost) takes that line as its reply,
// but it is no answer taken whole: a later reply gone wrong that ends in
// "0A" is judged at once, never dropped as its copy while the request waits
// its time-out.
TEST_F(TransactionTest, ResetAnswered0AIsNoAnswerALaterReplyCopies) {
    w.ctx.opt.PortOccupy = true;
    w.sim().faults.push_back(sim::LoseFault("0AR", 2));
    EXPECT_EQ(CtResetProc(*w.link), 0);
    EXPECT_EQ(requests(), (std::vector<QByteArray>{"0AR", "0CM1"}));
    struct Case {
        const char* command;
        int length;
        const char* data;
        QByteArray reply;
        QString message;
    } cases[] = {
        {"0RI", 11, "", "0RI0000A", QStringLiteral("Communication data length error occurs!\r\n\r\nLength of data is wrong.")},
        {"0RP", 27, "005", "0RP00500000000000000000A",
         QStringLiteral("Communication data length error occurs!\r\n\r\nLength of data is wrong.")},
        {"0RD", 38, "1", "1RD10000000000000000000000000000000A", QStringLiteral("Communication error occurs!")},
        {"0RH", 6, "", "0A", QStringLiteral("Communication error occurs!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        w.msg.clear();
        const QByteArray reply = c.reply;
        w.sim().addCommand(QByteArray(c.command).left(3), [reply](sim::CtSim&, const QByteArray&) { return reply; });
        w.l().TusinTimeout = 3000;
        const size_t before = requests().size();
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(send(c.command, c.length, c.data), 1);
        EXPECT_LT(t.elapsed(), 1000);
        EXPECT_EQ(requests().size(), before + 2);
        EXPECT_EQ(requests().back(), QByteArray("0CM0"));
        EXPECT_EQ(w.msg.lastText(), c.message);
    }
}

// Reset's raw exchange takes a line of noise that comes before its answer
// (a bare line end, "#") as its reply: that line is no answer, and no later
// reply is a copy of it. A reply that lost its first character is judged at
// once: the link check, "Communication error occurs!", no time-out box.
TEST_F(TransactionTest, ANoiseLineResetTookIsNoAnswerALaterReplyCopies) {
    for (const bool bare : {true, false}) {
        LinkWorld x;
        Get_ErrorList(x.ctx);
        x.ctx.opt.PortOccupy = true;
        x.sim().faults.push_back(sim::NoiseLineFault("0AR", 0, 20, bare));
        {
            ControllerJob job(x.link.get(), nullptr);
            ASSERT_EQ(x.link->PortCheckOpen(), 0);
            ASSERT_EQ(x.link->RawExchange(QStringLiteral("0AR"), 5, 200), ControllerLink::RawOutcome::Line) << bare;
        }
        // Reset's own answer comes behind it: a late answer, dropped.
        x.sim().faults.push_back(sim::LoseFault("0RO", 0));
        x.l().TusinTimeout = 3000;
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RO"), 11, QString()), 1) << bare;
        EXPECT_LT(t.elapsed(), 1500) << bare;
        EXPECT_EQ(x.sim().received, (std::vector<QByteArray>{"0AR", "0RO", "0CM0"})) << bare;
        EXPECT_EQ(x.msg.lastText(), QStringLiteral("Communication error occurs!")) << bare;
    }
}

// The clean-up read answered garbled, one character short or one too many:
// judged at once as a transaction judges a reply, the link check with
// nothing before it and "Communication error occurs!"; no time-out box.
TEST_F(TransactionTest, ACleanUpReadAnsweredWrongIsToldAtOnce) {
    for (const SimFault::Kind k : {SimFault::Corrupt, SimFault::Shorten, SimFault::Lengthen}) {
        LinkWorld x;
        Get_ErrorList(x.ctx);
        x.l().TusinTimeout = 200;
        x.ctx.opt.PortOccupy = true;
        x.sim().faults.push_back(SimFault(SimFault::Drop, 0, "00B", "0RI"));
        EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RI"), 11, QString()), 1);
        x.msg.clear();
        x.sim().faults.push_back(SimFault(k, 0, "00B", "0RH"));
        x.l().TusinTimeout = 5000;
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RG"), 13, QStringLiteral("05")), 1) << int(k);
        EXPECT_LT(t.elapsed(), 1500) << int(k);
        EXPECT_EQ(x.sim().received, (std::vector<QByteArray>{"0RI", "0RH", "0CM0"})) << int(k);
        ASSERT_EQ(x.msg.shown.size(), 1u) << int(k);
        EXPECT_EQ(x.msg.lastText(), QStringLiteral("Communication error occurs!")) << int(k);
        EXPECT_TRUE(x.l().TusinError);
        // The line is clean: the next job sends its own request alone.
        x.sim().received.clear();
        EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RH"), 6, QString()), 0) << int(k);
        EXPECT_EQ(x.sim().received, std::vector<QByteArray>{"0RH"}) << int(k);
    }
}

// A jog given up by a stop while its answer is on its way; the stop it owes
// goes out at once, on a line not clean. The jog's late answer comes, then
// the stop's: every request is answered, so the line is clean and the next
// job sends no clean-up read.
TEST_F(TransactionTest, AStopAnsweredAfterWhatWasOwedLeavesTheLineClean) {
    w.ctx.opt.PortOccupy = true;
    w.sim().faults.push_back(SimFault(SimFault::Delay, 200, "00B", "0JR"));
    QTimer::singleShot(30, [&] { w.link->Stop(); });
    EXPECT_EQ(send("0JR", 9, "1100"), 1);
    EXPECT_FALSE(w.link->stopOwed());
    EXPECT_TRUE(w.link->lineClean());
    w.l().TusinTimeout = 1000;
    EXPECT_EQ(send("0RC", 15), 0) << w.msg.lastText().toStdString();
    EXPECT_EQ(requests(), (std::vector<QByteArray>{"0JR1100", "0SP", "0RC"}));
    EXPECT_TRUE(w.msg.shown.empty());
}

// A copy of block 1's answer comes 200 to 320 ms after it, while a dozen
// short jobs follow and block 2 is read: each takes its own answer, block 2
// its own data, no box.
TEST_F(TransactionTest, ACopyTrailingByJobsNeverAnswersAnotherBlock) {
    for (const int copyAfterMs : {200, 260, 320}) {
        LinkWorld x;
        Get_ErrorList(x.ctx);
        x.ctx.opt.PortOccupy = true;
        x.l().TusinTimeout = 1000;
        x.sim().state.homeDone = true;
        x.sim().faults.push_back(sim::DoubleFault("0RD1", 0, copyAfterMs));
        ASSERT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RD"), 38, QStringLiteral("1")), 0);
        for (int j = 0; j < 12; ++j) {
            x.sim().faults.push_back(SimFault(SimFault::Delay, 20, "00B", "0RH"));
            EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RH"), 6, QString()), 0) << copyAfterMs;
            EXPECT_EQ(x.l().RecvLine, QStringLiteral("0RH1\r\n")) << copyAfterMs;
        }
        x.sim().faults.push_back(SimFault(SimFault::Delay, 100, "00B", "0RD2"));
        EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RD"), 38, QStringLiteral("2")), 0) << copyAfterMs;
        EXPECT_EQ(x.l().RecvLine, QString::fromLatin1("0RD2" + x.sim().state.paramBlocks['2'] + "\r\n")) << copyAfterMs;
        EXPECT_TRUE(x.msg.shown.empty()) << copyAfterMs << ": " << x.msg.lastText().toStdString();
    }
}

// A controller slow for a second: a write given up at its time-out, its
// error report once nothing given up is awaited any more, while the next
// clean-up read waits (the read's time runs out with it: the line is
// clean), that read's own answer 700 ms late, and the position read that
// follows given up too. Position reads follow one after another: none ever
// takes the answer of another request; each that succeeds holds what the
// controller sent for it.
TEST_F(TransactionTest, ASlowControllerNeverGivesAPositionAnotherPositionsData) {
    w.ctx.opt.PortOccupy = true;
    w.sim().state.homeDone = true;
    for (int r = 1; r <= 9; ++r)
        w.sim().state.positions[size_t(r)] = sim::PositionRecord(r, 1, 0, 100 * r, r, 1, 0, 200 * r, 0, 0, 0);
    w.sim().faults.push_back(SimFault(SimFault::Error, 500, "013", "0WP"));
    w.sim().faults.push_back(SimFault(SimFault::Delay, 700, "00B", "0RH"));
    w.sim().faults.push_back(SimFault(SimFault::Delay, 50, "00B", "0RP002"));
    EXPECT_EQ(send("0WP", 27, ("001" + sim::PositionRecord(1, 1, 0, 100, 1, 1, 0, 200, 0, 0, 0)).constData()), 1);
    w.l().TusinTimeout = 300;
    // The reads while the controller is slow may fail by their time-out;
    // once it has caught up, every read succeeds.
    std::vector<int> failed;
    for (int r = 2; r <= 9; ++r) {
        const QByteArray record = QByteArray::number(r).rightJustified(3, '0');
        if (send("0RP", 27, record.constData()) != 0) {
            failed.push_back(r);
            continue;
        }
        EXPECT_EQ(w.l().RecvLine, QString::fromLatin1("0RP" + record + w.sim().state.positions[size_t(r)] + "\r\n"))
            << "position " << r;
    }
    EXPECT_TRUE(failed.empty() || failed.back() < 5) << "position " << failed.back() << " failed";
}

// A late copy that comes as the clean-up read is answered: the clean-up
// empties the line in the middle of it, and the rest of it comes while the
// job's request waits. That rest is no reply: the request takes its own
// answer, no box. A stray character left so is no line cut: a garbled
// reply after it is judged at once.
TEST_F(TransactionTest, TheRestOfALineTheCleanUpCutIsNoReply) {
    struct Case {
        const char* name;
        QByteArray withTheCleanUpsAnswer, thenLines;
        int result;
        std::vector<QByteArray> sent;
    } cases[] = {
        {"a copy cut", "0RH1\r\n0RP07A0100", "02000300040005000\r\n0RG05006007\r\n", 0, {"0RD1", "0RH", "0RG05"}},
        {"a stray character", "0RH1\r\n#", "0XG05006007\r\n", 1, {"0RD1", "0RH", "0RG05", "0CM0"}},
    };
    for (const Case& c : cases) {
        LinkWorld x;
        Get_ErrorList(x.ctx);
        x.ctx.opt.PortOccupy = true;
        x.l().TusinTimeout = 200;
        x.sim().faults.push_back(SimFault(SimFault::Drop, 0, "00B", "0RD1"));
        EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RD"), 38, QStringLiteral("1")), 1) << c.name;
        x.msg.clear();
        x.sim().silent = true;
        QTimer::singleShot(30, [&] { x.simPort().inject(c.withTheCleanUpsAnswer); });
        QTimer::singleShot(150, [&] {
            x.simPort().inject(c.thenLines);
            x.sim().silent = false;
        });
        x.l().TusinTimeout = 1000;
        EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RG"), 13, QStringLiteral("05")), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(x.l().RecvLine, QStringLiteral("0RG05006007\r\n")) << c.name;
            EXPECT_TRUE(x.msg.shown.empty()) << c.name << ": " << x.msg.lastText().toStdString();
        } else {
            EXPECT_EQ(x.msg.lastText(), QStringLiteral("Communication error occurs!")) << c.name;
        }
        EXPECT_EQ(x.sim().received, c.sent) << c.name;
    }
}
