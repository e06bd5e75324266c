// Another copy of the program with an account set open, for the tests of sets in use: it
// connects the set the way the program does and keeps it until its input ends.
//
// setHolder <program folder> <key or ""> <set file name>
// Prints "ready" once the set is connected, or "error " and the text why not.
#include "core/appPaths.h"
#include "core/dataModule.h"

#include <QCoreApplication>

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
