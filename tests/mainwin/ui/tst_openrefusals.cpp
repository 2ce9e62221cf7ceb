// Every window's Open that refuses a file says so once, in the window's
// language, with the file's name and why: binary files, a UTF-8 byte-order
// mark, empty and missing files, files cut short, cut inside their last
// number or of their first line only, a text or a byte 7F in a number
// cell, an empty number cell of a parameter file, a position number beyond 399, a position file whose items are
// separated by ";" and files of another kind, through the real position
// windows of both products, the group and macro windows and the parameter
// windows of both products. The window stays as it was. Files as editors
// leave them (blank lines, an end-of-file mark, LF line ends, a position
// file without its last line end) open as saved; a file of some groups or
// macros changes those alone.
#include "dialogs/ui/frmGrp.h"
#include "dialogs/ui/frmSqMcr.h"
#include "files/GrpSmFiles.h"
#include "files/ParaFile.h"
#include "mainwin/ui/frmMain.h"
#include "setup/ui/frmParameta2.h"
#include "testsupport/EditsQuestions.h"
#include "testsupport/FullDisk.h"
#include "testsupport/InputEvents.h"
#include "testsupport/ParamFixture.h"
#include "testsupport/TestApp.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <memory>
#include <optional>

using namespace rer;
using namespace rer::test;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The windows with an Open, and the kinds of file they open.
enum class Win { Posi2, Posi1, Grp, Sm, Para2, Para1 };
enum class Kind { Posi, Grp, Sm, Para };

constexpr Win kWindows[] = {Win::Posi2, Win::Posi1, Win::Grp, Win::Sm, Win::Para2, Win::Para1};

const char* nameOf(Win w) {
    switch (w) {
    case Win::Posi2: return "two-axis positions";
    case Win::Posi1: return "one-axis positions";
    case Win::Grp: return "groups";
    case Win::Sm: return "macros";
    case Win::Para2: return "two-axis parameters";
    case Win::Para1: return "one-axis parameters";
    }
    return "";
}
const char* nameOf(Kind k) {
    switch (k) {
    case Kind::Posi: return "position";
    case Kind::Grp: return "group";
    case Kind::Sm: return "macro";
    case Kind::Para: return "parameter";
    }
    return "";
}

Kind kindOf(Win w) {
    switch (w) {
    case Win::Posi2:
    case Win::Posi1: return Kind::Posi;
    case Win::Grp: return Kind::Grp;
    case Win::Sm: return Kind::Sm;
    case Win::Para2:
    case Win::Para1: return Kind::Para;
    }
    return Kind::Posi;
}

Product productOf(Win w) { return w == Win::Posi1 || w == Win::Para1 ? Product::OneAxis : Product::TwoAxis; }

