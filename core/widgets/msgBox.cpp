#include "core/widgets/msgBox.h"

#include <QGridLayout>
#include <QMessageBox>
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
        if (auto *grid = qobject_cast<QGridLayout *>(layout()))
            grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // gives the box its final size
        if (QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr; owner && owner->isVisible())
            move(owner->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2)
                 + (pos() - frameGeometry().topLeft()));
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
