#include "core/widgets/listGrid.h"

#include "core/Comm.h"
#include "core/Decimal.h"
#include "core/QueryModel.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/msgBox.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace jxc {

namespace {


// The number a displayed text stands for: currency signs, blanks and thousands
// separators are ignored.
bool shownNumber(const QString &text, Decimal *out)
{
    QString t = text;
    t.remove(QChar(0xFFE5)).remove(QChar(0x00A5)).remove(QLatin1Char('$')).remove(QLatin1Char(' '));
    return !t.isEmpty() && Decimal::parse(t, out);
}

// What a cell sorts as: empty cells first, then numbers, dates and texts, each in its own order.
struct SortKey {
    enum Kind { Empty, Number, Date, Text } kind = Empty;
    double number = 0;
    qint64 when = 0; // seconds since the start of the Julian calendar
    int text = -1;   // index into the column's collation keys
};

// A date or a date and time as the database keeps them: "yyyy-MM-dd", "yyyy-M-d", with a time
// "hh:mm" or "hh:mm:ss" after a blank when there is one.
bool dateValue(const QVariant &v, qint64 *when)
{
    // Day and time of day as they stand: no time zone is looked up.
    QDate day;
    QTime time(0, 0);
    if (v.metaType().id() == QMetaType::QDate) {
        day = v.toDate();
    } else if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime t = v.toDateTime();
        if (!t.isValid())
            return false;
        day = t.date();
        time = t.time();
    } else if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.size() < 8 || s.size() > 19 || !s.at(0).isDigit() || s.at(4) != QLatin1Char('-'))
            return false;
        static const QRegularExpression shape(
            QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
        const QRegularExpressionMatch m = shape.match(s);
        if (!m.hasMatch())
            return false;
        day = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!m.captured(4).isEmpty())
            time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    }
    if (!day.isValid() || !time.isValid())
        return false;
    *when = day.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
    return true;
}

struct Column {
    QString caption;
    int width = -1;
    bool hidden = false;
    bool optional = false;
    CellFormatter format;
    QString pattern; // the number format behind `format`, when it is one
};

struct FooterItem {
    enum Kind { Text, Count, Sum } kind = Text;
    QString prefix;
    CellFormatter format;
};

// The smallest and the largest number of a column among the rows read, and the width their
// cells need (-1 until it is measured again).
struct FigureRange {
    int low = -1;
    int high = -1;
    double min = 0;
    double max = 0;
    int width = -1;
};

// What a footer item shows when the totals could not be read, or a sum is beyond the range.
const char kFooterFailed[] = "统计失败";
const char kFooterOverflow[] = "超出范围";

} // namespace

class GridModel;
class BandHeader;
class GridFooter;

struct ListGrid::Private {
    ListGrid *q = nullptr;
    QueryModel *source = nullptr;
    GridModel *model = nullptr;
    QTableView *view = nullptr;
    BandHeader *header = nullptr;
    GridFooter *footer = nullptr;
    QScrollBar *hbar = nullptr;
    QMenu *menu = nullptr;
    QMenu *columnsMenu = nullptr;

    QHash<QString, Column> columns;   // by lower-case field name
    QStringList visibleOnly;          // lower-case; empty: no such list
    QStringList order;                // lower-case; fields shown first, in this order
    QHash<QString, FooterItem> footerItems;
    QSet<QString> redFooters;         // lower-case field names
    QVector<GridBand> bands;
    std::function<bool(int)> isRed;

    QString filterText;               // the first term's text
    QVector<ListGrid::FilterTerm> filterTerms;
    QVector<QPair<int, QString>> filterColumns; // column and text, resolved on every reset
    Match match = Match::Contains;

    // The column the rows are sorted on (lower-case field name; empty: the query's order).
    QString sortField;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    std::optional<QCollator> collator;

    QString keyField;
    QVariant savedKey;
    int savedSourceRow = -1;
    int savedViewRow = -1;

    // Footer texts by source column, computed when first needed after a change.
    mutable QVector<QString> footerTexts;
    mutable bool footerDirty = true;
    // The extremes of each number column among the rows read, by source column.
    mutable QVector<FigureRange> figures;

    int columnOf(const QString &field) const;
    QString fieldOf(int col) const;
    const Column *columnConfig(int col) const;
    QString display(int sourceRow, int col) const;
    // A cell of the query: its column in the page that holds it and its row there.
    QueryModel::Cell cell(int sourceRow, int col) const { return source->cell(sourceRow, col); }
    bool isNumber(int sourceRow, int col) const;
    Decimal decimal(int sourceRow, int col) const;
    bool passesFilter(int sourceRow) const;
    bool resetting = false;
    bool fitFigures = false;
    int figureWidth(int col) const;
    void noteFigures(int first, int last);
    // Whether the query sorts and filters in its statement (a paged query).
    bool paged() const { return source && source->isPaged(); }
    void beginRebuild();
    void endRebuild();
    void applyColumns();
    void rememberFocus();
    void restoreFocus();
    void computeFooter() const;
    void footerChanged();
    void rowsRead(int first, int last);
    void fillView();
    void readAll();
    QVector<int> shownColumns() const;
    void sortRows();
    void sortOn(int col);
};

// The rows shown: source rows in order, less those the filter leaves out.
class GridModel : public QAbstractTableModel {
public:
    GridModel(ListGrid::Private *d, QObject *parent) : QAbstractTableModel(parent), d(d) {}

