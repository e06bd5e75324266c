#pragma once
// What every statistics window shares: the period with its date-period menu,
// the goods key box, the search button (F2), the list grid over the window's
// query with its right-click "复制单据号(&Z)", export of the rows shown, and
// the display formats and cost right of the operator.
#include "accounts/stats/statsLogic.h"
#include "core/QueryModel.h"
#include "core/widgets/formBase.h"

#include <functional>

class QAction;
class QBoxLayout;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace jxc {

// The rows a statistics window reads at a time: the first when it searches, the next when its
// list scrolls to the end of those read. Its footer counts and sums every row all the same;
// print and export read every row first.
inline constexpr int kStatsPageRows = 2000;

class DatePeriodMenu;
class ListGrid;
class Report;
class TF_DataModule;

class TF_StatsForm : public TF_Form {
    Q_OBJECT
public:
    QLabel *lblDate = nullptr;
    QDateEdit *tdate1 = nullptr;
    QDateEdit *tdate2 = nullptr;
    QToolButton *btnMenu = nullptr;
    DatePeriodMenu *datePeriods = nullptr;
    QMenu *PopupMenu_Date = nullptr;
    QLabel *lblKey = nullptr;
    QLineEdit *tKey = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btn_Export = nullptr;
    QPushButton *btn_Prin = nullptr;
    QPushButton *btn_Exit = nullptr;
    ListGrid *grid = nullptr;
    QMenu *PopupMenu_Copy = nullptr; // nullptr where the window has no right-click menu
    QAction *btnCopy = nullptr;

    StatsPeriod period() const;
    void setPeriod(const QDate &from, const QDate &to);
    // Today as the program's clock says.
    static QDate today();
    // Whether the operator holds right 13 of qtcz (purchase prices and costs).
    bool costRight() const { return m_costRight; }

public Q_SLOTS:
    // Loads the list for the period, key and the window's other choices.
    virtual void search() = 0;
    void btnMenuClick();
    void btn_ExportClick();
    void btn_ExitClick();
    void btnCopyClick();

protected:
    TF_StatsForm(TF_DataModule &dm, const QString &searchCaption, const QString &keyCaption, bool copyMenu,
                 QWidget *parent);
    // The filter row starts with the period; the window adds its own boxes, then
    // the key box and the search button with addKeyAndSearch(). The window puts
    // its buttons into the button row, the base's among them, in its order.
    QBoxLayout *filterRow() const { return m_filterRow; }
    void addKeyAndSearch();
    QBoxLayout *buttonRow() const { return m_buttonRow; }
    // The first day of this month to today, and the operator's cost right.
    void resetPeriod();
    void readRights();
    // Display formats of the login state's decimals on the grid's columns, and
    // footer sums under `sums`.
    enum class Figures { Amounts, Quantities };
    void setNumberColumns(Figures figures, const QStringList &fields, const QStringList &sums);
    // Previews a report.
    void preview(const Report &report);
    // Shows a panel that lies over the window just below `anchor`.
    void showBelow(QWidget *panel, QWidget *anchor, int width, int height);

    TF_DataModule &m_dm;
    // Whether the export's save dialog offers the workbook file type.
    bool m_exportFileTypes = true;

private:
    QBoxLayout *m_filterRow = nullptr;
    QBoxLayout *m_buttonRow = nullptr;
    bool m_costRight = false;
};

} // namespace jxc
