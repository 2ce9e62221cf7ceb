// A held jog stops as a hand lets it go, whatever box, fault or pulled cable
// meets it: the teaching window on a real X server with a window manager
// (tests/screen/on-xvfb), the jog button pressed and released through the
// window system (xdotool), the boxes real boxes that take the mouse, the
// controller simulated on a pseudo-terminal behind the real serial port.
//
// Each fault of the jog command's exchange or of the read before it meets
// the release before its box, while its box stands, and after its box was
// answered with the button still held: the stop has gone out within about
// a second of the failure or the release, whichever came first, and before
// any box; the controller's axis stands; after a failed read no jog command
// goes out at all.
#include "motion/ui/frmJOG.h"
#include "platform/ui/QtMessageBoxes.h"
#include "testsupport/PtyWindowWorld.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <memory>

using namespace rer;
using namespace rer::test;
using rer::sim::CtSim;
using rer::sim::SimFault;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

qint64 SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs xdotool: the user's hand on the mouse.
bool Xdotool(const QStringList& args) {
    QProcess p;
    p.start(S("xdotool"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool Jogging(PtyWindowWorld& x) {
    const std::array<int, 2> j = x.pty.withSim([](CtSim& s) { return s.state.jogging; });
    return j[0] != 0 || j[1] != 0;
}

// The index of the first request with the prefix at or after from; -1 when none.
int IndexOf(const std::vector<QByteArray>& lines, const char* prefix, int from = 0) {
    for (int i = std::max(from, 0); i < int(lines.size()); ++i)
        if (lines[size_t(i)].startsWith(prefix)) return i;
    return -1;
}

// The message box that is up and shown on the screen, if any.
QMessageBox* BoxUp() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() && box->windowHandle() && box->windowHandle()->isExposed() ? box : nullptr;
}

// The teaching window of the product, started, with the pointer resting on
// its "Axis1 +" button.
std::unique_ptr<frmJOG> StartedWindow(PtyWindowWorld& x, int ctType) {
    auto d = std::make_unique<frmJOG>(x.t.ctx, ctType == 1 ? Product::TwoAxis : Product::OneAxis, x.w.get());
    d->show();
    if (!QTest::qWaitForWindowExposed(d.get(), 5000)) return nullptr;
    d->activateWindow();
    if (!QTest::qWaitForWindowActive(d.get(), 5000)) return nullptr;
    QTest::mouseClick(d->cmdJOGST(), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return d->cmdJOG(0)->isEnabled(); }, 5000)) return nullptr;
    QPushButton* b = d->cmdJOG(0);
    const QPoint at = b->mapToGlobal(b->rect().center());
    // (No --sync: it waits for a movement, and the pointer may already be
    // there.)
    if (!Xdotool({S("mousemove"), QString::number(at.x()), QString::number(at.y())})) return nullptr;
    if (!QTest::qWaitFor([b] { return QApplication::widgetAt(QCursor::pos()) == b; }, 5000)) return nullptr;
    return d;
}

enum class Release { BeforeTheBox, WhileTheBoxStands, AfterTheBox };
const char* const kReleases[] = {"released before the box", "released while the box stands",
                                 "released after the box"};

// The hand on the mouse and on the boxes, acting from inside whatever event
// loop runs (the press's waits, a box's own loop): it lets the button go at
// its moment and answers every box, noting what the controller had been
// sent when each box came up.
class Hand : public QObject {
public:
    Hand(PtyWindowWorld& x, Release when, const char* trigger) : x_(x), when_(when), trigger_(trigger) {
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start(5);
    }
    void press() { ok_ = Xdotool({S("mousedown"), S("1")}) && ok_; }

    bool ok() const { return ok_; }
    bool released() const { return releasedAt_ != 0; }
    qint64 releasedAt() const { return releasedAt_; }
    // Each box: what had been sent when it came up, and its text.
    std::vector<std::vector<QByteArray>> sentAtBox;
    QStringList boxTexts;
    // Qt saw the release while the box stood (the box took it).
    bool releaseSeenUnderBox = false;

private:
    void release() {
        releasedAt_ = SteadyMs();
        ok_ = Xdotool({S("mouseup"), S("1")}) && ok_;
    }
    void answer(QMessageBox* box) {
        box->setProperty("answered", true);
        box->button(QMessageBox::Ok)->click();
    }
    void tick() {
        QMessageBox* box = BoxUp();
        if (box && !box->property("noted").toBool()) {
            box->setProperty("noted", true);
            sentAtBox.push_back(x_.received());
            boxTexts << box->text();
        }
        if (box && box->property("answered").toBool()) return;
        if (!released()) {
            switch (when_) {
            case Release::BeforeTheBox:
                if (x_.count(trigger_) > 0) release();
                break;
            case Release::WhileTheBoxStands:
                if (box) release();
                break;
            case Release::AfterTheBox:
                if (box) answer(box);
                else if (!sentAtBox.empty() && !QApplication::activeModalWidget()) release();
                break;
            }
            return;
        }
        if (!box) return;
        // A box up when the hand let go: it waits until the program has seen
        // the release (the box took it), then answers.
        if (when_ == Release::WhileTheBoxStands && !releaseSeenUnderBox) {
            QGuiApplication::sync();
            if (QGuiApplication::mouseButtons().testFlag(Qt::LeftButton)) return;
            releaseSeenUnderBox = true;
        }
        answer(box);
    }

