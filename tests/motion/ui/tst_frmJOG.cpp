// The teaching windows opened by the main window's command: jog with the
// mouse, take the position in and adopt the list into the main grid.
#include "mainwin/PositionEditor.h"
#include "motion/ui/frmJOG.h"
#include "testsupport/InputEvents.h"
#include "testsupport/MotionWorld.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace rer;
using namespace rer::test;

namespace {
// Converts from UTF-8, so the Japanese captions and messages compare equal to what the windows
// show.
QString S(const char* s) { return QString::fromUtf8(s); }
// Takes a 1-based row as the grid shows it, so row 5 is model row 4. Scrolls first, so the clicked
// centre of its first cell lies inside the viewport.
void ClickRow(QTableView* v, int row) {
    const QModelIndex idx = v->model()->index(row - 1, 0);
    v->scrollTo(idx);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(idx).center());
}
// The simulated controller homed, with a stroke of 5000 pulses on each axis.
void HomedWithStroke(MotionWorld& x) {
    // Sets the simulated controller to homed. Each parameter block gets six characters at offset
    // 14 replaced by hex 1388, which is 5000.
    x.sim().state.homeDone = true;
    for (char b : {'0', '4'}) x.sim().state.paramBlocks[b].replace(14, 6, "001388");
}
// Closes the teaching window as it goes out of scope, also when a
// comparison failed, without adopting the list.
struct CloseWithoutAdopting {
    // Holds references only; the destructor runs when the modal callback returns, also after a
    // failed QCOMPARE has returned from it early.
    frmJOG& d;
    MotionWorld& x;
    ~CloseWithoutAdopting() {
        // Answers No to the adopt question that the close asks, so the main grid keeps its data.
        x.t.msg.script = {MsgAnswer::No};
        d.close();
    }
};
} // namespace