    QVector<int> rows;
    QVector<CellFormatter> formats; // by source column

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !d->source ? 0 : d->source->columnCount();
    }
    QVariant raw(int sourceRow, int col) const { return d->source->value(sourceRow, col); }

    // The rows the query has not read yet come when the view scrolls to the end; a filtered or
    // sorted grid has read them all.
    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !parent.isValid() && d->source && d->source->canFetchMore();
    }
    void fetchMore(const QModelIndex &parent) override
    {
        if (canFetchMore(parent))
            d->source->fetchMore();
    }
    void beginAppend(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
    void endAppend() { endInsertRows(); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rows.size())
            return {};
        const int sr = rows.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return d->display(sr, index.column());
        case Qt::TextAlignmentRole:
            return int((d->isNumber(sr, index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            if (d->isRed && d->isRed(sr))
                return QColor(Qt::red);
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && d->source) {
            const Column *c = d->columnConfig(section);
            if (c && !c->caption.isEmpty())
                return c->caption;
            return d->source->headerData(section, orientation, role);
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }

private:
    ListGrid::Private *d;
};

// A header that draws band captions over their columns in an upper row.
class BandHeader : public QHeaderView {
public:
    BandHeader(ListGrid::Private *d, QWidget *parent) : QHeaderView(Qt::Horizontal, parent), d(d) {}

    QVector<int> bandOf; // band index by logical section, -1 for none

    void rebuildBands()
    {
        bandOf.fill(-1, count());
        for (int b = 0; b < d->bands.size(); ++b)
            for (const QString &f : d->bands.at(b).fields) {
                const int c = d->columnOf(f);
                if (c >= 0 && c < bandOf.size())
                    bandOf[c] = b;
            }
        updateGeometry();
        viewport()->update();
    }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        if (!d->bands.isEmpty())
            s.setHeight(s.height() * 2);
        return s;
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override
    {
        const int band = logical < bandOf.size() ? bandOf.at(logical) : -1;
        if (band < 0) {
            QHeaderView::paintSection(painter, rect, logical);
            return;
        }
        const int upper = rect.height() / 2;
        const QRect top(rect.left(), rect.top(), rect.width(), upper);
        const QRect bottom(rect.left(), rect.top() + upper, rect.width(), rect.height() - upper);
        painter->save();
        QHeaderView::paintSection(painter, bottom, logical);
        painter->restore();

        int left = INT_MAX, right = INT_MIN;
        for (int c = 0; c < bandOf.size(); ++c)
            if (bandOf.at(c) == band && !isSectionHidden(c)) {
                left = qMin(left, sectionViewportPosition(c));
                right = qMax(right, sectionViewportPosition(c) + sectionSize(c));
            }
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = QRect(left, rect.top(), right - left, upper);
        opt.section = logical;
        opt.text = d->bands.at(band).caption;
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        painter->save();
        painter->setClipRect(top);
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
    }

private:
    ListGrid::Private *d;
};

// The footer row under the columns, aligned with the header's sections.
class GridFooter : public QWidget {
public:
    GridFooter(ListGrid::Private *d, QWidget *parent) : QWidget(parent), d(d)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(100, fontMetrics().height() + 8); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const QColor line = palette().mid().color();
        p.setPen(line);
        p.drawLine(0, 0, width(), 0);
        p.drawLine(0, height() - 1, width(), height() - 1);
        d->computeFooter();
        const int frame = d->view->frameWidth();
        const int viewportRight = frame + d->view->viewport()->width();
        p.setClipRect(QRect(frame, 0, viewportRight - frame, height()));
        for (int col : d->shownColumns()) {
            const int x = frame + d->header->sectionViewportPosition(col);
            const int w = d->header->sectionSize(col);
            if (x + w < frame || x > viewportRight)
                continue;
            const QRect cell(x, 1, w, height() - 2);
            p.setPen(line);
            p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
            const QString text = col < d->footerTexts.size() ? d->footerTexts.at(col) : QString();
            if (text.isEmpty())
                continue;
            const QString field = d->fieldOf(col);
            const auto it = d->footerItems.constFind(field);
            const bool right = it != d->footerItems.constEnd() && it->kind == FooterItem::Sum;
            p.setPen(d->redFooters.contains(field) ? QColor(Qt::red) : palette().windowText().color());
            const QRect textRect = cell.adjusted(4, 0, -4, 0);
            p.drawText(textRect, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                       fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
        }
    }

private:
    ListGrid::Private *d;
};

int ListGrid::Private::columnOf(const QString &field) const
{
    return source ? source->column(field) : -1;
}

QString ListGrid::Private::fieldOf(int col) const
{
    if (!source || col < 0 || col >= source->columnCount())
        return QString();
    return source->columns().at(col).toLower();
}

const Column *ListGrid::Private::columnConfig(int col) const
{
    const auto it = columns.constFind(fieldOf(col));
    return it == columns.constEnd() ? nullptr : &it.value();
}

QString ListGrid::Private::display(int sourceRow, int col) const
{
    if (col < model->formats.size() && model->formats.at(col)) {
        try {
            return model->formats.at(col)(model->raw(sourceRow, col));
        } catch (const DecimalOverflow &) {
            return QStringLiteral("超出范围"); // a stored value beyond the range: shown, never thrown from painting
        }
    }
    const QueryModel::Cell c = cell(sourceRow, col);
    return c.column->displayText(c.row);
}

// Whether a cell holds a number (a null cell holds none).
bool ListGrid::Private::isNumber(int sourceRow, int col) const
{
    const auto [c, row] = cell(sourceRow, col);
    switch (c->kind()) {
    case ResultColumn::Kind::Number:
        return !c->isNull(row);
    case ResultColumn::Kind::Mixed:
        return isNumeric(c->value(row));
    default:
        return false;
    }
}

// A cell as an exact amount: numbers converted, numeric text parsed, anything else 0.
Decimal ListGrid::Private::decimal(int sourceRow, int col) const
{
    const auto [c, row] = cell(sourceRow, col);
    if (c->isNull(row))
        return Decimal();
    switch (c->kind()) {
    case ResultColumn::Kind::Number:
        return c->isReal(row) ? Decimal::fromDouble(c->real(row)) : Decimal((long long)c->integer(row));
    default:
        return Decimal::fromVariant(c->value(row));
    }
}

// Whether a row shows a filter text in one of the filtered columns. The text of a column shown
// as stored is matched where it lies, with no copy.
bool ListGrid::Private::passesFilter(int sourceRow) const
{
    for (const auto &[c, key] : filterColumns) {
        const auto [column, row] = cell(sourceRow, c);
        const bool asStored = column->kind() == ResultColumn::Kind::Text
                              && !(c < model->formats.size() && model->formats.at(c));
        bool hit;
        if (asStored) {
            const QStringView text = column->text(row);
            hit = match == Match::BeginsWith ? text.startsWith(key, Qt::CaseInsensitive)
                                             : text.contains(key, Qt::CaseInsensitive);
        } else {
            const QString text = display(sourceRow, c);
            hit = match == Match::BeginsWith ? text.startsWith(key, Qt::CaseInsensitive)
                                             : text.contains(key, Qt::CaseInsensitive);
        }
        if (hit)
            return true;
    }
    return false;
}

QVector<int> ListGrid::Private::shownColumns() const
{
    QVector<int> out;
    for (int v = 0; v < header->count(); ++v) {
        const int col = header->logicalIndex(v);
        if (!header->isSectionHidden(col))
            out << col;
    }
    return out;
}

// Empties the rows shown while the model resets, so that nothing reads rows that are gone.
void ListGrid::Private::beginRebuild()
{
    if (resetting)
        return;
    resetting = true;
    model->beginReset();
    model->rows.clear();
    model->formats.clear();
}

// Reads the model again after its reset or a change of the filter: formats by column, the
// rows that pass the filter, then the column settings and the focused row.
void ListGrid::Private::endRebuild()
{
    beginRebuild();
    filterColumns.clear();
    if (source) {
        const int cols = source->columnCount();
        model->formats.resize(cols);
        for (int c = 0; c < cols; ++c)
            if (const Column *cfg = columnConfig(c))
                model->formats[c] = cfg->format;
        const int n = source->rowCount();
        model->rows.reserve(n);
        if (paged()) {
            // The statement sorted and filtered the rows: they are shown as read. A new
            // statement starts unfiltered.
            if (!source->isFiltered()) {
                filterTerms.clear();
                filterText.clear();
            }
            sortField = source->sortField();
            sortOrder = source->sortOrder();
            for (int r = 0; r < n; ++r)
                model->rows << r;
            header->setSortIndicator(sortField.isEmpty() ? -1 : columnOf(sortField), sortOrder);
        } else {
            for (const FilterTerm &t : filterTerms) {
                const int c = columnOf(t.field);
                if (c >= 0 && !t.text.isEmpty())
                    filterColumns << qMakePair(c, t.text);
            }
            const bool filtering = !filterColumns.isEmpty();
            for (int r = 0; r < n; ++r)
                if (!filtering || passesFilter(r))
                    model->rows << r;
            sortRows();
        }
        figures = QVector<FigureRange>(cols);
        if (fitFigures)
            noteFigures(0, n - 1);
    }
    model->endReset();
    resetting = false;
    footerDirty = true;
    applyColumns();
    header->rebuildBands();
    footer->setVisible(!footerItems.isEmpty());
    footer->update();
    restoreFocus();
    fillView();
}

// Orders the rows shown by the sort column: numbers as numbers, dates as dates, texts in the
// order of the Chinese collation (pinyin), ties in the query's order.
void ListGrid::Private::sortRows()
{
    const int col = columnOf(sortField);
    if (col < 0) {
        header->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    header->setSortIndicator(col, sortOrder);
    if (!collator) {
        collator.emplace(QLocale(QLocale::Chinese, QLocale::China));
        collator->setNumericMode(true);
        collator->setCaseSensitivity(Qt::CaseInsensitive);
    }
    const int n = int(model->rows.size());
    QVector<SortKey> keys(n);
    std::vector<QCollatorSortKey> texts;
    for (int i = 0; i < n; ++i) {
        const auto [cells, r] = cell(model->rows.at(i), col);
        SortKey &k = keys[i];
        if (cells->isNull(r))
            continue;
        if (cells->kind() == ResultColumn::Kind::Number) {
            k.kind = SortKey::Number;
            k.number = cells->number(r);
            continue;
        }
        const QVariant v = cells->value(r);
        if (isNumeric(v)) {
            k.kind = SortKey::Number;
            k.number = v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
        } else if (dateValue(v, &k.when)) {
            k.kind = SortKey::Date;
        } else if (const QString text = v.toString(); !text.isEmpty()) {
            k.kind = SortKey::Text;
            k.text = int(texts.size());
            texts.push_back(collator->sortKey(text));
        }
    }
    auto less = [&](int a, int b) {
        const SortKey &x = keys.at(a), &y = keys.at(b);
        if (x.kind != y.kind)
            return x.kind < y.kind;
        switch (x.kind) {
        case SortKey::Number:
            return x.number < y.number;
        case SortKey::Date:
            return x.when < y.when;
        case SortKey::Text:
            return texts[size_t(x.text)].compare(texts[size_t(y.text)]) < 0;
        default:
            return false;
        }
    };
    QVector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    if (sortOrder == Qt::AscendingOrder)
        std::stable_sort(order.begin(), order.end(), less);
    else
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
    QVector<int> sorted(n);
    for (int i = 0; i < n; ++i)
        sorted[i] = model->rows.at(order.at(i));
    model->rows = std::move(sorted);
}

// A click on a column head sorts on it, a second click the other way round.
void ListGrid::Private::sortOn(int col)
{
    const QString field = fieldOf(col);
    if (field.isEmpty())
        return;
    const Qt::SortOrder order =
        field == sortField && sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (paged()) {
        // The statement sorts: the first page of the sorted rows comes at once, the rest as the
        // list scrolls. A failure leaves the rows as they were.
        guard(q, [&] { source->setSort(field, order); });
        header->setSortIndicator(sortField.isEmpty() ? -1 : columnOf(sortField), sortOrder);
        return;
    }
    if (!guard(q, [&] { readAll(); }))
        return;
    sortField = field;
    sortOrder = order;
    rememberFocus();
    endRebuild();
}

void ListGrid::Private::applyColumns()
{
    if (!source)
        return;
    for (int c = 0; c < source->columnCount(); ++c) {
        const QString field = fieldOf(c);
        const Column *cfg = columnConfig(c);
        const bool hidden = (cfg && cfg->hidden) || (!visibleOnly.isEmpty() && !visibleOnly.contains(field));
        header->setSectionHidden(c, hidden);
        int width = cfg && cfg->width > 0 ? cfg->width : -1;
        if (fitFigures) {
            if (width <= 0)
                width = header->defaultSectionSize();
            if (!hidden && !resetting)
                width = qMax(width, figureWidth(c));
        }
        if (width > 0)
            view->setColumnWidth(c, width);
    }
    int place = 0;
    for (const QString &f : order) {
        const int c = columnOf(f);
        if (c < 0)
            continue;
        header->moveSection(header->visualIndex(c), place++);
    }
}

// Notes the extremes of the number columns among rows `first` to `last` of the query, as they
// are read: a column's widest cells are those of its largest and its smallest number.
void ListGrid::Private::noteFigures(int first, int last)
{
    if (!source)
        return;
    if (figures.size() != source->columnCount())
        figures = QVector<FigureRange>(source->columnCount());
    for (int col = 0; col < figures.size(); ++col) {
        FigureRange &f = figures[col];
        for (int r = first; r <= last; ++r) {
            const auto [column, row] = cell(r, col);
            double v;
            if (column->kind() == ResultColumn::Kind::Number) {
                if (column->isNull(row))
                    continue;
                v = column->number(row);
            } else if (column->kind() == ResultColumn::Kind::Mixed) {
                const QVariant value = column->value(row);
                if (!isNumeric(value))
                    continue;
                v = value.metaType() == QMetaType::fromType<Decimal>() ? value.value<Decimal>().toDouble()
                                                                         : value.toDouble();
            } else {
                break; // a column of texts (in this page) holds no figure
            }
            if (f.low < 0 || v < f.min) {
                f.low = r, f.min = v;
                f.width = -1;
            }
            if (f.high < 0 || v > f.max) {
                f.high = r, f.max = v;
                f.width = -1;
            }
        }
    }
}

// The width a number column needs to show its widest cell and its footer whole.
int ListGrid::Private::figureWidth(int col) const
{
    if (col >= figures.size())
        return 0;
    FigureRange &f = figures[col];
    if (f.low < 0 && f.high < 0)
        return 0;
    if (f.width < 0) {
        const QFontMetrics cellFont = view->fontMetrics();
        // The cell's text margins on both sides and the grid line.
        const int margins = 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 8;
        f.width = 0;
        for (int r : {f.low, f.high})
            if (r >= 0)
                f.width = qMax(f.width, cellFont.horizontalAdvance(display(r, col)) + margins);
    }
    int width = f.width;
    computeFooter();
    if (col < footerTexts.size() && !footerTexts.at(col).isEmpty())
        width = qMax(width, footer->fontMetrics().horizontalAdvance(footerTexts.at(col)) + 10);
    return width;
}

void ListGrid::Private::rememberFocus()
{
    const QModelIndex cur = view->currentIndex();
    savedViewRow = cur.isValid() ? cur.row() : -1;
    savedSourceRow = cur.isValid() && cur.row() < model->rows.size() ? model->rows.at(cur.row()) : -1;
    savedKey = QVariant();
    const int keyCol = columnOf(keyField);
    if (savedSourceRow >= 0 && keyCol >= 0)
        savedKey = model->raw(savedSourceRow, keyCol);
}

void ListGrid::Private::restoreFocus()
{
    int row = -1;
    const int n = int(model->rows.size());
    const int keyCol = columnOf(keyField);
    if (n > 0) {
        if (keyCol >= 0 && savedKey.isValid()) {
            const QString want = savedKey.toString();
            for (int r = 0; r < n && row < 0; ++r)
                if (model->raw(model->rows.at(r), keyCol).toString() == want)
                    row = r;
        } else if (savedSourceRow >= 0) {
            row = int(model->rows.indexOf(savedSourceRow));
        }
        if (row < 0)
            row = savedViewRow >= 0 ? qMin(savedViewRow, n - 1) : 0;
    }
    savedKey = QVariant();
    savedSourceRow = savedViewRow = -1;
    const QSignalBlocker block(view->selectionModel());
    if (row >= 0) {
        const QModelIndex idx = model->index(row, qMax(0, shownColumns().value(0)));
        view->setCurrentIndex(idx);
        view->scrollTo(idx);
    } else {
        view->setCurrentIndex(QModelIndex());
    }
    Q_EMIT q->currentRowChanged(q->currentRow());
}

void ListGrid::Private::computeFooter() const
{
    if (!footerDirty)
        return;
    footerDirty = false;
    const int cols = source ? source->columnCount() : 0;
    footerTexts = QVector<QString>(cols);
    // While the query has rows it has not read, and always of a paged query (which holds only
    // some of its rows), the count and sums come from the statement and cover every row.
    const QueryModel::Totals *totals = nullptr;
    if (source && (!source->isComplete() || paged())) {
        QStringList sums;
        for (auto it = footerItems.constBegin(); it != footerItems.constEnd(); ++it)
            if (it->kind == FooterItem::Sum)
                sums << it.key();
        totals = &source->totals(sums);
    }
    for (int c = 0; c < cols; ++c) {
        const auto it = footerItems.constFind(fieldOf(c));
        if (it == footerItems.constEnd())
            continue;
        switch (it->kind) {
        case FooterItem::Text:
            footerTexts[c] = it->prefix;
            break;
        case FooterItem::Count:
            // Totals that could not be read say so, never 0.
            footerTexts[c] = it->prefix
                + (totals && totals->failed() ? QString::fromUtf8(kFooterFailed)
                                               : QString::number(totals ? totals->rows : model->rows.size()));
            break;
        case FooterItem::Sum: {
            if (totals && (totals->failed() || totals->overflow.contains(fieldOf(c)))) {
                footerTexts[c] = it->prefix
                    + QString::fromUtf8(totals->failed() ? kFooterFailed : kFooterOverflow);
                break;
            }
            // The footer is drawn, not handled: a sum beyond the range says so instead of throwing.
            try {
                Decimal sum;
                if (totals)
                    sum = totals->sums.value(fieldOf(c));
                else
                    for (int r : model->rows)
                        sum += decimal(r, c);
                footerTexts[c] = it->prefix + (it->format ? it->format(QVariant::fromValue(sum)) : sum.toString());
            } catch (const DecimalOverflow &) {
                footerTexts[c] = it->prefix + QString::fromUtf8(kFooterOverflow);
            }
            break;
        }
        }
    }
}

// Rows the query read after the first: added at the end, as the grid neither filters nor sorts
// while rows are left to read.
void ListGrid::Private::rowsRead(int first, int last)
{
    if (resetting)
        return;
    if (!paged() && (!filterColumns.isEmpty() || !sortField.isEmpty())) {
        rememberFocus();
        endRebuild();
        return;
    }
    const int at = int(model->rows.size());
    model->beginAppend(at, at + last - first);
    for (int r = first; r <= last; ++r)
        model->rows << r;
    model->endAppend();
    if (fitFigures)
        noteFigures(first, last);
    footerChanged();
    fillView();
}

// While the rows read do not fill the view, the next are read once the view has been laid out.
// (The view does this itself only while its first column is shown.)
void ListGrid::Private::fillView()
{
    if (!source || !source->canFetchMore())
        return;
    QMetaObject::invokeMethod(
        q,
        [this] {
            if (source && source->canFetchMore() && view->isVisible() && view->verticalScrollBar()->maximum() == 0)
                source->fetchMore();
        },
        Qt::QueuedConnection);
}

// Reads the rows the query has left, before the grid filters or sorts them all.
void ListGrid::Private::readAll()
{
    if (source)
        source->fetchAll();
}

void ListGrid::Private::footerChanged()
{
    footerDirty = true;
    if (fitFigures)
        applyColumns();
    footer->setVisible(!footerItems.isEmpty());
    footer->update();
}

ListGrid::ListGrid(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    d->q = this;
    d->view = new QTableView(this);
    d->model = new GridModel(d.get(), this);
    d->header = new BandHeader(d.get(), d->view);
    d->header->setHighlightSections(false);
    d->header->setDefaultAlignment(Qt::AlignCenter);
    d->view->setHorizontalHeader(d->header);
    // After the view took the header: the view turns the sort indicator off when it takes one.
    d->header->setSectionsClickable(true);
    d->header->setSortIndicatorShown(true);
    d->header->setSortIndicator(-1, Qt::AscendingOrder);
    d->view->setModel(d->model);
    d->view->verticalHeader()->hide();
    d->view->verticalHeader()->setDefaultSectionSize(d->view->fontMetrics().height() + 8);
    d->view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d->view->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->view->setWordWrap(false);
    d->view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The footer lies between the rows and the horizontal scroll bar, which moves here.
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->footer = new GridFooter(d.get(), this);
    d->footer->hide();
    d->hbar = new QScrollBar(Qt::Horizontal, this);
    d->hbar->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->view);
    layout->addWidget(d->footer);
    layout->addWidget(d->hbar);

    QScrollBar *inner = d->view->horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int min, int max) {
        d->hbar->setRange(min, max);
        d->hbar->setPageStep(inner->pageStep());
        d->hbar->setSingleStep(inner->singleStep());
        d->hbar->setVisible(max > min);
    });
    connect(inner, &QScrollBar::valueChanged, d->hbar, &QScrollBar::setValue);
    connect(d->hbar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    connect(inner, &QScrollBar::valueChanged, d->footer, qOverload<>(&QWidget::update));
    connect(d->header, &QHeaderView::sectionResized, d->footer, qOverload<>(&QWidget::update));
    connect(d->header, &QHeaderView::sectionMoved, d->footer, qOverload<>(&QWidget::update));
    connect(d->header, &QHeaderView::geometriesChanged, d->footer, qOverload<>(&QWidget::update));
    connect(d->header, &QHeaderView::sectionClicked, this, [this](int col) { d->sortOn(col); });

    connect(d->view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Q_EMIT currentRowChanged(currentRow()); });
    connect(d->view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < d->model->rows.size())
            Q_EMIT rowDoubleClicked(d->model->rows.at(index.row()));
    });
    d->header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(d->header, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu *menu = columnsMenu();
        if (!menu->isEmpty())
            menu->popup(d->header->mapToGlobal(pos));
    });
    connect(d->view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = d->view->indexAt(pos);
        if (index.isValid())
            d->view->setCurrentIndex(index);
        const QPoint global = d->view->viewport()->mapToGlobal(pos);
        Q_EMIT contextMenuRequested(currentRow(), global);
        if (d->menu)
            d->menu->popup(global);
    });
}

