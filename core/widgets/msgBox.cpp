#include "core/widgets/msgBox.h"

#include <QMessageBox>

namespace jxc {

namespace {

const QString kInfoTitle = QStringLiteral("系统提示");
const QString kQuestionTitle = QStringLiteral("信息提醒");

class QtMsgBox : public MsgBox {
public:
    void information(QWidget *parent, const QString &text) override
    {
        QMessageBox::information(parent, kInfoTitle, text);
    }
    Answer question(QWidget *parent, const QString &text) override
    {
        return questionTitled(parent, text, kQuestionTitle);
    }
    Answer questionTitled(QWidget *parent, const QString &text, const QString &title) override
    {
        const auto button = QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                                  QMessageBox::Yes);
        return button == QMessageBox::Yes ? Yes : button == QMessageBox::No ? No : Cancel;
    }
    Answer questionWithCancel(QWidget *parent, const QString &text) override
    {
        const auto button = QMessageBox::question(parent, kQuestionTitle, text,
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                  QMessageBox::Yes);
        return button == QMessageBox::Yes ? Yes : button == QMessageBox::No ? No : Cancel;
    }
    void error(QWidget *parent, const QString &text) override
    {
        QMessageBox::critical(parent, kInfoTitle, text);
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
