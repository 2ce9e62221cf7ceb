/*
 * Runs the home return, the home-state read and the moves to stored positions as controller jobs.
 * Each first takes the controller through a ControllerJob, so a busy link returns kLinkBusy before
 * any time-out, flag or lamp changes. Each then sets TusinTimeout for its exchange. A failed
 * exchange closes the port unless it is kept open; the busy result is passed on without closing.
 * The home return follows its move with a read of the output word, which sets the motion window's
 * OUT lamps.
 */
#include "link/HomeMove.h"

#include "app/AppContext.h"
#include "link/ControllerLink.h"
#include "link/IoState.h"
#include "link/LinkDisplay.h"
#include "link/TextHelpers.h"
#include "link/Transfers.h"

namespace rer {

namespace {

// linkCheckTimeout becomes the move's TusinTimeout: 30000 from HomeReturnMove, 0 from
// HomeReturnMoveNoTimeout.
int homeReturn(ControllerLink& link, int32_t linkCheckTimeout) {
    AppContext& ctx = link.ctx();
    LinkState& l = ctx.link;
    // Refused before anything changes: the running job's port, time-out and
    // home flag stay as they are.
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    l.TusinTimeout = linkCheckTimeout;
    // Only the answer of the home return ("0MP000") ends it.
    if (const int r = AskRecord(link, QStringLiteral("0MP"), 27, QStringLiteral("000"), true); r != 0) {
        if (r == kLinkBusy) return r;
        link.PortCloseIfFree();
        return 1;
    }
    // HomeDone and the lamp are set as soon as the move is answered, so a failed output read that
    // follows returns its result with the axis still taken as homed.
    ctx.opt.HomeDone = true;
    link.display().setHomeLamp(true);
    // The output read runs under 5000 ms, whatever time-out the move had.
    l.TusinTimeout = 5000;
    IoWord outputs{};
    if (const int r = ReadIoWord(link, QStringLiteral("0RO"), outputs); r != 0) return r;
    link.display().setHomeLamp(true);
    if (MoveDisplay* m = link.moveDisplay()) {
        // A last output digit above 3 gives no lamps and leaves them as they were; "H0" is set
        // either way.
        if (const auto lamps = OutLamps(outputs)) {
            m->setOutLamp(1, (*lamps)[0]);
            m->setOutLamp(2, (*lamps)[1]);
        }
        m->setKanryoNo(QStringLiteral("H0"));
    }
    return 0;
}

} // namespace

int HomeReturnMove(ControllerLink& link) { return homeReturn(link, 30000); }

int HomeReturnMoveNoTimeout(ControllerLink& link) { return homeReturn(link, 0); }

int ReadHomeState(ControllerLink& link) {
    AppContext& ctx = link.ctx();
    LinkState& l = ctx.link;
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    // HomeDone is cleared before the read, so every outcome but "1" leaves it false.
    ctx.opt.HomeDone = false;
    l.TusinTimeout = 5000;
    if (const int r = link.SendCmdWaitReply(QStringLiteral("0RH"), 6, QString()); r != 0) {
        if (r == kLinkBusy) return r;
        link.PortCloseIfFree();
        return -1;
    }
    // The state is one character, "1" homed or "0" not: anything else is
    // no state at all.
    const QString c = l.RecvLine.mid(3, 1);
    if (c == QLatin1String("1")) {
        ctx.opt.HomeDone = true;
        link.display().setHomeLamp(true);
        return 1;
    }
    if (c != QLatin1String("0")) {
        RefuseReply(link);
        return -1;
    }
    link.display().setHomeLamp(false);
    return 0;
}

int MovePosiNo(ControllerLink& link, int posiNo) {
    AppContext& ctx = link.ctx();
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    // The range check comes after the job is taken, so a busy link wins over a bad number. A bad
    // number sets TusinError and shows the message without sending anything.
    if (posiNo < 0 || posiNo > 399) {
        ctx.link.TusinError = true;
        ctx.message(ctx.pick(QStringLiteral("ポジションNoは0～399で指定してください。"),
                             QStringLiteral("The position number must be 0 to 399.")));
        return 1;
    }
    ctx.link.TusinTimeout = 5000;
    // The number goes as three hex digits: 399 gives "18F" and 0 gives "000", the home return's
    // own request. Every other failure collapses to 1.
    const int r = AskRecord(link, QStringLiteral("0MP"), 27, HexText(posiNo, 3), true);
    return r == 0 || r == kLinkBusy ? r : 1;
}

} // namespace rer
