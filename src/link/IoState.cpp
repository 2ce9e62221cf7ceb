/*
 * Converts the controller's I/O words between their six hex digits on the wire and the lamp tables
 * of four bits per digit, and runs the read and write jobs. ReadIoWord parses one reply digit by
 * digit. ReadIoState reads the input word, then the output word, under one job and fills the
 * tables only once both are parsed. WriteOutputState applies the flip requests, builds the "0WO"
 * line with OutputLine and checks that the reply echoes it. kWeights puts the most significant bit
 * first in both directions.
 */
#include "link/IoState.h"

#include "app/AppContext.h"
#include "link/ControllerLink.h"
#include "link/TextHelpers.h"
#include "link/Transfers.h"

namespace rer {

namespace {
constexpr int kWeights[4] = {8, 4, 2, 1};
}

void IoDigitToBits(int value, std::array<bool, 4>& bits) {
    // For example, 10 (hex A) gives {true, false, true, false}.
    for (int b = 0; b < 4; ++b) bits[b] = (value & kWeights[b]) == kWeights[b];
}

int ReadIoWord(ControllerLink& link, const QString& command, IoWord& word) {
    if (const int r = link.SendCmdWaitReply(command, 11, QString()); r != 0) return r;
    // Digits go into a temporary so that a bad digit leaves the caller's word untouched.
    IoWord taken{};
    for (int d = 0; d < 6; ++d) {
        const std::optional<int> v = WireHex(link.state().RecvLine, 3 + d, 1);
        if (!v) return RefuseReply(link);
        taken[size_t(d)] = *v;
    }
    word = taken;
    return 0;
}

std::optional<std::array<bool, 2>> OutLamps(const IoWord& outputs) {
    // The last digit carries OUT1 in bit 1 and OUT2 in bit 2: 2 gives OUT1 off and OUT2 on; 4
    // gives none.
    const int v = outputs[5];
    if (v > 3) return std::nullopt;
    return std::array<bool, 2>{(v & 1) != 0, (v & 2) != 0};
}

QString OutputLine(const LinkState::IoLampTable& out) {
    QString line = QStringLiteral("0WO");
    for (const auto& digit : out) {
        // This is the inverse of IoDigitToBits: {true, false, true, true} sums to 11, written "B".
        int sum = 0;
        for (int b = 0; b < 4; ++b)
            if (digit[b]) sum += kWeights[b];
        line += HexText(sum, 1);
    }
    return line;
}

int ReadIoState(ControllerLink& link) {
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    LinkState& l = link.state();
    // Each CtLine is refilled only after its word is parsed, so a failure of the output read
    // leaves the input reply alone in CtLine[0].
    l.CtLine[0].clear();
    l.CtLine[1].clear();
    l.TusinTimeout = 1000;
    // Both words are taken before either table changes.
    std::array<IoWord, 2> words{};
    for (int k = 0; k < 2; ++k) {
        const int r = ReadIoWord(link, k == 0 ? QStringLiteral("0RI") : QStringLiteral("0RO"), words[size_t(k)]);
        if (r == kLinkBusy) return r;
        if (r != 0) {
            link.PortCloseIfFree();
            return 1;
        }
        l.CtLine[k] = l.RecvLine;
    }
    for (int k = 0; k < 2; ++k) {
        auto& table = k == 0 ? l.IoInput : l.IoOutput;
        for (int d = 0; d < 6; ++d) IoDigitToBits(words[size_t(k)][size_t(d)], table[d]);
    }
    // IoYomikomiTyu is cleared only when both words were read.
    l.IoYomikomiTyu = false;
    return 0;
}

int WriteOutputState(ControllerLink& link) {
    ControllerJob job(&link, nullptr);
    if (!job) return kLinkBusy;
    AppContext& ctx = link.ctx();
    LinkState& l = ctx.link;
    // The flips change IoOutput and consume their requests before anything is sent; a failed
    // exchange does not undo them.
    for (int d = 0; d < 6; ++d)
        for (int b = 0; b < 4; ++b)
            if (l.IoOutputReq[d][b]) {
                l.IoOutput[d][b] = !l.IoOutput[d][b];
                l.IoOutputReq[d][b] = false;
            }
    const QString line = OutputLine(l.IoOutput);
    l.CtLine[0] = line;
    l.TusinTimeout = 5000;
    const int r = link.SendCmdWaitReply(line, 11, QString());
    if (r == kLinkBusy) return r;
    if (r != 0) {
        link.PortCloseIfFree();
        return 1;
    }
    // The first nine characters of the reply must repeat the line: "0WO" and its six digits.
    const bool echoed = l.RecvLine.left(9) == line;
    if (!echoed) {
        link.PortCloseIfFree();
        l.TusinError = true;
        ctx.message(ReceivingDataWrongText(ctx));
    }
    // OutputHenkoAri is cleared and the port closed unless kept open, whether or not the echo
    // matched.
    l.OutputHenkoAri = false;
    link.PortCloseIfFree();
    return echoed ? 0 : 1;
}

} // namespace rer