// A grid shown as a window of its own is closed by its destructor, and the view, its header and
// the footer read the grid's state while they hide: they go first, while that state is there.
ListGrid::~ListGrid()
{
    if (d->source)
        disconnect(d->source, nullptr, this, nullptr);
    d->source = nullptr;
    delete d->view;
    d->view = nullptr;
    d->header = nullptr;
    delete d->footer;
    d->footer = nullptr;
    delete d->hbar;
    d->hbar = nullptr;
}

void ListGrid::setModel(QueryModel *model)
{
    d->beginRebuild();
    if (d->source)
        disconnect(d->source, nullptr, this, nullptr);
    d->source = model;
    if (model) {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            d->rememberFocus();
            d->beginRebuild();
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { d->endRebuild(); });
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { d->rowsRead(first, last); });
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation o, int first, int last) { Q_EMIT d->model->headerDataChanged(o, first, last); });
        connect(model, &QObject::destroyed, this, [this] {
            d->beginRebuild();
            d->source = nullptr;
            d->endRebuild();
        });
        // A later page that could not be read says so as a failed search does; the rows read
        // stay. A list searched again because the books changed under it says so too.
        connect(model, &QueryModel::readFailed, this, [this](const QString &message) { msg::error(this, message); });
        connect(model, &QueryModel::changedElsewhere, this,
                [this] { msg::info(this, QueryModel::changedElsewhereText()); });
    }
    d->endRebuild();
}

