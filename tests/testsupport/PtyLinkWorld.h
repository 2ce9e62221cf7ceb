#pragma once
// The simulated controller on a pseudo-terminal behind port 1, and a program
// whose link talks to it through the real serial port.
#include "link/CtError.h"
#include "platform/SerialPort.h"
#include "sim/PtySim.h"
#include "testsupport/LinkFixture.h"

#include <memory>
#include <utility>

namespace rer::test {

// World is LinkWorld or one built on it; start's arguments go to its
// constructor before the port.
template <class World>
struct PtyWorld {
    sim::PtySim pty;
    std::unique_ptr<World> world;

    // False when no pseudo-terminal could be made.
    template <class... Args>
    bool start(Args&&... args) {
        pty.usePrivateLink();
        if (!pty.start()) return false;
        qputenv("RER6O250_COM1", pty.openPath().toLocal8Bit());
        world = std::make_unique<World>(std::forward<Args>(args)..., std::make_unique<QtSerialPort>());
        Get_ErrorList(world->ctx);
        world->ctx.opt.PortNo = 1;
        return true;
    }
    ~PtyWorld() {
        world.reset();
        qunsetenv("RER6O250_COM1");
    }
};

using PtyLinkWorld = PtyWorld<LinkWorld>;

} // namespace rer::test
