/*
 * Builds the teaching dialog and serves as the view for the JogTeach it owns: JogTeach drives the
 * controls through the TeachView overrides, and the window forwards button presses, releases, list
 * clicks and the one-second watchdog tick back to it. Jog buttons are watched by an event filter,
 * so press and release arrive separately instead of as a click. Every close goes through
 * readyToClose. A waiting exchange is ended as a stop and the close is retried once runningChanged
 * reports idle. Otherwise the jog is stopped, Complete is applied and the adoption question
 * decides; done then stops the timer and unloads the logic.
 */
#include "motion/ui/frmJOG.h"

#include "app/AppContext.h"
#include "mainwin/ui/GridView.h"
#include "platform/ui/FocusTarget.h"
#include "platform/ui/WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace rer {

namespace {
// L wraps a Latin-1 literal; N appends a number, so N("cmdJOG", 3) gives "cmdJOG3".
QString L(const char* s) { return QString::fromLatin1(s); }
QString N(const char* s, int i) { return QStringLiteral("%1%2").arg(L(s)).arg(i); }
} // namespace

// teach_ receives *this before any widget exists. The view methods are first reached through
// Form_Load at the end, once every widget they touch has been built.
frmJOG::frmJOG(AppContext& ctx, Product p, QWidget* mainWindow)
    : QDialog(mainWindow), ctx_(ctx), product_(p), teach_(ctx, p, *this) {
    const bool two = p == Product::TwoAxis;
    // With one axis only lblPosi_[0], Label_[1] and cmdJOG_[0..1] are built. The other slots stay
    // null, which is why the view methods and updateControls check for null.
    const int axes = two ? 2 : 1;
    setObjectName(two ? L("frmJOG") : L("frmW3kJOG"));
    FitToScreen(*this);

    Frame1_ = new QGroupBox(this);
    Frame1_->setObjectName(L("Frame1"));
    auto* modes = new QVBoxLayout(Frame1_);
    for (int i = 0; i < 4; ++i) {
        optJOG_[size_t(i)] = new QRadioButton(Frame1_);
        optJOG_[size_t(i)]->setObjectName(N("optJOG", i));
        modes->addWidget(optJOG_[size_t(i)]);
    }
    // With this button checked, mode() reports JogMode::Jog until the user picks an inching step.
    optJOG_[0]->setChecked(true);

    auto* posBox = new QGridLayout;
    Label_[0] = new QLabel(this);
    lblPosiNo_ = new QLabel(this);
    lblPosiNo_->setObjectName(L("lblPosiNo"));
    lblGenzaitiHyoji_ = new QLabel(this);
    lblGenzaitiHyoji_->setObjectName(L("lblGenzaitiHyoji"));
    posBox->addWidget(Label_[0], 0, 0);
    posBox->addWidget(lblPosiNo_, 0, 1);
    posBox->addWidget(lblGenzaitiHyoji_, 1, 0, 1, 2);
    auto* jogs = new QGridLayout;
    for (int a = 0; a < axes; ++a) {
        Label_[size_t(a + 1)] = new QLabel(this);
        lblPosi_[size_t(a)] = new QLabel(this);
        lblPosi_[size_t(a)]->setObjectName(N("lblPosi", a + 1));
        lblPosi_[size_t(a)]->setFrameShape(QFrame::Panel);
        lblPosi_[size_t(a)]->setMinimumWidth(80);
        posBox->addWidget(Label_[size_t(a + 1)], 2 + a, 0);
        posBox->addWidget(lblPosi_[size_t(a)], 2 + a, 1);
        for (int d = 0; d < 2; ++d) {
            // The index is 2 * axis + direction: 0 and 1 are axis 1 forward and backward, 2 and 3
            // are axis 2, matching the captions set in setCaptions.
            const int i = 2 * a + d;
            cmdJOG_[size_t(i)] = new QPushButton(this);
            cmdJOG_[size_t(i)]->setObjectName(N("cmdJOG", i));
            // The filter takes presses and releases before the button sees them, so JogTeach can
            // start a jog on the press and stop it on the release.
            cmdJOG_[size_t(i)]->installEventFilter(this);
            jogs->addWidget(cmdJOG_[size_t(i)], a, d);
        }
    }
    auto* take = new QVBoxLayout;
    // framAxisEnable_ and the tick boxes exist only for two axes; setCaptions touches them only in
    // that case.
    if (two) {
        framAxisEnable_ = new QGroupBox(this);
        framAxisEnable_->setObjectName(L("framAxisEnable"));
        auto* fl = new QHBoxLayout(framAxisEnable_);
        for (int a = 0; a < 2; ++a) {
            CheckAxisEnable_[size_t(a)] = new QCheckBox(framAxisEnable_);
            CheckAxisEnable_[size_t(a)]->setObjectName(N("CheckAxisEnable", a));
            fl->addWidget(CheckAxisEnable_[size_t(a)]);
        }
        take->addWidget(framAxisEnable_);
    }
    // Made after the axis boxes above it: Tab reaches it after them.
    cmdJOGWrite_ = new QPushButton(this);
    cmdJOGWrite_->setObjectName(L("cmdJOGWrite"));
    take->addWidget(cmdJOGWrite_);
    cmdJOGST_ = new QPushButton(this);
    cmdJOGST_->setObjectName(L("cmdJOGST"));
    cmdJOGend_ = new QPushButton(this);
    cmdJOGend_->setObjectName(L("cmdJOGend"));
    txtDummy_ = NewFocusTarget(this);

    flgdJOGPosi_ = new QTableView(this);
    flgdJOGPosi_->setObjectName(L("flgdJOGPosi"));
    flgdJOGPosi_->setSelectionMode(QAbstractItemView::SingleSelection);
    flgdJOGPosi_->setMinimumWidth(two ? 190 : 120);
    listView_ = new GridView(teach_.list(), flgdJOGPosi_);
    connect(flgdJOGPosi_, &QTableView::clicked, this,
            [this](const QModelIndex& i) { teach_.flgdJOGPosi_Click(i.row() + 1); });

    TimerBosoKansi_ = new QTimer(this);
    TimerBosoKansi_->setObjectName(two ? L("TimerBosoKansi") : L("TimerW3kBosoKansi"));
    // The watchdog ticks once a second, checking for a held jog whose release went missing.
    TimerBosoKansi_->setInterval(1000);
    connect(TimerBosoKansi_, &QTimer::timeout, this, [this] {
        teach_.TimerBosoKansi_Timer();
        // The link may have answered a stop of its own meanwhile.
        updateControls();
    });

    auto* left = new QVBoxLayout;
    left->addWidget(Frame1_);
    left->addLayout(posBox);
    left->addLayout(jogs);
    left->addLayout(take);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(txtDummy_);
    buttons->addWidget(cmdJOGST_);
    buttons->addWidget(cmdJOGend_);
    left->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addWidget(flgdJOGPosi_, 1);

    connect(cmdJOGST_, &QPushButton::clicked, this, [this] { teach_.cmdJOGST_Click(); });
    connect(cmdJOGWrite_, &QPushButton::clicked, this, [this] { teach_.cmdJOGWrite_Click(); });
    // Complete closes the window: a running jog is stopped first.
    connect(cmdJOGend_, &QPushButton::clicked, this, [this] {
        // The flag makes readyToClose run cmdJOGend_Click after the stop, so a close by Complete
        // differs from a close by the close box.
        completing_ = true;
        close();
    });

    // Form load.
    if (mainWindow) move(mainWindow->pos() + QPoint(33, 33)); // 500 twips
    // The watchdog starts only after Form_Load, so no tick reaches the logic before it is loaded.
    teach_.Form_Load();
    setCaptions();
    TimerBosoKansi_->start();
}

