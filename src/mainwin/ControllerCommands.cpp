/*
 * Runs single controller commands from the main window: reset, the switch to external start or
 * communication mode, and the version query. It also shows the text of an error reply. Each
 * command except ErrorCheck2 first takes a ControllerJob and returns kLinkBusy when it is refused;
 * otherwise the result is 0 on success or 1 on failure. Raw exchanges report a RawOutcome, which
 * rawResult turns into those numbers. An error reply beginning "0%%" is stored in CtErrorReply by
 * showErrorReply, and ErrorCheck2 reads it from there.
 */
#include "mainwin/ControllerCommands.h"

#include "app/AppContext.h"
#include "link/ControllerLink.h"
#include "link/LinkDisplay.h"
#include "link/Transfers.h"

#include <algorithm>

namespace rer {

namespace {

QString commError(const AppContext& ctx) {
    return ctx.pick(QStringLiteral("通信エラー！\r\nリセットボタンを押して反応がないときは、一度電源をOFFにし電源を再投入してください。"),
                    QStringLiteral("Communication error!\r\nIf not activated when reset switch on,\r\n"
                                   "Turn off the power once and turn on again."));
}

// The raw exchange's time-out: the port is released and the user told.
void rawTimeout(ControllerLink& link) {
    link.PortCloseIfFree();
    // Double line breaks in the time-out message are collapsed to single ones, and the time-out
    // flag is cleared after the message.
    link.ctx().message(link.TimeoutMessage().replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n")));
    link.state().TusinTimeoutFlag = false;
}

// A version is a text the program only shows, as the controller sends it:
// three characters, none of them a control character.
bool IsVersion(QStringView v) {
    // Example: "1.2" passes; a 2-character text, or one holding a carriage return, fails.
    return v.size() == 3 && std::none_of(v.begin(), v.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Shows the error reply just received.
void showErrorReply(ControllerLink& link) {
    // Copied first, because ErrorCheck2 reads its code from CtErrorReply.
    link.state().CtErrorReply = link.state().RecvLine;
    link.ShowCtErrorInfo();
}

// Asks before a mode change, then opens the port and puts the controller in
// communication mode. 1 when the user said No or the link failed (its
// message shown, TusinError cleared); the caller holds the controller.
int confirmModeChange(ControllerLink& link, const QString& jp, const QString& en) {
    AppContext& ctx = link.ctx();
    // Any answer other than Yes returns 1 before the port is touched.
    if (ctx.message(ctx.pick(jp, en), MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) return 1;
    if (link.PortCheckOpen() != 0) {
        link.PortCloseIfFree();
        // TusinError is cleared because the link has already shown its own message.
        link.state().TusinError = false;
        return 1;
    }
    if (const int r = link.CtCommModeOn(); r != 0) {
        // kLinkBusy is passed up without closing the port.
        if (r == kLinkBusy) return r;
        link.PortCloseIfFree();
        link.state().TusinError = false;
        return 1;
    }
    return 0;
}

// What a raw exchange's outcome is as a result: 0 a line came, else 1, or
// kLinkBusy when refused.
int rawResult(ControllerLink::RawOutcome o) {
    if (o == ControllerLink::RawOutcome::Refused) return kLinkBusy;
    return o == ControllerLink::RawOutcome::Line ? 0 : 1;
}

} // namespace

int CtResetProc(ControllerLink& link) {
    AppContext& ctx = link.ctx();
    LinkState& l = ctx.link;
    // Refused as a whole: not even the port is opened.
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    // A port that cannot be opened gives 1 before any command is sent.
    if (link.PortCheckOpen() != 0) return 1;
    const auto outcome = link.RawExchange(QStringLiteral("0AR"), 5, 1000);
    if (outcome == ControllerLink::RawOutcome::Timeout) rawTimeout(link);
    // A time-out (already told) or any other outcome that is not a line ends the reset here; a
    // refusal becomes kLinkBusy.
    if (outcome != ControllerLink::RawOutcome::Line) return rawResult(outcome);
    if (l.RecvLine.startsWith(QLatin1String("0%%"))) {
        showErrorReply(link);
        link.PortCloseIfFree();
        ctx.message(ctx.pick(QStringLiteral("エラー発生！"), QStringLiteral("An error occurs!")));
        return 1;
    }
    // Only an echoed "0AR" clears the alarm lamp and the error display. Any other line that is not
    // an error reply still counts as success.
    if (l.RecvLine.startsWith(QLatin1String("0AR"))) {
        link.display().setAlarmLamp(false);
        link.display().setErrorComment(QStringLiteral("No Error"));
        link.display().setAlarmNo(QString());
    }
    // Its result is not checked: the reset returns 0 and clears TusinError whatever it gives.
    link.CtCommModeOn();
    l.TusinError = false;
    return 0;
}

int GaibuModeChange(ControllerLink& link) {
    AppContext& ctx = link.ctx();
    LinkState& l = ctx.link;
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    if (const int r = confirmModeChange(link, QStringLiteral("コントローラーの動作モードを「外部起動モード」に変更します。\r\nよろしいですか？"),
                                        QStringLiteral("Chage to [External start mode],yes?"));
        r != 0)
        return r;
    // Cleared before the exchange, so a TusinError set below comes from this mode change alone.
    l.TusinError = false;
    const auto outcome = link.RawExchange(QStringLiteral("0CM0"), 6, 5000);
    if (outcome == ControllerLink::RawOutcome::Timeout) rawTimeout(link);
    if (outcome != ControllerLink::RawOutcome::Line) return rawResult(outcome);
    // Success needs the reply to echo "0CM0".
    if (l.RecvLine.startsWith(QLatin1String("0CM0"))) {
        link.display().setAlarmLamp(false);
        link.PortCloseIfFree();
        ctx.message(ctx.pick(QStringLiteral("外部起動モードに変更されました。"), QStringLiteral("Chaged to [External start mode].")));
        return 0;
    }
    l.TusinError = true;
    // An error reply is also shown in the alarm display, before the general communication error
    // message.
    if (l.RecvLine.startsWith(QLatin1String("0%%"))) showErrorReply(link);
    link.PortCloseIfFree();
    ctx.message(commError(ctx));
    return 1;
}

int TranceferModeChange(ControllerLink& link) {
    AppContext& ctx = link.ctx();
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    if (const int r = confirmModeChange(link, QStringLiteral("コントローラーの動作モードを「通信モード」に変更します。\r\nよろしいですか？"),
                                        QStringLiteral("Change to [Communication mode],Yes?"));
        r != 0)
        return r;
    // confirmModeChange has already put the controller in communication mode, so only the port is
    // released here.
    link.PortCloseIfFree();
    ctx.message(ctx.pick(QStringLiteral("通信モードに変更されました。"), QStringLiteral("Changed [Communication mode].")));
    return 0;
}

int GetVersionNo(ControllerLink& link) {
    AppContext& ctx = link.ctx();
    LinkState& l = ctx.link;
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    l.TusinTimeout = 5000;
    // An 11-character reply; the version is characters 3 to 5, right after the command echo.
    int r = link.SendCmdWaitReply(QStringLiteral("0RV"), 11, QString());
    if (r == kLinkBusy) return r;
    // A version with a control character in it is no version: refused, the
    // one before kept.
    if (r == 0 && !IsVersion(QStringView(l.RecvLine).mid(3, 3))) r = RefuseReply(link);
    if (r == 0) {
        l.CtVersion = l.RecvLine.mid(3, 3);
        link.display().setStatusPanel(1, ctx.res(499) + l.CtVersion);
        link.PortCloseIfFree();
        return 0;
    }
    link.display().setStatusPanel(1, ctx.res(498));
    // After an error reply, with the port still open, "0%C" is sent; its result is not used.
    if (l.RecvLine.startsWith(QLatin1String("0%%")) && link.port().isOpen()) {
        l.TusinTimeout = 5000;
        link.SendCmdWaitReply(QStringLiteral("0%C"), 16, QString());
    }
    link.PortCloseIfFree();
    return 1;
}

int CtVersionHyoji(ControllerLink& link) {
    AppContext& ctx = link.ctx();
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    // CtVersionHyoji opens the port and enters communication mode itself, unlike GetVersionNo.
    if (link.PortCheckOpen() != 0) return 1;
    if (const int r = link.CtCommModeOn(); r != 0) {
        if (r == kLinkBusy) return r;
        link.PortCloseIfFree();
        return 1;
    }
    const int r = GetVersionNo(link);
    if (r == kLinkBusy) return r;
    if (r == 0) {
        ctx.message(ctx.res(601) + ctx.link.CtVersion + ctx.res(602));
        link.PortCloseIfFree();
        return 0;
    }
    // On this path GetVersionNo has already closed the port.
    ctx.message(ctx.res(600));
    return 1;
}

void ErrorCheck2(ControllerLink& link) {
    AppContext& ctx = link.ctx();
    const QString reply = ctx.link.CtErrorReply;
    // The first five characters pick the entry: "0%%" and two code digits, the same two shown as
    // the alarm number. Example: "0%%0B" shows alarm 0B and the home-sensor text.
    const QString code = reply.left(5);
    link.display().setAlarmNo(reply.mid(3, 2));
    link.display().setAlarmLamp(true);
    struct Entry {
        const char* code;
        const char* en;
        const char* jp;
    };
    static const Entry table[] = {
        {"0%%00", "No Error", "No Error"},
        {"0%%01", "Communication command error", "通信コマンドエラー"},
        {"0%%02", "Invalid value in communication data", "通信データの数値不適当"},
        {"0%%03", "Communication data length error", "通信データ長エラー"},
        {"0%%04", "EEPROM reading error", "EEPROM読み取りエラー"},
        {"0%%05", "EEPROM writing error", "EEPROM書き込みエラー"},
        {"0%%06", "Invalid data for VEL command", "速度指令データ不適当"},
        {"0%%07", "Invalid data for ACC command", "加速度指令データ不適当"},
        {"0%%08", "Value of moving command exceeds the allowance", "移動指令値が許容長さを越えています"},
        {"0%%09", "Sensor activated at stopping point", "停止位置でセンサが作動"},
        {"0%%0A", "Output pulse can not match", "掃出パルス数不一致"},
        {"0%%0B", "Unable to detect the home sensor", "原点センサが確認できません"},
        {"0%%0E", "Commnnication fault", "通信ができません"},
    };
    // A code not in the table leaves the error comment as it was, with the lamp already on.
    for (const Entry& e : table) {
        if (code == QLatin1String(e.code)) {
            link.display().setErrorComment(ctx.pick(QString::fromUtf8(e.jp), QString::fromUtf8(e.en)));
            return;
        }
    }
}

} // namespace rer
