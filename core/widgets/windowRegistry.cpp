/*
 * Maps class names to factories and opens the windows they make. An open request goes to the host
 * first; if that declines, a matching dialog kept under the calling window is reused, or a factory
 * creates one, and it runs modally. An argument for the window waits in a table shared by the
 * whole process, keyed by class name, until the modal call returns.
 */
#include "core/widgets/windowRegistry.h"

#include "core/menuRights.h"
#include "core/widgets/msgBox.h"

#include <QDialog>

namespace jxc {

WindowRegistry &WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(const QString &windowClass, Factory factory)
{
    m_factories.insert(windowClass, std::move(factory));
}

void WindowRegistry::remove(const QString &windowClass)
{
    m_factories.remove(windowClass);
}

bool WindowRegistry::contains(const QString &windowClass) const
{
    return m_factories.contains(windowClass);
}

QStringList WindowRegistry::classes() const
{
    QStringList out = m_factories.keys();
    // QHash gives its keys in no fixed order, so the list is sorted to be the same on each call.
    out.sort();
    return out;
}

QDialog *WindowRegistry::create(const QString &windowClass, QWidget *parent) const
{
    const auto it = m_factories.constFind(windowClass);
    return it == m_factories.constEnd() ? nullptr : (*it)(parent);
}

namespace {

QHash<QString, QVariant> &windowArguments()
{
    static QHash<QString, QVariant> arguments;
    return arguments;
}

} // namespace

void openProgramWindow(QWidget *from, const QString &windowClass, const QVariant &argument)
{
    // A window of the same class opened from inside this one gets its own argument;
    // this one's comes back when it closes.
    struct Restore {
        QString cls;
        QVariant before;
        // Runs on an exception too. With no earlier argument this stores an invalid QVariant,
        // which programWindowArgument() returns just as it would for a missing entry.
        ~Restore() { windowArguments().insert(cls, before); }
    } restore{windowClass, windowArguments().value(windowClass)};
    windowArguments().insert(windowClass, argument);
    openProgramWindow(from, windowClass);
}

QVariant programWindowArgument(const QString &windowClass)
{
    return windowArguments().value(windowClass);
}

void openProgramWindow(QWidget *from, const QString &windowClass)
{
    const WindowRegistry &registry = WindowRegistry::instance();
    if (registry.host() && registry.host()(from, windowClass))
        return;
    static const char *const kClassProperty = "jxcWindowClass";
    QDialog *window = nullptr;
    // The property set after creation marks which class a child was made for; only direct children
    // count, so a dialog nested deeper is not reused.
    for (QDialog *child : from->findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->property(kClassProperty).toString() == windowClass)
            window = child;
    if (!window) {
        // Tested apart from create(), so that an unknown class gets the message while a factory
        // returning nullptr ends quietly.
        if (!registry.contains(windowClass)) {
            msg::info(from, notProvidedMessage());
            return;
        }
        window = registry.create(windowClass, from);
        if (!window)
            return;
        window->setProperty(kClassProperty, windowClass);
    }
    // Blocks until the window closes, which is what keeps the argument in the table while the
    // window is shown.
    window->exec();
}

} // namespace jxc
