#pragma once
// Shared test fixtures: every test works in its own temporary program folder.
#include "core/dataModule.h"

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

// Puts the catalogue and the built-in account set, as the program creates them on
// first start with `dbPassword`, into the data folder of `dir`. They are built once
// per test executable and copied for each folder, which is much quicker than
// building every set afresh. With JXC_TEST_FRESH_SETS set nothing is copied.
void copyBuiltInFiles(const TempProgramDir &dir, const QString &dbPassword = QString());

// A fresh program folder with the built-in account set open.
struct AccountSet {
    TempProgramDir dir;
    // Copied before the data module opens them, so it finds them in place.
    struct Files {
        explicit Files(const TempProgramDir &d) { copyBuiltInFiles(d); }
    } files{dir};
    TF_DataModule dm;
    Database &db() { return dm.ADOConn(); }
    QString value(const QString &sql, const Params &params = {}) { return dm.getSqlValue(sql, params); }
    bool has(const QString &table, const QString &column)
    {
        return db().columnNames(table).contains(column, Qt::CaseInsensitive);
    }
};

// The built-in role 系统管理员 of every new account set: every right. Approvals
// written by tests run under it unless a test is about a missing right.
inline const QString kAdminRole = QStringLiteral("100001");

// A file of the source tree (tests/fixtures/...).
QString sourceFile(const QString &relative);

// Where a test keeps a picture or other file for people to look at: the folder
// named by JXC_TEST_ARTIFACTS when set, else the test's program folder.
QString artifactFile(const TempProgramDir &dir, const QString &name);

} // namespace jxc::test
