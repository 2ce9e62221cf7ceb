// Data files as users' editors leave them: without the line end of their
// last record, with blank lines (and blanks) after it, with an end-of-file
// mark (Ctrl-Z), with LF line ends. Every kind reads as the file the program
// saved, in both languages.
#include "files/GrpSmFiles.h"
#include "files/ParaFile.h"
#include "files/PosiFile.h"
#include "FilesTestSupport.h"
#include "mainwin/PositionCommands.h"
#include "testsupport/GridTestContext.h"
#include "testsupport/ParamFixture.h"
#include "testsupport/PositionHostRecorder.h"

#include <QDir>
#include <functional>

using namespace rer;
using namespace rer::testing;

namespace {

QString shown(const Value& v) {
    return QString::number(int(v.kind())) + QLatin1Char(':') + v.toText();
}

// One kind of data file: a file of it as the program saves it (or one of
// the fixtures), its reader and what a read leaves in the program.
struct Kind {
    QString name;
    QByteArray saved;
    std::function<bool(AppContext&, const QString&)> read;
    std::function<QStringList(const AppContext&)> state;
};

Kind positions(Product p, const QString& name, const QByteArray& saved) {
    return {name, saved, [p](AppContext& ctx, const QString& path) { return ReadPosiFile(ctx, p, path); },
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
    return {name, saved, [p](AppContext& ctx, const QString& path) { return ReadParaFile(ctx, p, path); },
            [p](const AppContext& ctx) {
                QStringList s;
                for (const auto& row : ctx.para.of(p).ParaFileData)
                    for (const Value& v : row) s << shown(v);
                return s;
            }};
}

Kind groups(const QString& name, const QByteArray& saved) {
    return {name, saved, [](AppContext& ctx, const QString& path) { return ReadGrpFile(ctx, path); },
            [](const AppContext& ctx) {
                QStringList s{ctx.grp.GrpFileName};
                for (const auto& row : ctx.grp.GrpFileData)
                    for (int16_t v : row) s << QString::number(v);
                return s;
            }};
}

Kind macros(const QString& name, const QByteArray& saved) {
    return {name, saved, [](AppContext& ctx, const QString& path) { return ReadSmFile(ctx, path); },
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
        row[11] = Value::text(n % 3 ? QStringLiteral("位置%1, 原点").arg(n) : QString());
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
                    EXPECT_TRUE(k.read(f.ctx, path));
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