QueryModel *ListGrid::model() const { return d->source; }
QTableView *ListGrid::view() const { return d->view; }

void ListGrid::setColumn(const QString &field, const QString &caption, int width)
{
    Column &c = d->columns[field.toLower()];
    c.caption = caption;
    if (width > 0)
        c.width = width;
    if (d->model->columnCount() > 0)
        Q_EMIT d->model->headerDataChanged(Qt::Horizontal, 0, d->model->columnCount() - 1);
    d->applyColumns();
}

void ListGrid::setColumnWidth(const QString &field, int width)
{
    d->columns[field.toLower()].width = width;
    d->applyColumns();
}

void ListGrid::setColumnHidden(const QString &field, bool hidden)
{
    d->columns[field.toLower()].hidden = hidden;
    d->applyColumns();
    d->footer->update();
}

void ListGrid::setVisibleColumns(const QStringList &fields)
{
    d->visibleOnly.clear();
    for (const QString &f : fields)
        d->visibleOnly << f.toLower();
    d->applyColumns();
    d->footer->update();
}

void ListGrid::setColumnOrder(const QStringList &fields)
{
    d->order.clear();
    for (const QString &f : fields)
        d->order << f.toLower();
    d->applyColumns();
    d->footer->update();
}

bool ListGrid::isColumnHidden(const QString &field) const
{
    const int c = d->columnOf(field);
    return c < 0 || d->header->isSectionHidden(c);
}

