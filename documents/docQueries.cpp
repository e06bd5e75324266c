#include "documents/docQueries.h"

namespace jxc {

namespace {
[[noreturn]] void notYet(const char *what)
{
    throw DbError(QStringLiteral("not built yet: ") + QLatin1String(what));
}
} // namespace

QString searchKey(const QString &) { notYet("searchKey"); }
SqlQuery entryLinesQuery(DocKind, const QString &, const QString &) { notYet("entryLinesQuery"); }
SqlQuery partyListQuery(DocKind) { notYet("partyListQuery"); }
QStringList partyFilterColumns(DocKind) { notYet("partyFilterColumns"); }
QString partyName(Database &, DocKind, const QString &) { notYet("partyName"); }
SqlQuery pendingListQuery(DocKind, const QString &, const QString &) { notYet("pendingListQuery"); }
SqlQuery documentLinesQuery(DocKind, const QString &) { notYet("documentLinesQuery"); }
SqlQuery approvedDocumentsQuery(DocKind, const QDate &, const QDate &, const QString &) { notYet("approvedDocumentsQuery"); }
SqlQuery documentMovementsQuery(const QString &) { notYet("documentMovementsQuery"); }
SqlQuery goodsSummaryQuery(DocKind, const QDate &, const QDate &, const QString &) { notYet("goodsSummaryQuery"); }
SqlQuery goodsMovementsQuery(DocKind, const QString &, const QDate &, const QDate &, const QString &) { notYet("goodsMovementsQuery"); }
SqlQuery detailQuery(DocKind, const QDate &, const QDate &, const QString &) { notYet("detailQuery"); }
SqlQuery savedPrintLinesQuery(DocKind, const QString &) { notYet("savedPrintLinesQuery"); }
SqlQuery entryPrintLinesQuery(DocKind, const QString &) { notYet("entryPrintLinesQuery"); }
PartyContact partyContact(Database &, DocKind, const QString &) { notYet("partyContact"); }
QVariantMap savedDocumentVariables(Database &, DocKind, const QString &) { notYet("savedDocumentVariables"); }
SqlQuery pickerGoodsQuery(DocKind, const PickerFilter &) { notYet("pickerGoodsQuery"); }
SqlQuery scratchQuery(const QString &) { notYet("scratchQuery"); }
QString pickRefusal(Database &, DocKind, const QString &, const QString &, bool) { notYet("pickRefusal"); }
SqlQuery lastPurchasesQuery(const QString &) { notYet("lastPurchasesQuery"); }
bool readGoods(Database &, const QString &, QVariantMap *) { notYet("readGoods"); }
Decimal proposedPurchasePrice(Database &, const QString &, const QString &) { notYet("proposedPurchasePrice"); }

} // namespace jxc
