// The motion-test runs against the simulated controller: home return,
// programmed rows, start-to-end, group move, pause, stop and dwell.
#include "link/CtError.h"
#include "motion/MoveRuns.h"
#include "testsupport/LinkFixture.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace rer;
using namespace rer::test;
using rer::sim::GarbleFault;
using rer::sim::SimFault;

namespace {

struct RunView : MoveRunView {
    DisplayRecorder& d;
    explicit RunView(DisplayRecorder& r) : d(r) {}
    bool controls = true, locked = false, grid = true, tabControl = true;
    bool tabs[3] = {true, true, true};
    std::vector<QString> reached;
    void setOutLamp(int out, bool on) override { d.setOutLamp(out, on); }
    void setKanryoNo(const QString& t) override {
        d.setKanryoNo(t);
        reached.push_back(t);
    }
    void setRunControlsEnabled(bool on) override { controls = on; }
    void setTabControlEnabled(bool on) override { tabControl = on; }
    void setTabEnabled(int t, bool on) override { tabs[t] = on; }
    void setProgramGridEnabled(bool on) override { grid = on; }
    void setMainRunLock(bool l) override { locked = l; }
    void focusDummy() override {}
};

// Fixture with one simulated world per test, and a view and a MoveRuns built over it. Members are
// initialised in declaration order: view needs w.display and runs needs w.ctx and view, so
// reordering these three fields would bind them to objects not yet built.
struct MoveRunsTest : ::testing::Test {
    LinkWorld w;
    RunView view{w.display};
    MoveRuns runs{w.ctx, view};
    void SetUp() override {
        Get_ErrorList(w.ctx);
        // Homing is marked done, so runs skip the home return unless a test clears it, as
        // NotHomedRunsHomeFirst does.
        w.ctx.link.ct = w.link.get();
        w.sim().state.homeDone = true;
    }
    // Returns a reference so a test can clear the log between phases and check only what the next
    // click sends.
    std::vector<QByteArray>& sent() { return w.sim().received; }
    // Keeps only the move commands (0MP, 0MM, 0MG) and drops reads such as 0RO and 0CM1. The
    // expectations then list just the positions driven to.
    std::vector<QByteArray> moves() {
        std::vector<QByteArray> m;
        for (const auto& r : sent())
            if (r.startsWith("0MP") || r.startsWith("0MM") || r.startsWith("0MG")) m.push_back(r);
        return m;
    }
    // Fills program cells from 1 upward and leaves cell 0 and every later cell as they are. For
    // example, program({3, 26, 5}) sets cells 1 to 3 to "3", "26" and "5", and cell 4 stays empty,
    // so a run stops there.
    void program(std::initializer_list<int> cells) {
        int c = 1;
        for (int v : cells) runs.s.program[size_t(c++)] = QString::number(v);
    }
};

} // namespace

TEST_F(MoveRunsTest, HomeReturnRunAndTheHomeSensorMessage) {
    // After a home return the simulator answers 0RO with these outputs; the test expects them to
    // light out1, out2 and the home lamp.
    w.sim().state.outputs = "000003";
    runs.cmdHome_Click();
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0CM1", "0MP000", "0RO"}));
    EXPECT_EQ(w.display.kanryo, QStringLiteral("H0"));
    EXPECT_TRUE(w.display.out1 && w.display.out2 && w.display.home);
    EXPECT_TRUE(view.controls && !view.locked && view.tabs[1] && view.grid);
    EXPECT_FALSE(w.port->isOpen());

    // The next 0MP is answered with error code 134; the run shows it as the home-sensor message
    // with an exclamation icon and still closes the port.
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "134", "0MP"));
    runs.cmdHome_Click();
    ASSERT_GE(w.msg.shown.size(), 1u);
    EXPECT_TRUE(w.msg.shown.back().text.startsWith(QStringLiteral("Home sensor could not be detected at homing.\r\n")));
    EXPECT_EQ(w.msg.shown.back().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(w.port->isOpen());
}