    PtyWindowWorld& x_;
    Release when_;
    const char* trigger_;
    QTimer timer_;
    qint64 releasedAt_ = 0;
    bool ok_ = true;
};

// What fails: the jog command's answer, or the read before it.
struct Failure {
    const char* what;
    SimFault::Kind kind;
    const char* request;
};

} // namespace

class tst_jogrelease : public QObject {
    Q_OBJECT

    void rows() {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<int>("release");
        for (int ct : {1, 2})
            for (int r = 0; r < 3; ++r)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(S(ct == 1 ? "two-axis" : "one-axis"),
                                                                       S(kReleases[r]))))
                    << ct << r;
    }

    void failureMeetsTheRelease(const Failure& f) {
        QFETCH(int, ctType);
        QFETCH(int, release);
        PtyWindowWorld x(ctType);
        QVERIFY(x.started);
        std::unique_ptr<frmJOG> d = StartedWindow(x, ctType);
        QVERIFY2(d, "the teaching window did not start with the pointer on its button");
        QtMessageBoxes boxes;
        x.t.msg.putUp(&boxes);
        x.t.msg.clear();
        x.pty.withSim([](CtSim& s) { s.received.clear(); });
        const bool jogFails = QByteArray(f.request) == "0JR";
        const Release when = Release(release);
        // Released before the box: the faulty answer comes after the hand
        // has let go.
        const int delay = when == Release::BeforeTheBox ? 300 : 0;
        x.fault(SimFault(f.kind, delay, "00B", f.request));

        Hand hand(x, when, f.request);
        hand.press();
        QVERIFY(QTest::qWaitFor(
            [&] { return hand.released() && !QApplication::activeModalWidget() && !d->teach().running(); }, 20000));
        QVERIFY(hand.ok());
        if (when == Release::WhileTheBoxStands) {
            QVERIFY2(!hand.sentAtBox.empty(), "no box came up");
            QVERIFY2(hand.releaseSeenUnderBox, "the release under the box never reached the program");
        }
        // The program has taken in what the release and the boxes left.
        QTest::qWait(0);
        QVERIFY(QTest::qWaitFor([&] { return !d->teach().running(); }, 10000));

        const auto [lines, received, replied] = x.pty.withSim(
            [](CtSim& s) { return std::make_tuple(s.received, s.receivedAtMs, s.repliedAtMs); });
        const QString traffic = [&] {
            QStringList l;
            for (const QByteArray& b : lines) l << QString::fromLatin1(b);
            return l.join(QLatin1Char(' ')) + S(" | ") + x.t.msg.lastText();
        }();
        const int jr = IndexOf(lines, "0JR");
        if (!jogFails) {
            // The read before the jog failed: no jog command at all.
            QVERIFY2(jr < 0, qPrintable(traffic));
            QVERIFY2(IndexOf(lines, "0SP") < 0, qPrintable(traffic));
        } else {
            QVERIFY2(jr >= 0, qPrintable(traffic));
            const int sp = IndexOf(lines, "0SP", jr);
            QVERIFY2(sp > jr, qPrintable(traffic));
            // The stop follows the failure or the release, whichever came
            // first, within about a second.
            const qint64 failedAt = f.kind == SimFault::Drop ? received[size_t(jr)] + 5000
                                    : replied[size_t(jr)] > 0 ? replied[size_t(jr)]
                                                              : received[size_t(jr)];
            const qint64 from = std::min(hand.releasedAt(), failedAt);
            const qint64 after = received[size_t(sp)] - from;
            QVERIFY2(after < 1500, qPrintable(QStringLiteral("stopped %1 ms after the failure or the release: %2")
                                                  .arg(after)
                                                  .arg(traffic)));
            // Every box came up after the stop had gone out.
            for (const std::vector<QByteArray>& sent : hand.sentAtBox)
                QVERIFY2(IndexOf(sent, "0SP", jr) > jr, qPrintable(traffic));
            // Let go while the answer was lost: the wait ended there, and no
            // time-out was told.
            if (f.kind == SimFault::Drop && when == Release::BeforeTheBox)
                QVERIFY2(x.t.msg.shown.empty(), qPrintable(traffic));
        }
        QVERIFY2(!Jogging(x), qPrintable(traffic));
        // Nothing went on jogging afterwards either.
        QVERIFY(QTest::qWaitFor([&] { return !d->teach().running(); }, 1000));
        QVERIFY2(!Jogging(x), qPrintable(traffic));
        x.t.msg.putUp(nullptr);
        d->close();
    }

