#include "link/ControllerLink.h"

#include "app/AppContext.h"
#include "link/CtError.h"
#include "link/LinkDisplay.h"
#include "link/MoveClock.h"
#include "link/PortDevice.h"
#include "platform/SerialPort.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace rer {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// After a time-out the answer is waited for once more as long as the
// request waited, but no longer than the longest reply time-out of the
// exchanges: a controller silent for longer has a fault, and the next job
// must not wait a move time-out more for it. A request given up by a stop is
// still being carried out: it keeps what is left of its allowance. The
// clean-up's own read waits no longer than this either.
constexpr qint64 kAfterTimeoutMaxMs = 5000;

// The reads that make the line clean, in the order they are chosen: each
// changes nothing on the controller, and its answer is known by its name and
// its length (CR LF included).
struct Probe {
    const char* line;
    int replyLength;
};
constexpr Probe kProbes[] = {{"0RH", 6},   {"0RI", 11},  {"0RO", 11}, {"0RD0", 38},
                             {"0RD1", 38}, {"0RD2", 38}, {"0RD8", 38}};

qint64 nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool IsErrorReport(const QString& line) { return line.startsWith(QLatin1String("0%%")); }

// A line that holds a letter or a digit may be a reply, however garbled;
// one without (an empty line, "#", the bytes of a framing error) is noise.
bool HoldsLetterOrDigit(const QString& line) {
    return std::any_of(line.begin(), line.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
    });
}

// How many request names and answers the link remembers: more than the
// longest transfer sends.
constexpr qsizetype kRemembered = 1024;
// The widths a request name can have (see RequestName).
constexpr int kShortestName = 3;
constexpr int kLongestName = 7;

// The stop of a moving axis: it goes out whatever else is owed on the line
// or was given up in the job (see transact()).
bool IsStopLine(const QString& line) { return line == QLatin1String("0SP"); }
// A continuous jog: once it is written, the axis moves until it is stopped.
bool OwesStop(const QString& line) { return line.startsWith(QLatin1String("0JR")); }
// How long the first stop the link sends of its own, after a jog command
// whose exchange failed, waits for its answer.
constexpr int32_t kStopTimeoutMs = 5000;
// A stop still owed is tried again, of the link's own or first before a
// request: each try has a second for its answer (a controller answers a
// stop at once), and a try whose second ran out is followed by the next.
constexpr int kStopRetryMs = 1000;
constexpr int32_t kStopRetryTimeoutMs = 1000;
// How soon a try that found the line taken looks again.
constexpr int kTryPollMs = 50;

// Marks an exchange as under way for its lifetime.
struct WaitingMark {
    explicit WaitingMark(bool& w) : w_(w) { w_ = true; }
    ~WaitingMark() { w_ = false; }
    WaitingMark(const WaitingMark&) = delete;
    WaitingMark& operator=(const WaitingMark&) = delete;
    bool& w_;
};

} // namespace

QString RequestName(const QString& line) {
    // Characters after the command that its answer repeats.
    struct Named {
        const char* command;
        int width;
    };
    static constexpr Named kNamed[] = {
        {"0CM", 1}, {"0MP", 3}, {"0MM", 3}, {"0RP", 3}, {"0WP", 3}, {"0MG", 2}, {"0RG", 2},
        {"0WG", 2}, {"0RD", 1}, {"0WD", 1}, {"0RM", 1}, {"0WM", 1}, {"0WE", 1}, {"0JR", 4},
    };
    for (const Named& n : kNamed)
        if (line.startsWith(QLatin1String(n.command))) return line.left(3 + n.width);
    return line.left(3);
}

ControllerLink::ControllerLink(AppContext& ctx, SerialPort& port, LinkDisplay& display, QObject* parent)
    : QObject(parent), ctx_(ctx), port_(port), display_(display), timerTimeout_(new QTimer(this)),
      TimerMyTimer_(new QTimer(this)), lampTimer_(new QTimer(this)), owedTimer_(new QTimer(this)),
      stopRetry_(new QTimer(this)) {
    timerTimeout_->setSingleShot(true);
    timerTimeout_->setTimerType(Qt::PreciseTimer);
    connect(timerTimeout_, &QTimer::timeout, this, &ControllerLink::timerTimeout_Timer);
    connect(TimerMyTimer_, &QTimer::timeout, this, &ControllerLink::TimerMyTimer_Timer);
    owedTimer_->setSingleShot(true);
    owedTimer_->setTimerType(Qt::PreciseTimer);
    connect(owedTimer_, &QTimer::timeout, this, &ControllerLink::owedTimer_Timer);
    stopRetry_->setSingleShot(true);
    stopRetry_->setTimerType(Qt::PreciseTimer);
    connect(stopRetry_, &QTimer::timeout, this, &ControllerLink::stopRetry_Timer);
    lampTimer_->setInterval(501);
    connect(lampTimer_, &QTimer::timeout, this, &ControllerLink::RefreshPortLamp);
    lampTimer_->start();
    connect(&port_, &SerialPort::readyRead, this, &ControllerLink::Timer1_Timer);
    connect(&port_, &SerialPort::portError, this, &ControllerLink::onPortError);
    ctx_.link.ct = this;
}

ControllerLink::~ControllerLink() {
    if (ctx_.link.ct == this) ctx_.link.ct = nullptr;
}

