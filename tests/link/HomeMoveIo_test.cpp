/*
 * Checks the home-return, position-move, home-state and I/O helpers of the controller link against
 * the simulated controller in LinkWorld. Each test sets the simulator's state or queues faults,
 * calls one helper on the link, and then compares the lines the simulator received, the link's
 * flags and bit tables, the lamp display and the messages shown. Failure cases also check that the
 * port ends closed and that earlier tables, lamps and flags are kept. The last test checks that a
 * stored MoveTimeout of zero or below becomes 60.
 */
#include "app/StartUp.h"
#include "link/CtError.h"
#include "link/HomeMove.h"
#include "link/IoState.h"
#include "testsupport/LinkFixture.h"

#include <gtest/gtest.h>

using namespace rer;
using namespace rer::test;
using rer::sim::GarbleFault;
using rer::sim::SimFault;

namespace {
struct HomeMoveTest : ::testing::Test {
    LinkWorld w;
    // Loads the error list into the context before each test; the loops below that build their own
    // LinkWorld call it again for that world.
    void SetUp() override { Get_ErrorList(w.ctx); }
};
} // namespace

TEST_F(HomeMoveTest, HomeReturnLightsTheLampsFromTheOutputs) {
    struct Case {
        QByteArray outputs;
        bool out1, out2;
    } cases[] = {{"000000", false, false}, {"000001", true, false}, {"000002", false, true}, {"000003", true, true}};
    for (const Case& c : cases) {
        // A fresh world per case, so the received list starts empty and the two-line check holds
        // for each case.
        LinkWorld x;
        x.sim().state.outputs = c.outputs;
        // The outputs' last digit drives the lamps: bit 0 lights out1 and bit 1 lights out2, so
        // "000003" lights both and "000000" clears both.
        EXPECT_EQ(HomeReturnMove(*x.link), 0);
        EXPECT_TRUE(x.ctx.opt.HomeDone);
        EXPECT_TRUE(x.display.home);
        EXPECT_EQ(x.display.out1, c.out1) << c.outputs.constData();
        EXPECT_EQ(x.display.out2, c.out2) << c.outputs.constData();
        EXPECT_EQ(x.display.kanryo, QStringLiteral("H0"));
        ASSERT_EQ(x.sim().received.size(), 2u);
        EXPECT_EQ(x.sim().received[0], QByteArray("0MP000"));
        EXPECT_EQ(x.sim().received[1], QByteArray("0RO"));
        // The timed variant leaves a 5000 ms exchange time-out behind, unlike the NoTimeout
        // variant below, which leaves 0.
        EXPECT_EQ(x.l().TusinTimeout, 5000);
    }
}

TEST_F(HomeMoveTest, OtherOutputDigitLeavesTheLamps) {
    w.display.out1 = true;
    // A last digit of 8 sets neither of the two low bits, yet out1 stays lit; so this digit does
    // not clear the lamps the way "000000" does.
    w.sim().state.outputs = "000008";
    EXPECT_EQ(HomeReturnMove(*w.link), 0);
    EXPECT_TRUE(w.display.out1);
    EXPECT_FALSE(w.display.out2);
}

TEST_F(HomeMoveTest, FailedHomeReturnClosesThePort) {
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "00B"));
    EXPECT_EQ(HomeReturnMoveNoTimeout(*w.link), 1);
    EXPECT_EQ(w.l().TusinTimeout, 0);
    EXPECT_FALSE(w.port->isOpen());
    EXPECT_FALSE(w.ctx.opt.HomeDone);
    // Only the move went out: after the failed move, no output read follows.
    EXPECT_EQ(w.sim().received.size(), 1u);
}

TEST_F(HomeMoveTest, ReadHomeState) {
    w.sim().state.homeDone = true;
    EXPECT_EQ(ReadHomeState(*w.link), 1);
    EXPECT_TRUE(w.ctx.opt.HomeDone);
    EXPECT_TRUE(w.display.home);
    w.sim().state.homeDone = false;
    EXPECT_EQ(ReadHomeState(*w.link), 0);
    EXPECT_FALSE(w.ctx.opt.HomeDone);
    EXPECT_FALSE(w.display.home);
}

TEST_F(HomeMoveTest, ReadHomeStateTimeout) {
    w.sim().silent = true;
    w.ctx.opt.HomeDone = true;
    w.l().TusinTimeout = 100;
    // ReadHomeState sets its own 5000 ms: cut it short by pulling the cable.
    w.sim().silent = false;
    w.sim().faults.push_back(SimFault(SimFault::Vanish));
    EXPECT_EQ(ReadHomeState(*w.link), -1);
    EXPECT_FALSE(w.ctx.opt.HomeDone);
    // The vanished cable produces exactly one message, and the helper returns -1 rather than 1.
    EXPECT_EQ(w.msg.shown.size(), 1u);
}

