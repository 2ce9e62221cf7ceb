/*
 * Fills the options dialog from the program options, the teach settings and the stored settings,
 * checks and applies what the user chose, and decides which keys each box takes. LoadOptionsForm
 * builds an OptionsForm and hands back the port number in force. ApplyOptions needs that port
 * number to tell whether the serial port must be closed. ApplyOptions runs both range checks
 * before it changes anything and stops at the first failure. It then writes the options and saves
 * the flags, and it may convert the position table through ChangeDisplayUnit. Language and
 * controller changes are only flagged; ShowRestartNotices tells the user a restart is needed.
 */
#include "dialogs/Options.h"

#include "app/AppContext.h"
#include "app/DeviceSettings.h"
#include "files/Decimal.h"
#include "files/PosiFile.h"
#include "files/Value.h"
#include "link/ControllerLink.h"
#include "mainwin/PositionEditor.h"
#include "mainwin/PositionCommands.h"

#include <algorithm>
#include <charconv>

namespace rer {

namespace {

// The leading number of a box, rounded to a whole number (halves to even).
double wholeNumber(const QString& text) {
    // Halves go to the even neighbour, so a leading 2.5 becomes 2 and 3.5 becomes 4.
    return RoundDecimal(LeadingNumber(text), 0, HalfRule::ToEven);
}

// The move time-out as the box shows it: the shortest text of the single-
// precision value, without an exponent ("60", "7.5").
QString floatText(float v) {
    char buf[64];
    // Fixed notation with no precision gives the shortest digits that read back as the same float,
    // so 60.0f gives "60" and 7.5f gives "7.5"; the fallback is used only when to_chars reports an
    // error.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc()) return ShortestText(double(v));
    return QString::fromLatin1(buf, r.ptr - buf);
}

// Returns 1 after showing the message in the user's language when the box's leading number is
// outside the range, otherwise 0; the two box checks below pass this value on unchanged.
int rangeCheck(AppContext& ctx, const QString& text, const SettingRange& range, const QString& jp,
               const QString& en) {
    if (!range.allows(LeadingNumber(text))) {
        ctx.message(ctx.pick(jp, en));
        return 1;
    }
    return 0;
}

// The main window's serial port is closed when it is open; the next job
// opens the new port.
void closePort(AppContext& ctx) {
    // Closes through the controller link when one exists; only without a link is the platform
    // serial port closed, and only when it is open.
    if (ctx.link.ct)
        ctx.link.ct->PortClose();
    else if (ctx.platform.serial && ctx.platform.serial->isOpen())
        ctx.platform.serial->close();
}

// The language and the product in force as the option buttons stand for
// them: 1 Japanese / two-axis, 2 anything else.
int16_t languageInForce(const ProgramOptions& o) { return o.LanguageNo == 1 ? 1 : 2; }
// Any value other than 1 counts as 2, so a stored 0 and a stored 2 mean the same thing when
// compared with the form's two buttons.
int16_t ctTypeInForce(const ProgramOptions& o) { return o.CtType == 1 ? 1 : 2; }

} // namespace

OptionsForm LoadOptionsForm(AppContext& ctx, int16_t& oldPortNo) {
    ProgramOptions& o = ctx.opt;
    Settings& s = ctx.settings;
    OptionsForm f;

    f.txtPortNo = QString::number(s.keptOrStored(OptionSettings::PortNo, o.PortNo));
    // The port in force, not the box text, is handed back; ApplyOptions compares the new port
    // against it.
    oldPortNo = o.PortNo;

    // A language number that is neither 1 nor 2 is replaced from the ranged stored setting before
    // the buttons are set from it.
    if (o.LanguageNo != 1 && o.LanguageNo != 2) ctx.setLanguage(s.ranged(OptionSettings::Language));
    if (o.NotJapan) {
        // Outside Japan the English button (index 1) is forced and the Japanese one is disabled,
        // whatever LanguageNo holds.
        f.optLanguege = 1;
        f.japaneseEnabled = false;
    } else {
        f.optLanguege = o.LanguageNo == 1 ? 0 : 1;
    }

    // Button indices: display unit 1 is mm, rounding 0 is round up, and controller 0 is CtType 1.
    f.optHyojiKirikae = o.DispMmUnit ? 1 : 0;
    f.optSutiSyori = o.MmRoundUp ? 0 : 1;
    f.optCT = o.CtType == 1 ? 0 : 1;
    f.chkPortOccupy = o.PortOccupy;
    f.txtMoveTimeout = floatText(o.MoveTimeout);

    LoadTeachSetting(ctx);
    TeachSettings& t = ctx.teach;
    f.txtJogVel = QString::number(s.keptOrStored(OptionSettings::VelOf100Pls, t.VelOf100Pls));
    t.AccOf100Pls = s.keptOrStored(OptionSettings::AccOf100Pls, t.AccOf100Pls);
    // Accelerations are kept 1-based and the buttons are 0-based, so AccOf100Pls 2 selects button
    // 1; the two accelerations are also written back into the teach settings, while the velocity
    // only fills its box.
    f.optJogAcc = t.AccOf100Pls - 1;
    t.AccOf100Pls2 = s.keptOrStored(OptionSettings::AccOf100Pls2, t.AccOf100Pls2);
    f.optJogAcc2 = t.AccOf100Pls2 - 1;
    return f;
}

int JogVelCheck(AppContext& ctx, const QString& txtJogVel) {
    return rangeCheck(ctx, txtJogVel, OptionSettings::VelOf100Pls, QStringLiteral("速度の値が不正です｡"),
                      QStringLiteral("The value at the VEL is invalid."));
}

int MoveTimeoutCheck(AppContext& ctx, const QString& txtMoveTimeout) {
    return rangeCheck(ctx, txtMoveTimeout, OptionSettings::MoveTimeout, QStringLiteral("通信ﾀｲﾑｱｳﾄの値が不正です｡"),
                      QStringLiteral("The value at the Communication Timeout is invalid."));
}

bool ChangeDisplayUnit(AppContext& ctx, bool mm) {
    const Product p = ctx.opt.product();
    // Text pending in the in-cell editor is in the old unit: it goes into its
    // cell first. While a refusal of it stands, the unit stays and the grid
    // is not redrawn; the refusal has told itself.
    if (!CommitPendingEntry(ctx, p)) return false;
    // The whole table, positions 1 to 399, must pass the check before any position is converted.
    ctx.pos.PosiRangeStart = 1;
    ctx.pos.PosiRangeEnd = 399;
    bool changed = false;
    // Any outcome other than Passed leaves the unit, the table and the saved flag as they were.
    if (PosiDataCheck(ctx, p) != PosiCheckOutcome::Passed) {
        ctx.message(ctx.pick(QStringLiteral("表示単位の設定は、ｴﾗｰにより変更されませんでした。\r\n"
                                            "再度変更してみてください。"),
                             QStringLiteral("Unit was not chage because of error.\r\nPlease retry it again.")));
    } else {
        if (mm)
            PosiTblPlsToMm(ctx, p);
        else
            PosiTblMmToPls(ctx, p);
        ctx.opt.DispMmUnit = mm;
        ctx.settings.saveFlag(QStringLiteral("DispMmUnit"), mm);
        KzDataHyoji(ctx, p);
        ChangeDispUnitHeaders(ctx, p);
        changed = true;
    }
    // Rows copied before hold positions in the old unit.
    ctx.platform.clipboard.setText(QString());
    return changed;
}

OptionsOk ApplyOptions(AppContext& ctx, const OptionsForm& f, int16_t oldPortNo) {
    // When a check fails, the check's message is shown and no option is changed.
    if (JogVelCheck(ctx, f.txtJogVel) != 0) return OptionsOk::JogVelInvalid;
    if (MoveTimeoutCheck(ctx, f.txtMoveTimeout) != 0) return OptionsOk::MoveTimeoutInvalid;

    ProgramOptions& o = ctx.opt;
    Settings& s = ctx.settings;

    const double port = wholeNumber(f.txtPortNo);
    // The box is rounded first, so "2.5" becomes 2 and is used when the range allows it; a value
    // outside the range takes the ranged stored port instead.
    o.PortNo = OptionSettings::PortNo.allows(port) ? int16_t(port) : s.ranged(OptionSettings::PortNo);
    // The port is closed only when its number changed.
    if (o.PortNo != oldPortNo) closePort(ctx);

    // Only the flag is set and LanguageNo itself stays; ShowRestartNotices reads the flag.
    o.LanguageChanged = (f.optLanguege == 0 ? 1 : 2) != languageInForce(o);

    const bool mm = f.optHyojiKirikae == 1;
    // With no unit button chosen (a negative index), the unit is left alone. A refused conversion
    // leaves DispMmUnit as it was, because the return value of ChangeDisplayUnit is not used.
    if (f.optHyojiKirikae >= 0 && mm != o.DispMmUnit) ChangeDisplayUnit(ctx, mm);

    o.MmRoundUp = f.optSutiSyori == 0;
    s.saveFlag(QStringLiteral("MmRoundUp"), o.MmRoundUp);

    o.CtTypeChanged = (f.optCT == 0 ? 1 : 2) != ctTypeInForce(o);

    o.PortOccupy = f.chkPortOccupy;
    s.saveFlag(QStringLiteral("PortOccupy"), o.PortOccupy);

    // For this run only.
    o.MoveTimeout = std::max(float(LeadingNumber(f.txtMoveTimeout)), 5.0f);

    TeachSettings& t = ctx.teach;
    // A single rounded velocity goes to all three step sizes, for example "12.5" gives 12; only
    // the 100-pulse value is saved.
    t.VelOf100Pls = t.VelOf10Pls = t.VelOf1Pls = int16_t(wholeNumber(f.txtJogVel));
    s.saveInt(QStringLiteral("VelOf100Pls"), t.VelOf100Pls);
    // An index outside 0 to 2 keeps the previous accelerations, and the current value is still
    // saved.
    if (f.optJogAcc >= 0 && f.optJogAcc <= 2) t.AccOf100Pls = t.AccOf10Pls = t.AccOf1Pls = int16_t(f.optJogAcc + 1);
    s.saveInt(QStringLiteral("AccOf100Pls"), t.AccOf100Pls);
    // The second acceleration has only two choices, indices 0 and 1.
    if (f.optJogAcc2 >= 0 && f.optJogAcc2 <= 1)
        t.AccOf100Pls2 = t.AccOf10Pls2 = t.AccOf1Pls2 = int16_t(f.optJogAcc2 + 1);
    s.saveInt(QStringLiteral("AccOf100Pls2"), t.AccOf100Pls2);
    return OptionsOk::Applied;
}

KeyVerdict OptionsKeyPress(OptionBox box, int keyAscii, qsizetype textLength, bool hasSelection) {
    // Key 13 is Enter. It is always dropped, and only the port box keeps the focus.
    if (keyAscii == 13) return box == OptionBox::PortNo ? KeyVerdict::Drop : KeyVerdict::DropAndMoveOn;
    const int lastDigit = box == OptionBox::PortNo ? '3' : '9';
    const bool digit = keyAscii >= '0' && keyAscii <= lastDigit;
    // Backspace (8) and Tab (9) pass the digit test. The port box takes only the digits 0 to 3.
    if (!digit && keyAscii != 8 && keyAscii != 9) return KeyVerdict::Drop;
    // Maximum length: 1 for the port box, 2 for the jog velocity and 3 for the time-out. For
    // example, a velocity box holding "12" with nothing selected drops a '5'.
    const int max = box == OptionBox::PortNo ? 1 : box == OptionBox::JogVel ? 2 : 3;
    // The port box is full whatever is selected; the others only when
    // nothing is selected.
    const bool full = textLength >= max && (box == OptionBox::PortNo || !hasSelection);
    // Backspace is never dropped, even in a full box.
    if (full && keyAscii != 8) return KeyVerdict::Drop;
    return KeyVerdict::Accept;
}

BoxRule OptionsBoxRule(OptionBox box) {
    switch (box) {
    // One character from '0' to '3', the same limits that OptionsKeyPress keeps for the port box.
    case OptionBox::PortNo: return BoxRule{1, true, u'0', u'3', true};
    case OptionBox::JogVel: return DigitBox(2);
    case OptionBox::MoveTimeout: return DigitBox(3);
    }
    // Reached only for a box value outside the three enumerators.
    return DigitBox(0);
}

void ShowRestartNotices(AppContext& ctx) {
    // The program name in the notice follows CtType; the English text uses it twice.
    const QString name = ctx.opt.CtType == 1 ? QStringLiteral("DI-D6") : QStringLiteral("DE-D3U");
    const QString jp = QStringLiteral("\r\n%1を一度終了させてから、もう一度起動してください。").arg(name);
    const QString en = QStringLiteral("\r\nfinish %1 and restart %1 again.").arg(name);
    // When both flags are set, both notices are shown, one after the other.
    if (ctx.opt.LanguageChanged)
        ctx.message(ctx.pick(QStringLiteral("使用言語の設定が変更されています。") + jp,
                             QStringLiteral("Language Setting has been changed.") + en));
    if (ctx.opt.CtTypeChanged)
        ctx.message(ctx.pick(QStringLiteral("使用ｺﾝﾄﾛｰﾗの設定が変更されています。") + jp,
                             QStringLiteral("Controller Setting has been changed.") + en));
}

} // namespace rer
