// A refusal left standing in the position grid's in-cell editor stops every
// command that works from the grid: a comment the position file cannot hold
// (Ctrl-Z, "ä") kept in its editor, or an entry its cells took only in part
// ("33,33"). The command tells the refusal once and does nothing more: no
// file written, the changed mark kept, the grid not redrawn, nothing sent,
// no window opened or closed. Mended (or left with Escape), the same command
// works from what the grid shows. The real main window of both products, in
// both languages, over the simulated controller in process; with a check
// that passed before (a Save As) and with none since the program started.
#include "mainwin/PositionEditor.h"
#include "mainwin/ui/frmMain.h"
#include "dialogs/ui/frmOptions2.h"
#include "dialogs/ui/frmPrintSelect.h"
#include "motion/ui/frmJOG.h"
#include "sim/SimSerialPort.h"
#include "testsupport/EditsQuestions.h"
#include "testsupport/InputEvents.h"
#include "testsupport/PrintOps.h"
#include "testsupport/PtyWindowWorld.h"
#include "testsupport/TestApp.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace rer;
using namespace rer::test;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

enum class Cmd { Write, Verify, Print, Save, SaveAs, Unit, Open, Read, Teaching, Close };
constexpr Cmd kCommands[] = {Cmd::Write, Cmd::Verify, Cmd::Print,    Cmd::Save,    Cmd::SaveAs,
                             Cmd::Unit,  Cmd::Open,   Cmd::Read,     Cmd::Teaching, Cmd::Close};
const char* nameOf(Cmd c) {
    switch (c) {
    case Cmd::Write: return "write";
    case Cmd::Verify: return "verify";
    case Cmd::Print: return "print";
    case Cmd::Save: return "save";
    case Cmd::SaveAs: return "save as";
    case Cmd::Unit: return "unit change";
    case Cmd::Open: return "open";
    case Cmd::Read: return "read";
    case Cmd::Teaching: return "teaching";
    case Cmd::Close: return "close";
    }
    return "";
}

// What stands in the editor, and how the user mends it.
enum class Refusal { CtrlZTyped, UmlautEscaped, Cut };
const char* nameOf(Refusal r) {
    switch (r) {
    case Refusal::CtrlZTyped: return "Ctrl-Z comment, typed again";
    case Refusal::UmlautEscaped: return "\"ä\" comment, Escape";
    case Refusal::Cut: return "33,33 over 8-9, typed again";
    }
    return "";
}

constexpr int kCommentRow = 7;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The items of position n's line in a position file, quotes removed.
QStringList fileRow(const QString& path, int n) {
    QStringDecoder dec("Shift_JIS");
    const QString text = dec.decode(bytesOf(path));
    for (const QString& line : text.split(S("\r\n"))) {
        QStringList items = line.split(QLatin1Char(','));
        if (items.value(0) != QString::number(n)) continue;
        for (QString& i : items) i.remove(QLatin1Char('"'));
        return items;
    }
    return {};
}

// The main window of one product and language, in pulses, with the
// simulated controller; its STROKE takes every position of the actuator.
struct Window {
    Window(int ct, int16_t language)
        : t({.language = language, .ctType = int16_t(ct), .mm = false, .actuators = true, .simulator = true}),
          p(productOf(ct)) {
        t.ctx.opt.NotJapan = language != 1;
        for (char b : {'0', '4'}) t.simulator->sim.state.paramBlocks[b].replace(14, 6, "0FFFFF");
        w = std::make_unique<frmMain>(t.ctx);
        w->Show();
        t.commitActuators(); // the load forgets the committed models
        w->activateWindow();
        active = QTest::qWaitForWindowActive(w.get());
    }
    ~Window() {
        if (w->isVisible()) {
            t.ctx.grid.of(p).Tag.clear();
            t.msg.clear();
            w->close();
        }
    }

    PositionGrid& grid() { return t.ctx.grid.of(p); }
    QTableView* view() { return w->grid(p); }
    QLineEdit* editor() { return w->findChild<QLineEdit*>(S("txtEdit")); }
    int commentCol() const { return LastColumn(p); }

    void clickCell(int r, int c, Qt::KeyboardModifiers m = {}) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const QModelIndex i = view()->model()->index(r - 1, c - 1);
        view()->scrollTo(i);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, m, view()->visualRect(i).center());
    }
    // Keys typed over cell (r, c), or over column c of rows r to last,
    // left in the editor.
    void typeOver(int r, int c, const QString& text, int last = 0) {
        clickCell(r, c);
        if (last > r) clickCell(last, c, Qt::ShiftModifier);
        QTest::keyClick(view(), text.at(0).toLatin1());
        QTest::keyClicks(editor(), text.mid(1));
        QVERIFY(editor()->isVisible());
    }
    void typeInto(int r, int c, const QString& text, int last = 0) {
        typeOver(r, c, text, last);
        QTest::keyClick(editor(), Qt::Key_Return);
        QVERIFY(!editor()->isVisible());
    }
    // A comment pasted into the editor of position 7's comment and left there.
    void commentInEditor(const QString& comment) {
        clickCell(kCommentRow, commentCol());
        QTest::keyClick(view(), 'x');
        editor()->selectAll();
        Paste(editor(), comment);
        QCOMPARE(editor()->text(), comment);
    }

    TestApp t;
    Product p;
    std::unique_ptr<frmMain> w;
    bool active = false;
};