TEST_F(HomeMoveTest, MovePosiNoSendsThreeHexDigits) {
    w.sim().state.homeDone = true;
    EXPECT_EQ(MovePosiNo(*w.link, 399), 0);
    EXPECT_EQ(MovePosiNo(*w.link, 0), 0);
    // Positions go out as three upper-case hex digits: 399 is 0x18F.
    EXPECT_EQ(w.sim().received[0], QByteArray("0MP18F"));
    EXPECT_EQ(w.sim().received[1], QByteArray("0MP000"));
    EXPECT_TRUE(w.port->isOpen()) << "the caller closes the port";
    // 400 and anything above, and negatives, are refused before sending, each with one message.
    for (int bad : {-1, 400, 4096}) {
        w.msg.clear();
        EXPECT_EQ(MovePosiNo(*w.link, bad), 1);
        EXPECT_EQ(w.msg.shown.size(), 1u);
    }
    EXPECT_EQ(w.sim().received.size(), 2u);
}

TEST_F(HomeMoveTest, ReadIoStateDecodesBothWords) {
    w.sim().state.inputs = "F00000";
    w.sim().state.outputs = "000003";
    ReadIoState(*w.link);
    EXPECT_FALSE(w.l().TusinError);
    for (int d = 0; d < 6; ++d)
        for (int b = 0; b < 4; ++b) {
            // Digit d of the reply is table row d, and bit b counts from the digit's high bit. So
            // "F" at position 0 sets all of IoInput[0], and the 3 at position 5 sets only
            // IoOutput[5][2] and [5][3].
            EXPECT_EQ(w.l().IoInput[d][b], d == 0) << d << "," << b;
            EXPECT_EQ(w.l().IoOutput[d][b], d == 5 && b >= 2) << d << "," << b;
        }
    // CtLine[0] keeps the raw inputs reply, with its CRLF.
    EXPECT_EQ(w.l().CtLine[0], QStringLiteral("0RIF00000\r\n"));
}

TEST_F(HomeMoveTest, FailedIoReadKeepsTheTables) {
    w.l().IoYomikomiTyu = true;
    w.l().IoInput[2][3] = true;
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "001", "0RO"));
    ReadIoState(*w.link);
    EXPECT_TRUE(w.l().TusinError);
    EXPECT_TRUE(w.l().IoInput[2][3]);
    // On failure, the reading flag and the input tables keep their earlier values.
    EXPECT_TRUE(w.l().IoYomikomiTyu);
    EXPECT_FALSE(w.port->isOpen());
}

TEST_F(HomeMoveTest, WriteOutputStateFlipsRequestedBits) {
    w.l().IoOutputReq[5][3] = true;
    w.l().OutputHenkoAri = true;
    WriteOutputState(*w.link);
    // Request [5][3] is the lowest bit of the last digit, so the outputs go from "000000" to
    // "000001".
    EXPECT_EQ(w.sim().received.back(), QByteArray("0WO000001"));
    EXPECT_EQ(w.sim().state.outputs, QByteArray("000001"));
    EXPECT_FALSE(w.l().IoOutputReq[5][3]);
    EXPECT_FALSE(w.l().OutputHenkoAri);
    EXPECT_FALSE(w.port->isOpen());

    // All four bits of a digit: "F"; the line is always nine characters.
    for (int b = 0; b < 4; ++b) w.l().IoOutputReq[1][b] = true;
    WriteOutputState(*w.link);
    // Only row 1 is requested now. Flipping it over the current "000001" gives "0F0001", showing
    // that the request toggles the present outputs.
    EXPECT_EQ(w.sim().received.back(), QByteArray("0WO0F0001"));
}

TEST_F(HomeMoveTest, WriteOutputStateFailures) {
    w.l().OutputHenkoAri = true;
    w.l().IoOutputReq[0][1] = true;
    w.sim().faults.push_back(SimFault(SimFault::Error, 0, "002"));
    WriteOutputState(*w.link);
    // An error reply keeps the change pending, so it can be sent again.
    EXPECT_TRUE(w.l().OutputHenkoAri);
    EXPECT_TRUE(w.l().IoOutput[0][1]) << "the flip stays";

    // An echo that differs after the three command characters.
    w.msg.clear();
    w.sim().addCommand("0WO", [](sim::CtSim&, const QByteArray&) { return QByteArray("0WO123456"); });
    WriteOutputState(*w.link);
    EXPECT_TRUE(w.l().TusinError);
    ASSERT_EQ(w.msg.shown.size(), 1u);
    EXPECT_EQ(w.msg.lastText(), QStringLiteral("Communication error occurs!\r\nReceiving data is wrong!"));
    // A wrong echo, unlike an error reply, drops the pending change.
    EXPECT_FALSE(w.l().OutputHenkoAri);
}

