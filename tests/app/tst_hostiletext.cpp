// Hostile text in every name, note and search field: quotes, LIKE wildcards,
// brackets, full-width punctuation, overlong text and emoji are stored as typed
// (names through the program's punctuation rule, overlong text cut at the
// column width on a character boundary), found back by the searches with % and
// _ taken literally, printed and exported as stored.
#include "accounts/registrationLogic.h"
#include "accounts/stats/movementLogic.h"
#include "core/Comm.h"
#include "core/files/xlsReader.h"
#include "core/system/adminLogic.h"
#include "core/system/roleLogic.h"
#include "core/system/ztglLogic.h"
#include "core/QueryModel.h"
#include "core/report/report.h"
#include "core/widgets/listGrid.h"
#include "documents/docLogic.h"
#include "documents/docQueries.h"
#include "masterdata/codeTableLogic.h"
#include "masterdata/khbjLogic.h"
#include "masterdata/partyLogic.h"
#include "masterdata/spxxgl.h"
#include "masterdata/spxxglAdd.h"
#include "masterdata/spxxglLogic.h"
#include "stock/kccxLogic.h"
#include "tests/support/programFixture.h"
#include "tests/support/testSupport.h"

#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

#include <functional>

using namespace jxc;

namespace {

const QString kEmoji = QStringLiteral("\U0001F600");

// The strings typed. "long" and "emoji-cut" are made for the field's width:
// longer than the column, and with an emoji across the width's last character.
struct Hostile {
    const char *tag;
    QString text;
};

const QVector<Hostile> &hostileStrings()
{
    static const QVector<Hostile> strings{
        {"quotes", QStringLiteral("O'Neil \"大\" 号")},
        {"sql", QStringLiteral("x'; DROP TABLE jxc_goods; --")},
        {"percent", QStringLiteral("满100%减_5")},
        {"lone percent", QStringLiteral("%")},
        {"lone underscore", QStringLiteral("_")},
        {"brackets", QStringLiteral("[A](b){c}\\d\\;")},
        {"full-width", QStringLiteral("（）【】，。；：“”、")},
        {"emoji", kEmoji + QStringLiteral("商品\U0001F389")},
        {"mixed", QStringLiteral("ABC中文def 混合")},
        {"spaces", QStringLiteral("  前后 空格  ")},
        {"long", QString()},
        {"emoji-cut", QString()},
    };
    return strings;
}

QString hostileFor(const Hostile &h, int width)
{
    const QString tag = QString::fromLatin1(h.tag);
    if (tag == QLatin1String("long")) {
        QString s;
        while (s.size() < width + 40)
            s += QStringLiteral("长Long文本");
        return s;
    }
    if (tag == QLatin1String("emoji-cut"))
        return QString(width - 1, QLatin1Char('e')) + kEmoji + QStringLiteral("尾");
    return h.text;
}

// The program's punctuation rule for stored names, as the operator sees it.
QString asName(const QString &text)
{
    static const QList<QPair<QChar, QString>> rule{
        {u'\'', QStringLiteral("\u2018")}, {u'?', QStringLiteral("\uFF1F")}, {u'.', QStringLiteral("\uFF0E")},
        {u'%', QStringLiteral("\uFF05")},  {u'!', QStringLiteral("\uFF01")}, {u'$', QStringLiteral("\uFFE5")},
        {u'&', QStringLiteral("\uFF06")},  {u',', QStringLiteral("\uFF0C")}, {u'@', QStringLiteral("\uFF20")},
        {u'~', QStringLiteral("\uFF5E")},  {u'"', QStringLiteral("\u201C")}, {u'^', QString()},
        {u'`', QString()}};
    QString out = text;
    for (const auto &[from, to] : rule)
        out.replace(from, to);
    return out;
}

// `text` cut to `width` characters without splitting an emoji.
QString cutTo(const QString &text, int width)
{
    if (text.size() <= width)
        return text;
    const int n = text.at(width - 1).isHighSurrogate() ? width - 1 : width;
    return text.left(n);
}

bool wellFormed(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (text.at(i).isLowSurrogate() || text.at(i) == QChar(0xFFFD)) {
            return false;
        }
    }
    return true;
}

