/*
 * Builds the main window and routes every user action through named commands. Menus, toolbar and
 * buttons are each tracked with a command name; clicking one runs whatever handler is registered
 * under that name. The Install*Commands families register most of those handlers. A control's
 * enabled state is recomputed in one place, apply(), from five conditions: whether its command
 * exists, a nesting counter set by the _Muko/_Yuko families, a line-command flag, the
 * controller-busy state and this window's grid lock. Show runs Form_Load once. closeEvent lets the
 * window close only after the controller job, the side windows, the in-cell editor and unsaved
 * data have all agreed.
 */
#include "mainwin/ui/frmMain.h"

#include "app/AppContext.h"
#include "app/StartUp.h"
#include "catalogue/Catalogue.h"
#include "link/ControllerLink.h"
#include "mainwin/MainFrame.h"
#include "mainwin/PositionEditor.h"
#include "mainwin/ui/MainFeatures.h"
#include "mainwin/ui/ToolBarIcons.h"
#include "platform/ui/FocusTarget.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace rer {

namespace {

// A round lamp of one colour.
QLabel* makeLamp(QWidget* parent, const QString& name, const QColor& colour) {
    // The 12-pixel circle is drawn one pixel in from the edges of a transparent 14×14 pixmap. The
    // label is fixed at 16×16, so each lamp of a pair (one shown, its partner hidden) takes the
    // same room in the row.
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(QColor(80, 80, 80));
    p.drawEllipse(1, 1, 12, 12);
    l->setPixmap(pm);
    l->setFixedSize(16, 16);
    return l;
}

// A status-bar panel as wide as the longest text it shows, in the font it
// has now (the windows' font is chosen after the main window is built); on a
// screen too narrow for all the panels, at least as wide as the text it
// shows now, where the bar has room, and that text cut short with "..."
// where it has not.
class StatusPanel : public QLabel {
public:
    StatusPanel(QStringList samples, QWidget* parent) : QLabel(parent), samples_(std::move(samples)) {}
    QSize sizeHint() const override {
        // Each sample is measured in the current font, plus the frame and margin on both sides,
        // and the widest one wins over the label's own hint. Example: a sample 240 px wide,
        // frameWidth 1 and margin 0 give 242. This is why a panel stays wide enough for its
        // longest text even while it shows a shorter one.
        int width = QLabel::sizeHint().width();
        for (const QString& s : samples_)
            width = std::max(width, fontMetrics().horizontalAdvance(s) + 2 * (frameWidth() + margin()));
        return {width, QLabel::sizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        // The text area is the contents rectangle shrunk by the margin on every side, the same
        // room QLabel itself draws into.
        const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        // Text that fits is left to QLabel. Only text too wide is drawn by hand, with the frame
        // first and then the text cut on the right with "...", keeping the label's alignment.
        if (fontMetrics().horizontalAdvance(text()) <= r.width()) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }

private:
    // The longest texts the panel is expected to show, fixed at construction and used only for the
    // width hint.
    QStringList samples_;
};

// The row a status bar lays its panels out in.
QBoxLayout* PanelRow(QStatusBar& bar) {
    // Searches the status bar's top layout for the first nested box layout whose spacing() is not
    // negative. It returns nullptr when the bar has no layout or no such row, and every caller
    // falls back to something else in that case.
    if (QLayout* column = bar.layout())
        for (int i = 0; i < column->count(); ++i)
            if (auto* row = qobject_cast<QBoxLayout*>(column->itemAt(i)->layout()); row && row->spacing() >= 0)
                return row;
    return nullptr;
}

// The room a status bar keeps between two of its panels: the spacing of the
// row it lays them out in.
int PanelGap(QStatusBar& bar) {
    if (QBoxLayout* row = PanelRow(bar)) return row->spacing();
    // With no row found, the style's horizontal layout spacing stands in for the gap.
    return bar.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &bar);
}

// Keeps a main window as wide as its status bar's panels need, also when
// the windows' font changes after the window is built, as far as its screen
// has room. The last panel (the clock) keeps from the window's edge the room
// the panels keep between them. Where the bar is too narrow for that, the
// clock's room gives way first, then the room between the panels, evenly, so
// that no panel shows its text cut short while they have room to give.
class StatusBarRoom : public QObject {
public:
    // gap_ is read once here, before share() has changed anything, so it stays the full room every
    // later sharing works from. The object is parented to the bar and is deleted with it.
    StatusBarRoom(QMainWindow* window, QStatusBar* bar)
        : QObject(bar), window_(window), bar_(bar), gap_(PanelGap(*bar)) {
        // The right margin is the clock's room from the window edge; it starts at the full gap.
        bar->setContentsMargins(0, 0, gap_, 0);
        bar->installEventFilter(this);
    }
    // The bar sees these before it lays its panels out for them: the room is
    // shared out first, so that the layout they make, and what it paints,
    // never cuts a panel short (a panel's text grown into the room between
    // the panels, the bar narrowed).
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest) {
            // The minimum width is the full width the panels ask for, capped by what the screen
            // offers. On a small screen the window can then be narrower than the panels, and
            // share() takes the room from the gaps instead.
            window_->setMinimumWidth(std::min(fullWidth(), RoomOnScreen(*window_).width()));
            share();
            schedule();
        } else if (e->type() == QEvent::Resize || e->type() == QEvent::Show) {
            share();
            schedule();
        }
        // Returning false lets the bar handle the event itself after the room has been shared.
        return false;
    }

