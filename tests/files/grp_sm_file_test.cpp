/*
 * Tests the group and macro file readers and writers: each read fills the file table (GrpFileData
 * or SmFileData) from text, the ToEdit and EditToFile calls copy between that table and the editor
 * table (GrpData or SmData), and each write builds the file from the editor table. Round trips are
 * compared byte for byte with the fixtures. Partial files change only the rows or columns they
 * carry. Refused files must set the error flag and leave the table and file name as they were, and
 * the message or reason is checked in both window languages. A failed save must keep the former
 * file.
 */
#include "files/GrpSmFiles.h"
#include "FilesTestSupport.h"
#include "files/FileHeader.h"

#include <QDir>
#include <QFileInfo>

using namespace rer;
using namespace rer::testing;

TEST(GrpFile, RoundTripIsByteForByte) {
    FilesContext f;
    ASSERT_TRUE(ReadGrpFile(f.ctx, fixture("groups.grp")));
    EXPECT_FALSE(f.ctx.grp.GrpFileError);
    EXPECT_EQ(f.ctx.grp.GrpFileName, QStringLiteral("groups.grp"));
    // Fixture rows follow a pattern, checked at two points: row 5 holds 5 in column 0, and row 99
    // holds 99*3 = 297 in column 1.
    EXPECT_EQ(f.ctx.grp.GrpFileData[5][0], 5);
    EXPECT_EQ(f.ctx.grp.GrpFileData[99][1], (99 * 3) % 400);
    // Column 2 is set in the editor table first, so the test can show that the file-to-editor copy
    // leaves it alone.
    f.ctx.grp.GrpData[4][2] = 1;
    GrpFileToEdit(f.ctx);
    EXPECT_EQ(f.ctx.grp.GrpData[4][2], 1); // the error mark stays
    // 4*3 = 12: the end value of group 4 comes from the fixture's column 1.
    EXPECT_EQ(f.ctx.grp.GrpData[4][1], 12);
    const QString out = f.tmp(QStringLiteral("out.grp"));
    // Column 2 of row 4 now holds 1, yet the output still equals the fixture, so the writer puts
    // out start and end only.
    ASSERT_TRUE(WriteGrpFile(f.ctx, out));
    EXPECT_EQ(fileBytes(out), fileBytes(fixture("groups.grp")));
    // 101 line ends = the tag line, the sizes line and one record for each of groups 1 to 99.
    EXPECT_EQ(fileBytes(out).count("\r\n"), 101);
    // Editor to file table copies start and end only.
    f.ctx.grp.GrpFileData = {};
    f.ctx.grp.GrpFileData[4][2] = 7;
    GrpEditToFile(f.ctx);
    EXPECT_EQ(f.ctx.grp.GrpFileData[4][1], 12);
    EXPECT_EQ(f.ctx.grp.GrpFileData[4][2], 7);
    EXPECT_TRUE(f.msg.shown.empty());
}

TEST(SmFile, RoundTripIsByteForByte) {
    FilesContext f;
    ASSERT_TRUE(ReadSmFile(f.ctx, fixture("macros.smd")));
    // Rows are steps 0 to 15, and macro m takes columns 2(m-1) and 2(m-1)+1, so macro 9's data is
    // column 17.
    EXPECT_EQ(f.ctx.sm.SmFileData[0][0], 1);       // macro 1, step 0
    EXPECT_EQ(f.ctx.sm.SmFileData[15][17], 5);     // macro 9, step 15, data
    // Row 16 and column 18 lie outside the 16 by 18 macro area, so the file-to-editor copy must
    // not reach this cell.
    f.ctx.sm.SmData[16][18] = 5;
    SmFileToEdit(f.ctx);
    EXPECT_EQ(f.ctx.sm.SmData[16][18], 5);         // not a macro cell
    const QString out = f.tmp(QStringLiteral("out.smd"));
    ASSERT_TRUE(WriteSmFile(f.ctx, out));
    EXPECT_EQ(fileBytes(out), fileBytes(fixture("macros.smd")));
    // 155 = 2 head lines + 9 macros × (1 number line + 16 step lines).
    EXPECT_EQ(fileBytes(out).count("\r\n"), 155);
    // The clear reaches every cell of SmData, including those outside the macro area such as
    // [16][18].
    ClearSmData(f.ctx);
    for (const auto& row : f.ctx.sm.SmData)
        for (int16_t v : row) EXPECT_EQ(v, 0);
    f.ctx.sm.SmData[2][3] = 4;
    // The editor-to-file copy takes the cleared cells too, so [0][0] drops from 1 to 0.
    SmEditToFile(f.ctx);
    EXPECT_EQ(f.ctx.sm.SmFileData[2][3], 4);
    EXPECT_EQ(f.ctx.sm.SmFileData[0][0], 0);
}

