// A second copy of the program on the same account set, for the two-copy tests: it enters,
// saves and approves documents through the routines the windows call, and holds the set's
// write lock on request, each step when the test asks for it.
//
// copyWorker <set file> <key or "">
// Prints "ready" once the set is open, then reads one command a line and answers one line:
//   entry <kind> <yyyy-MM-dd> <operator> <goods> <quantity> <price>  -> the provisional number
//   save <kind> <number> <yyyy-MM-dd> <operator>                     -> the number saved, "!" and a refusal
//   lock immediate|exclusive                                         -> "held" (a row written, not committed)
//   lockfor immediate|exclusive <ms>                                 -> "held", then "released" after <ms>
//   release                                                          -> "released"
// A database error answers "error " and its text. End of input ends the worker.
#include "core/Comm.h"
#include "tests/support/booksWriter.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

using namespace jxc;

namespace {

void say(const QString &line)
{
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

QDate dateOf(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QString saveEntry(Database &db, DocKind kind, const QString &number, const QDate &date, const QString &czyName)
{
    const DocKindInfo &k = docKind(kind);
    SaveInput in;
    in.number = number;
    in.date = date;
    if (k.hasParty()) {
        in.partySn = QStringLiteral("100001");
        in.partyText = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                     .arg(k.partyNameColumn, k.partyTable, k.partySnColumn),
                                 {in.partySn})
                           .toString();
    }
    in.czyName = czyName;
    in.xsjgts = QStringLiteral("1");
    const SaveResult r = saveDocument(db, kind, in);
    return r.refusal.isEmpty() ? r.number : QLatin1Char('!') + r.refusal;
}

void lock(Database &db, const QString &how)
{
    db.exec(how == QLatin1String("exclusive") ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"));
    db.exec(QStringLiteral("INSERT INTO jxc_log(log_time, a_name, log_note) VALUES('2024-03-06 09:00:00', 'copy',"
                           " 'the other copy')"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("copyWorker <set file> <key or \"\">\n", stderr);
        return 2;
    }
    registerDocumentLogic();
    Database db;
    db.open(args.at(1), args.at(2));
    say(QStringLiteral("ready"));
    std::string raw;
    while (std::getline(std::cin, raw)) {
        const QStringList w = QString::fromStdString(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString command = w.value(0);
        try {
            if (command == QLatin1String("entry")) {
                const DocKind kind = DocKind(w.value(1).toInt());
                const QDate date = dateOf(w.value(2));
                const QString number = provisionalNumber(db, kind, date);
                LineValues v;
                v.quantity = Decimal::fromString(w.value(5));
                v.price = Decimal::fromString(w.value(6));
                v.amount = v.quantity * v.price;
                addLine(db, kind, number, w.value(4), v, w.value(3));
                say(number);
            } else if (command == QLatin1String("save")) {
                say(saveEntry(db, DocKind(w.value(1).toInt()), w.value(2), dateOf(w.value(3)), w.value(4)));
            } else if (command == QLatin1String("lock")) {
                lock(db, w.value(1));
                say(QStringLiteral("held"));
            } else if (command == QLatin1String("lockfor")) {
                lock(db, w.value(1));
                say(QStringLiteral("held"));
                QThread::msleep(w.value(2).toULong());
                db.exec(QStringLiteral("COMMIT"));
                say(QStringLiteral("released"));
            } else if (command == QLatin1String("release")) {
                db.exec(QStringLiteral("COMMIT"));
                say(QStringLiteral("released"));
            } else {
                say(QStringLiteral("error unknown command ") + command);
            }
        } catch (const DbError &e) {
            say(QStringLiteral("error ") + e.message().replace(QLatin1Char('\n'), QLatin1Char(' ')));
        }
    }
    return 0;
}