TEST_F(MoveRunsTest, ProgrammedRunStopsAtTheEmptyCellOrWraps) {
    program({3, 26, 5});
    runs.cmdMove_Click();
    // Positions go out as three hexadecimal digits: 26 becomes 01A. The run stops at empty cell 4
    // and rewinds CurCellNo to 1.
    EXPECT_EQ(moves(), (std::vector<QByteArray>{"0MP003", "0MP01A", "0MP005"}));
    EXPECT_EQ(view.reached.back(), QStringLiteral("5"));
    EXPECT_EQ(runs.CurCellNo, 1);
    EXPECT_TRUE(w.msg.shown.empty());

    // Repeat goes on with cell 1; the third pass is paused from a timer.
    sent().clear();
    runs.s.repeat = true;
    runs.s.noSqMcr1 = true;
    int count = 0;
    // Each move is followed by one 0RO, so the fifth answer comes just after 0MM01A of the second
    // pass. The pause is clicked from inside that answer.
    w.sim().addCommand("0RO", [&](sim::CtSim& s, const QByteArray&) {
        if (++count == 5) runs.cmdTmpStop_Click();
        return "0RO" + s.state.outputs;
    });
    runs.cmdMove_Click();
    // noSqMcr1 switches the program run from 0MP to 0MM commands.
    EXPECT_EQ(moves(), (std::vector<QByteArray>{"0MM003", "0MM01A", "0MM005", "0MM003", "0MM01A"}));
    EXPECT_TRUE(runs.Tmp_Stop);
    // Move resumes at the next cell.
    sent().clear();
    runs.s.repeat = false;
    runs.cmdMove_Click();
    // With repeat off the resumed run does cell 3 only and then stops at the empty cell 4.
    EXPECT_EQ(moves(), (std::vector<QByteArray>{"0MM005"}));
}

TEST_F(MoveRunsTest, StepModeOneCellPerClick) {
    program({7, 8});
    runs.s.selectStep = true;
    // MoveFirstTime makes the first step start at cell 1 whatever CurCellNo holds.
    w.ctx.motion.MoveFirstTime = true;
    runs.CurCellNo = 9; // left over: the first step still uses cell 1
    for (int i = 0; i < 3; ++i) runs.cmdMove_Click();
    // Third click meets the empty cell: no move, next click starts at 1.
    EXPECT_EQ(moves(), (std::vector<QByteArray>{"0MP007", "0MP008"}));
    EXPECT_EQ(runs.CurCellNo, 1);
    runs.cmdMove_Click();
    EXPECT_EQ(moves().back(), QByteArray("0MP007"));
}

TEST_F(MoveRunsTest, EmptyRowAndBadPosition) {
    // Without repeat an empty cell 1 just ends the run silently. With repeat the same empty cell
    // gives the range message, and 400 lies outside 1 to 399 and gives it again.
    runs.cmdMove_Click();
    EXPECT_TRUE(moves().empty());
    EXPECT_TRUE(w.msg.shown.empty());
    runs.s.repeat = true;
    runs.cmdMove_Click();
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.shown[0].text, QStringLiteral("Input position No. by decimal(Using 1 to 399)"));
    program({400});
    runs.cmdMove_Click();
    EXPECT_EQ(w.msg.shown.size(), 2u);
    EXPECT_TRUE(moves().empty());
}

TEST_F(MoveRunsTest, NotHomedRunsHomeFirst) {
    w.sim().state.homeDone = false;
    runs.s.startPosiNo = runs.s.endPosiNo = 4;
    runs.cmdSelectMove_Click();
    // 0RH reports homing not done, so a home move (0MP000 and its 0RO) runs before the move to
    // position 4.
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RH", "0MP000", "0RO", "0MP004", "0RO"}));
    EXPECT_EQ(w.display.kanryo, QStringLiteral("4"));
}