private:
    // Shares out the room again once the bar has laid its panels out anew:
    // the bar may make its row anew as it does, with the room between the
    // panels it starts with.
    void schedule() {
        // pending_ folds many requests in one pass of the event loop into one queued call.
        if (pending_) return;
        pending_ = true;
        // The queued call runs after the bar has handled the current event and may have rebuilt
        // its row with the default spacing. Sharing again there restores the reduced gaps.
        QMetaObject::invokeMethod(this, [this] {
            pending_ = false;
            share();
        }, Qt::QueuedConnection);
    }

    // How many gaps the row has between its panels shown.
    static int Gaps(const QBoxLayout& row) {
        // Only items holding a widget that is not empty count; a hidden panel is empty. n panels
        // shown give n−1 gaps, and none shown gives 0, not −1.
        int shown = 0;
        for (int i = 0; i < row.count(); ++i)
            if (row.itemAt(i)->widget() && !row.itemAt(i)->isEmpty()) ++shown;
        return std::max(shown - 1, 0);
    }

    // The width the bar asks for with the whole room between its panels and
    // at the clock.
    int fullWidth() const {
        const QBoxLayout* row = PanelRow(*bar_);
        const int gaps = row ? Gaps(*row) : 0;
        const int spacing = row ? row->spacing() : gap_;
        // The bar's hint is measured with the current, possibly reduced, spacing and margin.
        // Adding back the difference up to gap_ gives the width with full room. Example: hint 600,
        // gap_ 6, margin 2, four gaps at spacing 3: 600 + 4 + 12 = 616.
        return bar_->sizeHint().width() + (gap_ - bar_->contentsMargins().right()) + gaps * (gap_ - spacing);
    }

    void share() {
        QBoxLayout* row = PanelRow(*bar_);
        // With no row, or with the bar hidden (the View menu can hide it), there is nothing to
        // share and the current spacing stays.
        if (!row || !bar_->isVisible()) return;
        const int gaps = Gaps(*row);
        const int margin = bar_->contentsMargins().right();
        // What the panels' texts take, and what the bar has beyond that.
        const int texts = bar_->minimumSizeHint().width() - margin - gaps * row->spacing();
        const int spare = bar_->width() - texts;
        // The gaps get an even share of the spare room, at most gap_ each and never negative. With
        // no gaps, the row keeps the full gap.
        const int spacing = gaps > 0 ? std::clamp(spare / gaps, 0, gap_) : gap_;
        // The clock gets only what is left after every gap is full, so it gives way first.
        // Example: gap_ 6, four gaps: spare 30 gives spacing 6 and clock 6; spare 20 gives spacing
        // 5 and clock 0; spare −5 gives spacing 0 and clock 0.
        const int clock = std::clamp(spare - gaps * gap_, 0, gap_);
        // Each set re-lays the bar out, which brings the filter back here. Setting only on a
        // change lets that second round find nothing to do and stop.
        if (spacing != row->spacing()) row->setSpacing(spacing);
        if (clock != margin) bar_->setContentsMargins(0, 0, clock, 0);
    }

    QMainWindow* window_;
    QStatusBar* bar_;
    // The full room between panels, from the bar's row or style when built.
    const int gap_;
    // True while a queued share() is waiting, so schedule() adds no second one.
    bool pending_ = false;
};

// Toolbar positions and their keys; 4, 6 and 10 are separators.
const char* const kToolKeys[13] = {nullptr, "New", "Open", "Save", nullptr, "Print", nullptr,
                                   "Read", "Load", "Shogo", nullptr, "Copy", "Paste"};
// The command each toolbar key runs.
const char* const kToolCommands[13] = {nullptr, "FileNew", "FileOpen", "FileSave", nullptr,
                                       "Print", nullptr, "PosiRead", "PosiWrite", "PosiVerify",
                                       nullptr, "Copy", "Paste"};

} // namespace

// Controls are built first, and track() leaves each one disabled until its command is registered.
// The Install*Commands calls then enable them one family at a time. markJobStarters finds controls
// by name, so it has to run after every control exists.
frmMain::frmMain(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("RER6O250"));
    FitToScreen(*this);

    buildMenus();
    buildToolBar();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    buildStatusFrame(central);
    buildDataFrame(central);
    // The status frame keeps its natural height; the data frame's stretch of 1 gives the grids all
    // the extra height.
    layout->addWidget(frmTrancefer);
    layout->addWidget(frmDataEdit, 1);
    setCentralWidget(central);

    buildStatusBar();

    // Commands of the frame itself.
    registerCommand(QStringLiteral("Exit"), [this] { mnuFileExit_Click(); });
    registerCommand(QStringLiteral("ViewToolBar"), [this] { mnuViewToolBar_Click(); });
    registerCommand(QStringLiteral("ViewStatusBar"), [this] { mnuViewStatusBar_Click(); });
    registerCommand(QStringLiteral("HelpContents"), [this] { mnuHelpContents_Click(); });
    // Each family registers its handlers under the names the menus, buttons and toolbar were bound
    // to. A name no family registers leaves its controls disabled for good.
    InstallLinkCommands(*this, ctx_);
    InstallActuatorCommands(*this, ctx_);
    InstallGridCommands(*this, ctx_);
    InstallPrintCommands(*this, ctx_);
    InstallOptionCommands(*this, ctx_);
    InstallPositionCommands(*this, ctx_);
    InstallGrpSmCommands(*this, ctx_);
    InstallParamCommands(*this, ctx_);
    InstallMotionCommands(*this, ctx_);
    markJobStarters();

    // The clock ticks once a second but is started only by Form_Load, once the window has loaded.
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &frmMain::updateClock);
    resize(980, 720);
}

frmMain::~frmMain() = default;

// The new control is applied at once. A control tracked before its command is registered starts
// disabled.
void frmMain::track(QObject* o, const QString& command) {
    controls_.push_back({o, command});
    apply(controls_.back());
}

frmMain::Control* frmMain::control(QObject* o) {
    // A null or untracked object gives nullptr, so frame() and setLineOff() quietly skip names the
    // lookups do not find.
    if (!o) return nullptr;
    for (auto& c : controls_)
        if (c.object == o) return &c;
    return nullptr;
}

// The one place that switches the main window's controls.
void frmMain::apply(Control& c) {
    // An empty command (menu headers) counts as built.
    const bool built = c.command.isEmpty() || commands_.contains(c.command);
    // A control is on only when its command exists, no _Muko is left unmatched, the line commands
    // are not off, and it is neither a job starter while the controller is busy nor a grid edit
    // while this window's job holds the grid.
    const bool on = built && c.off == 0 && !c.lineOff && !(controllerBusy_ && c.jobStart) &&
                    !(gridLocked_ && c.gridEdit);
    if (auto* a = qobject_cast<QAction*>(c.object))
        a->setEnabled(on);
    else if (auto* w = qobject_cast<QWidget*>(c.object))
        w->setEnabled(on);
}

