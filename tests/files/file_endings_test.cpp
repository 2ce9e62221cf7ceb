// Data files as users' editors leave them: with blank lines (and blanks)
// after their last record, with an end-of-file mark (Ctrl-Z), with LF line
// ends, a position file without the line end of its last record. Every kind
// reads as the file the program saved, in both languages. A file cut at any
// point of its last line is refused, or read as the file of the records
// before it where it was cut at a line end. A list file beside the program
// without its last line end is refused as one that may be cut short.
#include "catalogue/Catalogue.h"
#include "files/FileHeader.h"
#include "files/GrpSmFiles.h"
#include "files/ParaFile.h"
#include "files/PosiFile.h"
#include "files/StdPrm.h"
#include "FilesTestSupport.h"
#include "mainwin/PositionCommands.h"
#include "testsupport/EditsQuestions.h"
#include "testsupport/GridTestContext.h"
#include "testsupport/ParamFixture.h"
#include "testsupport/PositionHostRecorder.h"

#include <QDir>
#include <functional>

using namespace rer;
using namespace rer::testing;

namespace {

// Writes the bytes to the file; its path.
QString fileWith(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
}

QString shown(const Value& v) {
    return QString::number(int(v.kind())) + QLatin1Char(':') + v.toText();
}

// One kind of data file: a file of it as the program saves it (or one of
// the fixtures), its reader and what a read leaves in the program.
struct Kind {
    QString name;
    QByteArray saved;
    // Its records end in a quoted text (a position's comment): without its
    // line end, the last record visibly ends.
    bool endsInText;
    std::function<bool(AppContext&, const QString&, FileReadFailure*)> read;
    std::function<QStringList(const AppContext&)> state;
};

Kind positions(Product p, const QString& name, const QByteArray& saved) {
    return {name, saved, true,
            [p](AppContext& ctx, const QString& path, FileReadFailure* why) { return ReadPosiFile(ctx, p, path, why); },
            [p](const AppContext& ctx) {
                QStringList s;
                const ProductPositions& pos = ctx.pos.of(p);
                for (const auto& row : pos.PosiFileData)
                    for (const Value& v : row) s << shown(v);
                s << pos.PosiFileDevice[0] << pos.PosiFileDevice[1] << ctx.pos.PosiFileNewOrOld[0]
                  << ctx.pos.PosiFileNewOrOld[1];
                return s;
            }};
}

Kind parameters(Product p, const QString& name, const QByteArray& saved) {
    return {name, saved, false,
            [p](AppContext& ctx, const QString& path, FileReadFailure* why) { return ReadParaFile(ctx, p, path, why); },
            [p](const AppContext& ctx) {
                QStringList s;
                for (const auto& row : ctx.para.of(p).ParaFileData)
                    for (const Value& v : row) s << shown(v);
                return s;
            }};
}

Kind groups(const QString& name, const QByteArray& saved) {
    return {name, saved, false,
            [](AppContext& ctx, const QString& path, FileReadFailure* why) { return ReadGrpFile(ctx, path, why); },
            [](const AppContext& ctx) {
                QStringList s{ctx.grp.GrpFileName};
                for (const auto& row : ctx.grp.GrpFileData)
                    for (int16_t v : row) s << QString::number(v);
                return s;
            }};
}

Kind macros(const QString& name, const QByteArray& saved) {
    return {name, saved, false,
            [](AppContext& ctx, const QString& path, FileReadFailure* why) { return ReadSmFile(ctx, path, why); },
            [](const AppContext& ctx) {
                QStringList s;
                for (const auto& row : ctx.sm.SmFileData)
                    for (int16_t v : row) s << QString::number(v);
                return s;
            }};
}

// A position file as the program saves it: 399 positions, comments in
// Japanese, some empty.
QByteArray savedPositions(Product p, const QString& dir) {
    test::GridTestContext w(p == Product::TwoAxis ? 1 : 2);
    test::PositionHostRecorder host{w.ctx};
    ProductPositions& pos = w.ctx.pos.of(p);
    for (size_t n = 1; n <= 399; ++n) {
        auto& row = pos.PosiData[n];
        const double values[11] = {5, 3, 0, double(n * 10), 4, 2, 1, -double(n), 1, double(n % 4), double(n % 10)};
        for (size_t c = 0; c < 11; ++c) row[c] = Value::number(values[c]);
        // The last comment holds two-byte characters and a comma.
        row[11] = Value::text(n % 3 || n == 399 ? QStringLiteral("位置%1, 原点").arg(n) : QString());
    }
    const QString path = QDir(dir).filePath(QStringLiteral("saved.kzd"));
    EXPECT_TRUE(SaveFileAs(w.ctx, host, p, path));
    return fileBytes(path);
}

QByteArray savedParameters(Product p, const QString& dir) {
    FilesContext f;
    f.ctx.para.of(p).rec = test::ValidParaRecord(p, 2);
    const QString path = QDir(dir).filePath(QStringLiteral("saved.pmd"));
    EXPECT_TRUE(WriteParaFile(f.ctx, p, path));
    return fileBytes(path);
}

QByteArray savedGroupsAndMacros(bool grp, const QString& dir) {
    FilesContext f;
    for (size_t g = 1; g <= 99; ++g) f.ctx.grp.GrpData[g] = {int16_t(g), int16_t(400 - g), 0};
    for (size_t s = 0; s <= 15; ++s)
        for (size_t c = 0; c < 18; ++c) f.ctx.sm.SmData[s][c] = int16_t(c % 2 ? s * 10 + c : (s + c) % 7);
    const QString path = QDir(dir).filePath(QStringLiteral("saved"));
    EXPECT_TRUE(grp ? WriteGrpFile(f.ctx, path) : WriteSmFile(f.ctx, path));
    return fileBytes(path);
}

} // namespace

