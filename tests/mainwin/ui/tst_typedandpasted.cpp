// What the user pastes or types into the position grid reaches the
// controller as the grid shows it, or is refused before anything is sent.
// The real main window over the simulated controller on a pseudo-terminal,
// through the real serial port, in both products; every test program runs
// under the C locale, a comma-decimal one and the Japanese one.
#include "mainwin/PositionEditor.h"
#include "motion/ui/frmJOG.h"
#include "testsupport/EditsQuestions.h"
#include "testsupport/InputEvents.h"
#include "testsupport/PtyWindowWorld.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace rer;
using namespace rer::test;
using sim::CtSim;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The main window of product ct in millimetres, over a controller whose
// stroke takes every position of the actuator.
struct World : PtyWindowWorld {
    explicit World(int ct) : PtyWindowWorld(ct) {
        t.ctx.opt.DispMmUnit = true;
        SetUpPositionGrid(t.ctx, product());
        pty.withSim([ct](CtSim& s) {
            for (char b : ct == 1 ? QByteArray("04") : QByteArray("0")) s.state.paramBlocks[b].replace(14, 6, "0FFFFF");
        });
        w->activateWindow();
        active = QTest::qWaitForWindowActive(w.get());
    }
    bool active = false;
    Product product() const { return t.ctx.opt.product(); }
    PositionGrid& grid() { return t.ctx.grid.of(product()); }
    QTableView* view() { return w->grid(product()); }
    QLineEdit* editor() { return w->findChild<QLineEdit*>(S("txtEdit")); }
    // A click on the cell of the active window (a dialog closed leaves no
    // window active under the offscreen platform).
    void clickCell(int r, int c) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const QModelIndex i = view()->model()->index(r - 1, c - 1);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(i).center());
    }
    // Rows from r on, each the row's own cells with POSI1 replaced.
    void pastePositions(int r, const QStringList& posi1) {
        QStringList lines;
        for (int k = 0; k < posi1.size(); ++k) {
            QStringList cells;
            for (int c = 1; c <= LastColumn(product()); ++c) cells << grid().text(r + k, c);
            cells[3] = posi1[k];
            lines << cells.join(QLatin1Char('\t'));
        }
        t.clipboard.setText(lines.join(S("\r\n")));
        clickCell(r, 1);
        w->menuItem(S("mnuEditPaste"))->trigger();
    }
    // The job of the button, its dialogs answered: the verification choice
    // by `choice`, the range with OK, a result window closed.
    void run(const char* button, const char* choice = nullptr) {
        When choose([] { return ModalNamed(S("frmDataShogo")) != nullptr; }, [choice] {
            ModalNamed(S("frmDataShogo"))->findChild<QPushButton*>(S(choice))->click();
        });
        When range([] { return ModalNamed(S("frmSelectPosiNo")) != nullptr; }, [] {
            ModalNamed(S("frmSelectPosiNo"))->findChild<QPushButton*>(S("cmdSelectPosiOk"))->click();
        });
        When result([] { return ModalNamed(S("frmSyogoKekka")) || ModalNamed(S("frm3KSyogo")); },
                    [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
        w->button(S(button))->click();
    }
    void write() { run("cmdPosiLoad"); }
    // Write with the range first to last chosen in the range dialog.
    void write(int first, int last) {
        When range([] { return ModalNamed(S("frmSelectPosiNo")) != nullptr; }, [first, last] {
            QDialog* d = ModalNamed(S("frmSelectPosiNo"));
            d->findChild<QRadioButton*>(S("optSelectPosiNo1"))->click();
            d->findChild<QSlider*>(S("sldrStartPosiNo"))->setValue(first);
            d->findChild<QSlider*>(S("sldrEndPosiNo"))->setValue(last);
            d->findChild<QPushButton*>(S("cmdSelectPosiOk"))->click();
        });
        w->button(S("cmdPosiLoad"))->click();
        QVERIFY(range.done);
        QCOMPARE(int(t.ctx.pos.PosiRangeStart), first);
        QCOMPARE(int(t.ctx.pos.PosiRangeEnd), last);
    }
    // Text typed into the editor over POSI1 of position r and left there:
    // no Enter, no other cell.
    void leaveInEditor(int r, const QString& text) {
        clickCell(r, 4);
        QTest::keyClick(view(), text.at(0).toLatin1());
        QTest::keyClicks(editor(), text.mid(1));
        QVERIFY(editor()->isVisible());
        QCOMPARE(editor()->text(), text);
    }
    // POSI1 of positions r0 to r1 selected: a click on the first, a
    // Shift-click on the last.
    void selectPosi(int r0, int r1) {
        clickCell(r0, 4);
        const QModelIndex i = view()->model()->index(r1 - 1, 3);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ShiftModifier, view()->visualRect(i).center());
        QCOMPARE(std::min(grid().Row(), grid().RowSel()), r0);
        QCOMPARE(std::max(grid().Row(), grid().RowSel()), r1);
        QCOMPARE(grid().Col(), 4);
        QCOMPARE(grid().ColSel(), 4);
    }
    // Text typed into POSI1 of positions r0 to r1 selected and left in the
    // editor.
    void typeOver(int r0, int r1, const QString& text) {
        selectPosi(r0, r1);
        QTest::keyClick(view(), text.at(0).toLatin1());
        QTest::keyClicks(editor(), text.mid(1));
    }
    // Text typed into POSI1 of position r and taken with Enter.
    void typeInto(int r, const QString& text) {
        clickCell(r, 4);
        QTest::keyClick(view(), text.at(0).toLatin1());
        QTest::keyClicks(editor(), text.mid(1));
        QTest::keyClick(editor(), Qt::Key_Return);
        QVERIFY(!editor()->isVisible());
    }
    QByteArray pulsesAt(int n) {
        return pty.withSim([n](CtSim& s) { return s.state.positions[size_t(n)].mid(3, 5); });
    }
    bool anyVerifyOk() { return t.msg.anyContains(S("Result of Verify : OK")); }
};

