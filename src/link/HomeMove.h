#pragma once
#include <cstdint>

namespace rer {

class ControllerLink;

// The home and move helpers. Each is refused as a whole while another job
// holds the controller: kLinkBusy, and nothing sent, no port closed, no
// flag or lamp changed, nothing shown.

// Home return under the move time-out; 0 done, 1 failed, kLinkBusy. A move
// or an output word answered with another position or a digit that is not
// one fails with "Receiving data is wrong!": the axis is not taken as homed.
int HomeReturnMove(ControllerLink& link);
// The same with no limit on the link check.
int HomeReturnMoveNoTimeout(ControllerLink& link);
// 1 homed, 0 not homed, -1 the exchange failed or its state was neither "1"
// nor "0" ("Receiving data is wrong!"), kLinkBusy refused.
int ReadHomeState(ControllerLink& link);
// Moves to a stored position (0 = home); 0 done, 1 failed, kLinkBusy.
// Numbers outside 0..399 are refused before anything is sent; an answer
// that names another position fails the move ("Receiving data is wrong!").
int MovePosiNo(ControllerLink& link, int posiNo);

} // namespace rer
