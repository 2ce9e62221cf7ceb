/*
 * Tests of the main window on its own, with no serial port or simulated controller. Each test
 * builds a TestApp and an frmMain, either bare or through ChosenMain, which decides the language
 * before the window exists and then confirms the product. Most tests register every command in
 * kAllCommands first, so that a control's enabled state comes from the _Muko/_Yuko families and
 * not from a missing handler. The tests check the texts and visible controls for each product and
 * language, the status bar's spacing at several widths, how the families nest, the toolbar
 * dispatch and view toggles, and the close path with its questions and stored settings.
 */
#include "app/StartUp.h"
#include "mainwin/ui/frmMain.h"
#include "platform/ui/WindowPlacement.h"
#include "testsupport/AppFixture.h"
#include "testsupport/LinkFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QLayout>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

using namespace rer;
using rer::test::TestApp;

namespace {

// Commands the families act on, registered so that only the families decide.
const char* const kAllCommands[] = {
    "FileNew", "FileOpen", "FileSave", "FileSaveAs", "PosiRead", "PosiWrite", "PosiVerify",
    "PosiVerifyFile", "PosiVerifyCt", "PageSetup", "Print", "InsertLine", "DeleteLine", "Copy",
    "Paste", "cmdOpenIoWin", "cmdOpenMoveWin", "cmdOpenGrpWindow", "cmdSqMcrWinOpen",
    "OpenParaWindow", "OpenJogWindow", "cmdReset", "mnuShowCtversion", "mnuModeTrancefer",
    "mnuModeGaibu"};

// Registers a handler for each name in kAllCommands. With ran given, each handler appends its own
// name, so a test can compare the order in which commands were dispatched. Without it, the
// handlers do nothing. Either way, hasCommand becomes true for every listed command.
void registerAll(frmMain& w, QStringList* ran = nullptr) {
    for (const char* c : kAllCommands) {
        const QString name = QString::fromLatin1(c);
        // ran and name are captured by value. Each lambda keeps the name of its own loop pass and
        // writes to the caller's list only through the pointer.
        w.registerCommand(name, [ran, name] { if (ran) *ran << name; });
    }
}

// A main window of the product in the language, as the product choice
// leaves it.
struct ChosenMain {
    // The comma expression runs speak on t before frmMain is built from t.ctx, so the window
    // starts in the chosen language. This depends on t being declared before w: members are built
    // in declaration order, and swapping them would build w from an unconstructed TestApp.
    ChosenMain(int ctType, int language) : w((speak(t, language), t.ctx)) { ConfirmProduct(t.ctx, ctType, w); }
    TestApp t;
    frmMain w;

private:
    // Writes the Language setting and lets DecideLanguage read it into the context, as start-up
    // would.
    static void speak(TestApp& app, int language) {
        app.set(QStringLiteral("Language"), QString::number(language));
        DecideLanguage(app.ctx);
    }
};

// The command buttons whose enabled state follows the CMDBTN family and hasCommand. cmdInsertLine,
// cmdDeleteLine and cmdChangeDev are left out because each is checked under its own rule.
const char* const kButtons[] = {"cmdPosiFileOpen", "cmdPosiSaveFile", "cmdPosiLoad", "cmdPosiRead",
                                "cmdPosiVerify", "cmdOpenIoWin", "cmdOpenMoveWin", "cmdOpenGrpWindow",
                                "cmdSqMcrWinOpen", "cmdParaHyoji", "cmdJogTeach", "cmdReset"};

} // namespace

class MainFrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ctType 1 is the two-axis product and 2 the one-axis one; language 1 is Japanese and 2
    // English, as the row names pair them.
    void loadsEitherProductInEitherLanguage_data() {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<int>("language");
        QTest::newRow("two-axis Japanese") << 1 << 1;
        QTest::newRow("two-axis English") << 1 << 2;
        QTest::newRow("one-axis Japanese") << 2 << 1;
        QTest::newRow("one-axis English") << 2 << 2;
    }
    void loadsEitherProductInEitherLanguage() {
        QFETCH(int, ctType);
        QFETCH(int, language);
        ChosenMain m(ctType, language);
        TestApp& t = m.t;
        frmMain& w = m.w;
        const bool jp = language == 1;
        QVERIFY(w.isVisible());
        // Only the product prefix of the title is checked; the version text after "Ver" is not.
        QVERIFY(w.windowTitle().startsWith(ctType == 1 ? QStringLiteral("DI-D6 Ver") : QStringLiteral("DE-D3U Ver")));
        QCOMPARE(w.grid(Product::TwoAxis)->isVisibleTo(&w), ctType == 1);
        QCOMPARE(w.grid(Product::OneAxis)->isVisibleTo(&w), ctType == 2);
        QCOMPARE(w.findChild<QWidget*>(QStringLiteral("pictureW6Device"))->isVisibleTo(&w), ctType == 1);
        QCOMPARE(w.findChild<QWidget*>(QStringLiteral("pictureW3kDevice"))->isVisibleTo(&w), ctType == 2);
        QCOMPARE(w.label(QStringLiteral("lblShowDev"))->text(), jp ? QStringLiteral("使用機種") : QStringLiteral("Type of KZ"));
        QCOMPARE(w.menu(QStringLiteral("mnuFileShogo"))->title(), jp ? QStringLiteral("データ照合") : QStringLiteral("Verfy Position"));
        QCOMPARE(w.menuItem(QStringLiteral("mnuModeTrancefer"))->text(),
                 jp ? QStringLiteral("通信ﾓｰﾄﾞ(&T)") : QStringLiteral("Communication Mode(&C)"));
        QVERIFY(w.label(QStringLiteral("lblJotai"))->toolTip().contains(jp ? QStringLiteral("赤ランプ") : QStringLiteral("White")));
        QCOMPARE(w.label(QStringLiteral("lblFileName"))->text(), jp ? QStringLiteral("新規作成") : QStringLiteral("New Data"));
        QCOMPARE(w.toolButton(2)->toolTip(), jp ? QStringLiteral("開く") : QStringLiteral("Open Position Data file"));
        // No action sits at toolbar position 4, so later loops over positions skip it.
        QCOMPARE(w.toolButton(4), nullptr);
        // The help contents item is visible only in Japanese.
        QCOMPARE(w.menuItem(QStringLiteral("mnuHelpContents"))->isVisible(), jp);
        QCOMPARE(w.menuItem(QStringLiteral("mnuEditCopy"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
        QCOMPARE(w.menuItem(QStringLiteral("mnuEditPaste"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
        QCOMPARE(w.menuItem(QStringLiteral("mnuFileNew"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        // These two labels read the same in both languages.
        QCOMPARE(w.label(QStringLiteral("lblJotai"))->text(), QStringLiteral("RS-232C"));
        QCOMPARE(w.label(QStringLiteral("lblError"))->text(), QStringLiteral("ALARM"));
        QVERIFY(!w.statusPanel(4)->text().isEmpty());
        QVERIFY(!w.statusPanel(5)->text().isEmpty());
        QVERIFY(!t.ctx.opt.HomeDone);
        // The line and clipboard commands start disabled.
        registerAll(w);
        QVERIFY(!w.button(QStringLiteral("cmdInsertLine"))->isEnabled());
        QVERIFY(!w.toolButton(11)->isEnabled());
        QVERIFY(!w.menuItem(QStringLiteral("mnuEditCopy"))->isEnabled());
        QVERIFY(w.button(QStringLiteral("cmdPosiFileOpen"))->isEnabled());
    }

    // The clock, the last panel of the status bar, keeps from the window's
    // right edge the room each panel keeps from the next, at every width.
    void theClockKeepsTheRoomOfThePanels_data() {
        QTest::addColumn<int>("ctType");
        QTest::addColumn<int>("language");
        QTest::newRow("two-axis English") << 1 << 2;
        QTest::newRow("one-axis Japanese") << 2 << 1;
    }
    void theClockKeepsTheRoomOfThePanels() {
        QFETCH(int, ctType);
        QFETCH(int, language);
        ChosenMain m(ctType, language);
        frmMain& w = m.w;
        QStatusBar* bar = w.statusBar();
        // Three widths are tried: the minimum, 37 pixels more, and the width ChosenMain left.
        // Before measuring, qWait and activate let the layout take each new width.
        for (int width : {w.minimumWidth(), w.minimumWidth() + 37, w.width()}) {
            w.resize(width, w.height());
            QTest::qWait(10);
            bar->layout()->activate();
            const QRect date = w.statusPanel(4)->geometry();
            const QRect clock = w.statusPanel(5)->geometry();
            // QRect::right is left + width − 1, so a date panel ending at 99 and a clock starting
            // at 106 leave 106 − 99 − 1 = 6 pixels between them.
            const int between = clock.left() - date.right() - 1;
            QVERIFY(between > 0);
            // The room from the clock's last pixel to the bar's edge must be at least the gap
            // between panels.
            QVERIFY2(bar->width() - clock.right() - 1 >= between,
                     qPrintable(QStringLiteral("width %1: the clock ends at %2 of %3")
                                    .arg(width).arg(clock.right()).arg(bar->width())));
            // The clock's text is whole.
            QVERIFY(clock.width() >= w.statusPanel(5)->fontMetrics().horizontalAdvance(w.statusPanel(5)->text()));
        }
    }

    // Where the screen leaves the status bar too little room for its panels
    // with the room around them, the room the clock keeps from the window's
    // edge gives way first, then the room between the panels, evenly: no
    // panel is cut short while there is room to give.
    void aShortBarGivesTheRoomAroundThePanelsFirst_data() {
        QTest::addColumn<int>("lacking"); // what the bar lacks for its panels with all the room around them
        QTest::addColumn<int>("clock");   // the room the clock keeps then
        QTest::addColumn<int>("between"); // the room between two panels then
        // With nothing lacking, the clock keeps 6 pixels from the edge and each of the four gaps
        // keeps 6, for 24 between. Lacking 4 takes 4 from the clock (6 → 2). Lacking 8 takes all 6
        // from the clock and 2 from the gaps, leaving 22 over four gaps, which the test expects as
        // 5 each. Lacking 11 leaves 19, expected as 4 each. Lacking 30 takes all 6 + 24.
        QTest::newRow("nothing") << 0 << 6 << 6;
        QTest::newRow("part of the clock's room") << 4 << 2 << 6;
        QTest::newRow("the clock's room") << 6 << 0 << 6;
        QTest::newRow("and 2 of 24 between") << 8 << 0 << 5;
        QTest::newRow("and 4 of 24 between") << 10 << 0 << 5;
        QTest::newRow("and 5 of 24 between") << 11 << 0 << 4;
        QTest::newRow("all") << 30 << 0 << 0;
    }
    void aShortBarGivesTheRoomAroundThePanelsFirst() {
        QFETCH(int, lacking);
        QFETCH(int, clock);
        QFETCH(int, between);
        ChosenMain m(1, 2);
        frmMain& w = m.w;
        QStatusBar* bar = w.statusBar();
        const auto settle = [bar] {
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            bar->layout()->activate();
        };
        // As wide as the screen lets the window be.
        w.resize(RoomOnScreen(w).width(), w.height());
        settle();
        QCOMPARE(w.width(), RoomOnScreen(w).width());
        // The first panel asks for what the bar then lacks.
        QLabel* first = w.statusPanel(1);
        const int need = bar->minimumSizeHint().width();
        // Raises the first panel's minimum width so the bar's minimum width ends up lacking pixels
        // more than its actual width. For example, a bar 800 wide with a hint of 700 and lacking 4
        // makes the panel ask for 104 more, so the bar needs 804.
        first->setMinimumWidth(first->minimumSizeHint().width() + bar->width() - need + lacking);
        settle();
        // The window stays at the screen's width, so the shortfall has to come out of the room
        // around the panels.
        QCOMPARE(w.width(), RoomOnScreen(w).width());
        QStringList got;
        for (int i = 1; i <= 5; ++i) {
            const QLabel* panel = w.statusPanel(i);
            // A panel counts as cut if it is narrower than its size hint or its set minimum.
            if (panel->width() < panel->minimumSizeHint().width() || panel->width() < panel->minimumWidth())
                got << QStringLiteral("panel %1 cut to %2").arg(i).arg(panel->width());
            if (i > 1 && panel->x() - w.statusPanel(i - 1)->geometry().right() - 1 != between)
                got << QStringLiteral("panel %1 %2 from the one before").arg(i).arg(panel->x() - w.statusPanel(i - 1)->geometry().right() - 1);
        }
        if (bar->width() - w.statusPanel(5)->geometry().right() - 1 != clock)
            got << QStringLiteral("the clock %1 from the edge").arg(bar->width() - w.statusPanel(5)->geometry().right() - 1);
        // All mismatches are collected first, so a failure reports every wrong gap at once.
        QVERIFY2(got.isEmpty(), qPrintable(got.join(QStringLiteral("; "))));
    }

    // Nothing is registered here, so after each family's _Yuko a control is on exactly when its
    // command has a handler. Position 4 holds no action and is skipped.
    void commandsNotYetBuiltStayDisabled() {
        TestApp t;
        frmMain w(t.ctx);
        w.Show();
        w.CMDBTN_Yuko();
        w.ToolBar_Yuko();
        w.Menyu_Yuko();
        w.LineCmd_Yuko();
        for (const char* b : kButtons) {
            QPushButton* button = w.button(QString::fromLatin1(b));
            QCOMPARE(button->isEnabled(), w.hasCommand(w.commandOf(button)));
        }
        for (int pos : {1, 2, 3, 5, 7, 8, 9}) {
            QAction* a = w.toolButton(pos);
            QCOMPARE(a->isEnabled(), w.hasCommand(w.commandOf(a)));
        }
        // Exit and the toolbar toggle stay on without any registered command.
        QVERIFY(w.menuItem(QStringLiteral("mnuFileExit"))->isEnabled());
        QVERIFY(w.menuItem(QStringLiteral("mnuViewToolBar"))->isEnabled());
        // Registering a command makes its controls usable at once.
        w.registerCommand(QStringLiteral("FileNew"), [] {});
        // Toolbar position 1 carries FileNew. Registering it turns on both the toolbar action and
        // the menu item, with no further _Yuko call.
        QCOMPARE(w.commandOf(w.toolButton(1)), QStringLiteral("FileNew"));
        QVERIFY(w.toolButton(1)->isEnabled());
        QVERIFY(w.menuItem(QStringLiteral("mnuFileNew"))->isEnabled());
    }

    void enableAndDisableFamilies() {
        TestApp t;
        frmMain w(t.ctx);
        w.Show();
        registerAll(w);

        // Frames nest: the buttons come back when the outer frame ends.
        w.CMDBTN_Muko();
        // Two _Muko calls need two _Yuko calls: after the first _Yuko the buttons are still off.
        w.CMDBTN_Muko();
        for (const char* b : kButtons) QVERIFY2(!w.button(QString::fromLatin1(b))->isEnabled(), b);
        w.CMDBTN_Yuko();
        for (const char* b : kButtons) QVERIFY2(!w.button(QString::fromLatin1(b))->isEnabled(), b);
        w.CMDBTN_Yuko();
        for (const char* b : kButtons) QVERIFY2(w.button(QString::fromLatin1(b))->isEnabled(), b);
        // An end without a start ends nothing.
        w.CMDBTN_Yuko();
        w.CMDBTN_Muko();
        QVERIFY(!w.button(QStringLiteral("cmdPosiRead"))->isEnabled());
        w.CMDBTN_Yuko();
        // The line commands wait for a grid.
        QVERIFY(!w.button(QStringLiteral("cmdInsertLine"))->isEnabled());
        QVERIFY(!w.button(QStringLiteral("cmdDeleteLine"))->isEnabled());
        w.LineCmd_Yuko();
        QVERIFY(w.button(QStringLiteral("cmdInsertLine"))->isEnabled());
        // cmdChangeDev is not in kAllCommands, so its state follows whether anything registered
        // it.
        QVERIFY(w.button(QStringLiteral("cmdChangeDev"))->isEnabled() == w.hasCommand(QStringLiteral("cmdChangeDev")));

        // Menyu_Muko turns off the Edit and View menus but leaves Exit on; About follows
        // hasCommand.
        w.Menyu_Muko();
        QVERIFY(!w.menuItem(QStringLiteral("mnuEdit"))->isEnabled());
        QVERIFY(!w.menuItem(QStringLiteral("mnuView"))->isEnabled());
        QVERIFY(!w.menuItem(QStringLiteral("mnuEditGyoInsert"))->isEnabled());
        QVERIFY(w.menuItem(QStringLiteral("mnuFileExit"))->isEnabled());
        QVERIFY(w.menuItem(QStringLiteral("mnuHelpAbout"))->isEnabled() == w.hasCommand(QStringLiteral("mnuHelpAbout")));
        w.Menyu_Yuko();
        QVERIFY(w.menuItem(QStringLiteral("mnuEdit"))->isEnabled());
        QVERIFY(!w.menuItem(QStringLiteral("mnuEditGyoInsert"))->isEnabled());
        QVERIFY(!w.menuItem(QStringLiteral("mnuEditGyoDelete"))->isEnabled());
        QVERIFY(w.menuItem(QStringLiteral("mnuEditCopy"))->isEnabled()); // left on by LineCmd_Yuko above

        // The end of a toolbar frame restores what its start found: Copy and
        // Paste, off by the command's LineCmd_Muko, stay off.
        w.LineCmd_Muko();
        w.ToolBar_Muko();
        QVERIFY(!w.toolButton(1)->isEnabled());
        w.ToolBar_Yuko();
        QVERIFY(w.toolButton(1)->isEnabled());
        QVERIFY(!w.toolButton(11)->isEnabled());
        QVERIFY(!w.toolButton(12)->isEnabled());
        w.LineCmd_Yuko();
        QVERIFY(w.toolButton(11)->isEnabled());
        QVERIFY(w.toolButton(12)->isEnabled());

        // A motion run's CTModeChange frame outlasts a Menyu frame inside it.
        QAction* mode = w.menuItem(QStringLiteral("mnuModeChange"));
        // The mode item stays off after Menyu_Yuko, because the CTModeChange frame is still open.
        w.CTModeChange_Muko();
        QVERIFY(!mode->isEnabled());
        w.Menyu_Muko();
        w.Menyu_Yuko();
        QVERIFY(!mode->isEnabled());
        w.CTModeChange_Yuko();
        QVERIFY(mode->isEnabled());

        // A busy controller switches off what would start a job, and every
        // control comes back as it was.
        w.CMDBTN_Muko();
        // The busy flag works on top of the frames. File commands such as New and Open stay on,
        // and clearing the flag does not end the CMDBTN frame opened just before it.
        w.setControllerBusy(true);
        for (const char* n : {"mnuFileGetfromCt", "mnuFileLoadtoCt", "mnuFileShogoCt", "mnuShowState", "mnuTeaching",
                              "mnuShowCtversion", "mnuModeChange", "mnuViewOption"})
            QVERIFY2(!w.menuItem(QString::fromLatin1(n))->isEnabled(), n);
        for (int pos : {7, 8, 9}) QVERIFY(!w.toolButton(pos)->isEnabled());
        QVERIFY(w.toolButton(1)->isEnabled());
        QVERIFY(w.menuItem(QStringLiteral("mnuFileOpen"))->isEnabled());
        QVERIFY(!w.button(QStringLiteral("cmdChangeDev"))->isEnabled());
        w.setControllerBusy(false);
        for (int pos : {7, 8, 9}) QVERIFY(w.toolButton(pos)->isEnabled());
        QVERIFY(w.menuItem(QStringLiteral("mnuShowCtversion"))->isEnabled());
        QVERIFY(!w.button(QStringLiteral("cmdPosiRead"))->isEnabled()); // its frame still runs
        w.CMDBTN_Yuko();
        QVERIFY(w.button(QStringLiteral("cmdPosiRead"))->isEnabled());
    }

    void toolbarDispatchAndToggles() {
        TestApp t;
        frmMain w(t.ctx);
        w.Show();
        QStringList ran;
        registerAll(w, &ran);
        w.ToolBar_Yuko();
        // Toolbar position 9 dispatches PosiVerify. tbToolBar_ButtonClick dispatches by name, and
        // an unknown name records nothing.
        w.toolButton(9)->trigger();
        w.tbToolBar_ButtonClick(QStringLiteral("Paste"));
        w.tbToolBar_ButtonClick(QStringLiteral("Unknown"));
        QCOMPARE(ran, (QStringList{QStringLiteral("PosiVerify"), QStringLiteral("Paste")}));
        ran.clear();
        w.menuItem(QStringLiteral("mnuFileShogoFile"))->trigger();
        w.menuItem(QStringLiteral("mnuFileShogoCt"))->trigger();
        QCOMPARE(ran, (QStringList{QStringLiteral("PosiVerifyFile"), QStringLiteral("PosiVerifyCt")}));

        // The wait lets the first layout settle before the height is taken as the baseline.
        QTest::qWait(10);
        const int h0 = w.height();
        QAction* tb = w.menuItem(QStringLiteral("mnuViewToolBar"));
        QAction* sb = w.menuItem(QStringLiteral("mnuViewStatusBar"));
        // Two rounds of toggling show each toggle returns both the control and its check mark to
        // where they started. pictureLogo2 is shown only while the toolbar is hidden.
        for (int round = 0; round < 2; ++round) {
            tb->trigger();
            QVERIFY(!w.toolBar()->isVisible());
            QVERIFY(!tb->isChecked());
            QVERIFY(w.findChild<QLabel*>(QStringLiteral("pictureLogo2"))->isVisible());
            tb->trigger();
            QVERIFY(w.toolBar()->isVisible());
            QVERIFY(tb->isChecked());
            QVERIFY(!w.findChild<QLabel*>(QStringLiteral("pictureLogo2"))->isVisible());
            sb->trigger();
            QVERIFY(!sb->isChecked());
            sb->trigger();
            QVERIFY(sb->isChecked());
        }
        // Hiding and showing the bars leaves the window's height as it was.
        QCOMPARE(w.height(), h0);
    }

    void closeAsksAndStoresTheSettings() {
        TestApp t;
        t.set(QStringLiteral("Language"), QStringLiteral("2"));
        t.ctx.opt.CtType = 2;
        frmMain w(t.ctx);
        w.Show();
        QSignalSpy ended(&w, &frmMain::programEnded);

        // A Cancel answer keeps the window open, sets SyuryoCancel and writes no setting, so
        // PortNo reads as absent.
        t.msg.answer(MsgAnswer::Cancel);
        w.mnuFileExit_Click();
        QVERIFY(w.isVisible());
        QVERIFY(t.ctx.main.SyuryoCancel);
        QCOMPARE(t.msg.lastText(), QStringLiteral("Finish DI-D6."));
        QCOMPARE(ended.count(), 0);
        QCOMPARE(t.get(QStringLiteral("PortNo")), QStringLiteral("<absent>"));

        // A controller job that waits keeps the window open.
        {
            // The job lives only in this block. While it exists, close is refused and programEnded
            // is not emitted; after the block, the job is gone.
            sim::SimSerialPort port;
            rer::test::DisplayRecorder display;
            ControllerLink link(t.ctx, port, display);
            ControllerJob job(&link, nullptr);
            w.close();
            QVERIFY(w.isVisible());
            QCOMPARE(ended.count(), 0);
        }

        // An unsaved edit whose Save As dialog is cancelled: Yes keeps the
        // window open.
        t.ctx.grid.of(Product::OneAxis).Tag = QStringLiteral("DataChange");
        // Counting from the messages before this close, the unsaved-data question comes first, and
        // exactly one save is attempted.
        const size_t before = t.msg.shown.size();
        t.msg.answer(MsgAnswer::Yes);
        w.close();
        QVERIFY(w.isVisible());
        QVERIFY(t.msg.shown.size() >= before + 2);
        QCOMPARE(t.msg.shown[before].text, QStringLiteral("Data have been changed. Save the data into the file before finish?"));
        QCOMPARE(t.files.saved.size(), size_t(1));
        QVERIFY(!t.ctx.main.HozonCancel);

        // With No, the close goes through: programEnded fires once and the settings are written,
        // PortNo as 2 and Language as 1. The Controller setting is still not written.
        t.msg.answer(MsgAnswer::No);
        t.ctx.opt.LanguageChanged = true;
        t.ctx.opt.PortNo = 2;
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(ended.count(), 1);
        QCOMPARE(t.get(QStringLiteral("PortNo")), QStringLiteral("2"));
        QCOMPARE(t.get(QStringLiteral("Language")), QStringLiteral("1"));
        QCOMPARE(t.get(QStringLiteral("Controller")), QStringLiteral("<absent>"));
    }
};

QTEST_MAIN(MainFrameTest)
#include "tst_mainframe.moc"