void ListGrid::setColumnOptional(const QString &field, bool optional)
{
    d->columns[field.toLower()].optional = optional;
}

QMenu *ListGrid::columnsMenu()
{
    if (!d->columnsMenu)
        d->columnsMenu = new QMenu(this);
    d->columnsMenu->clear();
    if (!d->source)
        return d->columnsMenu;
    for (int c = 0; c < d->source->columnCount(); ++c) {
        const QString field = d->fieldOf(c);
        const Column *cfg = d->columnConfig(c);
        if (!cfg || !cfg->optional)
            continue;
        QAction *a = d->columnsMenu->addAction(caption(field));
        a->setCheckable(true);
        a->setChecked(!cfg->hidden);
        connect(a, &QAction::toggled, this, [this, field](bool shown) { setColumnHidden(field, !shown); });
    }
    return d->columnsMenu;
}

QString ListGrid::caption(const QString &field) const
{
    const int c = d->columnOf(field);
    return c < 0 ? QString() : d->model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
}

void ListGrid::setNumberFormat(const QString &field, const QString &pattern)
{
    // A cell without a value (null) shows nothing, not a formatted 0.
    setFormatter(field, [pattern](const QVariant &v) {
        return v.isNull() ? QString() : formatNumber(Decimal::fromVariant(v), pattern);
    });
    d->columns[field.toLower()].pattern = pattern;
}

