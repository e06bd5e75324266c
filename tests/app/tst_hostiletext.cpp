// Hostile text in every name, note and search field: quotes, LIKE wildcards,
// brackets, full-width punctuation, overlong text and emoji are stored as typed
// (names through the program's punctuation rule, overlong text cut at the
// column width on a character boundary), found back by the searches with % and
// _ taken literally, printed and exported as stored. Through the logic
// routines every string goes into every field; through the windows, opened
// from the main window by a logged-in operator, each family of fields takes
// the strings whose handling differs in an editor.
#include "accounts/registration.h"
#include "core/entryKeys.h"
#include "accounts/registrationLogic.h"
#include "accounts/stats/movementLogic.h"
#include "accounts/partyPeriodForm.h"
#include "accounts/stats/rktj.h"
#include "core/Comm.h"
#include "core/files/xlsReader.h"
#include "core/system/adminLogic.h"
#include "core/system/roleLogic.h"
#include "core/system/ztglLogic.h"
#include "core/QueryModel.h"
#include "core/report/report.h"
#include "core/widgets/amountEdit.h"
#include "core/widgets/listGrid.h"
#include "core/report/reportPreview.h"
#include "documents/docLogic.h"
#include "documents/documentWindow.h"
#include "documents/docQueries.h"
#include "core/system/admin.h"
#include "core/system/role.h"
#include "core/system/ztgl.h"
#include "masterdata/codeTable.h"
#include "masterdata/codeTableLogic.h"
#include "masterdata/khbj.h"
#include "masterdata/khbjLogic.h"
#include "masterdata/party.h"
#include "masterdata/partyLogic.h"
#include "masterdata/spxxgl.h"
#include "masterdata/spxxglAdd.h"
#include "masterdata/spxxglLogic.h"
#include "stock/kccxLogic.h"
#include "tests/support/programFixture.h"
#include "tests/support/testSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <functional>

using namespace jxc;

namespace {

// One character to the reader but two QChar units, a high and a low surrogate, because U+1F600
// lies above U+FFFF. Widths in this test are counted in QChar units, so an emoji takes two places
// of a column, and a cut between the two leaves half of it.
const QString kEmoji = QStringLiteral("\U0001F600");

// The strings typed. "long" and "emoji-cut" are made for the field's width:
// longer than the column, and with an emoji across the width's last character.
struct Hostile {
    // Doubles as the lookup key: hostileFor builds the two width-dependent strings by comparing
    // it, hostileNamed finds an entry by it, and it appears in the names of the test rows.
    const char *tag;
    // Left empty for "long" and "emoji-cut", so code that needs the string to type goes through
    // hostileFor and doesn't read this member directly.
    QString text;
};

const QVector<Hostile> &hostileStrings()
{
    // Built once on first use, so references to its elements stay valid for the whole run. The
    // data functions pass positions in this list to the test functions, which index it again.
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

// The width is in QChar units and must be at least 1. For width 64, "long" repeats its 7-character
// piece until it has at least 104 characters, which gives 15 pieces or 105 characters. "emoji-cut"
// is 63 letters, then an emoji on positions 64 and 65, then one more character, so a plain cut at
// 64 would keep just the first half of the emoji.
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
    // An entry replaces one character by one character or drops it, so a text cut to its column
    // width still fits after the rule. No replacement is itself a character on the left side, so
    // the order of the pairs doesn't matter and applying the rule twice gives the same result as
    // once. Opening and closing double quotes become the same sign: O'Neil "大" turns into O‘Neil
    // “大“. The underscore is not in the list and stays.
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
    // A text that fits is returned unchanged, which also keeps the character access below inside
    // the string. That access needs a width of at least 1.
    if (text.size() <= width)
        return text;
    // A high surrogate in the last place means its partner falls outside the width, so the cut
    // moves one unit back. The "emoji-cut" string for width 64 has the high surrogate at index 63
    // and comes back as 63 letters, one shorter than the width.
    const int n = text.at(width - 1).isHighSurrogate() ? width - 1 : width;
    return text.left(n);
}

bool wellFormed(const QString &text)
{
    // Walks the UTF-16 units and accepts a surrogate only as part of a high and low pair. An empty
    // text passes, so callers that need content have to check for it separately.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            // Skips the low surrogate just checked. Without this step the next round would meet it
            // alone and reject a correct emoji.
            ++i;
        } else if (text.at(i).isLowSurrogate() || text.at(i) == QChar(0xFFFD)) {
            // U+FFFD is the replacement character that decoders put in for bytes they can't read,
            // so finding it points to an emoji that was broken on its way through an encoding.
            return false;
        }
    }
    return true;
}

// Tells expected which form a stored text takes: the trimmed and cut text itself, or that text
// after asName.
enum class Rule { AsTyped, Name };

QString expected(const QString &typed, Rule rule, int width)
{
    // Trims before it cuts, while the store routines of the fields cut the typed text first, as an
    // entry field does. Both orders give the same result for these strings: the one with outer
    // blanks is nine characters long, and the two built to exceed a width begin and end with
    // visible characters.
    const QString t = cutTo(typed.trimmed(), width);
    return rule == Rule::Name ? asName(t) : t;
}

// A key that finds the typed text: the text itself, or its start when it is
// longer than the column.
QString keyFor(const QString &typed, int width)
{
    // The key is trimmed because stored texts are. Of an overlong text the first eight characters
    // do, as they survive the cut at the column width: "long" gives 长Long文本长 and "emoji-cut" gives
    // eight letters e, neither of which reaches an emoji.
    const QString t = typed.trimmed();
    return t.size() <= width ? t : t.left(8);
}

// Rows of a statement.
QStringList column(Database &db, const QString &sql, const Params &params, const QString &field)
{
    QStringList out;
    // The values come back in the order the statement yields them, one per row and with duplicates
    // kept, so two results can be compared as lists.
    const ResultSet rs = db.query(sql, params);
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, field);
    return out;
}

// A grid filter as the windows set it: the key contained in any of the columns.
bool gridFinds(const QStringList &cells, const QString &key)
{
    // Compares with contains, so % and _ in the key are ordinary characters here. An empty key is
    // contained in every text and therefore matches as soon as there is one cell.
    for (const QString &c : cells)
        if (c.contains(key, Qt::CaseInsensitive))
            return true;
    return false;
}

// One field: where it is stored, the routine that stores it (returns the
// stored text), and the search that finds it (empty: the field has none).
struct Fixture {
    // The account set this fixture works on. Its database takes the business data, while the
    // account-set fields go through its dm member to the catalogue connection.
    test::AccountSet set;
    Database &db() { return set.db(); }
    // Counter behind next(), which raises it first and so starts at "1". The store routines run
    // more than once in a fixture, for the neighbour and for the hostile text, and need a
    // different code or name in the fields that are not under test.
    int serial = 0;
    QString next() { return QString::number(++serial); }
};

// Lets one test body, storeAndFind, serve fields that are saved and searched by quite different
// routines. A new field needs just an entry in fields(), and its rows appear for each hostile
// string.
struct Field {
    const char *name;
    Rule rule;
    // Width of the column in QChar units. It sizes the two strings built by hostileFor and is
    // where expected cuts, so it has to agree with the cut that the store routine applies.
    int width;
    // Saves the text and returns what was read back from the database, not the value passed in. It
    // runs twice on the same fixture, so it must create a new record on a repeated call. A refusal
    // is thrown as DbError or shows as an empty text.
    std::function<QString(Fixture &, const QString &)> store;
    // The search: the stored values it lists for the key.
    std::function<QStringList(Fixture &, const QString &)> search;
};

GoodsEntry goodsEntry(Fixture &f)
{
    // A valid entry with nothing hostile in it, from which the goods fields replace the one member
    // they test. The category's code and name are read from the row with id 2 so that the three
    // category members agree with each other. The serial number makes code and name differ between
    // calls, as in H1 and 商品H1.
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
    // The column name goes into the statement text because SQL can't bind an identifier. The goods
    // code is bound as a parameter, which matters here since it may itself be one of the hostile
    // strings, quotes included.
    return f.db().scalar(QStringLiteral("select %1 from jxc_goods where g_sn = ?").arg(col), {sn}).toString();
}

// The goods list's key search: the rows whose columns contain the terms.
QStringList goodsKeySearch(Fixture &f, const QString &key, const QString &col)
{
    QStringList out;
    const ResultSet rs = f.db().query(goodsListSql(GoodsView::Enabled));
    // Filters in memory: a row counts as found when one of the pairs from goodsKeyTerms names a
    // column that contains its text. The value collected is that of col, which need not be the
    // column that matched.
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
    // Runs one key through two separately built statements over the same goods. The period spans
    // the whole of 2026 and periodOnly is off for the summary, and both results are read from the
    // same column so that they can be compared row by row.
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
    // The kind is captured by value because the returned functions are kept in a static list long
    // after this call has ended. The field has no search, which the empty last member expresses.
    return {name, Rule::AsTyped, 200,
            [kind](Fixture &f, const QString &text) {
                RegistrationEntry e;
                e.partySn = QStringLiteral("100001");
                e.date = QDate(2026, 3, 9);
                e.amount = Decimal::fromString(QStringLiteral("10"));
                e.note = cutTo(text, 200); // the note field takes 200 characters
                addRegistration(f.db(), kind, e, QStringLiteral("admin"), e.date);
                // The row just added is taken to be the one with the highest id. This holds
                // because nothing else writes to the fixture's database between the two
                // statements.
                const qint64 id = f.db().scalar(QStringLiteral("select max(id) from jxc_ysyfk")).toLongLong();
                RegistrationRow r;
                // An unreadable record gives an empty text, which differs from the expected one
                // and so fails the comparison in storeAndFind.
                if (!readRegistration(f.db(), kind, id, &r))
                    return QString();
                return r.note;
            },
            {}};
}

