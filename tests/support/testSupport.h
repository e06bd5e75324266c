#pragma once
// Shared test fixtures: every test works in its own temporary program folder.
#include <QString>
#include <QTemporaryDir>

namespace jxc::test {

// A fresh program folder for one test; restores the default when it goes.
class TempProgramDir {
public:
    TempProgramDir();
    ~TempProgramDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.path() + QLatin1Char('/') + relative; }

private:
    QTemporaryDir m_dir;
};

// A file of the source tree (tests/fixtures/...).
QString sourceFile(const QString &relative);

} // namespace jxc::test
