// Damaged workbooks through every import: goods, customers, suppliers and the
// four line imports. Each workbook is either imported (the table grows by
// exactly what the import reports) or refused with a message, leaving every
// row as it was. Seeded and repeatable: JXC_FUZZ_IMPORTS workbooks in all
// (shared among the imports), seed JXC_FUZZ_SEED.
#include "core/Comm.h"
#include "core/entryKeys.h"
#include "core/files/xlsReader.h"
#include "core/files/xlsWire.h"
#include "core/files/xlsWriter.h"
#include "core/import/importTemplates.h"
#include "core/import/lineImportLogic.h"
#include "masterdata/masterImportLogic.h"
#include "tests/masterdata/masterImportFixture.h"
#include "tests/support/mutator.h"
#include "tests/support/testSupport.h"

#include <QFile>
#include <QtTest>

#include <functional>

using namespace jxc;

namespace {

const QString kClerk = QStringLiteral("admin");

// A file that cannot be opened gives an empty array, which the caller's check on the seed then
// reports.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // WriteOnly truncates, so nothing of a longer previous workbook remains behind a shorter one.
    // A partial write counts as failure, and the file is closed on return, before the import opens
    // it.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// The import's template with its example row repeated 25 times, each with its own first cell.
QByteArray seedFor(const QString &folder, const QString &templateFile)
{
    for (const ImportTemplate &t : importTemplates()) {
        if (t.fileName != templateFile)
            continue;
        XlsOutSheet sheet = t.sheet;
        // value(1) gives an empty row when the template has no example, where at(1) would assert;
        // the isEmpty() test below covers that case.
        const QVector<QVariant> example = sheet.rows.value(1);
        sheet.rows.resize(1);
        for (int i = 0; i < 25; ++i) {
            // The first copy keeps the example's cell and the later ones get their number
            // appended: X, X1, X2 up to X24. This keeps the rows from being refused as repeats of
            // one another.
            QVector<QVariant> row = example;
            if (!row.isEmpty() && i > 0)
                row[0] = row.at(0).toString() + QString::number(i);
            sheet.rows << row;
        }
        const QString path = folder + QStringLiteral("/seed.xls");
        writeXls(path, {sheet});
        return readAll(path);
    }
    // No template has that file name; the test stops on the empty seed instead of running on
    // nothing.
    return QByteArray();
}

// One import reduced to what the loop needs: a workbook template, a way to count its rows in the
// database, and a call that runs it. Master data and line imports can then share the same checks.
struct Member {
    QString name;
    QString templateFile;
    QString table;      // where the rows go
    QString owner;      // "column=value" of the rows counted; empty: the whole table
    std::function<int(Database &, const XlsSheet &)> run; // the rows it reports written
};

} // namespace