void frmMain::frame(QObject* o, bool on) {
    if (Control* c = control(o)) {
        // An end without its start (a stray _Yuko) ends nothing.
        c->off = on ? std::max(0, c->off - 1) : c->off + 1;
        apply(*c);
    }
}

void frmMain::setLineOff(QObject* o, bool off) {
    if (Control* c = control(o)) {
        // Unlike off, lineOff is a plain flag: one call with false turns it back on, however many
        // calls set it.
        c->lineOff = off;
        apply(*c);
    }
}

void frmMain::setControllerBusy(bool busy) {
    controllerBusy_ = busy;
    // Closed while a job waited: the job has ended.
    if (!busy && closeWhenFree_) {
        closeWhenFree_ = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
    const ControllerLink* link = ctx_.link.ct;
    // The grid locks only while the job belongs to this window. A job held by another window
    // blocks job starters but leaves grid editing open.
    const bool locked = busy && link && link->holder() == static_cast<const void*>(this);
    const bool lockChanged = locked != gridLocked_;
    gridLocked_ = locked;
    // Only job starters and grid edits depend on these two flags, so no other control is
    // re-applied.
    for (auto& c : controls_)
        if (c.jobStart || c.gridEdit) apply(c);
    // Listeners hear only real changes of the lock, not every busy report.
    if (lockChanged) Q_EMIT gridLockChanged(locked);
}

void frmMain::markJobStarters() {
    QList<QObject*> starters;
    for (const char* n : {"cmdPosiRead", "cmdPosiLoad", "cmdPosiVerify", "cmdReset", "cmdOpenIoWin",
                          "cmdJogTeach", "cmdChangeDev", "cmdChangeDevW3k"})
        starters << button(QString::fromLatin1(n));
    for (const char* n : {"mnuFileGetfromCt", "mnuFileLoadtoCt", "mnuFileShogoCt", "mnuShowState", "mnuTeaching",
                          "mnuShowCtversion", "mnuModeChange", "mnuModeTrancefer", "mnuModeGaibu", "mnuViewOption"})
        starters << menuItem(QString::fromLatin1(n));
    // Toolbar positions 7, 8 and 9 hold the Read, Load and Shogo keys of kToolKeys.
    for (int pos : {7, 8, 9}) starters << toolButtons_[size_t(pos)];
    for (QObject* o : starters)
        if (Control* c = control(o)) c->jobStart = true;
    // The line and clipboard commands change or read the grid a job of this
    // window reads or writes.
    for (QObject* o : lineCommands())
        if (Control* c = control(o)) c->gridEdit = true;
}

void frmMain::registerCommand(const QString& command, std::function<void()> handler) {
    // A name registered again replaces the earlier handler. Controls bound to the name are
    // re-applied, which enables them the first time a command is registered.
    commands_.insert(command, std::move(handler));
    for (auto& c : controls_)
        if (c.command == command) apply(c);
}

void frmMain::runCommand(const QString& command) {
    // An unregistered name does nothing, though its control is disabled anyway.
    const auto it = commands_.find(command);
    if (it != commands_.end()) {
        // Running the stored function directly could destroy it mid-call if the handler registered
        // the same name again. The copy stays alive until the call returns.
        auto handler = *it; // the handler may register commands itself
        handler();
    }
}

QString frmMain::commandOf(const QObject* control) const {
    for (const auto& c : controls_)
        if (c.object == control) return c.command;
    // An untracked control gives an empty string, the same as a menu header.
    return QString();
}

QAction* frmMain::addItem(QMenu* m, const QString& name, const QString& command,
                          const QKeySequence& shortcut) {
    auto* a = m->addAction(name);
    a->setObjectName(name);
    // Window shortcut context: the key works anywhere in this window but not in the other windows.
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    items_.insert(name, a);
    // The handler is looked up by name when the item is triggered, so commands registered after
    // the item was built still run.
    connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    track(a, command);
    return a;
}

QPushButton* frmMain::addButton(QWidget* parent, const QString& name, const QString& command) {
    auto* b = new QPushButton(name, parent);
    b->setObjectName(name);
    buttons_.insert(name, b);
    // Same name-based binding as menu items: a click runs whatever is registered under the command
    // at that moment.
    connect(b, &QPushButton::clicked, this, [this, command] { runCommand(command); });
    track(b, command);
    return b;
}

void frmMain::buildMenus() {
    auto menuOf = [this](QMenu* parentMenu, const QString& name) {
        QMenu* m = parentMenu ? parentMenu->addMenu(name) : menuBar()->addMenu(name);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        menus_.insert(name, m);
        // Menu headers are tracked with no command, so they start enabled and only the _Muko
        // families disable them, and with them the whole menu.
        track(m->menuAction(), QString());
        return m;
    };
    QMenu* file = menuOf(nullptr, QStringLiteral("mnuFile"));
    addItem(file, QStringLiteral("mnuFileNew"), QStringLiteral("FileNew"), QKeySequence(Qt::CTRL | Qt::Key_N));
    addItem(file, QStringLiteral("mnuFileOpen"), QStringLiteral("FileOpen"), QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(file, QStringLiteral("mnuFileGetfromCt"), QStringLiteral("PosiRead"));
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileBar1"));
    addItem(file, QStringLiteral("mnuFileSave"), QStringLiteral("FileSave"), QKeySequence(Qt::CTRL | Qt::Key_S));
    addItem(file, QStringLiteral("mnuFileSaveAs"), QStringLiteral("FileSaveAs"));
    addItem(file, QStringLiteral("mnuFileLoadtoCt"), QStringLiteral("PosiWrite"));
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileBar2"));
    QMenu* shogo = menuOf(file, QStringLiteral("mnuFileShogo"));
    addItem(shogo, QStringLiteral("mnuFileShogoFile"), QStringLiteral("PosiVerifyFile"));
    addItem(shogo, QStringLiteral("mnuFileShogoCt"), QStringLiteral("PosiVerifyCt"));
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileBar3"));
    addItem(file, QStringLiteral("mnuFilePageSetup"), QStringLiteral("PageSetup"));
    addItem(file, QStringLiteral("mnuFilePrint"), QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileBar4"));
    addItem(file, QStringLiteral("mnuFileExit"), QStringLiteral("Exit"));

    QMenu* edit = menuOf(nullptr, QStringLiteral("mnuEdit"));
    addItem(edit, QStringLiteral("mnuEditGyoInsert"), QStringLiteral("InsertLine"));
    addItem(edit, QStringLiteral("mnuEditGyoDelete"), QStringLiteral("DeleteLine"));
    edit->addSeparator()->setObjectName(QStringLiteral("mnuEditBar1"));
    addItem(edit, QStringLiteral("mnuEditCopy"), QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    addItem(edit, QStringLiteral("mnuEditPaste"), QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));

    QMenu* view = menuOf(nullptr, QStringLiteral("mnuView"));
    QAction* tb = addItem(view, QStringLiteral("mnuViewToolBar"), QStringLiteral("ViewToolBar"));
    tb->setCheckable(true);
    // Checked from the start, since both bars are visible when the window is built; the View
    // handlers then keep the check in step.
    tb->setChecked(true);
    QAction* sb = addItem(view, QStringLiteral("mnuViewStatusBar"), QStringLiteral("ViewStatusBar"));
    sb->setCheckable(true);
    sb->setChecked(true);
    view->addSeparator()->setObjectName(QStringLiteral("mnuViewBar1"));
    // These items are bound to a command named after the item itself.
    addItem(view, QStringLiteral("mnuShowState"), QStringLiteral("mnuShowState"));
    addItem(view, QStringLiteral("mnuShowMove"), QStringLiteral("mnuShowMove"));
    addItem(view, QStringLiteral("mnuShowGroup"), QStringLiteral("mnuShowGroup"));
    addItem(view, QStringLiteral("mnuShowSqMcr"), QStringLiteral("mnuShowSqMcr"));
    addItem(view, QStringLiteral("mnuShowParameta"), QStringLiteral("OpenParaWindow"));
    addItem(view, QStringLiteral("mnuTeaching"), QStringLiteral("OpenJogWindow"));
    addItem(view, QStringLiteral("mnuViewOption"), QStringLiteral("mnuViewOption"));
    addItem(view, QStringLiteral("mnuShowCtversion"), QStringLiteral("mnuShowCtversion"));
    QMenu* mode = menuOf(view, QStringLiteral("mnuModeChange"));
    addItem(mode, QStringLiteral("mnuModeTrancefer"), QStringLiteral("mnuModeTrancefer"));
    addItem(mode, QStringLiteral("mnuModeGaibu"), QStringLiteral("mnuModeGaibu"));

    QMenu* help = menuOf(nullptr, QStringLiteral("mnuHelp"));
    addItem(help, QStringLiteral("mnuHelpContents"), QStringLiteral("HelpContents"));
    help->addSeparator()->setObjectName(QStringLiteral("mnuHelpBar1"));
    addItem(help, QStringLiteral("mnuHelpAbout"), QStringLiteral("mnuHelpAbout"));
}

void frmMain::buildToolBar() {
    tbToolBar = addToolBar(QStringLiteral("tbToolBar"));
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    // Indexed by toolbar position 1 to 12. Index 0 and the separator positions stay nullptr, which
    // toolButton() and the families rely on.
    toolButtons_.assign(13, nullptr);
    for (int pos = 1; pos <= 12; ++pos) {
        if (!kToolKeys[pos]) {
            tbToolBar->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(kToolKeys[pos]);
        auto* a = tbToolBar->addAction(ToolBarIcon(key, *style()), key);
        a->setObjectName(QStringLiteral("tbToolBar_") + key);
        a->setData(key);
        // The click carries only the key; tbToolBar_ButtonClick maps it back to the command
        // through the same tables. track() binds the button to that same command, so its enabled
        // state follows the command.
        connect(a, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
        toolButtons_[pos] = a;
        track(a, QString::fromLatin1(kToolCommands[pos]));
    }
}

void frmMain::buildStatusFrame(QWidget* parent) {
    frmTrancefer = new QGroupBox(parent);
    frmTrancefer->setObjectName(QStringLiteral("frmTrancefer"));
    auto* grid = new QGridLayout(frmTrancefer);

    auto addLabel = [this](QWidget* p, const QString& name, const QString& text) {
        auto* l = new QLabel(text, p);
        l->setObjectName(name);
        labels_.insert(name, l);
        return l;
    };

    // Actuator type of both axes (two-axis) or of the one axis.
    grid->addWidget(addLabel(frmTrancefer, QStringLiteral("lblShowDev"), QString()), 0, 0);
    // The two-axis device panel (two axis labels and one change button) and the one-axis panel
    // below share the frame; Form_Load shows only the one for the controller type.
    pictureW6Device = new QFrame(frmTrancefer);
    pictureW6Device->setObjectName(QStringLiteral("pictureW6Device"));
    {
        auto* l = new QGridLayout(pictureW6Device);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(addLabel(pictureW6Device, QStringLiteral("lblAxisNo1"), QStringLiteral("<1>")), 0, 0);
        l->addWidget(addLabel(pictureW6Device, QStringLiteral("lblDeviceType0"), QString()), 0, 1);
        l->addWidget(addLabel(pictureW6Device, QStringLiteral("lblAxisNo2"), QStringLiteral("<2>")), 1, 0);
        l->addWidget(addLabel(pictureW6Device, QStringLiteral("lblDeviceType1"), QString()), 1, 1);
        l->addWidget(addButton(pictureW6Device, QStringLiteral("cmdChangeDev"), QStringLiteral("cmdChangeDev")), 0, 2, 2, 1);
        l->setColumnStretch(1, 1);
    }
    pictureW3kDevice = new QFrame(frmTrancefer);
    pictureW3kDevice->setObjectName(QStringLiteral("pictureW3kDevice"));
    {
        auto* l = new QGridLayout(pictureW3kDevice);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(addLabel(pictureW3kDevice, QStringLiteral("lblDeviceTypeW3k0"), QString()), 0, 0);
        l->addWidget(addButton(pictureW3kDevice, QStringLiteral("cmdChangeDevW3k"), QStringLiteral("cmdChangeDevW3k")), 0, 1);
        l->setColumnStretch(0, 1);
    }
    grid->addWidget(pictureW6Device, 0, 1);
    grid->addWidget(pictureW3kDevice, 1, 1);

    // File name.
    grid->addWidget(addLabel(frmTrancefer, QStringLiteral("lblFilelabel"), QString()), 2, 0);
    QLabel* fileName = addLabel(frmTrancefer, QStringLiteral("lblFileName"), QString());
    fileName->setFrameShape(QFrame::Panel);
    fileName->setFrameShadow(QFrame::Sunken);
    grid->addWidget(fileName, 2, 1);

    // Lamps and the controller error display.
    auto* lamps = new QHBoxLayout;
    QLabel* jotai = addLabel(frmTrancefer, QStringLiteral("lblJotai"), QStringLiteral("RS-232C"));
    lamps->addWidget(jotai);
    QLabel* portGreen = makeLamp(frmTrancefer, QStringLiteral("imgPortGreen"), QColor(0, 200, 0));
    QLabel* portLed = makeLamp(frmTrancefer, QStringLiteral("imgPortLed"), QColor(255, 255, 255));
    labels_.insert(portGreen->objectName(), portGreen);
    labels_.insert(portLed->objectName(), portLed);
    // Each lamp comes in a pair with one of them hidden.
    portGreen->hide();
    lamps->addWidget(portGreen);
    lamps->addWidget(portLed);
    lamps->addSpacing(12);
    lamps->addWidget(addLabel(frmTrancefer, QStringLiteral("lblHome"), QString()));
    QLabel* homeGreen = makeLamp(frmTrancefer, QStringLiteral("imgHomeGreen"), QColor(0, 200, 0));
    QLabel* homeWhite = makeLamp(frmTrancefer, QStringLiteral("imgHomeWhite"), QColor(255, 255, 255));
    labels_.insert(homeGreen->objectName(), homeGreen);
    labels_.insert(homeWhite->objectName(), homeWhite);
    homeGreen->hide();
    lamps->addWidget(homeGreen);
    lamps->addWidget(homeWhite);
    lamps->addSpacing(12);
    lamps->addWidget(addLabel(frmTrancefer, QStringLiteral("lblError"), QStringLiteral("ALARM")));
    QLabel* alarmLed = makeLamp(frmTrancefer, QStringLiteral("imgAlarmLed"), QColor(230, 0, 0));
    QLabel* alarmGreen = makeLamp(frmTrancefer, QStringLiteral("imgAlarmGreen"), QColor(0, 200, 0));
    labels_.insert(alarmLed->objectName(), alarmLed);
    labels_.insert(alarmGreen->objectName(), alarmGreen);
    alarmLed->hide();
    lamps->addWidget(alarmLed);
    lamps->addWidget(alarmGreen);
    lamps->addWidget(addLabel(frmTrancefer, QStringLiteral("lblAlarmNo"), QString()));
    lamps->addWidget(addLabel(frmTrancefer, QStringLiteral("lblErrorComment"), QString()), 1);
    lamps->addWidget(addButton(frmTrancefer, QStringLiteral("cmdReset"), QStringLiteral("cmdReset")));
    grid->addLayout(lamps, 3, 0, 1, 2);

    // The logo stays hidden while the toolbar is shown; hiding the toolbar shows it.
    pictureLogo2 = new QLabel(QStringLiteral("<b>RER6O250</b>"), frmTrancefer);
    pictureLogo2->setObjectName(QStringLiteral("pictureLogo2"));
    pictureLogo2->hide();
    grid->addWidget(pictureLogo2, 0, 2);
    grid->setColumnStretch(1, 1);
}

void frmMain::buildDataFrame(QWidget* parent) {
    frmDataEdit = new QGroupBox(parent);
    frmDataEdit->setObjectName(QStringLiteral("frmDataEdit"));
    auto* l = new QHBoxLayout(frmDataEdit);

    flgdData = new QTableView(frmDataEdit);
    flgdData->setObjectName(QStringLiteral("flgdData"));
    flgdDataW3k = new QTableView(frmDataEdit);
    flgdDataW3k->setObjectName(QStringLiteral("flgdDataW3k"));
    txtEdit = new QLineEdit(frmDataEdit);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->hide();
    // A focus target placed under the grids; FocusDummy moves focus here to take it away from a
    // grid.
    txtDummy_ = NewFocusTarget(frmDataEdit);

    auto* grids = new QVBoxLayout;
    grids->addWidget(flgdData);
    grids->addWidget(flgdDataW3k);
    grids->addWidget(txtDummy_);
    l->addLayout(grids, 1);

    auto* cmds = new QVBoxLayout;
    for (const auto& [name, command] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cmdPosiFileOpen", "FileOpen"},
             {"cmdPosiSaveFile", "FileSaveAs"},
             {"cmdPosiVerify", "PosiVerify"},
             {"cmdPosiRead", "PosiRead"},
             {"cmdPosiLoad", "PosiWrite"},
             {"cmdInsertLine", "InsertLine"},
             {"cmdDeleteLine", "DeleteLine"}})
        cmds->addWidget(addButton(frmDataEdit, QString::fromLatin1(name), QString::fromLatin1(command)));
    cmds->addSpacing(16);
    for (const auto& [name, command] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cmdOpenIoWin", "cmdOpenIoWin"},
             {"cmdOpenMoveWin", "cmdOpenMoveWin"},
             {"cmdOpenGrpWindow", "cmdOpenGrpWindow"},
             {"cmdSqMcrWinOpen", "cmdSqMcrWinOpen"},
             {"cmdParaHyoji", "OpenParaWindow"},
             {"cmdJogTeach", "OpenJogWindow"},
             {"cmdMakePosiHelp", "cmdMakePosiHelp"}})
        cmds->addWidget(addButton(frmDataEdit, QString::fromLatin1(name), QString::fromLatin1(command)));
    // cmdMakePosiHelp is built, bound and tracked like the others but kept out of sight.
    buttons_.value(QStringLiteral("cmdMakePosiHelp"))->hide();
    cmds->addStretch();
    l->addLayout(cmds);
}

void frmMain::buildStatusBar() {
    for (int i = 0; i < 5; ++i) {
        // The longest texts each panel shows in either language: the
        // controller version, the pulse rate of an axis, the date, the time.
        const QStringList samples =
            i == 0   ? QStringList{QStringLiteral("The version of this C/T is 000"),
                                   QStringLiteral("ｺﾝﾄﾛｰﾗのﾊﾞｰｼﾞｮﾝ情報 なし")}
            : i < 3  ? QStringList{QStringLiteral("<1>1mm = 888.888Pulse / 1Pulse= 0.888mm"),
                                   QStringLiteral("<1>1mm = 888.888ﾊﾟﾙｽ / 1ﾊﾟﾙｽ= 0.888mm")}
            : i == 3 ? QStringList{QStringLiteral("0000/00/00")}
                     : QStringList{QStringLiteral("00:00")};
        auto* l = new StatusPanel(samples, statusBar());
        l->setObjectName(QStringLiteral("sbStatusBar_Panel%1").arg(i + 1));
        // The two texts and the pulse rates share the extra width; the date and time panels keep
        // their sample width.
        statusBar()->addPermanentWidget(l, i < 3 ? 1 : 0);
        statusPanels_.push_back(l);
    }
    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));
    statusBar()->setSizeGripEnabled(false);
    // Not stored: the bar owns it, and it works through its event filter alone.
    new StatusBarRoom(this, statusBar());
}

QAction* frmMain::menuItem(const QString& name) const {
    // Plain items are searched first, then menu headers by their action. Anything else gives
    // nullptr.
    if (auto* a = items_.value(name)) return a;
    if (auto* m = menus_.value(name)) return m->menuAction();
    return nullptr;
}
QMenu* frmMain::menu(const QString& name) const { return menus_.value(name); }
QPushButton* frmMain::button(const QString& name) const { return buttons_.value(name); }
QAction* frmMain::toolButton(int position) const {
    // Positions outside 1 to 12 give nullptr, and so do separator positions inside that range.
    return position >= 1 && position <= 12 ? toolButtons_[position] : nullptr;
}
QLabel* frmMain::label(const QString& name) const { return labels_.value(name); }
// Any product other than TwoAxis gets the W3k grid.
QTableView* frmMain::grid(Product p) const { return p == Product::TwoAxis ? flgdData : flgdDataW3k; }
QLabel* frmMain::statusPanel(int panel) const {
    // Panels are numbered from 1, and a number outside 1 to 5 gives nullptr.
    return panel >= 1 && panel <= 5 ? statusPanels_[panel - 1] : nullptr;
}

QString frmMain::gridTag(Product p) const {
    return ctx_.grid.of(p).Tag;
}

// ---- MainWindowPort

void frmMain::Show() {
    // Form_Load runs on the first Show only, so showing the window again does not reload settings
    // or reset the grids.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    show();
}

void frmMain::GridInit(Product p) {
    if (p == Product::TwoAxis)
        W6flgdData_Init();
    else
        W3KflgdData_Init();
}

void frmMain::ChangeDevice(Product p) {
    if (p == Product::TwoAxis)
        cmdChangeDev_Click();
    else
        cmdChangeDevW3k_Click();
}

void frmMain::SetDeviceLabel(Product p, int axis, const QString& text) {
    const QString name = p == Product::TwoAxis ? QStringLiteral("lblDeviceType%1").arg(axis)
                                               : QStringLiteral("lblDeviceTypeW3k%1").arg(axis);
    // An axis with no matching label, such as 2 on the two-axis panel, changes nothing.
    if (QLabel* l = labels_.value(name)) l->setText(text);
}

void frmMain::SetStatusPanel(int panel, const QString& text) {
    if (QLabel* l = statusPanel(panel)) l->setText(text);
}

void frmMain::FocusDummy() {
    txtDummy_->setFocus();
}

// ---- Load and close

void frmMain::Form_Load() {
    // CtType 1 is the two-axis controller and 2 the one-axis one. Any other value leaves both
    // grids as built, while the device panel falls to the one-axis one.
    const bool two = ctx_.opt.CtType == 1;
    const bool one = ctx_.opt.CtType == 2;
    if (two || one) {
        flgdDataW3k->setVisible(one);
        flgdDataW3k->setEnabled(one);
        flgdData->setVisible(two);
        flgdData->setEnabled(two);
    }
    pictureW3kDevice->setVisible(!two);
    pictureW3kDevice->setEnabled(!two);
    pictureW6Device->setVisible(two);
    pictureW6Device->setEnabled(two);
    if (two) pictureW6Device->raise();

    // LoadMainSettings reports whether help is to be hidden, and the Help Contents item follows.
    const bool hideHelp = LoadMainSettings(ctx_);
    menuItem(QStringLiteral("mnuHelpContents"))->setVisible(!hideHelp);

    // Size, speed and stroke of each entry of ctx_.dev.two are cleared and homing is marked not
    // done before the link loads.
    for (auto& a : ctx_.dev.two) {
        a.Size.clear();
        a.Speed.clear();
        a.Stroke = 0;
    }
    ctx_.opt.HomeDone = false;
    MainLinkLoad(*this, ctx_);

    // Only the grid of the controller type in use is initialised; with another type neither is.
    if (two) W6flgdData_Init();
    if (one) W3KflgdData_Init();
    txtEdit->clear();
    // MainCaption_Init sets TitleOfShowFile, so it has to run before the file-name label reads it.
    MainCaption_Init();
    labels_.value(QStringLiteral("lblFileName"))->setText(ctx_.main.TitleOfShowFile);
    const QString title = MainWindowTitle(ctx_.opt.CtType);
    // An empty title keeps the one set in the constructor.
    if (!title.isEmpty()) setWindowTitle(title);
    // The line commands start off; they come back only when a grid gets the focus.
    LineCmd_Muko();

    // The clock is filled at once so the date and time panels are not blank for the first second.
    updateClock();
    clock_->start();
}

void frmMain::MainCaption_Init() {
    const int lang = ctx_.opt.LanguageNo;
    auto setCaption = [&](const QString& name) {
        // A name is looked up first as a button, then a label, then a menu item. For a menu header
        // both the action text and the menu title get the caption.
        const QString t = MainCaption(lang, name);
        if (QPushButton* b = buttons_.value(name)) b->setText(t);
        else if (QLabel* l = labels_.value(name)) l->setText(t);
        else if (QAction* a = menuItem(name)) {
            a->setText(t);
            if (QMenu* m = menus_.value(name)) m->setTitle(t);
        }
    };
    frmTrancefer->setTitle(MainCaption(lang, QStringLiteral("frmTrancefer")));
    frmDataEdit->setTitle(MainCaption(lang, QStringLiteral("frmDataEdit")));
    for (const char* n : {"lblShowDev", "cmdChangeDev", "cmdChangeDevW3k", "lblFilelabel", "cmdReset",
                          "lblHome", "cmdPosiFileOpen", "cmdPosiSaveFile", "cmdPosiVerify",
                          "cmdPosiRead", "cmdPosiLoad", "cmdInsertLine", "cmdDeleteLine",
                          "cmdOpenIoWin", "cmdOpenMoveWin", "cmdOpenGrpWindow", "cmdSqMcrWinOpen",
                          "cmdParaHyoji", "cmdJogTeach"})
        setCaption(QString::fromLatin1(n));
    labels_.value(QStringLiteral("lblJotai"))->setToolTip(MainCaption(lang, QStringLiteral("lblJotai.toolTip")));
    for (auto it = menus_.cbegin(); it != menus_.cend(); ++it) setCaption(it.key());
    for (auto it = items_.cbegin(); it != items_.cend(); ++it) setCaption(it.key());
    for (int pos = 1; pos <= 12; ++pos)
        if (QAction* a = toolButtons_[pos]) a->setToolTip(MainToolTip(lang, pos));
    // A loaded window starts with no file, so the shown file name is reset to the new-data text of
    // the language in use.
    ctx_.main.TitleOfShowFile = ctx_.pick(QStringLiteral("新規作成"), QStringLiteral("New Data"));
}

void frmMain::closeEvent(QCloseEvent* e) {
    // Once a close has been accepted, any further close event passes without the checks.
    if (closing_) {
        e->accept();
        return;
    }
    // While a job holds the controller, the window never closes at once.
    if (ctx_.link.ct && ctx_.link.ct->busy()) {
        // A job that waits for what the controller still owes is stopped
        // first: the window closes once it has ended.
        if (ctx_.link.ct->cleaningUp() && ctx_.link.ct->StopWait()) {
            closeWhenFree_ = true;
            e->ignore();
            return;
        }
        // Any other job leaves the window open with a message, and the user closes it again later.
        ctx_.message(ctx_.pick(QStringLiteral("コントローラとの通信中です。終了してから閉じてください。"),
                               QStringLiteral("Communicating with the controller. Close the window after it has ended.")));
        e->ignore();
        return;
    }
    // The windows beside it that hold edits (parameters, groups, macros)
    // ask about them first; one the user keeps open keeps the program running.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child->isVisible() && child->isWindowModified() && !child->close()) {
            e->ignore();
            return;
        }
    // Text pending in the in-cell editor counts as an edit; one its cell
    // took only in part keeps the window open.
    const Product p = ctx_.opt.product();
    if (!CommitPendingEntry(ctx_, p)) {
        e->ignore();
        return;
    }
    // Save As is offered to the unload question only when a family has registered it; otherwise
    // the question gets an empty function.
    std::function<void()> saveAs;
    if (commands_.contains(QStringLiteral("FileSaveAs")))
        saveAs = [this] { runCommand(QStringLiteral("FileSaveAs")); };
    if (!QueryUnload(ctx_, gridTag(p), saveAs)) {
        e->ignore();
        return;
    }
    // closing_ is set before Form_Unload so that a close arriving during unloading passes straight
    // through.
    closing_ = true;
    e->accept();
    Form_Unload();
}