LinkState& ControllerLink::state() { return ctx_.link; }

QString ControllerLink::res(int id) const { return ctx_.res(id); }

QString ControllerLink::TimeoutMessage() const {
    const QString gap = kCrLf + kCrLf;
    return res(500) + gap + res(501) + gap + res(502) + gap + res(503);
}

// ---- Port

int ControllerLink::PortCheckOpen() {
    auto& opt = ctx_.opt;
    opt.PortNo = ctx_.settings.keptOrStored(OptionSettings::PortNo, opt.PortNo);
    if (!port_.isOpen() && !port_.open(opt.PortNo)) {
        RefreshPortLamp();
        const QString why = PortOpenFailureText(ctx_, port_.openFailure());
        ctx_.message(why.isEmpty() ? res(509) : res(509) + kCrLf + why);
        return 1;
    }
    RefreshPortLamp();
    return 0;
}

void ControllerLink::PortCloseIfFree() {
    // A try of the owed stop is on the line: its answer may still come. The
    // port closes once the tries end.
    if (tryOut_ && port_.isOpen()) tryOpened_ = true;
    else if (port_.isOpen() && !ctx_.opt.PortOccupy) port_.close();
    RefreshPortLamp();
}

void ControllerLink::PortClose() {
    // The line is given up as a whole (another port, the end of the
    // program): nothing more can come of what was owed on it.
    owed_.clear();
    clean_ = true;
    forgetLine();
    ctx_.link.RecvBuf.clear();
    armOwedTimer();
    // A try on the line goes with it; the next goes out on the port opened next.
    tryOut_ = false;
    tryOpened_ = false;
    if (port_.isOpen()) port_.close();
    RefreshPortLamp();
}

void ControllerLink::RefreshPortLamp() { display_.setPortLamp(port_.isOpen()); }

int ControllerLink::CtCommModeOn() {
    // Refused before anything changes: the running job's time-out stays.
    ControllerJob job(this, nullptr);
    if (!job) return kLinkBusy;
    ctx_.link.TusinTimeout = 1000;
    return SendCmdWaitReply(QStringLiteral("0CM"), 6, QStringLiteral("1"));
}

// ---- Receive poller and timers

void ControllerLink::Timer1_Timer() {
    LinkState& l = ctx_.link;
    if (!port_.isOpen()) return;
    // The answer of the waiting request is in: what comes after it stays on
    // the line until the next request looks at it.
    if (!expecting_.isEmpty() && answered_) return;
    const QByteArray in = port_.readAll();
    if (in.isEmpty() && l.RecvBuf.indexOf(kCrLf) < 0) return;
    l.RecvBuf += QString::fromLatin1(in);
    for (qsizetype end = l.RecvBuf.indexOf(kCrLf); end >= 0; end = l.RecvBuf.indexOf(kCrLf)) {
        const QString line = l.RecvBuf.left(end + 2);
        l.RecvBuf.remove(0, end + 2);
        takeLine(line);
        if (!expecting_.isEmpty() && answered_) return;
    }
}

// An error report that no waiting request takes is shown, outside the
// handler that met it.
void ControllerLink::showUnasked(const QString& report) {
    ctx_.link.CtErrorReply = report;
    QTimer::singleShot(0, this, [this] { ShowCtErrorInfo(); });
}

// The one table that takes a complete line: for the request waiting (the
// clean-up's read included) and, when none waits, for what was given up.
// Tried from the top; the first row that holds takes the line.
void ControllerLink::takeLine(const QString& line) {
    const bool awaiting = !expecting_.isEmpty() && !answered_;
    const bool cutTail = std::exchange(cutLineTail_, false);
    // 1. The awaited answer at the line's end: as many characters as the
    //    answer has, beginning with what the request names (see
    //    RequestName). What stands before it is noise (a stray character,
    //    what was left of an answer cut short).
    if (awaiting && expectLength_ > 0 && line.size() >= expectLength_ &&
        QStringView(line).right(expectLength_).startsWith(expectName_)) {
        answerWith(line.right(expectLength_), true);
        return;
    }
    // 2. An error report, from its "0%%" on: the answer of the oldest
    //    request given up and still awaited, shown once; else the waiting
    //    request's answer. While the line is cleaned up, the clean-up's read
    //    keeps it in every case (also when it answered a request given up):
    //    it is that read's answer should the read's time run out with it as
    //    the last line that came (a controller in alarm answers every
    //    request so, the clean-up read included).
    if (const qsizetype at = line.indexOf(QLatin1String("0%%")); at >= 0) {
        const QString report = line.mid(at);
        const bool owed = owedReport(report);
        if (awaiting && cleaning_) cleanUpReport_ = report;
        else if (awaiting && !owed) answerWith(report, false);
        else if (!owed) showUnasked(report);
        return;
    }
    cleanUpReport_.clear();
    // 3. The answer of a request given up since the line was last clean (a
    //    late answer, also behind noise): awaited no more; the wait goes on.
    if (takeOwed(line)) return;
    // 4. A late or repeated answer: the answer of another request sent since
    //    the port was given to the link, or an exact copy of an answer
    //    taken, however late. Dropped: it never answers the request waiting.
    if (namesAnotherRequest(line) || isCopy(line)) return;
    // 5. Any other line that holds a letter or a digit is the waiting
    //    request's reply at once (a garbled echo, a reply that lost a
    //    character, bad data, one cut short or too long): the transaction's
    //    own tests judge it. 6. A line without is noise, dropped while the
    //    request waits on, but for the raw exchanges of Reset and the mode,
    //    which take any line as their reply.
    //    The tail of a line the clean-up cut is noise too.
    //    Such a reply is no answer taken whole: the same line again is
    //    judged again (a controller may answer so every time).
    if (awaiting && !cutTail && (HoldsLetterOrDigit(line) || (raw_ && !cleaning_))) answerWith(line, false);
}