class TstImportFuzz : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void damagedWorkbooksThroughEveryImport()
    {
        test::AccountSet set;
        Database &db = set.db();
        // Goods for the line sheets to refer to, and K2 as the kit whose components are imported.
        for (const char *sn : {"G1", "G2", "G3", "K2"})
            db.exec(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, dw_name, g_kc, g_sj) VALUES (?, ?, '个', 7, 12.5)"),
                    {QString::fromLatin1(sn), QStringLiteral("商品") + QString::fromLatin1(sn)});

        // The lambdas below hold context and goodsOptions by reference, so both must outlive
        // members; kind is captured by value because it changes with each pass.
        const MasterImportContext context = test::importContext(kClerk);
        const MasterImportOptions goodsOptions = test::defaultCategory(set);

        QVector<Member> members;
        for (const MasterImportKind kind : {MasterImportKind::Goods, MasterImportKind::Customer, MasterImportKind::Supplier}) {
            const MasterImportSpec &spec = masterImportSpec(kind);
            members << Member{spec.word, spec.templateFile, spec.table, QString(),
                              [kind, &context, &goodsOptions](Database &d, const XlsSheet &sheet) {
                                  // A new object for each workbook, so no rows of the previous one
                                  // are carried over.
                                  MasterImport m(kind);
                                  m.openSheet(d, sheet);
                                  m.list(d, goodsOptions, context);
                                  return m.import(d, goodsOptions, context).imported;
                              }};
        }
        // A document's lines go into the entry of the window that imports them.
        const QHash<LineImportKind, QString> targets{{LineImportKind::Cgjh, newEntryKey(db)},
                                                     {LineImportKind::Spxs, newEntryKey(db)},
                                                     {LineImportKind::Kcpd, newEntryKey(db)},
                                                     {LineImportKind::Kit, QStringLiteral("K2")}};
        for (const LineImportKind kind : {LineImportKind::Cgjh, LineImportKind::Spxs, LineImportKind::Kcpd, LineImportKind::Kit}) {
            const LineImportSpec &spec = lineImportSpec(kind);
            const QString target = targets.value(kind);
            // Column and key are packed into one string and split again where the count is built.
            // The targets stay the same for the whole run, so their lines add up from workbook to
            // workbook.
            members << Member{spec.caption, spec.templateFile, spec.lineTable, spec.ownerColumn + QLatin1Char('=') + target,
                              [kind, target](Database &d, const XlsSheet &sheet) {
                                  const StageCounts counts = stageLines(d, kind, sheet, target, kClerk);
                                  return importStagedLines(d, kind, target, kClerk, counts).added;
                              }};
        }

        test::Mutator m(test::fuzzSeed() + 3);
        const int count = test::fuzzCount("JXC_FUZZ_IMPORTS", 1000);
        // This is set through a free function, not on one workbook, so it holds for the files
        // opened below until the call after the loop sets it anew.
        xlswire::setReader(QString(), 10000);
        int imported = 0, refused = 0;
        for (int k = 0; k < members.size(); ++k) {
            const Member &member = members.at(k);
            const QByteArray seed = seedFor(set.dir.path(), member.templateFile);
            QVERIFY2(!seed.isEmpty(), qPrintable(member.name));
            const QString path = set.dir.file(member.templateFile);
            QString countSql = QStringLiteral("SELECT count(*) FROM ") + member.table;
            Params countParams;
            if (!member.owner.isEmpty()) {
                // The column name has to be part of the SQL text, while the key is bound as a
                // parameter. Splitting at the first = and taking all that follows keeps a key
                // whole even if it contains that character.
                countSql += QStringLiteral(" WHERE ") + member.owner.section(QLatin1Char('='), 0, 0) + QStringLiteral(" = ?");
                countParams = Params{member.owner.section(QLatin1Char('='), 1)};
            }
            // Shares add up to count exactly, the remainder going to the first members. With 1000
            // workbooks and 7 imports, six get 143 and the last gets 142.
            const int share = count / int(members.size()) + (k < count % int(members.size()) ? 1 : 0);
            for (int i = 0; i < share; ++i) {
                QString kind;
                // Every tenth workbook undamaged, so the imports also run to the end.
                const QByteArray data = i % 10 == 0 ? seed : m.mutate(seed, &kind);
                QVERIFY(writeAll(path, data));
                // Import, case number and kind of damage identify the failing workbook; the kind
                // stays empty for an undamaged one.
                const QString what = QStringLiteral("%1 case %2 (%3)").arg(member.name).arg(i).arg(kind);
                // Counted anew for each case, since rows of earlier successful imports are still
                // in the table.
                const int before = db.scalar(countSql, countParams).toInt();
                try {
                    // Opening belongs inside the try: a file too damaged to be read is a refusal
                    // like any other. Only DbError is accepted as one; a different exception is
                    // not caught here.
                    const XlsWorkbook wb = XlsWorkbook::open(path);
                    const int written = member.run(db, wb.importSheet());
                    // A workbook whose rows are all turned down one by one also counts as
                    // imported, with written at 0 and the table unchanged.
                    QCOMPARE(db.scalar(countSql, countParams).toInt(), before + written);
                    ++imported;
                } catch (const DbError &e) {
                    QVERIFY2(!e.message().trimmed().isEmpty(), qPrintable(what));
                    QVERIFY2(db.scalar(countSql, countParams).toInt() == before, qPrintable(what + e.message()));
                    // A transaction left open by a refused import would swallow the work of the
                    // next case.
                    QVERIFY2(db.transactionDepth() == 0, qPrintable(what));
                    ++refused;
                }
            }
        }
        xlswire::setReader(QString());
        qInfo("%d workbooks through %d imports: %d ran, %d refused", count, int(members.size()), imported, refused);
        // Either count at zero would mean that one of the two branches was not exercised, and the
        // run would prove little.
        QVERIFY(imported > 0 && refused > 0);
    }
};

QTEST_GUILESS_MAIN(TstImportFuzz)
#include "tst_importfuzz.moc"
