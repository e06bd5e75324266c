#include "tests/support/testSupport.h"

#include "core/appPaths.h"

#include <QDir>

namespace jxc::test {

TempProgramDir::TempProgramDir()
{
    AppPaths::setProgramDir(m_dir.path());
}

TempProgramDir::~TempProgramDir()
{
    AppPaths::setProgramDir(QString());
}

QString sourceFile(const QString &relative)
{
    QString root = qEnvironmentVariable("JXC_SOURCE_DIR");
    if (root.isEmpty())
        root = QStringLiteral(JXC_SOURCE_ROOT);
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
