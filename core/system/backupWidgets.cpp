/*
 * Puts the backup and restore windows' work between the user and backupLogic. runBackup and
 * runRestore take the trimmed path out of a line edit, start the bar, call the function the window
 * passes in, and turn its result into a message box. That function does the real work, so this
 * code needs no database. The bar moves by timer and knows nothing of how far the copy has come; a
 * failure sets it back to zero, while a success leaves the timer to fill it.
 */
#include "core/system/backupWidgets.h"

#include "core/dbFiles.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/msgBox.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

// The timer is a child of this object and ends with it; the bar is merely pointed to and must
// outlive it. tick() counts in steps of 20 towards 100, so the range is fixed here.
BackupProgress::BackupProgress(QProgressBar *bar, QObject *parent)
    : QObject(parent), m_bar(bar), m_timer(new AppTimer(this))
{
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    connect(m_timer, &AppTimer::timeout, this, &BackupProgress::tick);
}

void BackupProgress::start()
{
    m_bar->setValue(0);
    m_timer->start(100);
}

void BackupProgress::reset()
{
    m_timer->stop();
    m_bar->setValue(0);
}

// From 0 the bar goes 20, 40, 60, 80, 100, so the fifth tick stops the timer, about half a second
// after start(). QProgressBar ignores a value above its maximum: without qMin a bar at 90 would
// stay there and the timer would never stop.
void BackupProgress::tick()
{
    m_bar->setValue(qMin(100, m_bar->value() + 20));
    if (m_bar->value() >= 100)
        m_timer->stop();
}

PathEdit::PathEdit(Kind kind, const QString &caption, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_caption(caption)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    edit = new QLineEdit;
    button = new QToolButton;
    button->setText(QStringLiteral("…"));
    button->setToolTip(caption);
    lay->addWidget(edit, 1);
    lay->addWidget(button);
    connect(button, &QToolButton::clicked, this, &PathEdit::choose);
}

// A cancelled dialog returns empty text, and the path entered before is then kept.
void PathEdit::choose()
{
    const QString chosen = m_kind == Folder
        ? FileDialogs::current().folderName(window(), m_caption)
        : FileDialogs::current().openFileName(window(), m_caption,
                                              QStringLiteral("备份文件 (*.DAT *.dat);;所有文件 (*)"));
    if (!chosen.isEmpty())
        edit->setText(chosen);
}

ClickLabel::ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

// Qt sends the release to the widget that was pressed, even with the pointer elsewhere by then.
// The rect() test therefore lets the user call off a click by dragging off the label before
// letting go.
void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

QString BackupNotePanel::noteText()
{
    return QStringLiteral("自动进行备份的“时间间隔”是指软件持续运行的时间(即，每次打开\n"
                          "到第一次关闭)。比如设置为“每隔1小时备份一次”，那么软件打开后开始\n"
                          "计时，计够一个小时，就会自动备份一次数据。如果中间重新打开软件，\n"
                          "将会重新从零开始计时。");
}

BackupNotePanel::BackupNotePanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlNote"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(14, 10, 14, 10);
    lay->setSpacing(6);
    auto *title = new QLabel(QStringLiteral("说明："));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lay->addWidget(title);
    auto *text = new QLabel(noteText());
    text->setObjectName(QStringLiteral("lNote"));
    lay->addWidget(text);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    btnClose = new QPushButton(QStringLiteral("关闭(Esc)"));
    btnClose->setObjectName(QStringLiteral("btnCloseNote"));
    btnClose->setAutoDefault(false);
    row->addWidget(btnClose);
    lay->addLayout(row);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
    // Without an explicit hide() the panel, being a child widget, would appear together with its
    // window.
    hide();
}

// Needs a parent, whose size bounds and centres the panel. The size is set first because the
// position is worked out from it: a 360x200 panel in a 400x300 window goes to (20, 50). raise()
// puts it above the sibling widgets it covers.
void BackupNotePanel::popup()
{
    QWidget *w = parentWidget();
    resize(sizeHint().boundedTo(w->size()));
    move((w->width() - width()) / 2, (w->height() - height()) / 2);
    raise();
    show();
}

namespace {

// Refuses an empty entry with `refusal`; else the trimmed text.
std::optional<QString> requiredPath(QWidget *parent, QLineEdit *edit, const QString &refusal)
{
    // Text of spaces alone counts as empty. The focus moves after the message is closed, so the
    // user can type at once.
    const QString path = edit->text().trimmed();
    if (!path.isEmpty())
        return path;
    msg::info(parent, refusal);
    edit->setFocus();
    return std::nullopt;
}

} // namespace

bool runBackup(QWidget *parent, QLineEdit *folder, BackupProgress *progress,
               const std::function<BackupResult(const QString &folder)> &backup)
{
    const std::optional<QString> path = requiredPath(parent, folder, QStringLiteral("备份路径必须填写！"));
    if (!path)
        return false;
    if (progress)
        progress->start();
    const BackupResult r = backup(*path);
    // Skipped is treated as a failure too. backupAccountSet returns it for a blank folder, which
    // requiredPath has already turned away.
    if (r.kind != BackupResult::Done) {
        if (progress)
            progress->reset();
        // Both values go in with one arg() call, so a "%2" inside the file path stays as it is and
        // is not replaced by the error text.
        msg::error(parent, QStringLiteral("数据库备份失败：%1\n%2").arg(r.file, r.error));
        return false;
    }
    msg::info(parent, QStringLiteral("备份完成！"));
    return true;
}

// Unlike runBackup, this needs a progress display: the pointer is used without a test.
bool runRestore(QWidget *parent, QLineEdit *file, BackupProgress *progress,
                const std::function<QString(const QString &file)> &restore)
{
    const std::optional<QString> path = requiredPath(parent, file, QStringLiteral("恢复路径必须填写！"));
    if (!path)
        return false;
    progress->start();
    // The function must hand on the in-use refusal word for word. It is recognised by comparing
    // the whole text with setInUseMessage(), so a reason with anything added is shown as a failed
    // restore.
    const QString error = restore(*path);
    if (!error.isEmpty()) {
        progress->reset();
        // A set another copy has open is a refusal, nothing was touched: said as one.
        if (error == setInUseMessage())
            msg::info(parent, error);
        else
            msg::error(parent, QStringLiteral("恢复失败：%1").arg(error));
        return false;
    }
    msg::info(parent, QStringLiteral("恢复完成！"));
    return true;
}

} // namespace jxc
