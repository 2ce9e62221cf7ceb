// Jog, inching, the watchdog's stop and the teaching list with its adoption
// into the main grid, against the simulated controller.
#include "catalogue/CatalogueTables.h"
#include "mainwin/PositionEditor.h"
#include "motion/Teaching.h"
#include "testsupport/LinkFixture.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

using namespace rer;
using namespace rer::test;
using rer::sim::GarbleFault;
using rer::sim::SimFault;

namespace {

struct ViewRecorder : TeachView {
    bool jogControls = true, start = false;
    QString posi[2], posiNo;
    JogMode jogMode = JogMode::Jog;
    bool ticked[2] = {false, false};
    int focus = 0;
    void setJogControlsEnabled(bool on) override { jogControls = on; }
    void setStartEnabled(bool on) override { start = on; }
    void setPosiText(int a, const QString& t) override { posi[a] = t; }
    QString posiText(int a) const override { return posi[a]; }
    void setPosiNoText(const QString& t) override { posiNo = t; }
    QString posiNoText() const override { return posiNo; }
    JogMode mode() const override { return jogMode; }
    bool axisTicked(int a) const override { return ticked[a]; }
    void focusDummy() override { ++focus; }
};

void SetActuator(AxisActuator& a, const char* size, const char* speed) {
    a.Size = QString::fromLatin1(size);
    a.Speed = QString::fromLatin1(speed);
    a.Lead = 6;
    a.PPR = 1000;
}

// Maximum stroke (pulses) into parameter block b: characters 19..24 of the reply.
void SetStroke(sim::CtSim& s, char b, int pulses) {
    s.state.paramBlocks[b].replace(14, 6, QByteArray::number(pulses, 16).toUpper().rightJustified(6, '0'));
}

struct TeachTest : ::testing::TestWithParam<Product> {
    LinkWorld w;
    ViewRecorder view;
    std::unique_ptr<JogTeach> t;
    void SetUp() override {
        w.ctx.link.ct = w.link.get();
        w.ctx.opt.DispMmUnit = false;
        for (auto* axes : {&w.ctx.dev.two, &w.ctx.dev.one})
            for (auto& a : *axes) SetActuator(a, " 28", "A");
        SetStroke(w.sim(), '0', 5000);
        SetStroke(w.sim(), '4', 3000);
        make(GetParam());
    }
    void make(Product p) {
        t = std::make_unique<JogTeach>(w.ctx, p, view);
        t->Form_Load();
    }
    std::vector<QByteArray>& sent() { return w.sim().received; }
    void start() {
        w.sim().state.homeDone = true;
        t->cmdJOGST_Click();
        ASSERT_TRUE(view.jogControls);
        sent().clear();
    }
};

} // namespace

TEST(TeachRecords, PulseFeedRecordAndSteps) {
    AxisFeed a;
    a.vel = 20;
    a.acc = 3;
    a.move = true;
    a.target = 1500;
    EXPECT_EQ(PulseFeedRecord(a, AxisFeed{}), QStringLiteral("1431005DC011000000000"));
    EXPECT_EQ(PulseFeedRecord(a, AxisFeed{}).size(), 21);
    struct Case {
        int p, max, m;
        bool fwd, move;
        int target;
    } cases[] = {
        {950, 1000, 100, true, true, 1000}, {100, 1000, 100, false, true, 0},   {101, 1000, 100, false, true, 1},
        {500, 1000, 10, true, true, 510},   {995, 1000, 10, true, true, 1000},  {5, 1000, 10, false, true, 0},
        {1000, 1000, 1, true, false, 0},    {999, 1000, 1, true, true, 1000},   {0, 1000, 1, false, true, 0},
        {1, 1000, 1, false, true, 0},       {2, 1000, 1, false, true, 1},       {40, 1000, 1, true, true, 41},
    };
    for (const Case& c : cases) {
        const AxisFeed f = StepTarget(c.p, c.max, c.m, c.fwd);
        EXPECT_EQ(f.move, c.move) << c.p << " " << c.m << " " << c.fwd;
        EXPECT_EQ(f.target, c.target) << c.p << " " << c.m << " " << c.fwd;
    }
    EXPECT_EQ(PositionReadOut(1500, true, 6, 1000), QStringLiteral("  9.000"));
    EXPECT_EQ(PositionReadOut(5, true, 6, 3000), QStringLiteral("  0.010"));
    EXPECT_EQ(PositionReadOut(1, true, 3, 400), QStringLiteral("  0.008")); // 0.0075: the half goes up
    EXPECT_EQ(PositionReadOut(1500, false, 6, 1000), QStringLiteral("1500"));
}