// The reader's own refusal of a file of another kind, and the window's word
// for any refusal, in the language.
QString readerRefusal(Win w, int16_t language) {
    const bool jp = language == 1;
    switch (kindOf(w)) {
    case Kind::Posi:
        if (!jp) return S("Not Position Data file for DI-D6. Opening file is canceled.");
        return w == Win::Posi2 ? S("DI-D6用のデータファイルではありません。データファイルの読み込みを中止します。")
                               : S("DE-D3U用のデータファイルではありません。データファイルの読み込みを中止します。");
    case Kind::Grp:
        return jp ? S("DI-D6用のＧＲＰデータファイルではありません。データファイルの読み込みを中止します。")
                  : S("Not GRP Data file for DI-D6. Opening file is canceled.");
    case Kind::Sm:
        return jp ? S("DI-D6用のＳＭデータファイルではありません。データファイルの読み込みを中止します。")
                  : S("Not SM Data file for DI-D6. Opening file is canceled.");
    case Kind::Para:
        return jp ? S("DI-D6用のパラメータファイルではありません。データファイルの読み込みを中止します。")
                  : S("Not parameter file for DI-D6. Opening file is canceled.");
    }
    return QString();
}
QString windowRefusal(Win w, int16_t language) {
    const bool jp = language == 1;
    switch (kindOf(w)) {
    case Kind::Posi: return jp ? S("位置データファイルの読み込みに失敗しました。") : S("Fail to open Position Data file.");
    case Kind::Grp: return jp ? S("ＧＲＰデータファイルの読み込みに失敗しました。") : S("Fail to open GRP Data file.");
    case Kind::Sm:
        return jp ? S("シーケンスマクロデータのファイル読み込みでエラーが発生しました。")
                  : S("An error occured while openig SM Data file.");
    case Kind::Para: return jp ? S("パラメータファイルの読み込みに失敗しました｡") : S("Fail to open parameter file.");
    }
    return QString();
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// A good file of the kind, as the program writes it.
QByteArray goodFile(Kind k, Product p, const QString& dir) {
    if (k == Kind::Posi) {
        QByteArray text = "\"VO-D6\"\r\n\"KZ- 28L-100\",\"KZ- 28L-100\",\"OLD\",\"OLD\"\r\n";
        for (int n = 1; n <= 5; ++n)
            text += QByteArray::number(n) + ",\"5\",\"3\",\"0\",\"" + QByteArray::number(n * 100) +
                    "\",\"5\",\"3\",\"0\",\"100\",\"0\",\"0\",\"0\",\"\"\r\n";
        return text;
    }
    TestApp t({.language = 2, .doubles = Doubles::None});
    const QString path = QDir(dir).filePath(S("good"));
    for (size_t g = 1; g <= 99; ++g) t.ctx.grp.GrpData[g] = {int16_t(g), int16_t(g + 1), 0};
    for (size_t s = 0; s < 16; ++s) t.ctx.sm.SmData[s][0] = 0;
    t.ctx.sm.SmData[15][17] = 15; // the file ends in a number of two digits
    t.ctx.para.of(p).rec = ValidParaRecord(p, 1);
    const bool ok = k == Kind::Grp  ? WriteGrpFile(t.ctx, path)
                    : k == Kind::Sm ? WriteSmFile(t.ctx, path)
                                    : WriteParaFile(t.ctx, p, path);
    const QByteArray bytes = ok ? bytesOf(path) : QByteArray();
    QFile::remove(path);
    return bytes;
}

// The file cut in the middle of a record, after one of its commas.
QByteArray cutShort(const QByteArray& whole) {
    const qsizetype comma = whole.lastIndexOf(',', whole.size() / 2);
    return whole.left(comma + 1);
}

// The file cut inside its last item, without its line end: a number of a
// group, macro or parameter file, the comment of a position file (inside
// its quotes). An item of one character stays.
QByteArray lastItemCut(const QByteArray& whole) {
    const QByteArray line = whole.chopped(2);
    return line.right(2).contains('\n') ? line : line.chopped(1);
}

// The file's first records, a whole number of them: the head and `groups`
// groups, or `macros` macros of 16 steps.
QByteArray firstRecords(const QByteArray& whole, int lines) {
    qsizetype at = 0;
    for (int i = 0; i < lines && at >= 0; ++i) at = whole.indexOf("\r\n", at) + 2;
    return whole.left(at);
}

// A good file with a text in a number cell: the end of group 5, the data of
// the first step of macro 1, axis 1's OFFSET, VEL1 of position 3.
QByteArray textInANumberCell(Kind k, const QByteArray& whole, const QByteArray& text) {
    QByteArray b = whole;
    switch (k) {
    case Kind::Grp: return b.replace("\"5\",5,6\r\n", "\"5\",5," + text + "\r\n");
    case Kind::Sm: return b.replace("\"1\"\r\n0,0\r\n", "\"1\"\r\n0," + text + "\r\n");
    case Kind::Para: {
        const qsizetype row = b.indexOf("\"HOME\",6,2\r\n") + 12;
        return b.left(row) + text + b.mid(b.indexOf(',', row));
    }
    case Kind::Posi: return b.replace("3,\"5\"", "3,\"" + text + "\"");
    }
    return b;
}

// A good parameter file whose axis-2 OFFSET is empty.
QByteArray axis2OffsetEmpty(const QByteArray& whole) {
    const qsizetype comma = whole.indexOf(',', whole.indexOf("\"HOME\",6,2\r\n") + 12);
    return whole.left(comma + 1) + whole.mid(whole.indexOf("\r\n", comma));
}

// The good position file as a spreadsheet under a German locale exports it:
// ";" between the items.
QByteArray semicolons(const QByteArray& whole) {
    QByteArray b = whole;
    return b.replace(',', ';');
}

// Why a window refuses the file, in its language; nothing when the reader
// itself tells (a file of another kind).
std::optional<QString> reasonFor(const QString& file, Win w, int16_t language, const QString& path) {
    const bool jp = language == 1;
    if (file == S("binary") || file == S("byte-order mark")) return jp ? S("Shift-JISのテキストファイルではありません") : S("not a Shift-JIS text file");
    if (file == S("empty")) return jp ? S("ファイルが空です") : S("the file is empty");
    if (file == S("missing")) return jp ? S("ファイルまたはフォルダがありません") : S("No such file or directory");
    if (file == S("position 400")) return jp ? S("ポジションNo = 400") : S("Position No. = 400");
    if (file == S("cut short") || (file == S("last item cut") && kindOf(w) == Kind::Posi))
        return jp ? S("ファイルが途中で切れています") : S("the file is cut short");
    if (file == S("last item cut")) {
        const int line = int(bytesOf(path).count("\r\n")) + 1;
        return (jp ? S("ファイルが途中で切れている可能性があります（%1行目の終わりに改行がありません）")
                   : S("the file may be cut short: line %1 ends without a line end"))
            .arg(line);
    }
    if (file == S("first line only")) return jp ? S("ファイルが1行目で終わっています") : S("the file ends after line 1");
    if (file == S("semicolons"))
        return (jp ? S("2行目にカンマで区切られた項目がありません: ") : S("line 2 holds no comma-separated items: ")) +
               S("\"KZ- 28L-100\";\"KZ- 28L-100\";\"OLD\";\"OLD\"");
    if (file == S("empty number cell")) return S("OFFSET(1) = ");
    if (file == S("empty axis-2 cell")) return S("OFFSET(2) = ");
    for (const QString& cell : {S("12abc"), S("5<7F>")}) {
        if (file != (cell == S("12abc") ? S("text in a number cell") : S("byte 7F in a number cell"))) continue;
        switch (kindOf(w)) {
        case Kind::Grp: return (jp ? S("グループNo.5 終了位置 = ") : S("Group No.5 END = ")) + cell;
        case Kind::Sm: return (jp ? S("SM No.1 Step 1 データ = ") : S("SM No.1 Step 1 Data = ")) + cell;
        case Kind::Para: return S("OFFSET(1) = ") + cell;
        case Kind::Posi: return (jp ? S("ポジションNo3 速度1 = ") : S("Position No.3 VEL1 = ")) + cell;
        }
    }
    return std::nullopt;
}

QByteArray binary() {
    QByteArray b;
    for (int i = 0; i < 512; ++i) b.append(char((i * 37 + 11) & 0xff));
    return b;
}

// One window, ready to open a file; what it shows, to see that a refusal
// changes nothing.
struct Opener {
    TestApp t;
    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmGrp> grp;
    std::unique_ptr<frmSqMcr> sm;
    std::unique_ptr<frmParameta2> para;
    FrameRecorder frame;
    Win win;

    Opener(Win w, int16_t language)
        : t({.language = language, .ctType = int16_t(productOf(w) == Product::TwoAxis ? 1 : 2), .mm = false,
             .actuators = true}),
          win(w) {
        t.ctx.opt.NotJapan = language != 1;
        switch (kindOf(w)) {
        case Kind::Posi:
            main = std::make_unique<frmMain>(t.ctx);
            main->Show();
            t.commitActuators();
            break;
        case Kind::Grp: grp = std::make_unique<frmGrp>(t.ctx); grp->show(); break;
        case Kind::Sm: sm = std::make_unique<frmSqMcr>(t.ctx); sm->show(); break;
        case Kind::Para:
            para = std::make_unique<frmParameta2>(t.ctx, &frame, nullptr, productOf(w));
            para->show();
            // Values as a controller would give them.
            t.ctx.para.of(productOf(w)).rec = ValidParaRecord(productOf(w), 3);
            para->editor().ParametaHyoji();
            para->editor().markClean();
            break;
        }
        t.msg.clear();
    }
    ~Opener() {
        grp.reset();
        sm.reset();
        para.reset();
        main.reset();
    }

    void open(const QString& path) {
        t.files.answer(path);
        switch (kindOf(win)) {
        case Kind::Posi: main->menuItem(S("mnuFileOpen"))->trigger(); break;
        case Kind::Grp: QTest::mouseClick(grp->cmdGrpFileOpen(), Qt::LeftButton); break;
        case Kind::Sm: QTest::mouseClick(sm->cmdSmFileOpen(), Qt::LeftButton); break;
        case Kind::Para: QTest::mouseClick(para->button(S("cmdReadParaFile")), Qt::LeftButton); break;
        }
    }

    QStringList shows() const {
        QStringList s;
        switch (kindOf(win)) {
        case Kind::Posi: {
            const PositionGrid& g = t.ctx.grid.of(productOf(win));
            s << main->label(S("lblFileName"))->text() << g.Tag;
            for (int r = 1; r <= 5; ++r)
                for (int c = 1; c < g.Cols(); ++c) s << g.text(r, c);
            break;
        }
        case Kind::Grp:
            for (size_t g = 1; g <= 99; ++g)
                s << QString::number(t.ctx.grp.GrpData[g][0]) << QString::number(t.ctx.grp.GrpData[g][1]);
            s << QString::number(grp->isWindowModified());
            break;
        case Kind::Sm:
            for (const auto& step : t.ctx.sm.SmData)
                for (int16_t v : step) s << QString::number(v);
            s << QString::number(sm->isWindowModified());
            break;
        case Kind::Para: {
            const ParaControls c = para->Controls();
            for (const auto& row : c.text) s << row[0] << row[1];
            for (const auto& row : c.combo) s << QString::number(row[0]) << QString::number(row[1]);
            s << QString::number(c.opt[0]) << QString::number(para->editor().modified());
            break;
        }
        }
        return s;
    }
};

// Rows of the group and the macro window, in English and in Japanese.
void groupAndMacroWindowsInBothLanguages() {
    QTest::addColumn<int>("win");
    QTest::addColumn<int>("language");
    for (int16_t language : {int16_t(2), int16_t(1)})
        for (Win w : {Win::Grp, Win::Sm})
            QTest::newRow(qPrintable(S("%1, %2").arg(S(nameOf(w)), language == 1 ? S("Japanese") : S("English"))))
                << int(w) << int(language);
}

} // namespace