enum class Rule { AsTyped, Name };

QString expected(const QString &typed, Rule rule, int width)
{
    const QString t = cutTo(typed.trimmed(), width);
    return rule == Rule::Name ? asName(t) : t;
}

// A key that finds the typed text: the text itself, or its start when it is
// longer than the column.
QString keyFor(const QString &typed, int width)
{
    const QString t = typed.trimmed();
    return t.size() <= width ? t : t.left(8);
}

// Rows of a statement.
QStringList column(Database &db, const QString &sql, const Params &params, const QString &field)
{
    QStringList out;
    const ResultSet rs = db.query(sql, params);
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, field);
    return out;
}

// A grid filter as the windows set it: the key contained in any of the columns.
bool gridFinds(const QStringList &cells, const QString &key)
{
    for (const QString &c : cells)
        if (c.contains(key, Qt::CaseInsensitive))
            return true;
    return false;
}

// One field: where it is stored, the routine that stores it (returns the
// stored text), and the search that finds it (empty: the field has none).
struct Fixture {
    test::AccountSet set;
    Database &db() { return set.db(); }
    int serial = 0;
    QString next() { return QString::number(++serial); }
};

struct Field {
    const char *name;
    Rule rule;
    int width;
    std::function<QString(Fixture &, const QString &)> store;
    // The search: the stored values it lists for the key.
    std::function<QStringList(Fixture &, const QString &)> search;
};

GoodsEntry goodsEntry(Fixture &f)
{
    GoodsEntry e;
    e.gcCid = QStringLiteral("2");
    e.gcSn = f.db().scalar(QStringLiteral("select gc_sn from jxc_goodsclass where gc_cid = 2")).toString();
    e.gcName = f.db().scalar(QStringLiteral("select gc_name from jxc_goodsclass where gc_cid = 2")).toString();
    e.gSn = QStringLiteral("H") + f.next();
    e.gName = QStringLiteral("商品") + e.gSn;
    return e;
}

QString goodsColumn(Fixture &f, const QString &sn, const QString &col)
{
    return f.db().scalar(QStringLiteral("select %1 from jxc_goods where g_sn = ?").arg(col), {sn}).toString();
}

// The goods list's key search: the rows whose columns contain the terms.
QStringList goodsKeySearch(Fixture &f, const QString &key, const QString &col)
{
    QStringList out;
    const ResultSet rs = f.db().query(goodsListSql(GoodsView::Enabled));
    for (int r = 0; r < rs.rowCount(); ++r) {
        bool hit = false;
        for (const auto &[field, text] : goodsKeyTerms(key))
            hit = hit || rs.text(r, field).contains(text, Qt::CaseInsensitive);
        if (hit)
            out << rs.text(r, col);
    }
    return out;
}

// The stock query's key and the movement summary's goods key.
QStringList stockSearch(Fixture &f, const QString &key, const QString &col)
{
    const SqlQuery q = stockQuery(QString(), key, std::nullopt);
    MovementFilter m;
    m.period = {QDate(2026, 1, 1), QDate(2026, 12, 31)};
    m.key = key;
    m.periodOnly = false;
    const StatsQuery s = movementSummaryQuery(m);
    const QStringList inStock = column(f.db(), q.sql, q.params, col);
    const QStringList moved = column(f.db(), s.sql, s.params, col);
    return inStock == moved ? inStock : inStock + QStringList{QStringLiteral("<summary differs>")};
}

Field registrationNote(const char *name, RegistrationKind kind)
{
    return {name, Rule::AsTyped, 200,
            [kind](Fixture &f, const QString &text) {
                RegistrationEntry e;
                e.partySn = QStringLiteral("100001");
                e.date = QDate(2026, 3, 9);
                e.amount = Decimal::fromString(QStringLiteral("10"));
                e.note = cutTo(text, 200); // the note field takes 200 characters
                addRegistration(f.db(), kind, e, QStringLiteral("admin"), e.date);
                const qint64 id = f.db().scalar(QStringLiteral("select max(id) from jxc_ysyfk")).toLongLong();
                RegistrationRow r;
                if (!readRegistration(f.db(), kind, id, &r))
                    return QString();
                return r.note;
            },
            {}};
}