TEST_F(MoveRunsTest, StartToEndRepeatUntilStopAndSingleMove) {
    runs.s.startPosiNo = 3;
    runs.s.endPosiNo = 5;
    runs.s.repeat2 = true;
    int count = 0;
    // Seven 0RO answers take the run through 3, 4, 5 twice and then 3. The stop clicked there ends
    // the run after that move, and Move_Stop2 is cleared again when the run ends.
    w.sim().addCommand("0RO", [&](sim::CtSim& s, const QByteArray&) {
        if (++count == 7) runs.cmdStop2_Click();
        return "0RO" + s.state.outputs;
    });
    runs.cmdSelectMove_Click();
    EXPECT_EQ(moves(), (std::vector<QByteArray>{"0MP003", "0MP004", "0MP005", "0MP003", "0MP004", "0MP005",
                                                "0MP003"}));
    EXPECT_FALSE(runs.Move_Stop2);
    sent().clear();
    runs.s.singleMove = true;
    // singleMove gives one move even with a 50 dwell before it.
    runs.s.timerUse2 = true;
    runs.s.timer2 = QStringLiteral("50");
    runs.cmdSelectMove_Click();
    EXPECT_EQ(moves(), (std::vector<QByteArray>{"0MP003"}));
}

TEST_F(MoveRunsTest, DwellPauseEndsItAtOnce) {
    // Dwell text is read as tenths of a second: "15" gives 1500 ms. Zero, empty and negative text
    // give 0, and the wait is capped at "999", 99900 ms.
    EXPECT_EQ(MoveRuns::DwellMs(QStringLiteral("15")), 1500);
    EXPECT_EQ(MoveRuns::DwellMs(QStringLiteral("0")), 0);
    EXPECT_EQ(MoveRuns::DwellMs(QString()), 0);
    EXPECT_EQ(MoveRuns::DwellMs(QStringLiteral("-5")), 0);
    EXPECT_EQ(MoveRuns::DwellMs(QStringLiteral("999")), 99900);
    // The leading number: letters wait for nothing, a number too large for
    // a double waits the longest, as any number beyond 999.
    EXPECT_EQ(MoveRuns::DwellMs(QStringLiteral("inf")), 0);
    EXPECT_EQ(MoveRuns::DwellMs(QStringLiteral("nan")), 0);
    EXPECT_EQ(MoveRuns::DwellMs(QStringLiteral("1e999")), 99900);
    runs.s.startPosiNo = 1;
    runs.s.endPosiNo = 3;
    runs.s.timerUse2 = true;
    runs.s.timer2 = QStringLiteral("600"); // a minute per stop
    // A 60000 ms dwell follows the first move. The pause 100 ms in ends that dwell at once, so
    // only 0MP001 goes out and Tmp_Stop2 stays set.
    QTimer::singleShot(100, [&] { runs.cmdTempStop2_Click(); });
    runs.cmdSelectMove_Click();
    EXPECT_EQ(moves(), (std::vector<QByteArray>{"0MP001"}));
    EXPECT_TRUE(runs.Tmp_Stop2);
    runs.s.timerUse2 = false;
    sent().clear();
    runs.cmdSelectMove_Click(); // resumes at 2
    EXPECT_EQ(moves(), (std::vector<QByteArray>{"0MP002", "0MP003"}));
}

