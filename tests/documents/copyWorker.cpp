// A second copy of the program on the same account set, for the two-copy tests: it enters,
// picks, saves, approves and deletes documents through the routines the windows call, as one
// window per kind does (its entry and its picker's list under their own keys), and holds the
// set's write lock on request, each step when the test asks for it.
//
// copyWorker <set file> <key or "">
// Prints "ready" once the set is open, then reads one command a line and answers one line:
//   entry <kind> <yyyy-MM-dd> <operator> <goods> <quantity> <price>  -> the provisional number
//   pick <kind> <operator> <goods> <quantity> <price>                -> "ok", or the refusal
//   open <kind>                                                      -> "ok" (the picker opens: its list empties)
//   copy <kind>                                                      -> the number of lines the picks added
//   close <kind>                                                     -> "ok" (the entry closed unsaved)
//   save <kind> <number> <yyyy-MM-dd> <operator>                     -> the number saved, "!" and a refusal
//   approve <kind> <number>                                          -> "done", or "!" and the refusal
//   unapprove <kind> <number>                                        -> "done", or "!" and the refusal
//   delete <kind> <number>                                           -> "1" deleted, "0" not
// The pending tab's line changes (the line of that goods), and a line import staged in the entry:
//   modify <kind> <number> <goods> <quantity>                        -> "ok" (price kept)
//   deleteline <kind> <number> <goods>                               -> "ok"
//   stage <kind> <operator> <goods>...                               -> the rows staged for the entry
//   key <kind>                                                       -> the entry's key
//   lock immediate|exclusive                                         -> "held" (a row written, not committed)
//   lockfor immediate|exclusive <ms>                                 -> "held", then "released" after <ms>
//   release                                                          -> "released"
// A database error answers "error " and its text. End of input ends the worker.
#include "core/Comm.h"
#include "core/entryKeys.h"
#include "core/import/lineImportLogic.h"
#include "tests/support/booksWriter.h"

#include <QCoreApplication>
#include <QHash>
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

// The entry and the picker of each kind's window, by kind.
QHash<int, QString> entries;
QHash<int, QString> pickers;

QString keyOf(QHash<int, QString> &keys, Database &db, DocKind kind)
{
    QString &key = keys[int(kind)];
    if (key.isEmpty())
        key = newEntryKey(db);
    return key;
}

QString saveEntry(Database &db, DocKind kind, const QString &number, const QDate &date, const QString &czyName)
{
    const DocKindInfo &k = docKind(kind);
    SaveInput in;
    in.number = number;
    in.entry = keyOf(entries, db, kind);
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

LineValues lineOf(const QString &quantity, const QString &price)
{
    LineValues v;
    v.quantity = Decimal::fromString(quantity);
    v.price = Decimal::fromString(price);
    v.amount = v.quantity * v.price;
    return v;
}

ApproveOptions admin()
{
    ApproveOptions o;
    o.czyName = QStringLiteral("admin");
    o.roleSn = QStringLiteral("100001"); // the built-in role: every right
    o.today = QDate(2024, 3, 20);
    o.xsjgts = QStringLiteral("1");
    return o;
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
            const DocKind kind = DocKind(w.value(1).toInt());
            if (command == QLatin1String("entry")) {
                const QDate date = dateOf(w.value(2));
                addLine(db, kind, keyOf(entries, db, kind), w.value(4), lineOf(w.value(5), w.value(6)), w.value(3));
                say(provisionalNumber(db, kind, date));
            } else if (command == QLatin1String("pick")) {
                const QString refusal =
                    addScratch(db, keyOf(pickers, db, kind), w.value(2), w.value(3), lineOf(w.value(4), w.value(5)));
                say(refusal.isEmpty() ? QStringLiteral("ok") : refusal);
            } else if (command == QLatin1String("open")) {
                clearTempspxf(db, keyOf(pickers, db, kind));
                say(QStringLiteral("ok"));
            } else if (command == QLatin1String("copy")) {
                say(QString::number(copyScratchToDocument(db, kind, keyOf(entries, db, kind), keyOf(pickers, db, kind))));
            } else if (command == QLatin1String("close")) {
                deleteEntryLines(db, kind, keyOf(entries, db, kind));
                say(QStringLiteral("ok"));
            } else if (command == QLatin1String("save")) {
                const QString saved = saveEntry(db, kind, w.value(2), dateOf(w.value(3)), w.value(4));
                if (!saved.startsWith(QLatin1Char('!')))
                    entries.remove(int(kind)); // the window starts a new entry
                say(saved);
            } else if (command == QLatin1String("approve")) {
                const ActionResult r = approveDocument(db, kind, w.value(2), admin());
                say(r.done ? QStringLiteral("done") : QLatin1Char('!') + r.refusal);
            } else if (command == QLatin1String("unapprove")) {
                const ActionResult r = unapproveDocument(db, kind, w.value(2), admin());
                say(r.done ? QStringLiteral("done") : QLatin1Char('!') + r.refusal);
            } else if (command == QLatin1String("modify") || command == QLatin1String("deleteline")) {
                const DocKindInfo &k = docKind(kind);
                const ResultSet line = db.query(QStringLiteral("SELECT id, %1 FROM %2 WHERE gl_djh = ? AND g_sn = ?")
                                                    .arg(k.lPrice, k.lineTable),
                                                {w.value(2), w.value(3)});
                if (command == QLatin1String("modify")) {
                    LineValues v;
                    v.price = Decimal::fromVariant(line.value(0, 1));
                    v.quantity = Decimal::fromString(w.value(4));
                    v.amount = v.quantity * v.price;
                    modifyPendingLine(db, kind, w.value(2), line.value(0, 0).toLongLong(), v, admin().roleSn);
                } else {
                    deletePendingLine(db, kind, w.value(2), line.value(0, 0).toLongLong(), admin().roleSn);
                }
                say(QStringLiteral("ok"));
            } else if (command == QLatin1String("stage")) {
                XlsSheet sheet;
                sheet.name = QStringLiteral("Sheet1");
                for (int i = 0; i < 8; ++i)
                    sheet.captions << QStringLiteral("列%1").arg(i + 1);
                for (const QString &goods : w.mid(3))
                    sheet.rows << QStringList{goods, QStringLiteral("商品") + goods, {}, {}, {}, QStringLiteral("5"),
                                              QStringLiteral("2"), {}};
                const StageCounts c = stageLines(db, LineImportKind::Cgjh, sheet, keyOf(entries, db, kind), w.value(2));
                say(QString::number(c.total));
            } else if (command == QLatin1String("key")) {
                say(keyOf(entries, db, kind));
            } else if (command == QLatin1String("delete")) {
                say(deletePendingDocument(db, kind, w.value(2), admin().roleSn) ? QStringLiteral("1")
                                                                                 : QStringLiteral("0"));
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
