// A motion-test run, a jog and an I/O monitor tick through the real serial
// port against the simulated controller on a pseudo-terminal.
#include "link/CtError.h"
#include "motion/IoMonitor.h"
#include "motion/MoveRuns.h"
#include "motion/Teaching.h"
#include "sim/PtySim.h"
#include "testsupport/LinkFixture.h"

#include <gtest/gtest.h>

using namespace rer;
using namespace rer::test;
using rer::sim::CtSim;

namespace {

// Keeps each text given to setKanryoNo, in order, as the positions a run reached; every other view
// call is ignored.
struct NullRunView : MoveRunView {
    std::vector<QString> reached;
    void setOutLamp(int, bool) override {}
    void setKanryoNo(const QString& t) override { reached.push_back(t); }
    void setRunControlsEnabled(bool) override {}
    void setTabControlEnabled(bool) override {}
    void setTabEnabled(int, bool) override {}
    void setProgramGridEnabled(bool) override {}
    void setMainRunLock(bool) override {}
    void focusDummy() override {}
};

// Answers as a two-axis jog screen would: position number "1", every axis ticked, jog mode unless
// m is changed, and per-axis position texts stored for reading back.
struct NullTeachView : TeachView {
    QString posi[2];
    JogMode m = JogMode::Jog;
    void setJogControlsEnabled(bool) override {}
    void setStartEnabled(bool) override {}
    void setPosiText(int a, const QString& t) override { posi[a] = t; }
    QString posiText(int a) const override { return posi[a]; }
    void setPosiNoText(const QString&) override {}
    QString posiNoText() const override { return QStringLiteral("1"); }
    JogMode mode() const override { return m; }
    bool axisTicked(int) const override { return true; }
    void focusDummy() override {}
};

// Counts display refreshes, the only sign here that a tick's read was taken.
struct NullIoView : IoMonitorView {
    int shown = 0;
    void setTimerEnabled(bool) override {}
    void setMonitorCaption(const QString&) override {}
    void setCloseEnabled(bool) override {}
    void IoStateHyoji() override { ++shown; }
};

struct MotionPtyTest : ::testing::Test {
    sim::PtySim pty;
    std::unique_ptr<LinkWorld> w;
    void SetUp() override {
        // The pseudo-terminal must be up before its path can be put in the variable that the port
        // for COM1 opens.
        pty.usePrivateLink();
        ASSERT_TRUE(pty.start());
        qputenv("RER6O250_COM1", pty.openPath().toLocal8Bit());
        w = std::make_unique<LinkWorld>(std::make_unique<QtSerialPort>());
        Get_ErrorList(w->ctx);
        // Port 1 matches the COM1 variable set above, so the real serial port reaches the
        // simulator.
        w->ctx.opt.PortNo = 1;
        w->ctx.link.ct = w->link.get();
    }
    void TearDown() override {
        // The world, and with it the open port, goes before the variable naming the port is
        // removed.
        w.reset();
        qunsetenv("RER6O250_COM1");
    }
    std::vector<QByteArray> received() {
        // Copies the simulator's record inside withSim, so the test never reads it while the
        // simulator runs.
        return pty.withSim([](CtSim& s) { return s.received; });
    }
    // The I/O monitor loaded, started and through its first tick.
    void startMonitor(IoMonitor& mon) {
        // Load, start, then one tick: after this the monitor has read inputs and outputs once.
        mon.Form_Load();
        mon.cmdIoMonitor_Click();
        mon.Timer();
    }
};

} // namespace

