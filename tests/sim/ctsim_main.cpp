// ctsim: the simulated controller on a pseudo-terminal, to try the program
// without a controller. It prints the device to put in RER6O250_COM<n> and
// then takes commands on its standard input.
//
//   ctsim [--link PATH] [--paced] [--silent]
//
// It starts as a new user's controller: the parameters of the actuator the
// program starts with (factory values from the list files beside ctsim) and
// valid positions. --link PATH keeps PATH a symbolic link to the device,
// across "replug" and restarts.
#include "sim/NewUserState.h"
#include "sim/PtySim.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

using rer::sim::CtSim;
using rer::sim::PtySim;
using rer::sim::SimFault;

namespace {

// Only the text the user reads; each command is parsed in main's loop.
void help() {
    std::cout << "Commands:\n"
                 "  silent on|off    answer nothing / answer again\n"
                 "  error CODE [MS]  answer the next request with \"0%%\" + CODE (e.g. 00B, 013),\n"
                 "                   after MS (a late error report)\n"
                 "  drop             drop the next reply\n"
                 "  delay MS         delay the next reply\n"
                 "  corrupt|short|long  spoil the next reply's echo or length\n"
                 "  cut [MS]         send the next reply (after MS) without its CR LF\n"
                 "  stray [MS]       send the next reply (after MS), then one stray character on its own\n"
                 "  noise [MS]       send one stray character (after MS), then the next reply\n"
                 "  noiseline [MS]   send a line of noise, \"#\" CR LF, then the next reply MS later\n"
                 "  lineend [MS]     send a bare CR LF, then the next reply MS later\n"
                 "  double [MS]      send the next reply, then a copy of it MS later\n"
                 "  garble [PREFIX [AT CHAR]]  change the last character of the next reply (to a\n"
                 "                   request beginning PREFIX, e.g. 0WG32): bad data; or the\n"
                 "                   character AT (from 0) to CHAR (e.g. garble 0MG02 4 3: \"0MG03...\")\n"
                 "  paced on|off     pace replies at 9600 baud\n"
                 "  home on|off      the controller's home state\n"
                 "  inputs HEX6      the input word (e.g. 00000F)\n"
                 "  status           show the controller's state, each axis's position and jog\n"
                 "  pull             pull the cable (the device goes away)\n"
                 "  replug           plug the cable in again (a new device; the --link path follows it)\n"
                 "  quit\n";
}

} // namespace

