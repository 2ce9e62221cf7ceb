#pragma once
// The user's hand on a real X server (tests/screen/on-xvfb): the mouse moved
// and pressed through the window system (xdotool), real boxes answered as
// they come up, and the teaching window held in a jog over the simulated
// controller on a pseudo-terminal (PtyWindowWorld).
#include "motion/ui/frmJOG.h"
#include "platform/ui/QtMessageBoxes.h"
#include "testsupport/PtyWindowWorld.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace rer::test {

inline QString S(const char* s) { return QString::fromUtf8(s); }

// The monotonic clock the simulator stamps its requests with.
inline qint64 SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs xdotool: the user's hand on the mouse.
inline bool Xdotool(const QStringList& args) {
    QProcess p;
    p.start(S("xdotool"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Moves the pointer onto the point of w (in w's coordinates) and waits
// until Qt sees it over w.
inline bool PointAt(QWidget* w, QPoint local) {
    const QPoint at = w->mapToGlobal(local);
    // (No --sync: it waits for a movement, and the pointer may already be
    // there.)
    if (!Xdotool({S("mousemove"), QString::number(at.x()), QString::number(at.y())})) return false;
    return QTest::qWaitFor([w] { return QApplication::widgetAt(QCursor::pos()) == w; }, 5000);
}
inline bool PointAt(QWidget* w) { return PointAt(w, w->rect().center()); }

inline bool Jogging(PtyWindowWorld& x) {
    const std::array<int, 2> j = x.pty.withSim([](sim::CtSim& s) { return s.state.jogging; });
    return j[0] != 0 || j[1] != 0;
}

// The index of the first request with the prefix at or after from; -1 when none.
inline int IndexOf(const std::vector<QByteArray>& lines, const char* prefix, int from = 0) {
    for (int i = std::max(from, 0); i < int(lines.size()); ++i)
        if (lines[size_t(i)].startsWith(prefix)) return i;
    return -1;
}

// The modal window that is up and shown on the screen, if any.
inline QWidget* ModalUp() {
    QWidget* w = QApplication::activeModalWidget();
    return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() ? w : nullptr;
}

// The message box that is up and shown on the screen, if any.
inline QMessageBox* BoxUp() { return qobject_cast<QMessageBox*>(ModalUp()); }

inline QString ProductName(int ctType) { return S(ctType == 1 ? "two-axis" : "one-axis"); }
inline QString LanguageName(int language) { return S(language == 1 ? "Japanese" : "English"); }

// Test rows: both products in both languages.
inline void ProductsAndLanguages() {
    QTest::addColumn<int>("ctType");
    QTest::addColumn<int>("language");
    for (int ct : {1, 2})
        for (int lang : {2, 1})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(ProductName(ct), LanguageName(lang)))) << ct << lang;
}

// The simulator's position of axis 1.
inline int SimPosition(PtyWindowWorld& x) {
    return x.pty.withSim([](sim::CtSim& s) { return s.state.axisPos[0]; });
}

// The windows shown on the screen.
inline QWidgetList WindowsShown() {
    QWidgetList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown << w;
    return shown;
}

// The teaching window of the product, started, with the pointer resting on
// its "Axis1 +" button.
inline std::unique_ptr<frmJOG> StartedWindow(PtyWindowWorld& x, int ctType) {
    auto d = std::make_unique<frmJOG>(x.t.ctx, ctType == 1 ? Product::TwoAxis : Product::OneAxis, x.w.get());
    d->show();
    if (!QTest::qWaitForWindowExposed(d.get(), 5000)) return nullptr;
    d->activateWindow();
    if (!QTest::qWaitForWindowActive(d.get(), 5000)) return nullptr;
    QTest::mouseClick(d->cmdJOGST(), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return d->cmdJOG(0)->isEnabled(); }, 5000)) return nullptr;
    if (!PointAt(d->cmdJOG(0))) return nullptr;
    return d;
}

// The button under the pointer held down through the window system until
// the controller's axis jogs and no command of the window runs.
inline bool PressJog(PtyWindowWorld& x, frmJOG& d) {
    return Xdotool({S("mousedown"), S("1")}) &&
           QTest::qWaitFor([&] { return Jogging(x) && !d.teach().running(); }, 10000);
}

