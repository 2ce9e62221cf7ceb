/*
 * Simulates a serial motion controller for tests. Each request line is routed by its first three
 * characters to a handler registered in the constructor. The handler checks the line's length and
 * hexadecimal fields, updates CtSimState, and returns either the reply body or an error report of
 * "0%%" plus a code. handle() logs every request, runs the handler, then applies only the first
 * queued SimFault whose prefix matches, and splits the result into timed pieces. Parameter, group
 * and macro writes wait in the "sent" tables until a "0WE" commit, while position records are
 * written at once. Moves other than the home return are refused until "0MP000" sets homeDone.
 */
#include "sim/CtSim.h"

#include <algorithm>
#include <chrono>

#include <cctype>

namespace rer::sim {

namespace {

// Uppercase hexadecimal, zero-padded on the left to width; a longer value is not cut, e.g. hex(26,
// 3) gives "01A" and hex(4096, 3) gives "1000".
QByteArray hex(int v, int width) {
    return QByteArray::number(v, 16).toUpper().rightJustified(width, '0');
}

bool isHex(const QByteArray& s) {
    // An empty field counts as not hexadecimal, so a missing field fails every check built on
    // this.
    if (s.isEmpty()) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Number of a hexadecimal field, -1 when it is not one.
int field(const QByteArray& line, int at, int width) {
    // mid() returns fewer characters at the line's end, and the size check turns that into -1,
    // e.g. field("0RP05", 3, 3) sees "05" and gives -1. Callers read fields before checking the
    // line's size and rely on this to reject short lines.
    const QByteArray f = line.mid(at, width);
    if (f.size() != width || !isHex(f)) return -1;
    return f.toInt(nullptr, 16);
}

// The codes used here are "001" for an unknown or malformed mode command, "002" for a bad position
// request and "003" for any other malformed line.
QByteArray err(const QByteArray& code) { return "0%%" + code; }

// The same seven block digits the state constructor fills, so a read of an accepted digit always
// finds a block.
bool isParamBlock(char b) { return b == '0' || b == '1' || b == '2' || b == '4' || b == '5' || b == '6' || b == '8'; }

// The axes a jog moves go on by its travel.
void JogOn(CtSimState& st) {
    // Each jogging axis moves by jogTravel in its direction, clamped at 0, e.g. position 50
    // jogging backward with travel 100 becomes 0.
    for (size_t a = 0; a < 2; ++a) st.axisPos[a] = std::max(0, st.axisPos[a] + st.jogging[a] * st.jogTravel);
}

// Jog and inching: present position, continuous jog, one step, stop.
void AddJogCommands(CtSim& sim) {
    // Each read first advances any running jog, so repeated reads show the axes moving; the reply
    // carries both positions as five hexadecimal digits.
    sim.addCommand("0RC", [](CtSim& s, const QByteArray& line) -> QByteArray {
        if (line.size() != 3) return err("003");
        JogOn(s.state);
        return "0RC" + hex(s.state.axisPos[0], 5) + hex(s.state.axisPos[1], 5);
    });
    sim.addCommand("0JR", [](CtSim& s, const QByteArray& line) -> QByteArray {
        if (line.size() != 7) return err("003");
        // One two-character field per axis: "11" forward, "12" backward, "00" leaves that axis
        // unchanged; the accepted request is echoed.
        for (int a = 0; a < 2; ++a) {
            const QByteArray f = line.mid(3 + 2 * a, 2);
            if (f == "11") s.state.jogging[a] = 1;
            else if (f == "12") s.state.jogging[a] = -1;
            else if (f != "00") return err("003");
        }
        return line;
    });
    sim.addCommand("0MV", [](CtSim& s, const QByteArray& line) -> QByteArray {
        // Each axis has a nine-character field, at 3 and 12. A '1' three characters in sets that
        // axis from the five digits after it, e.g. axis 2 reads its flag at 15 and its position at
        // 16.
        if (line.size() != 24 || !isHex(line.mid(3))) return err("003");
        for (int a = 0; a < 2; ++a) {
            const int at = 3 + 9 * a;
            if (line[at + 3] == '1') s.state.axisPos[a] = field(line, at + 4, 5);
        }
        return line;
    });
    sim.addCommand("0SP", [](CtSim& s, const QByteArray& line) -> QByteArray {
        if (line.size() != 3) return err("003");
        JogOn(s.state);
        // Travel up to the stop is applied before the jog is cleared, so the stop point includes
        // the last stretch.
        s.state.jogging = {};
        return line;
    });
}

// Parameters, groups and macros: reads of the committed data, writes kept
// apart until their commit.
void AddTransferCommands(CtSim& sim) {
    sim.addCommand("0RD", [](CtSim& s, const QByteArray& line) -> QByteArray {
        if (line.size() != 4 || !isParamBlock(line[3])) return err("003");
        // The echo followed by the committed 32-character block, not any pending write.
        return line + s.state.paramBlocks[line[3]];
    });
    sim.addCommand("0WD", [](CtSim& s, const QByteArray& line) -> QByteArray {
        // 36 characters: prefix, block digit, 32 hexadecimal characters. A second write to the
        // same block before a commit replaces the first.
        if (line.size() != 36 || !isParamBlock(line[3]) || !isHex(line.mid(4))) return err("003");
        s.state.sentParamBlocks[line[3]] = line.mid(4);
        return line;
    });
    sim.addCommand("0RG", [](CtSim& s, const QByteArray& line) -> QByteArray {
        const int n = field(line, 3, 2);
        if (line.size() != 5 || n < 1 || n > 99) return err("003");
        const auto& g = s.state.groups[static_cast<size_t>(n)];
        // Start and end as three digits each, e.g. group (1, 26) answers "0RG01" + "001" + "01A";
        // an unwritten group reads as zeros.
        return line + hex(g.first, 3) + hex(g.second, 3);
    });
    sim.addCommand("0WG", [](CtSim& s, const QByteArray& line) -> QByteArray {
        // Number at 3, start at 5, end at 8; any three-digit hexadecimal start and end are
        // accepted.
        const int n = field(line, 3, 2), a = field(line, 5, 3), b = field(line, 8, 3);
        if (line.size() != 11 || n < 1 || n > 99 || a < 0 || b < 0) return err("003");
        s.state.sentGroups[n] = {a, b};
        return line;
    });
    sim.addCommand("0RM", [](CtSim& s, const QByteArray& line) -> QByteArray {
        const int m = field(line, 3, 1);
        if (line.size() != 4 || m < 1 || m > 9) return err("003");
        return line + s.state.macros[static_cast<size_t>(m)];
    });
    sim.addCommand("0WM", [](CtSim& s, const QByteArray& line) -> QByteArray {
        const int m = field(line, 3, 1);
        // 36 characters: prefix, one macro digit 1..9, then 32 hexadecimal characters.
        if (line.size() != 36 || m < 1 || m > 9 || !isHex(line.mid(4))) return err("003");
        s.state.sentMacros[m] = line.mid(4);
        return line;
    });
    // Commit: 1 macros, 2 parameters, 3 groups.
    sim.addCommand("0WE", [](CtSim& s, const QByteArray& line) -> QByteArray {
        if (line.size() != 4) return err("003");
        auto& st = s.state;
        // Only the class named by the digit moves to the committed data; the other pending tables
        // stay as they are.
        switch (line[3]) {
        case '1':
            for (const auto& [m, text] : st.sentMacros) st.macros[static_cast<size_t>(m)] = text;
            st.sentMacros.clear();
            break;
        case '2':
            for (const auto& [b, text] : st.sentParamBlocks) st.paramBlocks[b] = text;
            st.sentParamBlocks.clear();
            break;
        case '3':
            for (const auto& [n, g] : st.sentGroups) st.groups[static_cast<size_t>(n)] = g;
            st.sentGroups.clear();
            break;
        default: return err("003");
        }
        // Counted and logged only for an accepted digit, even when nothing was pending.
        ++st.commits;
        st.commitLog.push_back(line);
        return line;
    });
}

} // namespace

// 19 characters: single digits for the rates, ways and trailing fields, five for each position; a
// value too wide for its field lengthens the record instead of being cut.
QByteArray PositionRecord(int vel1, int acc1, int way1, int posi1, int vel2, int acc2, int way2,
                          int posi2, int itpl, int out, int sm) {
    return hex(vel1, 1) + hex(acc1, 1) + hex(way1, 1) + hex(posi1, 5) + hex(vel2, 1) + hex(acc2, 1) +
           hex(way2, 1) + hex(posi2, 5) + hex(itpl, 1) + hex(out, 1) + hex(sm, 1);
}

// Fills records, the seven parameter blocks and every macro slot with zeros, so reads before any
// write return text of the expected length.
CtSimState::CtSimState() {
    for (auto& p : positions) p = PositionRecord(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (char b : {'0', '1', '2', '4', '5', '6', '8'}) paramBlocks[b] = QByteArray(32, '0');
    for (auto& m : macros) m = QByteArray(32, '0');
}

// The helpers register after these commands; an addCommand with the same prefix, here or later,
// replaces the earlier handler.
CtSim::CtSim() {
    // Communication mode on ("0CM1") or external start / link check ("0CM0").
    addCommand("0CM", [](CtSim& s, const QByteArray& line) -> QByteArray {
        // Only the exact lines "0CM1" and "0CM0" are accepted.
        if (line == "0CM1") s.state.commMode = true;
        else if (line == "0CM0") s.state.commMode = false;
        else return err("001");
        return line.left(4);
    });
    // Move to a position; "000" is the home return.
    addCommand("0MP", [](CtSim& s, const QByteArray& line) -> QByteArray {
        const int n = field(line, 3, 3);
        // Position 0 is allowed here only; it is the home return and sets homeDone for the other
        // moves.
        if (line.size() != 6 || n < 0 || n > 399) return err("002");
        if (n == 0) s.state.homeDone = true;
        else if (!s.state.homeDone) return err("00B");
        s.state.currentPosition = n;
        return line.left(6) + s.state.positions[static_cast<size_t>(n)];
    });
    // The same move without the position's sequence macro.
    addCommand("0MM", [](CtSim& s, const QByteArray& line) -> QByteArray {
        const int n = field(line, 3, 3);
        // The range starts at 1, so this command cannot perform the home return.
        if (line.size() != 6 || n < 1 || n > 399) return err("002");
        if (!s.state.homeDone) return err("00B");
        s.state.currentPosition = n;
        return line.left(6) + s.state.positions[static_cast<size_t>(n)];
    });
    // Group move: runs the group's positions, answers with the group, its
    // start and its end.
    addCommand("0MG", [](CtSim& s, const QByteArray& line) -> QByteArray {
        const int g = field(line, 3, 2);
        if (line.size() != 5 || g < 1 || g > 99) return err("003");
        if (!s.state.homeDone) return err("00B");
        const auto& grp = s.state.groups[static_cast<size_t>(g)];
        // The current position becomes the group's end, even for an unwritten group of (0, 0).
        s.state.currentPosition = grp.second;
        return line.left(5) + hex(grp.first, 3) + hex(grp.second, 3);
    });
    addCommand("0RH", [](CtSim& s, const QByteArray& line) -> QByteArray {
        if (line.size() != 3) return err("003");
        return QByteArray("0RH") + (s.state.homeDone ? "1" : "0");
    });
    addCommand("0RI", [](CtSim& s, const QByteArray& line) -> QByteArray {
        if (line.size() != 3) return err("003");
        return "0RI" + s.state.inputs;
    });
    addCommand("0RO", [](CtSim& s, const QByteArray& line) -> QByteArray {
        if (line.size() != 3) return err("003");
        return "0RO" + s.state.outputs;
    });
    addCommand("0WO", [](CtSim& s, const QByteArray& line) -> QByteArray {
        const QByteArray word = line.mid(3);
        if (word.size() != 6 || !isHex(word)) return err("003");
        // Stored uppercase, so "0RO" answers uppercase even after a lowercase write.
        s.state.outputs = word.toUpper();
        return line;
    });
    addCommand("0AR", [](CtSim& s, const QByteArray& line) -> QByteArray {
        if (line.size() != 3) return err("003");
        ++s.state.resets;
        // A reset leaves communication mode off and is counted for tests.
        s.state.commMode = false;
        return "0AR";
    });
    addCommand("0RV", [](CtSim& s, const QByteArray& line) -> QByteArray {
        if (line.size() != 3) return err("003");
        // The version is padded with spaces or cut to exactly three characters, then "000"
        // follows.
        return "0RV" + s.state.version.leftJustified(3, ' ', true) + "000";
    });
    // Clears the controller's error state; its answer is not used.
    addCommand("0%C", [](CtSim&, const QByteArray&) -> QByteArray { return "0%C" + QByteArray(11, '0'); });
    // Position records 1..399 (the same layout for either product): read
    // and written at once, no commit.
    addCommand("0RP", [](CtSim& s, const QByteArray& line) -> QByteArray {
        const int n = field(line, 3, 3);
        if (line.size() != 6 || n < 1 || n > 399) return err("002");
        return line.left(6) + s.state.positions[static_cast<size_t>(n)];
    });
    addCommand("0WP", [](CtSim& s, const QByteArray& line) -> QByteArray {
        const int n = field(line, 3, 3);
        const QByteArray record = line.mid(6);
        // 25 characters: prefix, three-digit position, 19-character record.
        if (line.size() != 25 || n < 1 || n > 399 || !isHex(record)) return err("002");
        s.state.positions[static_cast<size_t>(n)] = record.toUpper();
        return line;
    });
    AddTransferCommands(*this);
    AddJogCommands(*this);
}

SimReply CtSim::handle(const QByteArray& line) {
    // Every log vector grows before the silent check, so all stay the same length as received even
    // for unanswered requests.
    received.push_back(line);
    receivedAtMs.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
    replies.emplace_back();
    faultOf.push_back(-1);
    heldMs.push_back(0);
    SimReply r;
    if (silent) return r;
    const auto it = commands_.find(line.left(3));
    // A jog the controller answers with an error report does not start.
    const std::array<int, 2> jogging = state.jogging;
    // An unknown prefix gets "001".
    QByteArray body = it == commands_.end() ? err("001") : it->second(*this, line);
    // A handler's empty body means no reply, and the fault queue is left untouched.
    if (body.isEmpty()) return r;

    // The first fault that applies to this request.
    bool trickle = false;
    QByteArray end = "\r\n";
    QByteArray noise;
    int noiseGapMs = 3;
    // Faults are searched in queue order; an empty onlyFor matches any request.
    for (auto f = faults.begin(); f != faults.end(); ++f) {
        if (!f->onlyFor.isEmpty() && !line.startsWith(f->onlyFor)) continue;
        // Copied before erasing, since erase invalidates the iterator; the loop ends after this
        // one fault.
        const SimFault fault = *f;
        faults.erase(f);
        faultOf.back() = fault.kind;
        switch (fault.kind) {
        case SimFault::Delay: r.delayMs = fault.delayMs; break;
        case SimFault::Drop: return r;
        case SimFault::Vanish: r.vanish = true; return r;
        case SimFault::Corrupt:
            // The replacement always differs from the original: 'Z', or 'Y' if it already was 'Z'.
            body[1] = body[1] == 'Z' ? 'Y' : 'Z';
            r.delayMs = fault.delayMs;
            break;
        case SimFault::Shorten:
            body.chop(1);
            r.delayMs = fault.delayMs;
            break;
        case SimFault::Lengthen:
            body += '0';
            r.delayMs = fault.delayMs;
            break;
        case SimFault::Error:
            // Restores the jog state captured before the handler ran.
            if (line.startsWith("0JR")) state.jogging = jogging;
            body = err(fault.code);
            r.delayMs = fault.delayMs;
            break;
        case SimFault::Split: r.gapMs = fault.delayMs; break;
        case SimFault::Trickle:
            r.delayMs = fault.startMs;
            r.gapMs = fault.delayMs;
            trickle = true;
            break;
        case SimFault::Double:
            r.delayMs = fault.startMs;
            r.later.push_back({fault.delayMs, body + "\r\n"});
            break;
        case SimFault::Cut:
            r.delayMs = fault.delayMs;
            // No CR LF, and replies records the body without it.
            end.clear();
            break;
        case SimFault::Stray:
            r.delayMs = fault.delayMs;
            r.later.push_back({3, QByteArray(1, fault.with ? fault.with : '#')});
            break;
        case SimFault::Noise:
            r.delayMs = fault.delayMs;
            noise = QByteArray(1, fault.with ? fault.with : '#');
            break;
        case SimFault::NoiseLine:
        case SimFault::LineEnd:
            r.delayMs = fault.delayMs;
            noise = fault.kind == SimFault::LineEnd ? QByteArray("\r\n")
                                                    : QByteArray(1, fault.with ? fault.with : '#') + "\r\n";
            noiseGapMs = fault.startMs;
            break;
        case SimFault::CopyBefore:
            r.delayMs = fault.delayMs;
            noise = fault.text;
            noiseGapMs = fault.startMs;
            break;
        case SimFault::CopyAfter:
            r.delayMs = fault.startMs;
            r.later.push_back({fault.delayMs, fault.text});
            break;
        case SimFault::Straggle:
            // pieces stays empty; the reply goes out only through later, yet replies records it as
            // sent.
            replies.back() = body + end;
            heldMs.back() = fault.delayMs;
            r.later.push_back({fault.delayMs, body + end});
            return r;
        case SimFault::ReportFirst:
            r.delayMs = fault.startMs;
            // Held time is the report's wait plus the gap, e.g. startMs 10 and delayMs 50 give 60;
            // replies records the error report, because body is replaced below.
            heldMs.back() = fault.startMs + fault.delayMs;
            r.later.push_back({fault.delayMs, body + end});
            body = err(fault.code);
            break;
        case SimFault::Garble: {
            // -1 picks the last character before the line end; the lead is prepended afterwards,
            // so at counts from the body's start.
            const qsizetype at = fault.at < 0 ? body.size() - 1 : fault.at;
            if (at >= 0 && at < body.size())
                body[at] = fault.with ? fault.with : (body[at] == '0' ? '1' : '0');
            body.prepend(fault.lead);
            break;
        }
        case SimFault::Lose:
            // An index outside the body leaves it unchanged.
            if (fault.at >= 0 && fault.at < body.size()) body.remove(fault.at, 1);
            r.delayMs = fault.delayMs;
            break;
        case SimFault::Hold:
            r.held = true;
            // Sets both this reply's flag and the simulator-wide flag, which the test clears to
            // release it.
            holding = true;
            break;
        }
        break;
    }
    const QByteArray whole = body + end;
    replies.back() = whole;
    // Keeps the larger of a Straggle or ReportFirst hold already set and the reply's delay.
    heldMs.back() = std::max(heldMs.back(), r.delayMs);
    if (r.gapMs > 0 && whole.size() >= 3 && trickle) {
        for (char c : whole) r.pieces.push_back(QByteArray(1, c));
    } else if (r.gapMs > 0 && whole.size() >= 3) {
        // Split into thirds, e.g. "0RH1\r\n" (6 characters) gives "0R", "H1" and "\r\n".
        const qsizetype a = whole.size() / 3, b = 2 * whole.size() / 3;
        r.pieces = {whole.left(a), whole.mid(a, b - a), whole.mid(b)};
    } else if (!noise.isEmpty()) {
        // The noise goes first and the reply follows noiseGapMs later, which is 3 ms for a plain
        // Noise fault.
        r.pieces = {noise, whole};
        r.gapMs = noiseGapMs;
    } else {
        r.pieces = {whole};
    }
    return r;
}

} // namespace rer::sim
