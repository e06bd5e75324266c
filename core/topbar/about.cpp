/*
 * Shows the about window as one painted pixmap on a label, with a clickable link laid over it. The
 * constructor builds both once, while FormActivate fills in the link from the login state, so the
 * address is the one known at activation. A left click on the picture closes the window through
 * the event filter; a click on the link hands the address to the desktop instead.
 */
#include "core/topbar/about.h"

#include "core/Comm.h"
#include "core/widgets/icons.h"
#include "core/widgets/linkLabel.h"
#include "core/widgets/msgBox.h"


#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace jxc {

namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 260;

// The picture of the window: the banner over a light ground with the program's purpose.
QPixmap aboutPixmap()
{
    QPixmap pm(kWidth, kHeight);
    pm.fill(QColor(0xf4, 0xf7, 0xfb));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(0, 0, bannerPixmap(kWidth, 100, QStringLiteral("2014V2")));
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(QColor(0x1f, 0x2d, 0x3d));
    p.drawText(QRect(30, 122, kWidth - 60, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("进销存 · 采购 销售 库存 往来"));
    p.setPen(QColor(0x6b, 0x7c, 0x90));
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(QRect(30, 150, kWidth - 60, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("管理软件  晨溪是专家"));
    p.setPen(QColor(0xd6, 0xdf, 0xea));
    p.drawLine(30, 190, kWidth - 30, 190);
    p.setPen(QColor(0x1b, 0x4f, 0x8f));
    // A one-pixel outline covers one pixel more than the given width and height, so 439 by 259
    // keeps the right and bottom edges inside the 440 by 260 pixmap.
    p.drawRect(0, 0, kWidth - 1, kHeight - 1);
    return pm;
}

} // namespace

TF_About::TF_About(QWidget *parent) : TF_Form(parent)
{
    setObjectName(QStringLiteral("F_About"));
    setWindowTitle(QStringLiteral("关于软件"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);

    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(aboutPixmap());
    picture->setGeometry(0, 0, kWidth, kHeight);
    picture->installEventFilter(this);

    // A sibling over the picture, so a click on the link does not reach the picture.
    homeUrl = new LinkLabel(this);
    homeUrl->setObjectName(QStringLiteral("homeUrl"));
    homeUrl->setStyleSheet(QStringLiteral("color: #1f5fae; background: transparent; text-decoration: underline;"));
    homeUrl->setGeometry(30, 204, kWidth - 60, 26);

    connect(homeUrl, &QLabel::linkActivated, this, [this](const QString &url) { openWithDesktop(this, QUrl(url)); });
}

void TF_About::FormActivate()
{
    const QString url = loginState().helpUrl;
    homeUrl->setText(url);
    homeUrl->setUrl(url);
}

bool TF_About::eventFilter(QObject *watched, QEvent *event)
{
    // Closing on the release rather than the press means the click is complete before the window
    // goes. Returning true ends the event here, so the label does not handle it as well.
    if (watched == picture && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace jxc