void ListGrid::setFormatter(const QString &field, CellFormatter format)
{
    d->columns[field.toLower()].pattern.clear();
    d->columns[field.toLower()].format = std::move(format);
    const int c = d->columnOf(field);
    if (c >= 0 && c < d->model->formats.size()) {
        d->model->formats[c] = d->columns[field.toLower()].format;
        if (c < d->figures.size())
            d->figures[c].width = -1; // measured again in the new format
        if (d->model->rowCount() > 0)
            Q_EMIT d->model->dataChanged(d->model->index(0, c), d->model->index(d->model->rowCount() - 1, c));
        if (d->fitFigures)
            d->applyColumns();
    }
}

QString ListGrid::displayText(int sourceRow, const QString &field) const
{
    const int c = d->columnOf(field);
    if (c < 0 || sourceRow < 0 || sourceRow >= d->source->rowCount() || d->resetting)
        return QString();
    return d->display(sourceRow, c);
}

void ListGrid::setFooterText(const QString &field, const QString &text)
{
    d->footerItems.insert(field.toLower(), FooterItem{FooterItem::Text, text, {}});
    d->footerChanged();
}

void ListGrid::setFooterCount(const QString &field, const QString &prefix)
{
    d->footerItems.insert(field.toLower(), FooterItem{FooterItem::Count, prefix, {}});
    d->footerChanged();
}