TEST(FileEndings, EveryKindReadsAsSavedWhateverItsEnd) {
    QTemporaryDir dir;
    const std::vector<Kind> kinds = {
        positions(Product::TwoAxis, QStringLiteral("two-axis positions"), savedPositions(Product::TwoAxis, dir.path())),
        positions(Product::OneAxis, QStringLiteral("one-axis positions"), savedPositions(Product::OneAxis, dir.path())),
        parameters(Product::TwoAxis, QStringLiteral("two-axis parameters"), savedParameters(Product::TwoAxis, dir.path())),
        parameters(Product::OneAxis, QStringLiteral("one-axis parameters"), savedParameters(Product::OneAxis, dir.path())),
        groups(QStringLiteral("groups"), savedGroupsAndMacros(true, dir.path())),
        macros(QStringLiteral("macros"), savedGroupsAndMacros(false, dir.path())),
        positions(Product::TwoAxis, QStringLiteral("posi_new.kzd"), fileBytes(fixture("posi_new.kzd"))),
        positions(Product::TwoAxis, QStringLiteral("posi_old.kzd"), fileBytes(fixture("posi_old.kzd"))),
        positions(Product::TwoAxis, QStringLiteral("posi_written.kzd"), fileBytes(fixture("posi_written.kzd"))),
        positions(Product::OneAxis, QStringLiteral("posi_w3k.kzd"), fileBytes(fixture("posi_w3k.kzd"))),
        parameters(Product::TwoAxis, QStringLiteral("para2.pmd"), fileBytes(fixture("para2.pmd"))),
        parameters(Product::OneAxis, QStringLiteral("para1.pmd"), fileBytes(fixture("para1.pmd"))),
        groups(QStringLiteral("groups.grp"), fileBytes(fixture("groups.grp"))),
        macros(QStringLiteral("macros.smd"), fileBytes(fixture("macros.smd"))),
    };
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray&)> make;
    } ends[] = {
        {"as saved", [](const QByteArray& b) { return b; }},
        {"no last line end", [](const QByteArray& b) { return b.chopped(2); }},
        {"one blank line", [](const QByteArray& b) { return b + "\r\n"; }},
        {"blank lines and blanks", [](const QByteArray& b) { return b + "  \r\n\r\n\t\r\n \r\n"; }},
        {"end-of-file mark", [](const QByteArray& b) { return b + "\x1a"; }},
        {"end-of-file mark, no last line end", [](const QByteArray& b) { return b.chopped(2) + "\x1a"; }},
        {"blank lines, then the mark and more", [](const QByteArray& b) { return b + "\r\n\r\n\x1a" "1,2,3\r\n"; }},
    };
    for (const Kind& k : kinds) {
        ASSERT_TRUE(k.saved.endsWith("\r\n")) << k.name.toStdString();
        for (int16_t language : {int16_t(2), int16_t(1)}) {
            QStringList want;
            for (const bool lf : {false, true}) {
                for (const auto& e : ends) {
                    SCOPED_TRACE(::testing::Message() << k.name.toStdString() << ", " << e.name << (lf ? ", LF" : "")
                                                      << ", language " << language);
                    QByteArray bytes = e.make(k.saved);
                    if (!k.endsInText && QByteArray(e.name) == "no last line end") continue;
                    if (lf) bytes.replace("\r\n", "\n");
                    // The same name in a folder of its own: a read keeps the
                    // file's name.
                    QTemporaryDir own;
                    const QString path = own.filePath(QStringLiteral("file.dat"));
                    QFile out(path);
                    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                    out.write(bytes);
                    out.close();
                    FilesContext f(language);
                    EXPECT_TRUE(k.read(f.ctx, path, nullptr));
                    EXPECT_TRUE(f.msg.shown.empty());
                    if (want.isEmpty())
                        want = k.state(f.ctx);
                    else
                        EXPECT_EQ(k.state(f.ctx), want);
                }
            }
        }
    }
}

