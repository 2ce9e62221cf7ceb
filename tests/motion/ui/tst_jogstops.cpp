// A held jog always stops: the teaching window over the simulated controller
// on a pseudo-terminal, through the real serial port. Whatever ends the
// window while a jog command went out (its close box, Escape, Complete, its
// end with the program) sends the stop before the window goes, also when
// the close ended the wait for the jog command's answer; a release at any
// moment stops the axis within about a second.
#include "motion/ui/frmJOG.h"
#include "testsupport/PtyWindowWorld.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <memory>

using namespace rer;
using namespace rer::test;
using rer::sim::CtSim;
using rer::sim::SimFault;

namespace {

enum class Way { CloseBox, Escape, Complete };
const char* const kWays[] = {"close box", "Escape", "Complete"};
enum class JogAnswer { OnTime, Late, Lost };
const char* const kAnswers[] = {"on time", "400 ms late", "lost"};

void EndWindow(frmJOG& d, Way way) {
    switch (way) {
    case Way::CloseBox: d.close(); break;
    case Way::Escape: QTest::keyClick(&d, Qt::Key_Escape); break;
    case Way::Complete: QTest::mouseClick(d.cmdJOGend(), Qt::LeftButton); break;
    }
}

int Jogging(PtyWindowWorld& x) {
    const std::array<int, 2> j = x.pty.withSim([](CtSim& s) { return s.state.jogging; });
    return j[0] != 0 || j[1] != 0;
}

// The index of the first request with the prefix at or after from; -1 when none.
int IndexOf(const std::vector<QByteArray>& lines, const char* prefix, int from = 0) {
    for (int i = from; i < int(lines.size()); ++i)
        if (lines[size_t(i)].startsWith(prefix)) return i;
    return -1;
}

qint64 SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A teaching window, started.
std::unique_ptr<frmJOG> StartedWindow(PtyWindowWorld& x, int ctType) {
    auto d = std::make_unique<frmJOG>(x.t.ctx, ctType == 1 ? Product::TwoAxis : Product::OneAxis, x.w.get());
    d->show();
    QTest::mouseClick(d->cmdJOGST(), Qt::LeftButton);
    if (!d->cmdJOG(0)->isEnabled()) return nullptr;
    return d;
}

} // namespace