int partyWidth(PartyKind, QString PartyFields::*member)
{
    return member == &PartyFields::lxr ? 32 : 128;
}

PartyFields partyFields(PartyKind kind, const QString &name)
{
    PartyFields p;
    p.name = name;
    if (kind == PartyKind::Customer) {
        p.typeSn = QStringLiteral("1002");
        p.typeName = QStringLiteral("二级");
    }
    return p;
}

// A party field; its search is the list's 查找 dialog with the value in the
// field's place (`findSlot`, -1: the field has no place there) and the
// list's key search over its columns.
Field partyField(const char *name, PartyKind kind, const char *suffix, int width, int findSlot,
                 QString PartyFields::*member)
{
    const QString col = partyTraits(kind).field(suffix);
    return {name, Rule::Name, width,
            [kind, col, member](Fixture &f, const QString &text) {
                PartyFields p = partyFields(kind, QStringLiteral("单位") + f.next());
                // The dialog's fields take the column's width; the note is cut by the save.
                p.*member = member == &PartyFields::note ? text : cutTo(text, partyWidth(kind, member));
                const QString sn = addParty(f.db(), kind, p, QStringLiteral("admin"), QDate(2026, 3, 9));
                PartyRecord r;
                if (!readParty(f.db(), kind, sn, &r))
                    return QString();
                return r.*member;
            },
            findSlot < 0 ? std::function<QStringList(Fixture &, const QString &)>()
                         : [kind, col, findSlot](Fixture &f, const QString &key) {
                               QStringList values(4);
                               values[findSlot] = key;
                               Params params;
                               const QString where = partySearchWhere(kind, values, &params);
                               QStringList found = column(f.db(), partyListSql(kind, where), params, col);
                               // The key search of the list, as its window runs it.
                               const QString typed = safeSqlText(key.trimmed());
                               const ResultSet rs = f.db().query(partyListSql(kind));
                               QStringList byKey;
                               for (int r = 0; r < rs.rowCount(); ++r) {
                                   QStringList cells;
                                   for (const QString &k : partyKeyFields(kind))
                                       cells << rs.text(r, k);
                                   if (gridFinds(cells, typed))
                                       byKey << rs.text(r, col);
                               }
                               // Both searches must agree; the test compares their union below.
                               return found == byKey ? found : found + QStringList{QStringLiteral("<key search differs>")};
                           }};
}

Field codeField(const char *name, CodeTableKind kind)
{
    const CodeTableDef &d = codeTableDef(kind);
    const int width = kind == CodeTableKind::Dept ? 16 : d.nameMaxLength;
    return {name, d.sanitizeAsName ? Rule::Name : Rule::Name, width,
            [kind, width](Fixture &f, const QString &text) {
                const CodeTableDef &d = codeTableDef(kind);
                // The entry field takes `width` characters.
                const QString sn = addCodeEntry(f.db(), d, cutTo(text, width));
                return f.db()
                    .scalar(QStringLiteral("select %1 from %2 where %3 = ?").arg(d.nameField, d.table, d.snField), {sn})
                    .toString();
            },
            {}};
}