TEST(GrpSmFiles, OnlyTheGroupsAndMacrosTheFileCarriesChange) {
    FilesContext f;
    ASSERT_TRUE(ReadGrpFile(f.ctx, fixture("groups.grp")));
    ASSERT_TRUE(ReadSmFile(f.ctx, fixture("macros.smd")));
    // The editor tables are changed before the snapshots, so the check at the end shows that file
    // reads never touch them.
    f.ctx.grp.GrpData[6][0] = 77;
    f.ctx.sm.SmData[0][0] = 6;
    const GroupState grp = f.ctx.grp;
    const MacroState sm = f.ctx.sm;

    // Groups: any order, the last record of a group wins, the rest stays.
    // The sizes record gives the table's sizes, whatever the file holds.
    const QString two = f.tmp(QStringLiteral("two.grp"));
    // Groups come as 9, 5, 5: the second record of group 5 (30,40) overrides the first (3,4), and
    // every other row keeps what it held.
    writeText(two, QStringLiteral("\"VO-D6\",\"GRP\"\r\n99,3\r\n\"9\",1,2\r\n\"5\",3,4\r\n\"5\",30,40\r\n"));
    ASSERT_TRUE(ReadGrpFile(f.ctx, two));
    GrpTable want = grp.GrpFileData;
    // Column 2 is not in the file, so it keeps its former value.
    want[5] = {30, 40, want[5][2]};
    want[9] = {1, 2, want[9][2]};
    EXPECT_EQ(f.ctx.grp.GrpFileData, want);
    EXPECT_EQ(f.ctx.grp.GrpFileName, QStringLiteral("two.grp"));
    // Its two first records only, under the sizes the program writes or
    // others: no group changes.
    for (const char* sizes : {"99,3", "0,3", "3,3"}) {
        const QString head = f.tmp(QStringLiteral("head.grp"));
        writeText(head, QStringLiteral("\"VO-D6\",\"GRP\"\r\n%1\r\n").arg(QString::fromLatin1(sizes)));
        ASSERT_TRUE(ReadGrpFile(f.ctx, head)) << sizes;
        EXPECT_EQ(f.ctx.grp.GrpFileData, want) << sizes;
        EXPECT_EQ(f.ctx.grp.GrpFileName, QStringLiteral("head.grp")) << sizes;
    }
    // Group 5 alone: row 5 alone changes.
    const QString five = f.tmp(QStringLiteral("five.grp"));
    writeText(five, QStringLiteral("\"VO-D6\",\"GRP\"\r\n99,3\r\n\"5\",50,60\r\n"));
    ASSERT_TRUE(ReadGrpFile(f.ctx, five));
    want[5] = {50, 60, want[5][2]};
    EXPECT_EQ(f.ctx.grp.GrpFileData, want);

    // Macros: a file of macro 3 alone, under the sizes the program writes or
    // others, changes its two columns alone; its two first records alone
    // change none.
    for (const char* sizes : {"16,2,9", "16,2,1"}) {
        QString text = QStringLiteral("\"VO-D6\",\"SM\"\r\n%1\r\n\"3\"\r\n").arg(QString::fromLatin1(sizes));
        // Step s gets data s % 9 + 1, so step 10 carries 2 and step 15 carries 7.
        for (int step = 0; step <= 15; ++step) text += QStringLiteral("5,%1\r\n").arg(step % 9 + 1);
        const QString three = f.tmp(QStringLiteral("three.smd"));
        writeText(three, text);
        // The file table is reset to the snapshot on each pass, so the first pass leaves nothing
        // for the second to find.
        f.ctx.sm.SmFileData = sm.SmFileData;
        ASSERT_TRUE(ReadSmFile(f.ctx, three)) << sizes;
        SmTable wantSm = sm.SmFileData;
        for (int step = 0; step <= 15; ++step) {
            // Macro 3 owns columns 4 and 5.
            wantSm[size_t(step)][4] = 5;
            wantSm[size_t(step)][5] = int16_t(step % 9 + 1);
        }
        EXPECT_EQ(f.ctx.sm.SmFileData, wantSm) << sizes;
        const QString head = f.tmp(QStringLiteral("head.smd"));
        // A macro file with only its tag and sizes is read without error and leaves the table as
        // the previous read left it.
        writeText(head, QStringLiteral("\"VO-D6\",\"SM\"\r\n%1\r\n").arg(QString::fromLatin1(sizes)));
        ASSERT_TRUE(ReadSmFile(f.ctx, head)) << sizes;
        EXPECT_EQ(f.ctx.sm.SmFileData, wantSm) << sizes;
    }

    // The editor tables are the windows' business.
    EXPECT_EQ(f.ctx.grp.GrpData, grp.GrpData);
    EXPECT_EQ(f.ctx.sm.SmData, sm.SmData);
}