TEST_P(TeachTest, StartHomesWhenNeededAndReadsPositionAndStroke) {
    w.sim().state.axisPos = {1500, 700};
    t->cmdJOGST_Click();
    std::vector<QByteArray> want{"0RH", "0MP000", "0RC", "0RD0"};
    if (GetParam() == Product::TwoAxis) want.push_back("0RD4");
    EXPECT_EQ(sent(), want);
    EXPECT_TRUE(view.jogControls);
    EXPECT_FALSE(view.start);
    EXPECT_EQ(t->MaxPOS[0], 5000);
    if (GetParam() == Product::TwoAxis) {
        EXPECT_EQ(t->MaxPOS[1], 3000);
    }
    EXPECT_EQ(t->DispPOS[1], 700);
    EXPECT_EQ(view.posi[0], QStringLiteral("1500"));
    EXPECT_TRUE(w.port->isOpen());
    t->cmdJOGend_Click();
    EXPECT_FALSE(view.jogControls);
    EXPECT_TRUE(view.start);
    EXPECT_FALSE(w.port->isOpen());
}

TEST_P(TeachTest, FailedHomeReturnLeavesTheWindowIdle) {
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "00B", "0MP"));
    t->cmdJOGST_Click();
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RH", "0MP000"}));
    EXPECT_FALSE(view.jogControls);
    EXPECT_TRUE(view.start);
    EXPECT_FALSE(w.port->isOpen());
}

TEST_P(TeachTest, ContinuousJogPressAndRelease) {
    start();
    t->cmdJOG_MouseDown(0, true);
    EXPECT_TRUE(t->JogFLG);
    EXPECT_TRUE(t->JogTyuFLG);
    t->cmdJOG_MouseUp(0, true);
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RC", "0JR1100", "0SP", "0RC"}));
    EXPECT_EQ(w.l().TusinTimeout, 5000); // after the "0RC" read
    EXPECT_FALSE(t->JogFLG || t->JogTyuFLG);
    EXPECT_FALSE(w.link->stopOwed());
    EXPECT_EQ(t->DispPOS[0], 100);
    EXPECT_EQ(view.posi[0], QStringLiteral("100"));
    // A press with the right button sends nothing and only moves the focus.
    const int focus = view.focus;
    t->cmdJOG_MouseDown(1, false);
    EXPECT_EQ(sent().size(), 4u);
    EXPECT_EQ(view.focus, focus + 1);
}

// A release while the jog command's answer is awaited ends that wait: the
// stop goes out at once, not after the answer or its time-out, and the
// position is read once it is answered. The watchdog has nothing left to do.
TEST_P(TeachTest, ReleaseDuringTheJogCommandStopsAtOnce) {
    start();
    for (const SimFault::Kind answer : {SimFault::Delay, SimFault::Drop}) {
        sent().clear();
        w.sim().faults.push_back(SimFault(answer, 300, "00B", "0JR"));
        QTimer::singleShot(50, [&] { t->cmdJOG_MouseUp(1, true); });
        QElapsedTimer pressed;
        pressed.start();
        t->cmdJOG_MouseDown(1, true);
        EXPECT_LT(pressed.elapsed(), 2000) << answer;
        // The jog command's answer was given up, but the stop's answer came
        // after it: every request is answered, and the read after the stop
        // goes out alone.
        EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RC", "0JR1200", "0SP", "0RC"})) << answer;
        EXPECT_FALSE(t->JogFLG || t->JogTyuFLG);
        EXPECT_FALSE(w.link->stopOwed());
        EXPECT_EQ(w.sim().state.jogging[0], 0);
        EXPECT_TRUE(w.msg.shown.empty()) << w.msg.lastText().toStdString();
        t->TimerBosoKansi_Timer();
        EXPECT_EQ(sent().size(), 4u);
    }
}

