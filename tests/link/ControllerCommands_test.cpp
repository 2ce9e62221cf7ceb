/*
 * Drives each controller command against a simulated controller in a LinkWorld and checks the
 * display, the messages shown, the lines the simulator received and whether the port is left open.
 * The simulator records every line it receives. It can have its replies changed by faults or by
 * handlers added with addCommand. Several tests check the exact order of lines sent. Examples are
 * the reset followed by the communication-mode line, and the clear line sent after an error reply.
 */
#include "link/CtError.h"
#include "mainwin/ControllerCommands.h"
#include "testsupport/LinkFixture.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace rer;
using namespace rer::test;
using rer::sim::SimFault;

namespace {
// Each test gets a fresh LinkWorld. The error list is loaded before the test, because the reset
// and ErrorCheck2 tests compare alarm texts looked up by code, such as 0B.
struct CommandsTest : ::testing::Test {
    LinkWorld w;
    void SetUp() override { Get_ErrorList(w.ctx); }
};
// The message expected when the controller never answers and the transaction times out.
const QString kTimeoutShort = QStringLiteral(
    "Communication timeout error!\r\nCheck the followings;\r\n 1.Power ON for controller?\r\n"
    " 2.Communication cables are connected?");
} // namespace

TEST_F(CommandsTest, ResetClearsTheAlarmAndEntersCommunicationMode) {
    w.display.alarm = true;
    // A Split fault is queued on the reply. The reset must still clear the alarm and send exactly
    // the two lines checked below.
    w.sim().faults.push_back(SimFault(SimFault::Split, 5));
    CtResetProc(*w.link);
    EXPECT_FALSE(w.display.alarm);
    EXPECT_EQ(w.display.comment, QStringLiteral("No Error"));
    EXPECT_EQ(w.display.alarmNo, QString());
    // Reset sends "0AR" and then switches the controller into communication mode with "0CM1". Both
    // lines arrive in that order.
    ASSERT_EQ(w.sim().received.size(), 2u);
    EXPECT_EQ(w.sim().received[0], QByteArray("0AR"));
    EXPECT_EQ(w.sim().received[1], QByteArray("0CM1"));
    EXPECT_TRUE(w.sim().state.commMode);
    EXPECT_TRUE(w.msg.shown.empty());
}

TEST_F(CommandsTest, ResetErrorReply) {
    // The reset is answered with error code 00B. The alarm stays set, its text is looked up, and
    // the mode line is never sent.
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "00B"));
    CtResetProc(*w.link);
    EXPECT_TRUE(w.display.alarm);
    EXPECT_EQ(w.display.comment, QStringLiteral("Unable to detect the home sensor"));
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("An error occurs!"));
    EXPECT_EQ(w.sim().received.size(), 1u) << "no communication mode after an error";
}

TEST_F(CommandsTest, ResetOtherReplyStillEntersCommunicationMode) {
    // This replaces the simulator's reset handler so that "0AR" is answered with a line that names
    // no known request.
    w.sim().addCommand("0AR", [](sim::CtSim&, const QByteArray&) { return QByteArray("0XY"); });
    CtResetProc(*w.link);
    // The line names no request: it is the reset's reply at once, and the
    // mode line follows with nothing before it.
    EXPECT_EQ(w.sim().received, (std::vector<QByteArray>{"0AR", "0CM1"}));
    EXPECT_TRUE(w.msg.shown.empty());
}

TEST_F(CommandsTest, ResetTimeoutAfterOneSecond) {
    w.sim().silent = true;
    QElapsedTimer t;
    t.start();
    CtResetProc(*w.link);
    // The simulator stays silent, so the call returns only after the one-second timeout. 950 ms
    // leaves room for timer granularity.
    EXPECT_GE(t.elapsed(), 950);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.lastText(), kTimeoutShort);
    // After a timeout, the timeout flag is cleared again and the port is closed.
    EXPECT_FALSE(w.l().TusinTimeoutFlag);
    EXPECT_FALSE(w.port->isOpen());
}

