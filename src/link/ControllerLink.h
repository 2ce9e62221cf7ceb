#pragma once
#include <QObject>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>

class QEventLoop;
class QTimer;

namespace rer {

class AppContext;
class LinkDisplay;
class MoveDisplay;
class ProgressView;
class SerialPort;
struct LinkState;

// What a request names, and what its answer therefore repeats: the command
// and its block, position, group or macro number or its mode ("0RD4",
// "0MP002", "0CM1", "0RG05"); the command alone where it names nothing more.
QString RequestName(const QString& line);

// The result of a transaction or transfer that was refused because another
// job holds the controller: nothing was sent, nothing changed. Not a failure.
inline constexpr int kLinkBusy = 2;

// The controller link of the main window: the serial port opened on demand,
// the receive poller fed by the port's ready-read notification, the reply
// time-out, the move clock and the one-line transactions.
//
// One thread. A transaction writes one line and waits in a local event loop
// until its answer is complete (CR LF), the time-out elapses or the user
// stops; only one exchange waits at a time.
//
// The controller carries out one request at a time and answers in order,
// without request numbers: once a wait was given up (a time-out, a stop, a
// port closed meanwhile), or characters are left that made no answer, a lost
// answer cannot be told from a late one. The line is then not clean, and
// the next exchange first makes it clean: it sends one read that changes
// nothing and names none of the requests given up, takes every line before
// that read's answer for what was given up, empties the receive buffer with
// the answer, and only then sends its own request, whose time runs from
// then. A stop of the axes ("0SP") goes out at once instead.
//
// One table takes every complete line, for the clean-up's read and every
// request alike, tried from the top (see takeLine()): the awaited answer at
// the line's end; an error report; the late answer of a request given up;
// the answer of another request sent since the port was given to the link,
// or a copy of an answer taken whole (late or repeated: dropped); any other
// line that holds a letter or a digit is the awaited request's reply at
// once, judged by the transaction's own two tests (its first three
// characters, then its length), and is not remembered: the controller may
// send the same reply again; a line without is noise, dropped while the
// request waits on. Nothing stands in for an answer that did not come: a
// wait that runs out ends with the time-out, but for an error report the
// clean-up's read met as the last line of its time (a controller in alarm).
//
// The link takes a line by what it holds; what it carries beyond the echo
// and the length (the record it names, its fields) is its caller's to check.
//
// The link is also the one owner of the controller for every window: a job
// (a transfer, a motion run, a jog, a reset, an I/O read...) holds it from
// its start to its end through a ControllerJob. While one job holds it,
// another job's request is refused as busy; busyChanged() lets the windows
// switch off the commands that would start one.
class ControllerLink : public QObject {
    Q_OBJECT
public:
    ControllerLink(AppContext& ctx, SerialPort& port, LinkDisplay& display, QObject* parent = nullptr);
    ~ControllerLink() override;

    AppContext& ctx() { return ctx_; }
    LinkState& state();
    SerialPort& port() { return port_; }
    LinkDisplay& display() { return display_; }
    // The motion window's lamps; none until that window exists.
    MoveDisplay* moveDisplay() const { return move_; }
    void setMoveDisplay(MoveDisplay* m) { move_ = m; }
    // The progress window of the multi-line transfers.
    ProgressView* progress() const { return progress_; }
    void setProgress(ProgressView* p) { progress_ = p; }

    // Port.
    int PortCheckOpen();       // 0 open, 1 failed ("Failed port open." shown)
    // Closes unless PortOccupy keeps it open. What was given up on the line
    // is remembered: the first exchange after the next open cleans up.
    void PortCloseIfFree();
    // Closes at once whatever PortOccupy says, for another port or the end
    // of the program: what the line owed is forgotten with it.
    void PortClose();
    int CtCommModeOn();        // "0CM" with "1"; 0 / 1 / kLinkBusy

    // Transactions: 0 = a good reply is in RecvLine, 1 = failure (told to the
    // user except after a stop), kLinkBusy = refused (another job holds the
    // controller; nothing sent, nothing told).
    int SendCmdWaitReply(const QString& command, int replyLength, const QString& data);
    int SendMoveCmdWaitReply(const QString& command, int replyLength, const QString& data);

