// The stop owed after a jog, tried by the link of its own while the user
// works: on a real X server with a window manager (tests/screen/on-xvfb),
// the mouse moved and clicked through the window system (xdotool), real
// boxes, the controller simulated on a pseudo-terminal.
//
// Each case begins alike: "Axis1 +" held in the started teaching window, the
// controller plugged in but silent, the button let go; the stop's time-out
// is told and answered, and the stop is owed. The link then tries it about
// every second. Nothing the user does meanwhile may hold those tries up (a
// window or box left standing, the teaching window left open), and no click
// may be lost to them: a command given during a try is carried out, or its
// failure told, as at any other moment. Complete closes the teaching window
// at once, and Position Get takes no read-out from before the stop.
#include "mainwin/PositionEditor.h"
#include "motion/ui/frmMove.h"
#include "screen/ScreenHand.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>

using namespace rer;
using namespace rer::test;
using rer::sim::CtSim;

namespace {

// The controller plugged in but silent (true), or answering again.
void Silence(PtyWindowWorld& x, bool on) {
    x.pty.withSim([on](CtSim& s) { s.silent = on; });
}

// How many stops the controller has received.
int StopsSent(PtyWindowWorld& x) {
    const std::vector<QByteArray> lines = x.received();
    return int(std::count(lines.begin(), lines.end(), QByteArray("0SP")));
}

// A try of the owed stop is under way: a stop beyond the first `seen` has
// reached the controller within the last 200 ms.
bool TryUnderWay(PtyWindowWorld& x, int seen) {
    return x.pty.withSim([seen](CtSim& s) {
        int n = 0;
        qint64 last = 0;
        for (size_t i = 0; i < s.received.size(); ++i)
            if (s.received[i] == "0SP") {
                ++n;
                last = s.receivedAtMs[i];
            }
        return n > seen && SteadyMs() - last < 200;
    });
}

// The controller answers again, at once: when, and how many requests it had
// received by then.
struct Back {
    qint64 at = 0;
    size_t from = 0;
};
Back AnswerAgain(PtyWindowWorld& x) {
    return x.pty.withSim([](CtSim& s) {
        s.silent = false;
        return Back{SteadyMs(), s.received.size()};
    });
}

// The first stop at or after `from` that the controller answered: its index
// among the requests, -1 for none; and when it came, 0 for none.
int StopAnswered(PtyWindowWorld& x, size_t from) {
    return x.pty.withSim([from](CtSim& s) {
        for (size_t i = from; i < s.received.size(); ++i)
            if (s.received[i] == "0SP" && !s.replies[i].isEmpty()) return int(i);
        return -1;
    });
}
qint64 StopAnsweredAt(PtyWindowWorld& x, size_t from) {
    const int i = StopAnswered(x, from);
    return i < 0 ? 0 : x.pty.withSim([i](CtSim& s) { return s.receivedAtMs[size_t(i)]; });
}

// The requests from `from` on, for a failure's message.
QByteArray Traffic(PtyWindowWorld& x, size_t from) {
    const std::vector<QByteArray> lines = x.received();
    QByteArrayList l;
    for (size_t i = from; i < lines.size(); ++i) l << lines[i];
    return l.join(' ');
}

QString TimeoutText(int language) { return S(language == 1 ? "通信タイムアウトエラー！" : "Communication timeout error!"); }

// The held jog let go while the controller is plugged in but silent: the
// stop's time-out is told and answered, and no command of the teaching
// window runs.
bool LetGoIntoSilence(PtyWindowWorld& x, frmJOG& d, int language) {
    Silence(x, true);
    const size_t told = x.t.msg.shown.size();
    BoxHand hand;
    if (!LetGo() || !Settled(d, hand)) return false;
    if (x.t.msg.shown.size() <= told || !x.t.msg.shown[told].text.startsWith(TimeoutText(language))) {
        qWarning("the stop's failure was told so: %s", qPrintable(x.t.msg.lastText()));
        return false;
    }
    return Jogging(x);
}

// The stop owed, the teaching window closed, and the link trying the stop.
bool ClosedWithTheStopOwed(PtyWindowWorld& x, frmJOG& d) {
    d.close();
    return QTest::qWaitFor([&] { return !d.isVisible(); }, 15000) && Jogging(x);
}

// Opens a menu of the main window through the window system and rests the
// pointer on one of its items.
bool PointAtMenuItem(frmMain& w, const char* menuName, const char* itemName) {
    QMenu* menu = w.menu(S(menuName));
    QAction* item = w.menuItem(S(itemName));
    if (!menu || !item) return false;
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w, 5000)) return false;
    const QRect title = w.menuBar()->actionGeometry(menu->menuAction());
    if (!PointAt(w.menuBar(), title.center()) || !Xdotool({S("click"), S("1")})) return false;
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000)) return false;
    return PointAt(menu, menu->actionGeometry(item).center());
}