// Loads the starting state, starts the terminal and prints the path to open. It then takes one
// command per line of standard input until quit, exit or end of input. Most commands change the
// controller under its lock or queue a SimFault for a coming request.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PtySim sim;
    // Options are applied before start, so the link and pacing are in place when the terminal is
    // made. An unknown option, or --link with no path after it, prints the usage and exits with 2.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--paced") sim.setPaced(true);
        else if (a == "--silent") sim.withSim([](CtSim& s) { s.silent = true; });
        else if (a == "--link" && i + 1 < argc) sim.setLinkPath(QString::fromLocal8Bit(argv[++i]));
        else {
            std::cerr << "usage: ctsim [--link PATH] [--paced] [--silent]\n";
            return 2;
        }
    }
    QString why;
    const QString dataDir = QCoreApplication::applicationDirPath();
    // The state files are looked for beside the executable. A failed load is only reported, and
    // the simulator still starts.
    if (!sim.withSim([&](CtSim& s) { return rer::sim::LoadNewUserState(s.state, dataDir, &why); }))
        std::cerr << "ctsim: " << why.toStdString() << "; the controller starts with everything 0\n";
    if (!sim.start()) {
        std::cerr << "ctsim: " << sim.error().toStdString() << "\n";
        return 1;
    }
    // The link, when set, is printed in preference to the device because it stays the same across
    // replugs. It goes first on a line of its own.
    const QString path = sim.linkPath().isEmpty() ? sim.devicePath() : sim.linkPath();
    std::cout << path.toStdString() << std::endl;
    if (!sim.linkPath().isEmpty())
        std::cout << "ctsim: " << sim.linkPath().toStdString() << " -> " << sim.devicePath().toStdString() << std::endl;
    std::cout << "ctsim: controller ready. Start the program with\n  RER6O250_COM1=" << path.toStdString()
              << " scripts/run\nType 'help' for commands." << std::endl;

    std::string lineText;
    while (std::getline(std::cin, lineText)) {
        std::istringstream in(lineText);
        std::string cmd, arg;
        in >> cmd >> arg;
        if (cmd.empty()) continue;
        if (cmd == "quit" || cmd == "exit") break;
        // silent, paced and home switch on for any argument but "off", even a missing one.
        if (cmd == "help") help();
        else if (cmd == "silent") sim.withSim([&](CtSim& s) { s.silent = arg != "off"; });
        else if (cmd == "paced") sim.setPaced(arg != "off");
        else if (cmd == "home") sim.withSim([&](CtSim& s) { s.state.homeDone = arg != "off"; });
        else if (cmd == "inputs") sim.withSim([&](CtSim& s) { s.state.inputs = QByteArray::fromStdString(arg).toUpper(); });
        else if (cmd == "error") {
            SimFault f(SimFault::Error);
            // The code is 00B when none is given. A number after it sets the delay; anything else
            // leaves 0.
            f.code = QByteArray::fromStdString(arg.empty() ? "00B" : arg);
            int ms = 0;
            if (in >> ms) f.delayMs = ms;
            sim.withSim([&](CtSim& s) { s.faults.push_back(f); });
        } else if (cmd == "drop" || cmd == "corrupt" || cmd == "short" || cmd == "long" || cmd == "delay") {
            // Only delay uses its argument. atoi gives 0 for a missing or non-numeric MS.
            SimFault f(cmd == "drop" ? SimFault::Drop
                       : cmd == "corrupt" ? SimFault::Corrupt
                       : cmd == "short"   ? SimFault::Shorten
                       : cmd == "long"    ? SimFault::Lengthen
                                          : SimFault::Delay);
            if (cmd == "delay") f.delayMs = std::atoi(arg.c_str());
            sim.withSim([&](CtSim& s) { s.faults.push_back(f); });
        } else if (cmd == "cut" || cmd == "stray" || cmd == "noise" || cmd == "double") {
            const int ms = std::atoi(arg.c_str());
            // A missing or non-positive MS gives 0, except for double, which then waits 200 ms
            // before its copy.
            const SimFault f = cmd == "double" ? SimFault(SimFault::Double, ms > 0 ? ms : 200)
                               : cmd == "cut"   ? SimFault(SimFault::Cut, ms)
                               : cmd == "noise" ? SimFault(SimFault::Noise, ms)
                                                : SimFault(SimFault::Stray, ms);
            sim.withSim([&](CtSim& s) { s.faults.push_back(f); });
        } else if (cmd == "noiseline" || cmd == "lineend") {
            const int ms = std::atoi(arg.c_str());
            // noiseline and lineend differ only in the last flag; the gap is 60 ms unless a
            // positive MS is given.
            const SimFault f = rer::sim::NoiseLineFault({}, 0, ms > 0 ? ms : 60, cmd == "lineend");
            sim.withSim([&](CtSim& s) { s.faults.push_back(f); });
        } else if (cmd == "garble") {
            // AT and CHAR are read only when a number follows the prefix; otherwise AT stays -1
            // and the character is 0. Example: "garble 0MG02 4 3" gives prefix 0MG02, position 4
            // and character '3'.
            int at = -1;
            std::string with;
            if (in >> at) in >> with;
            const SimFault f = rer::sim::GarbleFault(QByteArray::fromStdString(arg), at, with.empty() ? 0 : with[0]);
            sim.withSim([&](CtSim& s) { s.faults.push_back(f); });
        } else if (cmd == "status") {
            sim.withSim([](CtSim& s) {
                std::cout << "requests " << s.received.size() << ", comm mode " << s.state.commMode << ", home "
                          << s.state.homeDone << ", resets " << s.state.resets << ", outputs "
                          << s.state.outputs.toStdString() << ", silent " << s.silent << ", commits "
                          << s.state.commits << ", uncommitted lines "
                          << s.state.sentParamBlocks.size() + s.state.sentGroups.size() + s.state.sentMacros.size()
                          << "\n";
                // The present position as the last read of it left it (a jog
                // goes on by its travel at each read and at its stop).
                for (size_t a = 0; a < s.state.axisPos.size(); ++a)
                    std::cout << "axis " << a + 1 << ": " << s.state.axisPos[a] << " pulses, "
                              << (s.state.jogging[a] > 0   ? "jogging forward"
                                  : s.state.jogging[a] < 0 ? "jogging backward"
                                                           : "not jogging")
                              << "\n";
                std::cout << "last position moved to: No. " << s.state.currentPosition << "\n";
                // Shows at most the last five requests: with 8 received, i runs from 3 to 7.
                for (size_t i = s.received.size() > 5 ? s.received.size() - 5 : 0; i < s.received.size(); ++i)
                    std::cout << "  < " << s.received[i].toStdString() << "\n";
            });
        } else if (cmd == "pull") {
            sim.pull();
            // devicePath still holds the old name after the pull, so it names the device that went
            // away.
            std::cout << "ctsim: cable pulled; " << sim.devicePath().toStdString() << " is gone ('replug' brings it back)."
                      << std::endl;
        } else if (cmd == "replug") {
            // On a live device replug only says so. A new terminal may get a different name, which
            // only a link hides.
            if (sim.alive()) std::cout << "ctsim: the cable is plugged in." << std::endl;
            else if (!sim.replug()) std::cout << "ctsim: " << sim.error().toStdString() << std::endl;
            else if (sim.linkPath().isEmpty())
                std::cout << "ctsim: plugged in again as " << sim.devicePath().toStdString()
                          << " (a new device: point RER6O250_COM<n> at it)" << std::endl;
            else
                std::cout << "ctsim: plugged in again; " << sim.linkPath().toStdString() << " -> "
                          << sim.devicePath().toStdString() << std::endl;
        } else {
            std::cout << "unknown command; type 'help'\n";
        }
        // Flushed so replies appear at once even when standard output is a pipe.
        std::cout.flush();
    }
    return 0;
}