Field documentNote(const char *name, DocKind kind)
{
    return {name, docKind(kind).noteSanitized ? Rule::Name : Rule::AsTyped, 100,
            [kind](Fixture &f, const QString &text) {
                f.db().exec(QStringLiteral("insert or ignore into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name,"
                                           " color_name, g_kc, g_pjjj, g_hyj, g_jj, g_scjj, g_jy, g_cgpl, g_xspl,"
                                           " ghs_sn, gc_sn, g_sptm) values ('G1', '货', 'H', '个', '', '', 100, 1,"
                                           " 100, 1, 0, 0, 0, 0, '100001', '', 'TM1')"));
                const QDate day(2026, 3, 9);
                const QString number = provisionalNumber(f.db(), kind, day);
                LineValues v;
                v.quantity = Decimal::fromString(QStringLiteral("1"));
                v.price = Decimal::fromString(QStringLiteral("2"));
                v.amount = v.price;
                addLine(f.db(), kind, number, QStringLiteral("G1"), v, QStringLiteral("admin"));
                SaveInput in;
                in.number = number;
                in.date = day;
                const DocKindInfo &k = docKind(kind);
                if (k.party == PartyType::Supplier || k.party == PartyType::Customer)
                    in.partySn = QStringLiteral("100001");
                else if (k.party == PartyType::Department)
                    in.partySn = f.db().scalar(QStringLiteral("select de_sn from jxc_dept order by id")).toString();
                in.partyText = partyName(f.db(), kind, in.partySn);
                in.note = cutTo(text, 100); // the note field takes 100 characters
                in.czyName = QStringLiteral("admin");
                in.xsjgts = QStringLiteral("1");
                const SaveResult r = saveDocument(f.db(), kind, in);
                if (!r.refusal.isEmpty())
                    throw DbError(r.refusal);
                DocHeader h;
                readHeader(f.db(), kind, r.number, &h);
                return h.note;
            },
            [kind](Fixture &f, const QString &key) {
                const SqlQuery q = pendingListQuery(kind, QString(), key);
                return column(f.db(), q.sql, q.params, docKind(kind).hNote);
            }};
}

