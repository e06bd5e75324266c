#pragma once
// Every message box of the program goes through one small interface, so tests can put scripted
// answers in its place. Information and refusals show under "系统提示", yes/no questions under
// "信息提醒", errors with the database's own text.
//
// No exception may cross Qt's event loop: every handler runs inside guard(), which shows a
// DbError's (or any std::exception's) text in an error box and lets the program go on.
#include "core/Database.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

class QWidget;

namespace jxc {

class MsgBox {
public:
    enum Answer { Yes, No, Cancel };
    enum class Icon { Question, Information };

    virtual ~MsgBox() = default;
    // Title "系统提示", an information icon, one OK button.
    virtual void information(QWidget *parent, const QString &text) = 0;
    // Title "信息提醒", Yes and No buttons.
    virtual Answer question(QWidget *parent, const QString &text) = 0;
    // The same question under another icon (the exit question shows the information icon).
    // Boxes that do not show one answer as question() does.
    virtual Answer questionWithIcon(QWidget *parent, const QString &text, Icon) { return question(parent, text); }
    // Title "信息提醒", Yes, No and Cancel buttons (closing the box answers Cancel).
    // Boxes that do not show one answer as question() does.
    virtual Answer questionWithCancel(QWidget *parent, const QString &text) { return question(parent, text); }
    // The same question under another title (a few questions show under "系统提示").
    virtual Answer questionTitled(QWidget *parent, const QString &text, const QString &title);
    // Title "系统提示", an error icon: a failed action with the database's (or system's) text.
    virtual void error(QWidget *parent, const QString &text) = 0;

    // The box in use: the Qt message boxes unless a test put another one in place.
    static MsgBox &current();
    // Puts a box in place (nullptr: the Qt message boxes again); returns the one before.
    static MsgBox *install(MsgBox *box);
};

namespace msg {
inline void info(QWidget *parent, const QString &text) { MsgBox::current().information(parent, text); }
inline MsgBox::Answer ask(QWidget *parent, const QString &text) { return MsgBox::current().question(parent, text); }
inline MsgBox::Answer ask(QWidget *parent, const QString &text, MsgBox::Icon icon)
{
    return MsgBox::current().questionWithIcon(parent, text, icon);
}
inline MsgBox::Answer askWithCancel(QWidget *parent, const QString &text)
{
    return MsgBox::current().questionWithCancel(parent, text);
}
inline MsgBox::Answer ask(QWidget *parent, const QString &text, const QString &title)
{
    return MsgBox::current().questionTitled(parent, text, title);
}
inline void error(QWidget *parent, const QString &text) { MsgBox::current().error(parent, text); }
// The refusal of a missing right: "您没有权限进行" followed by the function's name.
void noRight(QWidget *parent, const QString &function);
// The text shown for an exception caught by guard().
QString exceptionText(const std::exception &e);
} // namespace msg

// Runs a handler; a DbError or other exception ends it, its text is shown as an error and the
// program goes on. Returns true when the handler finished.
template <class F>
bool guard(QWidget *parent, F &&handler)
{
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const DbError &e) {
        msg::error(parent, e.message());
    } catch (const std::exception &e) {
        msg::error(parent, msg::exceptionText(e));
    } catch (...) {
        msg::error(parent, QStringLiteral("发生了未知错误"));
    }
    return false;
}

// Connects a signal to a handler that runs guarded, with `context` as the parent of its error
// boxes and the lifetime of the connection. The handler may take the signal's arguments or none.
template <class Sender, class Signal, class Context, class F>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Context *context, F handler)
{
    return QObject::connect(sender, signal, context, [context, handler = std::move(handler)](auto &&...args) mutable {
        guard(context, [&] {
            if constexpr (std::is_invocable_v<F &, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    });
}

} // namespace jxc
