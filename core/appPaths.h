#pragma once
// Where the program keeps its files, and the installation settings in jxc.ini.
#include <QString>

namespace jxc {

class AppPaths {
public:
    // The program folder: $JXC_HOME when set, else the executable's folder. No trailing slash.
    static QString programDir();
    // Overrides the program folder (tests); an empty value restores the default.
    static void setProgramDir(const QString &dir);
    // programDir() + "/" + relative, with "/" separators.
    static QString path(const QString &relative);
    static QString dataDir() { return path(QStringLiteral("data")); }
    // Folder of the files that ship with the program (report/, 模板文件/, skinfiles/,
    // readme.htm): the program folder, unless $JXC_RESOURCES_DIR names the build's.
    static QString resourcePath(const QString &relative);
};

// Installation settings, kept in jxc.ini in the program folder (INI format).
class InstallSettings {
public:
    // Reads jxc.ini, writing it with the default values when it does not exist.
    static InstallSettings load();
    void save() const;

    // The key of every database file of the installation; empty means plain files.
    QString dbPassword;
    QString helpUrl;
};

} // namespace jxc
