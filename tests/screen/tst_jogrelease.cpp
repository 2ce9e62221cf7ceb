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
// goes out at all, and once the stop is answered the read-out shows where
// the axis stands.
//
// A stop that failed (the cable pulled, no answer) is tried again as the box
// that told its failure is answered, silently at the watchdog's ticks and
// the window's close, and written to the line as the program ends. An
// inching step goes out only after its own read succeeded.
#include "mainwin/PositionEditor.h"
#include "screen/ScreenHand.h"

#include <QLabel>
#include <QRadioButton>

using namespace rer;
using namespace rer::test;
using rer::sim::CtSim;
using rer::sim::SimFault;

namespace {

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

    // Both products, each release; in English, or in both languages.
    void rows(bool bothLanguages = false) {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("language");
        for (int ct : {1, 2})
            for (int r = 0; r < 3; ++r)
                for (int lang : {2, 1}) {
                    if (lang == 1 && !bothLanguages) continue;
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(ProductName(ct), S(kReleases[r]),
                                                                             LanguageName(lang))))
                        << ct << r << lang;
                }
    }

    // Both products in both languages, each with a case (column true) and
    // without.
    void productsAndLanguagesEither(const char* column, const char* with, const char* without) {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>(column);
        for (int ct : {1, 2})
            for (int lang : {2, 1})
                for (bool b : {true, false})
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1, %2, %3").arg(ProductName(ct), LanguageName(lang), S(b ? with : without))))
                        << ct << lang << b;
    }

    void failureMeetsTheRelease(const Failure& f) {
        QFETCH(int, ctType);
        QFETCH(int, release);
        QFETCH(int, language);
        PtyWindowWorld x(ctType, int16_t(language));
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
            // The stop is answered (where a reply gone wrong took the
            // stop's place, by the link's try after the box): the read-out
            // shows where the axis stands, whatever became of the jog command.
            QVERIFY2(QTest::qWaitFor(
                         [&] { return IndexOf(x.received(), "0RC", sp) > sp && !d->teach().running(); }, 3000),
                     qPrintable(traffic));
            QCOMPARE(d->lblPosi(0)->text(), QString::number(SimPosition(x)));
        }
        QVERIFY2(!Jogging(x), qPrintable(traffic));
        // Nothing went on jogging afterwards either.
        QVERIFY(QTest::qWaitFor([&] { return !d->teach().running(); }, 1000));
        QVERIFY2(!Jogging(x), qPrintable(traffic));
        x.t.msg.putUp(nullptr);
        d->close();
    }

