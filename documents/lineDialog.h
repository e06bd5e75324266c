#pragma once
// The line dialog of the document windows: the goods' details, the price,
// quantity, amount and note of one line, and the goods' last ten purchases.
// One dialog for every way a line is written: a new line of the document being
// entered, a change of one of its lines, a pick of the goods picker and its
// change, and a change of a pending document's line.
#include "core/QueryModel.h"
#include "core/widgets/formBase.h"
#include "documents/docLogic.h"
#include "documents/docQueries.h"
#include "documents/docWindowConfig.h"

#include <optional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace jxc {

class ListGrid;
class TF_DataModule;

// What the dialog writes when confirmed.
enum class LineMode {
    EntryNew,      // a new line of the document being entered
    Entry,         // the focused line of the document being entered
    ScratchAdd,    // a new pick of the goods picker
    ScratchModify, // the focused pick
    PendingModify, // the focused line of a pending document
};

class LineDialog : public TF_Form {
    Q_OBJECT
public:
    LineDialog(const DocWindowConfig &config, TF_DataModule &dm, QWidget *parent);

    const DocWindowConfig &config() const { return m_config; }

    // The goods shown, by goods column name.
    QLabel *g_sn = nullptr, *g_name = nullptr, *gg_name = nullptr, *dw_name = nullptr;
    QLabel *color_name = nullptr, *g_sccs = nullptr, *g_kc = nullptr, *g_bz = nullptr;
    QLabel *lblLastPrice = nullptr;   // "上次进价：￥…元"
    QLabel *lblPrice = nullptr;
    QLineEdit *tgpjjj = nullptr;      // price
    QLabel *lblQuantity = nullptr;
    QLineEdit *tsl = nullptr;         // quantity
    QLabel *lblAmount = nullptr;
    QLineEdit *tzje = nullptr;        // amount
    QLabel *lblNote = nullptr;
    QLineEdit *tnote = nullptr;
    ListGrid *gridLast = nullptr;     // the last ten purchases of the goods
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QueryModel &Q_Last() { return m_last; }

    // Shows the dialog for one line and returns whether it wrote it. `number` is
    // the target document (entry and pending modes), `lineId` the line or pick
    // changed, `current` its values (changing modes).
    // `partySn` is the target document's party (a customer's prices).
    bool edit(LineMode openMode, const QString &curGoodsSn, const QString &number = QString(), qint64 lineId = 0,
              const LineValues &current = {}, const QString &partySn = QString());

    // The values as the fields hold them.
    virtual LineValues values() const;

public Q_SLOTS:
    void FormActivate() override;
    void tgpjjjPropertiesChange();
    void tslPropertiesChange();
    void tzjePropertiesChange();
    void btnOKClick();
    void btnCancelClick();

protected:
    // The price proposed for a new line of the goods.
    virtual Decimal proposedPrice(const QString &goodsSn);
    // The discount rate the amount is computed with (amount = price x rate x quantity).
    virtual Decimal rate() const { return 1; }
    // Checks before writing; false keeps the dialog open. The default refuses
    // what lineRefusal refuses.
    virtual bool confirm(const LineValues &v);
    // The goods' last lines shown under the fields, and their columns.
    virtual SqlQuery historyQuery(const QString &goodsSn) const;
    virtual QList<DocColumn> historyColumns() const;
    void hideEvent(QHideEvent *event) override;
    // amount := price x quantity x rate at the amount decimals of the settings.
    void setAmountFromPrice();
    // The rule of typed figures: a quantity typed with more decimals than the
    // quantity decimals of the settings, or a price or amount with more than
    // the amount decimals, is refused with its message; false then.
    bool typedFiguresAccepted();
    void setDecimalText(QLineEdit *edit, Decimal value);
    // The price field's figure: the cost kept behind a cost shown rounded, else the field's text.
    Decimal price() const;

    LineMode mode() const { return m_mode; }
    bool changing() const;
    const QString &goodsSn() const { return m_goodsSn; }
    const QString &partySn() const { return m_partySn; }
    const LineValues &current() const { return m_current; }
    TF_DataModule &dataModule() const { return m_dm; }
    QLabel *lblHistory = nullptr;

private:
    // The steps the constructor builds the dialog in.
    QGroupBox *buildGoodsGroup();
    QGridLayout *buildInputGrid();
    void buildHistory(QVBoxLayout *lay);
    void connectSignals();
    void loadInitialState(QVBoxLayout *lay);


    const DocWindowConfig &m_config;
    const DocKindInfo &m_info;
    TF_DataModule &m_dm;
    QueryModel m_last;
    LineMode m_mode = LineMode::EntryNew;
    QString m_goodsSn;
    QString m_number;
    qint64 m_lineId = 0;
    LineValues m_current;
    QString m_partySn;
    Decimal m_stock;          // the goods' stock as the dialog shows it
    bool m_loading = false;
    std::optional<Decimal> m_cost; // the cost behind the rounded one the price field shows
    void setPriceText(Decimal price);
};

} // namespace jxc