enum class Opened { AboutBox, CommandsBox, ExitQuestion };

// The commands clicked during the tries: the main window's Read from C/T,
// Write to C/T, Reset and Teaching, and the motion test's Home.
enum class Command { Read, Write, Reset, Teaching, Home };

// The user at the program while the tries go on: answers every box as one
// who wants the command done (OK; No to saving the grid first), accepts the
// range of a write and closes a teaching window that opens. Notes what came
// up.
class User : public QObject {
public:
    User() {
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start(5);
    }
    QStringList boxTexts;
    int teachingOpened = 0;

private:
    void tick() {
        QWidget* up = ModalUp();
        if (!up) return;
        if (auto* box = qobject_cast<QMessageBox*>(up)) {
            if (box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            boxTexts << box->text();
            for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::No, QMessageBox::Yes})
                if (QAbstractButton* button = box->button(b)) {
                    button->click();
                    return;
                }
            box->reject();
            return;
        }
        if (auto* ok = up->findChild<QPushButton*>(S("cmdSelectPosiOk"))) {
            if (up->property("answered").toBool()) return;
            up->setProperty("answered", true);
            ok->click();
            return;
        }
        if (auto* d = qobject_cast<frmJOG*>(up)) {
            // Closed, and again while a close is held up.
            const qint64 closedAt = d->property("closedAt").toLongLong();
            if (closedAt != 0 && SteadyMs() - closedAt < 1000) return;
            if (closedAt == 0) ++teachingOpened;
            d->setProperty("closedAt", SteadyMs());
            d->close();
        }
    }
    QTimer timer_;
};

} // namespace

class tst_stoptries : public QObject {
    Q_OBJECT

