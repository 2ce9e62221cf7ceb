/*
 * Records every box shown and then answers it. A real box, when one is set, answers. Otherwise any
 * one-time hold runs first, then the script front answers, else a default for the button set.
 */
#include "testsupport/FakeMessageBoxes.h"

#include <QEventLoop>
#include <QTimer>
#include <utility>

namespace rer {

MsgAnswer FakeMessageBoxes::show(const QString& text, const QString& title, MsgIcon icon,
                                 MsgButtons buttons) {
    shown.push_back({text, title, icon, buttons});
    if (onScreen) return onScreen->show(text, title, icon, buttons);
    if (holdMs > 0) {
        QEventLoop box;
        // exchange clears holdMs, so only the next box waits; the local loop keeps events running
        // as a modal box would.
        QTimer::singleShot(std::exchange(holdMs, 0), &box, &QEventLoop::quit);
        box.exec();
    }
    if (!script.empty()) {
        MsgAnswer a = script.front();
        script.pop_front();
        return a;
    }
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    default: return MsgAnswer::Ok;
    }
}

bool FakeMessageBoxes::anyContains(const QString& part) const {
    for (const auto& s : shown)
        if (s.text.contains(part)) return true;
    return false;
}

} // namespace rer