void frmMain::Form_Unload() {
    // The clock stops first, then the link is unloaded, the settings saved, and programEnded
    // emitted last.
    clock_->stop();
    MainLinkUnload(*this, ctx_);
    SaveOnUnload(ctx_);
    Q_EMIT programEnded();
}

void frmMain::mnuFileExit_Click() {
    close();
}

void frmMain::tbToolBar_ButtonClick(const QString& key) {
    for (int pos = 1; pos <= 12; ++pos) {
        // The key is matched against the same table the toolbar was built from; an unknown key
        // runs nothing.
        if (kToolKeys[pos] && key == QLatin1String(kToolKeys[pos])) {
            runCommand(QString::fromLatin1(kToolCommands[pos]));
            return;
        }
    }
}

void frmMain::mnuViewToolBar_Click() {
    QAction* item = menuItem(QStringLiteral("mnuViewToolBar"));
    // The check and the bar follow the bar's current visibility, not the check state, so the two
    // cannot drift apart.
    const bool hide = tbToolBar->isVisible();
    item->setChecked(!hide);
    showBar(tbToolBar, !hide, toolBarHidden_);
    // The logo takes the toolbar's place while the toolbar is hidden.
    pictureLogo2->setVisible(hide);
}

void frmMain::mnuViewStatusBar_Click() {
    QAction* item = menuItem(QStringLiteral("mnuViewStatusBar"));
    const bool hide = statusBar()->isVisible();
    item->setChecked(!hide);
    showBar(statusBar(), !hide, statusBarHidden_);
}