    // A window or box opened during a try and left standing: the controller
    // answers again while it stands, and the stop goes out within about a
    // second and a half; the axis stops.
    void openedDuringATry(Opened what) {
        QFETCH(int, ctType);
        QFETCH(int, language);
        HeldJog j(ctType, language);
        QVERIFY2(j.ok, "no jog held in the started teaching window");
        QVERIFY(LetGoIntoSilence(j.x, *j.d, language));
        QVERIFY(ClosedWithTheStopOwed(j.x, *j.d));
        frmMain& w = *j.x.w;
        switch (what) {
        case Opened::AboutBox: QVERIFY(PointAtMenuItem(w, "mnuHelp", "mnuHelpAbout")); break;
        case Opened::CommandsBox: QVERIFY(PointAt(w.button(S("cmdReset")))); break;
        case Opened::ExitQuestion:
            j.x.t.ctx.grid.of(j.x.t.ctx.opt.product()).Tag = kDataChange;
            QVERIFY(PointAtMenuItem(w, "mnuFile", "mnuFileExit"));
            break;
        }
        const size_t told = j.x.t.msg.shown.size();
        const size_t from = j.x.received().size();
        BoxLeftStanding box(j.x, from, what == Opened::ExitQuestion ? QMessageBox::Cancel : QMessageBox::Ok, [&] {
            Silence(j.x, false);
            return true;
        });
        // The click lands while a try of the stop is under way.
        const int seen = StopsSent(j.x);
        bool clicked = false;
        When click([&] { return TryUnderWay(j.x, seen); }, [&] { clicked = Xdotool({S("click"), S("1")}); });
        QVERIFY2(QTest::qWaitFor([&] { return click.done; }, 10000), "no try of the stop came");
        QVERIFY(clicked);
        QVERIFY2(QTest::qWaitFor([&] { return box.answered; }, 15000),
                 qPrintable(S("nothing came up for the click: ") + QString::fromLatin1(Traffic(j.x, from))));
        QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, 15000));

        switch (what) {
        case Opened::AboutBox:
            QVERIFY2(j.x.t.msg.shown.size() == told, qPrintable(j.x.t.msg.lastText()));
            break;
        case Opened::CommandsBox:
            QVERIFY2(box.text.startsWith(TimeoutText(language)), qPrintable(box.text));
            break;
        case Opened::ExitQuestion:
            QVERIFY2(box.text.startsWith(S(language == 1 ? "データが変更されています。終了前にファイルに保存しますか？"
                                                         : "Data have been changed. Save the data into the file before finish?")),
                     qPrintable(box.text));
            // Cancelled: the program goes on.
            QVERIFY(w.isVisible());
            break;
        }
        QVERIFY2(box.stopAt > 0, qPrintable(S("no stop answered while it stood: ") +
                                            QString::fromLatin1(Traffic(j.x, from))));
        const qint64 after = box.stopAt - box.pluggedAt;
        QVERIFY2(after < 1500,
                 qPrintable(QStringLiteral("the stop went out %1 ms after the controller answered again").arg(after)));
        QVERIFY(QTest::qWaitFor([&] { return !Jogging(j.x); }, 2000));
        // The program never speaks of a job the user did not start.
        for (const FakeMessageBoxes::Shown& m : j.x.t.msg.shown)
            QVERIFY2(!m.text.contains(S("Communicating with the controller")) &&
                         !m.text.contains(S("コントローラとの通信中です")),
                     qPrintable(m.text));
    }

    // Clicks at random moments of the tries, the controller silent for some
    // and answering for others: each click is carried out (its request
    // reaches the controller, or its window opens) or its failure told (the
    // stop's time-out, in a box the user answers). None does nothing.
    void clicksDuringTheTries(Command command) {
        QFETCH(int, ctType);
        QFETCH(int, language);
        constexpr int kClicks = 10;
        PtyWindowWorld x(ctType, int16_t(language));
        QVERIFY(x.started);
        QtMessageBoxes boxes;
        x.t.msg.putUp(&boxes);
        const Product p = x.t.ctx.opt.product();
        if (command == Command::Write) {
            // One position to write.
            PositionGrid& g = x.t.ctx.grid.of(p);
            const QStringList cells = p == Product::TwoAxis
                                          ? PtyWindowWorld::gridRow(1)
                                          : QStringList{QString(), S("2"), S("2"), S("1"), S("13"), S("1"), S("1")};
            for (int c = 1; c < LastColumn(p); ++c) g.setText(1, c, cells[c]);
        }
        frmMove* move = nullptr;
        if (command == Command::Home) {
            QTest::mouseClick(x.w->button(S("cmdOpenMoveWin")), Qt::LeftButton);
            move = x.window<frmMove>();
            QVERIFY(move && QTest::qWaitForWindowExposed(move, 5000));
        }
        QWidget* target = command == Command::Read       ? x.w->button(S("cmdPosiRead"))
                          : command == Command::Write    ? x.w->button(S("cmdPosiLoad"))
                          : command == Command::Reset    ? x.w->button(S("cmdReset"))
                          : command == Command::Teaching ? x.w->button(S("cmdJogTeach"))
                                                         : move->button(S("cmdHome"));
        QVERIFY(target);
        // What the controller receives of the command's own.
        const QList<QByteArray> own = command == Command::Read    ? QList<QByteArray>{"0RP"}
                                      : command == Command::Write ? QList<QByteArray>{"0CM", "0RD", "0WP"}
                                      : command == Command::Reset ? QList<QByteArray>{"0AR"}
                                      : command == Command::Home  ? QList<QByteArray>{"0CM", "0MP"}
                                                                  : QList<QByteArray>{};
        ControllerLink* link = x.t.ctx.link.ct;
        QVERIFY(link);

        QRandomGenerator rng(5701u + uint(ctType) * 10u + uint(command));
        bool owed = false;
        for (int i = 0; i < kClicks; ++i) {
            if (!owed) {
                std::unique_ptr<frmJOG> d = StartedWindow(x, ctType);
                QVERIFY2(d, "the teaching window did not start");
                QVERIFY(PressJog(x, *d));
                QVERIFY(LetGoIntoSilence(x, *d, language));
                QVERIFY(ClosedWithTheStopOwed(x, *d));
                owed = true;
                if (move) {
                    move->raise();
                    move->activateWindow();
                }
                QVERIFY(PointAt(target));
            }
            const bool silent = rng.bounded(2) == 0;
            const int delay = int(rng.bounded(1001));
            const QString what = QStringLiteral("click %1 (%2, %3 ms after a try)")
                                     .arg(i + 1)
                                     .arg(S(silent ? "controller silent" : "controller answering"))
                                     .arg(delay);
            const size_t from = x.received().size();
            const size_t told = x.t.msg.shown.size();
            User user;
            bool clicked = false;
            const int seen = StopsSent(x);
            When anchor([&] { return TryUnderWay(x, seen); },
                        [&] {
                            QTimer::singleShot(delay, Qt::PreciseTimer, &user, [&] {
                                if (!silent) AnswerAgain(x);
                                clicked = Xdotool({S("click"), S("1")});
                            });
                        });
            QVERIFY2(QTest::qWaitFor([&] { return clicked; }, 10000), qPrintable(what + S(": no try of the stop came")));
            // The first request of the command's own since the click; -1 for none.
            const auto ownRequest = [&] {
                const std::vector<QByteArray> lines = x.received();
                for (size_t k = from; k < lines.size(); ++k)
                    for (const QByteArray& prefix : own)
                        if (lines[k].startsWith(prefix)) return int(k);
                return -1;
            };
            const auto carriedOut = [&] {
                return command == Command::Teaching ? user.teachingOpened > 0 : ownRequest() >= 0;
            };
            const auto timeoutTold = [&] {
                for (size_t k = told; k < x.t.msg.shown.size(); ++k)
                    if (x.t.msg.shown[k].text.startsWith(TimeoutText(language))) return true;
                return false;
            };
            const bool done = QTest::qWaitFor(
                [&] { return carriedOut() || (silent && timeoutTold()); }, silent ? 10000 : 6000);
            const auto failure = [&](const char* how) {
                return what + S(how) + QString::fromLatin1(Traffic(x, from)) + S(" | ") + user.boxTexts.join(S(" | "));
            };
            QVERIFY2(done, qPrintable(failure(" did nothing: ")));
            // The command has ended.
            QVERIFY2(QTest::qWaitFor([&] { return !QApplication::activeModalWidget() && !link->busy(); }, 20000),
                     qPrintable(what + S(": the command did not end")));
            if (silent) {
                // The stop went first and failed: nothing of the command went
                // out behind it.
                if (command != Command::Teaching) QVERIFY2(!carriedOut(), qPrintable(failure(": sent behind a failed stop: ")));
            } else {
                // The axis stopped before anything of the command went out.
                if (command != Command::Teaching) {
                    const int stopped = StopAnswered(x, from);
                    QVERIFY2(stopped >= 0 && stopped < ownRequest(), qPrintable(failure(": the stop did not go first: ")));
                }
                QVERIFY2(QTest::qWaitFor([&] { return !Jogging(x); }, 5000), qPrintable(what + S(": the axis jogs on")));
                owed = false;
            }
        }
        x.t.msg.putUp(nullptr);
    }

