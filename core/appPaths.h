#pragma once
// Where the program keeps its files, and the installation settings in jxc.ini.
//
// Two folders, kept apart:
//  - the shipped files (report/, 模板文件/, skinfiles/, readme.htm) are read from
//    where they were installed: beside the executable in a build or a portable
//    copy, else the share folder next to the executable's bin folder
//    (<prefix>/share/jxc for <prefix>/bin/jxc);
//  - the data folder holds what the program writes (jxc.ini, data/, picture/,
//    backups, notes, templates saved from the report designer): $JXC_HOME when
//    set, else the executable's folder when the shipped files lie beside it,
//    else the user's data folder (~/.local/share/jxc). An installed program
//    never writes under its prefix.
#include <QString>

namespace jxc {

class AppPaths {
public:
    // The data folder (see above). No trailing slash.
    static QString programDir();
    // Overrides the data folder (tests); an empty value restores the default.
    static void setProgramDir(const QString &dir);
    // programDir() + "/" + relative, with "/" separators.
    static QString path(const QString &relative);
    static QString dataDir() { return path(QStringLiteral("data")); }

    // The folder of the shipped files: beside the executable when report/ lies
    // there, else ../share/jxc from the executable's folder when that exists,
    // else $JXC_RESOURCES_DIR (tests run from the build tree). No trailing slash.
    static QString shippedDir();
    // The executable's folder that shippedDir() starts from; `dir` replaces it
    // (tests of an installed tree), an empty value restores the default.
    static void setExecutableDir(const QString &dir);
    // A shipped file: shippedDir() + "/" + relative.
    static QString shippedPath(const QString &relative);
    // A shipped file as the program reads it: the data folder's copy when one
    // exists (a template saved from the report designer wins over the shipped
    // one), else the shipped file.
    static QString resourcePath(const QString &relative);
    // A helper program that ships with the program: beside the executable, else
    // in ../libexec/jxc from its folder (installed), else in shippedDir();
    // empty when none of them is an executable file.
    static QString helperProgram(const QString &name);
};

// What the program keeps (the data folder, account sets, backups, notes, pictures, jxc.ini)
// is its user's alone, whatever the umask: its folders are owner-only (0700), its files
// readable and writable by the owner only (0600).
// Creates `dir` with its missing parents and makes `dir` owner-only (an existing one too).
// False when it cannot be made.
bool makePrivateDir(const QString &dir);
// Makes an existing file readable and writable by its owner only.
void makePrivateFile(const QString &file);
// Creates `file` empty and owner-only when it does not exist, for a writer that keeps the
// permissions of the file it opens (the database engine: its journals follow the file).
void createPrivateFile(const QString &file);

// Installation settings, kept in jxc.ini in the data folder (INI format).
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
