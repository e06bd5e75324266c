// The program installed: where it finds the files it ships and where it keeps
// what it writes (a build, an installed tree, $JXC_HOME, a template saved from
// the report designer), the README's install command stripping the programs,
// and the Debian package as CI builds it: its files, its dependencies and
// desktop entry, its copyright file, changelog, description and manual page
// (and lintian's verdict where lintian is installed), the installed program
// starting with a fresh home, and every shipped print template and the help
// page loading from the install.
#include "core/appPaths.h"
#include "core/report/report.h"
#include "tests/support/testSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace jxc;

namespace {

QString sourceDir()
{
    return qEnvironmentVariable("JXC_SOURCE_DIR");
}

// The print templates the program ships, by file name.
QStringList shippedTemplates()
{
    return QDir(sourceDir() + QStringLiteral("/resources/report")).entryList({QStringLiteral("*.fr3")}, QDir::Files);
}

void touch(const QString &file, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Every file under `root`, relative to it.
QStringList filesUnder(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Runs a tool; its output, or a failed check with its error output.
QByteArray run(const QString &program, const QStringList &args, const QString &workDir = QString(),
               int *exitCode = nullptr)
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    else if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning().noquote() << program << args.join(QLatin1Char(' ')) << "failed:" << p.readAllStandardError()
                             << p.readAllStandardOutput();
    return p.readAllStandardOutput();
}

struct Paths {
    ~Paths()
    {
        AppPaths::setExecutableDir(QString());
        AppPaths::setProgramDir(QString());
        qunsetenv("JXC_HOME");
    }
};

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("JXC_HOME");
        QVERIFY(!shippedTemplates().isEmpty());
    }

    // Where the shipped files are read from and where the program writes, by layout.
    void folders_data()
    {
        QTest::addColumn<QString>("executable"); // the executable's folder under the root
        QTest::addColumn<QString>("shipped");    // where report/ lies under the root
        QTest::addColumn<bool>("jxcHome");
        QTest::addColumn<QString>("data"); // "root:FOLDER", "user" or "home"
        QTest::newRow("build") << "bin" << "bin" << false << "root:bin";
        QTest::newRow("build, JXC_HOME") << "bin" << "bin" << true << "home";
        QTest::newRow("installed") << "usr/bin" << "usr/share/jxc" << false << "user";
        QTest::newRow("installed, JXC_HOME") << "usr/bin" << "usr/share/jxc" << true << "home";
        QTest::newRow("installed under /opt") << "opt/jxc/bin" << "opt/jxc/share/jxc" << false << "user";
    }
    void folders()
    {
        QFETCH(QString, executable);
        QFETCH(QString, shipped);
        QFETCH(bool, jxcHome);
        QFETCH(QString, data);
        QTemporaryDir root, home;
        Paths restore;
        touch(root.filePath(shipped + QStringLiteral("/report/cgjh.fr3")));
        touch(root.filePath(shipped + QStringLiteral("/readme.htm")));
        QDir().mkpath(root.filePath(executable));
        AppPaths::setExecutableDir(root.filePath(executable));
        if (jxcHome)
            qputenv("JXC_HOME", home.path().toUtf8());

        QCOMPARE(AppPaths::shippedDir(), QDir::cleanPath(root.filePath(shipped)));
        QString expected;
        if (data == QLatin1String("home"))
            expected = QDir::cleanPath(home.path());
        else if (data == QLatin1String("user"))
            expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        else
            expected = QDir::cleanPath(root.filePath(data.mid(5)));
        QCOMPARE(AppPaths::programDir(), expected);
        if (data != QLatin1String("root:bin"))
            QVERIFY(!AppPaths::programDir().startsWith(QDir::cleanPath(root.path())));
        QCOMPARE(AppPaths::resourcePath(QStringLiteral("readme.htm")),
                 QDir::cleanPath(root.filePath(shipped + QStringLiteral("/readme.htm"))));
        QCOMPARE(Report::templatePath(QStringLiteral("cgjh.fr3")),
                 QDir::cleanPath(root.filePath(shipped + QStringLiteral("/report/cgjh.fr3"))));
    }