// A release while the press still reads the position: no jog command goes
// out, and so nothing is owed.
TEST_P(TeachTest, ReleaseWhileThePressStillReadsThePositionSendsNoJogCommand) {
    start();
    w.sim().faults.push_back(SimFault(SimFault::Delay, 150, "00B", "0RC"));
    QTimer::singleShot(50, [&] { t->cmdJOG_MouseUp(0, true); });
    t->cmdJOG_MouseDown(0, true);
    t->TimerBosoKansi_Timer();
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RC"}));
    EXPECT_FALSE(t->JogFLG || t->JogTyuFLG);
    EXPECT_FALSE(w.link->stopOwed());
}

// The read before the jog failed (its box may have taken the release): no
// jog command goes out.
TEST_P(TeachTest, NoJogCommandAfterAFailedRead) {
    start();
    for (const SimFault& f : {SimFault(SimFault::Corrupt, 0, "00B", "0RC"), SimFault(SimFault::Drop, 0, "00B", "0RC")}) {
        sent().clear();
        w.sim().faults.push_back(f);
        t->cmdJOG_MouseDown(0, true);
        EXPECT_EQ(w.sim().state.jogging[0], 0);
        for (const QByteArray& line : sent()) EXPECT_FALSE(line.startsWith("0JR")) << line.toStdString();
        EXPECT_FALSE(w.link->stopOwed());
        t->cmdJOG_MouseUp(0, true);
        for (const QByteArray& line : sent()) EXPECT_FALSE(line.startsWith("0SP")) << line.toStdString();
    }
}

// A view whose release a box took says that the button is no longer held:
// once the press is over, and at the watchdog's tick, the jog stops.
TEST_P(TeachTest, AJogWhoseButtonIsNoLongerHeldStops) {
    struct LosesRelease : ViewRecorder {
        bool held = true;
        bool jogButtonHeld(int) const override { return held; }
    } view2;
    t = std::make_unique<JogTeach>(w.ctx, GetParam(), view2);
    t->Form_Load();
    w.sim().state.homeDone = true;
    t->cmdJOGST_Click();
    // Let go while the jog command's answer is awaited, the release taken
    // by a box.
    sent().clear();
    w.sim().faults.push_back(SimFault(SimFault::Delay, 100, "00B", "0JR"));
    QTimer::singleShot(20, [&] { view2.held = false; });
    t->cmdJOG_MouseDown(0, true);
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RC", "0JR1100", "0SP", "0RC"}));
    EXPECT_FALSE(w.link->stopOwed());
    // Let go while the axis jogs, the release never reported: the watchdog.
    sent().clear();
    view2.held = true;
    t->cmdJOG_MouseDown(0, true);
    t->TimerBosoKansi_Timer();
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RC", "0JR1100"}));
    view2.held = false;
    t->TimerBosoKansi_Timer();
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RC", "0JR1100", "0SP", "0RC"}));
    EXPECT_EQ(w.sim().state.jogging[0], 0);
    t.reset();
}

TEST_P(TeachTest, InchingStepsStopAtTheEnds) {
    start();
    w.ctx.teach.VelOf100Pls = w.ctx.teach.VelOf10Pls = w.ctx.teach.VelOf1Pls = 20;
    w.ctx.teach.AccOf100Pls = w.ctx.teach.AccOf10Pls = w.ctx.teach.AccOf1Pls = 3;
    w.ctx.teach.AccOf100Pls2 = w.ctx.teach.AccOf10Pls2 = w.ctx.teach.AccOf1Pls2 = 2;
    w.sim().state.axisPos = {4950, 0};
    view.jogMode = JogMode::Pulse100;
    t->cmdJOG_MouseDown(0, true);
    EXPECT_EQ(sent().at(1), QByteArray("0MV143101388011000000000"));
    EXPECT_EQ(w.sim().state.axisPos[0], 5000);
    EXPECT_EQ(t->DispPOS[0], 5000);
    t->cmdJOG_MouseUp(0, true); // an inching release sends nothing
    EXPECT_EQ(sent().size(), 3u);
    view.jogMode = JogMode::Pulse1;
    t->cmdJOG_MouseDown(0, true); // at the end: the axis is left alone
    EXPECT_EQ(sent().at(4), QByteArray("0MV143000000011000000000"));

    // The special model takes the second acceleration; the other axis idles.
    auto& axes = w.ctx.dev.axes(GetParam());
    axes[0].Size = SpecialModel::size();
    axes[0].Speed = SpecialModel::speed();
    view.jogMode = JogMode::Pulse10;
    sent().clear();
    t->cmdJOG_MouseDown(1, true);
    EXPECT_EQ(sent().at(1), QByteArray("0MV14210137E011000000000"));
    EXPECT_EQ(sent().at(1).size(), 24);
    if (GetParam() == Product::TwoAxis) {
        sent().clear();
        t->cmdJOG_MouseDown(2, true);
        EXPECT_EQ(sent().at(1), QByteArray("0MV01100000014310000A000"));
    }
}

