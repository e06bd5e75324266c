/*
 * Shows a local help page in one tab and a link to the online help in a second tab, which stays
 * hidden until it is asked for. FormActivate puts the window back to the local page; btnRjbzClick
 * reveals the second tab and then goes through btnJszcClick to open the address on the desktop.
 * The tip and about windows are created at their first click and reused after that.
 */
#include "core/topbar/rjbz.h"

#include "core/Comm.h"
#include "core/topbar/about.h"
#include "core/appPaths.h"
#include "core/widgets/linkLabel.h"
#include "core/widgets/msgBox.h"
#include "core/topbar/mryt.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace jxc {

namespace {

// These indexes follow the order of the addTab calls in the constructor: Web1 is added first and
// is tab 0, Web2 is tab 1. Reordering the tabs means changing both.
constexpr int kLocalTab = 0;
constexpr int kOnlineTab = 1;

} // namespace

TF_Rjbz::TF_Rjbz(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Rjbz"));
    setWindowTitle(QStringLiteral("软件帮助"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 12);
    lay->setSpacing(8);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    btnJszc = new QPushButton(QStringLiteral("技术支持"));
    btnJszc->setObjectName(QStringLiteral("btnJszc"));
    btnRjbz = new QPushButton(QStringLiteral("软件帮助"));
    btnRjbz->setObjectName(QStringLiteral("btnRjbz"));
    btnMryt = new QPushButton(QStringLiteral("每日一贴"));
    btnMryt->setObjectName(QStringLiteral("btnMryt"));
    btnAbout = new QPushButton(QStringLiteral("关于软件"));
    btnAbout->setObjectName(QStringLiteral("btnAbout"));
    btnExit = new QPushButton(QStringLiteral("退出"));
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {btnJszc, btnRjbz, btnMryt, btnAbout}) {
        // Keeps Enter from pressing one of these buttons as the dialog's automatic default.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    btnExit->setAutoDefault(false);
    buttons->addWidget(btnExit);
    lay->addLayout(buttons);

    pageControl = new QTabWidget;
    pageControl->setObjectName(QStringLiteral("pageControl"));
    Web1 = new QTextBrowser;
    Web1->setObjectName(QStringLiteral("Web1"));
    // A clicked web link opens in the system's browser instead of replacing the page in this box.
    Web1->setOpenExternalLinks(true);
    Web2 = new QTextBrowser;
    Web2->setObjectName(QStringLiteral("Web2"));
    Web2->setOpenExternalLinks(true);
    pageControl->addTab(Web1, QStringLiteral("在线帮助"));
    pageControl->addTab(Web2, QStringLiteral("软件帮助"));
    lay->addWidget(pageControl, 1);
    resize(760, 540);

    connectGuarded(btnJszc, &QPushButton::clicked, this, [this] { btnJszcClick(); });
    connectGuarded(btnRjbz, &QPushButton::clicked, this, [this] { btnRjbzClick(); });
    connectGuarded(btnMryt, &QPushButton::clicked, this, [this] { btnMrytClick(); });
    connectGuarded(btnAbout, &QPushButton::clicked, this, [this] { btnAboutClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
}

void TF_Rjbz::FormActivate()
{
    // Undoes what btnRjbzClick did earlier, so the window starts with the local page alone.
    pageControl->setTabVisible(kOnlineTab, false);
    pageControl->setCurrentIndex(kLocalTab);
    const QString page = AppPaths::resourcePath(QStringLiteral("readme.htm"));
    // When the page is missing the box is emptied, so nothing loaded before stays on view.
    if (QFileInfo::exists(page))
        Web1->setSource(QUrl::fromLocalFile(page));
    else
        Web1->clear();
}

void TF_Rjbz::btnRjbzClick()
{
    // FormActivate hid this tab, so it is made visible before it is selected.
    pageControl->setTabVisible(kOnlineTab, true);
    pageControl->setCurrentIndex(kOnlineTab);
    // The online help is a web page: the tab gives its address, and the system's
    // web browser shows it.
    const QString url = loginState().helpUrl;
    // Both values go into one arg() call on purpose: chained calls would take a percent escape
    // inside the address, such as %20, for a place marker. Escaping turns an & in the address into
    // &amp;amp; for the HTML.
    Web2->setHtml(QStringLiteral("<p><a href=\"%1\">%2</a></p>").arg(url.toHtmlEscaped(), url.toHtmlEscaped()));
    btnJszcClick();
}

// Also the last step of btnRjbzClick. An empty address opens nothing.
void TF_Rjbz::btnJszcClick()
{
    const QString url = loginState().helpUrl;
    if (!url.isEmpty())
        openWithDesktop(this, QUrl(url));
}

void TF_Rjbz::btnMrytClick()
{
    // The window is a child of this one, which deletes it; exec() returns when it is closed, and
    // the pointer stays set for the next click.
    if (!m_mryt)
        m_mryt = new TF_Mryt(m_dm, this);
    m_mryt->exec();
}

void TF_Rjbz::btnAboutClick()
{
    if (!m_about)
        m_about = new TF_About(this);
    m_about->exec();
}

void TF_Rjbz::btnExitClick()
{
    reject();
}

} // namespace jxc