class tst_frmJOG : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs as a two-axis controller with English text (ctType 1, language 2).
    void twoAxisJogTakeInAndAdopt() {
        MotionWorld x(1, 2, false);
        x.sim().state.homeDone = true;
        x.sim().state.axisPos = {1234, 0};
        x.sim().state.paramBlocks['0'].replace(14, 6, "001388");
        x.sim().state.paramBlocks['4'].replace(14, 6, "001388");
        PositionGrid& g = x.ctx().grid.of(Product::TwoAxis);
        // The list in the window must start with this value in its row 5, column 1, as checked in
        // the callback.
        g.setText(5, 4, S("    500"));
        bool ran = false;
        WhenModalOpens<frmJOG>([&](frmJOG& d) {
            ran = true;
            QCOMPARE(d.objectName(), S("frmJOG"));
            QCOMPARE(d.windowTitle(), S("Teaching"));
            QCOMPARE(d.cmdJOG(3)->text(), S("Axis2 -"));
            QCOMPARE(d.lblGenzaitiHyoji()->text(), S("Present Position(PLS)"));
            QCOMPARE(d.teach().list().text(5, 1), S("    500"));
            // While the teaching window is open, line editing of the main grid is disabled.
            QVERIFY(!x.w->button(S("cmdInsertLine"))->isEnabled());
            QVERIFY(!d.cmdJOG(0)->isEnabled());
            QVERIFY(d.TimerBosoKansi()->isActive());
            // Starting enables the jog buttons and reads the position once, so the label shows
            // 1234.
            QTest::mouseClick(d.cmdJOGST(), Qt::LeftButton);
            QVERIFY(d.cmdJOG(0)->isEnabled());
            QCOMPARE(d.lblPosi(0)->text(), S("1234"));
            // Hold "Axis1 +" and let go: jog, stop, read.
            x.sim().received.clear();
            QTest::mousePress(d.cmdJOG(0), Qt::LeftButton);
            QTest::mouseRelease(d.cmdJOG(0), Qt::LeftButton);
            // Press and release produce exactly these requests: a read, the jog command, the stop,
            // then a read.
            QCOMPARE(x.sim().received, (std::vector<QByteArray>{"0RC", "0JR1100", "0SP", "0RC"}));
            // The simulator moved the axis 100 pulses during the jog, so 1234 becomes 1334.
            QCOMPARE(d.lblPosi(0)->text(), S("1334"));
            // Teach row 5, axis 1 only.
            ClickRow(d.flgdJOGPosi(), 5);
            QCOMPARE(d.lblPosiNo()->text(), S("5"));
            // Only axis 1 is ticked, so the write fills column 1 of row 5 and leaves the other
            // axis alone.
            d.CheckAxisEnable(0)->setChecked(true);
            QTest::mouseClick(d.cmdJOGWrite(), Qt::LeftButton);
            QCOMPARE(d.teach().list().text(5, 1), S("   1334"));
            // Yes to the adopt question copies the list into the main grid on Complete.
            x.t.msg.script = {MsgAnswer::Yes};
            QTest::mouseClick(d.cmdJOGend(), Qt::LeftButton);
        });
        x.w->button(S("cmdJogTeach"))->click();
        QVERIFY(ran);
        QCOMPARE(g.text(5, 4), S("   1334"));
        // The adopted data marks the grid as changed.
        QCOMPARE(g.Tag, kDataChange);
        // The view model is 0-based, so index (4, 3) is grid row 5, column 4.
        QCOMPARE(x.w->grid(Product::TwoAxis)->model()->index(4, 3).data().toString(), S("   1334"));
        QVERIFY(!x.w->button(S("cmdInsertLine"))->isEnabled());
        QVERIFY(!x.w->button(S("cmdDeleteLine"))->isEnabled());
        // Closing the window closes the port again.
        QVERIFY(!x.port.isOpen());
        // The adopt question is the only box shown.
        QCOMPARE(x.t.msg.shown.size(), size_t(1));
    }

    void oneAxisJapaneseInchAndCancelThenNo() {
        MotionWorld x(2, 1, true);
        x.sim().state.homeDone = true;
        x.sim().state.paramBlocks['0'].replace(14, 6, "001388");
        PositionGrid& g = x.ctx().grid.of(Product::OneAxis);
        const auto before = g.snapshot();
        bool ran = false;
        // With a one-axis controller, only the first axis's two buttons and label exist; the other
        // accessors return null, and there are no axis check boxes.
        WhenModalOpens<frmJOG>([&](frmJOG& d) {
            ran = true;
            QCOMPARE(d.objectName(), S("frmW3kJOG"));
            QCOMPARE(d.windowTitle(), S("ﾃｨｰﾁﾝｸﾞ"));
            QCOMPARE(d.optJOG(2)->text(), S("ﾊﾟﾙｽ送り\u300010ﾊﾟﾙｽ"));
            QCOMPARE(d.cmdJOG(0)->text(), S("１軸 前進"));
            QVERIFY(!d.cmdJOG(2));
            QVERIFY(!d.lblPosi(1));
            QVERIFY(!d.CheckAxisEnable(0));
            QCOMPARE(d.lblGenzaitiHyoji()->text(), S("現在値(mm)"));
            QTest::mouseClick(d.cmdJOGST(), Qt::LeftButton);
            d.optJOG(3)->setChecked(true);
            QTest::mouseClick(d.cmdJOG(0), Qt::LeftButton);
            // The fourth step option gives one move of 100 pulses.
            QCOMPARE(x.sim().state.axisPos[0], 100);
            QCOMPARE(d.lblPosi(0)->text(), S("  1.500")); // 100 pulses of 6 mm / 400
            // With no axis check box, the write takes the position as it stands into row 1.
            QTest::mouseClick(d.cmdJOGWrite(), Qt::LeftButton);
            QCOMPARE(d.teach().list().text(1, 1), S("  1.500"));
            // The first close gets Cancel and keeps the window open; the second close gets No and
            // discards the taught list.
            x.t.msg.script = {MsgAnswer::Cancel, MsgAnswer::No};
            d.close();
            QVERIFY(d.isVisible());
            QCOMPARE(x.t.msg.shown.back().text, S("ﾃｨｰﾁﾝｸﾞしたﾃﾞｰﾀをﾒｲﾝ画面のﾃﾞｰﾀに反映しますか？"));
            d.close();
        });
        x.w->menuItem(S("mnuTeaching"))->trigger();
        QVERIFY(ran);
        // Both close attempts asked the same question, hence two boxes.
        QCOMPARE(x.t.msg.shown.size(), size_t(2));
        QVERIFY(g.snapshot() == before);
        // Nothing was adopted, so the grid is unchanged and not marked as changed.
        QVERIFY(g.Tag.isEmpty());
    }

    // A held jog reads the position before its command and after its stop,
    // and nothing while it runs: a controller that answers no read while it
    // jogs still gets the stop. "Complete" stays on and stops the jog first.
    void aHeldJogReadsThePositionBeforeAndAfter_data() {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<int>("language");
        QTest::newRow("two-axis English") << 1 << 2;
        QTest::newRow("one-axis Japanese") << 2 << 1;
    }
    void aHeldJogReadsThePositionBeforeAndAfter() {
        QFETCH(int, ctType);
        QFETCH(int, language);
        MotionWorld x(ctType, language, false);
        HomedWithStroke(x);
        x.sim().state.axisPos = {1000, 0};
        bool ran = false;
        const std::vector<QByteArray> press{"0RC", "0JR1100"}, release{"0RC", "0JR1100", "0SP", "0RC"};
        WhenModalOpens<frmJOG>([&](frmJOG& d) {
            ran = true;
            CloseWithoutAdopting closer{d, x};
            QTest::mouseClick(d.cmdJOGST(), Qt::LeftButton);
            QCOMPARE(d.lblPosi(0)->text(), S("1000"));
            x.sim().received.clear();
            QTest::mousePress(d.cmdJOG(0), Qt::LeftButton);
            // Holds for 700 ms; the request log must still show only the read and the jog command,
            // with no reads while the axis moves.
            QTest::qWait(700);
            QCOMPARE(x.sim().received, press);
            QVERIFY(x.sim().state.jogging[0] != 0);
            QVERIFY(d.cmdJOGend()->isEnabled());
            QTest::mouseRelease(d.cmdJOG(0), Qt::LeftButton);
            QCOMPARE(x.sim().received, release);
            // The read after the stop shows wherever the simulator ended, not a fixed value.
            QCOMPARE(d.lblPosi(0)->text(), QString::number(x.sim().state.axisPos[0]));
            QCOMPARE(x.sim().state.jogging[0], 0);

            // Held again, then Complete: the jog stops before the window goes.
            x.sim().received.clear();
            QTest::mousePress(d.cmdJOG(0), Qt::LeftButton);
            QCOMPARE(x.sim().received, press);
            QVERIFY(d.cmdJOGend()->isEnabled());
            // Complete while still pressed must send the stop as the third request before the
            // window hides.
            QTest::mouseClick(d.cmdJOGend(), Qt::LeftButton);
            QVERIFY(!d.isVisible());
            QCOMPARE(x.sim().received.at(2), QByteArray("0SP"));
            QCOMPARE(x.sim().state.jogging[0], 0);
        });
        x.w->button(S("cmdJogTeach"))->click();
        QVERIFY(ran);
    }

    // Once started, Tab goes down the window as it is laid out, the list at
    // its right last.
    void tabFollowsTheLayout_data() {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<QStringList>("ring");
        QTest::newRow("two-axis") << 1
                                  << QStringList{S("optJOG0"), S("cmdJOG0"), S("cmdJOG1"), S("cmdJOG2"),
                                                 S("cmdJOG3"), S("CheckAxisEnable0"), S("CheckAxisEnable1"),
                                                 S("cmdJOGWrite"), S("cmdJOGend"), S("flgdJOGPosi")};
        QTest::newRow("one-axis") << 2
                                  << QStringList{S("optJOG0"), S("cmdJOG0"), S("cmdJOG1"), S("cmdJOGWrite"),
                                                 S("cmdJOGend"), S("flgdJOGPosi")};
    }
    void tabFollowsTheLayout() {
        QFETCH(int, ctType);
        QFETCH(QStringList, ring);
        MotionWorld x(ctType, 2, false);
        HomedWithStroke(x);
        QStringList tabbed;
        WhenModalOpens<frmJOG>([&](frmJOG& d) {
            // Ensures the window closes without adopting, even when no ring was recorded.
            CloseWithoutAdopting closer{d, x};
            QTest::mouseClick(d.cmdJOGST(), Qt::LeftButton);
            d.optJOG(0)->setFocus(Qt::TabFocusReason);
            // Records the ring only if focus really landed on the first option. Otherwise `tabbed`
            // stays empty and the comparison below fails, rather than walking from the wrong
            // widget.
            if (QApplication::focusWidget() == d.optJOG(0)) tabbed = TabRing(d.optJOG(0));
        });
        x.w->button(S("cmdJogTeach"))->click();
        QCOMPARE(tabbed, ring);
    }

    // The millimetre read-out rounds the decimal value, as the grid does:
    // 1 pulse at lead 3 and 400 pulses per revolution is 0.0075 mm.
    void millimetreReadOutRoundsAsTheGrid_data() {
        QTest::addColumn<int>("ctType");
        QTest::newRow("two-axis") << 1;
        QTest::newRow("one-axis") << 2;
    }
    void millimetreReadOutRoundsAsTheGrid() {
        QFETCH(int, ctType);
        MotionWorld x(ctType, 2, true);
        const Product p = ctType == 1 ? Product::TwoAxis : Product::OneAxis;
        // Lead 3 with 400 pulses per revolution gives 0.0075 mm per pulse.
        for (AxisActuator& a : x.ctx().dev.axes(p)) a.Lead = 3;
        HomedWithStroke(x);
        // Axis 1 at 1 pulse is 0.0075 mm and axis 2 at 3 pulses is 0.0225 mm; both end in a 5 at
        // the fourth decimal to test rounding.
        x.sim().state.axisPos = {1, 3};
        bool ran = false;
        WhenModalOpens<frmJOG>([&](frmJOG& d) {
            ran = true;
            CloseWithoutAdopting closer{d, x};
            QTest::mouseClick(d.cmdJOGST(), Qt::LeftButton);
            // 0.0075 rounds up to 0.008 at three decimals.
            QCOMPARE(d.lblPosi(0)->text(), S("  0.008"));
            if (p == Product::TwoAxis) QCOMPARE(d.lblPosi(1)->text(), S("  0.023")); // 0.0225 mm
            ClickRow(d.flgdJOGPosi(), 5);
            // Only the two-axis window has check boxes; the one-axis write needs none.
            if (p == Product::TwoAxis) d.CheckAxisEnable(0)->setChecked(true);
            QTest::mouseClick(d.cmdJOGWrite(), Qt::LeftButton);
            // The taught value keeps the same rounded text as the read-out.
            QCOMPARE(d.teach().list().text(5, 1), S("  0.008"));
        });
        x.w->button(S("cmdJogTeach"))->click();
        QVERIFY(ran);
    }
};

QTEST_MAIN(tst_frmJOG)
#include "tst_frmJOG.moc"