private Q_SLOTS:
    void theJogCommandsAnswerGarbled_data() { rows(); }
    void theJogCommandsAnswerGarbled() { failureMeetsTheRelease({"garbled", SimFault::Corrupt, "0JR"}); }
    void theJogCommandsAnswerOneShort_data() { rows(); }
    void theJogCommandsAnswerOneShort() { failureMeetsTheRelease({"one short", SimFault::Shorten, "0JR"}); }
    void theJogCommandAnsweredWithAnErrorReport_data() { rows(); }
    void theJogCommandAnsweredWithAnErrorReport() {
        failureMeetsTheRelease({"an error report", SimFault::Error, "0JR"});
    }
    void theJogCommandsAnswerLost_data() { rows(); }
    void theJogCommandsAnswerLost() { failureMeetsTheRelease({"lost", SimFault::Drop, "0JR"}); }
    void theReadBeforeTheJogGarbled_data() { rows(); }
    void theReadBeforeTheJogGarbled() { failureMeetsTheRelease({"read garbled", SimFault::Corrupt, "0RC"}); }
    void theReadBeforeTheJogLost_data() { rows(); }
    void theReadBeforeTheJogLost() { failureMeetsTheRelease({"read lost", SimFault::Drop, "0RC"}); }

    // The cable pulled while the axis jogs, the button let go, the cable
    // plugged in again and the box about the failed stop answered: the stop
    // is still owed, and the next request of any window is "0SP" (closing
    // the teaching window with no other request sends it too).
    void aCablePulledDuringAHeldJog_data() {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<bool>("byTheMainWindow");
        for (int ct : {1, 2})
            for (bool main : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, then %2")
                                             .arg(S(ct == 1 ? "two-axis" : "one-axis"),
                                                  S(main ? "the main window's version read" : "the window closed"))))
                    << ct << main;
    }
    void aCablePulledDuringAHeldJog() {
        QFETCH(int, ctType);
        QFETCH(bool, byTheMainWindow);
        PtyWindowWorld x(ctType);
        QVERIFY(x.started);
        std::unique_ptr<frmJOG> d = StartedWindow(x, ctType);
        QVERIFY2(d, "the teaching window did not start with the pointer on its button");
        QtMessageBoxes boxes;
        x.t.msg.putUp(&boxes);
        x.t.msg.clear();

        QVERIFY(Xdotool({S("mousedown"), S("1")}));
        QVERIFY(QTest::qWaitFor([&] { return Jogging(x) && !d->teach().running(); }, 10000));
        const size_t beforePull = x.received().size();
        x.pty.pull();
        // The box about the stop that could not go out: the cable goes back
        // in while it stands, then the user answers it.
        bool replugged = false;
        size_t boxes_ = 0;
        QTimer hand;
        connect(&hand, &QTimer::timeout, this, [&] {
            QMessageBox* box = BoxUp();
            if (!box || box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            ++boxes_;
            replugged = x.pty.replug() || replugged;
            box->button(QMessageBox::Ok)->click();
        });
        hand.start(5);
        QVERIFY(Xdotool({S("mouseup"), S("1")}));
        QVERIFY(QTest::qWaitFor([&] { return boxes_ > 0 && !QApplication::activeModalWidget() && !d->teach().running(); },
                                20000));
        QVERIFY2(replugged, qPrintable(x.pty.error()));
        QVERIFY2(x.t.msg.anyContains(S("Failed port open.")) || x.t.msg.anyContains(S("timeout")),
                 qPrintable(x.t.msg.lastText()));
        // Nothing reached the controller meanwhile: it still jogs.
        QCOMPARE(x.received().size(), beforePull);
        QVERIFY(Jogging(x));

        hand.stop();
        x.t.msg.putUp(nullptr);
        if (byTheMainWindow) {
            QVERIFY(QTest::qWaitFor([&] { return x.w->menuItem(S("mnuShowCtversion"))->isEnabled(); }, 5000));
            x.w->menuItem(S("mnuShowCtversion"))->trigger();
        } else {
            d->close();
            QVERIFY(QTest::qWaitFor([&] { return !d->isVisible(); }, 10000));
        }
        QVERIFY(QTest::qWaitFor([&] { return x.received().size() > beforePull && !Jogging(x); }, 10000));
        const std::vector<QByteArray> lines = x.received();
        QCOMPARE(lines[beforePull], QByteArray("0SP"));
        if (byTheMainWindow) {
            QVERIFY(QTest::qWaitFor([&] { return IndexOf(x.received(), "0RV") >= 0; }, 10000));
            d->close();
        }
    }
};

QTEST_MAIN(tst_jogrelease)
#include "tst_jogrelease.moc"