// The line is the answer of another request sent, as long as its answer and
// beginning with its name (also behind noise).
bool ControllerLink::namesAnotherRequest(const QString& line) const {
    for (qsizetype n = 1; n <= line.size(); ++n) {
        const QStringView end = QStringView(line).right(n);
        for (int w = kShortestName; w <= std::min<qsizetype>(kLongestName, n); ++w) {
            const QString name = end.left(w).toString();
            if (name == expectName_) continue;
            const auto it = sentNames_.constFind(name);
            if (it != sentNames_.constEnd() && it->length == n) return true;
        }
    }
    return false;
}

// Remembers a request written to the line: its name and its answer's length.
void ControllerLink::rememberSent(const QString& line, int replyLength) {
    const QString name = RequestName(line);
    Sent& s = sentNames_[name];
    s.length = replyLength;
    ++s.count;
    sentOrder_.push_back(name);
    if (qsizetype(sentOrder_.size()) <= kRemembered) return;
    const auto old = sentNames_.find(sentOrder_.front());
    if (old != sentNames_.end() && --old->count == 0) sentNames_.erase(old);
    sentOrder_.pop_front();
}

// Remembers an answer taken whole (its request's name, its answer's
// length): a later copy of it is dropped.
void ControllerLink::rememberTaken(const QString& answer) {
    ++taken_[answer];
    takenOrder_.push_back(answer);
    if (qsizetype(takenOrder_.size()) <= kRemembered) return;
    const auto old = taken_.find(takenOrder_.front());
    if (old != taken_.end() && --*old == 0) taken_.erase(old);
    takenOrder_.pop_front();
}

void ControllerLink::forgetAnswer(const QString& reply) {
    const auto it = taken_.find(reply);
    if (it != taken_.end() && --*it <= 0) taken_.erase(it);
}

void ControllerLink::forgetLine() {
    cutLineTail_ = false;
    sentNames_.clear();
    sentOrder_.clear();
    taken_.clear();
    takenOrder_.clear();
}

// An error report while a request given up is still awaited answers the
// oldest such one (and those before it, whose answers will not come any
// more), and is shown. False when none is awaited.
bool ControllerLink::owedReport(const QString& report) {
    const qint64 now = nowMs();
    const auto it = std::find_if(owed_.begin(), owed_.end(),
                                 [now](const Owed& o) { return !o.answered && o.untilMs > now; });
    if (it == owed_.end()) return false;
    for (auto o = owed_.begin(); o != it + 1; ++o) o->answered = true;
    // The controller answered a stop so: it took it.
    const bool stop = IsStopLine(it->name);
    showUnasked(report);
    armOwedTimer();
    if (stop && stopOwed_) stopAnswered();
    return true;
}

// A line that holds the answer of a request given up: at its end, as an
// awaited answer stands (noise before it), or at its start (an answer cut
// short or too long). That request and those owed before it are answered.
//
// Of requests of one name, the answer is the oldest one's still awaited
// (those before it will not come any more); when all were answered, it is
// the late answer of one of them.
bool ControllerLink::takeOwed(const QString& line) {
    for (const bool awaitedOnly : {true, false}) {
        for (auto it = owed_.begin(); it != owed_.end(); ++it) {
            if (awaitedOnly && it->answered) continue;
            const bool atEnd = it->length > 0 && line.size() >= it->length &&
                               QStringView(line).right(it->length).startsWith(it->name);
            if (!atEnd && !line.startsWith(it->name)) continue;
            for (auto o = owed_.begin(); o != it + 1; ++o) o->answered = true;
            // Only a whole answer is remembered: one cut short or too long may
            // come again from the controller as the honest reply of a request.
            if (atEnd) rememberTaken(line.right(it->length));
            // A stop answered, whenever its answer came: the axis stands.
            // (Not one whose answer was not to come any more: that line is
            // no answer the link can vouch for.)
            const bool stop = atEnd && awaitedOnly && IsStopLine(it->name);
            // The stop's answer to the last request sent (a try of the owed
            // stop), none other of its name still awaited, and no exchange
            // waiting: every request sent is answered, the line is clean.
            if (stop && it + 1 == owed_.end() && expecting_.isEmpty()) {
                owed_.clear();
                clean_ = true;
            }
            armOwedTimer();
            if (stop && stopOwed_) stopAnswered();
            return true;
        }
    }
    return false;
}

// The line ends in an answer taken since the port was given to the link.
bool ControllerLink::isCopy(const QString& line) const {
    for (qsizetype n = 1; n <= line.size(); ++n)
        if (taken_.contains(line.right(n))) return true;
    return false;
}

