#pragma once
// The list grid of every window: a table over the window's query model with captions, widths
// and hidden columns set by field name, display formats, a footer of counts and sums, an
// in-memory filter, red rows, a banded header, a focused row kept across reloads, and export
// of the rows as shown to an .xls workbook.
#include "core/Database.h"
#include "core/files/xlsWriter.h"

#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QTableView;

namespace jxc {

class QueryModel;

// Turns a cell's value (as the query gave it) into the text shown. Footer sums are handed
// over as a jxc::Decimal in the QVariant.
using CellFormatter = std::function<QString(const QVariant &)>;

// A caption over a group of neighbouring columns.
struct GridBand {
    QString caption;
    QStringList fields;
};

class ListGrid : public QWidget {
    Q_OBJECT
public:
    enum class Match { Contains, BeginsWith };

    explicit ListGrid(QWidget *parent = nullptr);
    ~ListGrid() override;

    // The window's query model; the grid never runs its statement, it follows its resets.
    void setModel(QueryModel *model);
    QueryModel *model() const;
    QTableView *view() const;

    // Columns by field name (case-insensitive). The settings hold across reloads.
    void setColumn(const QString &field, const QString &caption, int width = -1);
    void setColumnWidth(const QString &field, int width);
    void setColumnHidden(const QString &field, bool hidden = true);
    // Shows only these fields; every other column is hidden.
    void setVisibleColumns(const QStringList &fields);
    // Shows these fields first, left to right in this order, whatever the query's order.
    void setColumnOrder(const QStringList &fields);
    bool isColumnHidden(const QString &field) const;
    // Optional columns start as setColumnHidden leaves them; the operator shows or
    // hides them from the menu of the column heads (a right click on the header).
    void setColumnOptional(const QString &field, bool optional = true);
    // That menu: one checkable item per optional column, captioned as its head.
    QMenu *columnsMenu();
    QString caption(const QString &field) const;

    // Display text of a column's cells. Number cells are right-aligned whatever the format.
    void setFormatter(const QString &field, CellFormatter format);
    // A number column shown by a pattern of formatNumber ("￥,0.00;-￥,0.00"); its export writes
    // the numbers rounded to the pattern's decimals, in the matching spreadsheet format.
    void setNumberFormat(const QString &field, const QString &pattern);
    QString displayText(int sourceRow, const QString &field) const;

    // Footer items under a column: a fixed text, the prefix and the row count, or the prefix
    // and the formatted sum (exact, on jxc::Decimal) of the column over the rows shown.
    void setFooterText(const QString &field, const QString &text);
    void setFooterCount(const QString &field, const QString &prefix = QString());
    void setFooterSum(const QString &field, CellFormatter format = {}, const QString &prefix = QString());
    void clearFooter();
    QString footerText(const QString &field) const;
    // Draws a column's footer item in red (the red footer style); it holds across new items.
    void setFooterRed(const QString &field, bool red = true);

    // Shows only the rows whose text in one of `fields` contains (or begins with) `text`,
    // ignoring case; an empty text shows every row. Works on the rows already read.
    void setFilter(const QString &text, const QStringList &fields, Match match = Match::Contains);
    // The same with a text of its own for each field, so that every column is matched in the
    // form it is stored in; terms with an empty text are left out.
    struct FilterTerm {
        QString field;
        QString text;
    };
    void setFilterTerms(const QVector<FilterTerm> &terms, Match match = Match::Contains);
    void clearFilter();
    QString filterText() const;

    // The rows shown (after the filter), as row numbers of the model and as a result set.
    int rowCount() const;
    QVector<int> visibleRows() const;
    ResultSet visibleResult() const;

    // Rows for which the predicate holds are drawn in red.
    void setRedRows(std::function<bool(int sourceRow)> isRed);
    // Captions over groups of columns; an empty list shows the plain header.
    void setBands(const QVector<GridBand> &bands);

    // The focused row follows its key value across reloads and filtering.
    void setKeyField(const QString &field);
    int currentRow() const; // row of the model, -1 when none
    QVariant currentValue(const QString &field) const;
    bool setCurrentRow(int sourceRow);
    // Focuses the first shown row whose field equals the value.
    bool locate(const QString &field, const QVariant &value);

    // The menu popped up on a right click (after contextMenuRequested).
    void setContextMenu(QMenu *menu);

    // The rows shown, in their order: the captions of the visible columns, then one row per
    // shown row. Numbers stay numbers (those of a number format rounded to its decimals and
    // written in its format), dates become dates, texts the text shown; a column with a
    // formatter of its own gives its display text (a number when it shows one).
    XlsOutSheet toXlsSheet(const QString &sheetName) const;
    void exportXls(const QString &path, const QString &sheetName = QString()) const;
    // Asks for the file with the save dialog, then exports; false when cancelled.
    // Throws DbError when the file cannot be written. The sheet is named after the file
    // unless a name is given.
    bool exportWithDialog(const QString &sheetName = QString());

Q_SIGNALS:
    void currentRowChanged(int sourceRow);
    void rowDoubleClicked(int sourceRow);
    void contextMenuRequested(int sourceRow, const QPoint &globalPos);

public:
    struct Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace jxc
