#pragma once
#include "link/LinkState.h"

#include <array>
#include <optional>

namespace rer {

class ControllerLink;

// The six digits of an I/O word, as they stand on the wire (characters 4 to
// 9 of a "0RI" or "0RO" reply), each 0 to 15.
using IoWord = std::array<int, 6>;

// Sends "0RI" or "0RO" under the caller's TusinTimeout and takes the word of
// its reply: 0 and the word, kLinkBusy refused, 1 failed: the exchange's own
// failure (told by the link), or a reply with a digit that is not 0-9 or A-F,
// refused as RefuseReply does; word is then left as it was.
int ReadIoWord(ControllerLink& link, const QString& command, IoWord& word);

// OUT1 and OUT2 from the last digit of an output word when it is 0 to 3
// (weights 1 and 2); none for any other digit: the lamps stay as they are.
std::optional<std::array<bool, 2>> OutLamps(const IoWord& outputs);

// Reads the input ("0RI") and output ("0RO") words into IoInput / IoOutput.
// 0 read, 1 failed (the tables as they were; TusinError tells a failure
// that was shown, a word with a digit that is not one included),
// kLinkBusy refused: another job holds the controller, and nothing was sent
// or changed.
int ReadIoState(ControllerLink& link);

// Applies the flip requests to IoOutput and writes the output word ("0WO");
// the same results.
int WriteOutputState(ControllerLink& link);

// One digit of an I/O word (0 to 15) into its four bits (weights 8, 4, 2, 1).
void IoDigitToBits(int value, std::array<bool, 4>& bits);
// The "0WO" line of an output table.
QString OutputLine(const LinkState::IoLampTable& out);

} // namespace rer