// The request waiting has its answer; whole: it is as long as that answer
// and begins with the request's name, and only then is it remembered as an
// answer taken (a line the table took as the reply at once, judged by the
// transaction's tests, may be the controller's honest reply every time:
// Reset answered "0AR0", the link check "0CM01").
void ControllerLink::answerWith(const QString& line, bool whole) {
    LinkState& l = ctx_.link;
    answered_ = true;
    l.RecvComplete = true;
    l.RecvLine = line;
    if (IsErrorReport(line)) l.CtErrorReply = line;
    else if (whole) rememberTaken(line);
    wake();
}

void ControllerLink::takeWaitingInput() {
    port_.takeWaitingInput();
    Timer1_Timer();
}

void ControllerLink::timerTimeout_Timer() {
    timerTimeout_->stop();
    // The thread may have been busy while the reply came: its notification
    // can be queued behind this timer. What the line holds is looked at
    // first; a complete reply is the answer, whenever the timer fell due.
    takeWaitingInput();
    if (!expecting_.isEmpty() && answered_) return;
    if (takeCleanUpReport()) return;
    ctx_.link.TusinTimeoutFlag = true;
    wake();
}

// The clean-up read's time is up, and the last line that came was an error
// report: the controller answered the read so (it is in alarm).
bool ControllerLink::takeCleanUpReport() {
    if (expecting_.isEmpty() || !cleaning_ || cleanUpReport_.isEmpty()) return false;
    answerWith(cleanUpReport_, false);
    cleanUpReport_.clear();
    return true;
}

void ControllerLink::TimerMyTimer_Timer() {
    LinkState& l = ctx_.link;
    if (!expecting_.isEmpty() && waitKind_ == Kind::Move) {
        takeWaitingInput();
        if (answered_) {
            TimerMyTimer_->stop();
            return;
        }
    }
    CheckMoveTimer(l, ctx_.opt.MoveTimeout, ctx_.platform.sys.secondsSinceMidnight());
    if (l.MoveTimeoutFlag || l.MoveEnd) TimerMyTimer_->stop();
    if (l.MoveTimeoutFlag) wake();
}

// The allowance of an owed answer has run out.
void ControllerLink::owedTimer_Timer() {
    // An answer that came while the thread was busy still counts.
    takeWaitingInput();
    armOwedTimer();
}

// An owed answer is still awaited: it has not come and its allowance runs.
bool ControllerLink::anyPending() const {
    const qint64 now = nowMs();
    return std::any_of(owed_.begin(), owed_.end(), [now](const Owed& o) { return !o.answered && o.untilMs > now; });
}

// While the line is cleaned up, the clean-up read's time starts once no
// owed answer is awaited any more; until then the timer follows the
// earliest allowance.
void ControllerLink::armOwedTimer() {
    owedTimer_->stop();
    if (!cleaning_ || clockRunning_) return;
    if (!anyPending()) {
        startClock();
        return;
    }
    const qint64 now = nowMs();
    qint64 first = kNoLimit;
    for (const Owed& o : owed_)
        if (!o.answered && o.untilMs > now) first = std::min(first, o.untilMs);
    if (first != kNoLimit)
        owedTimer_->start(int(std::clamp<qint64>(first - now, 0, std::numeric_limits<int>::max())));
}

// The waiting request's time runs from here: its reply time-out, or the
// move clock for a move.
void ControllerLink::startClock() {
    clockRunning_ = true;
    clockStartMs_ = nowMs();
    display_.setOwedWait(false);
    if (waitKind_ == Kind::Move) StartMoveTimer();
    else if (waitTimeoutMs_ != 0) timerTimeout_->start(waitTimeoutMs_);
}

void ControllerLink::StartMoveTimer() {
    ::rer::StartMoveTimer(ctx_.link, ctx_.platform.sys.secondsSinceMidnight());
    TimerMyTimer_->start(100);
}

void ControllerLink::onPortError(const QString&) {
    // The device is gone: close at once; a waiting exchange ends through its
    // time-out handling, and what it and the line owed is remembered for
    // the next opening.
    port_.close();
    RefreshPortLamp();
    if (!waiting_) return;
    if (waitKind_ == Kind::Move && !cleaning_) ctx_.link.MoveTimeoutFlag = true;
    else ctx_.link.TusinTimeoutFlag = true;
    wake();
}

void ControllerLink::Stop() {
    ctx_.link.TusinStop = true;
    if (busy()) jobStopped_ = true;
    wake();
}

void ControllerLink::SendStopNow() {
    const QString line = QStringLiteral("0SP");
    const bool wasOpen = port_.isOpen();
    if (!openQuietly()) return;
    // A port opened for it is closed with the tries (should the program go on).
    if (!wasOpen && tries_) tryOpened_ = true;
    if (sendLine(line, Kind::Reply, 5)) giveUp(line, Kind::Reply, 5, 1000, false, nowMs());
    RefreshPortLamp();
}

// Opens the port where it can be, without a word: for a stop whose failure
// was told already.
bool ControllerLink::openQuietly() {
    const bool open = port_.isOpen() || port_.open(ctx_.opt.PortNo);
    RefreshPortLamp();
    return open;
}

int ControllerLink::RetryOwedStop() {
    if (!stopOwed_) return 0;
    tries_ = true;
    tryStop();
    return 1;
}

// A stop was answered (an error report of the controller included): the
// axis stands, and the tries end.
void ControllerLink::stopAnswered() {
    stopOwed_ = false;
    ++stopsAnswered_;
    endTries();
}

