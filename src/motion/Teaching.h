#pragma once
#include "app/ProgramState.h"
#include "mainwin/PositionGrid.h"

#include "link/ControllerLink.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace rer {

class AppContext;
class ControllerLink;

// The mode options of the teaching windows: continuous jog or inching steps.
enum class JogMode { Jog = 0, Pulse1 = 1, Pulse10 = 2, Pulse100 = 3 };

// What the teaching logic asks of its window.
class TeachView {
public:
    virtual ~TeachView() = default;
    // Frame1, the jog buttons, cmdJOGWrite, CheckAxisEnable and cmdJOGend.
    virtual void setJogControlsEnabled(bool on) = 0;
    virtual void setStartEnabled(bool on) = 0;     // cmdJOGST
    virtual void setPosiText(int axis, const QString& text) = 0; // lblPosi1 / lblPosi2
    virtual QString posiText(int axis) const = 0;
    virtual void setPosiNoText(const QString& text) = 0; // lblPosiNo
    virtual QString posiNoText() const = 0;
    virtual JogMode mode() const = 0;              // optJOG
    virtual bool axisTicked(int axis) const = 0;   // CheckAxisEnable
    virtual void focusDummy() = 0;                 // txtDummy
    // The jog button index is still held down. A view that cannot tell
    // leaves it to the releases it reports (cmdJOG_MouseUp); a window whose
    // release a box took says here that the button is up.
    virtual bool jogButtonHeld(int index) const {
        (void)index;
        return true;
    }
    // A command of the window began to talk to the controller, or the last
    // one ended (JogTeach::running() tells which).
    virtual void runningChanged() {}
};

// One inching field set of an axis.
struct AxisFeed {
    int vel = 1;
    int acc = 1;
    bool move = false;
    int32_t target = 0;
};
// PulseFeedRecord: both axes' fields and "000", 21 characters.
QString PulseFeedRecord(const AxisFeed& a1, const AxisFeed& a2);
// The flag and target of an inching step of m pulses (1, 10, 100) from the
// present position p within 0..max.
AxisFeed StepTarget(int32_t p, int32_t max, int m, bool forward);
// The read-out of a position: pulses as they are, or millimetres "#0.000"
// right-aligned in 7 characters.
QString PositionReadOut(int32_t pulses, bool mm, int lead, int ppr);

// The teaching windows without their window (frmJOG for the two-axis
// product, frmW3kJOG for the one-axis one): the start sequence, continuous
// jog and inching, the runaway watchdog, the teaching list and its adoption
// into the main grid.
class JogTeach {
public:
    JogTeach(AppContext& ctx, Product p, TeachView& view);

    Product product() const { return product_; }
    int axes() const { return AxesOf(product_); }
    // The teaching list flgdJOGPosi: rows 1..399, column 0 the number,
    // columns 1 (and 2) the axis positions.
    PositionGrid& list() { return list_; }

    void Form_Load();
    // 0 read, 1 failed, kLinkBusy refused (another job holds the controller).
    int ReadDispPOS();
    int ReadMaxstrokePls();
    void cmdJOGST_Click();
    void cmdJOG_MouseDown(int index, bool leftButton);
    void cmdJOG_MouseUp(int index, bool leftButton);
    // The watchdog: a jog whose button is no longer held (its release taken
    // by a box) is stopped; a stop that failed is tried again, silently.
    void TimerBosoKansi_Timer();
    // Complete: back to idle; the window then closes. Nothing while a press
    // runs.
    void cmdJOGend_Click();
    void flgdJOGPosi_Click(int row);
    void cmdJOGWrite_Click();
    // The adoption question; false keeps the window open.
    bool Form_QueryUnload();
    void Form_Unload();

    // An exchange of the window waits: the window must not close meanwhile.
    bool running() const { return running_ > 0; }
    // Sends the stop the link still owes ("0SP": of this window's jog, or,
    // silently, one that failed before) before the window closes.
    void StopJog();
    // The window goes without having been closed (the end of the program):
    // an owed stop is written to the line without waiting.
    void StopJogAtEnd();
    // The window is closed while a command waits for the controller: the
    // wait ends as a stop.
    void EndWait();
    // The read-out is where the axis stands: no stop is owed and the
    // position was read after the last one (Position Get takes it).
    bool readOutCurrent() const;

    // Flags (public variables of the windows).
    bool Tuusintyuu = false;
    std::array<int32_t, 2> MaxPOS{};
    std::array<int32_t, 2> DispPOS{};
    bool JogChange = false; // W6JogChange / W3kJogChange
    // The press's jog command is under way or its jog runs; its answer came
    // and the axis jogs. Both end with the stop (whether it is answered is
    // the link's: ControllerLink::stopOwed()).
    bool JogFLG = false;
    bool JogTyuFLG = false;

    QString listHeader(int axis) const;
    QString readOutTitle() const;

private:
    ControllerLink* link() const;
    PositionGrid& mainGrid() const;
    void colourRows(int selected);

    AppContext& ctx_;
    Product product_;
    TeachView& view_;
    PositionGrid list_;
    // The cells of the list taken in since the window opened, by axis and
    // row: the adoption writes only these into the main grid.
    std::array<std::array<bool, 400>, 2> taught_{};
    class Command;
    // Sends "0SP", clears the jog flags and, once the stop is answered,
    // reads the position.
    void sendStop(int timeoutMs);
    // The time-out of the stop sent on a release.
    int releaseStopMs() const { return product_ == Product::TwoAxis ? 1000 : 5000; }
    // Reads the position after a stop that the link answered of its own.
    void readAfterStop();
    // Closes the port unless another job holds the controller.
    void closePortIfFree();

    bool pressing_ = false;          // a press is being handled
    bool releasedInPress_ = false;   // and the button was released meanwhile
    bool jogCommandWaiting_ = false; // its jog command waits for its answer
    int pressed_ = -1;               // the button of the last press
    int running_ = 0;
    // The stops the link had answered when the position was last read.
    quint64 stopsRead_ = 0;
    // A jog command went out since the position was last read with no stop
    // owed.
    bool readOutStale_ = false;
    // A continuous jog holds the controller from its start to its stop.
    std::optional<ControllerJob> jogHold_;
};

} // namespace rer
