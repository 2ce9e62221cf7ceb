/*
 * Loads, saves and resets the position table of the product in use, and shows it in that product's
 * grid. Open asks for a file and reads it. It then takes the actuator models the file names and
 * loads their catalogue. On a failure after the read, it restores the device choice, the catalogue
 * and the file buffers it saved first. Save and Save As commit the grid's pending entry and check
 * the whole table. They then write a header record and one record for each row not marked NG. New
 * and Open first offer to save unsaved edits through the same Save path, and a finished save or
 * open clears the grid's change tag and names the shown file.
 */
#include "app/AppContext.h"
#include "catalogue/Catalogue.h"
#include "files/DataCodec.h"
#include "files/Decimal.h"
#include "files/FileHeader.h"
#include "files/PosiFile.h"
#include "link/TextHelpers.h"
#include "mainwin/PositionCommands.h"
#include "mainwin/PositionEditor.h"
#include "platform/FileWriter.h"

#include <QDir>
#include <QFileInfo>

namespace rer {

namespace {

// The first line of every save failure message, in the language ctx.pick chooses.
QString SaveErrorText(const AppContext& ctx) {
    return ctx.pick(QStringLiteral("データの保存でエラーが発生しました。"),
                    QStringLiteral("An error occured in saving data."));
}

// What a save came to: the file written, the table refused by the check
// (its message told why), or not saved (a dialog cancelled, the write failed).
enum class SaveOutcome { Saved, CheckFailed, NotSaved };

// Declared ahead because SaveChangesFirst, above its definition, saves through it.
SaveOutcome SaveWorker(AppContext& ctx, PositionHost& host, bool saveAs);

// Keeps the title text, the path Save writes back to and the host's label in step; an empty path
// makes the next Save ask for a file name.
void SetShownFile(AppContext& ctx, PositionHost& host, const QString& title, const QString& path) {
    ctx.main.TitleOfShowFile = title;
    ctx.posJob.ShownFilePath = path;
    host.SetFileLabel(title);
}

// Asks to save unsaved edits before the grid is replaced. False when the
// command is to stop (Cancel, or the save did not write the file).
bool SaveChangesFirst(AppContext& ctx, PositionHost& host, Product p, const QString& notDoneText) {
    // Only a grid tagged kDataChange holds unsaved edits; any other tag lets the command go on
    // without asking.
    if (ctx.grid.of(p).Tag != kDataChange) return true;
    const MsgAnswer a = ctx.message(ctx.pick(QStringLiteral("データが変更されています。ファイルに保存しますか？"),
                                             QStringLiteral("Data have been changed.Save the data into the file?")),
                                    MsgButtons::YesNoCancel, MsgIcon::Question);
    if (a == MsgAnswer::Cancel) return false;
    // No: the edits are dropped and the command goes on.
    if (a != MsgAnswer::Yes) return true;
    // Plain Save: back into the shown file, or through a name dialog when there is none.
    const SaveOutcome saved = SaveWorker(ctx, host, false);
    if (saved == SaveOutcome::CheckFailed) return false; // the check has told the user
    // NotSaved covers a cancelled dialog and a failed write; for these the caller's own "not done"
    // text is shown.
    if (saved != SaveOutcome::Saved) {
        ctx.message(notDoneText);
        return false;
    }
    return true;
}

// The whole number formed by the stroke characters of a model string.
std::optional<int> StrokeOf(const QString& text) {
    const QString t = text.trimmed();
    // Trimmed, one to four characters: " 050" gives 50, while "" or "12345" gives nothing.
    if (t.isEmpty() || t.size() > 4) return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > u'9') return std::nullopt;
    return t.toInt();
}

} // namespace

// ---- Display

