/*
 * Keeps one process-wide table of window factories by class name; create() looks a name up and
 * calls its factory with the parent, or returns nullptr for an unknown name.
 */
#include "core/windowRegistry.h"

#include <QDialog>

namespace jxc {

WindowRegistry &WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(const QString &windowClass, Factory factory)
{
    // A second registration under the same name replaces the first.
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

QDialog *WindowRegistry::create(const QString &windowClass, QWidget *parent) const
{
    const auto it = m_factories.constFind(windowClass);
    return it == m_factories.constEnd() ? nullptr : (*it)(parent);
}

} // namespace jxc
