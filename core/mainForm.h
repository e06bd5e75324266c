#pragma once
// The main window: top bar, six module buttons with their menu panels, the
// status bar, and the timers of the tip of the day and the timed backup.
#include "core/appTimer.h"
#include "core/menuRights.h"

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

class QAbstractButton;
class QButtonGroup;
class QDialog;
class QFrame;
class QStackedWidget;
class QToolButton;

namespace jxc {

// A label that opens its address when clicked (link labels, help pane).
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);
    void setUrl(const QString &url);
    QString url() const { return m_url; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_url;
};

class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget *parent = nullptr);
    ~TF_MainForm() override;

    // Top bar
    LinkLabel *homeUrl = nullptr;
    QToolButton *btn_Bqjl = nullptr;
    QToolButton *btn_Login = nullptr;
    QToolButton *btn_ModiPwd = nullptr;
    QToolButton *btn_Rjbz = nullptr;
    QToolButton *btn_Tcxt = nullptr;
    // Left column
    LinkLabel *homeUrl_Left = nullptr;
    // Status bar
    QLabel *RzStatusPane_Rj = nullptr;
    QLabel *RzStatusPane_Admin = nullptr;
    QLabel *RzStatusPane_Clock = nullptr;
    QLabel *RzStatusPane_Btns = nullptr;
    LinkLabel *RzStatusPane_Help = nullptr;
    // One-shot after a login (tip of the day, stock alarm) and the timed backup.
    AppTimer *Timer1 = nullptr;
    AppTimer *TimerBackUp = nullptr;

    // menu1_btn .. menu6_btn and RzPanel_Menu1 .. RzPanel_Menu6 (n = 1..6).
    QToolButton *menuButton(int n) const;
    QFrame *menuPanel(int n) const;
    // The panel shown (1..6).
    int currentPanel() const;
    // A function button, stock-query picture or shortcut button by its name.
    QAbstractButton *button(const QString &name) const;
    // The window of a class, once it has been opened.
    QDialog *openedWindow(const QString &windowClass) const;

    // Who may do what: (rights group, position) → granted.
    void setRightChecker(RightChecker checker) { m_checkRight = std::move(checker); }

public Q_SLOTS:
    // Module buttons: show panel n, hide the others.
    void showPanel(int n);
    // A function button or stock-query picture: rights check, then its window.
    void runFunction(const QString &button);
    // Shows a window of the program modally, creating it on first use; a class
    // that does not exist yet says so.
    void openWindow(const QString &windowClass, const QString &caption = QString());
    void dispMsg(const QString &text);

private:
    QWidget *buildTopBar();
    QWidget *buildLeftColumn();
    QFrame *buildPanel(int n);
    QWidget *buildShortcutStrip(int n);
    void buildStatusBar();
    void updateClock();

    QVector<QToolButton *> m_menuButtons;
    QVector<QFrame *> m_panels;
    QStackedWidget *m_stack = nullptr;
    QButtonGroup *m_moduleGroup = nullptr;
    QHash<QString, QAbstractButton *> m_buttons;
    QHash<QString, QPointer<QDialog>> m_windows;
    RightChecker m_checkRight;
    QTimer *m_clockTimer = nullptr;
};

} // namespace jxc