const QVector<Field> &fields()
{
    static const QVector<Field> all{
        {"goods name", Rule::Name, 64,
         [](Fixture &f, const QString &text) {
             GoodsEntry e = goodsEntry(f);
             e.gName = cutTo(text, 64);
             return goodsColumn(f, addGoods(f.db(), e, GoodsAddMode{}, QStringLiteral("admin"), 2), "g_name");
         },
         [](Fixture &f, const QString &key) {
             return goodsKeySearch(f, key, QStringLiteral("g_name")) + stockSearch(f, key, QStringLiteral("g_name"));
         }},
        {"goods code", Rule::AsTyped, 32,
         [](Fixture &f, const QString &text) {
             GoodsEntry e = goodsEntry(f);
             e.gSn = cutTo(text, 32);
             return goodsColumn(f, addGoods(f.db(), e, GoodsAddMode{}, QStringLiteral("admin"), 2), "g_sn");
         },
         [](Fixture &f, const QString &key) { return goodsKeySearch(f, key, QStringLiteral("g_sn")); }},
        {"goods model", Rule::AsTyped, 64,
         [](Fixture &f, const QString &text) {
             GoodsEntry e = goodsEntry(f);
             e.ggName = cutTo(text, 64);
             return goodsColumn(f, addGoods(f.db(), e, GoodsAddMode{}, QStringLiteral("admin"), 2), "gg_name");
         },
         [](Fixture &f, const QString &key) {
             return goodsKeySearch(f, key, QStringLiteral("gg_name")) + stockSearch(f, key, QStringLiteral("gg_name"));
         }},
        {"goods maker", Rule::AsTyped, 64,
         [](Fixture &f, const QString &text) {
             GoodsEntry e = goodsEntry(f);
             e.sccs = cutTo(text, 64);
             return goodsColumn(f, addGoods(f.db(), e, GoodsAddMode{}, QStringLiteral("admin"), 2), "g_sccs");
         },
         {}},
        {"goods note", Rule::AsTyped, 64,
         [](Fixture &f, const QString &text) {
             GoodsEntry e = goodsEntry(f);
             e.bz = cutTo(text, 64);
             return goodsColumn(f, addGoods(f.db(), e, GoodsAddMode{}, QStringLiteral("admin"), 2), "g_bz");
         },
         {}},
        {"category", Rule::Name, 64,
         [](Fixture &f, const QString &text) {
             const qint64 cid = createGoodsClass(f.db(), kRootClassId);
             renameGoodsClass(f.db(), cid, cutTo(text, 64));
             return f.db().scalar(QStringLiteral("select gc_name from jxc_goodsclass where gc_cid = ?"), {cid}).toString();
         },
         [](Fixture &f, const QString &key) {
             const QString found = findGoodsClassName(f.db(), key, false);
             return found.isEmpty() ? QStringList() : QStringList{found};
         }},
        partyField("customer name", PartyKind::Customer, "name", 128, 0, &PartyFields::name),
        partyField("customer contact", PartyKind::Customer, "lxr", 32, 1, &PartyFields::lxr),
        partyField("customer address", PartyKind::Customer, "address", 128, 3, &PartyFields::address),
        partyField("customer note", PartyKind::Customer, "note", partyTraits(PartyKind::Customer).noteLimit, -1,
                   &PartyFields::note),
        partyField("supplier name", PartyKind::Supplier, "name", 128, 0, &PartyFields::name),
        partyField("supplier contact", PartyKind::Supplier, "lxr", 32, 1, &PartyFields::lxr),
        partyField("supplier address", PartyKind::Supplier, "address", 128, 3, &PartyFields::address),
        partyField("supplier note", PartyKind::Supplier, "note", partyTraits(PartyKind::Supplier).noteLimit, -1,
                   &PartyFields::note),
        codeField("colour", CodeTableKind::Color),
        codeField("unit", CodeTableKind::Dw),
        codeField("shelf", CodeTableKind::Hjxx),
        codeField("department", CodeTableKind::Dept),
        codeField("region", CodeTableKind::Zone),
        codeField("supplier type", CodeTableKind::GhsType),
        codeField("price level", CodeTableKind::KhType),
        {"operator", Rule::Name, kOperatorEntryMax,
         [](Fixture &f, const QString &text) {
             OperatorEntry e;
             e.name = cutTo(text, kOperatorEntryMax);
             e.roleSn = QStringLiteral("100001");
             if (const QString refusal = addOperator(f.db(), e); !refusal.isEmpty())
                 throw DbError(refusal);
             return f.db().scalar(QStringLiteral("select a_name from jxc_admin order by id desc limit 1")).toString();
         },
         [](Fixture &f, const QString &key) {
             // The operator list's key search (a_name, a_sn).
             QStringList out;
             const ResultSet rs = f.db().query(operatorListSql());
             for (int r = 0; r < rs.rowCount(); ++r)
                 if (gridFinds({rs.text(r, QStringLiteral("a_name")), rs.text(r, QStringLiteral("a_sn"))},
                               safeSqlText(key.trimmed())))
                     out << rs.text(r, QStringLiteral("a_name"));
             return out;
         }},
        {"role", Rule::Name, 16,
         [](Fixture &f, const QString &text) {
             const QString sn = addRole(f.db(), cutTo(text, 16), RightsStrings{});
             return f.db().scalar(QStringLiteral("select r_name from jxc_role where r_sn = ?"), {sn}).toString();
         },
         {}},
        {"account-set name", Rule::Name, 32,
         [](Fixture &f, const QString &text) {
             QString sn;
             if (const QString refusal = createAccountSet(f.set.dm, cutTo(text, 32), QString(), &sn);
                 !refusal.isEmpty())
                 throw DbError(refusal);
             const auto row = findAccountSet(f.set.dm.ADOConnZT(), sn);
             return row ? row->name : QString();
         },
         {}},
        {"account-set note", Rule::Name, 64,
         [](Fixture &f, const QString &text) {
             QString sn;
             if (const QString refusal = createAccountSet(f.set.dm, QStringLiteral("帐套") + f.next(),
                                                          cutTo(text, 64), &sn);
                 !refusal.isEmpty())
                 throw DbError(refusal);
             const auto row = findAccountSet(f.set.dm.ADOConnZT(), sn);
             return row ? row->note : QString();
         },
         {}},
        {"customer price note", Rule::Name, kKhbjNoteLength,
         [](Fixture &f, const QString &text) {
             // Each price of the customer needs a goods of its own.
             GoodsEntry e = goodsEntry(f);
             const QString gSn = addGoods(f.db(), e, GoodsAddMode{}, QStringLiteral("admin"), 2);
             if (const QString refusal = addKhbj(f.db(), QStringLiteral("100001"), gSn,
                                                 Decimal::fromString(QStringLiteral("3")), text,
                                                 QStringLiteral("admin"));
                 !refusal.isEmpty())
                 throw DbError(refusal);
             return f.db().scalar(QStringLiteral("select kb_note from jxc_khbj where g_sn = ?"), {gSn}).toString();
         },
         {}},
        documentNote("purchase note", DocKind::Cgjh),
        documentNote("purchase return note", DocKind::Cgth),
        documentNote("production note", DocKind::Scrk),
        documentNote("production return note", DocKind::Sctk),
        documentNote("sales note", DocKind::Spxs),
        documentNote("sales return note", DocKind::Xsth),
        documentNote("requisition note", DocKind::Bmly),
        documentNote("requisition return note", DocKind::Bmth),
        documentNote("stock-taking note", DocKind::Kcpd),
        registrationNote("receivable note", RegistrationKind::Receivable),
        registrationNote("receipt note", RegistrationKind::Receipt),
        registrationNote("payable note", RegistrationKind::Payable),
        registrationNote("payment note", RegistrationKind::Payment),
    };
    return all;
}

} // namespace

