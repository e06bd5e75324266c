#pragma once
// One copy of the program at a time: a lock file named "qokelvo" in the
// temporary folder. A lock left by a copy that died is stale and taken over.
#include <QLockFile>
#include <memory>

namespace jxc {

class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    // True when this process now holds the lock; false when another live copy does.
    bool tryLock();
    static QString lockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace jxc