class JogStops : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each way of ending the window during a held jog, with the jog
    // command's answer on time, late and lost: the stop goes out before the
    // window goes, and the controller's axis stands.
    void endingTheWindowStopsTheJog_data() {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("answer");
        for (int ct : {1, 2})
            for (int w = 0; w < 3; ++w)
                for (int a = 0; a < 3; ++a)
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, answer %3")
                                                 .arg(QLatin1String(ct == 1 ? "two-axis" : "one-axis"),
                                                      QLatin1String(kWays[w]), QLatin1String(kAnswers[a]))))
                        << ct << w << a;
    }
    void endingTheWindowStopsTheJog() {
        QFETCH(int, ctType);
        QFETCH(int, way);
        QFETCH(int, answer);
        PtyWindowWorld x(ctType);
        QVERIFY(x.started);
        std::unique_ptr<frmJOG> d = StartedWindow(x, ctType);
        QVERIFY(d);
        x.pty.withSim([](CtSim& s) { s.received.clear(); });
        if (JogAnswer(answer) == JogAnswer::Late) x.fault(SimFault(SimFault::Delay, 400, "00B", "0JR"));
        if (JogAnswer(answer) == JogAnswer::Lost) x.fault(SimFault(SimFault::Drop, 0, "00B", "0JR"));

        // The stop has gone out by the time the window is gone.
        int stopsWhenGone = -1;
        connect(d.get(), &QDialog::finished, this, [&] { stopsWhenGone = x.count("0SP"); });
        // On time: ended while the axis jogs; otherwise while the jog
        // command's answer is awaited.
        std::unique_ptr<When> during;
        if (JogAnswer(answer) != JogAnswer::OnTime)
            during = std::make_unique<When>([&] { return x.count("0JR") == 1; },
                                            [&] { QTimer::singleShot(50, [&] { EndWindow(*d, Way(way)); }); });
        QTest::mousePress(d->cmdJOG(0), Qt::LeftButton);
        if (JogAnswer(answer) == JogAnswer::OnTime) {
            QTRY_VERIFY(Jogging(x));
            EndWindow(*d, Way(way));
        } else {
            QVERIFY(during->done);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), 3000);
        QCOMPARE(stopsWhenGone, 1);
        const std::vector<QByteArray> lines = x.received();
        QVERIFY(IndexOf(lines, "0SP") > IndexOf(lines, "0JR"));
        QTRY_VERIFY(!Jogging(x));
        QVERIFY2(!x.anyMessageContains("timeout"), qPrintable(x.t.msg.lastText()));
        QVERIFY(!x.t.ctx.link.ct->busy());
    }

    // The window gone without a close (its owner destroyed at the end of the
    // program) while the axis jogs: the stop goes out all the same.
    void aWindowDestroyedWhileJoggingStopsTheAxis_data() {
        QTest::addColumn<int>("ctType");
        QTest::newRow("two-axis") << 1;
        QTest::newRow("one-axis") << 2;
    }
    void aWindowDestroyedWhileJoggingStopsTheAxis() {
        QFETCH(int, ctType);
        PtyWindowWorld x(ctType);
        QVERIFY(x.started);
        std::unique_ptr<frmJOG> d = StartedWindow(x, ctType);
        QVERIFY(d);
        QTest::mousePress(d->cmdJOG(0), Qt::LeftButton);
        QTRY_VERIFY(Jogging(x));
        d.reset();
        QTRY_COMPARE(x.count("0SP"), 1);
        QTRY_VERIFY(!Jogging(x));
    }

    // On a line paced at 9600 baud, the window ended at random moments of a
    // held jog, by each way in turn: every time the axis stops.
    void endedAtRandomMomentsOnAPacedLine() {
        for (int ct : {1, 2}) {
            PtyWindowWorld x(ct);
            QVERIFY(x.started);
            x.pty.setPaced(true);
            QRandomGenerator random(20261211u + uint(ct));
            for (int i = 0; i < 50; ++i) {
                std::unique_ptr<frmJOG> d = StartedWindow(x, ct);
                QVERIFY2(d, qPrintable(x.t.msg.lastText()));
                x.pty.withSim([](CtSim& s) { s.received.clear(); });
                const Way way = Way(i % 3);
                const int at = int(random.bounded(120));
                QTimer::singleShot(at, this, [&] { EndWindow(*d, way); });
                QTest::mousePress(d->cmdJOG(0), Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), 5000);
                const std::vector<QByteArray> lines = x.received();
                const QString what = QStringLiteral("%1 after %2 ms, %3: ")
                                         .arg(QLatin1String(kWays[int(way)]))
                                         .arg(at)
                                         .arg(QLatin1String(ct == 1 ? "two-axis" : "one-axis"));
                // A jog command that went out is followed by a stop.
                if (IndexOf(lines, "0JR") >= 0)
                    QVERIFY2(IndexOf(lines, "0SP", IndexOf(lines, "0JR")) >= 0, qPrintable(what + x.t.msg.lastText()));
                QTRY_VERIFY2(!Jogging(x), qPrintable(what));
                QVERIFY2(!x.failureShown(), qPrintable(what + x.t.msg.lastText()));
                d.reset();
            }
        }
    }

    // A release at any moment of a held jog, with the jog command's answer
    // on time or late: the stop follows within about a second.
    // A controller that answers no read while it jogs gets its stop all the
    // same: nothing goes out between the jog command and the stop.
    void aReleaseAtAnyMomentStopsTheJog_data() {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<bool>("late");
        QTest::addColumn<bool>("quietWhileJogging");
        QTest::newRow("two-axis") << 1 << false << false;
        QTest::newRow("two-axis, the jog command's answer late") << 1 << true << false;
        QTest::newRow("two-axis, no read answered while it jogs") << 1 << false << true;
        QTest::newRow("one-axis") << 2 << false << false;
        QTest::newRow("one-axis, the jog command's answer late") << 2 << true << false;
        QTest::newRow("one-axis, no read answered while it jogs") << 2 << false << true;
    }
    void aReleaseAtAnyMomentStopsTheJog() {
        QFETCH(int, ctType);
        QFETCH(bool, late);
        QFETCH(bool, quietWhileJogging);
        PtyWindowWorld x(ctType);
        QVERIFY(x.started);
        x.pty.setPaced(true);
        std::unique_ptr<frmJOG> d = StartedWindow(x, ctType);
        QVERIFY(d);
        if (quietWhileJogging)
            x.pty.withSim([](CtSim& s) {
                s.addCommand("0RC", [](CtSim& c, const QByteArray&) -> QByteArray {
                    if (c.state.jogging[0] != 0 || c.state.jogging[1] != 0) return {};
                    const auto hex = [](int v) { return QByteArray::number(v, 16).toUpper().rightJustified(5, '0'); };
                    return "0RC" + hex(c.state.axisPos[0]) + hex(c.state.axisPos[1]);
                });
            });
        QRandomGenerator random(4242u + uint(ctType) + (late ? 10u : 0u));
        for (int i = 0; i < 12; ++i) {
            x.pty.withSim([](CtSim& s) { s.received.clear(); });
            if (late) x.fault(SimFault(SimFault::Delay, 400, "00B", "0JR"));
            const int at = int(random.bounded(late ? 500 : quietWhileJogging ? 800 : 150));
            qint64 releasedAt = 0;
            QTimer::singleShot(at, this, [&] {
                releasedAt = SteadyMs();
                QTest::mouseRelease(d->cmdJOG(0), Qt::LeftButton);
            });
            QTest::mousePress(d->cmdJOG(0), Qt::LeftButton);
            QTRY_VERIFY(releasedAt != 0);
            // Ready for the next press once the stop's read is done.
            QTRY_VERIFY(!d->teach().running());
            const auto [lines, times] =
                x.pty.withSim([](CtSim& s) { return std::make_pair(s.received, s.receivedAtMs); });
            // Released while the position was read before it: no jog
            // command, and nothing to stop.
            if (IndexOf(lines, "0JR") < 0) {
                QCOMPARE(x.count("0SP"), 0);
                QVERIFY(!Jogging(x));
                QVERIFY2(!x.failureShown(), qPrintable(x.t.msg.lastText()));
                continue;
            }
            QCOMPARE(x.count("0SP"), 1);
            const int sp = IndexOf(lines, "0SP");
            QVERIFY(sp >= 0 && size_t(sp) < times.size());
            const qint64 after = times[size_t(sp)] - releasedAt;
            QVERIFY2(after < (late ? 1500 : 1200), qPrintable(QStringLiteral("released after %1 ms, stopped %2 ms later")
                                                                  .arg(at)
                                                                  .arg(after)));
            QTRY_VERIFY(!Jogging(x));
            QVERIFY2(!x.failureShown(), qPrintable(x.t.msg.lastText()));
        }
        d->close();
    }

    // The stop's own answer lost, after a jog command answered on time and
    // after one whose answer came late (the release ended its wait): the
    // user is told of the stop's time-out, once; as the box is answered the
    // stop is tried again and, answered, the position is read once the line
    // is clean. Nothing else goes out (no link check driven by the jog
    // command's late answer).
    void aStopWhoseAnswerIsLost_data() {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<bool>("late");
        for (int ct : {1, 2})
            for (bool late : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, the jog command's answer %2")
                                             .arg(QLatin1String(ct == 1 ? "two-axis" : "one-axis"),
                                                  QLatin1String(late ? "late" : "on time"))))
                    << ct << late;
    }
    void aStopWhoseAnswerIsLost() {
        QFETCH(int, ctType);
        QFETCH(bool, late);
        PtyWindowWorld x(ctType);
        QVERIFY(x.started);
        std::unique_ptr<frmJOG> d = StartedWindow(x, ctType);
        QVERIFY(d);
        x.pty.withSim([](CtSim& s) { s.received.clear(); });
        x.t.msg.clear();
        if (late) x.fault(SimFault(SimFault::Delay, 400, "00B", "0JR"));
        x.fault(SimFault(SimFault::Drop, 0, "00B", "0SP"));
        std::unique_ptr<When> release;
        if (late)
            release = std::make_unique<When>([&] { return x.count("0JR") == 1; },
                                             [&] { QTest::mouseRelease(d->cmdJOG(0), Qt::LeftButton); });
        QTest::mousePress(d->cmdJOG(0), Qt::LeftButton);
        if (!late) {
            QTRY_VERIFY(Jogging(x));
            QTest::mouseRelease(d->cmdJOG(0), Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!d->teach().running() && !x.t.msg.shown.empty(), 8000);
        QCOMPARE(x.t.msg.shown.size(), size_t(1));
        QVERIFY2(x.t.msg.lastText().startsWith(QStringLiteral("Communication timeout error!")),
                 qPrintable(x.t.msg.lastText()));
        // The stop is tried again as the box is answered, and its answer
        // taken when it comes; the read follows once the line is clean: the
        // first stop's answer could still come.
        QTRY_COMPARE_WITH_TIMEOUT(x.received(), (std::vector<QByteArray>{"0RC", "0JR1100", "0SP", "0SP", "0RH", "0RC"}),
                                  3000);
        QTRY_VERIFY(!d->teach().running());
        QVERIFY(!Jogging(x));
        const int at = x.pty.withSim([](CtSim& s) { return s.state.axisPos[0]; });
        QCOMPARE(d->lblPosi(0)->text(), QString::number(at));
        QCOMPARE(x.t.msg.shown.size(), size_t(1));
        d->close();
    }
};

QTEST_MAIN(JogStops)
#include "tst_jogstops.moc"
