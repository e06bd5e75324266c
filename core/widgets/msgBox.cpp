#include "core/widgets/msgBox.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>

namespace jxc {

namespace {

const QString kInfoTitle = QStringLiteral("系统提示");
const QString kQuestionTitle = QStringLiteral("信息提醒");

// What a window manager's title bar needs beside the title: the window icon,
// the buttons and their margins.
constexpr int kTitleBarChrome = 160;

// A message box whose title is never cut short and which stands centred on
// the window it belongs to, whatever that window is (the screen lock has no
// frame, which the platform's own placement misjudges).
class ProgramMessageBox : public QMessageBox {
public:
    ProgramMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
                      QWidget *parent)
        : QMessageBox(icon, title, text, buttons, parent)
    {
        // Title bars often use a bold face: measure the title so.
        QFont titleFont = font();
        titleFont.setBold(true);
        const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarChrome;
        if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
            grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
            scrollLongText(grid);
        }
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // gives the box its final size
        if (QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr; owner && owner->isVisible())
            move(owner->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2)
                 + (pos() - frameGeometry().topLeft()));
        // Never past the screen's edges, whatever the window it belongs to.
        const QRect room = screenRoom();
        const QRect frame = frameGeometry();
        QPoint topLeft = frame.topLeft();
        topLeft.setX(qBound(room.left(), topLeft.x(), qMax(room.left(), room.right() + 1 - frame.width())));
        topLeft.setY(qBound(room.top(), topLeft.y(), qMax(room.top(), room.bottom() + 1 - frame.height())));
        if (topLeft != frame.topLeft())
            move(pos() + (topLeft - frame.topLeft()));
    }

private:
    QRect screenRoom() const
    {
        const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    }

    // A text taller than the screen leaves room for (a long list of refusals after a batch)
    // scrolls inside the box, so that the box and its buttons stay on the screen.
    void scrollLongText(QGridLayout *grid)
    {
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        const int at = label ? grid->indexOf(label) : -1;
        if (at < 0)
            return;
        const QRect room = screenRoom();
        // Title bar, margins and the buttons take about this much of the height.
        constexpr int kChrome = 180;
        const int maxTextHeight = qMax(120, room.height() - kChrome);
        const int textWidth = qMin(room.width() / 2, 600);
        const int textHeight = QFontMetrics(label->font())
                                   .boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap, text())
                                   .height();
        if (textHeight <= maxTextHeight)
            return;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
        grid->removeWidget(label);
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("msgTextScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        label->setWordWrap(true);
        label->setFixedWidth(textWidth);
        scroll->setWidget(label);
        scroll->setFixedSize(textWidth + scroll->verticalScrollBar()->sizeHint().width() + 4, maxTextHeight);
        grid->addWidget(scroll, row, column, rowSpan, columnSpan);
    }
};

QMessageBox::StandardButton showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    ProgramMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    const int result = box.exec();
    return box.clickedButton() ? box.standardButton(box.clickedButton()) : QMessageBox::StandardButton(result);
}

MsgBox::Answer answerOf(QMessageBox::StandardButton button)
{
    return button == QMessageBox::Yes ? MsgBox::Yes : button == QMessageBox::No ? MsgBox::No : MsgBox::Cancel;
}

class QtMsgBox : public MsgBox {
public:
    void information(QWidget *parent, const QString &text) override
    {
        showBox(parent, QMessageBox::Information, kInfoTitle, text, QMessageBox::Ok, QMessageBox::Ok);
    }
    Answer question(QWidget *parent, const QString &text) override
    {
        return questionTitled(parent, text, kQuestionTitle);
    }
    Answer questionTitled(QWidget *parent, const QString &text, const QString &title) override
    {
        return answerOf(showBox(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Yes));
    }
    Answer questionWithIcon(QWidget *parent, const QString &text, Icon icon) override
    {
        return answerOf(showBox(parent, icon == Icon::Information ? QMessageBox::Information : QMessageBox::Question,
                                kQuestionTitle, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes));
    }
    Answer questionWithCancel(QWidget *parent, const QString &text) override
    {
        return answerOf(showBox(parent, QMessageBox::Question, kQuestionTitle, text,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes));
    }
    void error(QWidget *parent, const QString &text) override
    {
        showBox(parent, QMessageBox::Critical, kInfoTitle, text, QMessageBox::Ok, QMessageBox::Ok);
    }
};

MsgBox *g_installed = nullptr;

} // namespace

MsgBox::Answer MsgBox::questionTitled(QWidget *parent, const QString &text, const QString &)
{
    return question(parent, text);
}

MsgBox &MsgBox::current()
{
    static QtMsgBox qtBox;
    return g_installed ? *g_installed : qtBox;
}

MsgBox *MsgBox::install(MsgBox *box)
{
    MsgBox *before = g_installed;
    g_installed = box;
    return before;
}

namespace msg {

void noRight(QWidget *parent, const QString &function)
{
    info(parent, QStringLiteral("您没有权限进行") + function);
}

QString exceptionText(const std::exception &e)
{
    const QString text = QString::fromUtf8(e.what());
    return text.isEmpty() ? QStringLiteral("发生了未知错误") : text;
}

} // namespace msg

} // namespace jxc