    // A line written straight to the port whose answer (of replyLength
    // characters when it is good) is collected until a line end or the
    // time-out (reset and external-start mode). StopFailed: a stop still
    // owed went out first and failed (told as any failure is); the line
    // did not go out. Failed: the read that made the line clean first was
    // answered wrong, and that was told (as a transaction tells a reply gone
    // wrong).
    enum class RawOutcome { Line, Timeout, Stopped, Refused, StopFailed, Failed };
    RawOutcome RawExchange(const QString& line, int replyLength, int timeoutMs);

    // Asks the job that holds the controller to give up: its waiting
    // exchange ends as a stop, and every further exchange of the same job
    // ends so at once, sending nothing (the motion window's stops) but a
    // stop of the axes ("0SP"), which always goes out.
    void Stop();
    // The job that holds the controller was asked to give up.
    bool jobStopped() const { return jobStopped_; }
    // Writes the stop of the axes ("0SP") at once, without waiting for its
    // answer, which stays owed: for a window that goes at the end of the
    // program, when no wait can run any more. The port is opened without a
    // word where it can be; where it cannot, nothing is written.
    void SendStopNow();
    // Tries the owed stop once more, of the link's own (below), at once
    // unless a try is on the line within its second. Nothing is told: its
    // failure was told by the exchange that first failed. 0 when no stop is
    // owed, 1 when it is (its answer, should it come, is taken by the line's
    // table: stopOwed() turns false and stopsAnswered() grows).
    //
    // Once a stop was tried and is still owed, the link tries it of its own
    // about every second until it is answered (stopRetryTimer()): such a try
    // is a write of "0SP" and nothing more. It is no job and has no wait of
    // its own: nothing is disabled or refused because of it, nothing the
    // user does happens inside it, and whatever window or box stands (the
    // box that told the failure, the exit question, any the user opens)
    // the tries go on. A try goes out only while no exchange waits for its
    // answer and no job holds the controller between its own steps (a held
    // jog, whose release sends its stop; the code of a job between two of
    // its exchanges; a run's dwell between its moves); a job's box or dialog
    // is no such step. The port is opened for the tries where it can be and
    // closed again once they end. A try whose second ran out without an
    // answer is followed by the next at once; a stop's answer that comes
    // after its try's second (or after its exchange gave it up) is a stop
    // answered all the same.
    int RetryOwedStop();
    // How many stops the controller has answered since the link began: a
    // caller that sees it grow knows that an axis stopped, whatever became
    // of the request it sent.
    quint64 stopsAnswered() const { return stopsAnswered_; }
    // The same for the stops and closes of the windows, only while an
    // exchange waits, and, with an owner, only for that owner's job. True
    // when a wait was ended. The wait of a stop of the axes is not ended:
    // it is the stop.
    bool StopWait(const void* owner = nullptr);
    // Ends the waiting exchange of owner's job as a stop, as StopWait does,
    // but the job goes on: its next requests go out (a release ends so the
    // wait for its jog command's answer, and the position is read after the
    // stop).
    bool BreakWait(const void* owner);

    // An axis may be moving: a continuous jog command ("0JR") was written
    // and no stop ("0SP") has been answered since (a good answer or an error
    // report of the controller). While it is owed the stop goes out before
    // any other request, without a clean-up read before it; a jog command
    // whose exchange fails (its time-out, a reply gone wrong, an error
    // report) or is ended by a stop is followed by the stop at once, before
    // anything is told. A stop that could not go out or got no answer stays
    // owed; once the box that told that failure is answered, it is tried
    // again at once, silently, and then about every second until it is
    // answered (RetryOwedStop()).
    bool stopOwed() const { return stopOwed_; }
    // A reply its exchange or its caller refused is no answer taken: a
    // later line like it is judged, not dropped as its copy.
    void forgetAnswer(const QString& reply);
    bool waiting() const { return waiting_; }
    // The waiting exchange first makes the line clean (see above).
    bool cleaningUp() const { return cleaning_; }