void KzDataHyoji(AppContext& ctx, Product p) {
    // Rewrites every data row of the product's grid from the model, and calls no view update per
    // cell.
    PositionGrid& g = ctx.grid.of(p);
    const auto& data = ctx.pos.of(p).PosiData;
    const bool mm = ctx.opt.DispMmUnit;
    // The table shown is the table replaced: no entry typed into the old
    // one holds any more.
    g.clearCutEntries();
    {
        // While hidden, each setText only marks the grid dirty; the view gets one refresh when
        // this scope ends.
        PositionGrid::Hidden hide(g);
        // Row 0 is the header, so data rows start at 1.
        for (int r = 1; r < kPosiRows; ++r) {
            const auto& row = data[size_t(r)];
            const auto& pv = ctx.pos.PosiValue[size_t(r)];
            for (int c = 1; c <= LastColumn(p); ++c) {
                const GridColumn col = ColumnOf(p, c);
                if (col.kind == CellKind::Comment)
                    g.setText(r, c, row[11].toText());
                else if (col.kind == CellKind::Posi)
                    g.setText(r, c, PositionText(pv[size_t(col.axis + (mm ? 2 : 0))].toNumber(), mm));
                else
                    g.setText(r, c, ShortestText(row[size_t(col.dataCol)].toNumber()));
            }
        }
    }
    // A one-axis product also keeps data columns 4 to 8 of each row in flgdDummy (grid column c
    // holds data column c + 3).
    if (p == Product::OneAxis) {
        PositionGrid& dummy = ctx.grid.flgdDummy;
        PositionGrid::Hidden hide(dummy);
        for (int r = 1; r < kPosiRows; ++r)
            for (int c = 1; c <= 5; ++c)
                dummy.setText(r, c, ShortestText(data[size_t(r)][size_t(c + 3)].toNumber()));
    }
}

// ---- Dialogs

std::optional<QString> AskPositionFile(AppContext& ctx, bool save, const QString& title, const QString& filter,
                                       const QString& proposed) {
    // With no file dialog service there is nothing to ask, and the caller sees the same result as
    // a cancel.
    if (!ctx.platform.fileDialogs) return std::nullopt;
    FileDialogRequest req;
    req.kind = FileKind::Position;
    req.title = title;
    req.filter = filter;
    req.fileName = proposed;
    req.defaultExt = QStringLiteral("kzd");
    // Open needs an existing file; Save asks before overwriting one.
    req.mustExist = !save;
    req.confirmOverwrite = save;
    std::optional<QString> chosen = save ? ctx.platform.fileDialogs->save(req) : ctx.platform.fileDialogs->open(req);
    // An empty name is treated as a cancel.
    if (chosen && chosen->isEmpty()) return std::nullopt;
    if (chosen && save) return WithDefaultExt(*chosen, req.defaultExt); // a name without extension gets ".kzd"
    return chosen;
}

QString OpenPositionFilter(const AppContext& ctx) {
    return ctx.pick(QStringLiteral("位置データ(*.kzd)|*.kzd|位置データ(*.vtd)|*.vtd|すべてのファイル(*.*)|*.*"),
                    QStringLiteral("Position Data(*.kzd)|*.kzd|Position Data(*.vtd)|*.vtd|All files(*.*)|*.*"));
}

// ---- Writer

