#include "documents/docLogic.h"

namespace jxc {

namespace {
[[noreturn]] void notYet(const char *what)
{
    throw DbError(QStringLiteral("not built yet: ") + QLatin1String(what));
}
} // namespace

QString provisionalNumber(Database &, DocKind, const QDate &) { notYet("provisionalNumber"); }
QString renumberEntry(Database &, DocKind, const QString &, const QDate &) { notYet("renumberEntry"); }
qint64 addLine(Database &, DocKind, const QString &, const QString &, const LineValues &, const QString &) { notYet("addLine"); }
void modifyLine(Database &, DocKind, qint64, const LineValues &) { notYet("modifyLine"); }
void deleteLine(Database &, DocKind, qint64) { notYet("deleteLine"); }
void deleteEntryLines(Database &, DocKind, const QString &, const QString &) { notYet("deleteEntryLines"); }
Decimal entryDue(Database &, DocKind, const QString &) { notYet("entryDue"); }
int entryLineCount(Database &, DocKind, const QString &, const QString &) { notYet("entryLineCount"); }
bool hasLineOfGoods(Database &, DocKind, const QString &, const QString &) { notYet("hasLineOfGoods"); }
QString lineRefusal(DocKind, const LineValues &) { notYet("lineRefusal"); }
BarcodeResult barcodeEntry(Database &, DocKind, const QString &, const QString &, const QString &, const QString &) { notYet("barcodeEntry"); }
bool scratchHasGoods(Database &, const QString &, const QString &) { notYet("scratchHasGoods"); }
QString addScratch(Database &, const QString &, const QString &, const LineValues &, qint64 *) { notYet("addScratch"); }
void modifyScratch(Database &, qint64, const LineValues &) { notYet("modifyScratch"); }
void deleteScratch(Database &, qint64) { notYet("deleteScratch"); }
int copyScratchToDocument(Database &, DocKind, const QString &, const QString &) { notYet("copyScratchToDocument"); }
QString saveRefusal(Database &, DocKind, const SaveInput &) { notYet("saveRefusal"); }
SaveResult saveDocument(Database &, DocKind, const SaveInput &) { notYet("saveDocument"); }
void updatePendingTotals(Database &, DocKind, const QString &) { notYet("updatePendingTotals"); }
bool deletePendingLine(Database &, DocKind, const QString &, qint64) { notYet("deletePendingLine"); }
void modifyPendingLine(Database &, DocKind, const QString &, qint64, const LineValues &) { notYet("modifyPendingLine"); }
int copyScratchToPending(Database &, DocKind, const QString &, const QString &) { notYet("copyScratchToPending"); }
bool deletePendingDocument(Database &, DocKind, const QString &) { notYet("deletePendingDocument"); }
ActionResult approveDocument(Database &, DocKind, const QString &, const ApproveOptions &) { notYet("approveDocument"); }
ActionResult unapproveDocument(Database &, DocKind, const QString &, const ApproveOptions &) { notYet("unapproveDocument"); }
QString BatchResult::message() const { return {}; }
BatchResult approveDocuments(Database &, DocKind, const QStringList &, const ApproveOptions &) { notYet("approveDocuments"); }
BatchResult unapproveDocuments(Database &, DocKind, const QStringList &, const ApproveOptions &) { notYet("unapproveDocuments"); }
bool readHeader(Database &, DocKind, const QString &, DocHeader *) { notYet("readHeader"); }
void registerDocHooks(DocKind, DocHooks) {}
const DocHooks *docHooks(DocKind) { return nullptr; }
void writeMovementRows(Database &, const HookContext &, const MovementSpec &) { notYet("writeMovementRows"); }
void writeAccountRow(Database &, const HookContext &, const AccountRowSpec &) { notYet("writeAccountRow"); }
void deleteAccountRows(Database &, const HookContext &) { notYet("deleteAccountRows"); }
void setHeaderApproved(Database &, const HookContext &, bool) { notYet("setHeaderApproved"); }
int goodsLineCount(Database &, DocKind, const QString &) { notYet("goodsLineCount"); }

} // namespace jxc