// A reply whose echo and length pass but that names another position, or
// whose state, output or input digit is not one, fails its helper with
// "Receiving data is wrong!": nothing of it is taken, no lamp or table
// changes, nothing more is sent.
TEST_F(HomeMoveTest, AReplyThatNamesAnotherRecordOrHoldsABadFieldIsRefused) {
    struct Case {
        const char* what;
        SimFault fault;
        int (*run)(ControllerLink&);
        // The failure value differs by helper: -1 for ReadHomeState, 1 for the others.
        int failed;                     // the helper's failure
        std::vector<QByteArray> sent;
        // True only where the move itself was accepted before the output read failed.
        bool homed;                     // HomeDone afterwards
    } cases[] = {
        {"home state not a digit", GarbleFault("0RH", 3, 'X'), ReadHomeState, -1, {"0RH"}, false},
        {"home state neither 1 nor 0", GarbleFault("0RH", 3, '7'), ReadHomeState, -1, {"0RH"}, false},
        {"home return answered as position 1", GarbleFault("0MP000", 5, '1'), HomeReturnMove, 1, {"0MP000"}, false},
        {"home return answered with no position", GarbleFault("0MP000", 4, '#'), HomeReturnMoveNoTimeout, 1,
         {"0MP000"}, false},
        {"home return's outputs garbled", GarbleFault("0RO", 8, 'G'), HomeReturnMove, 1, {"0MP000", "0RO"}, true},
        {"home return's outputs in lower case", GarbleFault("0RO", 4, 'f'), HomeReturnMove, 1, {"0MP000", "0RO"},
         true},
        {"move to 16 answered as 48", GarbleFault("0MP010", 4, '3'),
         [](ControllerLink& l) { return MovePosiNo(l, 16); }, 1, {"0MP010"}, false},
        {"move to 16 answered as 1F", GarbleFault("0MP010", 5, 'F'),
         [](ControllerLink& l) { return MovePosiNo(l, 16); }, 1, {"0MP010"}, false},
        {"inputs garbled", GarbleFault("0RI", 5, 'G'), ReadIoState, 1, {"0RI"}, false},
        {"outputs garbled", GarbleFault("0RO", 4, 'G'), ReadIoState, 1, {"0RI", "0RO"}, false},
        {"outputs in lower case", GarbleFault("0RO", 3, 'c'), ReadIoState, 1, {"0RI", "0RO"}, false},
    };
    for (const Case& c : cases) {
        LinkWorld x;
        Get_ErrorList(x.ctx);
        x.sim().state.homeDone = true;
        x.sim().state.inputs = "80000F";
        // This last digit would clear out1 and light out2 if it were taken, so the lamp checks
        // below prove that nothing of the bad reply was used.
        x.sim().state.outputs = "3F0012";
        x.l().IoInput[1][1] = x.l().IoOutput[2][2] = true;
        // Copies of the tables taken before the call, for comparison afterwards.
        const auto inputs = x.l().IoInput, outputs = x.l().IoOutput;
        x.l().IoYomikomiTyu = true;
        x.display.out1 = true;
        x.display.home = true;
        x.display.kanryo = QStringLiteral("7");
        x.sim().faults.push_back(c.fault);
        EXPECT_EQ(c.run(*x.link), c.failed) << c.what;
        EXPECT_EQ(x.sim().received, c.sent) << c.what;
        EXPECT_TRUE(x.l().TusinError) << c.what;
        ASSERT_EQ(x.msg.shown.size(), 1u) << c.what;
        EXPECT_EQ(x.msg.lastText(), QStringLiteral("Communication error occurs!\r\nReceiving data is wrong!"))
            << c.what;
        EXPECT_EQ(x.ctx.opt.HomeDone, c.homed) << c.what;
        EXPECT_TRUE(x.display.home) << c.what;
        EXPECT_TRUE(x.display.out1) << c.what;
        EXPECT_FALSE(x.display.out2) << c.what;
        EXPECT_EQ(x.display.kanryo, QStringLiteral("7")) << c.what;
        EXPECT_TRUE(x.l().IoInput == inputs) << c.what;
        EXPECT_TRUE(x.l().IoOutput == outputs) << c.what;
        EXPECT_TRUE(x.l().IoYomikomiTyu) << c.what;
        // Every refused reply leaves the port closed.
        EXPECT_FALSE(x.port->isOpen()) << c.what;
    }
}

// A move time-out of 0 or below written into the settings by hand is the
// default: the moves still wait for the controller's answer instead of
// failing at the first tick of the move clock.
TEST(MoveTimeoutSetting, ZeroOrBelowStillLetsMovesRun) {
    for (const char* stored : {"0", "-5"}) {
        LinkWorld w;
        Get_ErrorList(w.ctx);
        w.set(QStringLiteral("MoveTimeout"), QString::fromLatin1(stored));
        SelectWindowLoaded(w.ctx); // where the program reads it
        // Both stored values are replaced by the default 60.
        EXPECT_EQ(w.ctx.opt.MoveTimeout, 60.0f) << stored;
        // Answers that come after the move clock's first tick.
        w.sim().faults.push_back(SimFault(SimFault::Delay, 300, "00B", "0MP000"));
        w.sim().faults.push_back(SimFault(SimFault::Delay, 300, "00B", "0MP002"));
        EXPECT_EQ(HomeReturnMove(*w.link), 0) << stored;
        EXPECT_EQ(MovePosiNo(*w.link, 2), 0) << stored;
        EXPECT_TRUE(w.msg.shown.empty()) << stored << ": " << w.msg.lastText().toStdString();
        // The home return reads the outputs after its move; MovePosiNo sends only its move.
        EXPECT_EQ(w.sim().received, (std::vector<QByteArray>{"0MP000", "0RO", "0MP002"}));
    }
}
