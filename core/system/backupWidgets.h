#pragma once
// Pieces shared by the backup, restore and account-set windows: the progress display,
// a path field with its chooser, a label that can be clicked, and the note on timed
// backups.
#include "core/appTimer.h"
#include "core/system/backupLogic.h"

#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QWidget>

#include <functional>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace jxc {

// The progress display: once started, a 100 ms timer adds 20 to the bar until it
// reaches 100, then stops.
class BackupProgress : public QObject {
    Q_OBJECT
public:
    BackupProgress(QProgressBar *bar, QObject *parent);
    AppTimer *timer() const { return m_timer; }
    void start();
    void reset();

private:
    void tick();
    QProgressBar *m_bar;
    AppTimer *m_timer;
};

// A line edit with a button beside it that fills it from a folder chooser or an
// open-file dialog.
class PathEdit : public QWidget {
    Q_OBJECT
public:
    enum Kind { Folder, File };
    PathEdit(Kind kind, const QString &caption, QWidget *parent = nullptr);
    QLineEdit *edit = nullptr;
    QToolButton *button = nullptr;
    void choose();

private:
    Kind m_kind;
    QString m_caption;
};

// A label that reports clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The note on the timed backup, laid over its window until 关闭(Esc) hides it.
class BackupNotePanel : public QFrame {
    Q_OBJECT
public:
    explicit BackupNotePanel(QWidget *parent);
    QPushButton *btnClose = nullptr;
    // Shows the panel in the middle of its window.
    void popup();
    static QString noteText();
};

// 确定 of a backup window: refuses an empty folder ("备份路径必须填写！"), starts the
// progress display (when there is one), runs `backup` with the trimmed folder and
// reports "备份完成！" or the failure. True when the backup was made.
bool runBackup(QWidget *parent, QLineEdit *folder, BackupProgress *progress,
               const std::function<BackupResult(const QString &folder)> &backup);
// 确定 of a restore window: the same with the file, "恢复路径必须填写！" and "恢复完成！";
// `restore` returns the reason of a failure or empty text.
bool runRestore(QWidget *parent, QLineEdit *file, BackupProgress *progress,
                const std::function<QString(const QString &file)> &restore);

} // namespace jxc