// The position check's stop over the positions of POSI1 that took "33,33".
QStringList told(std::initializer_list<int> rows, const QString& column) {
    QString list, lines;
    for (int r : rows) {
        list += QString::number(r) + S(",");
        lines += S("\r\nPosition No.%1 %2: \"33,33\" is not a number.").arg(r).arg(column);
    }
    return {S("No data or invalid data in some position No. .\r\nConfirm the Position data indicated below, and "
              "tyr it again.\r\n Position No.") +
            list + S(".\r\n") + lines};
}

QByteArray Hex5(int pulses) { return QByteArray::number(pulses, 16).toUpper().rightJustified(5, '0'); }

} // namespace

class tst_typedandpasted : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void products_data() {
        QTest::addColumn<int>("ct");
        QTest::newRow("two-axis") << 1;
        QTest::newRow("one-axis") << 2;
    }

    // A spreadsheet under a comma locale copies "44,44"; a unit or letters
    // come along. Pasted into POSI1 of positions 7 to 10, the grid shows them
    // as they are. The table the controller and a file hold is what their
    // leading numbers would give (44, 12, 0, 7 mm), so that a reading by
    // the leading number would find nothing to tell: Write sends nothing and
    // names each cell, neither verification says OK, the grid keeps the
    // texts for the user to mend.
    void pastedTextsThatAreNoNumbersAreNeverTaken_data() { products_data(); }
    void pastedTextsThatAreNoNumbersAreNeverTaken() {
        QFETCH(int, ct);
        World x(ct);
        QVERIFY(x.started && x.active);
        const QStringList pasted = {S("44,44"), S("12,5"), S("abc"), S("7 mm")};
        const QStringList leading = {S("44"), S("12"), S("0"), S("7")};
        for (int k = 0; k < 4; ++k) x.grid().setText(7 + k, 4, leading[k]);
        x.write();
        QCOMPARE(x.t.msg.lastText(), S("Completed data transmit."));
        QCOMPARE(x.pulsesAt(7), Hex5(2933)); // 44 mm
        QTemporaryDir dir;
        const QString file = dir.filePath(S("leading.kzd"));
        x.t.files.answer(file);
        x.w->button(S("cmdPosiSaveFile"))->click();
        QVERIFY(QFileInfo::exists(file));

        x.pastePositions(7, pasted);
        for (int k = 0; k < 4; ++k) QCOMPARE(x.grid().text(7 + k, 4), pasted[k]);
        x.pty.withSim([](CtSim& s) { s.received.clear(); });
        x.t.msg.clear();
        x.write();
        QVERIFY(x.received().empty());
        QVERIFY(!x.t.msg.anyContains(S("Completed data transmit.")));
        const QString told = x.t.msg.lastText();
        QVERIFY2(told.contains(S(" Position No.7,8,9,10,.")), qPrintable(told));
        const QString column = ct == 1 ? S("POSI1") : S("POSI");
        for (int k = 0; k < 4; ++k)
            QVERIFY2(told.contains(S("Position No.%1 %2: \"%3\" is not a number.").arg(7 + k).arg(column, pasted[k])),
                     qPrintable(told));

        x.t.msg.clear();
        x.run("cmdPosiVerify", "cmdCtDataShogo");
        QVERIFY(x.received().empty());
        QVERIFY2(!x.anyVerifyOk(), qPrintable(x.t.msg.lastText()));
        QCOMPARE(x.t.msg.lastText(), told);

        x.t.msg.clear();
        x.t.files.answer(file);
        x.run("cmdPosiVerify", "cmdFileDataShogo");
        QVERIFY2(!x.anyVerifyOk(), qPrintable(x.t.msg.lastText()));
        QCOMPARE(x.t.msg.lastText(), told);

        for (int k = 0; k < 4; ++k) QCOMPARE(x.grid().text(7 + k, 4), pasted[k]);
        QCOMPARE(x.pulsesAt(8), Hex5(800)); // the controller keeps what it had
    }

    // A wholly numeric paste, blanks around it, is written as the grid shows
    // it: the pulses nearest 50, 60.5 and 12.5 mm.
    void pastedNumbersAreWrittenAsShown_data() { products_data(); }
    void pastedNumbersAreWrittenAsShown() {
        QFETCH(int, ct);
        World x(ct);
        QVERIFY(x.started && x.active);
        const QStringList pasted = {S("50"), S("60.5"), S("  12.5 ")};
        x.pastePositions(11, pasted);
        QCOMPARE(x.grid().text(11, 4), S("50")); // as pasted, until the check
        x.write();
        QCOMPARE(x.t.msg.lastText(), S("Completed data transmit."));
        QCOMPARE(x.pulsesAt(11), Hex5(3333));
        QCOMPARE(x.pulsesAt(12), Hex5(4033));
        QCOMPARE(x.pulsesAt(13), Hex5(833));
        QCOMPARE(x.t.beeper.count, 0);
    }

    // "33,33" left in the editor over POSI1 of position 9, then a command
    // that takes the editor's text first: the cell takes 33 mm and shows it,
    // with one beep, and the command stops there. Nothing is sent, saved or
    // printed, no question is asked and no window opens or closes; the
    // position check's message names the position, the column and the entry
    // as typed.
    void entryLeftInTheEditorIsNeverCutIntoAJob_data() {
        QTest::addColumn<int>("ct");
        QTest::addColumn<QString>("command");
        for (int ct : {1, 2})
            for (const char* c : {"write", "verify with the controller", "verify from the menu", "save",
                                  "save as", "read", "print", "new", "open", "teaching", "close"})
                QTest::newRow(qPrintable(S("%1, %2").arg(ct == 1 ? S("two-axis") : S("one-axis"), S(c))))
                    << ct << S(c);
    }
    void entryLeftInTheEditorIsNeverCutIntoAJob() {
        QFETCH(int, ct);
        QFETCH(QString, command);
        World x(ct);
        QVERIFY(x.started && x.active);
        QTemporaryDir dir;
        const QString file = dir.filePath(S("cut.kzd"));
        x.leaveInEditor(9, S("33,33"));
        x.pty.withSim([](CtSim& s) { s.received.clear(); });
        x.t.msg.clear();
        // Any dialog of the command's own would be answered: a file, the
        // range, the choice of what to verify against, what to print.
        x.t.files.answer(file);
        x.t.files.answer(file);
        const auto dialog = [](const char* name) { return [name] { return ModalNamed(S(name)) != nullptr; }; };
        When range(dialog("frmSelectPosiNo"), [] {
            ModalNamed(S("frmSelectPosiNo"))->findChild<QPushButton*>(S("cmdSelectPosiOk"))->click();
        });
        When choose(dialog("frmDataShogo"), [] {
            ModalNamed(S("frmDataShogo"))->findChild<QPushButton*>(S("cmdCtDataShogo"))->click();
        });
        const auto reject = [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); };
        When printSelect(dialog("frmPrintSelect"), reject);
        When result([] { return ModalNamed(S("frmSyogoKekka")) || ModalNamed(S("frm3KSyogo")); }, reject);
        When teaching([] { return ModalNamed(S("frmJOG")) || ModalNamed(S("frmW3kJOG")); }, reject);
        bool closed = false;
        if (command == S("write"))
            x.w->button(S("cmdPosiLoad"))->click();
        else if (command == S("verify with the controller"))
            x.w->button(S("cmdPosiVerify"))->click();
        else if (command == S("verify from the menu"))
            x.w->menuItem(S("mnuFileShogoCt"))->trigger();
        else if (command == S("save"))
            x.w->menuItem(S("mnuFileSave"))->trigger();
        else if (command == S("save as"))
            x.w->button(S("cmdPosiSaveFile"))->click();
        else if (command == S("read"))
            x.w->button(S("cmdPosiRead"))->click();
        else if (command == S("print"))
            x.w->menuItem(S("mnuFilePrint"))->trigger();
        else if (command == S("new"))
            x.w->menuItem(S("mnuFileNew"))->trigger();
        else if (command == S("open"))
            x.w->menuItem(S("mnuFileOpen"))->trigger();
        else if (command == S("teaching"))
            x.w->menuItem(S("mnuTeaching"))->trigger();
        else
            closed = x.w->close();

        QCOMPARE(x.grid().text(9, 4), S(" 33.000"));
        QVERIFY(!x.editor()->isVisible());
        QCOMPARE(x.t.beeper.count, 1);
        QVERIFY(x.received().empty());
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!range.done && !choose.done && !printSelect.done && !result.done && !teaching.done);
        QVERIFY(!closed);
        const QString column = ct == 1 ? S("POSI1") : S("POSI");
        QCOMPARE(MessageTexts(x.t.msg), told({9}, column));

        // Asked again, the cell still holds what it took of the entry: the
        // same stop, nothing sent. Given a value by the user, it goes out.
        x.t.msg.clear();
        x.write();
        QCOMPARE(MessageTexts(x.t.msg), told({9}, column));
        QVERIFY(x.received().empty());
        x.typeInto(9, S("33"));
        x.t.msg.clear();
        x.write();
        QCOMPARE(x.t.msg.lastText(), S("Completed data transmit."));
        QCOMPARE(x.pulsesAt(9), Hex5(2200));
        QCOMPARE(x.t.beeper.count, 1);
    }

    // "33,33" typed with POSI1 of positions 5 to 9 selected, then Write:
    // each of the five cells shows the 33 mm it took, and the stop names all
    // five. Only position 5 mended, the next Write stops again, naming 6 to
    // 9; nothing with a cut value goes out. Mended all, all go out.
    void aCutEntryOverSeveralRowsNamesEachOfThem_data() { products_data(); }
    void aCutEntryOverSeveralRowsNamesEachOfThem() {
        QFETCH(int, ct);
        World x(ct);
        QVERIFY(x.started && x.active);
        const QString column = ct == 1 ? S("POSI1") : S("POSI");
        x.typeOver(5, 9, S("33,33"));
        x.pty.withSim([](CtSim& s) { s.received.clear(); });
        x.t.msg.clear();
        x.write();
        for (int r = 5; r <= 9; ++r) QCOMPARE(x.grid().text(r, 4), S(" 33.000"));
        QCOMPARE(x.grid().text(10, 4), S("  0.000"));
        QCOMPARE(MessageTexts(x.t.msg), told({5, 6, 7, 8, 9}, column));
        QVERIFY(x.received().empty());

        x.typeInto(5, S("33"));
        x.t.msg.clear();
        x.write();
        QCOMPARE(MessageTexts(x.t.msg), told({6, 7, 8, 9}, column));
        QVERIFY(x.received().empty());

        x.typeOver(6, 9, S("33"));
        QTest::keyClick(x.editor(), Qt::Key_Return);
        x.t.msg.clear();
        x.write();
        QCOMPARE(x.t.msg.lastText(), S("Completed data transmit."));
        for (int r = 5; r <= 9; ++r) QCOMPARE(x.pulsesAt(r), Hex5(2200));
    }

    // "33,33" typed over POSI1 of positions 5 to 9, Write refused. In the
    // teaching window the user takes the axis's position (15 mm) into
    // position 20, completes and adopts the list: position 20 shows it, and
    // Write (1-30) still stops naming 5 to 9 and sends nothing. Typed again,
    // all go out, position 20 with what was taught.
    void anAdoptedTeachingKeepsTheRefusalOfACutEntry_data() { products_data(); }
    void anAdoptedTeachingKeepsTheRefusalOfACutEntry() {
        QFETCH(int, ct);
        World x(ct);
        QVERIFY(x.started && x.active);
        const QString column = ct == 1 ? S("POSI1") : S("POSI");
        x.typeOver(5, 9, S("33,33"));
        x.t.msg.clear();
        x.write();
        QCOMPARE(MessageTexts(x.t.msg), told({5, 6, 7, 8, 9}, column));

        x.pty.withSim([](CtSim& s) { s.state.axisPos = {1000, 0}; });
        When teach([] { return ModalNamed(S("frmJOG")) || ModalNamed(S("frmW3kJOG")); }, [&x] {
            auto* d = qobject_cast<frmJOG*>(QApplication::activeModalWidget());
            QTest::mouseClick(d->cmdJOGST(), Qt::LeftButton);
            QTRY_VERIFY(d->cmdJOGWrite()->isEnabled());
            QTableView* list = d->flgdJOGPosi();
            const QModelIndex row20 = list->model()->index(19, 0);
            list->scrollTo(row20);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row20).center());
            QCOMPARE(d->lblPosiNo()->text(), S("20"));
            if (QCheckBox* axis1 = d->CheckAxisEnable(0)) axis1->setChecked(true);
            QTest::mouseClick(d->cmdJOGWrite(), Qt::LeftButton);
            x.t.msg.script = {MsgAnswer::Yes};
            QTest::mouseClick(d->cmdJOGend(), Qt::LeftButton);
        });
        x.w->button(S("cmdJogTeach"))->click();
        QVERIFY(teach.done);
        QCOMPARE(x.grid().text(20, 4), S(" 15.000"));
        QCOMPARE(x.t.msg.lastText(), S("Do you want to adopt the teaching data in the chart of the main screen?"));

        x.pty.withSim([](CtSim& s) { s.received.clear(); });
        x.t.msg.clear();
        x.write(1, 30);
        QCOMPARE(MessageTexts(x.t.msg), told({5, 6, 7, 8, 9}, column));
        QVERIFY(x.received().empty());

        x.typeOver(5, 9, S("33"));
        QTest::keyClick(x.editor(), Qt::Key_Return);
        x.t.msg.clear();
        x.write(1, 30);
        QCOMPARE(x.t.msg.lastText(), S("Completed data transmit."));
        for (int r = 5; r <= 9; ++r) QCOMPARE(x.pulsesAt(r), Hex5(2200));
        QCOMPARE(x.pulsesAt(20), Hex5(1000));
    }

    // "33.33" left in the editor is taken whole: Write sends 33.330 mm
    // without a beep, as it always has.
    void entryTakenWholeGoesOut_data() { products_data(); }
    void entryTakenWholeGoesOut() {
        QFETCH(int, ct);
        World x(ct);
        QVERIFY(x.started && x.active);
        x.leaveInEditor(9, S("33.33"));
        x.write();
        QCOMPARE(x.t.msg.lastText(), S("Completed data transmit."));
        QCOMPARE(x.grid().text(9, 4), S(" 33.330"));
        QCOMPARE(x.pulsesAt(9), Hex5(2222));
        QCOMPARE(x.t.beeper.count, 0);
    }

    // Typed "33,33": the cell takes 33 mm and shows it, with one beep, and
    // the controller gets the 33 mm the cell shows. The keypad's decimal key
    // of a German keyboard types "." into a position cell, as it does when
    // it starts the entry: 12.5 mm and 0.5 mm go out.
    void typedEntries_data() { products_data(); }
    void typedEntries() {
        QFETCH(int, ct);
        World x(ct);
        QVERIFY(x.started && x.active);
        const auto type = [&x](int r, const std::function<void()>& keys) {
            x.clickCell(r, 4);
            keys();
            QVERIFY(x.editor()->isVisible());
            QTest::keyClick(x.editor(), Qt::Key_Return);
        };
        type(9, [&x] {
            QTest::keyClick(x.view(), '3');
            QTest::keyClicks(x.editor(), S("3,33"));
            QCOMPARE(x.t.beeper.count, 0);
        });
        QCOMPARE(x.grid().text(9, 4), S(" 33.000"));
        QCOMPARE(x.t.beeper.count, 1);

        type(10, [&x] {
            QTest::keyClicks(x.view(), S("1"));
            QTest::keyClick(x.editor(), '2');
            KeypadDecimalKey(x.editor());
            QTest::keyClick(x.editor(), '5');
            QCOMPARE(x.editor()->text(), S("12.5"));
        });
        QCOMPARE(x.grid().text(10, 4), S(" 12.495"));
        type(11, [&x] {
            KeypadDecimalKey(x.view());
            QCOMPARE(x.editor()->text(), S("."));
            QTest::keyClick(x.editor(), '5');
        });
        QCOMPARE(x.grid().text(11, 4), S("  0.495"));
        QCOMPARE(x.t.beeper.count, 1);

        x.write();
        QCOMPARE(x.t.msg.lastText(), S("Completed data transmit."));
        QCOMPARE(x.pulsesAt(9), Hex5(2200));
        QCOMPARE(x.pulsesAt(10), Hex5(833));
        QCOMPARE(x.pulsesAt(11), Hex5(33));
    }
};

QTEST_MAIN(tst_typedandpasted)
#include "tst_typedandpasted.moc"
