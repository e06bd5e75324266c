/*
 * Shows the splash dialog, walks it through its texts with a single timer, and offers a separate
 * probe of the database engine. The first showing starts the run: showEvent calls FormActivate,
 * which shows the first text and sets m_step to 1, and the ticks of Timer1 then move m_step on
 * until the dialog accepts itself. Each text goes through showMessage, so the label and the
 * messageShown signal stay in step.
 */
#include "core/loading.h"

#include "core/Database.h"
#include "core/widgets/uiResources.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace jxc {

TF_Loading::TF_Loading(QWidget *parent) : QDialog(parent)
{
    initCoreResources();
    setWindowTitle(QStringLiteral("岚桥"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(700, 323);
    setModal(true);

    lMsg = new QLabel(this);
    QFont f = font();
    f.setPixelSize(19);
    f.setBold(true);
    lMsg->setFont(f);
    lMsg->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    lMsg->setAttribute(Qt::WA_TranslucentBackground);
    lMsg->move(464, 287);
    lMsg->resize(230, 28);

    Timer1 = new QTimer(this);
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, &TF_Loading::Timer1Timer);

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        move(g.center() - QPoint(width() / 2, height() / 2));
    }
}

// A running timer takes the new interval at once. Before the start it is only kept in m_interval,
// which FormActivate hands to the timer.
void TF_Loading::setStepInterval(int ms)
{
    m_interval = ms;
    if (Timer1->isActive())
        Timer1->setInterval(ms);
}

QString TF_Loading::message() const
{
    return lMsg->text();
}

void TF_Loading::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first showing starts the sequence; a later show event would otherwise put it back
    // to the first text.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TF_Loading::paintEvent(QPaintEvent *)
{
    static const QImage splash(QStringLiteral(":/core/images/splash.jpg"));
    QPainter p(this);
    p.drawImage(rect(), splash);
}

void TF_Loading::showMessage(const QString &text)
{
    lMsg->setText(text);
    Q_EMIT messageShown(text);
}

void TF_Loading::FormActivate()
{
    setWindowTitle(QStringLiteral("晨溪岚桥管理系统"));
    Timer1->setInterval(m_interval);
    Timer1->start();
    showMessage(QStringLiteral("正在装载系统......"));
    m_step = 1;
}

// The else-if chain moves one step per tick. With the default interval the texts appear at about
// 0, 1000 and 2000 ms, and the dialog is accepted at 3000 ms.
void TF_Loading::Timer1Timer()
{
    if (m_step == 3) {
        Timer1->stop();
        accept();
    } else if (m_step == 2) {
        showMessage(QStringLiteral("系统即将启动......"));
        m_step = 3;
    } else if (m_step == 1) {
        showMessage(QStringLiteral("正在设置环境参数......"));
        m_step = 2;
    }
}

QString checkDatabaseEngine()
{
    try {
        Database db;
        db.openMemory();
        db.scalar(QStringLiteral("SELECT sqlite_version()"));
        return QString();
    } catch (const DbError &e) {
        // Only a DbError becomes the returned text; another kind of exception passes on to the
        // caller.
        return e.message();
    }
}

} // namespace jxc