QString FileTitleOf(const QString& path) {
    // The file name without its last extension: "/d/b.kzd" gives "b", "x.tar.gz" gives "x.tar",
    // and ".kzd" stays ".kzd" because a leading dot is not taken as one.
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// False after a message when a comment does not fit or the write fails; on success the file
// becomes the shown file and the change tag is cleared.
bool SaveFileAs(AppContext& ctx, PositionHost& host, Product p, const QString& path) {
    const bool two = p == Product::TwoAxis;
    const ActuatorChoice& dev = ctx.dev;
    const auto& axes = dev.axes(p);
    const ProductPositions& pos = ctx.pos.of(p);

    // A comment the file cannot hold (pasted before paste refused it, or
    // read from the controller's table): the message names its position.
    for (int n = 1; n < kPosiRows; ++n) {
        const QString comment = pos.PosiData[size_t(n)][11].toText();
        // NG rows are skipped here because they are not written at all.
        if (pos.PosiNgRow[size_t(n - 1)] || CommentFitsFile(comment)) continue;
        ctx.message(SaveErrorText(ctx) + QStringLiteral("\r\n") + UnsavableCommentText(ctx, n, comment));
        return false;
    }

    // Record layout: "VO-D6"; then the two model names and two NEW/OLD markers; then, for each
    // written row, its number, data columns 0 to 10 as numbers and the comment.
    DataFileWriter w(ctx.opt.LanguageNo);
    w.text(QStringLiteral("VO-D6"));
    w.endRecord();
    w.text(DeviceNameText(dev.DevIsKZ[0], axes[0].Size, axes[0].Speed, axes[0].Stroke));
    // A one-axis file still names a second model, so both products share one header layout.
    w.text(two ? DeviceNameText(dev.DevIsKZ[1], axes[1].Size, axes[1].Speed, axes[1].Stroke) : W3kSecondModel());
    for (int a = 0; a < 2; ++a) {
        // In a two-axis file only a KZ axis of the new type is marked NEW, which is the only case
        // GetDeviceTypeFromFile reads the marker for. A one-axis file marks by DevNewType alone.
        const bool isNew = dev.DevNewType[size_t(a)] && (!two || dev.DevIsKZ[size_t(a)]);
        w.text(isNew ? QStringLiteral("NEW") : QStringLiteral("OLD"));
    }
    w.endRecord();
    for (int n = 1; n < kPosiRows; ++n) {
        // NG rows leave a gap in the numbering of the file.
        if (pos.PosiNgRow[size_t(n - 1)]) continue;
        const auto& row = pos.PosiData[size_t(n)];
        w.integer(n);
        for (int c = 0; c <= 10; ++c) w.text(ShortestText(row[size_t(c)].toNumber()));
        w.text(row[11].toText());
        w.endRecord();
    }
    // The absolute path is used for the write, for any failure message and as the shown path.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // On a failed commit the shown file and the change tag stay as they were.
    if (!w.commit(absolute)) {
        ctx.message(FileFailureMessage(SaveErrorText(ctx), absolute, w.error()));
        return false;
    }
    SetShownFile(ctx, host, FileTitleOf(absolute), absolute);
    ctx.grid.of(p).Tag.clear();
    return true;
}

// ---- New

void PosiNewCmd(AppContext& ctx, PositionHost& host) {
    const Product p = ctx.opt.product();
    // A pending grid entry that is refused stops the command before anything is asked.
    if (!CommitPendingEntry(ctx, p)) return;
    host.LineCmd_Muko();
    if (!SaveChangesFirst(ctx, host, p,
                          ctx.pick(QStringLiteral("新規作成は行われませんでした。"),
                                   QStringLiteral("Did not execute [new] command."))))
        return;
    PositionGrid& g = ctx.grid.of(p);
    const auto& axes = ctx.dev.axes(p);
    const bool two = p == Product::TwoAxis;
    // One text for each column, used for every row; the second axis counts as special only for a
    // two-axis product.
    const QStringList row = NewRowTexts(p, ctx.opt.DispMmUnit, IsSpecialModel(axes[0]), two && IsSpecialModel(axes[1]));
    // A new table replaces the old one, so no typed cut entry holds any more.
    g.clearCutEntries();
    {
        PositionGrid::Hidden hide(g);
        for (int r = 1; r < kPosiRows; ++r)
            for (int c = 1; c <= LastColumn(p); ++c) g.setText(r, c, row[c]);
    }
    // For a one-axis product, the flgdDummy copy of the data columns is emptied as well.
    if (!two) {
        PositionGrid::Hidden hide(ctx.grid.flgdDummy);
        for (int r = 1; r < kPosiRows; ++r)
            for (int c = 1; c <= 5; ++c) ctx.grid.flgdDummy.setText(r, c, QString());
    }
    // With the tag cleared and no shown path, the new table counts as unchanged, and its first
    // Save asks for a name.
    g.Tag.clear();
    SetShownFile(ctx, host, ctx.pick(QStringLiteral("新規作成"), QStringLiteral("New ")), QString());
}

// ---- Open

FileModelOutcome GetDeviceTypeFromFile(AppContext& ctx, Product p) {
    ActuatorChoice& dev = ctx.dev;
    auto& axes = dev.axes(p);
    const auto& device = ctx.pos.of(p).PosiFileDevice;
    // The model of each axis the product uses: the second model a one-axis
    // file always names is not looked up.
    for (size_t a = 0; a < size_t(AxesOf(p)); ++a) {
        const QString& s = device[a];
        bool ok = false;
        const QString series = s.left(3);
        // Only KZ- and VT- model strings are parsed; any other string ends as TypeNotSelected.
        if (series == QLatin1String("KZ-") || series == QLatin1String("VT-")) {
            // A model string longer than 13 characters refuses the whole file.
            if (s.size() > 13) return FileModelOutcome::Malformed;
            const bool kz = series == QLatin1String("KZ-");
            dev.DevIsKZ[a] = kz;
            // A KZ axis marked NEW is taken as the new type and as vertical.
            if (kz && ctx.pos.PosiFileNewOrOld[a] == QLatin1String("NEW")) {
                dev.SelNewType[a] = true;
                axes[a].SelVertical = true;
            } else if (kz) {
                dev.SelNewType[a] = false;
                // An old KZ model is vertical when character 10 or 11 is 'V'; a VT model is never
                // vertical.
                if (s.size() > 10)
                    axes[a].SelVertical = s.at(10) == QLatin1Char('V') || (s.size() > 11 && s.at(11) == QLatin1Char('V'));
            } else {
                dev.SelNewType[a] = false;
                axes[a].SelVertical = false;
            }
            QString size, speed, strokeText;
            // There are two layouts. "KZ-12A-100" gives size " 12", speed "A" and stroke "100".
            // "KZ-123B-200" gives size "123", speed "B" and stroke "200".
            if (s.size() > 6 && s.at(6) == QLatin1Char('-')) {
                size = QLatin1Char(' ') + s.mid(3, 2);
                speed = s.mid(5, 1);
                strokeText = s.mid(7, 3);
            } else {
                size = s.mid(3, 3);
                speed = s.mid(6, 1);
                strokeText = s.mid(8, 3);
            }
            const std::optional<int> stroke = StrokeOf(strokeText);
            // A stroke that is not a number refuses the file, while a bad size, speed or catalogue
            // miss only leaves the type unselected.
            if (!stroke) return FileModelOutcome::Malformed;
            const bool letter = speed.size() == 1 && speed.at(0) >= QLatin1Char('A') && speed.at(0) <= QLatin1Char('Z');
            // The Sel size, speed and stroke change only when the size has three characters, the
            // speed is one capital letter, the stroke is 1 to 998 and FindDevModel returns 0.
            if (size.size() == 3 && letter && *stroke >= 1 && *stroke <= 998 &&
                FindDevModel(ctx, dev.SelNewType[a], kz ? QStringLiteral("KZ") : QStringLiteral("VT"), size, speed,
                             *stroke) == 0) {
                axes[a].SelSize = size;
                axes[a].SelSpeed = speed;
                axes[a].SelStroke = int16_t(*stroke);
                ok = true;
            }
        }
        // The first axis whose model is not taken ends the lookup with a message.
        if (!ok) {
            ctx.message(ctx.pick(QStringLiteral("KZの機種が選択されていません。 \r\n使用する機種を選択してください。"),
                                 QStringLiteral("Type not selected.\r\nPlease select actuator type.")));
            return FileModelOutcome::TypeNotSelected;
        }
    }
    return FileModelOutcome::Taken;
}

void ReflectFileInfo2PcSettings(AppContext& ctx, Product p) {
    ActuatorChoice& dev = ctx.dev;
    auto& axes = dev.axes(p);
    // Copies the choice taken from the file into the device settings of each axis the product
    // uses.
    for (size_t a = 0; a < size_t(AxesOf(p)); ++a) {
        // At the first axis the file did not name, the copy stops and CalcMaxMm is not run.
        if (ctx.pos.of(p).PosiFileDevice[a].isEmpty()) return;
        dev.DevNewType[a] = dev.SelNewType[a];
        axes[a].Size = axes[a].SelSize;
        axes[a].Speed = axes[a].SelSpeed;
        axes[a].Stroke = axes[a].SelStroke;
        dev.DevVertical[a] = axes[a].SelVertical;
        axes[a].Series = dev.DevIsKZ[a] ? QStringLiteral("KZ") : QStringLiteral("VT");
    }
    CalcMaxMm(ctx, p);
}

void TellPositionReadFailure(AppContext& ctx, const QString& path, const FileReadFailure& why) {
    // A file that is no position file at all: the reader has told.
    if (why.told) return;
    // Joins the heading, the path and the reader's reason into one message.
    ctx.message(FileFailureMessage(ctx.pick(QStringLiteral("位置データファイルの読み込みに失敗しました。"),
                                            QStringLiteral("Fail to open Position Data file.")),
                                   path, why.reason));
}

namespace {

// PosiFileOpenProc / W3kPosiFileOpenProc. A file that is refused, names a
// model that cannot be taken or is missing from the catalogue changes
// nothing.
void PosiFileOpenProc(AppContext& ctx, PositionHost& host, Product p) {
    const std::optional<QString> chosen = AskPositionFile(
        ctx, false, ctx.pick(QStringLiteral("位置データファイルを開く"), QStringLiteral("Open Position Data file")),
        OpenPositionFilter(ctx));
    if (!chosen) return;
    // The absolute path is the one read, shown and later saved back to.
    const QString path = QFileInfo(*chosen).absoluteFilePath();

    ProductPositions& pos = ctx.pos.of(p);
    // Everything the read, the model lookup and the catalogue load may change is kept, so that
    // restore can undo a file that is refused after reading.
    const ActuatorChoice devBefore = ctx.dev;
    const PosiFileTable fileBefore = pos.PosiFileData;
    const auto deviceBefore = pos.PosiFileDevice;
    const auto markersBefore = ctx.pos.PosiFileNewOrOld;
    const CatalogueTables catBefore = ctx.cat;
    auto restore = [&] {
        ctx.dev = devBefore;
        ctx.cat = catBefore;
        pos.PosiFileData = fileBefore;
        pos.PosiFileDevice = deviceBefore;
        ctx.pos.PosiFileNewOrOld = markersBefore;
    };

    // Cleared before the read, so the check after it sees only what this read set.
    pos.PosiFileError = false;
    FileReadFailure why;
    if (!ReadPosiFile(ctx, p, path, &why) || pos.PosiFileError) {
        TellPositionReadFailure(ctx, path, why);
        return;
    }

    // A model string that cannot be parsed means this is no position file for the product.
    if (GetDeviceTypeFromFile(ctx, p) == FileModelOutcome::Malformed) {
        restore();
        ctx.message(FileFailureMessage(NotPositionFileText(ctx, p), path, QString()));
        return;
    }
    ReflectFileInfo2PcSettings(ctx, p);
    // Sets the series of every axis used, including any past the point where
    // ReflectFileInfo2PcSettings stopped.
    for (size_t a = 0; a < size_t(AxesOf(p)); ++a)
        ctx.dev.axes(p)[a].Series = ctx.dev.DevIsKZ[a] ? QStringLiteral("KZ") : QStringLiteral("VT");
    // The catalogue of the file's series and type gives the models of the
    // product's axes their lead and pulses per revolution.
    if (LoadDeviceList(ctx, p, 0) != 0) {
        restore();
        return;
    }
    ApplyDeviceList(ctx, p);
    // The flag is cleared so a later command does not see it, and the file is dropped.
    if (ctx.opt.DevNotFound) {
        ctx.opt.DevNotFound = false;
        restore();
        return;
    }

    // Reached only once the catalogue has taken. The remaining steps run in this order: the shown
    // file, the tag, the maxima, the edit table, its mm values, the grid and the pulse rate.
    SetShownFile(ctx, host, FileTitleOf(path), path);
    ctx.grid.of(p).Tag.clear();
    ShowDeviceName(ctx, p, host.window());
    CulcMaxPulse(ctx, p);
    CalcMaxMm(ctx, p);
    PosiFileToEdit(ctx, p);
    PosiTblPlsToMm(ctx, p);
    KzDataHyoji(ctx, p);
    ShowPulseRate(ctx, p, host.window());
}

} // namespace

void PosiFileOpenCmd(AppContext& ctx, PositionHost& host) {
    const Product p = ctx.opt.product();
    if (!CommitPendingEntry(ctx, p)) return;
    // Commands stay off through the save question and the open, and are switched back on whatever
    // the outcome.
    host.CommandsOff();
    if (SaveChangesFirst(ctx, host, p,
                         ctx.pick(QStringLiteral("ファイルの読み込みは行われませんでした。"),
                                  QStringLiteral("Did not execute [open] command."))))
        PosiFileOpenProc(ctx, host, p);
    host.CommandsOn();
    host.window().FocusDummy();
}

// ---- Save and Save As

namespace {

// The whole table must pass the check before it is filed.
bool CheckWholeTable(AppContext& ctx, Product p) {
    // The range fields tell PosiDataCheck which rows to check, so they are set to the whole table
    // before the check runs.
    ctx.pos.PosiRangeStart = 1;
    ctx.pos.PosiRangeEnd = 399;
    return PosiDataCheck(ctx, p) == PosiCheckOutcome::Passed;
}

SaveOutcome Filed(bool written) { return written ? SaveOutcome::Saved : SaveOutcome::NotSaved; }

SaveOutcome PosiSaveAsDialog(AppContext& ctx, PositionHost& host, Product p) {
    // The check comes first, then the confirmation, then the name dialog; a refusal at any step
    // writes nothing.
    if (!CheckWholeTable(ctx, p)) return SaveOutcome::CheckFailed;
    if (ctx.message(ctx.pick(QStringLiteral("データをファイルに書き込みます。よろしいですか？"),
                             QStringLiteral("Write Data to the file,Yes?")),
                    MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok)
        return SaveOutcome::NotSaved;
    const std::optional<QString> chosen = AskPositionFile(
        ctx, true, ctx.pick(QStringLiteral("名前を付けて保存する"), QStringLiteral("Save Position Data as ...")),
        ctx.pick(QStringLiteral("位置データ(*.kzd)|*.kzd|すべてのファイル(*.*)|*.*"),
                 QStringLiteral("Position Data(*.kzd)|*.kzd|All files(*.*)|*.*")),
        QStringLiteral("kzdata.kzd"));
    if (!chosen) return SaveOutcome::NotSaved;
    // Only the file name part of the chosen path is kept here.
    ctx.pos.of(p).SaveFileName = QFileInfo(*chosen).fileName();
    return Filed(SaveFileAs(ctx, host, p, *chosen));
}

SaveOutcome PosiSaveProc(AppContext& ctx, PositionHost& host, Product p) {
    if (!CheckWholeTable(ctx, p)) return SaveOutcome::CheckFailed;
    QString path;
    const QString shown = ctx.posJob.ShownFilePath;
    // A table with no shown file (a new one) gets a name dialog proposing a default name.
    if (shown.isEmpty()) {
        const std::optional<QString> chosen = AskPositionFile(
            ctx, true, ctx.pick(QStringLiteral("位置データを保存する"), QStringLiteral("Save Position Data to file")),
            ctx.pick(QStringLiteral("位置データ(*.kzd)|*.kzd|すべてのファイル(*.*)|*.*"),
                     QStringLiteral("Position Data(*.kzd)|*.kzd|All file(*.*)|*.*")),
            QStringLiteral("kzdata1.kzd"));
        if (!chosen) return SaveOutcome::NotSaved;
        path = *chosen;
    } else {
        // Back into the file the table came from, whatever the case or the
        // extension of its name.
        path = shown;
    }
    return Filed(SaveFileAs(ctx, host, p, path));
}

} // namespace

namespace {

// Save or Save As of the product in use; HozonCancel tells whether it saved.
SaveOutcome SaveWorker(AppContext& ctx, PositionHost& host, bool saveAs) {
    // Cleared first and set on any outcome but Saved, so after the call HozonCancel tells only
    // about this save.
    ctx.main.HozonCancel = false;
    const Product p = ctx.opt.product();
    const SaveOutcome saved = saveAs ? PosiSaveAsDialog(ctx, host, p) : PosiSaveProc(ctx, host, p);
    if (saved != SaveOutcome::Saved) ctx.main.HozonCancel = true;
    return saved;
}

// Save and Save As work from the grid: while a refusal of the entry pending
// in its editor stands, they save nothing and change nothing.
bool PendingEntryTaken(AppContext& ctx) {
    // A refused pending entry also counts as not saved for HozonCancel.
    if (CommitPendingEntry(ctx, ctx.opt.product())) return true;
    ctx.main.HozonCancel = true;
    return false;
}

} // namespace

// True only when the file was written; commands are off during the save.
bool PosiSaveCmd(AppContext& ctx, PositionHost& host) {
    if (!PendingEntryTaken(ctx)) return false;
    host.CommandsOff();
    const bool saved = SaveWorker(ctx, host, false) == SaveOutcome::Saved;
    host.CommandsOn();
    return saved;
}

// As Save, but always through the name dialog; focus then goes to the dummy control.
bool PosiSaveAsCmd(AppContext& ctx, PositionHost& host) {
    if (!PendingEntryTaken(ctx)) return false;
    host.CommandsOff();
    const bool saved = SaveWorker(ctx, host, true) == SaveOutcome::Saved;
    host.CommandsOn();
    host.window().FocusDummy();
    return saved;
}

} // namespace rer