TEST_F(CommandsTest, ModeChangesAskFirst) {
    // The user answers No to the confirmation question, so neither mode change writes anything to
    // the port.
    w.msg.answer(MsgAnswer::No);
    GaibuModeChange(*w.link);
    w.msg.answer(MsgAnswer::No);
    TranceferModeChange(*w.link);
    EXPECT_TRUE(w.sim().received.empty());
    EXPECT_TRUE(w.simPort().written.isEmpty());
}

TEST_F(CommandsTest, ExternalStartMode) {
    GaibuModeChange(*w.link);
    // The external-start mode first enters communication mode ("0CM1") and then leaves it
    // ("0CM0"). Afterwards the port is closed and the timeout timer is stopped.
    ASSERT_EQ(w.sim().received.size(), 2u);
    EXPECT_EQ(w.sim().received[0], QByteArray("0CM1"));
    EXPECT_EQ(w.sim().received[1], QByteArray("0CM0"));
    EXPECT_FALSE(w.sim().state.commMode);
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("Chaged to [External start mode]."));
    EXPECT_FALSE(w.port->isOpen());
    EXPECT_FALSE(w.link->timerTimeout().isActive());
}

TEST_F(CommandsTest, ExternalStartModeFailures) {
    // Error reply to "0CM0".
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "001", "0CM0"));
    GaibuModeChange(*w.link);
    EXPECT_TRUE(w.l().TusinError);
    EXPECT_TRUE(w.display.alarm);
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("Communication error!\r\nIf not activated when reset switch on,\r\n"
                                               "Turn off the power once and turn on again."));
    // The communication-mode command fails first: its message only.
    w.msg.clear();
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "001", "0CM1"));
    GaibuModeChange(*w.link);
    // Here "0CM1" fails, so "0CM0" is never sent. TusinError reads false again after this call,
    // even though the previous call set it.
    EXPECT_EQ(w.msg.shown.size(), 2u);  // the question and the transaction's message
    EXPECT_FALSE(w.l().TusinError);
    EXPECT_FALSE(w.port->isOpen());
}

TEST_F(CommandsTest, CommunicationMode) {
    TranceferModeChange(*w.link);
    EXPECT_EQ(w.sim().received, std::vector<QByteArray>{"0CM1"});
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("Changed [Communication mode]."));
    w.msg.clear();
    // The port refuses to open. Two messages are shown: the question and the open failure.
    w.simPort().refuseOpen = true;
    TranceferModeChange(*w.link);
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("Failed port open."));
    EXPECT_EQ(w.msg.shown.size(), 2u);
    EXPECT_FALSE(w.l().TusinError);
}

TEST_F(CommandsTest, VersionShownInMessageAndStatusBar) {
    // The simulator's default version is 1A3. It is stored in CtVersion, shown in status panel 1
    // and reported in a message.
    CtVersionHyoji(*w.link);
    EXPECT_EQ(w.l().CtVersion, QStringLiteral("1A3"));
    EXPECT_EQ(w.display.panels[1], QStringLiteral("The version of this C/T is 1A3"));
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("Version of the controller is 1A3."));
    EXPECT_FALSE(w.port->isOpen());
}

TEST_F(CommandsTest, VersionErrorReplyIsFollowedByOneClearLine) {
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "001", "0RV"));
    CtVersionHyoji(*w.link);
    EXPECT_EQ(w.display.panels[1], QStringLiteral("No version information"));
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("Failed to get version information of controller."));
    // After the error reply to "0RV", one more line, "0%C", follows "0CM1" and "0RV".
    ASSERT_EQ(w.sim().received.size(), 3u);
    EXPECT_EQ(w.sim().received[2], QByteArray("0%C"));
}

