/*
 * Small text helpers for the wire format: right alignment with spaces, fixed-width upper-case hex,
 * and hex parsing.
 */
#include "link/TextHelpers.h"

namespace rer {

// Spaces go in front, so the text ends at width: "7" at width 3 gives "  7". A longer text gives
// none.
std::optional<QString> PadRight(const QString& text, int width) {
    if (text.size() > width) return std::nullopt;
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

QString HexText(int32_t value, int width) {
    // "X" stands for any value that cannot be shown: HexText(256, 2) needs "100" and so gives "X".
    if (value < 0) return QStringLiteral("X");
    const QString h = QString::number(value, 16).toUpper();
    if (h.size() > width) return QStringLiteral("X");
    return h.rightJustified(width, QLatin1Char('0'));
}

std::optional<int> HexValue(const QString& text) {
    // At most seven digits keeps the value within an int. Lower case is accepted here, unlike in
    // IsWireHex.
    if (text.isEmpty() || text.size() > 7) return std::nullopt;
    int v = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        int d;
        if (u >= u'0' && u <= u'9') d = u - u'0';
        else if (u >= u'A' && u <= u'F') d = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f') d = u - u'a' + 10;
        else return std::nullopt;
        v = v * 16 + d;
    }
    return v;
}

bool IsWireHex(QStringView text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Only upper-case digits pass; an empty text passes.
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F'))) return false;
    }
    return true;
}

std::optional<int> WireHex(QStringView reply, qsizetype at, int width) {
    // A field that does not lie wholly within the reply, or is wider than seven, gives none.
    if (width <= 0 || width > 7 || at < 0 || at + width > reply.size()) return std::nullopt;
    const QStringView field = reply.mid(at, width);
    if (!IsWireHex(field)) return std::nullopt;
    return field.toInt(nullptr, 16);
}

} // namespace rer