// A move ends only on the answer that names its position or group, and the
// outputs after it are taken only when every digit is one: any other answer
// ends the run with "Receiving data is wrong!", the position is not shown as
// reached and nothing more moves.
TEST(MoveRunsReplies, AnAnswerOfAnotherPositionOrGroupEndsTheRun) {
    // Each case builds a fresh world, so faults, messages and the port state never carry over
    // between cases. The GarbleFault index counts from 0 in the reply: index 5 of 0MP010 turns its
    // last digit to F.
    enum Run { Program, ProgramNoSm, Single, Group };
    struct Case {
        const char* what;
        Run run;
        SimFault fault;
        std::vector<QByteArray> moved;
    } cases[] = {
        {"0MP010 answered 0MP01F", Program, GarbleFault("0MP010", 5, 'F'), {"0MP010"}},
        {"0MP010 answered 0MP110", Program, GarbleFault("0MP010", 3, '1'), {"0MP010"}},
        {"0MM010 answered 0MM0E0", ProgramNoSm, GarbleFault("0MM010", 4, 'E'), {"0MM010"}},
        {"single move 0MP010 answered 0MP0#0", Single, GarbleFault("0MP010", 4, '#'), {"0MP010"}},
        {"outputs after the move garbled", Program, GarbleFault("0RO", 8, 'G'), {"0MP010"}},
        {"outputs after the move in lower case", Single, GarbleFault("0RO", 4, 'f'), {"0MP010"}},
        {"0MG1A answered 0MG1B", Group, GarbleFault("0MG1A", 4, 'B'), {"0MG1A"}},
        {"0MG1A answered 0MG0A", Group, GarbleFault("0MG1A", 3, '0'), {"0MG1A"}},
    };
    for (const Case& c : cases) {
        LinkWorld w;
        Get_ErrorList(w.ctx);
        w.ctx.link.ct = w.link.get();
        w.sim().state.homeDone = true;
        w.sim().state.outputs = "3F0013";
        // Group 26 goes out as 0MG1A. Cells 1 and 2 hold 16 and 17, and start and end are both 16,
        // so every kind of run first moves to 010.
        w.sim().state.groups[26] = {16, 17};
        RunView view{w.display};
        MoveRuns runs{w.ctx, view};
        runs.s.program[1] = QStringLiteral("16");
        runs.s.program[2] = QStringLiteral("17");
        runs.s.noSqMcr1 = c.run == ProgramNoSm;
        runs.s.startPosiNo = runs.s.endPosiNo = 16;
        // singleMove, the program cells and grpNo are all set, so one setup serves every kind of
        // run; the switch picks which button is clicked.
        runs.s.singleMove = true;
        runs.s.grpNo = 26;
        w.sim().faults.push_back(c.fault);
        switch (c.run) {
        case Program:
        case ProgramNoSm: runs.cmdMove_Click(); break;
        case Single: runs.cmdSelectMove_Click(); break;
        case Group: runs.cmdGrpMove_Click(); break;
        }
        std::vector<QByteArray> moved;
        // Every 0M command counts here, to show that nothing moves after the bad answer.
        for (const auto& r : w.sim().received)
            if (r.startsWith("0M")) moved.push_back(r);
        EXPECT_EQ(moved, c.moved) << c.what;
        EXPECT_TRUE(view.reached.empty()) << c.what;
        EXPECT_FALSE(w.display.out1 || w.display.out2) << c.what;
        ASSERT_EQ(w.msg.shown.size(), 1u) << c.what;
        EXPECT_EQ(w.msg.lastText(), QStringLiteral("Communication error occurs!\r\nReceiving data is wrong!"))
            << c.what;
        EXPECT_TRUE(view.controls && !view.locked && view.grid) << c.what;
        EXPECT_FALSE(runs.running()) << c.what;
        EXPECT_FALSE(w.port->isOpen()) << c.what;
    }
}

TEST_F(MoveRunsTest, GroupMoveWaitsUntilForcedEnding) {
    runs.s.grpNo = 26;
    w.sim().state.groups[26] = {4, 9};
    runs.cmdGrpMove_Click();
    // The simulator reports the group's last position, 9, as where it ends.
    EXPECT_EQ(moves(), (std::vector<QByteArray>{"0MG1A"}));
    EXPECT_EQ(w.sim().state.currentPosition, 9);
    EXPECT_TRUE(w.msg.shown.empty());
    // No answer: waits without limit until Forced ending.
    w.sim().addCommand("0MG", [](sim::CtSim&, const QByteArray&) { return QByteArray(); });
    w.ctx.opt.MoveTimeout = 1;
    QTimer::singleShot(300, [&] { runs.cmdGrpMoveStop_Click(); });
    runs.cmdGrpMove_Click();
    EXPECT_FALSE(w.l().TusinStop);
    EXPECT_TRUE(view.controls);
    // The port closes at its end; the group's answer stays owed.
    EXPECT_FALSE(w.port->isOpen());
    EXPECT_EQ(w.link->owedRequests(), QStringList{QStringLiteral("0MG1A")});
    // Forced ending outside a run leaves no stop behind.
    runs.cmdGrpMoveStop_Click();
    EXPECT_FALSE(w.l().TusinStop);
    // Group 0 is outside 1 to 99, so no move goes out and the range message is shown.
    runs.s.grpNo = 0;
    runs.cmdGrpMove_Click();
    EXPECT_EQ(w.msg.shown.back().text, QStringLiteral("Select Group No. (1 to 99)"));
}