// A version is a text the program only shows: any three characters but a
// control character, as the controller sends them. One with a control
// character is told as bad data and no version is shown; the one known
// before stays.
TEST_F(CommandsTest, AVersionIsShownAsSentButForAControlCharacter) {
    struct Case {
        int at;
        char with;
    } refused[] = {{5, '\x7f'}, {3, '\x01'}, {4, '\x1b'}, {4, '\x9f'}};
    for (const Case& c : refused) {
        LinkWorld x;
        Get_ErrorList(x.ctx);
        x.l().CtVersion = QStringLiteral("0Z9");
        x.display.panels[1] = QStringLiteral("before");
        x.sim().faults.push_back(sim::GarbleFault("0RV", c.at, c.with));
        // CtVersionHyoji returns 1 on failure. The stored version keeps its earlier value of 0Z9,
        // while the panel still switches to the no-version text.
        EXPECT_EQ(CtVersionHyoji(*x.link), 1) << c.at;
        EXPECT_EQ(x.l().CtVersion, QStringLiteral("0Z9")) << c.at;
        EXPECT_EQ(x.display.panels[1], QStringLiteral("No version information")) << c.at;
        ASSERT_EQ(x.msg.shown.size(), 2u) << c.at;
        EXPECT_EQ(x.msg.shown[0].text, QStringLiteral("Communication error occurs!\r\nReceiving data is wrong!"));
        EXPECT_EQ(x.msg.lastText(), QStringLiteral("Failed to get version information of controller."));
        EXPECT_TRUE(x.l().TusinError) << c.at;
        // Unlike an error reply, a garbled reply is not followed by the "0%C" line.
        EXPECT_EQ(x.sim().received, (std::vector<QByteArray>{"0CM1", "0RV"})) << c.at;
        EXPECT_FALSE(x.port->isOpen()) << c.at;
    }
    // Whatever else the controller sends is its version, in either language.
    struct Shown {
        QByteArray version;
        QString text;
    } shown[] = {{"Z09", QStringLiteral("Z09")}, {"1.2", QStringLiteral("1.2")}, {"12a", QStringLiteral("12a")},
                 {"V1a", QStringLiteral("V1a")}, {"v12", QStringLiteral("v12")}, {"# 1", QStringLiteral("# 1")},
                 {"1\xa5" "2", QStringLiteral("1\u00a5" "2")}};
    for (const int16_t language : {int16_t(1), int16_t(2)})
        for (const Shown& v : shown) {
            LinkWorld x(nullptr, language);
            Get_ErrorList(x.ctx);
            x.sim().state.version = v.version;
            EXPECT_EQ(CtVersionHyoji(*x.link), 0) << v.version.toStdString();
            EXPECT_EQ(x.l().CtVersion, v.text);
            // The panel text is resource 499 followed by the version. The message wraps the
            // version between resources 601 and 602, so the check holds for both languages.
            EXPECT_EQ(x.display.panels[1], x.ctx.res(499) + v.text);
            ASSERT_EQ(x.msg.shown.size(), 1u) << v.version.toStdString();
            EXPECT_EQ(x.msg.lastText(), x.ctx.res(601) + v.text + x.ctx.res(602));
        }
}