// The user answers every box as it comes up (with `answer`), once what
// happens in the world meanwhile (the cable plugged in, the controller
// back) has happened.
class BoxHand : public QObject {
public:
    explicit BoxHand(std::function<void()> meanwhile = {}, QMessageBox::StandardButton answer = QMessageBox::Ok)
        : meanwhile_(std::move(meanwhile)) {
        connect(&timer_, &QTimer::timeout, this, [this, answer] {
            QMessageBox* box = BoxUp();
            if (!box || box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            ++answered;
            if (meanwhile_) meanwhile_();
            answeredAt = SteadyMs();
            box->button(answer)->click();
        });
        timer_.start(5);
    }
    int answered = 0;
    qint64 answeredAt = 0;

private:
    std::function<void()> meanwhile_;
    QTimer timer_;
};

// The held button let go through the window system.
inline bool LetGo() { return Xdotool({S("mouseup"), S("1")}); }

// A box came up and was answered, and no command of the teaching window runs.
inline bool Settled(frmJOG& d, const BoxHand& hand) {
    return QTest::qWaitFor(
        [&] { return hand.answered > 0 && !QApplication::activeModalWidget() && !d.teach().running(); }, 20000);
}

// The teaching window of the product started, real boxes up, and "Axis1 +"
// held down through the window system until the controller's axis jogs.
struct HeldJog {
    PtyWindowWorld x;
    std::unique_ptr<frmJOG> d;
    QtMessageBoxes boxes;
    bool ok = false;
    HeldJog(int ctType, int language) : x(ctType, int16_t(language)) {
        if (!x.started || !(d = StartedWindow(x, ctType))) return;
        x.t.msg.putUp(&boxes);
        x.t.msg.clear();
        ok = PressJog(x, *d);
    }
    // The window goes as it stands, shown or not (as at the end of the
    // program).
    ~HeldJog() { x.t.msg.putUp(nullptr); }
    bool release() { return LetGo(); }
    bool settled(const BoxHand& hand) { return Settled(*d, hand); }
    // The cable pulled, the button let go, the box of the failed stop
    // answered, the teaching window closed while the cable is out.
    bool closedWithTheCableOut(const BoxHand& hand) {
        x.pty.pull();
        if (!release() || !settled(hand)) return false;
        d->close();
        return QTest::qWaitFor([&] { return !d->isVisible(); }, 10000);
    }
};

// A box (or any modal window) left standing while the world changes: as it
// comes up, the controller is brought back (`back`: by default the cable
// plugged in again); it is answered (with `answer`; a window that is no
// message box is closed) only once the controller has answered a stop sent
// after `from` and after its return, or 4 s have passed.
class BoxLeftStanding : public QObject {
public:
    BoxLeftStanding(PtyWindowWorld& x, size_t from, QMessageBox::StandardButton answer = QMessageBox::Ok,
                    std::function<bool()> back = {})
        : x_(x), from_(from), answer_(answer), back_(std::move(back)) {
        if (!back_) back_ = [this] { return x_.pty.replug(); };
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start(5);
    }
    bool replugged = false;
    qint64 pluggedAt = 0;
    QString text;
    // The controller answered a stop while the box stood: when it got it.
    qint64 stopAt = 0;
    bool answered = false;

private:
    void tick() {
        QWidget* up = ModalUp();
        if (!up || answered) return;
        auto* box = qobject_cast<QMessageBox*>(up);
        if (!replugged) {
            text = box ? box->text() : up->windowTitle();
            from_ = std::max(from_, x_.received().size());
            replugged = back_();
            pluggedAt = SteadyMs();
            if (!replugged) qWarning("%s", qPrintable(x_.pty.error()));
        }
        const auto [lines, received, replies] = x_.pty.withSim(
            [](sim::CtSim& s) { return std::make_tuple(s.received, s.receivedAtMs, s.replies); });
        int sp = IndexOf(lines, "0SP", int(from_));
        while (sp >= 0 && replies[size_t(sp)].isEmpty()) sp = IndexOf(lines, "0SP", sp + 1);
        if (sp >= 0) stopAt = received[size_t(sp)];
        if (sp < 0 && SteadyMs() - pluggedAt < 4000) return;
        answered = true;
        if (!box) {
            if (auto* d = qobject_cast<QDialog*>(up)) d->reject();
            else up->close();
        } else if (QAbstractButton* b = box->button(answer_)) {
            b->click();
        } else {
            box->reject();
        }
    }

    PtyWindowWorld& x_;
    size_t from_;
    QMessageBox::StandardButton answer_;
    std::function<bool()> back_;
    QTimer timer_;
};

} // namespace rer::test