// An inching step whose answer comes after its time-out, the port kept
// open: the step's position read that follows at once makes the line clean,
// drops the late answer and gets its own. One fault, one message, no link
// check.
TEST_P(TeachTest, ALateStepAnswerIsToldOnce) {
    start();
    w.ctx.opt.PortOccupy = true;
    w.sim().state.axisPos = {100, 0};
    // The read before the step answers at once, the one after it late
    // enough that the step's late answer comes while it waits.
    w.sim().faults.push_back(SimFault(SimFault::Delay, 0, "00B", "0RC"));
    w.sim().faults.push_back(SimFault(SimFault::Delay, 5300, "00B", "0MV"));
    w.sim().faults.push_back(SimFault(SimFault::Delay, 600, "00B", "0RC"));
    view.jogMode = JogMode::Pulse10;
    w.msg.clear();
    t->cmdJOG_MouseDown(0, true);
    ASSERT_EQ(w.msg.shown.size(), 1u) << w.msg.lastText().toStdString();
    EXPECT_TRUE(w.msg.lastText().startsWith(QStringLiteral("Communication timeout error!")));
    ASSERT_EQ(sent().size(), 4u);
    EXPECT_TRUE(sent().at(1).startsWith("0MV"));
    EXPECT_EQ(sent().at(2), QByteArray("0RH"));
    EXPECT_EQ(sent().at(3), QByteArray("0RC"));
    // The controller made the step; the read after it says where it went.
    EXPECT_EQ(t->DispPOS[0], 110);
    EXPECT_TRUE(w.port->isOpen());
    // The line is clean: the next step sends its own requests alone.
    sent().clear();
    w.msg.clear();
    t->cmdJOG_MouseDown(0, true);
    EXPECT_TRUE(w.msg.shown.empty()) << w.msg.lastText().toStdString();
    ASSERT_EQ(sent().size(), 3u);
    EXPECT_EQ(sent().at(0), QByteArray("0RC"));
    EXPECT_TRUE(sent().at(1).startsWith("0MV"));
    EXPECT_EQ(sent().at(2), QByteArray("0RC"));
}

// A jog command whose answer comes after its time-out: the stop goes out at
// once, before the time-out is told, and the position is read once it is
// answered; the jog's late answer comes before the stop's, so once the stop
// is answered every request is, and the line is clean: the next press sends
// its own requests alone.
TEST_P(TeachTest, AfterAJogGivenUpTheNextPressCleansNothing) {
    start();
    w.ctx.opt.PortOccupy = true;
    w.sim().faults.push_back(SimFault(SimFault::Delay, 5300, "00B", "0JR"));
    t->cmdJOG_MouseDown(0, true);
    t->cmdJOG_MouseUp(0, true);
    t->TimerBosoKansi_Timer();
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RC", "0JR1100", "0SP", "0RC"}));
    EXPECT_TRUE(w.msg.lastText().startsWith(QStringLiteral("Communication timeout error!")))
        << w.msg.lastText().toStdString();
    EXPECT_FALSE(w.link->stopOwed());
    EXPECT_TRUE(w.link->lineClean());
    sent().clear();
    w.msg.clear();
    t->cmdJOG_MouseDown(1, true);
    t->cmdJOG_MouseUp(1, true);
    EXPECT_TRUE(w.msg.shown.empty()) << w.msg.lastText().toStdString();
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RC", "0JR1200", "0SP", "0RC"}));
}