// A stop was tried and is still owed: the link tries it again of its own
// a second after, and so on until one is answered.
void ControllerLink::armStopRetry() {
    if (!stopOwed_) return;
    tries_ = true;
    if (!tryOut_) stopRetry_->start(kStopRetryMs);
}

void ControllerLink::stopRetry_Timer() {
    // The try's second ran out without its answer (which stays owed and is a
    // stop answered should it still come), or the line was taken: the next
    // goes now.
    tryOut_ = false;
    tryStop();
}

// One try of the owed stop, written and left: its answer is taken by the
// line's table when it comes (takeOwed()), and its second is counted by
// the clock.
void ControllerLink::tryStop() {
    if (!tries_ || !stopOwed_) {
        endTries();
        return;
    }
    if (tryOut_) return;
    // Never inside another exchange (one waits for its answer), nor beside a
    // job that holds the controller outside any box of its own (a held jog;
    // a job between two of its exchanges, whose next one sends the stop
    // first; a run's dwell between its moves). Look again shortly.
    const LinkState& l = ctx_.link;
    if (loop_ != nullptr || !expecting_.isEmpty() || dwells_ > 0 || (busy() && l.nestedWaits <= baseWaits_)) {
        stopRetry_->start(kTryPollMs);
        return;
    }
    const bool wasOpen = port_.isOpen();
    if (openQuietly() && writeTry()) {
        if (!wasOpen) tryOpened_ = true;
        tryOut_ = true;
    }
    // The port does not open, or the write failed: in a second again.
    stopRetry_->start(kStopRetryMs);
}

// Writes the try and leaves its answer owed: awaited for its second, and as
// long again once that ran out.
bool ControllerLink::writeTry() {
    const QString line = QStringLiteral("0SP");
    rememberSent(line, 5);
    if (!port_.write((line + kCrLf).toLatin1())) {
        port_.close();
        RefreshPortLamp();
        return false;
    }
    // Tries given up long ago are no longer awaited: a later stop's answer
    // is one of a try still in its time.
    const qint64 now = nowMs();
    std::erase_if(owed_, [now](const Owed& o) { return IsStopLine(o.name) && (o.answered || o.untilMs <= now); });
    owed_.push_back({line, RequestName(line), 5, now + 2 * kStopRetryMs});
    clean_ = false;
    return true;
}

// The tries end (a stop was answered, or none is owed any more). A port
// opened for them is closed, once no job or exchange has it.
void ControllerLink::endTries() {
    tries_ = false;
    tryOut_ = false;
    stopRetry_->stop();
    if (!std::exchange(tryOpened_, false)) return;
    QTimer::singleShot(0, this, [this] {
        if (!busy() && expecting_.isEmpty() && !tryOut_) PortCloseIfFree();
    });
}

// An exchange failed and told the user so while a stop is owed (the stop's
// own failure, or a request behind it that could not go out): the box has
// been answered, and the stop is tried again at once.
int ControllerLink::afterFailureTold(int result) {
    if (result == 1 && stopOwed_ && ctx_.link.TusinError) RetryOwedStop();
    return result;
}

bool ControllerLink::StopWait(const void* owner) {
    if (!BreakWait(owner)) return false;
    Stop();
    return true;
}

bool ControllerLink::BreakWait(const void* owner) {
    if (!waiting_ || (owner != nullptr && owner != holder_)) return false;
    // Ended, it would only be sent again.
    if (IsStopLine(expecting_)) return false;
    ctx_.link.TusinStop = true;
    wake();
    return true;
}

bool ControllerLink::done(Kind k) const {
    const LinkState& l = ctx_.link;
    return answered_ || l.TusinStop || (k == Kind::Move ? l.MoveTimeoutFlag : l.TusinTimeoutFlag);
}

void ControllerLink::wake() {
    if (loop_) loop_->quit();
}

QStringList ControllerLink::owedRequests() const {
    QStringList r;
    for (const Owed& o : owed_) r << o.line;
    return r;
}

bool ControllerLink::sendLine(const QString& line, Kind k, int replyLength) {
    LinkState& l = ctx_.link;
    l.RecvComplete = false;
    // Even a write that fails may have put part of the line out.
    if (OwesStop(line)) stopOwed_ = true;
    rememberSent(line, replyLength);
    if (port_.write((line + kCrLf).toLatin1())) return true;
    // The line could not go out: the port has failed.
    port_.close();
    RefreshPortLamp();
    if (k == Kind::Move) l.MoveTimeoutFlag = true;
    else l.TusinTimeoutFlag = true;
    return false;
}

void ControllerLink::wait(Kind k) {
    NestedWait nested(ctx_.link);
    QEventLoop loop;
    loop_ = &loop;
    // A stop button may set TusinStop without calling Stop(): look now and then.
    QTimer stopWatch;
    stopWatch.setInterval(50);
    connect(&stopWatch, &QTimer::timeout, &loop, [this] {
        if (ctx_.link.TusinStop) wake();
    });
    stopWatch.start();
    while (!done(k)) loop.exec();
    loop_ = nullptr;
}

qint64 ControllerLink::moveAllowanceMs() const {
    return qint64(std::max(1.0f, ctx_.opt.MoveTimeout) * 1000.0f);
}