    // ---- Ownership of the controller

    // A job holds the controller.
    bool busy() const { return depth_ > 0; }
    // The owner of the job that holds it (null when free or when the job
    // named none).
    const void* holder() const { return holder_; }
    // Takes the controller for a job of owner, or joins the job that holds
    // it when the request comes from that job's own code: the same owner (or
    // none named) while the job is not waiting in an event loop. Anything
    // else is refused. A quiet job does not announce itself (a short
    // background read whose window is modal).
    bool acquire(const void* owner, bool announce = true);
    void release();
    // The running job waits in an event loop of its own until keepWaiting()
    // turns false (checked on every event and every 10 ms). The one wait of
    // dwells and pauses: requests that arrive meanwhile are refused.
    void WaitWhile(const std::function<bool()>& keepWaiting);

    void HomeOutLampOff();
    void StartMoveTimer();
    void ShowCtErrorInfo();
    // The port lamp follows the port (the receive poller's slow duty).
    void RefreshPortLamp();

    // The time-out timer (for tests: never left running after an exchange).
    const QTimer& timerTimeout() const { return *timerTimeout_; }
    const QTimer& timerMyTimer() const { return *TimerMyTimer_; }
    // The owed stop's own clock: runs while a stop that was tried is owed.
    const QTimer& stopRetryTimer() const { return *stopRetry_; }

    // The time-out message (500 to 503).
    QString TimeoutMessage() const;

    // The line's state. Clean: every request sent was answered and nothing
    // was left over. Otherwise the requests given up whose answers may
    // still come (oldest first; remembered until a clean-up has passed).
    bool lineClean() const { return clean_; }
    QStringList owedRequests() const;

Q_SIGNALS:
    // The controller was taken (true) or given back (false) by an announced job.
    void busyChanged(bool busy);

private:
    enum class Kind { Reply, Move };
    // How a wait for a reply ended, decided by what happened: a reply that
    // is complete wins over a time-out that fell due meanwhile.
    // CleanUpFailed: the clean-up's read was answered with a reply that
    // fails the transaction's tests; the job's request did not go out.
    enum class Waited { Reply, Timeout, Stopped, CleanUpFailed };
    // A request given up whose answer may still come: the controller answers
    // in order, so it comes before the answer of anything asked later.
    struct Owed {
        QString line;
        QString name;          // what its answer repeats (see RequestName)
        int length = 0;        // of its answer, CR LF included
        qint64 untilMs;        // a clean-up waits for it until then (monotonic
                               // clock); kNoLimit: until it comes
        bool answered = false; // its answer, or one of a later request, came
    };
    static constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();

    void Timer1_Timer();          // receive poller: on ready-read
    void takeLine(const QString& line);
    bool takeOwed(const QString& line);
    bool owedReport(const QString& report);
    bool isCopy(const QString& line) const;
    bool namesAnotherRequest(const QString& line) const;
    void rememberSent(const QString& line, int replyLength);
    void rememberTaken(const QString& answer);
    void forgetLine();
    void answerWith(const QString& line, bool whole);
    void showUnasked(const QString& report);
    void takeWaitingInput();
    void timerTimeout_Timer();
    bool takeCleanUpReport();
    void TimerMyTimer_Timer();
    void owedTimer_Timer();
    bool anyPending() const;
    void armOwedTimer();
    void startClock();
    void onPortError(const QString& reason);
    bool done(Kind k) const;
    void wake();
    bool sendLine(const QString& line, Kind k, int replyLength);
    void wait(Kind k);
    Waited waitFor(const QString& line, Kind k, int32_t timeoutMs, int replyLength, bool cleaning);
    Waited cleanUp(int32_t jobTimeoutMs);
    void giveUp(const QString& line, Kind k, int replyLength, int32_t timeoutMs, bool stopped, qint64 clockStart);
    void settle(const QString& name);
    Waited exchange(const QString& line, Kind k, int32_t timeoutMs, int replyLength);
    qint64 moveAllowanceMs() const;
    int transact(const QString& command, int replyLength, const QString& data, Kind k);
    int exchangeTold(const QString& line, int replyLength, Kind k, int32_t timeoutMs);
    int sendOwedStop(int32_t timeoutMs);
    int afterFailureTold(int result);
    void stopAnswered();
    void armStopRetry();
    void stopRetry_Timer();
    void tryStop();
    bool writeTry();
    void endTries();
    bool openQuietly();
    enum class Check { ErrorReply, Bad, Stopped };
    Check linkCheck();
    int replyGoneWrong(bool badEcho, bool move);
    void errorReply(bool exclamation);
    QString res(int id) const;