void frmMain::showBar(QWidget* bar, bool show, HiddenBar& hidden) {
    const int now = height();
    const int barHeight = bar->height();
    bar->setVisible(show);
    // The window's smallest height follows the bar first, so that a window
    // at its smallest height is not held at the height it had.
    layout()->invalidate();
    layout()->activate();
    if (show) {
        // A window left as the hide made it gets back the height it had;
        // the window system may have rounded the hide's height by a pixel
        // at a scale that is no whole number.
        resize(width(), std::abs(now - hidden.left) <= 1 ? hidden.before : now + hidden.before - hidden.left);
    } else {
        resize(width(), now - barHeight);
        // hidden records the height before the hide and the height the hide actually left.
        hidden = {now, height()};
    }
}

void frmMain::mnuHelpContents_Click() {
    ShowHelpFile(ctx_, ctx_.res(618));
}

void frmMain::updateClock() {
    // statusPanels_ is 0-based: entries 3 and 4 are panels 4 and 5, in formats as wide as their
    // samples.
    statusPanels_[3]->setText(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    statusPanels_[4]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

// ---- Families

namespace {
const char* const kCmdButtons[] = {"cmdPosiFileOpen", "cmdPosiSaveFile", "cmdPosiLoad", "cmdPosiRead",
                                   "cmdPosiVerify", "cmdOpenIoWin", "cmdOpenMoveWin", "cmdOpenGrpWindow",
                                   "cmdSqMcrWinOpen", "cmdParaHyoji", "cmdJogTeach", "cmdReset"};
const char* const kLineButtons[] = {"cmdInsertLine", "cmdDeleteLine"};
// The toolbar positions that hold keys, with the separators 4, 6 and 10 left out.
const int kToolButtons[] = {1, 2, 3, 5, 7, 8, 9, 11, 12};
// mnuEdit, mnuView and mnuModeChange are menu headers, so framing them disables a whole menu.
const char* const kMenuItems[] = {"mnuFileNew", "mnuFileOpen", "mnuFileGetfromCt", "mnuFileSave",
                                  "mnuFileSaveAs", "mnuFileShogo", "mnuFileLoadtoCt", "mnuFilePageSetup",
                                  "mnuFilePrint", "mnuEdit", "mnuShowCtversion", "mnuModeChange", "mnuView"};
const char* const kLineMenuItems[] = {"mnuEditGyoInsert", "mnuEditGyoDelete"};
const char* const kClipMenuItems[] = {"mnuEditCopy", "mnuEditPaste"};
} // namespace

void frmMain::CMDBTN_Muko() {
    for (const char* n : kCmdButtons) frame(button(QString::fromLatin1(n)), false);
    // The line buttons are switched off by flag rather than framed. CMDBTN_Yuko does not turn them
    // back on; only LineCmd_Yuko does.
    for (const char* n : kLineButtons) setLineOff(button(QString::fromLatin1(n)), true);
}

void frmMain::CMDBTN_Yuko() {
    for (const char* n : kCmdButtons) frame(button(QString::fromLatin1(n)), true);
}

void frmMain::ToolBar_Muko() {
    for (int pos : kToolButtons) frame(toolButtons_[size_t(pos)], false);
}

void frmMain::ToolBar_Yuko() {
    for (int pos : kToolButtons) frame(toolButtons_[size_t(pos)], true);
}

void frmMain::Menyu_Muko() {
    for (const char* n : kMenuItems) frame(menuItem(QString::fromLatin1(n)), false);
    // As with the buttons, the line items stay off after Menyu_Yuko until LineCmd_Yuko.
    for (const char* n : kLineMenuItems) setLineOff(menuItem(QString::fromLatin1(n)), true);
}

void frmMain::Menyu_Yuko() {
    for (const char* n : kMenuItems) frame(menuItem(QString::fromLatin1(n)), true);
}

// mnuModeChange is also in kMenuItems. Its counter stacks with Menyu_Muko, so it comes back only
// when both have been matched by their _Yuko.
void frmMain::CTModeChange_Muko() { frame(menuItem(QStringLiteral("mnuModeChange")), false); }
void frmMain::CTModeChange_Yuko() { frame(menuItem(QStringLiteral("mnuModeChange")), true); }

void frmMain::Button_Muko(const QString& name) { frame(button(name), false); }
void frmMain::Button_Yuko(const QString& name) { frame(button(name), true); }

QList<QObject*> frmMain::lineCommands() const {
    QList<QObject*> list;
    for (const char* n : kLineButtons) list << button(QString::fromLatin1(n));
    // Toolbar positions 11 and 12 are the Copy and Paste keys, grouped with the line commands
    // along with the Edit menu's clipboard items.
    for (int pos : {11, 12}) list << toolButtons_[size_t(pos)];
    for (const char* n : kLineMenuItems) list << menuItem(QString::fromLatin1(n));
    for (const char* n : kClipMenuItems) list << menuItem(QString::fromLatin1(n));
    return list;
}

void frmMain::LineCmd_Muko() {
    for (QObject* o : lineCommands()) setLineOff(o, true);
}

void frmMain::LineCmd_Yuko() {
    for (QObject* o : lineCommands()) setLineOff(o, false);
}

// ---- Actuator and grid services

void frmMain::Culc_MaxPulse() { CulcMaxPulse(ctx_, Product::TwoAxis); }
void frmMain::Culc_W3KMaxPulse() { CulcMaxPulse(ctx_, Product::OneAxis); }

// Each wrapper fixes the product for a shared routine: the W6 names work on the two-axis grid and
// the W3k names on the one-axis grid.
void frmMain::W6flgdData_Init() { InitPositionGrid(*this, ctx_, Product::TwoAxis); }
void frmMain::W3KflgdData_Init() { InitPositionGrid(*this, ctx_, Product::OneAxis); }
void frmMain::Change_DispUnit() { ChangeDispUnitHeaders(ctx_, Product::TwoAxis); }
void frmMain::Change_W3kDispUnit() { ChangeDispUnitHeaders(ctx_, Product::OneAxis); }
void frmMain::PosiDataCheck() { rer::PosiDataCheck(ctx_, Product::TwoAxis); }
void frmMain::W3kPosiDataCheck() { rer::PosiDataCheck(ctx_, Product::OneAxis); }

// Both buttons and ChangeDevice run the same actuator change, differing only in product.
void frmMain::cmdChangeDev_Click() { RunActuatorChange(*this, ctx_, Product::TwoAxis); }
void frmMain::cmdChangeDevW3k_Click() { RunActuatorChange(*this, ctx_, Product::OneAxis); }

} // namespace rer