// A request whose wait was given up is owed. After a stop it is still being
// carried out: it keeps what is left of its time, the move time-out for a
// move, and a request that waited without a limit is owed until it comes.
// After a time-out it is owed once more as long as it waited, at most
// kAfterTimeoutMaxMs.
void ControllerLink::giveUp(const QString& line, Kind k, int replyLength, int32_t timeoutMs, bool stopped,
                            qint64 clockStart) {
    const qint64 now = nowMs();
    qint64 until = 0;
    if (stopped) {
        const qint64 from = clockRunning_ ? clockStart : now;
        if (k == Kind::Move) until = from + moveAllowanceMs();
        else if (timeoutMs <= 0) until = kNoLimit;
        else until = from + timeoutMs;
    } else {
        const qint64 own = k == Kind::Move ? moveAllowanceMs() : timeoutMs > 0 ? qint64(timeoutMs) : kAfterTimeoutMaxMs;
        until = now + std::min(own, kAfterTimeoutMaxMs);
    }
    owed_.push_back({line, RequestName(line), replyLength, until});
    clean_ = false;
}

// A request's own answer came: the controller answers in order, so nothing
// given up before it is to come any more and the line is clean, unless a
// request given up has the same name and is still awaited (its late answer
// cannot be told from this one's).
void ControllerLink::settle(const QString& name) {
    if (std::any_of(owed_.begin(), owed_.end(), [&](const Owed& o) { return o.name == name && !o.answered; }))
        return;
    owed_.clear();
    clean_ = true;
}

// Waits for the answer, of replyLength characters, of the line just written;
// cleaning: the line is the clean-up's read.
ControllerLink::Waited ControllerLink::waitFor(const QString& line, Kind k, int32_t timeoutMs, int replyLength,
                                               bool cleaning) {
    LinkState& l = ctx_.link;
    expecting_ = line;
    expectName_ = RequestName(line);
    expectLength_ = replyLength;
    cleanUpReport_.clear();
    waitKind_ = k;
    waitTimeoutMs_ = timeoutMs;
    clockRunning_ = false;
    answered_ = false;
    cleaning_ = cleaning;
    if (cleaning_ && anyPending()) {
        display_.setOwedWait(true);
        armOwedTimer();
    } else {
        startClock();
    }
    wait(k);
    display_.setOwedWait(false);
    owedTimer_->stop();
    timerTimeout_->stop();
    if (k == Kind::Move) l.MoveEnd = true;
    const bool answered = answered_, stopped = l.TusinStop;
    if (!answered) giveUp(line, k, replyLength, timeoutMs, stopped, clockStartMs_);
    else if (!cleaning_) settle(expectName_);
    clockRunning_ = false;
    cleaning_ = false;
    answered_ = false;
    expecting_.clear();
    expectName_.clear();
    expectLength_ = 0;
    cleanUpReport_.clear();
    if (stopped) return Waited::Stopped;
    return answered ? Waited::Reply : Waited::Timeout;
}

// Makes the line clean before a request goes out (see the class comment).
// The clean-up's read is one whose name no request given up has (or, should
// all have it, the one given up longest ago), and it waits, after what is
// owed, as long as the job's request would, at most kAfterTimeoutMaxMs.
ControllerLink::Waited ControllerLink::cleanUp(int32_t jobTimeoutMs) {
    LinkState& l = ctx_.link;
    const Probe* probe = nullptr;
    qsizetype latest = std::numeric_limits<qsizetype>::max();
    for (const Probe& p : kProbes) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < qsizetype(owed_.size()); ++i)
            if (owed_[size_t(i)].name == QLatin1String(p.line)) at = i;
        if (at < latest) {
            latest = at;
            probe = &p;
        }
        if (at < 0) break;
    }
    const QString line = QLatin1String(probe->line);
    if (!sendLine(line, Kind::Reply, probe->replyLength)) return Waited::Timeout;
    const int32_t timeout = int32_t(jobTimeoutMs > 0 ? std::min<qint64>(jobTimeoutMs, kAfterTimeoutMaxMs)
                                                     : kAfterTimeoutMaxMs);
    const Waited w = waitFor(line, Kind::Reply, timeout, probe->replyLength, true);
    if (w != Waited::Reply) return w;
    // The line is clean: nothing before this answer is awaited any more, and
    // nothing after it is an answer.
    owed_.clear();
    clean_ = true;
    // What is left is emptied; should it end inside a line that holds a
    // letter or a digit (not a stray character), the rest of that line is
    // still to come and is no reply of the job's request.
    QString left = l.RecvBuf;
    l.RecvBuf.clear();
    if (port_.isOpen()) {
        port_.takeWaitingInput();
        left += QString::fromLatin1(port_.readAll());
    }
    const qsizetype lineEnd = left.lastIndexOf(kCrLf);
    cutLineTail_ = HoldsLetterOrDigit(lineEnd < 0 ? left : left.mid(lineEnd + 2));
    // An error report the read's time ended with stands in for its answer.
    // Should that answer still come, it is the answer of a request sent
    // since the port opened: dropped as a late answer, never the job's. It
    // is not awaited: an error report that comes next is the job's own (a
    // controller in alarm answers every request so).
    // The read's reply passes the transaction's own tests, or is the error
    // report its time ended with; any other reply is a line gone wrong.
    const QString& reply = l.RecvLine;
    if (IsErrorReport(reply) || (reply.left(3) == line.left(3) && reply.size() == probe->replyLength))
        return Waited::Reply;
    return Waited::CleanUpFailed;
}