class tst_openrefusals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyRefusalIsToldOnce_data() {
        QTest::addColumn<int>("win");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("language");
        for (int16_t language : {int16_t(2), int16_t(1)})
            for (Win w : kWindows) {
                QStringList files{S("binary"),          S("byte-order mark"),       S("empty"),
                                  S("missing"),         S("cut short"),             S("last item cut"),
                                  S("first line only"), S("text in a number cell"), S("byte 7F in a number cell")};
                if (kindOf(w) == Kind::Posi) files << S("position 400") << S("semicolons");
                if (kindOf(w) == Kind::Para) files << S("empty number cell");
                for (Kind k : {Kind::Posi, Kind::Grp, Kind::Sm, Kind::Para})
                    if (k != kindOf(w)) files << S("a %1 file").arg(S(nameOf(k)));
                for (const QString& f : files)
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                 .arg(S(nameOf(w)), f, language == 1 ? S("Japanese") : S("English"))))
                        << int(w) << f << int(language);
            }
    }
    void everyRefusalIsToldOnce() {
        QFETCH(int, win);
        QFETCH(QString, file);
        QFETCH(int, language);
        const Win w = Win(win);
        const int16_t lang = int16_t(language);
        QTemporaryDir dir;
        const QString path = dir.filePath(S("chosen.dat"));
        const Product p = productOf(w);
        if (file == S("binary")) {
            writeBytes(path, binary());
        } else if (file == S("byte-order mark")) {
            writeBytes(path, "\xEF\xBB\xBF" + goodFile(kindOf(w), p, dir.path()));
        } else if (file == S("empty")) {
            writeBytes(path, QByteArray());
        } else if (file == S("missing")) {
            // Nothing there.
        } else if (file == S("cut short")) {
            writeBytes(path, cutShort(goodFile(kindOf(w), p, dir.path())));
        } else if (file == S("last item cut")) {
            writeBytes(path, lastItemCut(goodFile(kindOf(w), p, dir.path())));
        } else if (file == S("text in a number cell")) {
            writeBytes(path, textInANumberCell(kindOf(w), goodFile(kindOf(w), p, dir.path()), "12abc"));
        } else if (file == S("byte 7F in a number cell")) {
            writeBytes(path, textInANumberCell(kindOf(w), goodFile(kindOf(w), p, dir.path()), "5\x7f"));
        } else if (file == S("empty number cell")) {
            writeBytes(path, textInANumberCell(kindOf(w), goodFile(kindOf(w), p, dir.path()), ""));
        } else if (file == S("semicolons")) {
            writeBytes(path, semicolons(goodFile(kindOf(w), p, dir.path())));
        } else if (file == S("first line only")) {
            writeBytes(path, firstRecords(goodFile(kindOf(w), p, dir.path()), 1));
        } else if (file == S("position 400")) {
            writeBytes(path, goodFile(Kind::Posi, p, dir.path()) +
                                 "400,\"5\",\"3\",\"0\",\"100\",\"5\",\"3\",\"0\",\"100\",\"0\",\"0\",\"0\",\"\"\r\n");
        } else {
            for (Kind k : {Kind::Posi, Kind::Grp, Kind::Sm, Kind::Para})
                if (file.contains(S(nameOf(k)))) writeBytes(path, goodFile(k, Product::TwoAxis, dir.path()));
        }
        QCOMPARE(QFile::exists(path), file != S("missing"));

        Opener o(w, lang);
        const QStringList before = o.shows();
        o.open(path);
        const QStringList shown = MessageTexts(o.t.msg);
        // Told once, over the file's name: by the reader (a file of another
        // kind), or by the window, which says why in its language.
        const QString named = S("\r\n") + QDir::toNativeSeparators(path);
        const std::optional<QString> reason = reasonFor(file, w, lang, path);
        const QString told = reason ? windowRefusal(w, lang) + named + S(": ") + *reason : readerRefusal(w, lang) + named;
        QCOMPARE(shown.join(S(" / ")), told);
        QCOMPARE(o.shows(), before);
    }

    // A number cell quoted as a text is read as the number it holds.
    void aQuotedNumberIsTheNumber_data() { groupAndMacroWindowsInBothLanguages(); }
    void aQuotedNumberIsTheNumber() {
        QFETCH(int, win);
        QFETCH(int, language);
        const Win w = Win(win);
        QTemporaryDir dir;
        const QString path = dir.filePath(S("quoted.dat"));
        QByteArray bytes = goodFile(kindOf(w), Product::TwoAxis, dir.path());
        if (w == Win::Grp)
            bytes.replace("\"5\",5,6\r\n", "\"5\",5,\"7\"\r\n");
        else
            bytes.replace("\"1\"\r\n0,0\r\n", "\"1\"\r\n0,\"7\"\r\n");
        writeBytes(path, bytes);
        Opener o(w, int16_t(language));
        o.open(path);
        QCOMPARE(MessageTexts(o.t.msg), QStringList());
        if (w == Win::Grp) {
            QCOMPARE(o.t.ctx.grp.GrpData[5][1], int16_t(7));
            QCOMPARE(o.t.ctx.grp.GrpData[6][1], int16_t(7));
        } else {
            QCOMPARE(o.t.ctx.sm.SmData[0][1], int16_t(7));
            QCOMPARE(o.t.ctx.sm.SmData[15][17], int16_t(15));
        }
    }

    // Verify with a file and Print File refuse as Open does: once, over the
    // file and why, in the window's language; nothing is compared or
    // printed.
    void verifyAndPrintOfARefusedFileAreToldOnce_data() {
        QTest::addColumn<int>("win");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("language");
        for (int16_t language : {int16_t(2), int16_t(1)})
            for (Win w : {Win::Grp, Win::Sm, Win::Para2, Win::Para1})
                for (bool verify : {true, false}) {
                    QStringList files{S("empty"),
                                      S("cut short"),
                                      S("last item cut"),
                                      S("first line only"),
                                      S("text in a number cell"),
                                      S("byte 7F in a number cell")};
                    // An empty number cell of an axis the window uses (the
                    // one-axis window leaves axis 2 out of use).
                    if (kindOf(w) == Kind::Para) files << S("empty number cell");
                    if (w == Win::Para2) files << S("empty axis-2 cell");
                    for (const QString& f : files)
                        QTest::newRow(qPrintable(S("%1, %2, %3, %4")
                                                     .arg(S(nameOf(w)), verify ? S("verify") : S("print"), f,
                                                          language == 1 ? S("Japanese") : S("English"))))
                            << int(w) << verify << f << int(language);
                }
    }
    void verifyAndPrintOfARefusedFileAreToldOnce() {
        QFETCH(int, win);
        QFETCH(bool, verify);
        QFETCH(QString, file);
        QFETCH(int, language);
        const Win w = Win(win);
        const bool jp = language == 1;
        QTemporaryDir dir;
        const QString path = dir.filePath(S("chosen.dat"));
        const QByteArray good = goodFile(kindOf(w), productOf(w), dir.path());
        if (file == S("empty"))
            writeBytes(path, QByteArray());
        else if (file == S("cut short"))
            writeBytes(path, cutShort(good));
        else if (file == S("last item cut"))
            writeBytes(path, lastItemCut(good));
        else if (file == S("first line only"))
            writeBytes(path, firstRecords(good, 1));
        else if (file == S("text in a number cell"))
            writeBytes(path, textInANumberCell(kindOf(w), good, "12abc"));
        else if (file == S("empty number cell"))
            writeBytes(path, textInANumberCell(kindOf(w), good, ""));
        else if (file == S("empty axis-2 cell"))
            writeBytes(path, axis2OffsetEmpty(good));
        else
            writeBytes(path, textInANumberCell(kindOf(w), good, "5\x7f"));

        Opener o(w, int16_t(language));
        const QStringList before = o.shows();
        o.t.files.answer(path);
        QString text;
        switch (w) {
        case Win::Grp:
            QTest::mouseClick(verify ? o.grp->cmdGrpFileVerify() : o.grp->cmdGrpFilePrint(), Qt::LeftButton);
            text = jp ? S("ＧＲＰデータファイルの読み込みに失敗しました。") : S("Fail to open GRP Data file.");
            break;
        case Win::Sm:
            QTest::mouseClick(verify ? o.sm->cmdSmFileShogo() : o.sm->cmdSMFilePrint(), Qt::LeftButton);
            text = jp ? S("ＳＭデータのファイル読み込みでエラーが発生しました。")
                 : verify ? S("An error occured while opening SM Data file.")
                          : S("Error occured while opening SM Data file.");
            break;
        default:
            QTest::mouseClick(o.para->button(verify ? S("cmdConpareFile") : S("cmdParaFilePrint")), Qt::LeftButton);
            text = windowRefusal(w, int16_t(language));
            break;
        }
        // The questions before the dialog aside, one message.
        QStringList told;
        for (const auto& m : o.t.msg.shown)
            if (m.buttons == MsgButtons::Ok) told << m.text;
        const std::optional<QString> reason = reasonFor(file, w, int16_t(language), path);
        QVERIFY(reason);
        QCOMPARE(told, QStringList{text + S("\r\n") + QDir::toNativeSeparators(path) + S(": ") + *reason});
        QCOMPARE(o.shows(), before);
        QCOMPARE(o.t.files.printerShown, 0);
        QVERIFY(o.t.printer.texts().empty());
    }

    // A file as the program saves it, then as editors leave it: without its
    // last line end, with a blank line or blank lines and blanks after its
    // last record, with an end-of-file mark after it, and each with LF line
    // ends: every window shows what the saved file shows, and tells nothing.
    void filesAsEditorsLeaveThemOpenAsSaved_data() {
        QTest::addColumn<int>("win");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("lf");
        QTest::addColumn<int>("language");
        for (int16_t language : {int16_t(2), int16_t(1)})
            for (Win w : kWindows)
                for (bool lf : {false, true})
                    for (const char* end : {"as saved", "no last line end", "one blank line", "blank lines and blanks",
                                            "end-of-file mark", "end-of-file mark, no last line end"}) {
                        // Without its line end, a last record visibly ends
                        // in the closing quote of a position's comment
                        // alone: the last number of any other file may be
                        // cut short.
                        if (S(end) == S("no last line end") && kindOf(w) != Kind::Posi) continue;
                        QTest::newRow(qPrintable(S("%1, %2%3, %4")
                                                     .arg(S(nameOf(w)), S(end), lf ? S(", LF") : QString(),
                                                          language == 1 ? S("Japanese") : S("English"))))
                            << int(w) << S(end) << lf << int(language);
                    }
    }
    void filesAsEditorsLeaveThemOpenAsSaved() {
        QFETCH(int, win);
        QFETCH(QString, end);
        QFETCH(bool, lf);
        QFETCH(int, language);
        const Win w = Win(win);
        QTemporaryDir dir;
        const QByteArray saved = goodFile(kindOf(w), productOf(w), dir.path());
        QVERIFY(saved.endsWith("\r\n"));
        QByteArray bytes = saved;
        if (end == S("no last line end"))
            bytes.chop(2);
        else if (end == S("one blank line"))
            bytes += "\r\n";
        else if (end == S("blank lines and blanks"))
            bytes += " \r\n\r\n\t \r\n";
        else if (end == S("end-of-file mark"))
            bytes += "\x1a";
        else if (end == S("end-of-file mark, no last line end"))
            bytes = bytes.chopped(2) + "\x1a";
        if (lf) bytes.replace("\r\n", "\n");
        // Each file under the same name, which the windows show.
        QTemporaryDir savedDir, editedDir;
        const QString savedPath = savedDir.filePath(S("chosen.dat")), path = editedDir.filePath(S("chosen.dat"));
        writeBytes(savedPath, saved);
        writeBytes(path, bytes);

        Opener asSaved(w, int16_t(language));
        asSaved.open(savedPath);
        QCOMPARE(MessageTexts(asSaved.t.msg).join(S(" / ")), QString());
        Opener o(w, int16_t(language));
        const QStringList before = o.shows();
        o.open(path);
        QCOMPARE(MessageTexts(o.t.msg), QStringList());
        QCOMPARE(o.shows(), asSaved.shows());
        QVERIFY(o.shows() != before);
    }

    // A group or macro file of some of the groups or macros (the sizes
    // record as the program writes it) changes those alone in the window;
    // a verification against it compares those alone. Its two first
    // records alone change nothing.
    void aFileOfSomeGroupsOrMacrosChangesThoseAlone_data() { groupAndMacroWindowsInBothLanguages(); }
    void aFileOfSomeGroupsOrMacrosChangesThoseAlone() {
        QFETCH(int, win);
        QFETCH(int, language);
        const Win w = Win(win);
        const bool grp = w == Win::Grp;
        QTemporaryDir dir;
        const QString head = dir.filePath(S("head.dat")), some = dir.filePath(S("some.dat")),
                      other = dir.filePath(S("other.dat"));
        const QByteArray sizes = grp ? "\"VO-D6\",\"GRP\"\r\n99,3\r\n" : "\"VO-D6\",\"SM\"\r\n16,2,9\r\n";
        writeBytes(head, sizes);
        // Group 5 from `first` to the next, or macro 3 of TIMER steps with
        // data from `first` on.
        const auto timer = [](int first, int step) { return (first + step) % 9 + 1; };
        const auto record = [grp, timer](int first) {
            if (grp) return QByteArray("\"5\",") + QByteArray::number(first) + "," + QByteArray::number(first + 1) + "\r\n";
            QByteArray m = "\"3\"\r\n";
            for (int step = 0; step < 16; ++step) m += "5," + QByteArray::number(timer(first, step)) + "\r\n";
            return m;
        };
        writeBytes(some, sizes + record(grp ? 50 : 0));
        writeBytes(other, sizes + record(grp ? 70 : 4));
        const QString full = dir.filePath(S("full.dat"));
        writeBytes(full, goodFile(kindOf(w), Product::TwoAxis, dir.path()));

        // The editor as a whole file left it; the file table holds other
        // values (of an earlier read).
        Opener o(w, int16_t(language));
        o.open(full);
        if (grp)
            for (auto& row : o.t.ctx.grp.GrpFileData) row = {9, 9, 0};
        else
            for (auto& row : o.t.ctx.sm.SmFileData) row.fill(6);
        const QStringList before = o.shows();
        o.open(head);
        QCOMPARE(MessageTexts(o.t.msg), QStringList());
        QCOMPARE(o.shows(), before);

        o.open(some);
        QCOMPARE(MessageTexts(o.t.msg), QStringList());
        QStringList want = before;
        if (grp) {
            want[2 * 4] = S("50");
            want[2 * 4 + 1] = S("51");
        } else {
            for (int step = 0; step < 16; ++step) {
                want[step * 19 + 4] = S("5");
                want[step * 19 + 5] = QString::number(timer(0, step));
            }
        }
        QCOMPARE(o.shows(), want);

        // Against the file it was opened from: the same; against another
        // file of the same group or macro: that one differs, no other.
        const auto verify = [&](const QString& path) {
            o.t.msg.clear();
            o.t.files.answer(path);
            if (grp)
                QTest::mouseClick(o.grp->cmdGrpFileVerify(), Qt::LeftButton);
            else
                QTest::mouseClick(o.sm->cmdSmFileShogo(), Qt::LeftButton);
            return MessageTexts(o.t.msg).join(S(" / "));
        };
        const bool jp = language == 1;
        QCOMPARE(verify(some), jp ? S("照合結果－ＯＫ") : S("Result of Verify - OK"));
        const QString ng = verify(other);
        QVERIFY2(ng.endsWith(grp ? (jp ? S("グループNo. 5,") : S("Group No. 5,")) : S(" 3,")), qPrintable(ng));
    }

    // A file of some groups or macros opened over an unsaved edit of a group
    // or macro it does not carry: the edit stays, in no file, so the window
    // stays changed and its close asks. Print File of the file prints what
    // it carries: the rest empty, never the values the file table held
    // before (the controller's).
    void aFileOfSomeGroupsOrMacrosOverAnUnsavedEdit_data() { groupAndMacroWindowsInBothLanguages(); }
    void aFileOfSomeGroupsOrMacrosOverAnUnsavedEdit() {
        QFETCH(int, win);
        QFETCH(int, language);
        const Win w = Win(win);
        const bool grp = w == Win::Grp;
        QTemporaryDir dir;
        const QString full = dir.filePath(S("full.dat")), some = dir.filePath(S("some.dat"));
        writeBytes(full, goodFile(kindOf(w), Product::TwoAxis, dir.path()));
        // Group 5 from 50 to 51, or macro 3 of TIMER 4 steps.
        QByteArray bytes = grp ? "\"VO-D6\",\"GRP\"\r\n99,3\r\n\"5\",50,51\r\n" : "\"VO-D6\",\"SM\"\r\n16,2,9\r\n\"3\"\r\n";
        if (!grp) bytes += QByteArray("5,4\r\n").repeated(16);
        writeBytes(some, bytes);

        Opener o(w, int16_t(language));
        o.open(full);
        QWidget* window = grp ? static_cast<QWidget*>(o.grp.get()) : static_cast<QWidget*>(o.sm.get());
        QVERIFY(!window->isWindowModified());
        // Group 1 ends at 7; step 1 of macro 1 has data 7.
        QLineEdit* box = grp ? o.grp->txtGrpEndNo(0) : o.sm->txtSmData(0);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, S("7"));
        QApplication::processEvents();
        QVERIFY(window->isWindowModified());

        o.t.msg.clear();
        o.t.msg.answer(MsgAnswer::No); // the edit is not saved
        o.open(some);
        QCOMPARE(o.t.msg.shown.size(), size_t(1)); // the question, no refusal
        QCOMPARE(grp ? o.t.ctx.grp.GrpData[1][1] : o.t.ctx.sm.SmData[0][1], int16_t(7));
        QCOMPARE(grp ? o.t.ctx.grp.GrpData[5][1] : o.t.ctx.sm.SmData[0][5], int16_t(grp ? 51 : 4));
        QVERIFY(window->isWindowModified());

        o.t.msg.clear();
        o.t.msg.answer(MsgAnswer::Cancel);
        QVERIFY(!window->close());
        QCOMPARE(o.t.msg.shown.size(), size_t(1));
        QCOMPARE(o.t.msg.shown[0].buttons, MsgButtons::YesNoCancel);
        if (language == 2) QCOMPARE(o.t.msg.shown[0].text, kEditsCloseQuestion);
        QVERIFY(window->isVisible());

        // The file table as a read from the controller left it.
        if (grp)
            for (auto& row : o.t.ctx.grp.GrpFileData) row = {9, 9, 0};
        else
            for (auto& row : o.t.ctx.sm.SmFileData) row.fill(6);
        o.t.msg.clear();
        o.t.printer.ops.clear();
        o.t.files.answer(some);
        QTest::mouseClick(grp ? o.grp->cmdGrpFilePrint() : o.sm->cmdSMFilePrint(), Qt::LeftButton);
        QStringList printed;
        for (const auto& op : o.t.printer.ops)
            if (op.kind == RecordingPrintSurface::Op::Text) printed << op.text.trimmed();
        QVERIFY(!printed.isEmpty());
        if (grp) {
            QCOMPARE(printed.count(S("50")), 1);
            QCOMPARE(printed.count(S("51")), 1);
            QCOMPARE(printed.count(S("9")), 0);
            QCOMPARE(printed.count(S("0")), 2 * 98);
        } else {
            QCOMPARE(printed.count(S("5. TIMER")), 16);
            QCOMPARE(printed.count(S("6. TIMER10")), 0);
            QCOMPARE(printed.count(S("0. END")), 8 * 16);
        }
    }

    // A byte 7F in a position's comment is a character of the comment: the
    // file opens whole and the comment keeps it.
    void aByte7FInACommentIsKept_data() {
        QTest::addColumn<int>("win");
        for (Win w : {Win::Posi2, Win::Posi1}) QTest::newRow(nameOf(w)) << int(w);
    }
    void aByte7FInACommentIsKept() {
        QFETCH(int, win);
        const Win w = Win(win);
        QTemporaryDir dir;
        const QString path = dir.filePath(S("comment.kzd"));
        QByteArray bytes = goodFile(Kind::Posi, productOf(w), dir.path());
        bytes.replace("3,\"5\",\"3\",\"0\",\"300\",\"5\",\"3\",\"0\",\"100\",\"0\",\"0\",\"0\",\"\"",
                      "3,\"5\",\"3\",\"0\",\"300\",\"5\",\"3\",\"0\",\"100\",\"0\",\"0\",\"0\",\"a\x7f" "b\"");
        writeBytes(path, bytes);
        Opener o(w, 2);
        o.open(path);
        QCOMPARE(MessageTexts(o.t.msg), QStringList());
        const PositionGrid& g = o.t.ctx.grid.of(productOf(w));
        QCOMPARE(g.text(3, g.Cols() - 1), S("a") + QChar(0x7f) + S("b"));
        QCOMPARE(g.text(4, 4).trimmed(), S("400"));
    }
};

QTEST_MAIN(tst_openrefusals)
#include "tst_openrefusals.moc"