// The one box a refusal tells, in the language.
void toldOnce(const QStringList& told, Refusal r, Product p, bool jp) {
    QCOMPARE(told.size(), 1);
    const QString& m = told[0];
    if (r == Refusal::Cut) {
        if (jp) {
            QVERIFY2(m.startsWith(S("データがないか、不正なデータが含まれている箇所があります。")), qPrintable(m));
            QVERIFY2(m.contains(S("ポジションNo,8、9、")) && m.count(S("「33,33」")) == 2, qPrintable(m));
            return;
        }
        const QString column = p == Product::TwoAxis ? S("POSI1") : S("POSI");
        QCOMPARE(m, S("No data or invalid data in some position No. .\r\nConfirm the Position data indicated below, "
                      "and tyr it again.\r\n Position No.8,9,.\r\n\r\nPosition No.8 %1: \"33,33\" is not a number."
                      "\r\nPosition No.9 %1: \"33,33\" is not a number.")
                        .arg(column));
        return;
    }
    const QString name = r == Refusal::CtrlZTyped ? S("Ctrl-Z") : jp ? S("「ä」(U+00E4)") : S("\"ä\" (U+00E4)");
    QCOMPARE(m, jp ? S("位置No.7のコメントに保存できない文字が含まれています：%1。").arg(name)
                   : S("The comment of position No. 7 holds a character that cannot be saved: %1.").arg(name));
}

// Answers every dialog a command of the main window may open: the range
// with OK, the choice of what to verify against with the controller, the
// unit with millimetres, the print with the grid; a verification result and
// the teaching window are closed. Each records what it saw.
struct Dialogs {
    Dialogs()
        : range(dialog("frmSelectPosiNo"),
                [] { ModalNamed(S("frmSelectPosiNo"))->findChild<QPushButton*>(S("cmdSelectPosiOk"))->click(); }),
          choose(dialog("frmDataShogo"),
                 [] { ModalNamed(S("frmDataShogo"))->findChild<QPushButton*>(S("cmdCtDataShogo"))->click(); }),
          options(dialog("frmOptions2"),
                  [] {
                      auto* d = qobject_cast<frmOptions2*>(ModalNamed(S("frmOptions2")));
                      QTest::mouseClick(d->optHyojiKirikae(1), Qt::LeftButton, {},
                                        QPoint(8, d->optHyojiKirikae(1)->height() / 2));
                      QTest::mouseClick(d->cmdOK(), Qt::LeftButton);
                  }),
          print(dialog("frmPrintSelect"),
                [] { qobject_cast<frmPrintSelect*>(ModalNamed(S("frmPrintSelect")))->cmdPrintSet_Click(); }),
          result([] { return ModalNamed(S("frmSyogoKekka")) || ModalNamed(S("frm3KSyogo")); }, reject),
          teaching([] { return ModalNamed(S("frmJOG")) || ModalNamed(S("frmW3kJOG")); },
                   [this] {
                       // What the teaching window lists of the grid.
                       auto* d = qobject_cast<frmJOG*>(QApplication::activeModalWidget());
                       QAbstractItemModel* m = d->flgdJOGPosi()->model();
                       for (int r : {5, 8}) listed << m->index(r - 1, 0).data().toString().trimmed();
                       reject();
                   }) {}

    static std::function<bool()> dialog(const char* name) {
        return [name] { return ModalNamed(S(name)) != nullptr; };
    }
    static void reject() { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); }
    // The options open before the unit is changed.
    bool anyOpened(Cmd c) const {
        return range.done || choose.done || (options.done && c != Cmd::Unit) || print.done || result.done ||
               teaching.done;
    }

    QStringList listed;
    When range, choose, options, print, result, teaching;
};