// Whatever became of the jog command's exchange, once its stop is answered
// the read-out shows where the axis stopped, and Position Get takes that.
TEST_P(TeachTest, AfterAFailedJogCommandTheReadOutIsWhereTheAxisStopped) {
    w.sim().state.axisPos = {1400, 600};
    start();
    const struct {
        const char* what;
        SimFault fault;
    } cases[] = {
        {"garbled", SimFault(SimFault::Corrupt, 0, "00B", "0JR")},
        {"one short", SimFault(SimFault::Shorten, 0, "00B", "0JR")},
        {"one long", SimFault(SimFault::Lengthen, 0, "00B", "0JR")},
        {"an error report", SimFault(SimFault::Error, 0, "00B", "0JR")},
        {"lost", SimFault(SimFault::Drop, 0, "00B", "0JR")},
    };
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sent().clear();
        w.msg.clear();
        w.sim().faults.push_back(c.fault);
        t->cmdJOG_MouseDown(0, true);
        t->cmdJOG_MouseUp(0, true);
        EXPECT_EQ(w.msg.shown.size(), 1u) << w.msg.lastText().toStdString();
        ASSERT_GE(sent().size(), 4u);
        EXPECT_EQ(sent()[1], QByteArray("0JR1100"));
        EXPECT_EQ(sent()[2], QByteArray("0SP"));
        EXPECT_EQ(sent().back(), QByteArray("0RC"));
        EXPECT_EQ(w.sim().state.jogging[0], 0);
        const int at = w.sim().state.axisPos[0];
        EXPECT_EQ(t->DispPOS[0], at);
        EXPECT_EQ(view.posi[0], QString::number(at));
        view.ticked[0] = true;
        t->flgdJOGPosi_Click(++row);
        t->cmdJOGWrite_Click();
        EXPECT_EQ(t->list().text(row, 1).trimmed(), QString::number(at));
    }
}