class TstHostileText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every hostile string in every field: stored as typed (within the width,
    // never half an emoji), and found back by the field's search, where the
    // wildcards of the key find only themselves.
    void storedAndFound_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("string");
        for (int fi = 0; fi < fields().size(); ++fi)
            for (int si = 0; si < hostileStrings().size(); ++si)
                QTest::newRow(qPrintable(QStringLiteral("%1 / %2").arg(QString::fromLatin1(fields()[fi].name),
                                                                       QString::fromLatin1(hostileStrings()[si].tag))))
                    << fi << si;
    }
    void storedAndFound()
    {
        try {
            storeAndFind();
        } catch (const DbError &e) {
            QFAIL(qPrintable(QStringLiteral("refused: ") + e.message()));
        }
    }
    void printedAsStored()
    {
        try {
            printAsStored();
        } catch (const DbError &e) {
            QFAIL(qPrintable(QStringLiteral("refused: ") + e.message()));
        }
    }

private:
    void storeAndFind()
    {
        QFETCH(int, field);
        QFETCH(int, string);
        const Field &fd = fields()[field];
        const QString typed = hostileFor(hostileStrings()[string], fd.width);
        Fixture f;
        // A plain neighbour a wildcard would find.
        const QString plain = fd.store(f, QStringLiteral("Zq9"));
        QVERIFY(!plain.isEmpty());

        const QString stored = fd.store(f, typed);
        QVERIFY2(wellFormed(stored), qPrintable(stored));
        QCOMPARE(stored, expected(typed, fd.rule, fd.width));

        if (!fd.search)
            return;
        const QString key = keyFor(typed, fd.width);
        const QStringList found = fd.search(f, key);
        QVERIFY2(found.contains(stored), qPrintable(found.join(QLatin1Char('|'))));
        QVERIFY2(!found.contains(plain), qPrintable(found.join(QLatin1Char('|'))));
    }

    // A saved document with hostile texts in its note, its supplier's details
    // and its goods' name prints them as they are stored: the variables and the
    // dataset of the print, and the report's texts built from them.
private Q_SLOTS:
    void printedAsStored_data()
    {
        QTest::addColumn<int>("string");
        for (int si = 0; si < hostileStrings().size(); ++si)
            QTest::newRow(hostileStrings()[si].tag) << si;
    }
