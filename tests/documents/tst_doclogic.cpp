// The document pattern's own rules: the kinds table against the schema,
// numbers, entry lines, barcode entry, the picker's scratch list, save with
// its refusals and the payment-difference rule, changes of pending documents,
// and the list queries.
#include "core/Comm.h"
#include "core/entryKeys.h"
#include "documents/docKinds.h"
#include "documents/docLogic.h"
#include "documents/docQueries.h"
#include "tests/support/documentFixture.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace jxc;

namespace {

// Goes through Decimal so that a quantity stored as an integer and an amount stored as a real
// print in one plain form, which lets the expected texts below be written as "5" or "12.5".
QString dec(const QVariant &v)
{
    return Decimal::fromVariant(v).toString();
}

} // namespace

// Each data row is a test run of its own: Qt Test calls init() before it and cleanup() after it,
// so a row starts on a newly made fixture and may leave any rows behind. Many checks count whole
// tables or read them without a WHERE clause, and rely on that.
class TstDocLogic : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DocumentFixture> f;

    // The reference belongs to the current fixture and dies with it, so it must not be kept beyond
    // one test run.
    Database &db() { return f->db(); }

    // "goods qty price amount operator" of every line of a document, in line order.
    QStringList lines(DocKind kind, const QString &number)
    {
        // The member supplies the table and column names, so one helper reads the lines of
        // purchases, returns and the other kinds alike.
        const DocKindInfo &k = docKind(kind);
        QStringList out;
        // Names of columns and tables cannot be bound as parameters and are put in with arg(); the
        // document number is bound. Ordering by id gives the order in which the lines were added.
        for (const auto &r : db().query(QStringLiteral("SELECT g_sn, %1, %2, %3, a_name FROM %4 WHERE gl_djh = ? ORDER BY id")
                                            .arg(k.lQuantity, k.lPrice, k.lAmount, k.lineTable),
                                        {number})
                                 .rows)
            out << QStringList{r.at(0).toString(), dec(r.at(1)), dec(r.at(2)), dec(r.at(3)), r.at(4).toString()}.join(' ');
        return out;
    }

    // Runs a query built by docQueries with its own parameters and returns one column, top row
    // first. Comparing the whole list checks the values, the number of rows and their order at
    // once.
    QStringList column(const SqlQuery &q, const QString &name)
    {
        QStringList out;
        const ResultSet rs = db().query(q.sql, q.params);
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QVariant v = rs.value(r, name);
            // Numbers are normalised by dec(); document numbers, names and other texts pass
            // through unchanged.
            out << (isNumeric(v) ? dec(v) : v.toString());
        }
        return out;
    }

