#include "core/singleInstance.h"

#include <QDir>

namespace jxc {

SingleInstance::SingleInstance() : m_lock(std::make_unique<QLockFile>(lockPath()))
{
    // Never stale by age: only a lock whose process is gone is taken over.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath()
{
    return QDir::tempPath() + QStringLiteral("/qokelvo.lock");
}

bool SingleInstance::tryLock()
{
    return m_lock->tryLock(0);
}

} // namespace jxc
