/*
 * Points the process-wide program folder at temporary directories and fills them with prebuilt
 * data files. A test's folder is set while its TempProgramDir lives, and copyBuiltInFiles then
 * copies from a cached set that builtInFolder makes by switching that same setting for a moment.
 * Because the setting is shared, two TempProgramDir objects should not overlap.
 */
#include "tests/support/testSupport.h"

#include "core/appPaths.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <memory>

namespace jxc::test {

TempProgramDir::TempProgramDir()
{
    AppPaths::setProgramDir(m_dir.path());
}

TempProgramDir::~TempProgramDir()
{
    // Runs before m_dir is destroyed, so the setting is dropped while the folder still exists.
    AppPaths::setProgramDir(QString());
}

namespace {

QString dataFile(const QString &programDir, const QString &name)
{
    return programDir + QStringLiteral("/data/") + name;
}

const QStringList &builtInFileNames()
{
    static const QStringList names{QStringLiteral("codeinfo.dll"), QStringLiteral("jxc.mdb")};
    return names;
}

// The folder holding the files built for `dbPassword`, built on first use.
QString builtInFolder(const QString &dbPassword)
{
    // Keyed by password; shared_ptr because QHash copies its values and QTemporaryDir cannot be
    // copied.
    static QHash<QString, std::shared_ptr<QTemporaryDir>> built;
    auto &folder = built[dbPassword];
    if (!folder) {
        folder = std::make_shared<QTemporaryDir>();
        // The build writes to the current program folder, so the caller's folder is put back
        // afterwards.
        const QString previous = AppPaths::programDir();
        AppPaths::setProgramDir(folder->path());
        TF_DataModule::ensureProgramFiles(dbPassword);
        AppPaths::setProgramDir(previous);
    }
    return folder->path();
}

} // namespace

void copyBuiltInFiles(const TempProgramDir &dir, const QString &dbPassword)
{
    // Set to compare: every folder then builds its own files, as the program does.
    if (qEnvironmentVariableIsSet("JXC_TEST_FRESH_SETS"))
        return;
    const QString from = builtInFolder(dbPassword);
    QDir().mkpath(dir.file(QStringLiteral("data")));
    for (const QString &name : builtInFileNames()) {
        const QString target = dataFile(dir.path(), name);
        // QFile::copy refuses to overwrite an existing file.
        QFile::remove(target);
        if (!QFile::copy(dataFile(from, name), target))
            qFatal("cannot copy the built-in %s", qPrintable(name));
        // The copy inherits the source's permissions, which may be read-only.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
}

QString sourceFile(const QString &relative)
{
    QString root = qEnvironmentVariable("JXC_SOURCE_DIR");
    if (root.isEmpty())
        root = QStringLiteral(JXC_SOURCE_ROOT);
    // cleanPath drops a trailing slash, so "/src/" and "a.txt" give "/src/a.txt".
    return QDir::cleanPath(root) + QLatin1Char('/') + relative;
}

QString artifactFile(const TempProgramDir &dir, const QString &name)
{
    const QString keep = qEnvironmentVariable("JXC_TEST_ARTIFACTS");
    if (keep.isEmpty())
        return dir.file(name);
    QDir().mkpath(keep);
    return QDir(keep).filePath(name);
}

} // namespace jxc::test