    // A template saved from the report designer lies in the data folder and wins
    // over the shipped one; deleting it brings the shipped one back.
    void savedTemplateWinsOverTheShippedOne()
    {
        QTemporaryDir root;
        Paths restore;
        touch(root.filePath(QStringLiteral("usr/share/jxc/report/spxs.fr3")));
        AppPaths::setExecutableDir(root.filePath(QStringLiteral("usr/bin")));
        test::TempProgramDir data;
        const QString shipped = root.filePath(QStringLiteral("usr/share/jxc/report/spxs.fr3"));
        QCOMPARE(Report::templatePath(QStringLiteral("spxs.fr3")), QDir::cleanPath(shipped));
        const QString saved = data.file(QStringLiteral("report/spxs.fr3"));
        touch(saved);
        QCOMPARE(Report::templatePath(QStringLiteral("spxs.fr3")), saved);
        QVERIFY(QFile::remove(saved));
        QCOMPARE(Report::templatePath(QStringLiteral("spxs.fr3")), QDir::cleanPath(shipped));
    }

    // The package holds the program, its helper, the shipped files, the desktop
    // entry and the icon, under /usr.
    void packageHoldsTheProgram()
    {
        const QString root = installedRoot();
        QVERIFY(!root.isEmpty());
        const QStringList files = filesUnder(root);
        for (const char *f : {"usr/bin/jxc", "usr/libexec/jxc/jxc-xlsread", "usr/share/jxc/readme.htm",
                              "usr/share/applications/jxc.desktop", "usr/share/icons/hicolor/scalable/apps/jxc.svg",
                              "usr/share/jxc/模板文件/商品信息模板.xls", "usr/share/doc/jxc/copyright",
                              "usr/share/doc/jxc/changelog.gz", "usr/share/man/man1/jxc.1.gz"})
            QVERIFY2(files.contains(QString::fromUtf8(f)), f);
        for (const QString &t : shippedTemplates())
            QVERIFY2(files.contains(QStringLiteral("usr/share/jxc/report/") + t), qPrintable(t));
        QCOMPARE(QDir(root + QStringLiteral("/usr/share/jxc/模板文件")).entryList(QDir::Files).size(), 7);
        for (const QString &f : files)
            QVERIFY2(f.startsWith(QLatin1String("usr/")), qPrintable(f));
        QVERIFY(QFileInfo(root + QStringLiteral("/usr/bin/jxc")).isExecutable());
    }