// Each kind as the program saves it, cut at every point of its last line:
// at the line end before it, inside its number, inside a quoted text (a
// two-byte character too), after a comma, before its line end and between
// CR and LF. A cut inside the line is refused, with the reason in the
// window's language, and the read leaves the program as it was: "cut
// short" inside a quoted text, after a comma or with items still to come;
// "may be cut" where the file ends in a number (or any bare item) without a
// line end or end-of-file mark. A position's line is whole at its comment's
// closing quote. A file cut at the line end before its last line is the
// file of the records before it: a position file, or a group file of 98
// groups, opens; a parameter file ends short of its rows after that line;
// a macro file ends inside its last macro.
TEST(FileEndings, AFileCutAtAnyPointOfItsLastLine) {
    QTemporaryDir dir;
    const std::vector<Kind> kinds = {
        positions(Product::TwoAxis, QStringLiteral("two-axis positions"), savedPositions(Product::TwoAxis, dir.path())),
        positions(Product::OneAxis, QStringLiteral("one-axis positions"), savedPositions(Product::OneAxis, dir.path())),
        parameters(Product::TwoAxis, QStringLiteral("two-axis parameters"), savedParameters(Product::TwoAxis, dir.path())),
        parameters(Product::OneAxis, QStringLiteral("one-axis parameters"), savedParameters(Product::OneAxis, dir.path())),
        groups(QStringLiteral("groups"), savedGroupsAndMacros(true, dir.path())),
        macros(QStringLiteral("macros"), savedGroupsAndMacros(false, dir.path())),
    };
    enum class Outcome { Opens, CutShort, MayBeCut, EndsAfterLine };
    for (const Kind& k : kinds) {
        const bool para = k.name.contains(QStringLiteral("parameters"));
        const bool sm = k.name == QStringLiteral("macros");
        ASSERT_TRUE(k.saved.endsWith("\r\n")) << k.name.toStdString();
        const qsizetype end = k.saved.size() - 2;              // the last line end
        const qsizetype start = k.saved.lastIndexOf('\n', end - 1) + 1; // the last line
        const int lines = int(k.saved.count('\n'));             // the last line's number
        const QByteArray line = k.saved.mid(start, end - start);
        ASSERT_FALSE(line.isEmpty());
        for (int16_t language : {int16_t(2), int16_t(1)}) {
            FilesContext saved(language);
            ASSERT_TRUE(k.read(saved.ctx, fileWith(saved.tmp(QStringLiteral("file.dat")), k.saved), nullptr));
            for (qsizetype at = start; at <= end + 1; ++at) {
                const QByteArray kept = k.saved.left(at);
                const QByteArray cut = k.saved.mid(start, at - start);
                Outcome want = Outcome::MayBeCut;
                if (at == start)
                    want = para ? Outcome::EndsAfterLine : sm ? Outcome::CutShort : Outcome::Opens;
                else if (at > end || (at == end && k.endsInText))
                    want = Outcome::Opens;
                else if (cut.count('"') % 2 || cut.endsWith(',') || cut.endsWith('"'))
                    want = Outcome::CutShort;
                SCOPED_TRACE(::testing::Message() << k.name.toStdString() << ", cut after \"" << cut.toStdString()
                                                  << "\", language " << language);
                FilesContext f(language);
                const QStringList before = k.state(f.ctx);
                FileReadFailure why;
                const bool read = k.read(f.ctx, fileWith(f.tmp(QStringLiteral("file.dat")), kept), &why);
                EXPECT_TRUE(f.msg.shown.empty());
                if (want == Outcome::Opens) {
                    EXPECT_TRUE(read) << why.reason.toStdString();
                    if (at > start) {
                        EXPECT_EQ(k.state(f.ctx), k.state(saved.ctx));
                    }
                    continue;
                }
                EXPECT_FALSE(read);
                EXPECT_EQ(k.state(f.ctx), before);
                const bool jp = language == 1;
                switch (want) {
                case Outcome::CutShort:
                    EXPECT_EQ(why.reason, jp ? QStringLiteral("ファイルが途中で切れています") : QStringLiteral("the file is cut short"));
                    break;
                case Outcome::MayBeCut:
                    EXPECT_EQ(why.reason,
                              (jp ? QStringLiteral("ファイルが途中で切れている可能性があります（%1行目の終わりに改行がありません）")
                                  : QStringLiteral("the file may be cut short: line %1 ends without a line end"))
                                  .arg(lines));
                    break;
                case Outcome::EndsAfterLine:
                    EXPECT_TRUE(why.reason.startsWith(jp ? QStringLiteral("ファイルが%1行目で終わっています").arg(lines - 1)
                                                         : QStringLiteral("the file ends after line %1").arg(lines - 1)))
                        << why.reason.toStdString();
                    break;
                case Outcome::Opens: break;
                }
            }
        }
    }
}