frmJOG::~frmJOG() {
    // Stopping the timer first keeps any tick from reaching teach_ while the window is being torn
    // down.
    TimerBosoKansi_->stop();
    // Gone without a close (the end of the program): the axis stops all the same.
    teach_.StopJogAtEnd();
    // The list goes with the teaching logic, before the widgets: nothing may
    // show it any more (a window still shown repaints as it goes).
    hide();
    delete listView_;
    listView_ = nullptr;
}

void frmJOG::setCaptions() {
    // ctx_.pick chooses between the Japanese text, given as UTF-8, and the English one.
    const auto pk = [this](const char* jp, const char* en) { return ctx_.pick(QString::fromUtf8(jp), L(en)); };
    setWindowTitle(pk("ﾃｨｰﾁﾝｸﾞ", "Teaching"));
    Frame1_->setTitle(pk("動作選択", "OPERATION"));
    optJOG_[0]->setText(pk("JOG送り", "JOG"));
    optJOG_[1]->setText(pk("ﾊﾟﾙｽ送り\u30001ﾊﾟﾙｽ", "1 PULSE"));
    optJOG_[2]->setText(pk("ﾊﾟﾙｽ送り\u300010ﾊﾟﾙｽ", "10 PULSE"));
    optJOG_[3]->setText(pk("ﾊﾟﾙｽ送り\u3000100ﾊﾟﾙｽ", "100 PULSE"));
    Label_[0]->setText(pk("位置No.", "Position No."));
    Label_[1]->setText(pk("１軸", "Axis1"));
    cmdJOG_[0]->setText(pk("１軸 前進", "Axis1 +"));
    cmdJOG_[1]->setText(pk("１軸 後退", "Axis1 -"));
    if (product_ == Product::TwoAxis) {
        Label_[2]->setText(pk("２軸", "Axis2"));
        cmdJOG_[2]->setText(pk("２軸 前進", "Axis2 +"));
        cmdJOG_[3]->setText(pk("２軸 後退", "Axis2 -"));
        framAxisEnable_->setTitle(pk("位置取り込み", "Position Get"));
        CheckAxisEnable_[0]->setText(pk("１軸", "AXIS1"));
        CheckAxisEnable_[1]->setText(pk("２軸", "AXIS2"));
    }
    cmdJOGST_->setText(pk("開始", "Start"));
    cmdJOGend_->setText(pk("終了", "Complete"));
    cmdJOGWrite_->setText(pk("取り込み", "Position Get"));
    lblGenzaitiHyoji_->setText(teach_.readOutTitle());
}