private Q_SLOTS:
    void anAboutBoxOpenedDuringATry_data() { ProductsAndLanguages(); }
    void anAboutBoxOpenedDuringATry() { openedDuringATry(Opened::AboutBox); }
    void aCommandsBoxOpenedDuringATry_data() { ProductsAndLanguages(); }
    void aCommandsBoxOpenedDuringATry() { openedDuringATry(Opened::CommandsBox); }
    void theExitQuestionOpenedDuringATry_data() { ProductsAndLanguages(); }
    void theExitQuestionOpenedDuringATry() { openedDuringATry(Opened::ExitQuestion); }

    void clicksOnReadDuringTheTries_data() { twoRows(); }
    void clicksOnReadDuringTheTries() { clicksDuringTheTries(Command::Read); }
    void clicksOnWriteDuringTheTries_data() { twoRows(); }
    void clicksOnWriteDuringTheTries() { clicksDuringTheTries(Command::Write); }
    void clicksOnResetDuringTheTries_data() { twoRows(); }
    void clicksOnResetDuringTheTries() { clicksDuringTheTries(Command::Reset); }
    void clicksOnTeachingDuringTheTries_data() { twoRows(); }
    void clicksOnTeachingDuringTheTries() { clicksDuringTheTries(Command::Teaching); }
    void clicksOnHomeDuringTheTries_data() { twoRows(); }
    void clicksOnHomeDuringTheTries() { clicksDuringTheTries(Command::Home); }

    // The teaching window left open with the stop owed: the controller
    // answers again just after a try went out unanswered, and the next try
    // reaches it within about a second and a half; the axis stops and the
    // read-out shows where it stands.
    void theTeachingWindowLeftOpen_data() { ProductsAndLanguages(); }
    void theTeachingWindowLeftOpen() {
        QFETCH(int, ctType);
        QFETCH(int, language);
        HeldJog j(ctType, language);
        QVERIFY2(j.ok, "no jog held in the started teaching window");
        QVERIFY(LetGoIntoSilence(j.x, *j.d, language));
        const int seen = StopsSent(j.x);
        Back back;
        When answer([&] { return TryUnderWay(j.x, seen); }, [&] { back = AnswerAgain(j.x); });
        QVERIFY2(QTest::qWaitFor([&] { return answer.done; }, 10000), "no try of the stop came");
        QVERIFY(QTest::qWaitFor([&] { return StopAnsweredAt(j.x, back.from) > 0; }, 10000));
        const qint64 after = StopAnsweredAt(j.x, back.from) - back.at;
        QVERIFY2(after < 1500, qPrintable(QStringLiteral("the stop went out %1 ms after the controller answered again: %2")
                                              .arg(after)
                                              .arg(QString::fromLatin1(Traffic(j.x, back.from)))));
        QVERIFY(!Jogging(j.x));
        QVERIFY(QTest::qWaitFor(
            [&] { return !j.d->teach().running() && j.d->lblPosi(0)->text() == QString::number(SimPosition(j.x)); },
            5000));
        QVERIFY(j.d->isVisible());
    }

    // Complete with the stop owed and the controller silent: the window
    // closes at once (the adoption question, where something was taught,
    // answered as it comes), and the stop is left to the link: once the
    // controller answers again, the axis stops.
    void completeWithAStopOwed_data() {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("taught");
        QTest::newRow("two-axis, English") << 1 << 2 << false;
        QTest::newRow("two-axis, Japanese, the adoption question") << 1 << 1 << true;
        QTest::newRow("one-axis, English, the adoption question") << 2 << 2 << true;
        QTest::newRow("one-axis, Japanese") << 2 << 1 << false;
    }
    void completeWithAStopOwed() {
        QFETCH(int, ctType);
        QFETCH(int, language);
        QFETCH(bool, taught);
        HeldJog j(ctType, language);
        QVERIFY2(j.ok, "no jog held in the started teaching window");
        QVERIFY(LetGoIntoSilence(j.x, *j.d, language));
        if (taught) j.d->teach().JogChange = true;
        QVERIFY(PointAt(j.d->cmdJOGend()));
        const size_t told = j.x.t.msg.shown.size();
        BoxHand hand({}, QMessageBox::No);
        qint64 closedAt = 0;
        When closed([&] { return !j.d->isVisible(); }, [&] { closedAt = SteadyMs(); });
        const qint64 clickAt = SteadyMs();
        QVERIFY(Xdotool({S("click"), S("1")}));
        QVERIFY2(QTest::qWaitFor([&] { return closed.done; }, 20000), "the window did not close");
        const qint64 after = closedAt - clickAt;
        QVERIFY2(after < 500, qPrintable(QStringLiteral("the window closed %1 ms after the click").arg(after)));
        QCOMPARE(hand.answered, taught ? 1 : 0);
        QCOMPARE(j.x.t.msg.shown.size(), told + (taught ? 1 : 0));
        QVERIFY(Jogging(j.x));
        Silence(j.x, false);
        QVERIFY2(QTest::qWaitFor([&] { return !Jogging(j.x); }, 3000), "the axis jogs on");
    }

    // Position Get while the stop is owed takes nothing: the read-out is from
    // before the jog. Once the controller answers again, the stop answered
    // and the position read, Position Get takes where the axis stands.
    void positionGetWithAStopOwed_data() { ProductsAndLanguages(); }
    void positionGetWithAStopOwed() {
        QFETCH(int, ctType);
        QFETCH(int, language);
        HeldJog j(ctType, language);
        QVERIFY2(j.ok, "no jog held in the started teaching window");
        frmJOG& d = *j.d;
        const int axes = ctType == 1 ? 2 : 1;
        for (int a = 0; a < axes && ctType == 1; ++a) d.CheckAxisEnable(a)->setChecked(true);
        QVERIFY(LetGoIntoSilence(j.x, d, language));
        const int row = d.lblPosiNo()->text().toInt();
        QVERIFY(row >= 1);
        auto rowText = [&] {
            QStringList t;
            for (int a = 0; a < axes; ++a) t << d.teach().list().text(row, 1 + a);
            return t;
        };
        // A text no read-out shows.
        for (int a = 0; a < axes; ++a) d.teach().list().setText(row, 1 + a, S("   4321"));
        const QStringList before = rowText();
        const QString readOutBefore = d.lblPosi(0)->text();
        // Clicked as soon as the button is on, if it comes on at all while
        // the stop is owed.
        QVERIFY(PointAt(d.cmdJOGWrite()));
        bool clicked = false;
        When get([&] { return d.cmdJOGWrite()->isEnabled(); }, [&] { clicked = Xdotool({S("click"), S("1")}); });
        if (!QTest::qWaitFor([&] { return get.done; }, 7000)) qInfo("Position Get stayed off while the stop was owed");
        if (get.done) {
            QVERIFY(clicked);
            QTest::qWait(300);
        }
        QVERIFY(Jogging(j.x));
        QVERIFY2(rowText() == before,
                 qPrintable(QStringLiteral("took \"%1\" (the read-out %2, from before the jog)")
                                .arg(rowText().join(S("\", \"")), readOutBefore)));

        const Back back = AnswerAgain(j.x);
        QVERIFY(QTest::qWaitFor([&] { return StopAnsweredAt(j.x, back.from) > 0; }, 10000));
        QVERIFY(!Jogging(j.x));
        const QString stands = QString::number(SimPosition(j.x));
        QVERIFY(QTest::qWaitFor(
            [&] { return !d.teach().running() && d.cmdJOGWrite()->isEnabled() && d.lblPosi(0)->text() == stands; },
            10000));
        QVERIFY(Xdotool({S("click"), S("1")}));
        QVERIFY(QTest::qWaitFor([&] { return rowText() != before; }, 2000));
        QCOMPARE(rowText().at(0).trimmed(), stands);
    }

private:
    // The two products, one in each language.
    static void twoRows() {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<int>("language");
        QTest::newRow("two-axis, English") << 1 << 2;
        QTest::newRow("one-axis, Japanese") << 2 << 1;
    }
};

QTEST_MAIN(tst_stoptries)
#include "tst_stoptries.moc"
