#include "core/widgets/linkLabel.h"

#include "core/widgets/msgBox.h"

#include <QDesktopServices>
#include <QMouseEvent>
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

bool openWithDesktop(QWidget *parent, const QUrl &url)
{
    if (QDesktopServices::openUrl(url))
        return true;
    msg::info(parent, QStringLiteral("无法打开“%1”：系统中没有打开它的程序。\n请安装 xdg-utils（sudo apt install xdg-utils）后再试。")
                          .arg(url.isLocalFile() ? url.toLocalFile() : url.toString()));
    return false;
}

} // namespace jxc