void ListGrid::setFooterSum(const QString &field, CellFormatter format, const QString &prefix)
{
    d->footerItems.insert(field.toLower(), FooterItem{FooterItem::Sum, prefix, std::move(format)});
    d->footerChanged();
}

void ListGrid::setColumnsFitFigures(bool fit)
{
    d->fitFigures = fit;
    d->applyColumns();
}

void ListGrid::setFooterRed(const QString &field, bool red)
{
    if (red)
        d->redFooters.insert(field.toLower());
    else
        d->redFooters.remove(field.toLower());
    d->footer->update();
}

void ListGrid::clearFooter()
{
    d->footerItems.clear();
    d->footerChanged();
}

QString ListGrid::footerText(const QString &field) const
{
    const int c = d->columnOf(field);
    if (c < 0)
        return QString();
    d->computeFooter();
    return d->footerTexts.value(c);
}

void ListGrid::setFilter(const QString &text, const QStringList &fields, Match match)
{
    QVector<FilterTerm> terms;
    for (const QString &f : fields)
        terms.push_back({f, text});
    setFilterTerms(terms, match);
}

void ListGrid::setFilterTerms(const QVector<FilterTerm> &terms, Match match)
{
    if (d->paged()) {
        // The statement filters: its first page of the rows that pass comes at once, the footer
        // follows. A failure leaves the rows as they were.
        QVector<QueryModel::FilterTerm> asked;
        for (const FilterTerm &t : terms)
            asked.push_back({t.field, t.text});
        guard(this, [&] {
            d->source->setFilter(asked, match == Match::BeginsWith);
            d->filterTerms = terms;
            d->filterText = terms.isEmpty() ? QString() : terms.first().text;
            d->match = match;
        });
        return;
    }
    if (std::any_of(terms.cbegin(), terms.cend(), [](const FilterTerm &t) { return !t.text.isEmpty(); })
        && !guard(this, [&] { d->readAll(); }))
        return;
    d->filterTerms = terms;
    d->filterText = terms.isEmpty() ? QString() : terms.first().text;
    d->match = match;
    d->rememberFocus();
    d->savedViewRow = -1; // a focused row the filter hides gives way to the first row shown
    d->endRebuild();
}

void ListGrid::clearFilter() { setFilter(QString(), QStringList()); }
QString ListGrid::filterText() const { return d->filterText; }
int ListGrid::rowCount() const { return int(d->model->rows.size()); }
QVector<int> ListGrid::visibleRows() const { return d->model->rows; }

ResultSet ListGrid::visibleResult() const
{
    if (!d->source)
        return ResultSet();
    return d->source->toResultSet(&d->model->rows);
}

void ListGrid::setRedRows(std::function<bool(int)> isRed)
{
    d->isRed = std::move(isRed);
    d->view->viewport()->update();
}

void ListGrid::setBands(const QVector<GridBand> &bands)
{
    d->bands = bands;
    d->header->rebuildBands();
}

void ListGrid::setKeyField(const QString &field) { d->keyField = field; }

int ListGrid::currentRow() const
{
    const QModelIndex cur = d->view->currentIndex();
    return cur.isValid() && cur.row() < d->model->rows.size() ? d->model->rows.at(cur.row()) : -1;
}

