/*
 * Works out the data folder and the folder of the shipped files from the overrides, the
 * environment and the executable's location, and builds file paths on them. Only the two override
 * strings are kept between calls, so a path handed out earlier does not follow a later override.
 * The permission helpers at the end let InstallSettings keep jxc.ini private while it reads and
 * writes it.
 */
#include "core/appPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jxc {

namespace {
QString &overrideDir()
{
    static QString dir;
    return dir;
}

QString &overrideExecutableDir()
{
    static QString dir;
    return dir;
}

QString executableDir()
{
    if (!overrideExecutableDir().isEmpty())
        return overrideExecutableDir();
    // applicationDirPath() needs an application object; without one the result is empty, and the
    // callers test for that before they append to it.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QString();
}

// The shipped files lie beside the executable (a build, a portable copy).
bool shippedBeside(const QString &exeDir)
{
    return !exeDir.isEmpty() && QFileInfo(exeDir + QStringLiteral("/report")).isDir();
}

// A relative folder is taken from the current one. Cleaning works on the text alone:
// /usr/bin/../share/jxc becomes /usr/share/jxc, whether or not it exists.
QString cleanAbsolute(const QString &dir)
{
    return QDir::cleanPath(QDir(dir).absolutePath());
}
} // namespace

QString AppPaths::programDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    const QString env = qEnvironmentVariable("JXC_HOME");
    if (!env.isEmpty())
        return cleanAbsolute(env);
    const QString exeDir = executableDir();
    if (exeDir.isEmpty())
        return QDir::currentPath();
    if (shippedBeside(exeDir))
        return exeDir;
    // Installed: the user's own folder, never the prefix.
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return user.isEmpty() ? QDir::homePath() + QStringLiteral("/.jxc") : cleanAbsolute(user);
}

void AppPaths::setProgramDir(const QString &dir)
{
    // An empty value is stored as it is: cleanAbsolute() would turn it into the current folder and
    // so set an override instead of lifting it.
    overrideDir() = dir.isEmpty() ? QString() : cleanAbsolute(dir);
}

QString AppPaths::path(const QString &relative)
{
    return programDir() + QLatin1Char('/') + relative;
}

QString AppPaths::shippedDir()
{
    const QString exeDir = executableDir();
    if (shippedBeside(exeDir))
        return exeDir;
    if (!exeDir.isEmpty()) {
        const QString share = cleanAbsolute(exeDir + QStringLiteral("/../share/jxc"));
        if (QFileInfo(share).isDir())
            return share;
    }
    const QString env = qEnvironmentVariable("JXC_RESOURCES_DIR");
    if (!env.isEmpty())
        return cleanAbsolute(env);
    // The last resort is the executable's folder even without report/ in it, so the result need
    // not hold the shipped files.
    return exeDir.isEmpty() ? programDir() : exeDir;
}

void AppPaths::setExecutableDir(const QString &dir)
{
    overrideExecutableDir() = dir.isEmpty() ? QString() : cleanAbsolute(dir);
}

QString AppPaths::shippedPath(const QString &relative)
{
    return shippedDir() + QLatin1Char('/') + relative;
}

QString AppPaths::resourcePath(const QString &relative)
{
    const QString own = path(relative);
    if (QFileInfo::exists(own))
        return own;
    return shippedPath(relative);
}

QString AppPaths::helperProgram(const QString &name)
{
    QStringList candidates;
    const QString exeDir = executableDir();
    if (!exeDir.isEmpty())
        candidates << exeDir + QLatin1Char('/') + name
                   << exeDir + QStringLiteral("/../libexec/jxc/") + name;
    candidates << shippedPath(name);
    for (const QString &c : std::as_const(candidates)) {
        // A folder can carry the execute permission too, hence isFile(); the first match wins.
        const QFileInfo fi(c);
        if (fi.isFile() && fi.isExecutable())
            return QDir::cleanPath(fi.absoluteFilePath());
    }
    return QString();
}

bool makePrivateDir(const QString &dir)
{
    if (!QDir().mkpath(dir))
        return false;
    ::chmod(QFile::encodeName(dir).constData(), S_IRWXU);
    return true;
}

void makePrivateFile(const QString &file)
{
    ::chmod(QFile::encodeName(file).constData(), S_IRUSR | S_IWUSR);
}

void createPrivateFile(const QString &file)
{
    // O_EXCL makes the open fail when the name exists, so a file with content is left as it is.
    // The mode is given at creation, so a new file never starts out wider.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        ::fchmod(fd, S_IRUSR | S_IWUSR); // whatever the umask took away
        ::close(fd);
    }
}

InstallSettings InstallSettings::load()
{
    const QString file = AppPaths::path(QStringLiteral("jxc.ini"));
    InstallSettings s;
    if (!QFileInfo::exists(file)) {
        s.save();
        return s;
    }
    makePrivateFile(file); // it holds the database key
    QSettings ini(file, QSettings::IniFormat);
    s.dbPassword = ini.value(QStringLiteral("database/password")).toString();
    s.helpUrl = ini.value(QStringLiteral("help/helpUrl")).toString();
    return s;
}

void InstallSettings::save() const
{
    // The folder comes first, since the file cannot be created in a missing one.
    makePrivateDir(AppPaths::programDir());
    const QString file = AppPaths::path(QStringLiteral("jxc.ini"));
    // Made private before the key is written into it; the settings writer
    // keeps the permissions of the file it replaces.
    createPrivateFile(file);
    makePrivateFile(file);
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(QStringLiteral("database/password"), dbPassword);
    ini.setValue(QStringLiteral("help/helpUrl"), helpUrl);
    // Writes the values now instead of when ini is destroyed, so the call below narrows the file
    // as written.
    ini.sync();
    makePrivateFile(file);
}

} // namespace jxc