// An inching step goes out only after its own position read succeeded: a
// read lost, garbled, or holding a character that is no hexadecimal digit
// in either axis's field sends no step, and the read-out says nothing new.
// The bad digit is told as data received wrong, in either language.
TEST_P(TeachTest, NoStepAfterAFailedRead) {
    w.sim().state.axisPos = {1515, 40};
    start();
    view.jogMode = JogMode::Pulse100;
    const QString wrongEn = QStringLiteral("Communication error occurs!\r\nReceiving data is wrong!");
    const QString wrongJa = QStringLiteral("通信データエラー！\r\n通信データのデータに異常が検出されました");
    const struct {
        const char* what;
        int16_t language;
        SimFault fault;
        QString told;
        bool whole; // the message is the whole text
    } cases[] = {
        {"lost", 2, SimFault(SimFault::Drop, 0, "00B", "0RC"), QStringLiteral("Communication timeout error!"), false},
        {"garbled echo", 2, SimFault(SimFault::Corrupt, 0, "00B", "0RC"), QStringLiteral("Communication error occurs!"),
         false},
        {"axis 1 digit, English", 2, GarbleFault("0RC", 5, 'G'), wrongEn, true},
        {"axis 1 digit, Japanese", 1, GarbleFault("0RC", 7, 'a'), wrongJa, true},
        {"axis 2 digit, English", 2, GarbleFault("0RC", 12, ' '), wrongEn, true},
        {"axis 2 digit, Japanese", 1, GarbleFault("0RC", 9, '-'), wrongJa, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.ctx.setLanguage(c.language);
        for (int index : {0, 1}) {
            sent().clear();
            w.msg.clear();
            // Axis 2 moved meanwhile: no reply is a copy of the one before.
            w.sim().state.axisPos[1] = 41 + index;
            w.sim().faults.push_back(c.fault);
            t->cmdJOG_MouseDown(index, true);
            t->cmdJOG_MouseUp(index, true);
            for (const QByteArray& line : sent()) EXPECT_FALSE(line.startsWith("0MV")) << line.toStdString();
            EXPECT_EQ(w.sim().state.axisPos[0], 1515);
            EXPECT_EQ(t->DispPOS[0], 1515);
            EXPECT_EQ(view.posi[0], QStringLiteral("1515"));
            if (GetParam() == Product::TwoAxis) {
                EXPECT_EQ(view.posi[1], QStringLiteral("40"));
            }
            std::string traffic;
            for (const QByteArray& line : sent()) traffic += line.toStdString() + " ";
            ASSERT_EQ(w.msg.shown.size(), 1u) << traffic;
            if (c.whole) EXPECT_EQ(w.msg.lastText(), c.told);
            else EXPECT_TRUE(w.msg.lastText().startsWith(c.told)) << w.msg.lastText().toStdString() << traffic;
        }
    }
    // A read that succeeds: the step from where it says.
    w.ctx.setLanguage(2);
    sent().clear();
    t->cmdJOG_MouseDown(0, true);
    ASSERT_EQ(sent().size(), 3u);
    EXPECT_TRUE(sent()[1].startsWith("0MV")) << sent()[1].toStdString();
    EXPECT_EQ(w.sim().state.axisPos[0], 1615);
}

// A stroke read with a character that is no hexadecimal digit fails, and
// Start with it: nothing of it is taken, and no step can be built from it.
TEST_P(TeachTest, AStrokeReadWithABadDigitFailsStart) {
    const QString wrong[] = {QStringLiteral("通信データエラー！\r\n通信データのデータに異常が検出されました"),
                             QStringLiteral("Communication error occurs!\r\nReceiving data is wrong!")};
    w.sim().state.homeDone = true;
    for (const int16_t language : {int16_t(1), int16_t(2)})
        for (const char* block : {"0RD0", "0RD4"}) {
            if (GetParam() == Product::OneAxis && block[3] == '4') continue;
            SCOPED_TRACE(std::string(block) + (language == 1 ? " Japanese" : " English"));
            w.ctx.setLanguage(language);
            sent().clear();
            w.msg.clear();
            t->MaxPOS = {77, 88};
            w.sim().faults.push_back(GarbleFault(block, 20, 'g'));
            t->cmdJOGST_Click();
            EXPECT_FALSE(view.jogControls);
            EXPECT_TRUE(view.start);
            EXPECT_EQ(t->MaxPOS, (std::array<int32_t, 2>{77, 88}));
            ASSERT_EQ(w.msg.shown.size(), 1u);
            EXPECT_EQ(w.msg.lastText(), wrong[language - 1]);
            EXPECT_FALSE(w.port->isOpen());
        }
}

// A stop that could not go out is tried again by the link, silently, at
// every tick of the watchdog while the window is open, and at its close:
// written, its answer taken when it comes, nothing waits for it. Once it is
// answered the next tick reads the position. Its failure is told once.
// Until then Position Get takes nothing: the read-out is not where the axis
// stands.
TEST_P(TeachTest, AStopThatFailedIsTriedAgainByTheWatchdogAndTheClose) {
    start();
    view.ticked[0] = view.ticked[1] = true;
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "the close" : "the watchdog");
        sent().clear();
        w.msg.clear();
        t->flgdJOGPosi_Click(byClose ? 7 : 6);
        const QString listed = t->list().text(byClose ? 7 : 6, 1);
        t->cmdJOG_MouseDown(0, true);
        ASSERT_TRUE(t->JogTyuFLG);
        w.simPort().pull();
        t->cmdJOG_MouseUp(0, true);
        EXPECT_EQ(w.msg.shown.size(), 1u);
        EXPECT_EQ(w.msg.lastText(), QStringLiteral("Failed port open."));
        EXPECT_TRUE(w.link->stopOwed());
        t->TimerBosoKansi_Timer();
        t->StopJog();
        t->TimerBosoKansi_Timer();
        EXPECT_EQ(w.msg.shown.size(), 1u) << w.msg.lastText().toStdString();
        EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RC", "0JR1100"}));
        EXPECT_NE(w.sim().state.jogging[0], 0);
        EXPECT_FALSE(t->readOutCurrent());
        t->cmdJOGWrite_Click();
        EXPECT_EQ(t->list().text(byClose ? 7 : 6, 1), listed) << "Position Get took a read-out of a moving axis";
        w.simPort().plugIn();
        if (byClose) t->StopJog();
        else t->TimerBosoKansi_Timer();
        EXPECT_FALSE(t->running());
        EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RC", "0JR1100", "0SP"}));
        ASSERT_TRUE(WaitFor([&] { return !w.link->stopOwed(); }, 1000));
        EXPECT_EQ(w.sim().state.jogging[0], 0);
        EXPECT_FALSE(t->readOutCurrent());
        t->TimerBosoKansi_Timer();
        EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RC", "0JR1100", "0SP", "0RC"}));
        EXPECT_EQ(t->DispPOS[0], w.sim().state.axisPos[0]);
        EXPECT_TRUE(t->readOutCurrent());
        t->cmdJOGWrite_Click();
        EXPECT_EQ(t->list().text(byClose ? 7 : 6, 1).trimmed(), QString::number(w.sim().state.axisPos[0]));
        EXPECT_EQ(w.msg.shown.size(), 1u) << w.msg.lastText().toStdString();
        // Nothing is owed any more: the watchdog has nothing to do.
        t->TimerBosoKansi_Timer();
        EXPECT_EQ(sent().size(), 4u);
    }
}

