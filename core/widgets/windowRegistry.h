#pragma once
// The windows the main window can open, by class name. Each subsystem registers
// its windows once at start; adding a window is one line:
//     registry.add(QStringLiteral("TF_Cgjh"), [&](QWidget *p) { return new TF_Cgjh(..., p); });
// Each subsystem's windows library keeps its lines in one registration function
// (registerCoreWindows in core/coreWindows.h is the model), called from app/main.cpp.
// A name without a factory is a window that does not exist yet: the main window
// says "该功能尚未提供" when it is asked for.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QDialog;
class QWidget;

namespace jxc {

class WindowRegistry {
public:
    using Factory = std::function<QDialog *(QWidget *parent)>;

    // The registry of the running program.
    static WindowRegistry &instance();

    void add(const QString &windowClass, Factory factory);
    void remove(const QString &windowClass);
    bool contains(const QString &windowClass) const;
    // Every registered class name, sorted.
    QStringList classes() const;
    // A new window of the class, or nullptr when the class is not registered.
    QDialog *create(const QString &windowClass, QWidget *parent) const;

    // Who shows a window opened from another window: returns true when it has
    // shown it (the main window does for the windows that belong to it).
    using Host = std::function<bool(QWidget *from, const QString &windowClass)>;
    void setHost(Host host) { m_host = std::move(host); }
    const Host &host() const { return m_host; }

private:
    QHash<QString, Factory> m_factories;
    Host m_host;
};

// Opens a window of the program from another window `from`: through the host
// when it takes the window (the main window: created on first use, kept, shown
// modally); otherwise a window of the registry created on first use, kept as a
// child of `from` and shown modally. A class not registered says "该功能尚未提供".
void openProgramWindow(QWidget *from, const QString &windowClass);
// The same, handing the window a typed argument (the goods or customer it works
// on, ...): the window reads it with programWindowArgument() of its class name,
// typically in FormActivate; it is there only while the window is being shown.
void openProgramWindow(QWidget *from, const QString &windowClass, const QVariant &argument);
QVariant programWindowArgument(const QString &windowClass);

} // namespace jxc