private:
    void printAsStored()
    {
        QFETCH(int, string);
        const Hostile &h = hostileStrings()[string];
        Fixture f;
        const Field &goodsName = fields()[0];
        const QString name = goodsName.store(f, hostileFor(h, 64));
        const QString gSn = f.db().scalar(QStringLiteral("select g_sn from jxc_goods where g_name = ?"), {name}).toString();
        PartyFields p = partyFields(PartyKind::Supplier, cutTo(hostileFor(h, 128), 128));
        p.address = cutTo(hostileFor(h, 128), 128);
        const QString supplier = addParty(f.db(), PartyKind::Supplier, p, QStringLiteral("admin"), QDate(2026, 3, 9));
        PartyRecord stored;
        QVERIFY(readParty(f.db(), PartyKind::Supplier, supplier, &stored));

        const QDate day(2026, 3, 9);
        const QString number = provisionalNumber(f.db(), DocKind::Cgjh, day);
        LineValues v;
        v.quantity = Decimal::fromString(QStringLiteral("1"));
        v.price = v.amount = Decimal::fromString(QStringLiteral("5"));
        addLine(f.db(), DocKind::Cgjh, number, gSn, v, QStringLiteral("admin"));
        SaveInput in;
        in.number = number;
        in.date = day;
        in.partySn = supplier;
        in.partyText = stored.name;
        in.note = cutTo(hostileFor(h, 100), 100);
        in.czyName = QStringLiteral("admin");
        in.xsjgts = QStringLiteral("1");
        const SaveResult r = saveDocument(f.db(), DocKind::Cgjh, in);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        DocHeader header;
        QVERIFY(readHeader(f.db(), DocKind::Cgjh, r.number, &header));

        const QVariantMap vars = savedDocumentVariables(f.db(), DocKind::Cgjh, r.number);
        QCOMPARE(vars.value(QStringLiteral("Note")).toString(), header.note);
        QCOMPARE(vars.value(QStringLiteral("ghsName")).toString(), stored.name);
        QCOMPARE(vars.value(QStringLiteral("ghsAddress")).toString(), stored.address);
        const SqlQuery lines = savedPrintLinesQuery(DocKind::Cgjh, r.number);
        const ResultSet rs = f.db().query(lines.sql, lines.params);
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.text(0, QStringLiteral("g_name")), name);

        // Brackets and quotes in the values are text, never read as fields.
        ReportTemplate t;
        ReportBand &title = t.addBand(ReportBandType::ReportTitle, 30);
        title.texts.append(ReportText{.text = QStringLiteral("[Note]")});
        title.texts.append(ReportText{.text = QStringLiteral("[ghsName]")});
        ReportBand &data = t.addBand(ReportBandType::MasterData, 8);
        data.dataset = QStringLiteral("frxDBDataset1");
        data.texts.append(ReportText{.text = QStringLiteral("[frxDBDataset1.\"g_name\"]")});
        Report report;
        report.setTemplate(t);
        for (auto it = vars.begin(); it != vars.end(); ++it)
            report.setVariable(it.key(), it.value());
        report.setDataset(QStringLiteral("frxDBDataset1"), rs);
        QCOMPARE(report.prepare().texts(), QStringList({header.note, stored.name, name}));
    }

