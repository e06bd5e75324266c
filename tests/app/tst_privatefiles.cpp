// What the program writes is its user's alone, whatever the umask: the data folder and the
// folders it makes in it are owner-only, and jxc.ini, the account sets (and their journals),
// backups, the note and goods pictures are readable and writable by their owner only.
#include "core/appPaths.h"
#include "core/dataModule.h"
#include "core/system/backupLogic.h"
#include "core/system/ztglLogic.h"
#include "core/topbar/bqjlLogic.h"
#include "masterdata/goodsPicture.h"
#include "masterdata/goodsPictureLogic.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace jxc;

namespace {

// "name mode" of a file or folder, the mode in octal.
QString modeOf(const QString &name, const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return name + QStringLiteral(" missing");
    return name + QLatin1Char(' ') + QString::number(st.st_mode & 0777, 8);
}

} // namespace

class TstPrivateFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writtenFilesAreTheUsersAlone_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 000") << 0;
    }
    void writtenFilesAreTheUsersAlone()
    {
        QFETCH(int, mask);
        const mode_t before = ::umask(mode_t(mask));
        QTemporaryDir root;
        // A folder of the user's choice for backups, made by the user as the umask has it.
        const QString backups = root.filePath(QStringLiteral("bak"));
        QVERIFY(QDir().mkpath(backups));
        const QString home = root.filePath(QStringLiteral("home"));
        AppPaths::setProgramDir(home);
        QStringList modes;
        {
            InstallSettings::load();
            TF_DataModule dm;
            dm.connectZT();
            QString sn;
            QCOMPARE(createAccountSet(dm, QStringLiteral("分公司"), QString(), &sn), QString());
            const BackupResult b = backupAccountSet(dm.ADOConn(), backups, QStringLiteral("默认帐套"),
                                                    QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
            QCOMPARE(int(b.kind), int(BackupResult::Done));
            saveNote(noteFile(), {rtf::Run{QStringLiteral("便签"), {}}});
            const QString picture = root.filePath(QStringLiteral("cup.jpg"));
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::white);
            QVERIFY(image.save(picture, "JPEG"));
            QCOMPARE(int(saveGoodsPicture(QStringLiteral("10000001"), picture)), int(PictureSave::Written));
            // A write under way keeps its journal beside the set.
            Database &db = dm.ADOConn();
            db.exec(QStringLiteral("BEGIN"));
            db.exec(QStringLiteral("INSERT INTO jxc_dw(dw_sn, dw_name) VALUES('9001', '箱')"));
            modes << modeOf(QStringLiteral("journal"), journalOf(db.path()));
            db.exec(QStringLiteral("ROLLBACK"));

            modes << modeOf(QStringLiteral("data folder"), home) << modeOf(QStringLiteral("data/"), home + "/data")
                  << modeOf(QStringLiteral("jxc.ini"), home + "/jxc.ini")
                  << modeOf(QStringLiteral("catalogue"), TF_DataModule::catalogueFile())
                  << modeOf(QStringLiteral("built-in set"), TF_DataModule::accountSetFile(QStringLiteral("jxc.mdb")))
                  << modeOf(QStringLiteral("new set"), accountSetPath(QStringLiteral("jxc_") + sn + QStringLiteral(".mdb")))
                  << modeOf(QStringLiteral("backup"), b.file) << modeOf(QStringLiteral("note"), noteFile())
                  << modeOf(QStringLiteral("picture folder"), goodsPictureDir())
                  << modeOf(QStringLiteral("picture"), goodsPicturePath(QStringLiteral("10000001")));
        }
        AppPaths::setProgramDir(QString());
        ::umask(before);
        QCOMPARE(modes, (QStringList{"journal 600", "data folder 700", "data/ 700", "jxc.ini 600", "catalogue 600",
                                     "built-in set 600", "new set 600", "backup 600", "note 600",
                                     "picture folder 700", "picture 600"}));
    }
};

QTEST_MAIN(TstPrivateFiles)
#include "tst_privatefiles.moc"
