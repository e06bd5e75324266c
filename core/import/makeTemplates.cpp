// Build tool: writes the import templates into the folder named on the command line.
#include "core/Database.h"
#include "core/import/importTemplates.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: jxc_make_templates <folder>\n";
        return 2;
    }
    try {
        jxc::writeImportTemplates(args.at(1));
    } catch (const jxc::DbError &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}
