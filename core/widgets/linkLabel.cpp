#include "core/widgets/linkLabel.h"

#include "core/widgets/msgBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace jxc {

LinkLabel::LinkLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void LinkLabel::setUrl(const QString &url)
{
    m_url = url;
    setCursor(url.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setToolTip(url);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !m_url.isEmpty())
        Q_EMIT linkActivated(m_url);
}

namespace {

QString shownName(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

void sayNothingOpens(QWidget *parent, const QUrl &url, const QString &advice)
{
    msg::info(parent, QStringLiteral("无法打开“%1”：系统中没有打开它的程序。\n%2").arg(shownName(url), advice));
}

} // namespace

bool openWithDesktop(QWidget *parent, const QUrl &url)
{
    // xdg-open starts the desktop's program for the page or file and ends; it
    // ends with a failure when there is none (no browser): that is said, as
    // when xdg-open itself is missing. It is watched without waiting for it.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        auto *process = new QProcess(QCoreApplication::instance());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        const QPointer<QWidget> owner(parent);
        const auto failed = [owner, url] {
            sayNothingOpens(owner, url, QStringLiteral("请安装能打开它的程序（如网页浏览器）后再试。"));
        };
        QObject::connect(process, &QProcess::finished, process,
                         [process, failed](int exitCode, QProcess::ExitStatus status) {
                             if (status != QProcess::NormalExit || exitCode != 0)
                                 failed();
                             process->deleteLater();
                         });
        QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError e) {
            if (e != QProcess::FailedToStart)
                return;
            failed();
            process->deleteLater();
        });
        process->start(xdgOpen, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
        return true;
    }
    // Without xdg-open: a browser the platform finds by itself, or nothing.
    if (QDesktopServices::openUrl(url))
        return true;
    sayNothingOpens(parent, url, QStringLiteral("请安装 xdg-utils（sudo apt install xdg-utils）后再试。"));
    return false;
}

} // namespace jxc