int partyWidth(PartyKind, QString PartyFields::*member)
{
    // Gives the width of an entry field of the party dialog. The note doesn't come through here:
    // partyField hands it over uncut, so that the cut made by the save itself is tested.
    return member == &PartyFields::lxr ? 32 : 128;
}

PartyFields partyFields(PartyKind kind, const QString &name)
{
    // The smallest entry the tests save. A customer also gets a type code and the name that goes
    // with it, a supplier gets neither.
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
    // The real column name depends on the party kind, so it is resolved once from the suffix and
    // captured by the store and search functions.
    const QString col = partyTraits(kind).field(suffix);
    return {name, Rule::Name, width,
            [kind, col, member](Fixture &f, const QString &text) {
                // The name starts out as a numbered placeholder so that a contact, address or note
                // can be tested on a party of its own. When the name is the field under test, the
                // next assignment replaces the placeholder.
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
                               // One entry for each of the four inputs that partySearchWhere
                               // receives; the others stay empty. findSlot must lie between 0 and
                               // 3, and the fields below use 0 for the name, 1 for the contact and
                               // 3 for the address.
                               QStringList values(4);
                               values[findSlot] = key;
                               Params params;
                               // Has to run before the list is queried, because it fills params
                               // along with the condition that refers to them.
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
    // The department's width is fixed at 16 here, the other tables take theirs from the table
    // definition. The store function cuts at this same number, which keeps the typed text and the
    // expected one in step.
    const int width = kind == CodeTableKind::Dept ? 16 : d.nameMaxLength;
    return {name, d.sanitizeAsName ? Rule::Name : Rule::Name, width,
            [kind, width](Fixture &f, const QString &text) {
                // The definition is looked up again from the captured kind, so the stored function
                // holds no reference to a local of codeField.
                const CodeTableDef &d = codeTableDef(kind);
                // The entry field takes `width` characters.
                const QString sn = addCodeEntry(f.db(), d, cutTo(text, width));
                // Table and column names come from the definition and are placed in the text, the
                // new entry's code is bound. Reading by the returned code finds this entry even
                // when the neighbour sits in the same table.
                return f.db()
                    .scalar(QStringLiteral("select %1 from %2 where %3 = ?").arg(d.nameField, d.table, d.snField), {sn})
                    .toString();
            },
            {}};
}

// A goods to enter on documents.
void ensureDocumentGoods(Database &db)
{
    // Runs before every document that saveNotedDocument saves. With "insert or ignore" SQLite
    // skips a row that breaks a unique constraint instead of raising an error, so a repeated call
    // doesn't stop the test.
    db.exec(QStringLiteral("insert or ignore into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name,"
                           " color_name, g_kc, g_pjjj, g_hyj, g_jj, g_scjj, g_jy, g_cgpl, g_xspl,"
                           " ghs_sn, gc_sn, g_sptm) values ('G1', '货', 'H', '个', '', '', 100, 1,"
                           " 100, 1, 0, 0, 0, 0, '100001', '', 'TM1')"));
}

// A pending document of `kind` with one line of `goods` and the note, for the
// party given (else the built-in one); returns its number.
QString saveNotedDocument(Database &db, DocKind kind, const QString &note, const QString &goods = QStringLiteral("G1"),
                          const QString &party = QString())
{
    // The steps depend on each other: the goods must exist before a line can name it, and the line
    // is added under an entry key that saveDocument then receives to pick up the same lines. The
    // number fetched beforehand is provisional; the one returned comes from the result of the
    // save.
    ensureDocumentGoods(db);
    const QDate day(2026, 3, 9);
    const QString number = provisionalNumber(db, kind, day);
    LineValues v;
    v.quantity = Decimal::fromString(QStringLiteral("1"));
    v.price = Decimal::fromString(QStringLiteral("2"));
    // The amount equals the price because the quantity is 1. If the quantity changes, the amount
    // has to be set to the product.
    v.amount = v.price;
    const QString entry = newEntryKey(db);
    addLine(db, kind, entry, goods, v, QStringLiteral("admin"));
    SaveInput in;
    in.number = number;
    in.entry = entry;
    in.date = day;
    // A party passed in wins. Otherwise suppliers and customers both use the code 100001, a
    // department document takes the department with the lowest id, and other kinds keep an empty
    // party code.
    const DocKindInfo &k = docKind(kind);
    if (!party.isEmpty())
        in.partySn = party;
    else if (k.party == PartyType::Supplier || k.party == PartyType::Customer)
        in.partySn = QStringLiteral("100001");
    else if (k.party == PartyType::Department)
        in.partySn = db.scalar(QStringLiteral("select de_sn from jxc_dept order by id")).toString();
    // Looked up after the party code is settled, so that the text and the code sent to the save
    // belong to the same party.
    in.partyText = partyName(db, kind, in.partySn);
    in.note = note;
    in.czyName = QStringLiteral("admin");
    in.xsjgts = QStringLiteral("1");
    const SaveResult r = saveDocument(db, kind, in);
    // Turned into an exception so that a caller which expects a number can't go on with a refused
    // document. The test functions that use this helper catch DbError and report the refusal text.
    if (!r.refusal.isEmpty())
        throw DbError(r.refusal);
    return r.number;
}

Field documentNote(const char *name, DocKind kind)
{
    // Whether a note follows the punctuation rule differs between document kinds, so the
    // expectation is taken from the kind's own description.
    return {name, docKind(kind).noteSanitized ? Rule::Name : Rule::AsTyped, 100,
            [kind](Fixture &f, const QString &text) {
                // The note field takes 100 characters.
                const QString number = saveNotedDocument(f.db(), kind, cutTo(text, 100));
                DocHeader h;
                readHeader(f.db(), kind, number, &h);
                return h.note;
            },
            [kind](Fixture &f, const QString &key) {
                // Runs the same query as the pending list of this kind and collects the notes of
                // the rows it returns. The key is passed as typed, so treating its % and _
                // literally is up to the query.
                const SqlQuery q = pendingListQuery(kind, QString(), key);
                return column(f.db(), q.sql, q.params, docKind(kind).hNote);
            }};
}

const QVector<Field> &fields()
{
    // Built on first use and referred to by position: the rows of storedAndFound carry an index
    // into it, and printAsStored takes the first entry for the goods name. "goods name" must
    // therefore stay in front.
    static const QVector<Field> all{
        {"goods name", Rule::Name, 64,
         [](Fixture &f, const QString &text) {
             GoodsEntry e = goodsEntry(f);
             e.gName = cutTo(text, 64);
             return goodsColumn(f, addGoods(f.db(), e, GoodsAddMode{}, QStringLiteral("admin"), 2), "g_name");
         },
         [](Fixture &f, const QString &key) {
             // Joins the goods list's result with that of the stock query. The neighbour has to be
             // absent from both, since one appearance in the joined list is enough to fail the
             // test.
             return goodsKeySearch(f, key, QStringLiteral("g_name")) + stockSearch(f, key, QStringLiteral("g_name"));
         }},
        {"goods code", Rule::AsTyped, 32,
         [](Fixture &f, const QString &text) {
             GoodsEntry e = goodsEntry(f);
             // Here the hostile text is the key of the record itself. The row is read back by the
             // code that addGoods returns, which goodsColumn binds as a parameter.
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
             // A category gets its name in two steps, as a new class under the root and then by
             // renaming it, so it is the rename that receives the hostile text.
             const qint64 cid = createGoodsClass(f.db(), kRootClassId);
             renameGoodsClass(f.db(), cid, cutTo(text, 64));
             return f.db().scalar(QStringLiteral("select gc_name from jxc_goodsclass where gc_cid = ?"), {cid}).toString();
         },
         [](Fixture &f, const QString &key) {
             // The lookup returns a single name instead of rows. An empty answer means nothing was
             // found and becomes an empty list, so that it isn't taken for a category with an
             // empty name.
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
             // addOperator returns a refusal text instead of throwing, and an empty text means
             // success. It doesn't return the new operator's code, so the row is read back as the
             // one with the highest id.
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
             // Account sets are recorded in the catalogue, not in the fixture's own database. The
             // new row is therefore read through the catalogue connection, by the code that
             // createAccountSet hands out.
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
             // The account set's name is numbered so that the neighbour's note and the hostile one
             // belong to two different sets.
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
             // The note is passed uncut, unlike in most fields above, so the cut at
             // kKhbjNoteLength that storeAndFind expects has to come from addKhbj.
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

// ---- Window passes: the strings typed into the real editors of a window. ----

// The strings whose handling differs in an editor: quotes and the refused
// characters, LIKE wildcards, full-width punctuation, spaces, emoji, overlong
// text and an emoji across the editor's width.
const QStringList &windowStrings()
{
    static const QStringList tags{QStringLiteral("quotes"),     QStringLiteral("percent"),
                                  QStringLiteral("lone underscore"), QStringLiteral("full-width"),
                                  QStringLiteral("spaces"),     QStringLiteral("emoji"),
                                  QStringLiteral("long"),       QStringLiteral("emoji-cut")};
    return tags;
}

const Hostile &hostileNamed(const QString &tag)
{
    // Tags are matched exactly. An unknown tag falls through to the first entry, "quotes", so a
    // tag written into one of the window string lists must be spelled as in hostileStrings.
    for (const Hostile &h : hostileStrings())
        if (tag == QLatin1String(h.tag))
            return h;
    return hostileStrings().front();
}

// The characters the search and short-name editors refuse.
bool refusedByEditor(const QString &text)
{
    // One of these characters is enough for the whole text to count as refused. Of the window
    // strings that applies to "quotes" and "percent"; the underscore is not in the list, so that
    // wildcard does reach the search fields.
    static const QString refused = QStringLiteral("!\"#$%&',?@");
    return std::any_of(text.begin(), text.end(), [](QChar c) { return refused.contains(c); });
}

// Pastes `text` into an editor as a user does (the editor's width and refused
// characters apply) and checks what the editor holds: the text cut at its width
// on a character boundary, or nothing when the editor refuses a character.
// Returns what it holds.
QString paste(QLineEdit *e, const QString &text)
{
    e->setFocus();
    // With the old content selected, the insertion replaces it. insert is used because it goes
    // through the editor's validator as a user's paste does, whereas setText doesn't consult the
    // validator.
    e->selectAll();
    e->insert(text);
    const QString held = e->text();
    // A refusal is expected only of an editor that has a validator; one without takes the same
    // characters. Checking that a refusing editor holds nothing presumes that it was empty before
    // the call.
    const bool refuses = e->validator() && refusedByEditor(text);
    // qFail records the failure but doesn't leave the function, and QFAIL can't be used here
    // because it returns without a value. Callers that must not continue after a failure ask
    // QTest::currentTestFailed().
    if (!refuses && held != cutTo(text, e->maxLength()))
        QTest::qFail(qPrintable(QStringLiteral("%1 holds \"%2\"").arg(e->objectName(), held)), __FILE__, __LINE__);
    if (refuses && !held.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("%1 took refused text").arg(e->objectName())), __FILE__, __LINE__);
    return held;
}

// A string made for an editor's width.
QString typedFor(const Hostile &h, const QLineEdit *e)
{
    // Uses the width set on the real editor, so "long" and "emoji-cut" follow the window if its
    // field is made wider or narrower.
    return hostileFor(h, e->maxLength());
}

// The values of `field` over the rows a grid shows.
QStringList shown(const ListGrid *grid, const QString &field)
{
    QStringList out;
    // visibleRows gives row numbers of the model, which is why the text is read from the model
    // with them. Rows hidden by a filter are left out, so this is what the operator would see.
    for (int r : grid->visibleRows())
        out << grid->model()->text(r, field);
    return out;
}

// The cells under `caption` as the window's 导出 button wrote them.
QStringList exportedCells(test::Program &p, QAbstractButton *exportButton, const QString &caption)
{
    // The file name carries brackets and a percent sign on purpose, so the path is a test text as
    // well. The sign before ".xls" is not touched by arg, which replaces a % only when a digit
    // follows.
    const QString path = p.dir.file(QStringLiteral("导出 [%1] 50%.xls").arg(caption));
    // Removes the file of an earlier export under the same caption, so that an export that writes
    // nothing can't be mistaken for a success by reading the old one.
    QFile::remove(path);
    {
        // The chosen path applies within this block, so the click has to happen inside it. The
        // file is opened after the block has ended.
        test::SaveTo to(path);
        QTest::mouseClick(exportButton, Qt::LeftButton);
    }
    const XlsSheet sheet = XlsWorkbook::open(path).sheet(0);
    // A banded list writes its band captions above the column captions.
    int col = sheet.captions.indexOf(caption);
    // When the caption is missing from the first line of the sheet, that line may hold band
    // captions. The column captions are then the first of the rows, and the data starts one row
    // later.
    const bool banded = col < 0 && !sheet.rows.isEmpty();
    if (banded)
        col = sheet.rows.first().indexOf(caption);
    // The marker takes the place of the cells, so the caller's search for its text fails and its
    // message names the missing column.
    if (col < 0)
        return {QStringLiteral("<no column %1>").arg(caption)};
    QStringList out;
    for (int r = banded ? 1 : 0; r < sheet.rows.size(); ++r)
        out << sheet.rows.at(r).value(col);
    return out;
}

// Customers and suppliers: the add dialog's name, contact, address and note,
// shown again by the modify dialog, found by the list's key and its 查找
// dialog (wildcards literal), printed and exported as stored.
void partyPass(test::Program &p, PartyKind kind, const Hostile &h)
{
    const PartyTraits &t = partyTraits(kind);
    // A neighbour every wildcard would find.
    const QString neighbour = addParty(p.db(), kind, partyFields(kind, QStringLiteral("Zq9")), QStringLiteral("admin"));
    const QString button = kind == PartyKind::Customer ? QStringLiteral("btn_Menu6_Btn3") : QStringLiteral("btn_Menu6_Btn2");
    p.open<TF_PartyList>(button, [&](TF_PartyList *list) {
        QString sn;
        QStringList held;
        // The handler is set up before the click that opens the dialog, since the code after the
        // click runs once the dialog is closed. The same order is kept for the dialogs in the
        // other passes.
        test::whenModal([&] {
            auto *d = test::modal<TF_PartyEdit>();
            QVERIFY(d);
            // The order of the editors fixes the order of held: name, contact, address, then the
            // note added below. The stored list further down has to be written in the same order.
            for (QLineEdit *e : {d->edtName, d->edtLxr, d->edtAddress})
                held << paste(e, typedFor(h, e));
            // The note box is not a QLineEdit, so paste can't be used. The text is made for the
            // box's entry limit and then read back, because what the box kept is what the save
            // receives.
            d->memNote->setPlainText(hostileFor(h, t.noteEntryLimit));
            held << d->memNote->toPlainText();
            QVERIFY2(wellFormed(held.last()), qPrintable(held.last()));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            // Read while the dialog still exists, after the click on OK. It stays empty when the
            // dialog refused the entry, and the check after the click then shows the messages that
            // appeared.
            sn = d->addedSn();
        });
        QTest::mouseClick(list->btnAdd, Qt::LeftButton);
        QVERIFY2(!sn.isEmpty(), qPrintable(p.box.informations().join(QLatin1Char('|'))));
        PartyRecord r;
        QVERIFY(readParty(p.db(), kind, sn, &r));
        const QStringList stored{r.name, r.lxr, r.address, r.note};
        QStringList expect;
        for (const QString &text : held)
            expect << asName(text.trimmed());
        // The note has two limits, one for typing and one for storing. It is the one text here
        // that may still be cut after it left its editor, so its expectation is built separately.
        expect.last() = asName(cutTo(held.last().trimmed(), t.noteLimit));
        QCOMPARE(stored, expect);

        // Shown again as stored.
        QVERIFY(list->grid->locate(t.field("sn"), sn));
        test::whenModal([&] {
            auto *d = test::modal<TF_PartyEdit>();
            QVERIFY(d);
            QCOMPARE(QStringList({d->edtName->text(), d->edtLxr->text(), d->edtAddress->text(),
                                  d->memNote->toPlainText()}),
                     stored);
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(list->btnModi, Qt::LeftButton);

        // The list's key and the 查找 dialog find it, and not the neighbour.
        const QString key = keyFor(r.name, 128);
        if (!paste(list->edtKey, key).isEmpty()) {
            QTest::mouseClick(list->btnSearch, Qt::LeftButton);
            const QStringList found = shown(list->grid, t.field("sn"));
            QVERIFY2(found.contains(sn) && !found.contains(neighbour), qPrintable(found.join(QLatin1Char('|'))));
            // Takes the filter off again so that the next search starts from the full list.
            // Otherwise the neighbour would already be hidden and its absence from the 查找 result
            // would prove nothing.
            list->edtKey->clear();
            QTest::mouseClick(list->btnSearch, Qt::LeftButton);
        }
        test::whenModal([&] {
            auto *d = test::modal<TF_PartySearch>();
            QVERIFY(d);
            paste(d->edtName, key);
            paste(d->edtAddress, keyFor(r.address, 128));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(list->btnFind, Qt::LeftButton);
        const QStringList found = shown(list->grid, t.field("sn"));
        // Stricter than the check on the key search: the name and the address are given together,
        // and exactly the one party may remain.
        QCOMPARE(found, QStringList{sn});

        // Printed and exported as stored.
        QVERIFY(list->listReport().prepare().texts().contains(r.name));
        const QStringList cells = exportedCells(p, list->btnExport, list->grid->caption(t.field("name")));
        QVERIFY2(cells.contains(r.name), qPrintable(cells.join(QLatin1Char('|'))));
    });
}

// A code-table list: a name typed into its add dialog or inline panel (the
// modify dialog where the list adds nothing) is stored as the table's rule
// says, listed, and shown again by its modify dialog where it has one.
void codeTableStep(test::Program &p, TF_CodeTable *list, const Hostile &h)
{
    const CodeTableDef &d = list->def();
    // A list without an add button is tested by changing its current entry. Everything after the
    // save is the same in both cases.
    QPushButton *entry = list->btnAdd ? list->btnAdd : list->btnModi;
    QString held;
    // The lists come in two forms, with an inline panel or with a separate dialog. In either form
    // a blank field is left through the exit button, because there is no name to save.
    if (list->pnlEdit) {
        QTest::mouseClick(entry, Qt::LeftButton);
        QVERIFY(list->pnlEdit->isVisible());
        held = paste(list->edtName, typedFor(h, list->edtName));
        if (!held.trimmed().isEmpty())
            QTest::mouseClick(list->btnPanelOK, Qt::LeftButton);
        else
            QTest::mouseClick(list->btnPanelExit, Qt::LeftButton);
    } else {
        test::whenModal([&] {
            auto *dlg = test::modal<TF_CodeName>();
            QVERIFY(dlg);
            held = paste(dlg->edtName, typedFor(h, dlg->edtName));
            QTest::mouseClick(held.trimmed().isEmpty() ? dlg->btnExit : dlg->btnSave, Qt::LeftButton);
        });
        QTest::mouseClick(entry, Qt::LeftButton);
    }
    // A failed check inside a handler returns from that handler alone, so the failure has to be
    // asked for here before the stored value is examined.
    if (QTest::currentTestFailed() || held.trimmed().isEmpty())
        return; // the editor refused the text: nothing to store
    // Relies on the list standing on the entry just saved. The code of that row is then used to
    // read the name from the database rather than from the grid.
    const QString sn = list->grid->currentValue(d.snField).toString();
    const QString stored =
        p.value(QStringLiteral("select %1 from %2 where %3 = ?").arg(d.nameField, d.table, d.snField), {sn});
    QCOMPARE(stored, asName(held.trimmed()));
    QVERIFY(shown(list->grid, d.nameField).contains(stored));

    if (!list->btnModi)
        return;
    if (list->pnlEdit) {
        QTest::mouseClick(list->btnModi, Qt::LeftButton);
        QCOMPARE(list->edtName->text(), stored);
        QTest::mouseClick(list->btnPanelExit, Qt::LeftButton);
        return;
    }
    test::whenModal([&] {
        auto *dlg = test::modal<TF_CodeName>();
        QVERIFY(dlg);
        QCOMPARE(dlg->edtName->text(), stored);
        QTest::mouseClick(dlg->btnExit, Qt::LeftButton);
    });
    QTest::mouseClick(list->btnModi, Qt::LeftButton);
}

// The code tables as the program opens them: departments from the main
// window, the others from the ... buttons and <新增> items of the dialogs that
// use them.
void codeTablePass(test::Program &p, CodeTableKind kind, const Hostile &h)
{
    // Both helpers capture by reference and must have run before this function returns. inModal
    // only sets up the handler for a code-table dialog; the click or signal that opens it comes
    // from the caller.
    const auto step = [&p, &h](TF_CodeTable *list) { codeTableStep(p, list, h); };
    const auto inModal = [&] {
        test::whenModal([&] {
            auto *list = test::modal<TF_CodeTable>();
            QVERIFY(list);
            step(list);
            QTest::mouseClick(list->btnExit, Qt::LeftButton);
        });
    };
    switch (kind) {
    case CodeTableKind::Dept:
        p.open<TF_CodeTable>(QStringLiteral("btn_Menu6_Btn4"), step);
        return;
    case CodeTableKind::Zone:
    case CodeTableKind::KhType:
    case CodeTableKind::GhsType: {
        // Regions and price levels are reached through the customer list, supplier types through
        // the supplier list. All three sit behind a button of the party dialog, so the code table
        // opens as a dialog on top of another one.
        const bool customer = kind != CodeTableKind::GhsType;
        p.open<TF_PartyList>(customer ? QStringLiteral("btn_Menu6_Btn3") : QStringLiteral("btn_Menu6_Btn2"),
                             [&](TF_PartyList *parties) {
                                 test::whenModal([&] {
                                     auto *d = test::modal<TF_PartyEdit>();
                                     QVERIFY(d);
                                     inModal();
                                     QTest::mouseClick(kind == CodeTableKind::Zone ? d->btnZone : d->btnType,
                                                       Qt::LeftButton);
                                     // Leaves the party dialog without saving, since it served
                                     // only as the way to the code table.
                                     QTest::mouseClick(d->btnCancel, Qt::LeftButton);
                                 });
                                 QTest::mouseClick(parties->btnAdd, Qt::LeftButton);
                             });
        return;
    }
    default:
        p.open<TF_Spxxgl>(QStringLiteral("btn_Menu6_Btn1"), [&](TF_Spxxgl *goods) {
            test::whenModal([&] {
                auto *d = test::modal<TF_GoodsAdd>();
                QVERIFY(d);
                // Colours, units and shelves remain for the default branch, and each has its own
                // box in the goods dialog.
                QComboBox *box = kind == CodeTableKind::Color ? d->comColor
                                 : kind == CodeTableKind::Dw  ? d->ComDw
                                                              : d->comHjxx;
                inModal();
                // The signal is emitted directly because QComboBox sends activated for a choice
                // made by the user, not when the index is set by code.
                Q_EMIT box->activated(0); // the box's first item, 新增
                QTest::mouseClick(d->btnExit, Qt::LeftButton);
            });
            QTest::mouseClick(goods->btnAdd, Qt::LeftButton);
        });
    }
}

// Operators: the add dialog's name, shown again by the modify dialog and found
// by the list's key. Roles: the add dialog's name, shown again.
void operatorPass(test::Program &p, const Hostile &h)
{
    p.open<TF_Admin>(QStringLiteral("btn_Menu6_Btn6"), [&](TF_Admin *w) {
        QString held;
        test::whenModal([&] {
            // The window hands out its own dialog, so it is checked for being visible as well as
            // for existing before anything is typed.
            TF_Admin_Add *d = w->F_Admin_Add();
            QVERIFY(d && d->isVisible());
            held = paste(d->tname, typedFor(h, d->tname));
            // A name the editor refused leaves the field blank. The dialog is then cancelled, and
            // the function stops after the click because there is no new operator to look for.
            QTest::mouseClick(held.trimmed().isEmpty() ? d->btnCancel : d->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(w->btnAdd, Qt::LeftButton);
        if (QTest::currentTestFailed() || held.trimmed().isEmpty())
            return;
        // The newest row is the operator just added. The checks that follow compare with this
        // stored name, not with the typed one, as the two differ wherever the punctuation rule
        // applies.
        const QString stored = p.value(QStringLiteral("select a_name from jxc_admin order by id desc limit 1"));
        QCOMPARE(stored, asName(held.trimmed()));
        QVERIFY(w->cxGrid1->locate(QStringLiteral("a_name"), stored));
        test::whenModal([&] {
            TF_Admin_Modi *d = w->F_Admin_Modi();
            QVERIFY(d && d->isVisible());
            QCOMPARE(d->tname->text(), stored);
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(w->btnModi, Qt::LeftButton);
        // The key is the stored name, whose punctuation has already been changed, and the search
        // must leave that operator alone in the list. If the editor still refuses the key, the
        // search is skipped.
        if (!paste(w->tkey, keyFor(stored, kOperatorEntryMax)).isEmpty()) {
            QTest::mouseClick(w->btnSearch, Qt::LeftButton);
            QCOMPARE(shown(w->cxGrid1, QStringLiteral("a_name")), QStringList{stored});
        }
    });
}

void rolePass(test::Program &p, const Hostile &h)
{
    p.open<TF_Role>(QStringLiteral("btn_Menu6_Btn7"), [&](TF_Role *w) {
        QString held;
        test::whenModal([&] {
            TF_Role_Add *d = w->F_Role_Add();
            QVERIFY(d && d->isVisible());
            held = paste(d->edtName, typedFor(h, d->edtName));
            QTest::mouseClick(held.trimmed().isEmpty() ? d->btnCancel : d->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(w->btnAdd, Qt::LeftButton);
        if (QTest::currentTestFailed() || held.trimmed().isEmpty())
            return;
        // Read by the highest id, as the dialog gives no code back here. The later steps stop at
        // the modify dialog, since the role pass has no key search to try.
        const QString stored = p.value(QStringLiteral("select r_name from jxc_role order by id desc limit 1"));
        QCOMPARE(stored, asName(held.trimmed()));
        QVERIFY(w->grid->locate(QStringLiteral("r_name"), stored));
        test::whenModal([&] {
            TF_Role_Modi *d = w->F_Role_Modi();
            QVERIFY(d && d->isVisible());
            QCOMPARE(d->edtName->text(), stored);
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(w->btnModi, Qt::LeftButton);
    });
}

// Account sets: the add dialog's name and note, stored in the catalogue and
// shown again by the modify dialog.
void accountSetPass(test::Program &p, const Hostile &h)
{
    p.open<TF_Ztgl>(QStringLiteral("btn_Menu6_Btn8"), [&](TF_Ztgl *w) {
        QString name, note, sn;
        test::whenModal([&] {
            TF_Ztgl_Add *d = w->F_Ztgl_Add();
            QVERIFY(d && d->isVisible());
            name = paste(d->tName, typedFor(h, d->tName));
            note = paste(d->tNote, typedFor(h, d->tNote));
            // The name alone decides between saving and leaving. A note that its editor refused is
            // blank and the account set is still saved, with an empty note expected.
            QTest::mouseClick(name.trimmed().isEmpty() ? d->btnExit : d->btnOK, Qt::LeftButton);
            sn = d->newSn();
        });
        QTest::mouseClick(w->btnAdd, Qt::LeftButton);
        if (QTest::currentTestFailed() || name.trimmed().isEmpty())
            return;
        // Looked up in the catalogue by the code the dialog reported. A missing row fails with the
        // messages the program showed, and the row must be known to exist before its members are
        // read.
        const auto row = findAccountSet(p.dm->ADOConnZT(), sn);
        QVERIFY2(row, qPrintable(p.box.informations().join(QLatin1Char('|'))));
        QCOMPARE(row->name, asName(name.trimmed()));
        QCOMPARE(row->note, asName(note.trimmed()));
        QVERIFY(w->cxGrid1->locate(QStringLiteral("zt_sn"), sn));
        QCOMPARE(w->cxGrid1->currentValue(QStringLiteral("zt_name")).toString(), row->name);
        test::whenModal([&] {
            TF_Ztgl_Modi *d = w->F_Ztgl_Modi();
            QVERIFY(d && d->isVisible());
            QCOMPARE(QStringList({d->tName->text(), d->tNote->text()}), QStringList({row->name, row->note}));
            QTest::mouseClick(d->btnExit, Qt::LeftButton);
        });
        QTest::mouseClick(w->btnModi, Qt::LeftButton);
    });
}

// The main window's button of each document window.
QString documentButton(DocKind kind)
{
    switch (kind) {
    case DocKind::Cgjh: return QStringLiteral("btn_Menu1_Btn1");
    case DocKind::Cgth: return QStringLiteral("btn_Menu1_Btn2");
    case DocKind::Scrk: return QStringLiteral("btn_Menu1_Btn5");
    case DocKind::Sctk: return QStringLiteral("btn_Menu1_Btn4");
    case DocKind::Spxs: return QStringLiteral("btn_Menu2_Btn1");
    case DocKind::Xsth: return QStringLiteral("btn_Menu2_Btn4");
    case DocKind::Bmly: return QStringLiteral("btn_Menu2_Btn5");
    case DocKind::Bmth: return QStringLiteral("btn_Menu2_Btn2");
    // Stock-taking is the kind meant here. A new kind without a case of its own would also end up
    // at this button, so it needs its own line above.
    default: return QStringLiteral("btn_Menu3_Btn4");
    }
}

// A document's note typed into its window and saved; the window opened again
// lists it on its pending tab with the note as stored, its key finds it (and
// not a neighbour a wildcard would find), its preview prints the note and its
// export holds it.
void documentPass(test::Program &p, DocKind kind, const Hostile &h)
{
    const DocKindInfo &k = docKind(kind);
    // Must come before the window is used: besides the neighbour's document it creates the goods
    // G1, which the line added below refers to.
    const QString neighbour = saveNotedDocument(p.db(), kind, QStringLiteral("Zq9"));
    QString number, held;
    p.open<DocumentWindow>(documentButton(kind), [&](DocumentWindow *w) {
        // Taken before the save and used afterwards to find the document in the header table and
        // in the reopened window, so the document has to be saved under this number.
        number = w->provisionalNumber();
        LineValues v;
        v.quantity = Decimal::fromString(QStringLiteral("1"));
        v.price = v.amount = Decimal::fromString(QStringLiteral("2"));
        // The line is written straight to the database under the window's own entry key. The
        // window doesn't learn of it by itself, so openGridViewData is called next to load it.
        addLine(p.db(), kind, w->entryKey(), QStringLiteral("G1"), v, QStringLiteral("admin"));
        w->openGridViewData();
        // Only for windows with a party box that has no party yet. Setting the text doesn't emit
        // textEdited, so the signal is sent by hand, and the window is activated first so that the
        // F5 key press reaches it.
        if (w->tParty && w->partySn().isEmpty()) {
            w->tParty->setText(partyName(p.db(), kind, QStringLiteral("100001")));
            Q_EMIT w->tParty->textEdited(w->tParty->text());
            test::activate(w);
            QTest::keyClick(w, Qt::Key_F5);
        }
        held = paste(w->tnote, typedFor(h, w->tnote));
        // The answer is laid down before the click because the question comes up while the click
        // is being handled.
        p.box.answer(MsgBox::Yes);
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
    });
    const QString stored =
        p.value(QStringLiteral("select %1 from %2 where gl_djh = ?").arg(k.hNote, k.headerTable), {number});
    // A refused text leaves the note empty and the document is saved all the same. An empty note
    // on both sides doesn't prove that the document exists, which is why the number of rows is
    // checked as well.
    QCOMPARE(stored, k.noteSanitized ? asName(held.trimmed()) : held.trimmed());
    QVERIFY2(p.value(QStringLiteral("select count(*) from %1 where gl_djh = ?").arg(k.headerTable), {number}) == "1",
             qPrintable(p.box.informations().join(QLatin1Char('|'))));

    p.open<DocumentWindow>(documentButton(kind), [&](DocumentWindow *w) {
        w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
        QVERIFY(w->cxGrid2View->locate(QStringLiteral("gl_djh"), number));
        QCOMPARE(w->cxGrid2View->currentValue(k.hNote).toString(), stored);
        // Skipped for an empty note, and also when the key editor refuses the text. The latter can
        // happen with notes that are kept as typed, since their % and quotes are still in the key.
        if (!stored.isEmpty() && !paste(w->tPendingKey, keyFor(stored, 100)).isEmpty()) {
            QTest::mouseClick(w->btnSearch2, Qt::LeftButton);
            QCOMPARE(shown(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{number});
        }
        // The search may have changed the rows and the current one, so the document is selected
        // again before its preview is opened.
        QVERIFY(w->cxGrid2View->locate(QStringLiteral("gl_djh"), number));
        QStringList texts;
        test::whenModal([&] {
            auto *pv = test::modal<ReportPreview>();
            QVERIFY(pv);
            // The texts are copied while the preview is open and compared after it has closed. The
            // note is printed in one piece with its label, so the comparison uses label and note
            // together.
            texts = pv->report().texts();
        });
        QTest::mouseClick(w->btn_ChaKan, Qt::LeftButton);
        QVERIFY2(texts.contains(QStringLiteral("备注：") + stored), qPrintable(texts.join(QLatin1Char('|'))));
        const QStringList cells = exportedCells(p, w->btn_Export, w->cxGrid2View->caption(k.hNote));
        QVERIFY2(cells.contains(stored), qPrintable(cells.join(QLatin1Char('|'))));
        QVERIFY(!cells.contains(neighbour));
    });
}

// Types into a field as an input method hands a text over: at once, then the
// key is released.
void typeAtOnce(QLineEdit *e, const QString &text)
{
    e->setFocus();
    // setText alone emits textChanged but not textEdited, which QLineEdit reserves for input by
    // the user. The signal and the key release are added so that code listening to either of them
    // runs.
    e->setText(text);
    Q_EMIT e->textEdited(text);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text.right(1));
    QApplication::sendEvent(e, &release);
}

// Registrations: a party with a hostile name is found by the window's party
// box (not its neighbour) and taken; the note typed into the add dialog is
// stored, listed, shown again by the modify dialog, printed and exported.
void registrationPass(test::Program &p, RegistrationKind kind, const Hostile &h)
{
    // Receivables and receipts belong to customers, payables and payments to suppliers. The choice
    // decides which table the two parties are added to and which columns the picker is read by.
    const PartyKind partyKind =
        kind == RegistrationKind::Receivable || kind == RegistrationKind::Receipt ? PartyKind::Customer
                                                                                   : PartyKind::Supplier;
    const PartyTraits &t = partyTraits(partyKind);
    addParty(p.db(), partyKind, partyFields(partyKind, QStringLiteral("Zq9")), QStringLiteral("admin"));
    // The hostile text is cut to 64 characters before it becomes the party's name. The name is
    // then read back, and that stored form is what is typed as the key and compared with the
    // picker.
    const QString sn = addParty(p.db(), partyKind, partyFields(partyKind, cutTo(hostileFor(h, 64), 64)),
                                QStringLiteral("admin"));
    PartyRecord party;
    QVERIFY(readParty(p.db(), partyKind, sn, &party));
    // Indexed by the numeric value of kind, so the order of the buttons must follow the order of
    // the enumerators, with no value outside 0 to 3.
    static const char *const buttons[] = {"btn_Menu8_Btn1", "btn_Menu8_Btn2", "btn_Menu8_Btn4", "btn_Menu8_Btn5"};
    p.open<TF_Registration>(QLatin1String(buttons[int(kind)]), [&](TF_Registration *w) {
        typeAtOnce(w->partyBox, keyFor(party.name, 64));
        QVERIFY(w->picker->isVisible());
        // The picker must show the hostile party and nothing else; the "Zq9" party added above
        // would appear if a wildcard in the key took effect.
        QCOMPARE(shown(w->picker->grid, t.field("name")), QStringList{party.name});
        QVERIFY(w->picker->grid->locate(t.field("sn"), sn));
        QTest::mouseClick(w->picker->btnOK, Qt::LeftButton);
        QCOMPARE(w->currentPartySn(), sn);

        QString held;
        test::whenModal([&] {
            auto *d = test::modal<TF_RegistrationEdit>();
            QVERIFY(d);
            d->tgsj->setText(QStringLiteral("10"));
            held = paste(d->tnote, typedFor(h, d->tnote));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(w->btn_Add, Qt::LeftButton);
        const QString stored = p.value(QStringLiteral("select k_note from jxc_ysyfk order by id desc limit 1"));
        // Compared without asName: a registration's note keeps its punctuation as typed and loses
        // only its outer blanks. If the editor refused the text, both sides are empty.
        QCOMPARE(stored, held.trimmed());
        QVERIFY(w->grid->locate(QStringLiteral("k_note"), stored));
        test::whenModal([&] {
            auto *d = test::modal<TF_RegistrationEdit>();
            QVERIFY(d);
            QCOMPARE(d->tnote->text(), stored);
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(w->btn_Modi, Qt::LeftButton);
        QVERIFY2(w->listReport().prepare().texts().contains(stored),
                 qPrintable(w->listReport().prepare().texts().join(QLatin1Char('|'))));
        const QStringList cells = exportedCells(p, w->btn_Export, w->grid->caption(QStringLiteral("k_note")));
        QVERIFY2(cells.contains(stored), qPrintable(cells.join(QLatin1Char('|'))));
    });
}

// A goods of the default category; returns its stored name.
QString addNamedGoods(test::Program &p, const QString &sn, const QString &name)
{
    GoodsEntry e;
    // The category is found by its code, and its id and name are read from the same row so that
    // the entry is consistent.
    e.gcSn = QStringLiteral("1000");
    e.gcCid = p.value(QStringLiteral("select gc_cid from jxc_goodsclass where gc_sn = ?"), {e.gcSn});
    e.gcName = p.value(QStringLiteral("select gc_name from jxc_goodsclass where gc_sn = ?"), {e.gcSn});
    e.gSn = sn;
    e.gName = name;
    e.dwName = QStringLiteral("个");
    addGoods(p.db(), e, {}, QStringLiteral("admin"), 2);
    // The stored name is returned because the punctuation rule may have changed it, and callers
    // compare grids, prints and exports with the stored form.
    return p.value(QStringLiteral("select g_name from jxc_goods where g_sn = ?"), {sn});
}

// The statistics windows' filters: the goods key finds the goods with the
// hostile name and not a neighbour a wildcard would find; the party box's panel
// lists the supplier with the hostile name alone, and taking it narrows the
// rows to its document. The rows print and export the names as stored.
void statsPass(test::Program &p, const QString &button, const Hostile &h)
{
    // Saves a purchase of one goods from one supplier and approves it at once. A refused approval
    // is thrown, so a later check can't fail merely because the document isn't there.
    const auto bought = [&p](const QString &goodsSn, const QString &supplier) {
        const QString number = saveNotedDocument(p.db(), DocKind::Cgjh, QString(), goodsSn, supplier);
        ApproveOptions o;
        o.czyName = QStringLiteral("admin");
        o.roleSn = test::kAdminRole;
        o.today = QDate(2026, 3, 9);
        if (const ActionResult r = approveDocument(p.db(), DocKind::Cgjh, number, o); !r.done)
            throw DbError(r.refusal);
        return number;
    };
    // The stored name serves twice, for the goods and for its supplier. The neighbour pair Z1 and
    // Zq9 gets a document of its own, so a wildcard that took effect would bring additional rows
    // into the grid.
    const QString name = addNamedGoods(p, QStringLiteral("H1"), cutTo(hostileFor(h, 64), 64));
    addNamedGoods(p, QStringLiteral("Z1"), QStringLiteral("Zq9"));
    const QString supplier = addParty(p.db(), PartyKind::Supplier, partyFields(PartyKind::Supplier, name),
                                      QStringLiteral("admin"));
    const QString other = addParty(p.db(), PartyKind::Supplier, partyFields(PartyKind::Supplier, QStringLiteral("Zq9")),
                                   QStringLiteral("admin"));
    const QString number = bought(QStringLiteral("H1"), supplier);
    bought(QStringLiteral("Z1"), other);
    const QString supplierName = partyName(p.db(), DocKind::Cgjh, supplier);

    p.open<TF_StatsForm>(button, [&](TF_StatsForm *w) {
        // Set before the searches so that the documents dated 9 March 2026 fall inside the period
        // whatever the day of the test run.
        w->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        if (!paste(w->tKey, keyFor(name, 64)).isEmpty()) {
            QTest::mouseClick(w->btnSearch, Qt::LeftButton);
            const QStringList names = shown(w->grid, QStringLiteral("g_name"));
            // The windows may show several rows for one goods, so the check is that there is at
            // least one row and that all of them carry the name, not that there is exactly one.
            QVERIFY2(!names.isEmpty() && names.count(name) == names.size(), qPrintable(names.join(QLatin1Char('|'))));
            w->tKey->clear();
        }
        // Gives null for a statistics window of another type. The party steps are then left out,
        // as they are for a window whose member covers other parties.
        auto *s = qobject_cast<TF_StatsWindow *>(w);
        if (s && s->member().parties == StatsParties::SuppliersAndDepartments) {
            typeAtOnce(s->tGhsName, keyFor(supplierName, 64));
            QVERIFY(s->partyPanel->isVisible());
            QCOMPARE(shown(s->partyPanel->grid, QStringLiteral("ghs_name")), QStringList{supplierName});
            QVERIFY(s->partyPanel->grid->locate(QStringLiteral("ghs_sn"), supplier));
            QTest::mouseClick(s->partyPanel->btnOK, Qt::LeftButton);
            QCOMPARE(s->chosenParty(), supplier);
            const QStringList numbers = shown(w->grid, QStringLiteral("gl_djh"));
            // Once the supplier is chosen, the rows must come from its one document. The count is
            // compared with the number of rows because that document could fill more than one.
            QVERIFY2(!numbers.isEmpty() && numbers.count(number) == numbers.size(),
                     qPrintable(numbers.join(QLatin1Char('|'))));
            QVERIFY2(s->listReport().prepare().texts().contains(name),
                     qPrintable(s->listReport().prepare().texts().join(QLatin1Char('|'))));
        }
        // Searches again with the key cleared above, so the export is taken without the key
        // filter. A party chosen in the step before is not reset.
        QTest::mouseClick(w->btnSearch, Qt::LeftButton);
        const QStringList cells = exportedCells(p, w->btn_Export, w->grid->caption(QStringLiteral("g_name")));
        QVERIFY2(cells.contains(name), qPrintable(cells.join(QLatin1Char('|'))));
    });
}

// The party boxes of a document window's pending and query tabs: the party
// with the hostile name finds its documents alone, its neighbour's stay out.
void documentPartyPass(test::Program &p, DocKind kind, const Hostile &h)
{
    const PartyKind partyKind = docKind(kind).party == PartyType::Customer ? PartyKind::Customer : PartyKind::Supplier;
    const QString party = addParty(p.db(), partyKind, partyFields(partyKind, cutTo(hostileFor(h, 64), 64)),
                                   QStringLiteral("admin"));
    const QString other =
        addParty(p.db(), partyKind, partyFields(partyKind, QStringLiteral("Zq9")), QStringLiteral("admin"));
    const QString name = partyName(p.db(), kind, party);
    addNamedGoods(p, QStringLiteral("P1"), QStringLiteral("货品"));
    // Approved documents are looked for on the query tab and unapproved ones on the pending tab.
    // The hostile party and its neighbour each get one of both, so that either tab has a document
    // that must stay out.
    const auto approved = [&](const QString &sn) {
        const QString number = saveNotedDocument(p.db(), kind, QString(), QStringLiteral("P1"), sn);
        ApproveOptions o;
        o.czyName = QStringLiteral("admin");
        o.roleSn = test::kAdminRole;
        o.today = QDate(2026, 3, 9);
        if (const ActionResult r = approveDocument(p.db(), kind, number, o); !r.done)
            throw DbError(r.refusal);
        return number;
    };
    const QString done = approved(party);
    approved(other);
    const QString pending = saveNotedDocument(p.db(), kind, QString(), QStringLiteral("P1"), party);
    saveNotedDocument(p.db(), kind, QString(), QStringLiteral("P1"), other);

    p.open<DocumentWindow>(documentButton(kind), [&](DocumentWindow *w) {
        const QString key = keyFor(name, 64);
        w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
        // Here the party box has to take the key completely, so what it holds is compared too.
        // This works for "percent" because the key comes from the stored name, where % has become
        // ％.
        QCOMPARE(paste(w->tPendingParty, key), key);
        QTest::mouseClick(w->btnSearch2, Qt::LeftButton);
        QCOMPARE(shown(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{pending});

        w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
        // The period is set to the whole of 2026 so that the approved documents of 9 March are
        // inside it and only the party decides which are listed.
        w->tdate1->setDate(QDate(2026, 1, 1));
        w->tdate2->setDate(QDate(2026, 12, 31));
        QCOMPARE(paste(w->tQueryParty, key), key);
        QTest::mouseClick(w->btnSearch3, Qt::LeftButton);
        QCOMPARE(shown(w->cxGrid1View, QStringLiteral("djh")), QStringList{done});
    });
}

// A customer's prices, opened from the customer list: the price dialog's note
// is stored as the logic keeps it, listed, shown again by 修改 and exported.
void customerPricePass(test::Program &p, const Hostile &h)
{
    // The goods must exist before the price window is opened, as it is picked from that window's
    // goods grid below.
    addNamedGoods(p, QStringLiteral("P1"), QStringLiteral("货品"));
    p.open<TF_PartyList>(QStringLiteral("btn_Menu6_Btn3"), [&](TF_PartyList *parties) {
        QVERIFY(parties->grid->locate(QStringLiteral("kh_sn"), QStringLiteral("100001")));
        test::whenModal([&] {
            auto *w = test::modal<TF_Khbj>();
            QVERIFY(w);
            QString held;
            // The goods grid is used after this click. The note dialog doesn't open until the
            // goods is confirmed, so its handler is set up just before that second click.
            QTest::mouseClick(w->btnAdd, Qt::LeftButton);
            QVERIFY(w->gridGoods->locate(QStringLiteral("g_sn"), QStringLiteral("P1")));
            test::whenModal([&] {
                auto *d = test::modal<TF_Khbj_Sele>();
                QVERIFY(d);
                d->edtPrice->setValue(Decimal::fromString(QStringLiteral("3")));
                held = paste(d->edtNote, typedFor(h, d->edtNote));
                QTest::mouseClick(d->btnOK, Qt::LeftButton);
            });
            QTest::mouseClick(w->btnGoodsOK, Qt::LeftButton);
            const QString stored = p.value(QStringLiteral("select kb_note from jxc_khbj where g_sn = 'P1'"));
            // The cut at kKhbjNoteLength is applied to what the editor held, because the editor's
            // width and the length the logic keeps are separate limits.
            QCOMPARE(stored, asName(cutTo(held.trimmed(), kKhbjNoteLength)));
            QVERIFY(w->grid->locate(QStringLiteral("g_sn"), QStringLiteral("P1")));
            QCOMPARE(w->grid->currentValue(QStringLiteral("kb_note")).toString(), stored);
            test::whenModal([&] {
                auto *d = test::modal<TF_Khbj_Sele>();
                QVERIFY(d);
                QCOMPARE(d->edtNote->text(), stored);
                QTest::mouseClick(d->btnCancel, Qt::LeftButton);
            });
            QTest::mouseClick(w->btnModi, Qt::LeftButton);
            const QStringList cells = exportedCells(p, w->btnExport, w->grid->caption(QStringLiteral("kb_note")));
            QVERIFY2(cells.contains(stored), qPrintable(cells.join(QLatin1Char('|'))));
            // Closes the price window from inside its own handler. The click on the price button
            // returns to the customer list only after that.
            QTest::mouseClick(w->btnExit, Qt::LeftButton);
        });
        QTest::mouseClick(parties->btnPrice, Qt::LeftButton);
    });
}

// One family of fields passed through its windows.
struct WindowFamily {
    const char *name;
    QStringList strings; // the strings that matter for it
    // Receives a logged-in program and one string, and opens the windows it needs by itself. It
    // runs once per row, on a program started for that row.
    std::function<void(test::Program &, const Hostile &)> pass;
};

// The strings for a search of stored names: wildcards, emoji and spaces.
const QStringList &keyStrings()
{
    static const QStringList tags{QStringLiteral("percent"), QStringLiteral("lone underscore"),
                                  QStringLiteral("full-width"), QStringLiteral("emoji"), QStringLiteral("spaces"),
                                  QStringLiteral("emoji-cut")};
    return tags;
}

// The strings for a name without a search: no wildcard cases.
const QStringList &nameStrings()
{
    static const QStringList tags{QStringLiteral("quotes"), QStringLiteral("full-width"), QStringLiteral("spaces"),
                                  QStringLiteral("long"), QStringLiteral("emoji-cut")};
    return tags;
}

std::function<void(test::Program &, const Hostile &)> document(DocKind kind)
{
    // This and the following small functions bind one argument to a pass. The kind is captured by
    // value, since the result is kept in a static list after the call has returned.
    return [kind](test::Program &p, const Hostile &h) { documentPass(p, kind, h); };
}

std::function<void(test::Program &, const Hostile &)> registration(RegistrationKind kind)
{
    return [kind](test::Program &p, const Hostile &h) { registrationPass(p, kind, h); };
}

std::function<void(test::Program &, const Hostile &)> statistics(const char *button)
{
    // Only the pointer is captured, not the characters, so the argument has to outlive the list of
    // families. String literals do.
    return [button](test::Program &p, const Hostile &h) { statsPass(p, QLatin1String(button), h); };
}

std::function<void(test::Program &, const Hostile &)> documentParty(DocKind kind)
{
    return [kind](test::Program &p, const Hostile &h) { documentPartyPass(p, kind, h); };
}

std::function<void(test::Program &, const Hostile &)> codeTable(CodeTableKind kind)
{
    return [kind](test::Program &p, const Hostile &h) { codeTablePass(p, kind, h); };
}

const QVector<WindowFamily> &windowFamilies()
{
    // Rows of the window test refer to this list by position. A family takes windowStrings where
    // its pass also types keys into searches, nameStrings where it doesn't, and keyStrings where
    // stored names serve as search keys.
    static const QVector<WindowFamily> all{
        {"customers", windowStrings(), [](test::Program &p, const Hostile &h) { partyPass(p, PartyKind::Customer, h); }},
        {"suppliers", windowStrings(), [](test::Program &p, const Hostile &h) { partyPass(p, PartyKind::Supplier, h); }},
        {"departments", nameStrings(), codeTable(CodeTableKind::Dept)},
        {"regions", nameStrings(), codeTable(CodeTableKind::Zone)},
        {"price levels", nameStrings(), codeTable(CodeTableKind::KhType)},
        {"supplier types", nameStrings(), codeTable(CodeTableKind::GhsType)},
        {"colours", nameStrings(), codeTable(CodeTableKind::Color)},
        {"units", nameStrings(), codeTable(CodeTableKind::Dw)},
        {"shelves", nameStrings(), codeTable(CodeTableKind::Hjxx)},
        {"customer prices", nameStrings(), customerPricePass},
        {"operators", windowStrings(), operatorPass},
        {"roles", nameStrings(), rolePass},
        {"account sets", nameStrings(), accountSetPass},
        {"purchase notes", windowStrings(), document(DocKind::Cgjh)},
        {"purchase return notes", windowStrings(), document(DocKind::Cgth)},
        {"production notes", windowStrings(), document(DocKind::Scrk)},
        {"production return notes", windowStrings(), document(DocKind::Sctk)},
        {"sales notes", windowStrings(), document(DocKind::Spxs)},
        {"sales return notes", windowStrings(), document(DocKind::Xsth)},
        {"requisition notes", windowStrings(), document(DocKind::Bmly)},
        {"requisition return notes", windowStrings(), document(DocKind::Bmth)},
        {"stock-taking notes", windowStrings(), document(DocKind::Kcpd)},
        {"purchase party boxes", keyStrings(), documentParty(DocKind::Cgjh)},
        {"sales party boxes", keyStrings(), documentParty(DocKind::Spxs)},
        {"stock-in statistics", windowStrings(), statistics("btn_Menu1_Btn3")},
        {"receiving statement", windowStrings(), statistics("btn_Menu4_Btn3")},
        {"movement detail", windowStrings(), statistics("btn_Menu4_Btn1")},
        {"movement summary", windowStrings(), statistics("btn_Menu4_Btn2")},
        {"receivables", windowStrings(), registration(RegistrationKind::Receivable)},
        {"receipts", windowStrings(), registration(RegistrationKind::Receipt)},
        {"payables", windowStrings(), registration(RegistrationKind::Payable)},
        {"payments", windowStrings(), registration(RegistrationKind::Payment)},
    };
    return all;
}

} // namespace

// Qt Test runs the private slots as tests and uses a slot ending in _data to supply the rows of
// the test with the same name. storeAndFind and printAsStored are plain private functions, so they
// run only through the slots that wrap them in a try block. The logic tests work on a Fixture, the
// window tests on a started program, and both take their strings from hostileStrings.
class TstHostileText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every hostile string in every field: stored as typed (within the width,
    // never half an emoji), and found back by the field's search, where the
    // wildcards of the key find only themselves.
    void storedAndFound_data()
    {
        // Rows carry positions instead of the fields and strings themselves, because int needs no
        // registration as a meta type. With 39 fields and 12 strings this makes 468 rows, each
        // named like "goods name / quotes".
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
        // An exception that left a test function would end the whole run. Caught here, a refused
        // save fails one row and the others still go on.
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
        // A fresh account set for the row, so what one row stores can't turn up in the searches of
        // another.
        Fixture f;
        // A plain neighbour a wildcard would find.
        const QString plain = fd.store(f, QStringLiteral("Zq9"));
        // An empty neighbour would make its later absence from the search result meaningless, so
        // the plain text must have been stored first.
        QVERIFY(!plain.isEmpty());

        const QString stored = fd.store(f, typed);
        // Checked before the comparison so that a split emoji is reported as such and not just as
        // a difference between two long texts.
        QVERIFY2(wellFormed(stored), qPrintable(stored));
        QCOMPARE(stored, expected(typed, fd.rule, fd.width));

        if (!fd.search)
            return;
        // Made from the typed text, not the stored one, so the search itself has to bring the key
        // into the stored form: typing 满100%减_5 must find 满100％减_5.
        const QString key = keyFor(typed, fd.width);
        const QStringList found = fd.search(f, key);
        QVERIFY2(found.contains(stored), qPrintable(found.join(QLatin1Char('|'))));
        // For the keys % and _ this is the check that counts, because a LIKE pattern built from
        // them without escaping would match the neighbour too.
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
        // Takes the first entry of fields(), the goods name, to save a goods. Its store function
        // returns the name alone, so the code needed for the document line is looked up by that
        // name.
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
        // Price and amount are both 5, which fits because the quantity is 1.
        v.price = v.amount = Decimal::fromString(QStringLiteral("5"));
        const QString entry = newEntryKey(f.db());
        addLine(f.db(), DocKind::Cgjh, entry, gSn, v, QStringLiteral("admin"));
        SaveInput in;
        in.number = number;
        // The same key under which the line was added above; it connects the saved header with
        // that line.
        in.entry = entry;
        in.date = day;
        in.partySn = supplier;
        in.partyText = stored.name;
        in.note = cutTo(hostileFor(h, 100), 100);
        in.czyName = QStringLiteral("admin");
        in.xsjgts = QStringLiteral("1");
        const SaveResult r = saveDocument(f.db(), DocKind::Cgjh, in);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        DocHeader header;
        // The header is read back because the note may have been changed by the save. The
        // variables are compared with the stored note, not with the text that was passed in.
        QVERIFY(readHeader(f.db(), DocKind::Cgjh, r.number, &header));

        const QVariantMap vars = savedDocumentVariables(f.db(), DocKind::Cgjh, r.number);
        QCOMPARE(vars.value(QStringLiteral("Note")).toString(), header.note);
        QCOMPARE(vars.value(QStringLiteral("ghsName")).toString(), stored.name);
        QCOMPARE(vars.value(QStringLiteral("ghsAddress")).toString(), stored.address);
        const SqlQuery lines = savedPrintLinesQuery(DocKind::Cgjh, r.number);
        const ResultSet rs = f.db().query(lines.sql, lines.params);
        // One line was added, so one row is expected. The check also protects the access to row 0
        // that follows.
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.text(0, QStringLiteral("g_name")), name);

        // Brackets and quotes in the values are text, never read as fields.
        ReportTemplate t;
        // A small template built in memory keeps the test independent of the program's own forms.
        // The title holds two variables and the data band one column, which fixes the order of the
        // texts expected at the end.
        ReportBand &title = t.addBand(ReportBandType::ReportTitle, 30);
        title.texts.append(ReportText{.text = QStringLiteral("[Note]")});
        title.texts.append(ReportText{.text = QStringLiteral("[ghsName]")});
        ReportBand &data = t.addBand(ReportBandType::MasterData, 8);
        // The same dataset name has to appear here, inside the bracketed expression and in
        // setDataset, as it is what links the band with the rows.
        data.dataset = QStringLiteral("frxDBDataset1");
        data.texts.append(ReportText{.text = QStringLiteral("[frxDBDataset1.\"g_name\"]")});
        Report report;
        report.setTemplate(t);
        for (auto it = vars.begin(); it != vars.end(); ++it)
            report.setVariable(it.key(), it.value());
        report.setDataset(QStringLiteral("frxDBDataset1"), rs);
        // With the "brackets" string, [Note] is replaced by a value that begins with [A]. That
        // value must be printed as it is, without a second round of replacement.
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
                // The codes run from W1 to W12, one per string. The leading W is what separates
                // these goods from others in the exported sheet further down.
                const QString sn = QStringLiteral("W%1").arg(++n);
                QString typed;
                // Filled inside the dialog's handler and keyed by the editors' object names, which
                // must equal the names asked for by entered. If it is still empty after the click,
                // the dialog never got as far as the typing.
                QMap<QString, int> widths;
                test::whenModal([&] {
                    auto *d = test::modal<TF_GoodsAdd>();
                    QVERIFY(d);
                    QTest::mouseClick(d->btnClass, Qt::LeftButton);
                    QTest::mouseClick(d->btnClassOK, Qt::LeftButton);
                    d->g_sn->setText(sn);
                    // One string is made for the width of the name and pasted into all four
                    // editors, so an editor of another width cuts it at its own place.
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
                    // Cuts first and trims afterwards, the order in which it happens here: the
                    // editor limits the text while it is pasted, and the blanks are removed later.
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
                // Compares the field with the key to learn whether it was accepted. Where a
                // character was refused the goods can't be searched for this way, and the step is
                // skipped.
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
                // Goods that were in the account set before this test are passed over; they are
                // not part of the comparison.
                if (!row.value(snCol).startsWith(QLatin1Char('W')))
                    continue;
                QCOMPARE(row.value(nameCol),
                         p.value(QStringLiteral("select g_name from jxc_goods where g_sn = ?"), {row.value(snCol)}));
                ++checked;
            }
            // Without this count the loop would also succeed on a sheet in which some or all of
            // the new goods are missing.
            QCOMPARE(checked, hostileStrings().size());
        });
    }

private Q_SLOTS:
    // Each family of fields through its windows, opened from the main window by
    // a real operator: what the editors hold is stored, shown again, found,
    // printed and exported as the logic's rule says.
    void windowPassesTextThrough_data()
    {
        QTest::addColumn<int>("family");
        // The string travels as its tag and not as a position, since each family has its own
        // selection of strings.
        QTest::addColumn<QString>("string");
        for (int fi = 0; fi < windowFamilies().size(); ++fi)
            for (const QString &tag : windowFamilies()[fi].strings)
                QTest::newRow(qPrintable(QStringLiteral("%1 / %2").arg(QLatin1String(windowFamilies()[fi].name), tag)))
                    << fi << tag;
    }
    void windowPassesTextThrough()
    {
        QFETCH(int, family);
        QFETCH(QString, string);
        // Every row starts its own program and logs in again, so names such as Zq9 and codes such
        // as P1 can be used anew in each.
        test::Program p;
        p.loginAs();
        try {
            windowFamilies()[family].pass(p, hostileNamed(string));
        } catch (const DbError &e) {
            QFAIL(qPrintable(QStringLiteral("refused: ") + e.message()));
        }
    }

    // A list exported to .xls reads back cell for cell as the grid holds it.
    void exportedAsStored()
    {
        Fixture f;
        // A temporary table in SQLite is visible only to the connection that created it, so the
        // model below has to be opened on this same database object.
        f.db().exec(QStringLiteral("create temp table hostile (id integer primary key, name text, note text)"));
        for (const Hostile &h : hostileStrings())
            f.db().exec(QStringLiteral("insert into hostile (name, note) values (?, ?)"),
                        {hostileFor(h, 64), QStringLiteral("备注 ") + hostileFor(h, 200)});
        QueryModel model;
        model.setQuerySql(QStringLiteral("select name, note from hostile order by id"));
        model.open(f.db());
        // The sheet is compared with the model's own result instead of the typed strings. This
        // isolates the export: whatever the grid holds, the file has to give back.
        const ColumnResult &rs = model.result();
        ListGrid grid;
        grid.setModel(&model);
        grid.setColumn(QStringLiteral("name"), QStringLiteral("名称"));
        grid.setColumn(QStringLiteral("note"), QStringLiteral("备注"));
        const QString path = f.set.dir.file(QStringLiteral("导出 [列表] 50%.xls"));
        grid.exportXls(path);

        const XlsSheet sheet = XlsWorkbook::open(path).sheet(0);
        QCOMPARE(sheet.captions, QStringList({QStringLiteral("名称"), QStringLiteral("备注")}));
        // Checked before the loop, which reads the sheet by the row numbers of the result and
        // would otherwise run past the end of a sheet that is too short.
        QCOMPARE(sheet.rows.size(), rs.rowCount());
        for (int r = 0; r < rs.rowCount(); ++r) {
            QCOMPARE(sheet.rows.at(r).value(0), rs.text(r, QStringLiteral("name")));
            QCOMPARE(sheet.rows.at(r).value(1), rs.text(r, QStringLiteral("note")));
        }
    }
};

// Creates the QApplication that the widgets need and runs the slots. The class has Q_OBJECT inside
// a .cpp file, so the moc output is included after it; without that include its meta object would
// be missing at link time.
QTEST_MAIN(TstHostileText)
#include "tst_hostiletext.moc"
