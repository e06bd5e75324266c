#include "core/singleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace jxc {

SingleInstance::SingleInstance() : m_lock(std::make_unique<QLockFile>(lockPath()))
{
    // Never stale by age: only a lock whose process is gone is taken over.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath()
{
    // The runtime folder is the user's alone (mode 0700), made so when it is missing.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/qokelvo.lock");
}

SingleInstance::Result SingleInstance::tryLock()
{
    if (m_lock->tryLock(0))
        return Locked;
    if (m_lock->error() == QLockFile::LockFailedError)
        return OtherCopy;
    m_error = QStringLiteral("无法建立程序锁文件：%1").arg(QDir::toNativeSeparators(lockPath()));
    return Failed;
}

} // namespace jxc