// Sends one line and waits for its answer, on a clean line: the clean-up
// comes first where the line is not. The end is decided by what happened,
// not by when the wait looked: a box opened meanwhile holds the wait until
// it closes, and a reply that came in that time is the answer. A wait given
// up leaves its answer owed.
ControllerLink::Waited ControllerLink::exchange(const QString& line, Kind k, int32_t timeoutMs, int replyLength) {
    LinkState& l = ctx_.link;
    l.TusinTimeoutFlag = false;
    if (k == Kind::Move) l.MoveTimeoutFlag = false;
    // A try of the owed stop on the line is the line's no more: its answer
    // stays owed (a stop answered should it come), and a stop still owed
    // goes out before this request (see transact()).
    tryOut_ = false;
    // What came since the last answer: an error report that came unasked is
    // shown, a whole line dropped, characters that make no line leave the
    // line unclean.
    if (port_.isOpen()) takeWaitingInput();
    if (!l.RecvBuf.isEmpty()) clean_ = false;
    // A stop goes out at once: the axis must not move on while the line is
    // cleaned up. Its answer is known by its name; what comes before it of
    // what was given up answers that, and once the stop is answered nothing
    // given up is to come any more.
    if (!clean_ && !IsStopLine(line)) {
        const Waited w = cleanUp(timeoutMs);
        if (w != Waited::Reply) {
            if (w == Waited::Timeout && k == Kind::Move) l.MoveTimeoutFlag = true;
            return w;
        }
    }
    if (!sendLine(line, k, replyLength)) return Waited::Timeout;
    return waitFor(line, k, timeoutMs, replyLength, false);
}

// ---- Ownership

bool ControllerLink::acquire(const void* owner, bool announce) {
    if (depth_ == 0) {
        depth_ = 1;
        holder_ = owner;
        announced_ = announce;
        jobStopped_ = false;
        // Waits that were open before the job began are not its own.
        baseWaits_ = ctx_.link.nestedWaits;
        if (announced_) Q_EMIT busyChanged(true);
        return true;
    }
    // Inside a wait of the running job only events run: a timer, a click
    // in another window. Never the job's own next step.
    if (ctx_.link.nestedWaits > baseWaits_) return false;
    if (owner != nullptr && owner != holder_) return false;
    ++depth_;
    return true;
}

void ControllerLink::release() {
    if (depth_ == 0) return;
    if (--depth_ > 0) return;
    holder_ = nullptr;
    jobStopped_ = false;
    if (announced_) {
        announced_ = false;
        Q_EMIT busyChanged(false);
    }
}

void ControllerLink::WaitWhile(const std::function<bool()>& keepWaiting) {
    if (!keepWaiting()) return;
    NestedWait nested(ctx_.link);
    // A dwell is a step of its job, between its moves: no try goes out in it.
    ++dwells_;
    const auto dwelt = qScopeGuard([this] { --dwells_; });
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!keepWaiting()) loop.quit();
    });
    poll.start();
    while (keepWaiting()) loop.exec();
}

void ControllerLink::HomeOutLampOff() {
    display_.setHomeLamp(false);
    if (move_) {
        move_->setOutLamp(1, false);
        move_->setOutLamp(2, false);
    }
}

void ControllerLink::ShowCtErrorInfo() { ::rer::ShowCtErrorInfo(ctx_, display_); }

void ControllerLink::errorReply(bool exclamation) {
    LinkState& l = ctx_.link;
    HomeOutLampOff();
    l.CtErrorReply = l.RecvLine;
    ShowCtErrorInfo();
    ctx_.message(res(504) + kCrLf + kCrLf + QLatin1Char('[') + l.ErrText + QLatin1Char(']'), MsgButtons::Ok,
                 exclamation ? MsgIcon::Exclamation : MsgIcon::None);
}

ControllerLink::Check ControllerLink::linkCheck() {
    LinkState& l = ctx_.link;
    // The check always waits on the reply time-out, also within a move.
    const Waited w = exchange(QStringLiteral("0CM0"), Kind::Reply, l.TusinTimeout, 6);
    if (w == Waited::Stopped) {
        l.TusinStop = false;
        return Check::Stopped;
    }
    return IsErrorReport(l.RecvLine) ? Check::ErrorReply : Check::Bad;
}

// A reply that failed the echo or the length test: one link check tells a
// controller that reports an error from a garbled exchange. Always 1.
int ControllerLink::replyGoneWrong(bool badEcho, bool move) {
    LinkState& l = ctx_.link;
    switch (linkCheck()) {
    case Check::Stopped: break;
    case Check::ErrorReply:
        errorReply(false);
        if (!move) l.TusinError = true;
        break;
    case Check::Bad:
        PortCloseIfFree();
        l.TusinError = true;
        ctx_.message(badEcho ? res(504) : res(505) + kCrLf + kCrLf + res(506));
        break;
    }
    return 1;
}

int ControllerLink::SendCmdWaitReply(const QString& command, int replyLength, const QString& data) {
    return afterFailureTold(transact(command, replyLength, data, Kind::Reply));
}

int ControllerLink::SendMoveCmdWaitReply(const QString& command, int replyLength, const QString& data) {
    return afterFailureTold(transact(command, replyLength, data, Kind::Move));
}

