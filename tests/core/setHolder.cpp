// Another copy of the program with an account set open, for the tests of sets in use: it
// connects the set the way the program does and keeps it until its input ends.
//
// setHolder <program folder> <key or ""> <set file name>
// Prints "ready" once the set is connected, or "error " and the text why not.
//
// setHolder --writing <file>
// A copy in the middle of writing a file under a temporary name (a backup's ".part"): the
// file is made and held as such a writer holds it, a line is written into it, and it is
// kept so until the input ends. Prints "ready", or "error " and the text why not.
#include "core/appPaths.h"
#include "core/dataModule.h"
#include "core/dbFiles.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QString &line)
{
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--writing")) {
        jxc::FileUse writing;
        if (const QString error = jxc::holdNewFile(writing, args.at(2)); !error.isEmpty()) {
            say(QStringLiteral("error ") + error);
            return 1;
        }
        QFile file(args.at(2));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write("in progress\n") < 0) {
            say(QStringLiteral("error ") + file.errorString());
            return 1;
        }
        file.close();
        say(QStringLiteral("ready"));
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return 0;
    }
    if (args.size() < 4) {
        std::fputs("setHolder <program folder> <key or \"\"> <set file name>\n", stderr);
        return 2;
    }
    jxc::AppPaths::setProgramDir(args.at(1));
    try {
        jxc::TF_DataModule dm(args.at(2));
        dm.connectDb(args.at(3));
        say(QStringLiteral("ready"));
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    } catch (const jxc::DbError &e) {
        say(QStringLiteral("error ") + e.message());
        return 1;
    }
    return 0;
}