// A controller may answer Reset, the external-start mode and the link
// check with more than their echo, and does so every time: each answer is
// its request's reply again, with or without jobs between, never dropped
// as a copy of the one before.
TEST_F(CommandsTest, AnswersLongerThanTheirEchoWorkEveryTime) {
    struct Case {
        const char* name;
        QByteArray reset, mode, check;
        bool jobsBetween;
    } cases[] = {
        {"Reset 0AR0", "0AR0", {}, {}, false},
        {"Reset 0AR0, jobs between", "0AR0", {}, {}, true},
        {"Reset 0AR00", "0AR00", {}, {}, false},
        {"mode 0CM00", {}, "0CM00", {}, false},
        {"mode 0CM0 OK, jobs between", {}, "0CM0 OK", {}, true},
        {"link check 0CM01", {}, {}, "0CM01", false},
        {"link check 0CM01, jobs between", {}, {}, "0CM01", true},
    };
    // Each case runs three rounds on the same LinkWorld. An identical answer in a later round must
    // still be taken as that round's reply and not be dropped.
    for (const Case& c : cases) {
        LinkWorld x;
        Get_ErrorList(x.ctx);
        // The timeout is 1000 ms and each round must finish in under 900 ms. A reply that was
        // dropped would therefore show up as a wait for the timeout.
        x.l().TusinTimeout = 1000;
        if (!c.reset.isEmpty())
            x.sim().addCommand("0AR", [c](sim::CtSim& s, const QByteArray&) {
                ++s.state.resets;
                return c.reset;
            });
        // The mode's "0CM0" and the link check are the same line.
        const QByteArray zero = !c.mode.isEmpty() ? c.mode : c.check;
        if (!zero.isEmpty())
            x.sim().addCommand("0CM", [zero](sim::CtSim&, const QByteArray& line) {
                // Only "0CM0" gets the longer answer. Every other "0CM" line, such as "0CM1", is
                // simply echoed.
                return line == "0CM0" ? zero : line;
            });
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            x.msg.clear();
            const size_t before = x.sim().received.size();
            QElapsedTimer t;
            t.start();
            if (!c.reset.isEmpty()) {
                EXPECT_EQ(CtResetProc(*x.link), 0);
                EXPECT_TRUE(x.msg.shown.empty()) << x.msg.lastText().toStdString();
                EXPECT_EQ(std::vector<QByteArray>(x.sim().received.begin() + long(before), x.sim().received.end()),
                          (std::vector<QByteArray>{"0AR", "0CM1"}));
            } else if (!c.mode.isEmpty()) {
                EXPECT_EQ(GaibuModeChange(*x.link), 0);
                ASSERT_EQ(x.msg.shown.size(), 2u) << x.msg.lastText().toStdString();
                EXPECT_EQ(x.msg.lastText(), QStringLiteral("Chaged to [External start mode]."));
            } else {
                // A reply gone wrong: the link check, answered so, tells
                // it at once.
                x.sim().faults.push_back(SimFault(SimFault::Corrupt, 0, "00B", "0RI"));
                EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RI"), 11, QString()), 1);
                EXPECT_EQ(x.msg.lastText(), QStringLiteral("Communication error occurs!"));
                EXPECT_EQ(std::vector<QByteArray>(x.sim().received.begin() + long(before), x.sim().received.end()),
                          (std::vector<QByteArray>{"0RI", "0CM0"}));
            }
            EXPECT_LT(t.elapsed(), 900);
            if (c.jobsBetween) {
                x.msg.clear();
                // When jobs run between rounds, two ordinary requests must still succeed with no
                // message shown. This shows the longer answers left nothing behind for them to
                // read.
                EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RH"), 6, QString()), 0);
                EXPECT_EQ(x.link->SendCmdWaitReply(QStringLiteral("0RP"), 27, QStringLiteral("005")), 0);
                EXPECT_TRUE(x.msg.shown.empty()) << x.msg.lastText().toStdString();
            }
        }
    }
}

// ErrorCheck2 takes the alarm number from the third and fourth characters of CtErrorReply, for
// example "0%%0B\r\n" gives "0B". Every case sets the alarm. Code 0C has no text, so the label
// keeps "before".
TEST_F(CommandsTest, ErrorCheck2Table) {
    struct Case {
        const char* reply;
        const char* no;
        const char* text;  // nullptr: the label keeps its text
    } cases[] = {
        {"0%%0B\r\n", "0B", "Unable to detect the home sensor"},
        {"0%%0E\r\n", "0E", "Commnnication fault"},
        {"0%%00\r\n", "00", "No Error"},
        {"0%%0C\r\n", "0C", nullptr},
    };
    for (const Case& c : cases) {
        w.display.comment = QStringLiteral("before");
        w.l().CtErrorReply = QString::fromLatin1(c.reply);
        ErrorCheck2(*w.link);
        EXPECT_TRUE(w.display.alarm);
        EXPECT_EQ(w.display.alarmNo, QString::fromLatin1(c.no));
        EXPECT_EQ(w.display.comment, c.text ? QString::fromLatin1(c.text) : QStringLiteral("before")) << c.reply;
    }
    // With language 1, the same lookup returns the Japanese text for code 0A.
    w.ctx.setLanguage(1);
    w.l().CtErrorReply = QStringLiteral("0%%0A\r\n");
    ErrorCheck2(*w.link);
    EXPECT_EQ(w.display.comment, QStringLiteral("掃出パルス数不一致"));
}
