#pragma once
// The master-data import wizard's rules, for goods, customers and suppliers:
// the sheet's captions are mapped to table columns through the import
// dictionary jxc_import, the sheet's candidate rows are listed with the status
// each would get, and the selected rows are imported in one transaction, each
// passing the same rules and widths as a record typed into its dialog.
//
// A member is one row of the table below; the wizard's state (field map, row
// list) lives in a MasterImport object while the window is open.
#include "core/Database.h"
#include "core/files/xlsReader.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>

namespace jxc {

enum class MasterImportKind { Goods, Customer, Supplier };

// How a member takes the cells of a mapped column.
struct MasterColumn {
    QString field;  // the table column: g_name
    XlsCellUse use; // a figure, a text the record needs, or a text that may be empty
    // Texts: the most characters the column and the dialog that edits the record
    // keep (0: not stored from the cell, or checked apart); a longer cell refuses its row.
    int limit = 0;
    bool trimmed = true; // texts: stored trimmed, else as read
};

struct MasterImportSpec {
    MasterImportKind kind;
    QString className;    // "TF_Spxxgl_Import"
    QString caption;      // "导入商品信息"
    QString table;        // jxc_goods: the dictionary's i_tablename
    QString nameField;    // g_name, kh_name, ghs_name
    QString codeField;    // g_sn; empty for parties
    QString word;         // "商品", "客户", "供货商"
    QString listWord;     // "商品资料": the row step's group caption
    QString listColumn;   // the list's column caption: 商品编号, 客户名称, 供货商名称
    QString templateFile; // under 模板文件/
    QVector<MasterColumn> columns; // the dictionary's columns of the table
    // The rules of a column; a column not in the table is a text that may be empty.
    MasterColumn column(const QString &field) const;
};

const MasterImportSpec &masterImportSpec(MasterImportKind kind);

// Image of a listed row.
enum MasterRowImage { RowListed = 1, RowImported = 2, RowFailed = 3 };

// One column of the opened sheet and the table column it is mapped to.
struct FieldMapRow {
    QString excelField; // the sheet's caption
    QString fieldId;    // the mapped column; empty when none
    bool sele = false;  // the column takes part
};

// One candidate row of the sheet.
struct MasterListRow {
    int sheetRow = 0;   // 0-based data row of the sheet
    QString text;       // "[code]name" for goods, the name for parties
    bool sele = true;
    int image = RowListed;
    QString status;
};

// The goods wizard's choices (ignored by the party wizards).
struct MasterImportOptions {
    QString gcCid, gcSn, gcName; // the category every goods goes into
    bool autoNumber = true;      // 自动编号
    bool uniqueNames = false;    // 商品名称不允许重复
    bool selectAll = true;       // 全选: selection of newly listed rows
};

// How an import ended.
struct MasterImportResult {
    int read = 0;
    int imported = 0;
    int failed = 0;
    int cancelled = 0;
    // "导入完毕\r\n\r\n共…条记录\r\n\r\n成功导入…条\r\n\r\n失败…条\r\n\r\n取消导入…条"
    QString message() const;
};

struct MasterImportContext {
    QString czyName;
    int jeDecimals = 2;
    // The quantity decimals of the settings; outside 0..6 a stock keeps six.
    int slDecimals = -1;
    QDate today = QDate::currentDate();
    std::function<void(int done, int total)> progress;
};

class MasterImport {
public:
    explicit MasterImport(MasterImportKind kind);
    const MasterImportSpec &spec() const { return m_spec; }

    // The dictionary's captions and columns of the member's table, in order.
    QVector<QPair<QString, QString>> dictionary(Database &db) const;
    // The dictionary caption of a column; empty when none.
    QString captionOf(Database &db, const QString &fieldId) const;

    // Takes the sheet of a newly opened workbook: the field map is built anew
    // from its captions (a column the dictionary knows is mapped and ticked)
    // and the row list is emptied.
    void openSheet(Database &db, const XlsSheet &sheet);
    bool hasSheet() const { return m_hasSheet; }
    const XlsSheet &sheet() const { return m_sheet; }
    void clear();

    const QVector<FieldMapRow> &fields() const { return m_fields; }
    // Ticking maps nothing by itself; unticking clears the mapping.
    void setFieldSelected(int row, bool sele);
    void setFieldId(int row, const QString &fieldId);
    // The sheet column mapped to a table column (the last ticked one in map
    // order); -1 when none.
    int columnOf(const QString &fieldId) const;

    // The refusal of a map without the columns every row needs (the name,
    // and the code for goods without automatic numbering), naming the
    // caption; empty when the rows can be listed.
    QString mapRefusal(Database &db, const MasterImportOptions &options) const;

    // Lists the candidate rows, each with the status an import would give it
    // now (every row taken as selected when `options.selectAll`). Nothing is
    // written. Throws DbError with mapRefusal's text.
    void list(Database &db, const MasterImportOptions &options, const MasterImportContext &context);
    const QVector<MasterListRow> &rows() const { return m_rows; }
    void setRowSelected(int row, bool sele);
    // Sets the status of every listed row not yet imported to what an import
    // with `options` and the rows' ticks would do now ("取消导入" for an
    // unticked row). Nothing is written.
    void recheck(Database &db, const MasterImportOptions &options, const MasterImportContext &context);

    // Imports the selected rows in one transaction: either every good row is
    // written or, on a database error, none (the error is thrown and the list
    // keeps its statuses). Per-row refusals are statuses of their rows.
    // Throws DbError for "模板中没有数据，不能进行导入操作！" when nothing is listed.
    MasterImportResult import(Database &db, const MasterImportOptions &options, const MasterImportContext &context);

private:
    // Walks the list: checks each selected row, setting its status, and writes
    // it when `write` (else each row is checked as if the rows before it were
    // written).
    MasterImportResult walk(Database &db, const MasterImportOptions &options, const MasterImportContext &context,
                            QVector<MasterListRow> &rows, bool write);

    const MasterImportSpec &m_spec;
    XlsSheet m_sheet;
    bool m_hasSheet = false;
    QVector<FieldMapRow> m_fields;
    QVector<MasterListRow> m_rows;
};

} // namespace jxc