    AppContext& ctx_;
    SerialPort& port_;
    LinkDisplay& display_;
    MoveDisplay* move_ = nullptr;
    ProgressView* progress_ = nullptr;
    QTimer* timerTimeout_;
    QTimer* TimerMyTimer_;
    QTimer* lampTimer_;
    QTimer* owedTimer_;
    QTimer* stopRetry_;
    QEventLoop* loop_ = nullptr;
    bool waiting_ = false;
    // The line: clean, or what was given up on it.
    bool clean_ = true;
    std::deque<Owed> owed_;
    // The request being waited for: its line, its name, its kind and
    // time-out, whether and since when its time runs, whether its answer
    // came and how long it is. While the line is cleaned up, the request is
    // the clean-up's read.
    QString expecting_;
    QString expectName_;
    int expectLength_ = 0;
    Kind waitKind_ = Kind::Reply;
    int32_t waitTimeoutMs_ = 0;
    bool clockRunning_ = false;
    qint64 clockStartMs_ = 0;
    bool answered_ = false;
    bool cleaning_ = false;
    // The clean-up's last line, when it was an error report.
    QString cleanUpReport_;
    // What the line carried since the port was given to the link (the last
    // kRemembered of each, forgotten with PortClose()): the names of the
    // requests sent, with their answers' length, and the answers taken. A
    // line that is the answer of another request sent, or a copy of an
    // answer taken, never answers the request waiting.
    struct Sent {
        int length = 0;
        int count = 0;   // how often the name is in sentOrder_
    };
    QHash<QString, Sent> sentNames_;
    std::deque<QString> sentOrder_;
    QHash<QString, int> taken_;
    std::deque<QString> takenOrder_;
    // The waiting exchange is a raw one (Reset, the mode): any line is its reply.
    bool raw_ = false;
    // The clean-up emptied the line in the middle of a line: what comes up
    // to its line end is that line's tail, no reply.
    bool cutLineTail_ = false;
    // The job that holds the controller was asked to give up.
    bool jobStopped_ = false;
    // A stop of the axes is owed (see stopOwed()).
    bool stopOwed_ = false;
    quint64 stopsAnswered_ = 0;
    // The link tries the owed stop of its own: from a stop that failed
    // until one is answered (a stop owed later is a new jog's, whose release
    // sends it). A try is on the line and its second runs. The port was
    // opened for the tries: it is closed once they end.
    bool tries_ = false;
    bool tryOut_ = false;
    bool tryOpened_ = false;
    // Dwells of the running job under way (WaitWhile).
    int dwells_ = 0;
    int depth_ = 0;
    int baseWaits_ = 0;
    const void* holder_ = nullptr;
    bool announced_ = false;
};

// One job's hold on the controller, given back on every way out. A job that
// was refused holds nothing: its caller does nothing at all. Without a link
// there is nothing to refuse.
class ControllerJob {
public:
    ControllerJob(ControllerLink* link, const void* owner, bool announce = true)
        : link_(link), refused_(link && !link->acquire(owner, announce)) {
        if (refused_) link_ = nullptr;
    }
    ~ControllerJob() { release(); }
    ControllerJob(const ControllerJob&) = delete;
    ControllerJob& operator=(const ControllerJob&) = delete;

    bool refused() const { return refused_; }
    explicit operator bool() const { return !refused_; }
    void release() {
        if (link_) link_->release();
        link_ = nullptr;
    }

private:
    ControllerLink* link_;
    bool refused_;
};

} // namespace rer
