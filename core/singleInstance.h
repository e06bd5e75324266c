#pragma once
// One copy of the program at a time for each user: a lock file named "qokelvo" in the user's
// own runtime folder ($XDG_RUNTIME_DIR, else a private folder of the user in the temporary
// folder), so that the copies of other users on the machine never stand in its way. A lock
// left by a copy that died is stale and taken over.
#include <QLockFile>
#include <QString>
#include <memory>

namespace jxc {

class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    enum Result { Locked, OtherCopy, Failed };
    // Locked when this process now holds the lock; OtherCopy when another live copy of this
    // user does; Failed when the lock file cannot be made (error() says why).
    Result tryLock();
    QString error() const { return m_error; }
    static QString lockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_error;
};

} // namespace jxc