private Q_SLOTS:
    // The goods windows as the program opens them: each string pasted into the
    // add dialog's name, model, maker and note is stored as the dialog's field
    // holds it (cut at its width, never inside an emoji), the list's key finds
    // the goods, and the list's export holds the name.
    void goodsWindowPassesTextThrough()
    {
        test::Program p;
        p.loginAs();
        p.open<TF_Spxxgl>(QStringLiteral("btn_Menu6_Btn1"), [&](TF_Spxxgl *list) {
            int n = 0;
            for (const Hostile &h : hostileStrings()) {
                const QString sn = QStringLiteral("W%1").arg(++n);
                QString typed;
                QMap<QString, int> widths;
                test::whenModal([&] {
                    auto *d = test::modal<TF_GoodsAdd>();
                    QVERIFY(d);
                    QTest::mouseClick(d->btnClass, Qt::LeftButton);
                    QTest::mouseClick(d->btnClassOK, Qt::LeftButton);
                    d->g_sn->setText(sn);
                    typed = hostileFor(h, d->g_name->maxLength());
                    for (QLineEdit *e : {d->g_name, d->gg_name, d->g_sccs, d->g_bz}) {
                        e->insert(typed); // as pasted
                        widths.insert(e->objectName(), e->maxLength());
                    }
                    QTest::mouseClick(d->btnSave, Qt::LeftButton);
                    QTest::mouseClick(d->btnExit, Qt::LeftButton);
                });
                QTest::mouseClick(list->btnAdd, Qt::LeftButton);
                QVERIFY2(!widths.isEmpty(), h.tag);
                const auto stored = [&](const char *col) {
                    return p.value(QStringLiteral("select %1 from jxc_goods where g_sn = ?").arg(QLatin1String(col)),
                                   {sn});
                };
                const auto entered = [&](const char *field, Rule rule) {
                    const QString t = cutTo(typed, widths.value(QLatin1String(field))).trimmed();
                    return rule == Rule::Name ? asName(t) : t;
                };
                QCOMPARE(stored("g_name"), entered("g_name", Rule::Name));
                QCOMPARE(stored("gg_name"), entered("gg_name", Rule::AsTyped));
                QCOMPARE(stored("g_sccs"), entered("g_sccs", Rule::AsTyped));
                QCOMPARE(stored("g_bz"), entered("g_bz", Rule::AsTyped));

                // The key search of the list, typed as the model was.
                list->edtKey->clear();
                list->edtKey->insert(keyFor(stored("gg_name"), 64));
                if (list->edtKey->text() == keyFor(stored("gg_name"), 64)) { // the key field refuses some characters
                    QVERIFY2(list->grid->locate(QStringLiteral("g_sn"), sn), h.tag);
                }
                list->edtKey->clear();
            }
            const QString path = p.dir.file(QStringLiteral("商品 [列表].xls"));
            list->grid->exportXls(path);
            const XlsSheet sheet = XlsWorkbook::open(path).sheet(0);
            const int nameCol = sheet.captions.indexOf(list->grid->caption(QStringLiteral("g_name")));
            const int snCol = sheet.captions.indexOf(list->grid->caption(QStringLiteral("g_sn")));
            QVERIFY(nameCol >= 0 && snCol >= 0);
            int checked = 0;
            for (const QStringList &row : sheet.rows) {
                if (!row.value(snCol).startsWith(QLatin1Char('W')))
                    continue;
                QCOMPARE(row.value(nameCol),
                         p.value(QStringLiteral("select g_name from jxc_goods where g_sn = ?"), {row.value(snCol)}));
                ++checked;
            }
            QCOMPARE(checked, hostileStrings().size());
        });
    }

    // A list exported to .xls reads back cell for cell as the grid holds it.
    void exportedAsStored()
    {
        Fixture f;
        f.db().exec(QStringLiteral("create temp table hostile (id integer primary key, name text, note text)"));
        for (const Hostile &h : hostileStrings())
            f.db().exec(QStringLiteral("insert into hostile (name, note) values (?, ?)"),
                        {hostileFor(h, 64), QStringLiteral("备注 ") + hostileFor(h, 200)});
        QueryModel model;
        model.setQuerySql(QStringLiteral("select name, note from hostile order by id"));
        model.open(f.db());
        const ColumnResult &rs = model.result();
        ListGrid grid;
        grid.setModel(&model);
        grid.setColumn(QStringLiteral("name"), QStringLiteral("名称"));
        grid.setColumn(QStringLiteral("note"), QStringLiteral("备注"));
        const QString path = f.set.dir.file(QStringLiteral("导出 [列表] 50%.xls"));
        grid.exportXls(path);

        const XlsSheet sheet = XlsWorkbook::open(path).sheet(0);
        QCOMPARE(sheet.captions, QStringList({QStringLiteral("名称"), QStringLiteral("备注")}));
        QCOMPARE(sheet.rows.size(), rs.rowCount());
        for (int r = 0; r < rs.rowCount(); ++r) {
            QCOMPARE(sheet.rows.at(r).value(0), rs.text(r, QStringLiteral("name")));
            QCOMPARE(sheet.rows.at(r).value(1), rs.text(r, QStringLiteral("note")));
        }
    }
};

QTEST_MAIN(TstHostileText)
#include "tst_hostiletext.moc"
