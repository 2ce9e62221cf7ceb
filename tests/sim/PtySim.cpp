/*
 * Runs a simulated controller behind a pseudo-terminal on a worker thread. start() opens the
 * master side and holds the far end open in raw mode. It points the optional symbolic link at the
 * device and then launches run(). run() polls the master and a wake pipe, cuts incoming bytes into
 * CR LF lines, hands each line to the controller under mu_, and writes the reply pieces back,
 * optionally paced per character. A 'p' on the wake pipe means a pull: close the terminal and end
 * the thread. Any other byte only wakes the thread so it can see stop_.
 */
#include "sim/PtySim.h"

#include <QFile>
#include <algorithm>
#include <vector>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace rer::sim {

namespace {

// Converts ms to whole nanoseconds (truncated), then carries at most once, since both tv_nsec and
// the added remainder are below one second: 999500000 ns plus 1 ms gives 1000500000, which becomes
// 500000 ns and one more second.
timespec addMs(timespec t, double ms) {
    const long long ns = static_cast<long long>(ms * 1e6);
    t.tv_sec += static_cast<time_t>(ns / 1000000000LL);
    t.tv_nsec += static_cast<long>(ns % 1000000000LL);
    if (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
    return t;
}

void sleepUntil(const timespec& t) {
    // With TIMER_ABSTIME, restarting after EINTR does not lengthen the total wait.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {}
}

timespec now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

} // namespace

PtySim::PtySim() = default;

PtySim::~PtySim() {
    // Set before the wake byte: a byte other than 'p' only ends the current wait, and the loop
    // then finds stop_ set.
    stop_ = true;
    if (wake_[1] >= 0) {
        const char c = 'q';
        [[maybe_unused]] ssize_t n = ::write(wake_[1], &c, 1);
    }
    // Joined before closeAll so the thread is no longer using the descriptors when they are
    // closed.
    if (thread_.joinable()) thread_.join();
    closeAll();
    for (int& fd : wake_)
        if (fd >= 0) ::close(fd), fd = -1;
    dropLink();
}

void PtySim::dropLink() {
    // Only our own link: something else may have taken its place.
    if (linkPath_.isEmpty()) return;
    const QByteArray link = QFile::encodeName(linkPath_);
    char target[512];
    // readlink does not terminate the text; n gives its length. The link is removed only when it
    // still names this device.
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    if (n > 0 && QFile::decodeName(QByteArray(target, int(n))) == path_) ::unlink(link.constData());
}

bool PtySim::pointLink() {
    if (linkPath_.isEmpty()) return true;
    const QByteArray link = QFile::encodeName(linkPath_);
    struct stat st;
    // lstat does not follow a link. A missing path or an existing link is fine; anything else is
    // refused.
    if (::lstat(link.constData(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error_ = linkPath_ + QStringLiteral(" exists and is no symbolic link");
        return false;
    }
    // A new link under another name, then renamed over the old one: the path
    // never goes missing in between.
    const QByteArray fresh = link + ".new";
    ::unlink(fresh.constData());
    // path_ must already hold the new device name; start sets it before calling this.
    if (::symlink(QFile::encodeName(path_).constData(), fresh.constData()) != 0 ||
        ::rename(fresh.constData(), link.constData()) != 0) {
        error_ = linkPath_ + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
        ::unlink(fresh.constData());
        return false;
    }
    return true;
}

void PtySim::usePrivateLink() {
    // The folder is made once and reused, so the link path stays the same across replugs.
    if (!privateDir_) privateDir_ = std::make_unique<QTemporaryDir>();
    linkPath_ = privateDir_->filePath(QStringLiteral("com1"));
}

bool PtySim::replug() {
    // Returns true with no other effect while a terminal is up. A thread that ended by itself,
    // through a vanish reply, is still joinable. Assigning a new std::thread over it would
    // terminate the process, so it is joined first.
    if (alive()) return true;
    if (thread_.joinable()) thread_.join();
    return start();
}

bool PtySim::start() {
    error_.clear();
    // Keeps a message already set, such as pointLink's, and closes the master when one was opened.
    const auto failed = [this](int fd) {
        if (error_.isEmpty()) error_ = QStringLiteral("cannot create a pseudo-terminal");
        if (fd >= 0) ::close(fd);
        return false;
    };
    const int m = posix_openpt(O_RDWR | O_NOCTTY);
    if (m < 0) return failed(-1);
    if (grantpt(m) != 0 || unlockpt(m) != 0) return failed(m);
    char name[128];
    if (ptsname_r(m, name, sizeof name) != 0) return failed(m);
    path_ = QString::fromLocal8Bit(name);
    // Hold the far end open so that the line stays up between the program's
    // openings; make it raw (no echo, no line editing).
    fdSlave_ = ::open(name, O_RDWR | O_NOCTTY);
    // If the far end cannot be opened, the start still goes on without it.
    if (fdSlave_ >= 0) {
        termios t;
        if (tcgetattr(fdSlave_, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(fdSlave_, TCSANOW, &t);
        }
    }
    // The wake pipe is made once and kept across replugs. It is non-blocking so that the drain
    // below ends when it is empty.
    if (wake_[0] < 0 && pipe2(wake_, O_NONBLOCK) != 0) {
        if (fdSlave_ >= 0) ::close(fdSlave_), fdSlave_ = -1;
        return failed(m);
    }
    // A pull that came after the last one took effect is forgotten.
    for (char c; ::read(wake_[0], &c, 1) > 0;) {}
    if (!pointLink()) {
        if (fdSlave_ >= 0) ::close(fdSlave_), fdSlave_ = -1;
        return failed(m);
    }
    // Published only after every step succeeded, so alive() stays false after a failed start.
    fdMaster_ = m;
    thread_ = std::thread([this] { run(); });
    return true;
}

void PtySim::closeAll() {
    // exchange closes the master only once, even when both the thread and the destructor get here.
    const int m = fdMaster_.exchange(-1);
    if (m >= 0) ::close(m);
    if (fdSlave_ >= 0) ::close(fdSlave_), fdSlave_ = -1;
}

void PtySim::pull() {
    if (!alive()) return; // pulled already: nothing to wake
    const char c = 'p';
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &c, 1);
    // Gone when this returns.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    // The link goes with the device, as an unplugged adapter's device node
    // does: left behind, it would lead to whichever terminal takes the
    // freed name next.
    dropLink();
}

void PtySim::writePaced(int fd, const QByteArray& bytes) {
    // Unpaced output writes the whole buffer, going on after partial writes and EINTR. Any other
    // failure drops the rest.
    if (!paced_) {
        qsizetype off = 0;
        while (off < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + off, static_cast<size_t>(bytes.size() - off));
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                return;
            }
            off += n;
        }
        return;
    }
    // Each byte is due at a fixed offset from one start time, so a late wake-up does not push back
    // the bytes after it. The nth byte goes at start plus n × k9600 ms.
    timespec t = now();
    for (char c : bytes) {
        t = addMs(t, CtSim::k9600);
        sleepUntil(t);
        if (::write(fd, &c, 1) != 1) return;
    }
}

void PtySim::writeLogged(int fd, const QByteArray& bytes) {
    writePaced(fd, bytes);
    // The time is taken after the last byte is written.
    const qint64 at =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    std::lock_guard<std::mutex> g(mu_);
    sim_.written.push_back({at, bytes});
}

void PtySim::run() {
    QByteArray pending;
    char buf[512];
    // Bytes sent on their own at their time (SimReply::later), in time order.
    std::vector<std::pair<timespec, QByteArray>> scheduled;
    const auto before = [](const timespec& a, const timespec& b) {
        return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
    };
    const auto sendDue = [&](int fd) {
        const timespec t = now();
        // scheduled is kept in time order, so the due entries are all at the front.
        while (!scheduled.empty() && !before(t, scheduled.front().first)) {
            writeLogged(fd, scheduled.front().second);
            scheduled.erase(scheduled.begin());
        }
    };
    // Sleeps until t, sending what falls due meanwhile.
    const auto sleepSending = [&](int fd, const timespec& t) {
        for (;;) {
            // Wakes first at any scheduled time earlier than t, so that later pieces go out on
            // time during a long delay.
            if (!scheduled.empty() && before(scheduled.front().first, t)) {
                sleepUntil(scheduled.front().first);
                sendDue(fd);
                continue;
            }
            sleepUntil(t);
            sendDue(fd);
            return;
        }
    };
    // Waits while a reply is held (SimFault::Hold), sending what falls due
    // meanwhile; false when the simulator stops or the cable is pulled.
    const auto waitHeld = [&](int fd) {
        for (;;) {
            {
                std::lock_guard<std::mutex> g(mu_);
                if (!sim_.holding) return true;
            }
            if (stop_) return false;
            // A 2 ms poll notices a released hold quickly. Any wake byte ends the wait; a 'p' also
            // closes the terminal, as in the main loop.
            pollfd wake = {wake_[0], POLLIN, 0};
            if (poll(&wake, 1, 2) > 0 && (wake.revents & POLLIN)) {
                char c = 0;
                [[maybe_unused]] ssize_t n = ::read(wake_[0], &c, 1);
                if (c == 'p') closeAll();
                return false;
            }
            sendDue(fd);
        }
    };
    while (!stop_) {
        const int m = fdMaster_.load();
        if (m < 0) return;
        sendDue(m);
        // Wakes at least every 200 ms to check stop_. Otherwise it wakes at the next scheduled
        // time plus 1 ms, so the send is not early.
        int waitMs = 200;
        if (!scheduled.empty()) {
            const timespec t = now(), due = scheduled.front().first;
            // Example: due at 2.5 s, now 1.9 s: 1 × 1000 + (500000000 − 900000000) / 1000000 = 600
            // ms.
            const long long ms = (due.tv_sec - t.tv_sec) * 1000LL + (due.tv_nsec - t.tv_nsec) / 1000000LL;
            waitMs = int(std::clamp<long long>(ms + 1, 0, 200));
        }
        pollfd fds[2] = {{m, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        const int r = poll(fds, 2, waitMs);
        if (r < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The wake pipe is served before any data, so a pull is not delayed behind incoming
        // requests.
        if (fds[1].revents & POLLIN) {
            char c;
            [[maybe_unused]] ssize_t n = ::read(wake_[0], &c, 1);
            if (c == 'p') {
                closeAll();
                return;
            }
            continue;
        }
        if (!(fds[0].revents & POLLIN)) continue;
        // A failed or empty read is ignored, and the next poll tries again.
        const ssize_t n = ::read(m, buf, sizeof buf);
        if (n <= 0) continue;
        const timespec arrived = now();
        pending.append(buf, n);
        // Takes every complete line in order and leaves a partial one waiting: "AB\r\nC" yields
        // line "AB" and keeps "C".
        for (qsizetype end = pending.indexOf("\r\n"); end >= 0; end = pending.indexOf("\r\n")) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 2);
            SimReply reply;
            size_t index = 0;
            {
                std::lock_guard<std::mutex> g(mu_);
                reply = sim_.handle(line);
                // Read under the same lock as handle, so it is the last received entry right after
                // this request was handled.
                index = sim_.received.size() - 1;
            }
            if (reply.vanish) {
                // As a pull: the device goes, and its link with it.
                closeAll();
                dropLink();
                return;
            }
            // The request took its time on the line before the controller
            // could see it.
            timespec t = arrived;
            // The request's own transfer time is added when paced: a 10-character line costs 12 ×
            // k9600 ms, counting CR LF.
            if (paced_) t = addMs(t, CtSim::k9600 * static_cast<double>(line.size() + 2));
            t = addMs(t, reply.delayMs);
            sleepSending(m, t);
            // The thread ends here when the hold is broken by a pull or by the destructor.
            if (reply.held && !waitHeld(m)) return;
            for (size_t i = 0; i < reply.pieces.size(); ++i) {
                // The gap goes only between pieces, never before the first one.
                if (i > 0 && reply.gapMs > 0) sleepSending(m, addMs(now(), reply.gapMs));
                writeLogged(m, reply.pieces[i]);
            }
            if (!reply.pieces.empty()) {
                const qint64 at = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count();
                std::lock_guard<std::mutex> g(mu_);
                // Padding with 0 leaves requests that got no reply marked with 0.
                if (sim_.repliedAtMs.size() <= index) sim_.repliedAtMs.resize(index + 1, 0);
                sim_.repliedAtMs[index] = at;
            }
            for (const auto& [ms, bytes] : reply.later) {
                // Offsets count from after this reply was written. stable_sort keeps entries with
                // equal times in the order they were added.
                scheduled.push_back({addMs(now(), ms), bytes});
                std::stable_sort(scheduled.begin(), scheduled.end(),
                                 [&before](const auto& a, const auto& b) { return before(a.first, b.first); });
            }
        }
    }
}

} // namespace rer::sim