bool frmJOG::eventFilter(QObject* o, QEvent* e) {
    for (int i = 0; i < 4; ++i) {
        // Null buttons (axis 2 on the one-axis product) never match o. Disabled buttons are
        // skipped, so their events take the default path.
        if (o != cmdJOG_[size_t(i)] || !cmdJOG_[size_t(i)]->isEnabled()) continue;
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton) {
                // Only a left press is remembered as held. A right press still reaches
                // cmdJOG_MouseDown, with leftButton false.
                heldJog_ = i;
                // This is false when the press did not come with the left button down in the
                // window system's state. jogButtonHeld then relies on heldJog_ alone.
                pressFromWindowSystem_ = QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
            }
            teach_.cmdJOG_MouseDown(i, m->button() == Qt::LeftButton);
            // Consuming the event means the button never shows as pressed and never emits clicked.
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton) heldJog_ = -1;
            teach_.cmdJOG_MouseUp(i, m->button() == Qt::LeftButton);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool frmJOG::readyToClose() {
    // Once a close has been decided, a second pass through closeEvent or done neither stops again
    // nor asks the adoption question again.
    if (closing_) return true;
    // An exchange of the window waits in its own event loop: it ends as a
    // stop, and the window closes once the command has returned.
    if (teach_.running()) {
        // runningChanged reads this flag and closes the window once the last command has returned.
        closeWhenIdle_ = true;
        teach_.EndWait();
        return false;
    }
    // A jog still running is stopped before anything else, also when the
    // close ended the wait of its command.
    teach_.StopJog();
    if (completing_) {
        completing_ = false;
        teach_.cmdJOGend_Click();
    }
    return teach_.Form_QueryUnload();
}

void frmJOG::closeEvent(QCloseEvent* e) {
    if (!readyToClose()) {
        e->ignore();
        return;
    }
    // Marks the decision so that done, reached from the same close, passes straight through.
    closing_ = true;
    QDialog::closeEvent(e);
}

void frmJOG::done(int r) {
    // Escape and the close box come here too: the adoption question first.
    if (!readyToClose()) return;
    closing_ = true;
    TimerBosoKansi_->stop();
    // Form_Unload runs before QDialog::done hides the window, with the timer already stopped so no
    // tick follows the unload.
    teach_.Form_Unload();
    QDialog::done(r);
}

void frmJOG::setJogControlsEnabled(bool on) {
    jogControlsOn_ = on;
    updateControls();
}

void frmJOG::runningChanged() {
    updateControls();
    if (closeWhenIdle_ && !teach_.running()) {
        closeWhenIdle_ = false;
        // Posting with a zero delay lets the returning command leave its own event loop before the
        // window closes.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void frmJOG::updateControls() {
    // Keeping the last request lets a timer tick or a finished command reapply it after
    // readOutCurrent changes.
    const bool on = jogControlsOn_;
    Frame1_->setEnabled(on);
    for (QPushButton* b : cmdJOG_)
        if (b) b->setEnabled(on);
    // Position Get only while the read-out is where the axis stands.
    cmdJOGWrite_->setEnabled(on && teach_.readOutCurrent());
    for (QCheckBox* c : CheckAxisEnable_)
        if (c) c->setEnabled(on);
    cmdJOGend_->setEnabled(on);
}
void frmJOG::setStartEnabled(bool on) { cmdJOGST_->setEnabled(on); }
void frmJOG::setPosiText(int axis, const QString& text) {
    // On the one-axis product the axis-2 label is null, so text for it is dropped and posiText
    // returns an empty string.
    if (QLabel* l = lblPosi_[size_t(axis)]) l->setText(text);
}
QString frmJOG::posiText(int axis) const {
    QLabel* l = lblPosi_[size_t(axis)];
    return l ? l->text() : QString();
}
void frmJOG::setPosiNoText(const QString& text) { lblPosiNo_->setText(text); }
QString frmJOG::posiNoText() const { return lblPosiNo_->text(); }
JogMode frmJOG::mode() const {
    // The loop starts at 1 because the button index equals the JogMode value. If none of those is
    // checked, the mode is Jog.
    for (int i = 1; i < 4; ++i)
        if (optJOG_[size_t(i)]->isChecked()) return JogMode(i);
    return JogMode::Jog;
}
bool frmJOG::axisTicked(int axis) const {
    QCheckBox* c = CheckAxisEnable_[size_t(axis)];
    // Without tick boxes (one axis), every axis reads as not ticked.
    return c && c->isChecked();
}
void frmJOG::focusDummy() { txtDummy_->setFocus(); }
bool frmJOG::jogButtonHeld(int index) const {
    // A button other than the one last pressed, or any button after its release was seen (heldJog_
    // = -1), counts as up.
    if (index != heldJog_) return false;
    // A box that came up meanwhile took the release: the button never saw
    // it, the window system's state of the buttons did.
    return !pressFromWindowSystem_ || QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

} // namespace rer
