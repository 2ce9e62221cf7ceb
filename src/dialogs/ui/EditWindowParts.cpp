/*
 * Builds what the group-data and sequence-macro windows share: named buttons, captions in the
 * user's language, the table-and-commands layout, the gating of controller commands, and the
 * title's modified mark. Both a click on a command and a user's edit of a box refresh the mark
 * from the table editor's modified(). Filling the boxes under Showing does not count as an edit.
 * Closing asks the editor through mayClose and is refused unless it agrees.
 */
#include "dialogs/ui/EditWindowParts.h"

#include "app/AppContext.h"
#include "link/ui/BusyGate.h"
#include "platform/ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rer {

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

GrpSmWindow::GrpSmWindow(AppContext& ctx, QWidget* parent, const char* name, Words caption)
    : QWidget(parent, Qt::Window), ctx_(ctx) {
    setObjectName(QString::fromLatin1(name));
    // Qt deletes the window once a close goes through, so every close that closeEvent accepts ends
    // the window object.
    setAttribute(Qt::WA_DeleteOnClose);
    FitToScreen(*this);
    // "[*]": the mark of data changed since the last open, save, read or write.
    setWindowTitle(say(caption) + QStringLiteral("[*]"));
}

QString GrpSmWindow::say(Words w) const {
    return ctx_.pick(QString::fromUtf8(w.jp), QString::fromUtf8(w.en));
}

QPushButton* GrpSmWindow::command(const char* name, Words caption, std::function<void()> click) {
    QPushButton* b = NamedButton(this, name, say(caption));
    // The mark is refreshed after every click, because the command may have opened, saved, read or
    // written the table.
    connect(b, &QPushButton::clicked, this, [this, click = std::move(click)] {
        click();
        showModified();
    });
    return b;
}

QPushButton* GrpSmWindow::closeCommand(const char* name) {
    QPushButton* b = NamedButton(this, name, say({"閉じる", "Close"}));
    // This goes through QWidget::close, so the closeEvent below still decides whether the window
    // closes.
    connect(b, &QPushButton::clicked, this, &QWidget::close);
    return b;
}

void GrpSmWindow::layOut(QLayout* table, QWidget* head, std::initializer_list<QPushButton*> commands,
                         QPushButton* close) {
    auto* side = new QVBoxLayout;
    if (head) side->addWidget(head);
    for (QPushButton* b : commands) side->addWidget(b);
    side->addStretch();
    side->addWidget(close);
    // Giving the window as parent installs this layout on it: the table on the left, the side
    // column on the right.
    auto* top = new QHBoxLayout(this);
    top->addLayout(table);
    top->addLayout(side);
}

void GrpSmWindow::gateControllerCommands(std::initializer_list<QPushButton*> commands) {
    // The gate is a child of the window and is deleted with it.
    auto* gate = new BusyGate(ctx_.link.ct, this);
    for (QPushButton* b : commands) gate->add(b);
}

void GrpSmWindow::placeBesideMainWindow() { PlaceBesideMainWindow(this, parentWidget()); }

void GrpSmWindow::storeEveryChange(QLineEdit* box, std::function<void(const QString&)> store) {
    connect(box, &QLineEdit::textChanged, this, [this, store = std::move(store)](const QString& text) {
        // While Showing stands, neither the store nor the mark runs, so filling boxes from the
        // table is not an edit.
        if (showing_) return;
        store(text);
        showModified();
    });
}

void GrpSmWindow::showModified() { setWindowModified(tableEditor().modified()); }

void GrpSmWindow::closeEvent(QCloseEvent* e) {
    // A command waiting for the controller or a dialog finishes first; the
    // edits go only when the user says so.
    const bool close = tableEditor().mayClose();
    // The mark is brought up to date whether or not the close goes ahead.
    showModified();
    if (!close) {
        // Ignoring the event keeps the window open.
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

} // namespace rer
