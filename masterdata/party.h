#pragma once
// The windows of customers and suppliers, built once and configured by the kind
// of party: the list window with its key search, search dialog, forbid item,
// print and export; the add and modify dialogs; the search dialog.
#include "core/QueryModel.h"
#include "core/widgets/formBase.h"
#include "masterdata/partyLogic.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace jxc {

class ListGrid;
class Report;
class TF_DataModule;

// The add and modify dialogs.
class TF_PartyEdit : public TF_Form {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };

    QLineEdit *edtName = nullptr;
    QLineEdit *edtLxr = nullptr;
    QLineEdit *edtTele = nullptr;
    QLineEdit *edtAddress = nullptr;
    QComboBox *comType = nullptr;
    QPushButton *btnType = nullptr;
    QComboBox *comZone = nullptr;
    QPushButton *btnZone = nullptr;
    QLineEdit *edtQcje = nullptr;
    QCheckBox *chkDefault = nullptr;
    QCheckBox *chkForbid = nullptr;
    QPlainTextEdit *memNote = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    PartyKind kind() const { return m_kind; }
    Mode mode() const { return m_mode; }
    // The party the next showing of a modify dialog changes.
    void setPartySn(const QString &sn) { m_sn = sn; }
    QString partySn() const { return m_sn; }
    // The number of the party added by the last 确定 of an add dialog.
    QString addedSn() const { return m_addedSn; }

    // The fields as typed.
    PartyFields fields() const;

public Q_SLOTS:
    void FormActivate() override;
    void btnOKClick();
    void btnCancelClick();
    void btnTypeClick();
    void btnZoneClick();

protected:
    TF_PartyEdit(PartyKind kind, Mode mode, TF_DataModule &dm, QWidget *parent);

private:
    // The steps the constructor builds the dialog in.
    void createFields(bool customer);
    void layoutFields(QGridLayout *form, bool customer);

    void fillTypes();
    void fillZones();
    // Opens a code-table list, then refills the box keeping its choice.
    void openCodeList(const QString &windowClass, QComboBox *box);
    void selectText(QComboBox *box, const QString &text);

    PartyKind m_kind;
    Mode m_mode;
    TF_DataModule &m_dm;
    QString m_sn;
    QString m_addedSn;
};

// The search dialog: name, contact, telephone and address.
class TF_PartySearch : public TF_Form {
    Q_OBJECT
public:
    QLineEdit *edtName = nullptr;
    QLineEdit *edtLxr = nullptr;
    QLineEdit *edtTele = nullptr;
    QLineEdit *edtAddress = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // The four trimmed values of the last 确定.
    QStringList values() const { return m_values; }

public Q_SLOTS:
    void FormActivate() override;
    void btnOKClick();
    void btnCancelClick();

protected:
    TF_PartySearch(PartyKind kind, QWidget *parent);

private:
    QStringList m_values;
};

// The list window.
class TF_PartyList : public TF_Form {
    Q_OBJECT
public:
    QLabel *lblKey = nullptr;
    QLineEdit *edtKey = nullptr;
    QPushButton *btnSearch = nullptr;
    QLabel *lblNote = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnModi = nullptr;
    QPushButton *btnDel = nullptr;
    QPushButton *btnExit = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnPrice = nullptr; // customers only
    QPushButton *btnImport = nullptr;
    ListGrid *grid = nullptr;
    QMenu *popupMenu = nullptr;
    QAction *miAdd = nullptr;
    QAction *miModi = nullptr;
    QAction *miDel = nullptr;
    QAction *miForbid = nullptr;
    QAction *miFind = nullptr;
    QAction *miAll = nullptr;
    QAction *miPrint = nullptr;

    PartyKind kind() const { return m_kind; }
    QueryModel &partyQuery() { return m_query; }
    // The number of the focused party, empty when none.
    QString currentSn() const;
    // The list's printed report over the rows shown.
    Report listReport() const;

    // The dialogs, once opened.
    TF_PartyEdit *addDialog() const { return m_add; }
    TF_PartyEdit *modifyDialog() const { return m_modi; }
    TF_PartySearch *searchDialog() const { return m_search; }

public Q_SLOTS:
    void FormActivate() override;
    void btnSearchClick();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnExitClick();
    void btnPrintClick();
    void btnFindClick();
    void btnExportClick();
    void btnPriceClick();
    void btnImportClick();
    void miForbidClick();
    void miAllClick();

protected:
    TF_PartyList(PartyKind kind, TF_DataModule &dm, QWidget *parent);
    // The dialogs of the member, created on first use.
    virtual TF_PartyEdit *createAddDialog() = 0;
    virtual TF_PartyEdit *createModifyDialog() = 0;
    virtual TF_PartySearch *createSearchDialog() = 0;
    void hideEvent(QHideEvent *event) override;

private:
    // The steps the constructor builds the window in.
    QHBoxLayout *buildToolbar(bool customer);
    QHBoxLayout *buildFilterRow(bool customer);
    void buildGrid(bool customer);
    void buildMenu();
    void connectSignals();

    // Opens the list on the parties passing `where` (all when empty).
    void openList(const QString &where = QString(), const Params &params = {});
    void setButtons();

    PartyKind m_kind;
    TF_DataModule &m_dm;
    QueryModel m_query;
    TF_PartyEdit *m_add = nullptr;
    TF_PartyEdit *m_modi = nullptr;
    TF_PartySearch *m_search = nullptr;
};

} // namespace jxc