// A stop that failed, answered by the link's own tries while nothing of the
// window runs (the cable plugged in again): the watchdog's next tick reads
// where the axis stopped, once.
TEST_P(TeachTest, AStopTheLinkAnsweredOfItsOwnIsFollowedByARead) {
    start();
    t->cmdJOG_MouseDown(0, true);
    ASSERT_TRUE(t->JogTyuFLG);
    w.simPort().pull();
    t->cmdJOG_MouseUp(0, true);
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("Failed port open."));
    w.simPort().plugIn();
    ASSERT_TRUE(WaitFor([&] { return !w.link->stopOwed(); }, 3000));
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RC", "0JR1100", "0SP"}));
    EXPECT_EQ(w.sim().state.jogging[0], 0);
    t->TimerBosoKansi_Timer();
    EXPECT_EQ(sent(), (std::vector<QByteArray>{"0RC", "0JR1100", "0SP", "0RC"}));
    EXPECT_EQ(t->DispPOS[0], w.sim().state.axisPos[0]);
    EXPECT_EQ(view.posi[0], QString::number(w.sim().state.axisPos[0]));
    t->TimerBosoKansi_Timer();
    EXPECT_EQ(sent().size(), 4u);
    EXPECT_EQ(w.msg.shown.size(), 1u) << w.msg.lastText().toStdString();
}

TEST_P(TeachTest, MillimetreReadOut) {
    w.ctx.opt.DispMmUnit = true;
    w.sim().state.axisPos = {1500, 5};
    w.ctx.dev.axes(GetParam())[1].PPR = 3000;
    start();
    EXPECT_EQ(view.posi[0], QStringLiteral("  9.000"));
    if (GetParam() == Product::TwoAxis) {
        EXPECT_EQ(view.posi[1], QStringLiteral("  0.010"));
    }
}

