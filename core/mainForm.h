#pragma once
// The main window: top bar, six module buttons with their menu panels, the
// status bar, and the timers of the tip of the day and the timed backup.
#include "core/appTimer.h"
#include "core/menuRights.h"
#include "core/widgets/linkLabel.h"

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QDialog;
class QFrame;
class QStackedWidget;
class QToolButton;

namespace jxc {

class TF_DataModule;
class TF_Login;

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

    // The data module is created after this window; it is handed over before the first showing.
    void attachDataModule(TF_DataModule *dm) { m_dm = dm; }
    // The login window, once the first showing has created it.
    TF_Login *F_Login() const { return m_login; }
    // What ending the program does (tests replace it); by default the event loop ends.
    void setEndProgram(std::function<void()> endProgram) { m_endProgram = std::move(endProgram); }

public Q_SLOTS:
    // First showing: the stored skin, then the login; the window shows after a login,
    // the program ends without one.
    void FormShow();
    // After the login and after every window opened from here: parameters, links,
    // the timed backup; then the window shows.
    void FormActivate();
    // After a login: the tip of the day and the stock alarm, as the parameters ask.
    void Timer1Timer();
    void TimerBackUpTimer();
    // Change of operator: the login window again, inside this window.
    void btn_LoginClick();
    // A backup copy of the current account set into the backup folder; a failure is shown.
    void backupDatabase();
    // F1: the local help page.
    void openHelpPage();
    // Module buttons: show panel n, hide the others.
    void showPanel(int n);
    // A function button or stock-query picture: rights check, then its window.
    void runFunction(const QString &button);
    // Shows a window of the program modally, creating it on first use; a class
    // that does not exist yet says so.
    void openWindow(const QString &windowClass, const QString &caption = QString());
    void dispMsg(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void returnFocusToOpener(QObject *closed);

private:
    QWidget *buildTopBar();
    QWidget *buildLeftColumn();
    QFrame *buildPanel(int n);
    QWidget *buildShortcutStrip(int n);
    void buildStatusBar();
    void updateClock();
    // Shows the login window; true when the program goes on.
    bool runLogin(const QString &openMode);
    // After the data of the account set was replaced (LoginState::loginLost):
    // a new login, or the end of the program when none is made.
    void requireNewLogin();
    void loginDone();
    void endProgram();

    QVector<QToolButton *> m_menuButtons;
    QVector<QFrame *> m_panels;
    QStackedWidget *m_stack = nullptr;
    QButtonGroup *m_moduleGroup = nullptr;
    QHash<QString, QAbstractButton *> m_buttons;
    QHash<QString, QPointer<QDialog>> m_windows;
    TF_DataModule *m_dm = nullptr;
    TF_Login *m_login = nullptr;
    std::function<void()> m_endProgram;
    bool m_ending = false;
    int m_openDepth = 0; // function windows open, one inside the other
    QTimer *m_clockTimer = nullptr;
};

} // namespace jxc