// The first records of a file the program saved, whole: the groups or
// macros they carry change, the others keep what the table held.
TEST(GrpSmFiles, TheFirstRecordsOfASavedFileChangeTheirGroupsOrMacrosAlone) {
    FilesContext f;
    // Group g gets start g and end g+200, so each row read back can be told apart.
    for (size_t g = 1; g <= 99; ++g) f.ctx.grp.GrpData[g] = {int16_t(g), int16_t(g + 200), 0};
    for (size_t step = 0; step <= 15; ++step)
        for (size_t c = 0; c < 18; ++c) f.ctx.sm.SmData[step][c] = int16_t(c % 2 ? step + c : 5);
    const QString grp = f.tmp(QStringLiteral("saved.grp")), sm = f.tmp(QStringLiteral("saved.smd"));
    ASSERT_TRUE(WriteGrpFile(f.ctx, grp));
    ASSERT_TRUE(WriteSmFile(f.ctx, sm));
    // Cuts the file to its first lines whole, line ends included.
    const auto firstLines = [](const QString& path, int lines) {
        const QByteArray whole = fileBytes(path);
        qsizetype at = 0;
        // indexOf finds the next line end and +2 steps past it, so after the loop at points just
        // past the given line's end.
        for (int i = 0; i < lines; ++i) at = whole.indexOf("\r\n", at) + 2;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(whole.left(at));
    };
    // 2 + 50 lines: tag, sizes and the records of groups 1 to 50.
    firstLines(grp, 2 + 50);
    // 2 + 8 × 17 lines: tag, sizes, then number line and 16 steps for macros 1 to 8, which are
    // columns 0 to 15.
    firstLines(sm, 2 + 8 * 17);
    // Sentinels (7,7,0 and 1) fill the file tables, so any row or column the short files leave
    // alone is easy to spot.
    for (auto& row : f.ctx.grp.GrpFileData) row = {7, 7, 0};
    for (auto& step : f.ctx.sm.SmFileData) step.fill(1);
    ASSERT_TRUE(ReadGrpFile(f.ctx, grp));
    ASSERT_TRUE(ReadSmFile(f.ctx, sm));
    for (size_t g = 1; g <= 99; ++g) {
        const GrpTable::value_type want = g <= 50 ? f.ctx.grp.GrpData[g] : GrpTable::value_type{7, 7, 0};
        EXPECT_EQ(f.ctx.grp.GrpFileData[g], want) << g;
    }
    for (size_t step = 0; step <= 15; ++step)
        for (size_t c = 0; c < 18; ++c)
            EXPECT_EQ(f.ctx.sm.SmFileData[step][c], c < 16 ? f.ctx.sm.SmData[step][c] : 1) << step << " " << c;
    EXPECT_FALSE(f.ctx.grp.GrpFileError);
    EXPECT_FALSE(f.ctx.sm.SmFileError);
}