private Q_SLOTS:
    void theJogCommandsAnswerGarbled_data() { rows(true); }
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

    // A stop that failed goes again as its box is answered: the cable
    // pulled while the axis jogs, the button let go ("Failed port open."),
    // the cable plugged in again while the box stands; or the stop
    // unanswered once (a loose connector: the controller hears nothing at
    // the release, then is back while the time-out's box stands). As the
    // box is answered the stop goes out within about a second, with no
    // other request of the user, and the position is read after it. The
    // failure is told once.
    void aFailedStopGoesAgainAsItsBoxIsAnswered_data() {
        productsAndLanguagesEither("cablePulled", "the cable pulled", "the stop unanswered once");
    }
    void aFailedStopGoesAgainAsItsBoxIsAnswered() {
        QFETCH(int, ctType);
        QFETCH(int, language);
        QFETCH(bool, cablePulled);
        HeldJog j(ctType, language);
        QVERIFY2(j.ok, "no jog held in the started teaching window");
        const size_t from = j.x.received().size();
        bool back = false;
        if (cablePulled) j.x.pty.pull();
        else j.x.pty.withSim([](CtSim& s) { s.silent = true; });
        BoxHand hand([&] {
            if (cablePulled) {
                back = j.x.pty.replug() || back;
            } else {
                j.x.pty.withSim([](CtSim& s) { s.silent = false; });
                back = true;
            }
        });
        QVERIFY(j.release());
        QVERIFY(j.settled(hand));
        QVERIFY2(back, qPrintable(j.x.pty.error()));
        if (cablePulled && language == 2)
            QVERIFY2(j.x.t.msg.lastText().startsWith(S("Failed port open.")), qPrintable(j.x.t.msg.lastText()));
        // The stop unanswered went out once before.
        const size_t tries = cablePulled ? 0 : 1;
        QVERIFY(QTest::qWaitFor([&] { return !Jogging(j.x) && IndexOf(j.x.received(), "0RC", int(from)) >= 0; },
                                10000));
        QVERIFY(QTest::qWaitFor([&] { return !j.d->teach().running(); }, 10000));
        const auto [lines, received] =
            j.x.pty.withSim([](CtSim& s) { return std::make_pair(s.received, s.receivedAtMs); });
        QStringList l;
        for (size_t i = from; i < lines.size(); ++i) l << QString::fromLatin1(lines[i]);
        const QByteArray traffic = l.join(QLatin1Char(' ')).toLatin1();
        QVERIFY2(lines.size() > from + tries + 1, traffic);
        for (size_t t = 0; t <= tries; ++t) QVERIFY2(lines[from + t] == "0SP", traffic);
        // Then the read (after a stop given up, once the line is clean).
        size_t read = from + tries + 1;
        if (!cablePulled && lines[read] == "0RH") ++read;
        QVERIFY2(read < lines.size() && lines[read] == "0RC", traffic);
        const qint64 after = received[from + tries] - hand.answeredAt;
        QVERIFY2(after < 2500, qPrintable(QStringLiteral("the stop went out %1 ms after the box").arg(after)));
        QCOMPARE(hand.answered, 1);
        QCOMPARE(j.x.t.msg.shown.size(), size_t(1));
        QCOMPARE(j.d->lblPosi(0)->text(), QString::number(SimPosition(j.x)));
    }

    // The cable pulled during a held jog, the button let go, and the box
    // that tells of the failed stop ("Failed port open.") left standing: the
    // cable plugged in again, the stop goes out within about a second and a
    // half while the box still stands. Once the box is answered the position
    // is read; the failure is told once.
    void aStopOwedGoesWhileItsBoxStands_data() { ProductsAndLanguages(); }
    void aStopOwedGoesWhileItsBoxStands() {
        QFETCH(int, ctType);
        QFETCH(int, language);
        HeldJog j(ctType, language);
        QVERIFY2(j.ok, "no jog held in the started teaching window");
        const size_t from = j.x.received().size();
        j.x.pty.pull();
        BoxLeftStanding hand(j.x, from);
        QVERIFY(j.release());
        QVERIFY(QTest::qWaitFor(
            [&] { return hand.answered && !QApplication::activeModalWidget() && !j.d->teach().running(); }, 20000));
        QVERIFY(hand.replugged);
        QVERIFY2(hand.text.startsWith(S(language == 1 ? "ポートのオープンに失敗しました。" : "Failed port open.")),
                 qPrintable(hand.text));
        QVERIFY2(hand.stopAt > 0, "no stop went out while the box stood");
        const qint64 after = hand.stopAt - hand.pluggedAt;
        QVERIFY2(after < 1500, qPrintable(QStringLiteral("the stop went out %1 ms after the cable was back").arg(after)));
        QVERIFY(!Jogging(j.x));
        // Then the read, once the box is answered, and nothing more of the stop.
        QVERIFY(QTest::qWaitFor([&] { return IndexOf(j.x.received(), "0RC", int(from)) >= 0; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !j.d->teach().running(); }, 5000));
        QStringList traffic;
        for (size_t i = from; i < j.x.received().size(); ++i) traffic << QString::fromLatin1(j.x.received()[i]);
        QCOMPARE(traffic.join(QLatin1Char(' ')), S("0SP 0RC"));
        QCOMPARE(j.x.t.msg.shown.size(), size_t(1));
        QCOMPARE(j.d->lblPosi(0)->text(), QString::number(SimPosition(j.x)));
    }

    // The cable pulled during a held jog, the button let go, the box
    // answered, the teaching window closed while the cable is out: with only
    // the main window open, or with the program's exit question standing,
    // the cable plugged in again, the stop goes out within about a second
    // and a half. The failure is told once.
    void aStopOwedGoesWithOnlyTheMainWindow_data() {
        productsAndLanguagesEither("exitQuestion", "the exit question standing", "nothing else");
    }
    void aStopOwedGoesWithOnlyTheMainWindow() {
        QFETCH(int, ctType);
        QFETCH(int, language);
        QFETCH(bool, exitQuestion);
        HeldJog j(ctType, language);
        QVERIFY2(j.ok, "no jog held in the started teaching window");
        {
            BoxHand hand;
            QVERIFY(j.closedWithTheCableOut(hand));
        }
        QCOMPARE(WindowsShown(), QWidgetList{j.x.w.get()});
        QCOMPARE(j.x.t.msg.shown.size(), size_t(1));
        QVERIFY(Jogging(j.x));
        const size_t from = j.x.received().size();
        qint64 stopAt = 0, pluggedAt = 0;
        if (exitQuestion) {
            j.x.t.ctx.grid.of(j.x.t.ctx.opt.product()).Tag = kDataChange;
            // The question is left standing, then answered Cancel: the
            // program goes on.
            BoxLeftStanding hand(j.x, from, QMessageBox::Cancel);
            QTimer::singleShot(0, j.x.w.get(), [&] { j.x.w->close(); });
            QVERIFY(QTest::qWaitFor([&] { return hand.answered && !QApplication::activeModalWidget(); }, 20000));
            QVERIFY(hand.replugged);
            QVERIFY2(hand.text.startsWith(S(language == 1 ? "データが変更されています。終了前にファイルに保存しますか？"
                                                           : "Data have been changed. Save the data into the file before finish?")),
                     qPrintable(hand.text));
            QVERIFY(j.x.w->isVisible());
            stopAt = hand.stopAt;
            pluggedAt = hand.pluggedAt;
        } else {
            QVERIFY2(j.x.pty.replug(), qPrintable(j.x.pty.error()));
            pluggedAt = SteadyMs();
            QVERIFY(QTest::qWaitFor([&] { return IndexOf(j.x.received(), "0SP", int(from)) >= 0; }, 4000));
            const auto [lines, received] =
                j.x.pty.withSim([](CtSim& s) { return std::make_pair(s.received, s.receivedAtMs); });
            stopAt = received[size_t(IndexOf(lines, "0SP", int(from)))];
            QCOMPARE(WindowsShown(), QWidgetList{j.x.w.get()});
        }
        QVERIFY2(stopAt > 0, "no stop went out");
        const qint64 after = stopAt - pluggedAt;
        QVERIFY2(after < 1500, qPrintable(QStringLiteral("the stop went out %1 ms after the cable was back").arg(after)));
        QVERIFY(QTest::qWaitFor([&] { return !Jogging(j.x); }, 2000));
        QCOMPARE(j.x.t.msg.shown.size(), size_t(exitQuestion ? 2 : 1));
        // Answered: no more tries.
        QTest::qWait(1500);
        const std::vector<QByteArray> lines = j.x.received();
        QCOMPARE(std::count(lines.begin() + long(from), lines.end(), QByteArray("0SP")), 1L);
    }

    // The cable pulled during a held jog, the button let go, the teaching
    // window closed while the cable is out (the stop is tried again,
    // silently), the cable plugged in, the main window closed: the stop is
    // written to the line before the program ends. The failure is told once.
    void theProgramEndsWithAStopOwed_data() { ProductsAndLanguages(); }
    void theProgramEndsWithAStopOwed() {
        QFETCH(int, ctType);
        QFETCH(int, language);
        // The teaching window stays alive (hidden) until the end: its own
        // end would send the stop too.
        HeldJog j(ctType, language);
        QVERIFY2(j.ok, "no jog held in the started teaching window");
        const size_t beforePull = j.x.received().size();
        BoxHand hand;
        QVERIFY(j.closedWithTheCableOut(hand));
        QTest::qWait(100);
        QCOMPARE(hand.answered, 1);
        QCOMPARE(j.x.t.msg.shown.size(), size_t(1));
        QVERIFY2(j.x.pty.replug(), qPrintable(j.x.pty.error()));
        QCOMPARE(j.x.received().size(), beforePull);
        QVERIFY(Jogging(j.x));

        // The exit question is answered OK.
        j.x.t.msg.putUp(nullptr);
        QVERIFY(j.x.w->close());
        QVERIFY(QTest::qWaitFor([&] { return j.x.received().size() > beforePull && !Jogging(j.x); }, 5000));
        QCOMPARE(j.x.received()[beforePull], QByteArray("0SP"));
    }

    // An inching step after its own read failed (lost, garbled, a character
    // that is no hexadecimal digit): nothing goes out, the axis stays where
    // it is, and the read-out says nothing new.
    void aStepAfterAFailedRead_data() {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("fault");
        const char* const faults[] = {"read lost", "read garbled", "a digit that is no digit"};
        for (int ct : {1, 2})
            for (int lang : {2, 1})
                for (int f = 0; f < 3; ++f)
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(ProductName(ct), LanguageName(lang), S(faults[f]))))
                        << ct << lang << f;
    }
    void aStepAfterAFailedRead() {
        QFETCH(int, ctType);
        QFETCH(int, language);
        QFETCH(int, fault);
        PtyWindowWorld x(ctType, int16_t(language));
        QVERIFY(x.started);
        x.pty.withSim([](CtSim& s) { s.state.axisPos = {1515, 0}; });
        std::unique_ptr<frmJOG> d = StartedWindow(x, ctType);
        QVERIFY2(d, "the teaching window did not start with the pointer on its button");
        QCOMPARE(d->lblPosi(0)->text(), S("1515"));
        d->optJOG(3)->setChecked(true);
        QtMessageBoxes boxes;
        x.t.msg.putUp(&boxes);
        x.t.msg.clear();
        x.pty.withSim([](CtSim& s) { s.received.clear(); });
        switch (fault) {
        case 0: x.fault(SimFault(SimFault::Drop, 0, "00B", "0RC")); break;
        case 1: x.fault(SimFault(SimFault::Corrupt, 0, "00B", "0RC")); break;
        default: x.fault(rer::sim::GarbleFault("0RC", 6, 'G')); break;
        }
        Hand hand(x, Release::AfterTheBox, "0RC");
        hand.press();
        QVERIFY(QTest::qWaitFor(
            [&] { return hand.released() && !QApplication::activeModalWidget() && !d->teach().running(); }, 20000));
        QVERIFY(hand.ok());
        QTest::qWait(200);
        const std::vector<QByteArray> lines = x.received();
        QStringList traffic;
        for (const QByteArray& b : lines) traffic << QString::fromLatin1(b);
        QVERIFY2(IndexOf(lines, "0MV") < 0, qPrintable(traffic.join(QLatin1Char(' '))));
        QCOMPARE(SimPosition(x), 1515);
        QCOMPARE(d->lblPosi(0)->text(), S("1515"));
        QCOMPARE(hand.boxTexts.size(), 1);
        x.t.msg.putUp(nullptr);
        d->close();
    }
};

QTEST_MAIN(tst_jogrelease)
#include "tst_jogrelease.moc"