// A file of some groups or macros ends at the line end after a whole record:
// a macro file of macros 1 to 8 opens, and macro 9 keeps what it held.
TEST(FileEndings, AMacroFileCutAfterAWholeMacroOpensAsThoseMacros) {
    QTemporaryDir dir;
    const QByteArray saved = savedGroupsAndMacros(false, dir.path());
    const qsizetype ninth = saved.indexOf("\"9\"\r\n");
    ASSERT_GT(ninth, 0);
    FilesContext f;
    f.ctx.sm.SmFileData[3][16] = 4;
    f.ctx.sm.SmFileData[3][17] = 77;
    ASSERT_TRUE(ReadSmFile(f.ctx, fileWith(f.tmp(QStringLiteral("eight.smd")), saved.left(ninth))));
    EXPECT_EQ(f.ctx.sm.SmFileData[3][16], 4);
    EXPECT_EQ(f.ctx.sm.SmFileData[3][17], 77);
    EXPECT_EQ(f.ctx.sm.SmFileData[3][15], 3 * 10 + 15);
}

// A list file beside the program (a catalogue, a factory-parameter list)
// whose last record is whole but lacks its line end may be cut short: its
// reader refuses it and says so, over the file's name, in the program's
// language; it does not call the file missing. With an end-of-file mark
// after the record it is whole, and reads.
TEST(FileEndings, AListFileWithoutItsLastLineEndMayBeCut) {
    struct List {
        const char* file;
        const char* en;
        const char* jp;
        // Reads the list as its program would: true when it was read.
        std::function<bool(AppContext&)> read;
    };
    const auto catalogue = [](const char* series, bool newType) {
        return [series, newType](AppContext& ctx) {
            ctx.dev.two[0].Series = QString::fromLatin1(series);
            ctx.dev.DevNewType[0] = newType;
            return LoadDeviceListAxis(ctx, Product::TwoAxis, 0, 0) == 0;
        };
    };
    const auto factory = [](const char* series, bool newType) {
        return [series, newType](AppContext& ctx) {
            for (size_t a = 0; a < 2; ++a) {
                ctx.dev.two[a].SelSeries = QString::fromLatin1(series);
                ctx.dev.SelNewType[a] = newType;
            }
            return ReadStdPrm(ctx, Product::TwoAxis);
        };
    };
    const char* device[] = {"Fail to open device list file.", "機種のリストファイルの読み込みに失敗しました。"};
    const char* axis1[] = {"Fail to open standard parameter file for DI-D6. (1AXIS)",
                           "DI-D6用の出荷時パラメータファイルの読み込みに失敗しました。(1AXIS)"};
    const char* common[] = {"Fail to open standard parameter file for DI-D6. (CMN)",
                            "DI-D6用の出荷時パラメータファイルの読み込みに失敗しました。(CMN)"};
    const List lists[] = {
        {"kzdevice.lst", device[0], device[1], catalogue("KZ", false)},
        {"nkzdevice.lst", device[0], device[1], catalogue("KZ", true)},
        {"vtdevice.lst", device[0], device[1], catalogue("VT", false)},
        {"w6kzstpr.lst", axis1[0], axis1[1], factory("KZ", false)},
        {"w6nkzstpr.lst", axis1[0], axis1[1], factory("KZ", true)},
        {"w6vtstpr.lst", axis1[0], axis1[1], factory("VT", false)},
        {"w6cmstpr.lst", common[0], common[1], factory("KZ", true)},
    };
    for (const List& l : lists)
        for (int16_t language : {int16_t(2), int16_t(1)})
            for (const bool marked : {false, true}) {
                SCOPED_TRACE(::testing::Message() << l.file << ", language " << language << (marked ? ", marked" : ""));
                test::TestApp app({.language = language, .folder = test::AppOptions::Folder::OwnCopy,
                                   .doubles = test::Doubles::None});
                const QString path = app.ctx.programFile(QString::fromLatin1(l.file));
                const QByteArray shipped = fileBytes(path);
                ASSERT_TRUE(shipped.endsWith("\r\n"));
                fileWith(path, shipped.chopped(2) + (marked ? "\x1a" : ""));
                const bool read = l.read(app.ctx);
                if (marked) {
                    EXPECT_TRUE(read);
                    EXPECT_EQ(test::MessageTexts(app.msg), QStringList());
                    continue;
                }
                EXPECT_FALSE(read);
                const QString reason = language == 1
                    ? QStringLiteral("ファイルが途中で切れている可能性があります（%1行目の終わりに改行がありません）")
                    : QStringLiteral("the file may be cut short: line %1 ends without a line end");
                EXPECT_EQ(test::MessageTexts(app.msg),
                          QStringList{QString::fromUtf8(language == 1 ? l.jp : l.en) + QStringLiteral("\r\n") +
                                      QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                                      reason.arg(shipped.count('\n'))});
            }
}