TEST(GrpSmFiles, RefusedAndBrokenFilesLeaveTheTableAsItWas) {
    struct Case { bool grp; const char* name; const char* content; bool message; };
    const Case cases[] = {
        {true, "kind", "\"VO-D6\",\"SM\"\r\n16,2,9\r\n", true},
        {true, "group 100", "\"VO-D6\",\"GRP\"\r\n99,3\r\n\"1\",1,2\r\n\"100\",1,2\r\n", false},
        {true, "group -1", "\"VO-D6\",\"GRP\"\r\n99,3\r\n\"-1\",1,2\r\n", false},
        {true, "text value", "\"VO-D6\",\"GRP\"\r\n99,3\r\n\"1\",\"a\",2\r\n", false},
        {true, "value beyond 16 bits", "\"VO-D6\",\"GRP\"\r\n99,3\r\n\"1\",40000,2\r\n", false},
        {true, "short record", "\"VO-D6\",\"GRP\"\r\n99,3\r\n\"1\",1\r\n", false},
        {true, "value 1e999", "\"VO-D6\",\"GRP\"\r\n99,3\r\n\"1\",1e999,2\r\n", false},
        {true, "group 1e999", "\"VO-D6\",\"GRP\"\r\n99,3\r\n\"1e999\",1,2\r\n", false},
        {true, "no counts", "\"VO-D6\",\"GRP\"\r\n", false},
        {false, "kind", "\"VO-D6\",\"GRP\"\r\n99,3\r\n", true},
        {false, "macro 0", "\"VO-D6\",\"SM\"\r\n16,2,9\r\n\"0\"\r\n0,0\r\n", false},
        {false, "macro 10", "\"VO-D6\",\"SM\"\r\n16,2,9\r\n\"10\"\r\n0,0\r\n", false},
        {false, "short macro", "\"VO-D6\",\"SM\"\r\n16,2,9\r\n\"1\"\r\n0,0\r\n1,1\r\n", false},
        {false, "data -1e999", "\"VO-D6\",\"SM\"\r\n16,2,9\r\n\"1\"\r\n0,-1e999\r\n", false},
        {false, "empty", "", false},
    };
    // Each case starts from a fresh context loaded with both fixtures, so the snapshot shows
    // exactly what a refused read must keep.
    for (const Case& c : cases) {
        FilesContext f;
        ASSERT_TRUE(ReadGrpFile(f.ctx, fixture("groups.grp")));
        ASSERT_TRUE(ReadSmFile(f.ctx, fixture("macros.smd")));
        const GroupState grp = f.ctx.grp;
        const SmTable sm = f.ctx.sm.SmFileData;
        const QString path = f.tmp(QStringLiteral("bad.dat"));
        writeText(path, QString::fromUtf8(c.content));
        if (c.grp) {
            // In the "group 100" case a valid group 1 comes first, yet the whole file is refused
            // and no row changes.
            EXPECT_FALSE(ReadGrpFile(f.ctx, path)) << c.name;
            EXPECT_TRUE(f.ctx.grp.GrpFileError) << c.name;
            EXPECT_EQ(f.ctx.grp.GrpFileData, grp.GrpFileData) << c.name;
            EXPECT_EQ(f.ctx.grp.GrpFileName, grp.GrpFileName) << c.name;
        } else {
            EXPECT_FALSE(ReadSmFile(f.ctx, path)) << c.name;
            EXPECT_TRUE(f.ctx.sm.SmFileError) << c.name;
            EXPECT_EQ(f.ctx.sm.SmFileData, sm) << c.name;
        }
        if (c.message) {
            ASSERT_EQ(f.msg.shown.size(), 1u) << c.name;
            // Only a file of the other kind brings up a message: the refusal, a CRLF, then the
            // path with native separators.
            EXPECT_EQ(f.msg.lastText(), (c.grp ? QStringLiteral("Not GRP Data file for DI-D6. Opening file is canceled.")
                                                : QStringLiteral("Not SM Data file for DI-D6. Opening file is canceled.")) +
                                            QStringLiteral("\r\n") + QDir::toNativeSeparators(path));
        } else {
            EXPECT_TRUE(f.msg.shown.empty()) << c.name;
        }
    }
}

