#pragma once
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace rer {

// The text right-aligned in a field of the width: blanks in front of it.
// No value (the caller's -1) when the text is longer than the width.
std::optional<QString> PadRight(const QString& text, int width);

// The value as upper-case hexadecimal digits, zero-filled to the width; "X"
// when it needs more digits than the width or is negative.
QString HexText(int32_t value, int width);

// The value of a hexadecimal text (digits of either case, no prefix); no
// value when the text is empty or holds anything else. For the numbers of
// the list files; a field of a controller reply is read with WireHex.
std::optional<int> HexValue(const QString& text);

// Every character is 0-9 or A-F, the digits of the wire (upper case, as
// the controller sends them and the program writes them).
bool IsWireHex(QStringView text);

// A hexadecimal field of a controller reply: the width characters from at
// (from 0), every one of them 0-9 or A-F. No value when the reply is too
// short for the field or any character is anything else: a garbled digit is
// never read as a number.
std::optional<int> WireHex(QStringView reply, qsizetype at, int width);

} // namespace rer
