#pragma once
#include "dialogs/GrpSmEditor.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QCloseEvent;
class QLayout;
class QLineEdit;
class QPushButton;

namespace rer {

class AppContext;

// A push button carrying its control name.
QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption);

// What the group-data and the sequence-macro windows share: a window of its
// own (not modal) carrying its name and caption, deleted when closed, with
// its table on the left and its commands on the right, that stays open while
// one of its commands runs and asks before it gives edits up.
class GrpSmWindow : public QWidget {
    Q_OBJECT
public:
    GrpSmWindow(AppContext& ctx, QWidget* parent, const char* name, Words caption);

protected:
    QString say(Words w) const;
    // A command button: its control name, its caption, what a click runs.
    QPushButton* command(const char* name, Words caption, std::function<void()> click);
    // Close, which closes the window.
    QPushButton* closeCommand(const char* name);
    // The table on the left; on the right `head` (when given), the commands
    // and, at the foot, Close.
    void layOut(QLayout* table, QWidget* head, std::initializer_list<QPushButton*> commands, QPushButton* close);
    // The commands that start a controller job: off while another window's
    // job holds the controller.
    void gateControllerCommands(std::initializer_list<QPushButton*> commands);
    // 500 twips right of and below the main window's top-left corner.
    void placeBesideMainWindow();

    // The window's logic.
    virtual GrpSmEditor& tableEditor() = 0;
    // A box of the table whose every change is an edit: `store` takes its
    // text into the table at once and the title's mark follows, also while
    // a command runs (a write has taken what it sends before it waits). What
    // the window itself puts into the box, under Showing, is no edit.
    void storeEveryChange(QLineEdit* box, std::function<void(const QString&)> store);
    // While one stands, the window fills its boxes from the table.
    class Showing {
    public:
        explicit Showing(GrpSmWindow& w) : w_(w) { w_.showing_ = true; }
        ~Showing() { w_.showing_ = false; }
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;

    private:
        GrpSmWindow& w_;
    };
    // The title's mark: the table changed since the opening or the last
    // open, save, read or write.
    void showModified();
    // Stays open while a command runs, and when the user keeps the edits.
    void closeEvent(QCloseEvent* e) override;

    AppContext& ctx_;

private:
    bool showing_ = false;
};

} // namespace rer
