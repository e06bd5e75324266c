#include "core/appPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace jxc {

namespace {
QString &overrideDir()
{
    static QString dir;
    return dir;
}
} // namespace

QString AppPaths::programDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    const QString env = qEnvironmentVariable("JXC_HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(QDir(env).absolutePath());
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void AppPaths::setProgramDir(const QString &dir)
{
    overrideDir() = dir.isEmpty() ? QString() : QDir::cleanPath(QDir(dir).absolutePath());
}

QString AppPaths::path(const QString &relative)
{
    return programDir() + QLatin1Char('/') + relative;
}

QString AppPaths::resourcePath(const QString &relative)
{
    const QString own = path(relative);
    if (QFileInfo::exists(own))
        return own;
    const QString env = qEnvironmentVariable("JXC_RESOURCES_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env) + QLatin1Char('/') + relative;
    return own;
}

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                             | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// jxc.ini holds the database key: readable and writable by its owner only.
void keepPrivate(const QString &file)
{
    if (QFileInfo::exists(file) && (QFile::permissions(file) & kOthers))
        QFile::setPermissions(file, kOwnerOnly);
}
} // namespace

InstallSettings InstallSettings::load()
{
    const QString file = AppPaths::path(QStringLiteral("jxc.ini"));
    InstallSettings s;
    if (!QFileInfo::exists(file)) {
        s.save();
        return s;
    }
    keepPrivate(file);
    QSettings ini(file, QSettings::IniFormat);
    s.dbPassword = ini.value(QStringLiteral("database/password")).toString();
    s.helpUrl = ini.value(QStringLiteral("help/helpUrl")).toString();
    return s;
}

void InstallSettings::save() const
{
    QDir().mkpath(AppPaths::programDir());
    const QString file = AppPaths::path(QStringLiteral("jxc.ini"));
    // Made private before the key is written into it; the settings writer
    // keeps the permissions of the file it replaces.
    if (!QFileInfo::exists(file)) {
        QFile create(file);
        create.open(QIODevice::WriteOnly, kOwnerOnly);
    }
    keepPrivate(file);
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(QStringLiteral("database/password"), dbPassword);
    ini.setValue(QStringLiteral("help/helpUrl"), helpUrl);
    ini.sync();
    keepPrivate(file);
}

} // namespace jxc