private Q_SLOTS:
    // Later expectations rest on these figures: a barcode entry of G2 takes the price 12.5, a
    // return of G2 is refused for lack of stock, and the proposed purchase price of G1 is 6 or 5
    // depending on the mode. Tests also save under supplier 100001, which is not added here.
    void init()
    {
        f = std::make_unique<test::DocumentFixture>();
        f->addGoods("G1", 10, 5, 6);
        f->addGoods("G2", 0, 0, Decimal::fromString("12.5"));
        f->addGoods("G3", 4, 2, 3, true); // disabled
        f->addSupplier("100002", "东方电器");
    }

    // Qt Test calls this after a failed check too, so the database of one run is gone before the
    // next init().
    void cleanup() { f.reset(); }

    // ------------------------------------------------------------ kinds table

    // Every column a member names exists in its table, so no member's
    // statement can fail on a misspelt name.
    void kindsNameRealColumns()
    {
        // A kind added to the table or taken from it has to change this count as well.
        QCOMPARE(docKinds().size(), 9);
        QSet<QString> prefixes;
        for (const DocKindInfo *k : docKinds()) {
            // docKindByNumber() finds the member by the prefix of a number, so two kinds with one
            // prefix could not be told apart.
            QVERIFY2(!prefixes.contains(k->prefix), qPrintable(k->prefix));
            prefixes.insert(k->prefix);
            // Both look-ups must return the very same object as the table: pointers are compared
            // here, not contents.
            QCOMPARE(docKindByNumber(k->prefix + "240301010001"), k);
            QCOMPARE(docKindByClass(k->className), k);
            const QStringList header = db().columnNames(k->headerTable);
            // A member leaves a name empty where its kind has no such column, and the check below
            // lets empty names pass.
            QStringList named{k->hDate, k->hParty, k->hDue, k->hPaid, k->hStatus, k->hChecker, k->hCheckDate,
                              k->hNote, k->hSettlement, k->hDiscount, k->hKindColumn};
            // These entries have the form "column=value"; the part before the sign is the column
            // to look for.
            for (const QString &c : k->hSaveConstants)
                named << c.section('=', 0, 0);
            for (const QString &c : named)
                QVERIFY2(c.isEmpty() || header.contains(c, Qt::CaseInsensitive), qPrintable(k->headerTable + "." + c));
            const QStringList lineCols = db().columnNames(k->lineTable);
            // scratchPriceTo names a column of the line table, although its value comes from the
            // picker's scratch list.
            QStringList lineNamed{k->lPrice, k->lQuantity, k->lAmount, k->lNote, k->lKindColumn, k->scratchPriceTo};
            lineNamed << k->lExtra;
            // In these pairs the line column stands after the sign, the scratch column before it,
            // the other way round from the save constants above.
            for (const QString &pair : k->scratchExtraTo)
                lineNamed << pair.section('=', 1);
            for (const QString &c : lineNamed)
                QVERIFY2(c.isEmpty() || lineCols.contains(c, Qt::CaseInsensitive), qPrintable(k->lineTable + "." + c));
            // Kinds without a party have no party table to ask for its columns.
            if (k->hasParty())
                for (const QString &c : {k->partySnColumn, k->partyNameColumn, k->partyForbidColumn})
                    QVERIFY2(c.isEmpty() || db().columnNames(k->partyTable).contains(c), qPrintable(c));
        }
        // An unknown prefix gives a null pointer, so a caller with a number from outside has to
        // test the result.
        QCOMPARE(docKindByNumber("ZZ240301010001"), nullptr);
    }

    // ------------------------------------------------------------------ numbers

    void numbering()
    {
        // The number is made of the prefix CJ, the date as 240306 and a running tail. Asking for
        // it reserves nothing: had this call counted, the number after the one save below would
        // end in 0003, not 0002.
        const QString first = provisionalNumber(db(), DocKind::Cgjh, test::DocumentFixture::day(6));
        QCOMPARE(first, QStringLiteral("CJ240306010001"));
        f->saved(DocKind::Cgjh, test::DocumentFixture::day(6), {"G1 1 5"});
        QCOMPARE(provisionalNumber(db(), DocKind::Cgjh, test::DocumentFixture::day(6)), QStringLiteral("CJ240306010002"));
        // Returns count on their own table.
        QCOMPARE(provisionalNumber(db(), DocKind::Cgth, test::DocumentFixture::day(6)), QStringLiteral("CT240306010001"));

        // Two windows' entries under one operator's name keep their own lines; closing one
        // without saving drops only its own.
        const QString mine = newEntryKey(db());
        const QString theirs = newEntryKey(db());
        QVERIFY(isEntryKey(mine) && mine != theirs && mine.size() <= 16);
        // The values are price, quantity, amount in that order, while lines() prints the quantity
        // first: {3, 1, 3} for G2 reads back as "1 3 3".
        addLine(db(), DocKind::Cgjh, mine, "G1", {Decimal(5), Decimal(2), Decimal(10), {}, {}}, f->clerk);
        addLine(db(), DocKind::Cgjh, theirs, "G2", {Decimal(3), Decimal(1), Decimal(3), {}, {}}, f->clerk);
        QCOMPARE(entryLineCount(db(), DocKind::Cgjh, mine), 1);
        // The due is the sum over one key: 10 for this entry, without the 3 of the other one.
        QCOMPARE(entryDue(db(), DocKind::Cgjh, mine), Decimal(10));
        deleteEntryLines(db(), DocKind::Cgjh, mine);
        QCOMPARE(lines(DocKind::Cgjh, mine), QStringList());
        QCOMPARE(lines(DocKind::Cgjh, theirs), QStringList{"G2 1 3 3 admin"});
        // A saved document's lines are no entry's: neither closing an entry under its
        // number nor changing or deleting its line ids as an entry's lines touches them.
        const QString saved = f->saved(DocKind::Cgjh, test::DocumentFixture::day(6), {"G1 1 5"});
        // The line id is real, so the refusals that follow are about whose line it is and not
        // about a missing row.
        const qint64 savedLine = db().scalar("SELECT id FROM jxc_jhsp WHERE gl_djh = ?", {saved}).toLongLong();
        // Passing a document number where an entry key belongs is quietly without effect, whereas
        // the calls on single lines below throw.
        deleteEntryLines(db(), DocKind::Cgjh, saved);
        QVERIFY_THROWS_EXCEPTION(DbError, modifyLine(db(), DocKind::Cgjh, theirs, savedLine,
                                                     {Decimal(9), Decimal(9), Decimal(81), {}, {}}));
        QVERIFY_THROWS_EXCEPTION(DbError, deleteLine(db(), DocKind::Cgjh, theirs, savedLine));
        // Giving the document's own number does not help either: the line does belong to it, but a
        // saved number is no entry key.
        QVERIFY_THROWS_EXCEPTION(DbError, deleteLine(db(), DocKind::Cgjh, saved, savedLine));
        QCOMPARE(lines(DocKind::Cgjh, saved), QStringList{"G1 1 5 5 admin"});
    }

    // ------------------------------------------------------------------- lines

    void barcodeEntry_data()
    {
        // An empty "line" means that nothing may be added; a non-empty one is the line expected
        // after the one already entered.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("line");
        const QString notFound = "没有找到与该条码匹配的商品，请检查！";
        // The blanks around the text are trimmed. One piece at the preset price of 12.5 makes an
        // amount of 12.5.
        QTest::newRow("goods number, preset price") << " G2 " << "" << "G2 1 12.5 12.5 admin";
        // G1 is on the document before every row, because the test enters it first.
        QTest::newRow("already on the document") << "G1" << "该商品已加入，不能重复加入！" << "";
        QTest::newRow("the goods' barcode is not its number") << "TMG2" << notFound << "";
        QTest::newRow("unknown") << "NOPE" << notFound << "";
        // 00000000 is the goods number that a save gives to the discount line, see saveAmounts; it
        // cannot be entered by hand.
        QTest::newRow("discount goods") << "00000000" << notFound << "";
        QTest::newRow("disabled goods") << "G3" << notFound << "";
        QTest::newRow("empty") << "  " << notFound << "";
    }

    void barcodeEntry()
    {
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(QString, line);
        // The first line is entered under "other" and the barcode line under the fixture's clerk,
        // so the last word of each line shows which call wrote it. entryOf() turns the number from
        // enter() into the key that the lines stand under.
        const QString number = f->entryOf(f->enter(DocKind::Cgjh, test::DocumentFixture::day(6), {"G1 1 5"}, "other"));
        // The qualifier is needed: inside the class, the plain name would find this test slot and
        // not the function under test.
        const BarcodeResult r = jxc::barcodeEntry(db(), DocKind::Cgjh, number, text, f->clerk);
        QCOMPARE(r.refusal, refusal);
        // The first line must come through unchanged in every case, also when its own goods number
        // is entered again and refused.
        QStringList expected{"G1 1 5 5 other"};
        if (!line.isEmpty())
            expected << line;
        QCOMPARE(lines(DocKind::Cgjh, number), expected);
    }

    void lineChecks_data()
    {
        // The kind is carried as an int and cast back in the test, as in the other tables of this
        // class.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("receipt zero") << int(DocKind::Cgjh) << "0" << "数量不能为0！";
        QTest::newRow("receipt one") << int(DocKind::Cgjh) << "1" << "";
        QTest::newRow("return zero") << int(DocKind::Cgth) << "0" << "数量不能为0！";
        QTest::newRow("sales return zero") << int(DocKind::Xsth) << "0" << "数量不能为0！";
        QTest::newRow("sales return negative") << int(DocKind::Xsth) << "-1" << "数量必须大于0！";
        QTest::newRow("return negative") << int(DocKind::Cgth) << "-2" << "数量必须大于0！";
        QTest::newRow("return positive") << int(DocKind::Cgth) << "0.5" << "";
        // Stock-taking is the exception among these kinds: counting zero pieces is a valid result,
        // so just a negative count is refused, with a message of its own.
        QTest::newRow("stock-taking zero") << int(DocKind::Kcpd) << "0" << "";
        QTest::newRow("stock-taking negative") << int(DocKind::Kcpd) << "-1" << "数量不能为负数！";
    }

    void lineChecks()
    {
        QFETCH(int, kind);
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        // Price and amount keep their defaults, so the answer depends on the kind and the quantity
        // alone. No database is passed in.
        LineValues v;
        v.quantity = Decimal::fromString(quantity);
        QCOMPARE(lineRefusal(DocKind(kind), v), refusal);
    }

    void lineColumnsComeFromTheMember()
    {
        LineValues v;
        v.quantity = 1;
        // addLine() accepts extra columns of the document's own kind and throws on others. Without
        // this, a value meant for another kind's table would reach the SQL as a column name.
        v.extra.insert("ls_dzl", 1); // a sales column on a purchase line
        const QString entry = newEntryKey(db());
        QVERIFY_THROWS_EXCEPTION(DbError, addLine(db(), DocKind::Cgjh, entry, "G1", v, f->clerk));
        QCOMPARE(f->text("SELECT count(*) FROM jxc_jhsp"), QStringLiteral("0"));
        // With the foreign column gone, the same values go in, which shows that it alone caused
        // the refusal.
        v.extra.clear();
        v.note = "  a,b  ";
        const qint64 id = addLine(db(), DocKind::Cgjh, entry, "G1", v, f->clerk);
        // The note is trimmed and then stored in the form safeSqlText() gives it. The expectation
        // calls the same function, so it does not spell out what becomes of the comma.
        QCOMPARE(f->text("SELECT t_ph FROM jxc_jhsp WHERE id = ?", {id}), safeSqlText("a,b"));
    }

    // The picker: one pick per goods and picker; OK copies the picker's picks
    // in pick order, skipping goods already on the document. Another picker's
    // picks, under the same operator's name, are neither taken nor cleared.
    void scratchList()
    {
        LineValues v;
        v.quantity = 2;
        v.price = 4;
        v.amount = 8;
        const QString mine = newEntryKey(db());
        const QString theirs = newEntryKey(db());
        QCOMPARE(addScratch(db(), mine, f->clerk, "G2", v), QString());
        // A second pick of the same goods under one key is refused, while the other key may still
        // pick it, as the next line shows.
        QCOMPARE(addScratch(db(), mine, f->clerk, "G2", v), QStringLiteral("该商品已加入，不能重复加入！"));
        QCOMPARE(addScratch(db(), theirs, f->clerk, "G2", v), QString());
        // The optional last argument returns the id of the new scratch row, which modifyScratch()
        // needs further down.
        qint64 g1 = 0;
        QCOMPARE(addScratch(db(), mine, f->clerk, "G1", v, &g1), QString());
        // The pick of G1 changes from 2 at 4 to 3 at 4, so the amount is 12. The copy must carry
        // these later values.
        v.quantity = 3;
        v.amount = 12;
        modifyScratch(db(), g1, v);
        // G2 is already on the document with other figures, so the copy has to skip the pick of G2
        // and leave this line at "1 1 1".
        const QString number = f->entryOf(f->enter(DocKind::Cgjh, test::DocumentFixture::day(6), {"G2 1 1"}, "other"));
        // The result counts the lines added: 1 of the two picks, since G2 is skipped.
        QCOMPARE(copyScratchToDocument(db(), DocKind::Cgjh, number, mine), 1);
        QCOMPARE(lines(DocKind::Cgjh, number), (QStringList{"G2 1 1 1 other", "G1 3 4 12 admin"}));
        // The copy empties the picker's list completely, the skipped G2 included.
        QCOMPARE(f->text("SELECT count(*) FROM jxc_tempspxf WHERE ts_key = ?", {mine}), QStringLiteral("0"));
        QCOMPARE(f->text("SELECT count(*) FROM jxc_tempspxf WHERE ts_key = ?", {theirs}), QStringLiteral("1"));
        clearTempspxf(db(), mine);
        QCOMPARE(f->text("SELECT count(*) FROM jxc_tempspxf WHERE ts_key = ?", {theirs}), QStringLiteral("1"));
    }

    // -------------------------------------------------------------------- save

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("partySn");
        QTest::addColumn<QString>("partyText");
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<QString>("refusal");
        // Number and name must both fit the same supplier; blanks around the name do not matter.
        // The refused rows below break one side at a time.
        QTest::newRow("chosen supplier") << "100002" << " 东方电器 " << true << "";
        QTest::newRow("no lines in this entry") << "100002" << "东方电器" << false << "单据中没有业务发生，不能保存！";
        QTest::newRow("empty supplier field") << "100002" << "  " << true << "请选择供货商！";
        // The number still belongs to the supplier chosen before, but the text was typed over.
        // Saving by the number alone would book the document on the wrong supplier.
        QTest::newRow("typed name, previous supplier kept") << "100002" << "西方电器" << true << "请选择供货商！";
        QTest::newRow("no such supplier") << "999999" << "东方电器" << true << "请选择供货商！";
    }

    void saveRefusals()
    {
        QFETCH(QString, partySn);
        QFETCH(QString, partyText);
        QFETCH(bool, withLines);
        QFETCH(QString, refusal);
        // This window's entry, and another window's beside it (the same operator's name).
        const QString entry = f->enterInto(DocKind::Cgjh, newEntryKey(db()), withLines ? QStringList{"G1 1 5"}
                                                                                       : QStringList{});
        // This neighbour has a line in every row. A save that looked for lines by operator and not
        // by entry key would find it and wrongly accept the row without lines.
        f->enterInto(DocKind::Cgjh, newEntryKey(db()), {"G1 1 5"});
        const QString number = provisionalNumber(db(), DocKind::Cgjh, test::DocumentFixture::day(6));
        SaveInput in = f->saveInput(DocKind::Cgjh, number, test::DocumentFixture::day(6), "100002");
        // The lines were entered under a key made here, so the input has to be pointed at that
        // key; the party is then replaced by the row's values.
        in.entry = entry;
        in.partySn = partySn;
        in.partyText = partyText;
        const SaveResult r = saveDocument(db(), DocKind::Cgjh, in);
        QCOMPARE(r.refusal, refusal);
        // A refusal must leave no header behind, and a successful save writes a single one,
        // although two entries are open.
        QCOMPARE(f->text("SELECT count(*) FROM jxc_jhd"), refusal.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // Header amounts and lines after a save, by settlement mode and parameter cs_xsjgts.
    void saveAmounts_data()
    {
        // Quantities and prices are entered as positive numbers for returns too; the sign is the
        // business of the save.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("settlement");
        QTest::addColumn<QString>("xsjgts");
        QTest::addColumn<QStringList>("entered");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("header");     // "due paid"
        QTest::addColumn<QStringList>("expected"); // lines after

        // 10 × 6 + 4 × 10 gives a due of 100. With 90 paid, the missing 10 becomes a line of its
        // own with amount -10, and the header keeps 100 as due.
        QTest::newRow("mode 0, discount line")
            << int(DocKind::Cgjh) << 0 << "1" << QStringList{"G1 10 6", "G2 4 10"} << "90" << "100 90"
            << QStringList{"G1 10 6 60 admin", "G2 4 10 40 admin", "00000000 0 0 -10 admin"};
        // The 10 is split evenly over the two lines and not by their amounts: 60 - 5 = 55 makes a
        // price of 55 / 10 = 5.5, and 40 - 5 = 35 makes 35 / 4 = 8.75. The due then falls to 90.
        QTest::newRow("mode 0, spread over the lines")
            << int(DocKind::Cgjh) << 0 << "0" << QStringList{"G1 10 6", "G2 4 10"} << "90" << "90 90"
            << QStringList{"G1 10 5.5 55 admin", "G2 4 8.75 35 admin"};
        // Without a difference no discount line is written, even though the parameter asks for
        // one.
        QTest::newRow("mode 0, paid as due")
            << int(DocKind::Cgjh) << 0 << "1" << QStringList{"G1 10 6"} << "60" << "60 60"
            << QStringList{"G1 10 6 60 admin"};
        // In this mode the 10 stays open between due and paid, so neither a discount line nor a
        // new price may appear.
        QTest::newRow("mode 1 keeps the amounts")
            << int(DocKind::Cgjh) << 1 << "1" << QStringList{"G1 10 6", "G2 4 10"} << "90" << "100 90"
            << QStringList{"G1 10 6 60 admin", "G2 4 10 40 admin"};
        // The minus sign goes into the header alone: 2 × 30 is stored as -60 and the 50 paid as
        // -50, while the line keeps 60.
        QTest::newRow("return stores negative amounts")
            << int(DocKind::Cgth) << 1 << "1" << QStringList{"G1 2 30"} << "50" << "-60 -50"
            << QStringList{"G1 2 30 60 admin"};
    }

    void saveAmounts()
    {
        QFETCH(int, kind);
        QFETCH(int, settlement);
        QFETCH(QString, xsjgts);
        QFETCH(QStringList, entered);
        QFETCH(QString, paid);
        QFETCH(QString, header);
        QFETCH(QStringList, expected);
        const DocKind k = DocKind(kind);
        const DocKindInfo &info = docKind(k);
        // The lines are entered before the input is made, as a save refuses an entry without
        // lines.
        const QString number = f->enter(k, test::DocumentFixture::day(6), entered);
        SaveInput in = f->saveInput(k, number, test::DocumentFixture::day(6));
        in.settlement = settlement;
        in.xsjgts = xsjgts;
        in.paid = Decimal::fromString(paid);
        in.note = " 首批 ";
        const SaveResult r = saveDocument(db(), k, in);
        QCOMPARE(r.refusal, QString());
        const ResultSet h = db().query(QStringLiteral("SELECT %1, %2, %3, %4, %5, a_name FROM %6")
                                           .arg(info.hDue, info.hPaid, info.hStatus, info.hNote, info.hDate, info.headerTable));
        QCOMPARE(h.rowCount(), 1);
        QCOMPARE(dec(h.value(0, 0)) + ' ' + dec(h.value(0, 1)), header);
        // Status 0 marks a pending document; the tests further down set 1 to make one approved.
        QCOMPARE(h.value(0, 2).toInt(), 0);
        // The note was given with blanks at both ends and is stored trimmed.
        QCOMPARE(h.value(0, 3).toString(), QStringLiteral("首批"));
        QCOMPARE(h.value(0, 4).toString(), QStringLiteral("2024-03-06"));
        QCOMPARE(lines(k, number), expected);
        // The log counts the goods entered and not the lines stored: the first row logs 2,
        // although the discount makes a third line.
        QCOMPARE(f->text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
                 info.saveLogPrefix + number + QStringLiteral("，共%1种商品").arg(entered.size()));
        // The next entry gets the next number.
        QVERIFY(provisionalNumber(db(), k, test::DocumentFixture::day(6)).endsWith("010002"));
    }

    // A failing statement in the middle of a save leaves nothing behind.
    void failedSaveWritesNothing()
    {
        const QString number = f->enter(DocKind::Cgjh, test::DocumentFixture::day(6), {"G1 10 6"});
        // The trigger makes the insert into the log fail, which is part of the save. Being
        // temporary, it exists just on this connection and goes away with it.
        db().exec("CREATE TEMP TRIGGER fail_log BEFORE INSERT ON jxc_log BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        // Taken after the entry, because the entered lines are already rows of jxc_jhsp. They must
        // survive the failure, so that the operator can save again.
        const QString before = f->snapshot({"jxc_jhd", "jxc_jhsp"});
        SaveInput in = f->saveInput(DocKind::Cgjh, number, test::DocumentFixture::day(6));
        in.settlement = 0;
        // The due is 60, so a difference of 10 has to be settled. The save then has work to do on
        // the lines as well as on the header, and all of it must be undone.
        in.paid = 50;
        QVERIFY_THROWS_EXCEPTION(DbError, saveDocument(db(), DocKind::Cgjh, in));
        QCOMPARE(f->snapshot({"jxc_jhd", "jxc_jhsp"}), before);
    }

    // --------------------------------------------------------------- pending

    void pendingChanges()
    {
        const QString number = f->saved(DocKind::Cgjh, test::DocumentFixture::day(6), {"G1 10 6", "G2 4 10"}, "100001", 0);
        // Saved with 90 paid: a line change rewrites the due, never the paid amount.
        db().exec("UPDATE jxc_jhd SET j_sfje = 90");
        const qint64 g2 = db().scalar("SELECT id FROM jxc_jhsp WHERE g_sn = 'G2'").toLongLong();
        LineValues v;
        v.quantity = 5;
        v.price = 10;
        v.amount = 50;
        // The due is added up anew from the lines: 60 for G1 and 50 for the changed G2 make 110.
        // The open amount in the pending list is then 110 - 90 = 20.
        modifyPendingLine(db(), DocKind::Cgjh, number, g2, v, test::kAdminRole);
        QCOMPARE(f->text("SELECT j_yfje || ' ' || j_sfje FROM jxc_jhd"), QStringLiteral("110 90"));
        QCOMPARE(f->text("SELECT wfje FROM (" + pendingListQuery(DocKind::Cgjh, "", "").sql + ")"), QStringLiteral("20"));

        // False says that the document still exists, here with G1 and a due of 60.
        QCOMPARE(deletePendingLine(db(), DocKind::Cgjh, number, g2, test::kAdminRole), false);
        QCOMPARE(f->text("SELECT j_yfje FROM jxc_jhd"), QStringLiteral("60"));
        const qint64 g1 = db().scalar("SELECT id FROM jxc_jhsp WHERE g_sn = 'G1'").toLongLong();
        // Taking away the last line removes the header too and returns true, so a caller must not
        // go on using the number.
        QCOMPARE(deletePendingLine(db(), DocKind::Cgjh, number, g1, test::kAdminRole), true);
        QCOMPARE(f->text("SELECT count(*) FROM jxc_jhd"), QStringLiteral("0"));

        // A return's amounts stay negative and follow the lines, paid included.
        const QString back = f->saved(DocKind::Cgth, test::DocumentFixture::day(6), {"G1 2 30"});
        const qint64 line = db().scalar("SELECT id FROM jxc_thsp").toLongLong();
        v.quantity = 3;
        v.price = 30;
        v.amount = 90;
        // 3 × 30 gives 90, stored as -90. Unlike the receipt above, the return has its paid amount
        // rewritten along with the due.
        modifyPendingLine(db(), DocKind::Cgth, back, line, v, test::kAdminRole);
        QCOMPARE(f->text("SELECT th_yfje || ' ' || th_sfje FROM jxc_thd"), QStringLiteral("-90 -90"));

        // A pending document is deleted with its lines; an approved one is not touched.
        QVERIFY(deletePendingDocument(db(), DocKind::Cgth, back, test::kAdminRole));
        QCOMPARE(f->text("SELECT count(*) FROM jxc_thsp"), QStringLiteral("0"));
        const QString done = f->saved(DocKind::Cgjh, test::DocumentFixture::day(6), {"G1 1 5"});
        // No WHERE is needed: the first receipt went with its last line, so this one is alone in
        // the table.
        db().exec("UPDATE jxc_jhd SET j_status = 1");
        // The two calls refuse an approved document in different ways: this one returns false,
        // deletePendingLine() throws. A caller has to handle both.
        QVERIFY(!deletePendingDocument(db(), DocKind::Cgjh, done, test::kAdminRole));
        QVERIFY_THROWS_EXCEPTION(DbError, deletePendingLine(db(), DocKind::Cgjh, done, 1, test::kAdminRole));
        QCOMPARE(f->text("SELECT count(*) FROM jxc_jhsp WHERE gl_djh = ?", {done}), QStringLiteral("1"));
    }

    // ---------------------------------------------------------------- queries

    void pendingSearch_data()
    {
        // "numbers" holds the last digit of each document number, in the order expected from the
        // list.
        QTest::addColumn<QString>("partyKey");
        QTest::addColumn<QString>("docKey");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("no keys, newest first") << "" << "" << QStringList{"3", "2", "1"};
        QTest::newRow("supplier name") << "东方" << "" << QStringList{"2"};
        // Part of a number is enough: 10000 is found in both 100001 and 100002.
        QTest::newRow("supplier number") << "10000" << "" << QStringList{"3", "2", "1"};
        // This text is the choice for all suppliers and must switch the filter off, not be
        // searched for as a name.
        QTest::newRow("all suppliers") << "全部供货商" << "" << QStringList{"3", "2", "1"};
        QTest::newRow("note") << "" << "急" << QStringList{"3"};
        QTest::newRow("number") << "" << "010002" << QStringList{"2"};
        // The first document has the note "100%". If the key went into a LIKE pattern as it is,
        // the percent sign would match all three documents.
        QTest::newRow("a wildcard matches itself") << "" << "%" << QStringList{"1"};
    }

    void pendingSearch()
    {
        QFETCH(QString, partyKey);
        QFETCH(QString, docKey);
        QFETCH(QStringList, numbers);
        // Together the two lists describe the documents: 1 is from 100001 with "100%", 2 from
        // 100002 without a note, 3 from 100001 with the note that the search by note finds.
        const QStringList notes{"100%", "", "急件"};
        const QStringList suppliers{"100001", "100002", "100001"};
        for (int i = 0; i < 3; ++i) {
            const QString n = f->enter(DocKind::Cgjh, test::DocumentFixture::day(6), {"G1 1 5"});
            SaveInput in = f->saveInput(DocKind::Cgjh, n, test::DocumentFixture::day(6), suppliers[i]);
            in.note = notes[i];
            // A refused save would leave a gap in the numbers and make the search look wrong, so
            // it is caught here.
            QCOMPARE(saveDocument(db(), DocKind::Cgjh, in).refusal, QString());
        }
        // Purchase notes are kept as typed, and the key is compared with them as typed.
        QStringList expected;
        for (const QString &n : numbers)
            expected << "CJ24030601000" + n;
        QCOMPARE(column(pendingListQuery(DocKind::Cgjh, partyKey, docKey), "gl_djh"), expected);
    }

    void queryViews()
    {
        const QString a = f->saved(DocKind::Cgjh, test::DocumentFixture::day(3), {"G1 2 5", "G2 1 10"});
        const QString b = f->saved(DocKind::Cgjh, test::DocumentFixture::day(8), {"G1 3 5"}, "100002");
        // This one stays pending. It shares its day with the second receipt, so the status alone
        // can keep it out of the approved lists.
        const QString c = f->saved(DocKind::Cgjh, test::DocumentFixture::day(8), {"G2 1 10"});
        db().exec("UPDATE jxc_jhd SET j_status = 1, j_checker = 'checker' WHERE gl_djh IN (?, ?)", {a, b});
        // Movement rows as an approval writes them, one a return of G1.
        for (const auto &r : QList<QVariantList>{{"cj", a, "2024-03-03", "G1", 2, 10, "100001", "普通供货商"},
                                                 {"cj", a, "2024-03-03", "G2", 1, 10, "100001", "普通供货商"},
                                                 {"cj", b, "2024-03-08", "G1", 3, 15, "100002", "东方电器"},
                                                 {"ct", "CT240309010001", "2024-03-09", "G1", -1, -5, "100002", "东方电器"}})
            db().exec("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje, ghs_sn, ghs_name)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      Params(r));
        const QDate from = test::DocumentFixture::day(1);
        const QDate to = test::DocumentFixture::day(8);
        // Newest first, and the last day of the range counts, since the second receipt is dated
        // the 8th.
        QCOMPARE(column(approvedDocumentsQuery(DocKind::Cgjh, from, to, ""), "djh"), (QStringList{b, a}));
        QCOMPARE(column(approvedDocumentsQuery(DocKind::Cgjh, from, to, "东方"), "ghs_name"), QStringList{"东方电器"});
        QCOMPARE(column(approvedDocumentsQuery(DocKind::Cgjh, from, test::DocumentFixture::day(7), ""), "djh"),
                 QStringList{a});
        QCOMPARE(column(approvedDocumentsQuery(DocKind::Cgjh, from, to, ""), "zflx"), (QStringList{"采购入库", "采购入库"}));
        // One row per goods: G1 adds up 2 + 3 = 5 over both receipts, G2 has 1.
        QCOMPARE(column(goodsSummaryQuery(DocKind::Cgjh, from, to, ""), "sl"), (QStringList{"5", "1"}));
        // The supplier filter applies before the sums: of the 25 for G1, just the 10 from the
        // first receipt remain.
        QCOMPARE(column(goodsSummaryQuery(DocKind::Cgjh, from, to, "普通"), "zje"), (QStringList{"10", "10"}));
        // One row per movement, oldest first, so the first receipt with its two goods appears
        // twice.
        QCOMPARE(column(detailQuery(DocKind::Cgjh, from, to, ""), "gl_djh"), (QStringList{a, a, b}));
        // Behind a summary row: receipts and returns of the goods, returns counted against the receipts.
        QCOMPARE(column(goodsMovementsQuery(DocKind::Cgjh, "G1", from, test::DocumentFixture::day(9), ""), "sl"),
                 (QStringList{"2", "3", "-1"}));
        QCOMPARE(column(goodsMovementsQuery(DocKind::Cgjh, "G1", from, test::DocumentFixture::day(9), "东方"), "zje"),
                 (QStringList{"15", "-5"}));
        // Asked for as a return, the movement shows its quantity without the sign: -1 in the
        // ledger becomes 1. The next check does the same for the amount, -5 and 5.
        QCOMPARE(column(documentMovementsQuery(DocKind::Cgth, "CT240309010001"), "sl"), QStringList{"1"});
        QCOMPARE(column(detailQuery(DocKind::Cgth, from, test::DocumentFixture::day(9), ""), "zje"), QStringList{"5"});
    }

    // The approved sales list their amount due before the discount; the
    // purchase receipts list the amount due as stored.
    void queryDueAndDiscount_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("yfje");
        QTest::addColumn<QString>("wfje");
        // 35 stored as due plus 4 discount gives 39. The open amount is still worked out from the
        // stored figures, 35 - 35 = 0, and not from the 39.
        QTest::newRow("sale") << int(DocKind::Spxs) << "39" << "0";
        QTest::newRow("purchase receipt") << int(DocKind::Cgjh) << "35" << "0";
    }

    void queryDueAndDiscount()
    {
        QFETCH(int, kind);
        const DocKindInfo &k = docKind(DocKind(kind));
        const QString number = k.prefix + QStringLiteral("240306001");
        // The header is written directly, as approved and without lines, so the figures do not
        // pass through the rules of a save.
        db().exec(QStringLiteral("INSERT INTO %1 (gl_djh, %2, %3, %4, %5, %6, %7, %8, a_name) VALUES"
                                 " (?, '2024-03-06', '100001', 35, 35, 4, 1, '', '')")
                      .arg(k.headerTable, k.hDate, k.hParty, k.hDue, k.hPaid, k.hDiscount, k.hStatus, k.hNote),
                  {number});
        const SqlQuery q = approvedDocumentsQuery(DocKind(kind), test::DocumentFixture::day(1), test::DocumentFixture::day(8), "");
        // Joining the column also checks that there is a single row: a second one would give
        // "39,39".
        QTEST(column(q, "yfje").join(','), "yfje");
        QTEST(column(q, "wfje").join(','), "wfje");
        QCOMPARE(column(q, "yhje").join(','), QStringLiteral("4"));
    }

    // The summary of department documents sums per department and goods,
    // rework and department returns with their minus sign.
    void departmentSummary_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("rows");
        // Each group reads department, goods, quantity, amount. D1 has two documents, 2 + 1 = 3
        // pieces at 5, which makes 15.
        QTest::newRow("requisition") << int(DocKind::Bmly) << "D1 G1 3 15|D2 G1 1 5";
        // The test stores positive figures for all four kinds, so the minus sign here comes from
        // the query.
        QTest::newRow("department return") << int(DocKind::Bmth) << "D1 G1 -3 -15|D2 G1 -1 -5";
        QTest::newRow("production") << int(DocKind::Scrk) << "D1 G1 3 15|D2 G1 1 5";
        QTest::newRow("rework") << int(DocKind::Sctk) << "D1 G1 -3 -15|D2 G1 -1 -5";
    }

    void departmentSummary()
    {
        QFETCH(int, kind);
        const DocKindInfo &k = docKind(DocKind(kind));
        db().exec("INSERT INTO jxc_dept (de_sn, de_name) VALUES ('D1', '一车间'), ('D2', '二车间')");
        int n = 0;
        // D2 is inserted first, so finding D1 on top shows that the query sorts by department.
        for (const auto &[dept, qty] : {std::pair{"D2", 1}, std::pair{"D1", 2}, std::pair{"D1", 1}}) {
            const QString number = k.prefix + QStringLiteral("24030600%1").arg(++n);
            QString columns = QStringLiteral("gl_djh, %1, %2, %3, a_name").arg(k.hDate, k.hParty, k.hStatus);
            QString values = QStringLiteral("?, '2024-03-06', ?, 1, ''");
            // Where a kind has a kind column, header and lines must carry its value; without it
            // the query could not recognise the rows as belonging to that kind.
            if (!k.hKindColumn.isEmpty()) {
                columns += QStringLiteral(", ") + k.hKindColumn;
                values += QStringLiteral(", ") + QString::number(k.hKindValue);
            }
            db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(k.headerTable, columns, values), {number, dept});
            db().exec(QStringLiteral("INSERT INTO %1 (gl_djh, g_sn, %2, %3, %4, a_name) VALUES (?, 'G1', ?, 5, ?, '')")
                          .arg(k.lineTable, k.lQuantity, k.lPrice, k.lAmount),
                      {number, qty, qty * 5});
            if (!k.lKindColumn.isEmpty())
                db().exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE gl_djh = ?").arg(k.lineTable, k.lKindColumn).arg(k.lKindValue),
                          {number});
        }
        const SqlQuery q = goodsSummaryQuery(DocKind(kind), test::DocumentFixture::day(1), test::DocumentFixture::day(8), "");
        const ResultSet rs = db().query(q.sql, q.params);
        QStringList rows;
        for (int r = 0; r < rs.rowCount(); ++r)
            rows << QStringList{rs.value(r, "psn").toString(), rs.value(r, "g_sn").toString(), dec(rs.value(r, "sl")),
                                dec(rs.value(r, "zje"))}.join(' ');
        QTEST(rows.join('|'), "rows");
        // The name is looked up in the department table, since the documents hold just the number.
        QCOMPARE(rs.value(0, "de_name").toString(), QStringLiteral("一车间"));
    }

    void printValues()
    {
        db().exec("UPDATE jxc_ghsxx SET ghs_lxr = '王工', ghs_tele = '010-1', ghs_address = '北京' WHERE ghs_sn = '100002'");
        const QString n = f->saved(DocKind::Cgjh, test::DocumentFixture::day(6), {"G1 2 5", "G2 1 10.5"}, "100002");
        // A line with an empty goods number and quantity 0 must not be printed, so the next check
        // expects the names of the two real goods alone.
        db().exec("INSERT INTO jxc_jhsp (gl_djh, g_sn, jh_sl) VALUES (?, '', 0)", {n});
        QCOMPARE(column(savedPrintLinesQuery(DocKind::Cgjh, n), "g_name"), (QStringList{"商品G1", "商品G2"}));
        const QVariantMap v = savedDocumentVariables(db(), DocKind::Cgjh, n);
        QCOMPARE(v.value("jhDate").toString(), QStringLiteral("2024-03-06"));
        // 2 × 5 + 1 × 10.5 = 20.5, compared in the capitals that getRmbDx() makes of it.
        QCOMPARE(v.value("yf").toString(), getRmbDx("20.5"));
        QCOMPARE(v.value("ghsName").toString(), QStringLiteral("东方电器"));
        QCOMPARE(v.value("ghsLxr").toString(), QStringLiteral("王工"));
        QCOMPARE(v.value("ghsAddress").toString(), QStringLiteral("北京"));
        // Nobody has approved the document yet, so the field prints empty; after the update below
        // it shows the checker.
        QCOMPARE(v.value("Checker").toString(), QString());
        db().exec("UPDATE jxc_jhd SET j_status = 1, j_checker = '李审核' WHERE gl_djh = ?", {n});
        QCOMPARE(savedDocumentVariables(db(), DocKind::Cgjh, n).value("Checker").toString(), QStringLiteral("李审核"));
    }

    // The capitals beside a printed amount spell that amount: rounded to the
    // fen, and a return's amount to refund positive.
    void printCapitals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("yf");
        QTest::addColumn<QString>("sf");
        // 2054.495 becomes 2054.50. The 0.004 paid rounds to nothing, and zero is printed as an
        // empty text.
        QTest::newRow("receipt rounds half a fen up") << int(DocKind::Cgjh) << "2054.495" << "0.004"
                                                      << "贰仟零伍拾肆元伍角" << "";
        QTest::newRow("sale") << int(DocKind::Spxs) << "39" << "35" << "叁拾玖元整" << "叁拾伍元整";
        // Half a fen is rounded away from zero on negative amounts too: -2553.605 becomes
        // -2553.61, so both fields print the same words.
        QTest::newRow("purchase return") << int(DocKind::Cgth) << "-2553.61" << "-2553.605"
                                         << "贰仟伍佰伍拾叁元陆角壹分" << "贰仟伍佰伍拾叁元陆角壹分";
        QTest::newRow("sales return") << int(DocKind::Xsth) << "-74" << "-20" << "柒拾肆元整" << "贰拾元整";
    }

    void printCapitals()
    {
        QFETCH(int, kind);
        QFETCH(QString, due);
        QFETCH(QString, paid);
        const DocKindInfo &k = docKind(DocKind(kind));
        const QString number = k.prefix + QStringLiteral("240306001");
        QString columns = QStringLiteral("gl_djh, %1, %2, %3, %4, %5").arg(k.hDate, k.hNote, k.hDue, k.hPaid, k.hStatus);
        QString values = QStringLiteral("?, '2024-03-06', '', ?, ?, 1");
        // As in the department summary, a kind with a kind column needs its value in the header.
        if (!k.hKindColumn.isEmpty()) {
            columns += QStringLiteral(", ") + k.hKindColumn;
            values += QStringLiteral(", ") + QString::number(k.hKindValue);
        }
        // The amounts are stored as doubles, and a value such as 2054.495 has no exact double. The
        // expected half fen up therefore holds just if the rounding works on the decimal value.
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(k.headerTable, columns, values),
                  {number, Decimal::fromString(due).toDouble(), Decimal::fromString(paid).toDouble()});
        const QVariantMap v = savedDocumentVariables(db(), DocKind(kind), number);
        QTEST(v.value("yf").toString(), "yf");
        QTEST(v.value("sf").toString(), "sf");
    }

    void pickerLists()
    {
        // The 5 in g_cgpl moves G2 ahead of G1 in the list, and the supplier number serves the
        // filter in the second check. G3 is disabled and stays out.
        db().exec("UPDATE jxc_goods SET g_cgpl = 5, ghs_sn = '100002' WHERE g_sn = 'G2'");
        QCOMPARE(column(pickerGoodsQuery(DocKind::Cgjh, {}), "g_sn"), (QStringList{"G2", "G1"}));
        QCOMPARE(column(pickerGoodsQuery(DocKind::Cgjh, {"100002", "", false}), "g_sn"), QStringList{"G2"});
        f->saved(DocKind::Cgjh, test::DocumentFixture::day(6), {"G1 1 5"}, "100002");
        // With the flag set, the list follows the receipts of the supplier and not the supplier
        // number on the goods: G2 carries 100002, yet G1 is the one received. The receipt is still
        // pending, which is enough.
        QCOMPARE(column(pickerGoodsQuery(DocKind::Cgth, {"100002", "", true}), "g_sn"), QStringList{"G1"});
        // Returns refuse goods without stock unless cs_kc allows it.
        QCOMPARE(pickRefusal(db(), DocKind::Cgth, f->clerk, "G2", false), QStringLiteral("库存为零不能退货！"));
        QCOMPARE(pickRefusal(db(), DocKind::Cgth, f->clerk, "G2", true), QString());
        // Less than one piece counts as no stock, so 0.5 is refused like 0.
        db().exec("UPDATE jxc_goods SET g_kc = 0.5 WHERE g_sn = 'G1'");
        QCOMPARE(pickRefusal(db(), DocKind::Cgth, f->clerk, "G1", false), QStringLiteral("库存为零不能退货！"));
        // A receipt brings stock in, so the same G2 without stock may be picked here.
        QCOMPARE(pickRefusal(db(), DocKind::Cgjh, f->clerk, "G2", false), QString());
        // The last argument chooses the source of the price: "0" gives the 6 set for G1 in init(),
        // "2" gives 5.
        QCOMPARE(proposedPurchasePrice(db(), "G1", "0"), Decimal(6));
        QCOMPARE(proposedPurchasePrice(db(), "G1", "2"), Decimal(5));
    }

    // The look-ups of an approval, per line and per goods, search the movement
    // ledger through an index instead of reading it whole.
    void approvalLookupsUseIndexes_data()
    {
        // Apart from the last row, the statements are written out by hand. When a look-up in the
        // approval changes, its text here has to follow.
        QTest::addColumn<QString>("sql");
        QTest::newRow("rows of a document") << "SELECT g_sn, min(gl_kdrq) FROM jxc_goodslist WHERE gl_djh = ? GROUP BY g_sn";
        QTest::newRow("row before a date")
            << "SELECT gl_kc, gl_kczje, gl_pjjj FROM jxc_goodslist WHERE g_sn = :g AND gl_kdrq < :d"
               " AND gl_djh IS NOT :n ORDER BY gl_kdrq DESC, id DESC LIMIT 1";
        QTest::newRow("walk from a date")
            << "SELECT id, gl_flag, gl_sl FROM jxc_goodslist WHERE g_sn = :g AND gl_kdrq >= :d ORDER BY gl_kdrq, id";
        QTest::newRow("running values of a row")
            << "UPDATE jxc_goodslist SET gl_sqsl = ?, gl_sqje = ?, gl_kc = ?, gl_pjjj = ?, gl_kczje = ? WHERE id = ?";
        QTest::newRow("un-approval guard") << "SELECT id, gl_kdrq FROM jxc_goodslist WHERE gl_djh = ? ORDER BY id DESC LIMIT 1";
        QTest::newRow("goods movements behind a summary row")
            << "SELECT * FROM jxc_goodslist WHERE g_sn = :g AND gl_flag IN ('cj','ct') AND gl_kdrq >= :from"
               " AND gl_kdrq <= :to ORDER BY id";
        // The statement is taken from the query builder itself; the number "x" just fills a
        // parameter.
        QTest::newRow("document movements") << documentMovementsQuery(DocKind::Kcpd, "x").sql;
    }

    void approvalLookupsUseIndexes()
    {
        QFETCH(QString, sql);
        // Every value bound by position.
        sql.replace(QRegularExpression(":[a-z]+"), "?");
        // EXPLAIN QUERY PLAN describes a statement without running it, so the UPDATE changes
        // nothing and the bound "x" values need not make sense. There must be one for each
        // question mark.
        const ResultSet plan = db().query("EXPLAIN QUERY PLAN " + sql, Params(QVariantList(sql.count('?'), "x")));
        QStringList steps;
        for (int r = 0; r < plan.rowCount(); ++r)
            steps << plan.text(r, "detail");
        // SQLite writes SEARCH for a look-up and SCAN for reading a whole table. A SCAN that names
        // an index is accepted, as are scans of other tables; on failure all steps of the plan are
        // shown.
        for (const QString &s : steps)
            QVERIFY2(!(s.contains("jxc_goodslist") && s.startsWith("SCAN") && !s.contains("INDEX")),
                     qPrintable(steps.join(" / ")));
    }
};

// Runs without a GUI, so no display is needed. The moc file is included below because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstDocLogic)
#include "tst_doclogic.moc"