TEST(GrpSmFiles, FailedSavesKeepTheFormerFile) {
    // Language 1 makes the save error come out in Japanese.
    FilesContext f(1);
    const QString grp = f.tmp(QStringLiteral("keep.grp"));
    ASSERT_TRUE(WriteGrpFile(f.ctx, grp));
    const QByteArray former = fileBytes(grp);
    // A folder in the way of the file.
    const QString blocked = f.tmp(QStringLiteral("blocked.grp"));
    // A folder in place of the file makes the save fail while the earlier file "keep.grp" stays.
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(WriteGrpFile(f.ctx, blocked));
    EXPECT_TRUE(f.msg.lastText().startsWith(QString::fromUtf8("グループデータの保存でエラーが発生しました。\r\n") +
                                            blocked + QStringLiteral(": ")))
        << f.msg.lastText().toStdString();
    // The text after the last ": " is the system's reason and must not be empty.
    EXPECT_GT(f.msg.lastText().section(QStringLiteral(": "), -1).size(), 0);
    EXPECT_EQ(fileBytes(grp), former);
    f.msg.clear();
    QString why;
    // With a reason pointer, the macro writer hands the reason back instead of showing it.
    EXPECT_FALSE(WriteSmFile(f.ctx, blocked, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(f.msg.shown.empty()); // the macro window reports it
}

// A number cell is read strictly: a quoted number is the number, a cell
// that is not wholly a number (a byte 7F in it too) or does not fit its
// field refuses the file, as does a file that ends inside a record or
// before its sizes. The refusal says why, in the window's language, and
// names the cell with the text it holds; the table stays as it was.
TEST(GrpSmFiles, CellsAreReadStrictlyAndARefusalSaysWhy) {
    // Group g gets start g and end g+100, so row 98 ends at 198. The text in `last` is added after
    // the good records.
    const auto groups = [](int count, const QString& last = QString()) {
        QString t = QStringLiteral("\"VO-D6\",\"GRP\"\r\n99,3\r\n");
        for (int g = 1; g <= count; ++g) t += QStringLiteral("\"%1\",%1,%2\r\n").arg(g).arg(g + 100);
        return t + last;
    };
    // Macro m's steps hold "5,1m", so macro 9 step 15 reads 19. Only macro 1 step 0 takes
    // `firstStep`.
    const auto macros = [](int count, const QString& firstStep = QStringLiteral("0,15")) {
        QString t = QStringLiteral("\"VO-D6\",\"SM\"\r\n16,2,9\r\n");
        for (int m = 1; m <= count; ++m) {
            t += QStringLiteral("\"%1\"\r\n").arg(m);
            for (int s = 0; s <= 15; ++s)
                t += (m == 1 && s == 0 ? firstStep : QStringLiteral("5,1%1").arg(m)) + QStringLiteral("\r\n");
        }
        return t;
    };
    struct Case {
        const char* name;
        bool grp;
        QString content;
        const char* en; // why, English; none: the file is read
        const char* jp;
    };
    const Case cases[] = {
        {"group end 12abc", true, groups(4, QStringLiteral("\"5\",5,12abc\r\n")) + groups(99).section(QStringLiteral("\r\n"), 7),
         "Group No.5 END = 12abc", "グループNo.5 終了位置 = 12abc"},
        {"group start 1 2", true, groups(98, QStringLiteral("\"99\",1 2,3\r\n")), "Group No.99 START = 1 2",
         "グループNo.99 開始位置 = 1 2"},
        {"group start quoted 7abc", true, groups(98, QStringLiteral("\"99\",\"7abc\",3\r\n")),
         "Group No.99 START = 7abc", "グループNo.99 開始位置 = 7abc"},
        {"group start empty", true, groups(98, QStringLiteral("\"99\",,3\r\n")), "Group No.99 START = ",
         "グループNo.99 開始位置 = "},
        {"group end 40000", true, groups(98, QStringLiteral("\"99\",1,40000\r\n")), "Group No.99 END = 40000",
         "グループNo.99 終了位置 = 40000"},
        {"group end 1e999", true, groups(98, QStringLiteral("\"99\",1,1e999\r\n")), "the number 1e999 is too large",
         "数値 1e999 が大きすぎます"},
        {"group number 5abc", true, groups(98, QStringLiteral("\"5abc\",1,2\r\n")), "Group No. = 5abc",
         "グループNo. = 5abc"},
        {"group number 100", true, groups(98, QStringLiteral("\"100\",1,2\r\n")), "Group No. = 100", "グループNo. = 100"},
        {"group count 99x", true, QStringLiteral("\"VO-D6\",\"GRP\"\r\n99x,3\r\n"), "Groups = 99x", "グループ数 = 99x"},
        {"group end quoted 7", true, groups(98, QStringLiteral("\"99\",1,\"7\"\r\n")), nullptr, nullptr},
        {"group end quoted with blanks", true, groups(98, QStringLiteral("\"99\",1,\" 7 \"\r\n")), nullptr, nullptr},
        {"groups cut inside a record", true, groups(50, QStringLiteral("\"51\",51")),
         "the file may be cut short: line 53 ends without a line end",
         "ファイルが途中で切れている可能性があります（53行目の終わりに改行がありません）"},
        {"groups cut after a comma", true, groups(50, QStringLiteral("\"51\",51,")), "the file is cut short",
         "ファイルが途中で切れています"},
        {"group number cut inside its quotes", true, groups(50, QStringLiteral("\"51")), "the file is cut short",
         "ファイルが途中で切れています"},
        {"group end 5 and byte 7F", true, groups(98, QStringLiteral("\"99\",1,5\x7f\r\n")), "Group No.99 END = 5<7F>",
         "グループNo.99 終了位置 = 5<7F>"},
        {"first line only", true, QStringLiteral("\"VO-D6\",\"GRP\"\r\n"), "the file ends after line 1",
         "ファイルが1行目で終わっています"},
        {"sizes cut", true, QStringLiteral("\"VO-D6\",\"GRP\"\r\n99"),
         "the file may be cut short: line 2 ends without a line end",
         "ファイルが途中で切れている可能性があります（2行目の終わりに改行がありません）"},
        {"empty", true, QString(), "the file is empty", "ファイルが空です"},
        {"blank lines", true, QStringLiteral("\r\n \r\n"), "the file is empty", "ファイルが空です"},
        {"tag only", true, QStringLiteral("\"VO-D6\"\r\n"), "the file is cut short", "ファイルが途中で切れています"},
        {"macro data 3abc", false, macros(9, QStringLiteral("0,3abc")), "SM No.1 Step 1 Data = 3abc",
         "SM No.1 Step 1 データ = 3abc"},
        {"macro command quoted 7x", false, macros(9, QStringLiteral("\"7x\",1")), "SM No.1 Step 1 Command = 7x",
         "SM No.1 Step 1 命令 = 7x"},
        {"macro number 3abc", false, macros(9).replace(QStringLiteral("\"3\""), QStringLiteral("\"3abc\"")),
         "SM No. = 3abc", "SM No. = 3abc"},
        {"macro data quoted 7", false, macros(9, QStringLiteral("0,\"7\"")), nullptr, nullptr},
        {"macro data quoted 7 and byte 7F", false, macros(9, QStringLiteral("0,\"7\x7f\"")),
         "SM No.1 Step 1 Data = 7<7F>", "SM No.1 Step 1 データ = 7<7F>"},
        {"macro ends after 5 of its steps", false,
         macros(1) + QStringLiteral("\"2\"\r\n") + QStringLiteral("5,1\r\n").repeated(5), "the file is cut short",
         "ファイルが途中で切れています"},
        {"macro cut inside a step", false, macros(1) + QStringLiteral("\"2\"\r\n5,"), "the file is cut short",
         "ファイルが途中で切れています"},
        {"macros first line only", false, QStringLiteral("\"VO-D6\",\"SM\""), "the file ends after line 1",
         "ファイルが1行目で終わっています"},
        {"macro count 9.5.1", false, QStringLiteral("\"VO-D6\",\"SM\"\r\n16,2,9.5.1\r\n"), "Macros = 9.5.1",
         "マクロ数 = 9.5.1"},
    };
    // Language 2 expects the English reason and language 1 the Japanese one (see the comparison
    // below).
    for (int16_t language : {int16_t(2), int16_t(1)}) {
        for (const Case& c : cases) {
            FilesContext f(language);
            ASSERT_TRUE(ReadGrpFile(f.ctx, fixture("groups.grp")));
            ASSERT_TRUE(ReadSmFile(f.ctx, fixture("macros.smd")));
            const GroupState grp = f.ctx.grp;
            const SmTable sm = f.ctx.sm.SmFileData;
            const QString path = f.tmp(QStringLiteral("cells.dat"));
            writeText(path, c.content);
            FileReadFailure why;
            // With a FileReadFailure passed in, the readers fill in the reason and show nothing;
            // `told` stays false.
            const bool read = c.grp ? ReadGrpFile(f.ctx, path, &why) : ReadSmFile(f.ctx, path, &why);
            EXPECT_TRUE(f.msg.shown.empty()) << c.name; // the window tells
            EXPECT_FALSE(why.told) << c.name;
            if (!c.en) {
                EXPECT_TRUE(read) << c.name;
                EXPECT_TRUE(why.reason.isEmpty()) << c.name;
                if (c.grp) {
                    // Accepted cases change only group 99 or macro 1 step 0; 7 comes from the
                    // quoted end or data, and 198 and 19 are the untouched neighbours.
                    EXPECT_EQ(f.ctx.grp.GrpFileData[99][1], 7) << c.name;
                    EXPECT_EQ(f.ctx.grp.GrpFileData[98][1], 198) << c.name;
                } else {
                    EXPECT_EQ(f.ctx.sm.SmFileData[0][1], 7) << c.name;
                    EXPECT_EQ(f.ctx.sm.SmFileData[15][17], 19) << c.name;
                }
                continue;
            }
            EXPECT_FALSE(read) << c.name;
            EXPECT_EQ(why.reason, QString::fromUtf8(language == 1 ? c.jp : c.en)) << c.name << " " << language;
            if (c.grp) {
                EXPECT_TRUE(f.ctx.grp.GrpFileError) << c.name;
                EXPECT_EQ(f.ctx.grp.GrpFileData, grp.GrpFileData) << c.name;
                EXPECT_EQ(f.ctx.grp.GrpFileName, grp.GrpFileName) << c.name;
            } else {
                EXPECT_TRUE(f.ctx.sm.SmFileError) << c.name;
                EXPECT_EQ(f.ctx.sm.SmFileData, sm) << c.name;
            }
        }
    }
}