TEST_F(MotionPtyTest, StartToEndRunJogAndIoTick) {
    NullRunView rv;
    MoveRuns runs(w->ctx, rv);
    runs.s.startPosiNo = 2;
    runs.s.endPosiNo = 3;
    runs.cmdSelectMove_Click();
    // From 2 to 3: the origin check, a move to position 000, then 002 and 003, each followed by an
    // output read.
    EXPECT_EQ(received(), (std::vector<QByteArray>{"0RH", "0MP000", "0RO", "0MP002", "0RO", "0MP003", "0RO"}));
    EXPECT_EQ(rv.reached, (std::vector<QString>{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(w->msg.shown.empty());

    NullTeachView tv;
    JogTeach t(w->ctx, Product::TwoAxis, tv);
    t.Form_Load();
    t.cmdJOGST_Click();
    t.cmdJOG_MouseDown(0, true);
    t.cmdJOG_MouseUp(0, true);
    // One press and release moves axis 1 by 100.
    EXPECT_EQ(t.DispPOS[0], 100);
    // Held again: nothing goes out until the release stops it.
    t.cmdJOG_MouseDown(0, true);
    EXPECT_EQ(t.DispPOS[0], 100);
    t.cmdJOG_MouseUp(0, true);
    // The release of the second hold brings the position from 100 to 200 and leaves the
    // simulator's jog on axis 1 stopped.
    EXPECT_EQ(t.DispPOS[0], 200);
    EXPECT_EQ(pty.withSim([](CtSim& s) { return s.state.jogging[0]; }), 0);

    NullIoView iv;
    IoMonitor mon(w->ctx, iv);
    startMonitor(mon);
    EXPECT_EQ(iv.shown, 1);
    EXPECT_TRUE(w->msg.shown.empty());
}

// Through the real serial port: a move answered with another position, a
// group move with another group, an output word with a digit that is not
// one. Each is told as bad data; nothing is reached, and the monitor's next
// "0WO" carries the outputs the controller last gave.
TEST_F(MotionPtyTest, AnswersOfAnotherRecordOrWithABadDigitAreTold) {
    const QString wrong = QStringLiteral("Communication error occurs!\r\nReceiving data is wrong!");
    pty.withSim([](CtSim& s) {
        s.state.homeDone = true;
        s.state.outputs = "3F5A93";
        // Group 26 runs positions 16 to 17, so the move commands carry them in hex: 0MG1A for the
        // group, 0MP010 for position 16.
        s.state.groups[26] = {16, 17};
    });
    NullRunView rv;
    MoveRuns runs(w->ctx, rv);
    runs.s.startPosiNo = 16;
    runs.s.endPosiNo = 17;
    struct Case {
        const char* what;
        sim::SimFault fault;
        bool group;
        QByteArray lastSent;
    } cases[] = {
        {"0MP010 answered 0MP01F", sim::GarbleFault("0MP010", 5, 'F'), false, "0MP010"},
        {"the outputs after 0MP010 garbled", sim::GarbleFault("0RO", 6, 'G'), false, "0RO"},
        {"0MG1A answered 0MG1B", sim::GarbleFault("0MG1A", 4, 'B'), true, "0MG1A"},
    };
    for (const Case& c : cases) {
        w->msg.clear();
        pty.withSim([&](CtSim& s) {
            s.received.clear();
            s.faults.push_back(c.fault);
        });
        if (c.group) {
            runs.s.grpNo = 26;
            runs.cmdGrpMove_Click();
        } else {
            runs.cmdSelectMove_Click();
        }
        // The last command the simulator got is the one whose answer was bad, so nothing was sent
        // after it.
        EXPECT_EQ(received().back(), c.lastSent) << c.what;
        EXPECT_TRUE(rv.reached.empty()) << c.what;
        ASSERT_EQ(w->msg.shown.size(), 1u) << c.what;
        EXPECT_EQ(w->msg.lastText(), wrong) << c.what;
        // Each bad answer leaves the port closed; the next case opens it again.
        EXPECT_FALSE(w->port->isOpen()) << c.what;
    }

    w->msg.clear();
    NullIoView iv;
    IoMonitor mon(w->ctx, iv);
    startMonitor(mon);
    ASSERT_EQ(iv.shown, 1);
    // Character 4 of the output reply becomes 'f', a lower-case digit taken as bad.
    pty.withSim([](CtSim& s) { s.faults.push_back(sim::GarbleFault("0RO", 4, 'f')); });
    mon.Timer();
    // The count stays at 1: the garbled read changed no lamp and the monitor stopped.
    EXPECT_EQ(iv.shown, 1);
    ASSERT_EQ(w->msg.shown.size(), 1u);
    EXPECT_EQ(w->msg.lastText(), wrong);
    EXPECT_FALSE(w->ctx.motion.IoCheckTyu);
    int out2 = 0;
    while (qstrcmp(kOutputLamps[out2].name, "imgOutputOut2") != 0) ++out2;
    mon.OutputLampDblClick(out2);
    mon.cmdIoMonitor_Click();
    pty.withSim([](CtSim& s) { s.received.clear(); });
    mon.Timer();
    // Outputs 3F5A93 with OUT2 turned off give 3F5A91: the request is built from the last good
    // read, and it goes out before the read pair.
    EXPECT_EQ(received(), (std::vector<QByteArray>{"0WO3F5A91", "0RI", "0RO"}));
    EXPECT_EQ(w->msg.shown.size(), 1u);
}