TEST_P(TeachTest, ListTakeInAndAdoption) {
    const Product p = GetParam();
    PositionGrid& g = w.ctx.grid.of(p);
    g.setText(5, 4, QStringLiteral(" 10.500"));
    if (p == Product::TwoAxis) g.setText(12, 8, QStringLiteral("   3000"));
    make(p);
    EXPECT_EQ(t->list().text(5, 1), QStringLiteral(" 10.500"));
    EXPECT_EQ(t->list().text(7, 0), QStringLiteral("7"));
    EXPECT_EQ(t->list().text(0, 1), QStringLiteral("Axis1(PLS)"));
    EXPECT_EQ(view.posiNo, QStringLiteral("1"));

    // Row selection colours only that row.
    t->flgdJOGPosi_Click(12);
    EXPECT_EQ(view.posiNo, QStringLiteral("12"));
    EXPECT_EQ(t->list().cellBackColor(12, 1), 0xFFFFC0u);
    EXPECT_EQ(t->list().cellBackColor(1, 1), PositionGrid::kWindowColour);

    // Closing untouched asks nothing.
    EXPECT_TRUE(t->Form_QueryUnload());
    EXPECT_TRUE(w.msg.shown.empty());

    view.posi[0] = QStringLiteral("1500");
    view.posi[1] = QStringLiteral("250");
    view.ticked[1] = true;
    t->cmdJOGWrite_Click();
    EXPECT_TRUE(t->JogChange);
    if (p == Product::TwoAxis) {
        EXPECT_EQ(t->list().text(12, 1), QString());
        EXPECT_EQ(t->list().text(12, 2), QStringLiteral("    250"));
    } else {
        EXPECT_EQ(t->list().text(12, 1), QStringLiteral("   1500"));
    }

    // Cancel keeps the window; No leaves the grid; Yes writes every row and
    // marks the table changed.
    const auto before = g.snapshot();
    w.msg.script = {MsgAnswer::Cancel, MsgAnswer::No, MsgAnswer::Yes};
    EXPECT_FALSE(t->Form_QueryUnload());
    EXPECT_TRUE(t->Form_QueryUnload());
    EXPECT_EQ(g.snapshot(), before);
    EXPECT_TRUE(g.Tag.isEmpty());
    EXPECT_EQ(w.msg.shown[0].text, QStringLiteral("Do you want to adopt the teaching data in the chart of the main screen?"));
    EXPECT_EQ(w.msg.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(w.msg.shown[0].icon, MsgIcon::Question);
    EXPECT_TRUE(t->Form_QueryUnload());
    EXPECT_EQ(g.text(5, 4), QStringLiteral(" 10.500"));
    EXPECT_EQ(g.text(399, 0), QStringLiteral("399"));
    if (p == Product::TwoAxis) {
        EXPECT_EQ(g.text(12, 8), QStringLiteral("    250"));
    } else {
        EXPECT_EQ(g.text(12, 4), QStringLiteral("   1500"));
    }
    EXPECT_EQ(g.Tag, kDataChange);
    // The other grid is untouched.
    EXPECT_TRUE(w.ctx.grid.of(p == Product::TwoAxis ? Product::OneAxis : Product::TwoAxis).Tag.isEmpty());
}

// "33,33" typed over POSI1 of positions 5 to 9 is refused until each is
// typed again. A teaching session that teaches nothing changes nothing; one
// that teaches position 20 and is adopted writes position 20 only, so that
// the check still stops on 5 to 9, and only on them.
TEST_P(TeachTest, AnAdoptionWritesOnlyWhatWasTaught) {
    const Product p = GetParam();
    for (auto& a : w.ctx.dev.axes(p)) {
        a.Stroke = 30;
        a.MaxPulse = 5000;
        a.MaxMm = 30;
        a.MmPerPulse = 0.006;
    }
    SetUpPositionGrid(w.ctx, p);
    PositionGrid& g = w.ctx.grid.of(p);
    g.setCurrent(5, 4);
    g.setSelection(9, 4);
    w.ctx.grid.commitPendingEdit = [&, pending = true]() mutable -> CommitOutcome {
        if (!pending) return {};
        pending = false;
        return EditTorikomi(w.ctx, p, QStringLiteral("33,33"));
    };
    EXPECT_FALSE(CommitPendingEntry(w.ctx, p));
    w.ctx.grid.commitPendingEdit = nullptr;
    const auto failed = [&] {
        PosiDataCheck(w.ctx, p);
        std::vector<int> rows;
        for (int r = 1; r <= 399; ++r)
            if (w.ctx.pos.of(p).PosiNgRow[std::size_t(r - 1)]) rows.push_back(r);
        return rows;
    };
    const std::vector<int> cut{5, 6, 7, 8, 9};
    EXPECT_EQ(failed(), cut);

    make(p);
    t->flgdJOGPosi_Click(20);
    EXPECT_TRUE(t->Form_QueryUnload());
    EXPECT_EQ(failed(), cut);

    make(p);
    t->flgdJOGPosi_Click(20);
    view.posi[0] = QStringLiteral("1500");
    view.posi[1] = QStringLiteral("250");
    view.ticked[0] = true;
    t->cmdJOGWrite_Click();
    const auto before = g.snapshot();
    w.msg.script = {MsgAnswer::Yes};
    g.Tag.clear();
    EXPECT_TRUE(t->Form_QueryUnload());
    EXPECT_EQ(g.text(20, 4), QStringLiteral("   1500"));
    EXPECT_EQ(g.Tag, kDataChange);
    auto after = g.snapshot();
    after[std::size_t(20 * g.Cols() + 4)] = before[std::size_t(20 * g.Cols() + 4)];
    EXPECT_EQ(after, before);
    EXPECT_EQ(failed(), cut);
}

TEST_P(TeachTest, TakeInWithNoAxisTickedDoesNothingOnTwoAxis) {
    if (GetParam() != Product::TwoAxis) GTEST_SKIP();
    view.posi[0] = QStringLiteral("1500");
    t->cmdJOGWrite_Click();
    EXPECT_FALSE(t->JogChange);
    EXPECT_EQ(t->list().text(1, 1), QString());
}

INSTANTIATE_TEST_SUITE_P(BothProducts, TeachTest, ::testing::Values(Product::TwoAxis, Product::OneAxis),
                         [](const auto& i) { return i.param == Product::TwoAxis ? "TwoAxis" : "OneAxis"; });