    // Its dependencies are the Debian packages of the libraries it links, and the Chinese font.
    void packageDependsOnDebianPackages()
    {
        QVERIFY(!installedRoot().isEmpty());
        const QString depends =
            QString::fromUtf8(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")}));
        for (const char *p : {"libqt6widgets6", "libqt6printsupport6", "libsqlcipher", "libfreexl", "libgsf-1",
                              "fonts-noto-cjk"})
            QVERIFY2(depends.contains(QLatin1String(p)), qPrintable(depends));
    }

    // Debian's documentation of the package: a machine-readable copyright file, a
    // changelog whose latest entry is this version, an extended description, a
    // maintainer with a mail host, xdg-utils recommended and a manual page that
    // names the folders; lintian, where installed, finds no error.
    void packageDocumentsItself()
    {
        const QString root = installedRoot();
        QVERIFY(!root.isEmpty());
        const QString doc = root + QStringLiteral("/usr/share/doc/jxc/");
        QFile copyright(doc + QStringLiteral("copyright"));
        QVERIFY(copyright.open(QIODevice::ReadOnly));
        const QByteArray c = copyright.readAll();
        QVERIFY(c.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
        QVERIFY(c.contains("\nFiles: *\n") && c.contains("\nCopyright: ") && c.contains("\nLicense: "));

        const QString version = QString::fromUtf8(
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Version")})).trimmed();
        QVERIFY(!version.isEmpty());
        const QByteArray changelog = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), doc + QStringLiteral("changelog.gz")});
        QVERIFY2(changelog.startsWith(QStringLiteral("jxc (%1) ").arg(version).toUtf8()), changelog.left(80).constData());

        const QString description = QString::fromUtf8(
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Description")}));
        QVERIFY2(description.trimmed().split(QLatin1Char('\n')).size() >= 3, qPrintable(description));
        const QString maintainer = QString::fromUtf8(
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Maintainer")})).trimmed();
        static const QRegularExpression mail(QStringLiteral(R"(^[^<>]+ <[^@<>\s]+@[a-z0-9-]+(\.[a-z0-9-]+)+>$)"));
        QVERIFY2(mail.match(maintainer).hasMatch(), qPrintable(maintainer));
        QVERIFY(!maintainer.contains(QStringLiteral("localhost")));
        const QString recommends = QString::fromUtf8(
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Recommends")}));
        QVERIFY2(recommends.contains(QStringLiteral("xdg-utils")), qPrintable(recommends));

        const QString man = QString::fromUtf8(
            run(QStringLiteral("gzip"), {QStringLiteral("-dc"), root + QStringLiteral("/usr/share/man/man1/jxc.1.gz")}));
        QVERIFY(man.startsWith(QStringLiteral(".TH JXC 1 ")));
        for (const char *named : {"JXC_HOME", "~/.local/share/jxc", "/usr/share/jxc", "xdg\\-utils"})
            QVERIFY2(man.contains(QLatin1String(named)), named);
        // Every folder it names among the shipped files is in the package.
        const QString shipped = man.section(QStringLiteral(".I /usr/share/jxc/"), 1).section(QStringLiteral(".TP"), 0, 0);
        static const QRegularExpression folder(QStringLiteral(R"(\.RI \( (\S+)/ \))"));
        int folders = 0;
        for (auto it = folder.globalMatch(shipped); it.hasNext(); ++folders) {
            const QString name = it.next().captured(1);
            QVERIFY2(QFileInfo(root + QStringLiteral("/usr/share/jxc/") + name).isDir(), qPrintable(name));
        }
        QVERIFY(folders >= 2);

        if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
            QSKIP("lintian is not installed");
        int code = 0;
        const QString verdict = QString::fromUtf8(run(QStringLiteral("lintian"), {m_deb}, QString(), &code));
        const QStringList errors = verdict.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^E: ")));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    }

    // The install command the README gives, run on this build into another prefix,
    // installs the programs without their debugging symbols.
    void readmesInstallStrips()
    {
        QFile readme(sourceDir() + QStringLiteral("/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        QStringList args;
        for (const QString &line : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n')))
            if (line.trimmed().startsWith(QLatin1String("cmake --install build "))) {
                args = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
                break;
            }
        QVERIFY(!args.isEmpty());
        QTemporaryDir prefix;
        for (int i = 0; i < args.size(); ++i) {
            if (args.at(i) == QLatin1String("build"))
                args[i] = QStringLiteral(JXC_BUILD_DIR);
            else if (args.at(i) == QLatin1String("--prefix") && i + 1 < args.size())
                args[++i] = prefix.path();
        }
        int code = 0;
        const QByteArray log = run(QStringLiteral(JXC_CMAKE_COMMAND), args, QString(), &code);
        QVERIFY2(code == 0, log.constData());
        for (const char *program : {"bin/jxc", "libexec/jxc/jxc-xlsread"}) {
            const QString installed = prefix.filePath(QLatin1String(program));
            QVERIFY2(QFileInfo(installed).isExecutable(), program);
            const QString sections = QString::fromUtf8(run(QStringLiteral("readelf"), {QStringLiteral("-S"), installed}));
            QVERIFY2(sections.contains(QStringLiteral(".text")), program);
            QVERIFY2(!sections.contains(QStringLiteral(".debug_")) && !sections.contains(QStringLiteral(".symtab")),
                     program);
        }
    }

    void desktopEntryIsValid()
    {
        const QString root = installedRoot();
        QVERIFY(!root.isEmpty());
        const QString entry = root + QStringLiteral("/usr/share/applications/jxc.desktop");
        int code = 0;
        const QByteArray out = run(QStringLiteral("desktop-file-validate"), {entry}, QString(), &code);
        QVERIFY2(code == 0, out.constData());
        QSettings ini(entry, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(ini.value(QStringLiteral("Exec")).toString(), QStringLiteral("jxc"));
        QCOMPARE(ini.value(QStringLiteral("Icon")).toString(), QStringLiteral("jxc"));
        QVERIFY(ini.value(QStringLiteral("Categories")).toString().split(QLatin1Char(';')).contains(QStringLiteral("Office")));
        QVERIFY(ini.value(QStringLiteral("Name")).toString().contains(QStringLiteral("管理")));
    }

    // Started from the install with a fresh home, the program keeps its files in
    // the user's data folder (or $JXC_HOME) and writes nothing under the install.
    void installedProgramWritesIntoTheUsersFolder_data()
    {
        QTest::addColumn<bool>("jxcHome");
        QTest::newRow("user's data folder") << false;
        QTest::newRow("JXC_HOME") << true;
    }
    void installedProgramWritesIntoTheUsersFolder()
    {
        QFETCH(bool, jxcHome);
        const QString root = installedRoot();
        QVERIFY(!root.isEmpty());
        const QStringList before = filesUnder(root);
        QTemporaryDir home, tmp, jxcHomeDir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"JXC_HOME", "JXC_RESOURCES_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("TMPDIR"), tmp.path()); // its own single-copy lock
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("JXC_LOADING_STEP_MS"), QStringLiteral("10"));
        env.insert(QStringLiteral("JXC_QUIT_AFTER_START"), QStringLiteral("1"));
        if (jxcHome)
            env.insert(QStringLiteral("JXC_HOME"), jxcHomeDir.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home.path());
        p.start(root + QStringLiteral("/usr/bin/jxc"), {});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());

        const QString data = jxcHome ? jxcHomeDir.path() : home.filePath(QStringLiteral(".local/share/jxc"));
        for (const char *f : {"jxc.ini", "data/codeinfo.dll", "data/jxc.mdb"})
            QVERIFY2(QFile::exists(data + QLatin1Char('/') + QLatin1String(f)), f);
        QCOMPARE(filesUnder(root), before);
        if (jxcHome)
            QVERIFY(!QFile::exists(home.filePath(QStringLiteral(".local/share/jxc/jxc.ini"))));
    }

    // Every shipped print template loads from the install, found the way the
    // installed program finds it; so do the help page, the import templates and
    // the workbook reader.
    void shippedFilesLoadFromTheInstall()
    {
        const QString root = installedRoot();
        QVERIFY(!root.isEmpty());
        Paths restore;
        AppPaths::setExecutableDir(root + QStringLiteral("/usr/bin"));
        test::TempProgramDir data;
        const QString share = QDir::cleanPath(root + QStringLiteral("/usr/share/jxc"));
        QCOMPARE(AppPaths::shippedDir(), share);
        for (const QString &t : shippedTemplates()) {
            const QString path = Report::templatePath(t);
            QCOMPARE(path, share + QStringLiteral("/report/") + t);
            Report r;
            QVERIFY2(r.loadFromFile(path), qPrintable(r.loadError()));
        }
        QFile help(AppPaths::resourcePath(QStringLiteral("readme.htm")));
        QVERIFY(help.open(QIODevice::ReadOnly));
        // Its part on the program's files names the folders of a Linux install.
        const QString page = QString::fromUtf8(help.readAll());
        for (const char *folder : {"share/jxc", "~/.local/share/jxc", "JXC_HOME"})
            QVERIFY2(page.contains(QLatin1String(folder)), folder);
        QVERIFY(QFile::exists(AppPaths::resourcePath(QStringLiteral("模板文件/采购进货单模板.xls"))));
        QCOMPARE(AppPaths::helperProgram(QStringLiteral("jxc-xlsread")),
                 QDir::cleanPath(root + QStringLiteral("/usr/libexec/jxc/jxc-xlsread")));
    }

private:
    // The package built by cpack and unpacked into a temporary root, once.
    QString installedRoot()
    {
        if (m_root)
            return m_root->path();
        m_root = std::make_unique<QTemporaryDir>();
        m_out = std::make_unique<QTemporaryDir>();
        int code = 0;
        const QByteArray log = run(QStringLiteral(JXC_CPACK_COMMAND),
                                   {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                    QStringLiteral(JXC_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                                    m_out->path()},
                                   m_out->path(), &code);
        const QStringList debs = QDir(m_out->path()).entryList({QStringLiteral("jxc_*.deb")}, QDir::Files);
        if (code != 0 || debs.size() != 1) {
            qWarning().noquote() << log;
            return QString();
        }
        m_deb = m_out->filePath(debs.first());
        if (run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root->path()}, QString(), &code), code != 0)
            return QString();
        return m_root->path();
    }

    std::unique_ptr<QTemporaryDir> m_root, m_out;
    QString m_deb;
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