int ControllerLink::transact(const QString& command, int replyLength, const QString& data, Kind k) {
    LinkState& l = ctx_.link;
    // One exchange at a time: a request that arrives while another job holds
    // the controller (or while this one waits) changes nothing.
    ControllerJob job(this, nullptr);
    if (!job) return kLinkBusy;
    const QString line = command + data;
    // The job was asked to give up: it sends nothing more, but the stop of
    // an axis it set moving.
    if (jobStopped_ && !IsStopLine(line)) {
        l.TusinError = false;
        l.TusinStop = false;
        return 1;
    }
    WaitingMark mark(waiting_);
    // A field that did not fit ("X" of HexText) never goes out.
    if (line.size() < 3 || line.mid(3).contains(QLatin1Char('X'))) {
        l.TusinError = true;
        ctx_.message(ctx_.pick(QStringLiteral("送信データに異常があります。\r\n") + line,
                               QStringLiteral("The data to send is wrong.\r\n") + line));
        return 1;
    }
    // A stop owed is tried from here on until it is answered.
    armStopRetry();
    if (PortCheckOpen() != 0) {
        l.TusinError = true;
        return 1;
    }
    // A stop still owed goes out before anything else; after one that
    // failed (told as any failure is), the request does not go out.
    if (stopOwed_ && !IsStopLine(line))
        if (const int r = exchangeTold(QStringLiteral("0SP"), 5, Kind::Reply, kStopRetryTimeoutMs); r != 0) return r;
    return exchangeTold(line, replyLength, k, l.TusinTimeout);
}

// The owed stop, from a job's exchange that left the axis moving, or first
// before a request written straight to the line.
int ControllerLink::sendOwedStop(int32_t timeoutMs) {
    armStopRetry();
    if (PortCheckOpen() != 0) {
        ctx_.link.TusinError = true;
        return 1;
    }
    return exchangeTold(QStringLiteral("0SP"), 5, Kind::Reply, timeoutMs);
}

// One request on an open port, its answer judged and every failure told.
int ControllerLink::exchangeTold(const QString& line, int replyLength, Kind k, int32_t timeoutMs) {
    LinkState& l = ctx_.link;
    l.TusinError = false;
    const bool move = k == Kind::Move;
    const Waited w = exchange(line, k, timeoutMs, replyLength);
    const QString reply = l.RecvLine;
    const bool report = w == Waited::Reply && IsErrorReport(reply);
    // The transaction's own tests: the echo (the first three characters),
    // then the length. What the reply carries beyond them is its caller's.
    const bool badEcho = w == Waited::Reply && !report && reply.left(3) != line.left(3);
    const bool good = w == Waited::Reply && !report && !badEcho && reply.size() == replyLength;
    if (w == Waited::Reply && !report && !good) forgetAnswer(reply);
    // The controller answered the stop (an error report of it included).
    if (IsStopLine(line) && (good || report)) {
        stopAnswered();
    } else if (IsStopLine(line)) {
        armStopRetry();
    }
    // A jog command that did not end well (a stop of the job's wait
    // included): its axis is stopped first, before anything is told. Where
    // the stop fails, its failure is what the user is told.
    if (!good && OwesStop(line) && stopOwed_) {
        if (w == Waited::Stopped) l.TusinStop = false;
        const int stopped = sendOwedStop(kStopTimeoutMs);
        l.RecvLine = reply;
        if (stopped != 0) return 1;
        l.TusinError = false;
    }

    if (w == Waited::Stopped) {
        l.TusinStop = false;
        return 1;
    }
    if (w == Waited::CleanUpFailed) return replyGoneWrong(true, move);
    if (w == Waited::Timeout) {
        l.TusinError = true;
        // After a move that did not end, the port is closed whatever
        // PortOccupy says.
        if (move && port_.isOpen()) port_.close();
        PortCloseIfFree();
        ctx_.message(TimeoutMessage());
        return 1;
    }
    // An error report of the controller fails the exchange; after a move it
    // leaves TusinError as it was cleared above.
    if (report) {
        errorReply(true);
        if (!move) l.TusinError = true;
        return 1;
    }
    if (!good) return replyGoneWrong(badEcho, move);
    display_.setAlarmLamp(false);
    display_.setErrorComment(QStringLiteral("No Error"));
    display_.setAlarmNo(QString());
    return 0;
}

ControllerLink::RawOutcome ControllerLink::RawExchange(const QString& line, int replyLength, int timeoutMs) {
    LinkState& l = ctx_.link;
    ControllerJob job(this, nullptr);
    if (!job) return RawOutcome::Refused;
    if (jobStopped_) {
        l.TusinStop = false;
        return RawOutcome::Stopped;
    }
    WaitingMark mark(waiting_);
    // A stop still owed goes out first (see transact()).
    if (stopOwed_ && !IsStopLine(line) && sendOwedStop(kStopRetryTimeoutMs) != 0) {
        afterFailureTold(1);
        return RawOutcome::StopFailed;
    }
    raw_ = true;
    const Waited w = exchange(line, Kind::Reply, timeoutMs, replyLength);
    raw_ = false;
    if (w == Waited::Stopped) {
        l.TusinStop = false;
        return RawOutcome::Stopped;
    }
    if (w == Waited::CleanUpFailed) {
        replyGoneWrong(true, false);
        return RawOutcome::Failed;
    }
    return w == Waited::Timeout ? RawOutcome::Timeout : RawOutcome::Line;
}

} // namespace rer
