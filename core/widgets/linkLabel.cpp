#include "core/widgets/linkLabel.h"

#include <QMouseEvent>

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

} // namespace jxc
