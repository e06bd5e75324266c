#pragma once
// The benchmark's account set: categories, goods, customers, suppliers,
// documents of every kind, and registrations,
// all written through the program's own routines, as a shop's two years look:
// dates spread over the two years, some documents back-dated and approved out
// of date order, a few un-approved and approved again, some left pending.
#include "core/Decimal.h"
#include "documents/docKinds.h"
#include "documents/docLogic.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace jxc {
class TF_DataModule;
}

namespace jxc::bench {

// Bump when the generated set changes, so cached sets of an older generator are not used.
inline constexpr int kGeneratorVersion = 5;

struct SetSize {
    int rows = 100000;      // stock movement rows to reach
    int goods = 0;
    int customers = 0;
    int suppliers = 0;
    int hotGoods = 10;      // goods on every document: they get rows/100 movement rows each
    static SetSize forRows(int rows);
};

// What the generator made, for the operations and the report.
struct GeneratedSet {
    QStringList goods;       // ordinary goods numbers
    QStringList kits;        // goods made of other goods
    QStringList hotGoods;    // the goods on every document
    QStringList customers;
    QStringList suppliers;
    QStringList notes;       // one line per document kind: made, or why not
};

// Fills the open account set of `dm`. Progress goes to stderr.
GeneratedSet generate(TF_DataModule &dm, const SetSize &size, const QDate &today);

// Reads the lists of a generated set back (a cached set).
GeneratedSet readSet(TF_DataModule &dm, const SetSize &size);

// The party a document of `kind` is made out to: a supplier, customer or department number.
QString partyFor(TF_DataModule &dm, DocKind kind, const GeneratedSet &set, int i);

// One line of a document as the line dialog enters it.
struct EnteredLine {
    QString goodsSn;
    LineValues values;
};

// Saves a document as its window does: the lines entered under entry key
// `entry`, the provisional `number` the window proposes, the party chosen by
// number with the name the party field then shows, and the program's own save
// routine. Returns the save's result; a refusal leaves the lines as they were.
SaveResult saveEntered(Database &db, DocKind kind, const QString &entry, const QString &number, const QDate &date,
                       const QString &partySn, const QString &clerk);

// Enters `lines` as a window does (under an entry key of its own) and saves
// them under the provisional number of `date`; returns the number saved.
// Throws DbError when the save is refused (the entry's lines are dropped).
QString enterDocument(Database &db, DocKind kind, const QDate &date, const QVector<EnteredLine> &lines,
                      const QString &partySn, const QString &clerk);

} // namespace jxc::bench
