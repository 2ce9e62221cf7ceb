// After a command of a parameter window started by its button, the focus is
// on that button again and in sight, also where the window's content
// scrolls (a large screen at scale 2): the next key the user types goes
// where the user sees it, and no value changes unseen. The window opens on a
// real X server with a window manager (tests/screen/on-xvfb starts both).
#include "app/ui/formSelect.h"
#include "mainwin/ui/frmMain.h"
#include "testsupport/TestApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

using namespace rer;
using rer::test::TestApp;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The program's queued follow-ups of a click or a key.
void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// `w` is wholly inside each widget around it up to its window: inside the
// part of the content that a scroll area shows.
bool Seen(const QWidget* w) {
    QRect r = w->rect();
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        if (!w->isVisible() || !w->rect().contains(r)) return false;
        r.translate(w->pos());
    }
    return w && w->rect().contains(r);
}

// Waits until `w` is shown, framed by the window manager and active.
bool Active(QWidget* w) {
    if (!w || !QTest::qWaitForWindowExposed(w, 10000)) return false;
    QWindow* handle = w->windowHandle();
    if (!QTest::qWaitFor([handle] { return !handle->frameMargins().isNull(); }, 10000)) return false;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, 10000);
}

} // namespace

class tst_paramfocus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theFocusComesBackInSight_data() {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<int>("language");
        QTest::newRow("two-axis Japanese") << 1 << 1;
        QTest::newRow("two-axis English") << 1 << 2;
        QTest::newRow("one-axis Japanese") << 2 << 1;
        QTest::newRow("one-axis English") << 2 << 2;
    }
    void theFocusComesBackInSight() {
        QFETCH(int, ctType);
        QFETCH(int, language);
        TestApp t({.language = int16_t(language), .ctType = int16_t(ctType), .simulator = true});
        t.set(QStringLiteral("Language"), QString::number(language));
        t.set(QStringLiteral("Controller"), QString::number(ctType));
        auto main = std::make_unique<frmMain>(t.ctx);
        auto* select = new formSelect(t.ctx, *main);
        select->Form_Load();
        (void)QTest::qWaitForWindowExposed(select, 10000);
        select->findChild<QPushButton*>(S("cmdOK"))->click();
        QVERIFY(Active(main.get()));
        main->runCommand(S("OpenParaWindow"));
        QPointer<QWidget> para = main->findChild<QWidget*>(ctType == 1 ? S("frmParameta2") : S("frm3KParameta2"));
        QVERIFY(Active(para));
        auto* offset = para->findChild<QLineEdit*>(S("txtHomeOffset_0"));
        QVERIFY(offset);
        // On this screen the window's content scrolls.
        auto* area = para->findChild<QScrollArea*>(S("screenFitScroll"), Qt::FindDirectChildrenOnly);
        QVERIFY(area && (area->verticalScrollBar()->maximum() > 0 || area->horizontalScrollBar()->maximum() > 0));

        for (const char* name : {"cmdParaRead", "cmdParaWrite", "cmdConpareCT", "cmdParaRead"}) {
            auto* b = para->findChild<QPushButton*>(S(name));
            QVERIFY2(b && b->isEnabled(), name);
            // The user brings the button into sight (Tab to it) and clicks it.
            b->setFocus(Qt::TabFocusReason);
            Settle();
            QVERIFY2(Seen(b), name);
            QTest::mouseClick(b, Qt::LeftButton);
            Settle();
            QWidget* f = QApplication::focusWidget();
            QVERIFY2(f == b, qPrintable(S(name) + S(": the focus is on ") + (f ? f->objectName() : S("nothing"))));
            QVERIFY2(Seen(f), name);
            const QString before = offset->text();
            QTest::keyClick(f, Qt::Key_7);
            Settle();
            QCOMPARE(offset->text(), before);
            t.msg.clear();
        }
        para->close();
        for (Product p : {Product::TwoAxis, Product::OneAxis}) t.ctx.grid.of(p).Tag.clear();
        main->close();
    }
};

QTEST_MAIN(tst_paramfocus)
#include "tst_paramfocus.moc"