void run(Window& x, Cmd c) {
    frmMain& w = *x.w;
    switch (c) {
    case Cmd::Write: w.button(S("cmdPosiLoad"))->click(); break;
    case Cmd::Verify: w.button(S("cmdPosiVerify"))->click(); break;
    case Cmd::Print: w.menuItem(S("mnuFilePrint"))->trigger(); break;
    case Cmd::Save: w.menuItem(S("mnuFileSave"))->trigger(); break;
    case Cmd::SaveAs: w.button(S("cmdPosiSaveFile"))->click(); break;
    case Cmd::Unit: w.menuItem(S("mnuViewOption"))->trigger(); break;
    case Cmd::Open: w.menuItem(S("mnuFileOpen"))->trigger(); break;
    case Cmd::Read: w.button(S("cmdPosiRead"))->click(); break;
    case Cmd::Teaching: w.menuItem(S("mnuTeaching"))->trigger(); break;
    case Cmd::Close: w.close(); break;
    }
}

} // namespace

class tst_refusalstands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aRefusalStandingStopsTheCommand_data() {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<int>("ct");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("checkedBefore");
        for (Cmd c : kCommands)
            for (Refusal r : {Refusal::CtrlZTyped, Refusal::UmlautEscaped, Refusal::Cut})
                for (int ct : {1, 2})
                    for (int language : {2, 1})
                        for (bool before : {true, false})
                            QTest::newRow(qPrintable(S("%1, %2, %3, %4, %5")
                                                         .arg(S(nameOf(c)), S(nameOf(r)),
                                                              ct == 1 ? S("DI-D6") : S("DE-D3U"),
                                                              language == 1 ? S("Japanese") : S("English"),
                                                              before ? S("a check before") : S("no check before"))))
                                << int(c) << int(r) << ct << language << before;
    }
    void aRefusalStandingStopsTheCommand() {
        QFETCH(int, cmd);
        QFETCH(int, refusal);
        QFETCH(int, ct);
        QFETCH(int, language);
        QFETCH(bool, checkedBefore);
        const Cmd c = Cmd(cmd);
        const Refusal r = Refusal(refusal);
        const bool jp = language == 1;
        Window x(ct, int16_t(language));
        QVERIFY(x.active);
        QTemporaryDir dir;
        const QString earlier = dir.filePath(S("earlier.kzd")), chosen = dir.filePath(S("chosen.kzd"));

        // A check that passed: position 5 at 100 pulses, saved as a file.
        if (checkedBefore) {
            x.grid().setText(5, 4, S("    100"));
            x.t.files.answer(earlier);
            x.w->button(S("cmdPosiSaveFile"))->click();
            QCOMPARE(fileRow(earlier, 5).value(4), S("100"));
            QVERIFY(x.grid().Tag.isEmpty());
        }
        const QByteArray earlierBytes = bytesOf(earlier);

        // 7 and 200 typed into position 5, then the refusal left standing.
        x.typeInto(5, 1, S("7"));
        x.typeInto(5, 4, S("200"));
        QCOMPARE(x.grid().Tag, kDataChange);
        const QString comment = r == Refusal::CtrlZTyped ? S("A") + QChar(0x1a) + S("B") : S("Aä");
        if (r == Refusal::Cut)
            x.typeOver(8, 4, S("33,33"), 9);
        else
            x.commentInEditor(comment);

        const std::vector<QString> shown = x.grid().snapshot();
        const QString header = x.view()->model()->headerData(3, Qt::Horizontal).toString();
        const QString title = x.w->label(S("lblFileName"))->text();
        x.t.msg.clear();
        x.t.simulator->written.clear();
        x.t.simulator->sim.received.clear();
        x.t.files.answer(chosen);
        x.t.files.answer(chosen);
        x.t.files.answerPrinter(true);
        bool stillShown = false;
        {
            Dialogs d;
            run(x, c);
            stillShown = x.w->isVisible();
            QVERIFY2(!d.anyOpened(c), "a dialog of the command opened");
        }

        // Told once; nothing written, sent or printed; the mark, the unit,
        // the title and the grid as they were, but for what the cells of a
        // cut entry took.
        toldOnce(MessageTexts(x.t.msg), r, x.p, jp);
        QVERIFY(stillShown);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), checkedBefore ? QStringList{S("earlier.kzd")} : QStringList());
        QCOMPARE(bytesOf(earlier), earlierBytes);
        QVERIFY(x.t.simulator->written.isEmpty());
        QCOMPARE(x.t.files.printerShown, 0);
        QVERIFY(x.t.printer.ops.empty());
        QCOMPARE(x.grid().Tag, kDataChange);
        QVERIFY(!x.t.ctx.opt.DispMmUnit);
        QCOMPARE(x.view()->model()->headerData(3, Qt::Horizontal).toString(), header);
        QCOMPARE(x.w->label(S("lblFileName"))->text(), title);
        if (r == Refusal::Cut) {
            QVERIFY(!x.editor()->isVisible());
            for (int row : {8, 9}) QCOMPARE(x.grid().text(row, 4).trimmed(), S("33"));
        } else {
            QTRY_VERIFY(x.editor()->isVisible());
            QCOMPARE(x.editor()->text(), comment);
            QCOMPARE(x.grid().Row(), kCommentRow);
            QCOMPARE(x.grid().Col(), x.commentCol());
        }
        if (r != Refusal::Cut) QVERIFY(x.grid().snapshot() == shown);
        QCOMPARE(x.grid().text(5, 1), S("7"));
        QCOMPARE(x.grid().text(5, 4).trimmed(), S("200"));

        // Mended, or left with Escape.
        QString filed;
        if (r == Refusal::Cut) {
            x.typeInto(8, 4, S("33"), 9);
        } else if (r == Refusal::CtrlZTyped) {
            x.editor()->selectAll();
            QTest::keyClicks(x.editor(), S("AB"));
            QTest::keyClick(x.editor(), Qt::Key_Return);
            QVERIFY(!x.editor()->isVisible());
            filed = S("AB");
        } else {
            QTest::keyClick(x.editor(), Qt::Key_Escape);
            QVERIFY(!x.editor()->isVisible());
        }
        QCOMPARE(x.grid().text(kCommentRow, x.commentCol()), filed);
        const int at8 = r == Refusal::Cut ? 33 : 0; // positions 8 and 9, in pulses

        // The command again: it works from what the grid shows. A command
        // that offers to save the edits first saves them; Read goes no
        // further than its own question.
        x.t.msg.clear();
        x.t.files.paths.clear();
        x.t.files.printerAnswers.clear();
        const bool dialogToSave = c == Cmd::SaveAs || c == Cmd::Read || c == Cmd::Close || !checkedBefore;
        if (dialogToSave && c != Cmd::Write && c != Cmd::Verify && c != Cmd::Print && c != Cmd::Unit &&
            c != Cmd::Teaching)
            x.t.files.answer(chosen);
        if (c == Cmd::Read) x.t.msg.script = {MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::Cancel};
        x.t.files.answerPrinter(true);
        QStringList listed;
        {
            Dialogs d;
            run(x, c);
            listed = d.listed;
        }
        const QString savedTo = dialogToSave ? chosen : earlier;
        switch (c) {
        case Cmd::Write: {
            QVERIFY2(x.t.msg.anyContains(S(jp ? "データの転送が終了しました" : "Completed data transmit.")),
                     qPrintable(MessageTexts(x.t.msg).join(S(" / "))));
            const auto& pos = x.t.simulator->sim.state.positions;
            QCOMPARE(pos[5].left(1), QByteArray("7"));
            QCOMPARE(pos[5].mid(3, 5), QByteArray("000C8"));
            QCOMPARE(pos[8].mid(3, 5).toInt(nullptr, 16), at8);
            break;
        }
        case Cmd::Verify:
        case Cmd::Print: {
            // The check took the grid as it shows.
            const auto& row = x.t.ctx.pos.of(x.p).PosiData[5];
            QCOMPARE(row[0].toNumber(), 7.0);
            QCOMPARE(row[3].toNumber(), 200.0);
            QCOMPARE(x.t.ctx.pos.of(x.p).PosiData[kCommentRow][11].toText(), filed);
            if (c == Cmd::Verify) {
                QVERIFY(!x.t.simulator->written.isEmpty());
            } else {
                QCOMPARE(x.t.files.printerShown, 1);
                bool any200 = false;
                for (const PrintOp& op : x.t.printer.ops) any200 = any200 || op.text.trimmed() == S("200");
                QVERIFY(any200);
            }
            break;
        }
        case Cmd::Unit:
            QVERIFY(x.t.ctx.opt.DispMmUnit);
            QCOMPARE(x.grid().text(5, 4), S("  3.000"));
            QCOMPARE(x.grid().text(8, 4), r == Refusal::Cut ? S("  0.495") : S("  0.000"));
            break;
        case Cmd::Teaching:
            QCOMPARE(listed, (QStringList{S("200"), QString::number(at8)}));
            break;
        case Cmd::Save:
        case Cmd::SaveAs:
        case Cmd::Open:
        case Cmd::Read:
        case Cmd::Close: {
            const QStringList five = fileRow(savedTo, 5);
            QCOMPARE(five.value(1), S("7"));
            QCOMPARE(five.value(4), S("200"));
            QCOMPARE(fileRow(savedTo, kCommentRow).value(12), filed);
            QCOMPARE(fileRow(savedTo, 8).value(4), QString::number(at8));
            QCOMPARE(fileRow(savedTo, 9).value(4), QString::number(at8));
            QVERIFY(x.grid().Tag.isEmpty());
            QCOMPARE(x.w->isVisible(), c != Cmd::Close);
            break;
        }
        }
    }
};

QTEST_MAIN(tst_refusalstands)
#include "tst_refusalstands.moc"