QVariant ListGrid::currentValue(const QString &field) const
{
    const int r = currentRow();
    const int c = d->columnOf(field);
    return r < 0 || c < 0 ? QVariant() : d->model->raw(r, c);
}

bool ListGrid::setCurrentRow(int sourceRow)
{
    const int row = int(d->model->rows.indexOf(sourceRow));
    if (row < 0)
        return false;
    const QModelIndex idx = d->model->index(row, qMax(0, d->shownColumns().value(0)));
    d->view->setCurrentIndex(idx);
    d->view->scrollTo(idx);
    return true;
}

bool ListGrid::locate(const QString &field, const QVariant &value)
{
    const int c = d->columnOf(field);
    if (c < 0)
        return false;
    const QString want = value.toString();
    for (int r : d->model->rows)
        if (d->model->raw(r, c).toString() == want)
            return setCurrentRow(r);
    return false;
}

void ListGrid::setContextMenu(QMenu *menu) { d->menu = menu; }

XlsOutSheet ListGrid::toXlsSheet(const QString &sheetName) const
{
    XlsOutSheet sheet;
    sheet.name = sheetName;
    if (!d->source)
        return sheet;
    const QVector<int> cols = d->shownColumns();
    // How each column goes out: by its number format, by its own formatter's text, or as stored.
    enum Way { Stored, Pattern, Shown };
    QVector<Way> ways;
    QVector<QVariant> captions;
    for (int c : cols) {
        captions << d->model->headerData(c, Qt::Horizontal, Qt::DisplayRole);
        const Column *cfg = d->columnConfig(c);
        const bool formatted = c < d->model->formats.size() && d->model->formats.at(c);
        if (formatted && cfg && !cfg->pattern.isEmpty()) {
            ways << Pattern;
            sheet.formats << spreadsheetNumberFormat(cfg->pattern);
        } else {
            ways << (formatted ? Shown : Stored);
            sheet.formats << QString();
        }
    }
    sheet.rows.reserve(d->model->rows.size() + 2);
    // A banded grid writes its band captions over the column captions, each across its
    // neighbouring shown columns, as the grid's header shows them.
    QVector<int> bandOf;
    for (int c : cols)
        bandOf << (c < d->header->bandOf.size() ? d->header->bandOf.at(c) : -1);
    if (std::any_of(bandOf.cbegin(), bandOf.cend(), [](int b) { return b >= 0; })) {
        QVector<QVariant> bandRow(cols.size());
        for (int i = 0; i < cols.size(); ++i) {
            if (bandOf.at(i) < 0 || (i > 0 && bandOf.at(i - 1) == bandOf.at(i)))
                continue;
            bandRow[i] = d->bands.at(bandOf.at(i)).caption;
            int last = i;
            while (last + 1 < cols.size() && bandOf.at(last + 1) == bandOf.at(i))
                ++last;
            if (last > i)
                sheet.spans << XlsOutSheet::Span{0, i, last};
        }
        sheet.rows << bandRow;
        sheet.headRows = 2;
    }
    sheet.rows << captions;
    for (int r : d->model->rows) {
        QVector<QVariant> line;
        line.reserve(cols.size());
        for (int i = 0; i < cols.size(); ++i) {
            const int c = cols.at(i);
            switch (ways.at(i)) {
            case Pattern: {
                Decimal n;
                bool number = false;
                try {
                    if (const auto cell = d->cell(r, c); cell.column->isNull(cell.row)) {
                        number = true; // shown as the format shows zero
                    } else if (d->isNumber(r, c)) {
                        // The stored value: the column's format shows the window's
                        // decimals, and the sheet's sums add what the grid's footer adds.
                        n = d->decimal(r, c);
                        number = true;
                    } else if (const QVariant v = d->model->raw(r, c);
                               v.metaType().id() == QMetaType::QString && Decimal::parse(v.toString(), &n)) {
                        number = true;
                    }
                } catch (const DecimalOverflow &) {
                    number = false; // beyond the range: goes out as the grid shows it
                }
                // The figure as a real: the sheet holds reals, and a real is kept in place.
                line << (number ? QVariant(n.toDouble()) : QVariant(d->display(r, c)));
                break;
            }
            case Shown: {
                const QString text = d->display(r, c);
                Decimal n;
                if (d->isNumber(r, c) && shownNumber(text, &n))
                    line << QVariant(n.toDouble());
                else
                    line << QVariant(text);
                break;
            }
            case Stored: {
                // As stored: a number a number, a text the text (one that looks like a
                // date too: the books keep dates as text, and a text column's
                // "1000-10-10" is no date), a date a date.
                const QVariant v = d->model->raw(r, c);
                const int type = v.metaType().id();
                if (v.isNull() || isNumeric(v) || type == QMetaType::QString || type == QMetaType::QDate
                    || type == QMetaType::QDateTime)
                    line << v;
                else
                    line << QVariant(d->display(r, c));
                break;
            }
            }
        }
        sheet.rows << line;
    }
    return sheet;
}

void ListGrid::exportXls(const QString &path, const QString &sheetName) const
{
    writeXls(path, {toXlsSheet(sheetName.isEmpty() ? QFileInfo(path).completeBaseName() : sheetName)});
}

bool ListGrid::exportWithDialog(const QString &sheetName)
{
    const QString path = askXlsSaveFile(this);
    if (path.isEmpty())
        return false;
    exportXls(path, sheetName);
    return true;
}

} // namespace jxc
