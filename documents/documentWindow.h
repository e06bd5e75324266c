#pragma once
// The document window: one window for every business document, configured per
// member by the kinds table (documents/docKinds.h) and the member's window
// configuration (documents/docWindowConfig.h). Three tabs:
// - entry: the party, the date with its number, the lines (picker, line
//   dialog, barcode, quick goods, import), the amounts and note, save, print;
// - pending: saved documents waiting for approval, their lines, delete, approve;
// - query: approved documents of a period in three views (documents, goods
//   summary, movement detail), preview, print, export, un-approve.
// A member class (TF_Cgjh, TF_Cgth, ...) hands over its configuration and
// overrides, where it has its own, the protected virtual functions below: its
// approval dialog, line dialog, goods picker and gift picker, the dialog that
// changes a given line, and its kit issue (with the kit button). Approving
// and un-approving are the document logic's (docLogic.h); the window only
// asks, calls it and shows its refusals.
#include "core/QueryModel.h"
#include "core/entryKeys.h"
#include "core/widgets/formBase.h"
#include "documents/docLogic.h"
#include "documents/docQueries.h"
#include "documents/docWindowConfig.h"

#include <functional>

class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace jxc {

class ApprovalDialog;
class DatePeriodMenu;
class GoodsPicker;
class LineDialog;
class ListReportBuilder;
class ListGrid;
class PartyPanel;
class Report;
class TF_DataModule;
class TF_GoodsAdd;
class TF_PartyEdit;

class DocumentWindow : public TF_Form {
    Q_OBJECT
public:
    DocumentWindow(const DocWindowConfig &config, TF_DataModule &dm, QWidget *parent);
    ~DocumentWindow() override;

    const DocWindowConfig &config() const { return m_config; }
    const DocKindInfo &info() const { return m_info; }

    enum Page { EntryPage, PendingPage, QueryPage };
    enum View { DocumentView, SummaryView, DetailView };

    QTabWidget *cxPage = nullptr;
    QWidget *tabEntry = nullptr, *tabPending = nullptr, *tabQuery = nullptr;

    // Entry tab.
    QLabel *lblTitle = nullptr;
    QLabel *jsn = nullptr;             // the provisional number
    QLineEdit *tParty = nullptr;       // the party field
    QToolButton *btnSeleParty = nullptr;
    QComboBox *comDept = nullptr;      // the department (department members)
    QDateEdit *dateCg = nullptr;
    QComboBox *comJsfs = nullptr;      // settlement mode (members with one)
    QLabel *lblJsfs = nullptr;         // the fixed settlement text (members without the box)
    QPushButton *btnAddOld = nullptr, *btnAddNew = nullptr, *btnModi = nullptr, *btnDel = nullptr;
    QPushButton *btnZpAdd = nullptr;   // "添加赠品" (members with gift lines)
    QPushButton *btnKit = nullptr;     // kit issue or kit requisition, F3 (members with kit lines)
    QPushButton *btnPrin = nullptr, *btnInOut = nullptr;
    QAction *btnPrin_W = nullptr, *btnPrin_X = nullptr;
    ListGrid *cxGridView = nullptr;
    QLabel *lblDue = nullptr, *lblPaid = nullptr;
    QLineEdit *tyfje = nullptr;        // amount due, read-only
    QLineEdit *tsfje = nullptr;        // amount paid
    QLineEdit *tnote = nullptr;
    // The read-only quantity totals of members with them, in their order
    // (stock-taking: "库存数量：", "盘点数量：").
    QList<QLineEdit *> tTotals;
    QPushButton *btnOK = nullptr, *btnExit = nullptr;
    QFrame *pnlBarcode = nullptr;
    QLineEdit *tSptm = nullptr;
    QToolButton *btnPanelClose = nullptr;
    QMenu *entryMenu = nullptr;
    QAction *miAddGoods = nullptr, *miModiGoods = nullptr, *miDelGoods = nullptr, *miBarcode = nullptr;
    PartyPanel *pnlParty = nullptr;    // the party picker panel

    // Pending tab.
    QLineEdit *tPendingParty = nullptr;
    QComboBox *comPendingDept = nullptr; // department members: the department box, led by "所有部门"
    QToolButton *btnPendingChooser = nullptr;
    QLineEdit *tPendingKey = nullptr;
    QPushButton *btnSearch2 = nullptr;
    QPushButton *btn_ChaKan = nullptr, *btn_Dele = nullptr, *btn_Prin = nullptr, *btn_Check = nullptr;
    QPushButton *btn_Export = nullptr, *btn_Exit2 = nullptr;
    ListGrid *cxGrid2View = nullptr;   // pending documents
    QLabel *lblShParty = nullptr;
    QPushButton *btnAdd = nullptr, *btnTab2Modi = nullptr, *btnDele = nullptr;
    QPushButton *btnZpAdd2 = nullptr;  // "添加赠品" on the pending document
    ListGrid *cxGrid3View = nullptr;   // lines of the focused pending document
    QMenu *pendingMenu = nullptr;
    QAction *miCheck = nullptr, *miChaKan = nullptr, *miDele = nullptr, *miExport = nullptr, *miPrin = nullptr;
    QMenu *pendingLinesMenu = nullptr;
    QLabel *lblPendingNote = nullptr;  // the fixed explanation of the pending tab (members with one)

    // Query tab.
    QDateEdit *tdate1 = nullptr, *tdate2 = nullptr;
    QToolButton *btnMenu = nullptr;
    QMenu *PopupMenu_Date = nullptr;
    QLineEdit *tQueryParty = nullptr;
    QComboBox *comQueryDept = nullptr;   // department members: the department box, led by "所有部门"
    QToolButton *btnQueryChooser = nullptr;
    // Members with a key beside the period: document number, or goods by view.
    QLabel *lblQueryKey = nullptr;
    QLineEdit *tQueryKey = nullptr;
    QPushButton *btnSearch3 = nullptr;
    QRadioButton *rDjb = nullptr, *rHzb = nullptr, *rMxb = nullptr;
    QPushButton *btn_Chakan3 = nullptr, *btn_Prin3 = nullptr, *btn_Export3 = nullptr, *btn_UnChk = nullptr;
    QPushButton *btn_Exit3 = nullptr;
    QStackedWidget *queryViews = nullptr;
    ListGrid *cxGrid1View = nullptr;   // document view
    QLabel *lblDjDetail = nullptr;
    ListGrid *cxGrid11View = nullptr;  // movement rows of the focused document
    ListGrid *cxGrid21View = nullptr;  // goods summary
    QLabel *lblGoodsDetail = nullptr;
    ListGrid *cxGrid22View = nullptr;  // movement rows of the focused goods
    ListGrid *cxGrid35View = nullptr;  // movement detail
    QMenu *queryMenu = nullptr;
    QAction *miChakan3 = nullptr, *miUnChk = nullptr;
    PartyPanel *pnlChooser = nullptr;  // the party chooser over the pending and query tabs

    // The grids' queries.
    QueryModel Q_Lines;      // entry lines
    QueryModel Q_Party;      // parties not disabled
    QueryModel Q_Shdj;       // pending documents
    QueryModel Q_Shsp;       // lines of the focused pending document
    QueryModel Q_Djb;        // document view
    QueryModel Q_DjbRows;    // its movement rows
    QueryModel Q_Hzb;        // summary view
    QueryModel Q_HzbRows;    // movement rows of the focused goods
    QueryModel Q_Mxb;        // detail view

    // State of the entry tab.
    QString provisionalNumber() const { return m_number; }
    // The key the entry's lines are kept under until the save numbers them.
    QString entryKey() const { return m_entryKey; }
    QString partySn() const { return m_partySn; }
    View currentView() const;
    // The caption of the query key in a view: document number or goods.
    static QString queryKeyCaption(View view);
    // The document view's print title (after the party key for members titled so).
    QString documentReportTitle() const;
    // The dialogs, once opened.
    GoodsPicker *picker();
    LineDialog *lineDialog();
    // The gift picker (members with gift lines), once opened.
    GoodsPicker *giftPicker();

public Q_SLOTS:
    void FormActivate() override;
    void cxPageChange();

    // Entry tab.
    void openGridViewData();
    void setButtons();
    void updateBottomJe();
    void btnAddOldClick();
    void btnAddNewClick();
    void btnZpAddClick();
    void btnZpAdd2Click();
    // Kit lines: the pattern issues a kit into the lines (sales); a member
    // with its own kit step (the kit requisition) overrides it.
    virtual void btnKitClick();
    void btnModiClick();
    void btnDelClick();
    void tSptmKeyDown();
    void btnInOutClick();
    void dateCgChange();
    void btnOKClick();
    void btnPrin_WClick();
    void btnPrin_XClick();
    // Party picker panel.
    void btnSeleGhsClick();
    void tPartyEdited(const QString &text);
    void btnGhsOKClick();
    void btnGhsAddClick();
    void btnGhsModiClick();

    // Pending tab.
    void btnSearch2Click();
    void setShspList();
    void btnAddClick();
    void btnTab2ModiClick();
    void btnDeleClick();
    void btn_DeleClick();
    void btn_CheckClick();
    void btnRChkClick();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();

    // Query tab.
    void btnSearch3Click();
    void setView(jxc::DocumentWindow::View view);
    void setDjDetailList();
    void setGoodsList();
    void btnRUnChkClick();
    void btn_UnChkClick();
    void btn_Chakan3Click();
    void btn_Prin3Click();
    void btn_Export3Click();
    void btnMenuClick();

    // Party chooser panel.
    void showChooser(QLineEdit *key);
    void chooserTake(const QString &key);

    // Close with the unsaved-lines question.
    void FormClose();
    // Esc, 退出 and the window's close button: FormClose, unless a panel is shown.
    void reject() override;

protected:
    // Members with an approval dialog create theirs here; nullptr approves directly.
    virtual ApprovalDialog *createApprovalDialog(const QString &number);
    // The member's goods picker and line dialog (created once, on first use).
    virtual LineDialog *createLineDialog();
    virtual GoodsPicker *createPicker(LineDialog *lineDialog);
    // Members with gift lines: their gift picker (nullptr: none).
    virtual GoodsPicker *createGiftPicker() { return nullptr; }
    // The dialog that changes a line with these values (a gift line's own
    // dialog for members with gifts); the line dialog by default.
    virtual LineDialog *lineDialogFor(const LineValues &current) { return (void)current, lineDialog(); }
    // Members with kit lines: the kit issue into the document being entered;
    // returns whether it changed the lines, and may set the note.
    virtual bool kitIssue(const QString &number) { return (void)number, false; }
    TF_DataModule &dataModule() const { return m_dm; }
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Reports (also used by tests through the preview).
    Report savedDocumentReport(const QString &number) const;
    Report entryDocumentReport() const;
    Report pendingListReport() const;
    Report queryListReport() const;
    void addReportColumns(ListReportBuilder &b, const QList<DocReportColumn> &cols, bool footerLines) const;

private:
    QWidget *buildEntryTab();
    QWidget *buildPendingTab();
    QWidget *buildQueryTab();
    void connectEntry();
    void connectPending();
    void connectQuery();
    void applyColumns();
    void openParties();
    void takeParty(const QString &sn, const QString &name);
    void fillDepartments();
    void comDeptChange();
    TF_PartyEdit *partyDialog(bool adding);
    void positionPartyPanel();
    void placeBarcodePanel();
    void positionChooser(QLineEdit *key);
    QString pendingNumber() const;
    // The party key of the pending or query tab: the typed key, or the
    // department box's code.
    static QString partyKey(const QLineEdit *key, const QComboBox *box);
    // The document number of the focused row of the view shown.
    QString queryNumber() const;
    ListGrid *queryNumberGrid() const;
    // The main list of the view shown.
    ListGrid *viewListGrid() const;
    void previewSaved(const QString &number);
    // `open` (re)opens `model`, a list of documents with their numbers in
    // `numberField`; the version of each document it lists is read with its
    // rows, in one read of the set, into `versions`.
    void openListed(QueryModel &model, const QString &numberField, QHash<QString, QString> &versions,
                    const std::function<void()> &open);
    // The pending list again, on the same document.
    void reopenPending();
    // The operator's options for acting on documents `numbers` as a list showed
    // them (`versions`): a document changed since is refused, nothing written.
    static ApproveOptions shownOptions(const QStringList &numbers, const QHash<QString, QString> &versions);
    // Asks `question`, then runs `action` on every document `grid` shows, one
    // transaction each, each only as the list showed it (`versions`); the
    // refusals are shown together afterwards.
    using BatchAction = std::function<BatchResult(Database &, DocKind, const QStringList &, const ApproveOptions &)>;
    void runBatch(const QString &question, ListGrid *grid, const QString &numberField,
                  const QHash<QString, QString> &versions, BatchAction action);
    // Shows the refusal and returns true when the operator lacks the approval right.
    bool refusedApprovalRight();
    void openQuery(QueryModel &model, const SqlQuery &query);
    // A line of `model` (entry or pending lines) as the line dialog changes it.
    LineValues lineValuesAt(const QueryModel &model, int row) const;

    const DocWindowConfig &m_config;
    const DocKindInfo &m_info;
    TF_DataModule &m_dm;
    QString m_number;        // provisional number of the entry
    QDate m_entryDate;       // the entry's date as last accepted
    KeptEntryKey m_entry;    // this window's entry
    QString m_entryKey;      // its key on the set open
    QString m_partySn;       // the party taken from the picker (or the default)
    bool m_pricesShown = true;
    bool m_canApprove = false;
    bool m_paidTyped = false; // the operator typed the amount paid (else it is the due filled in)
    QLineEdit *m_chooserKey = nullptr; // the key the chooser fills
    // The versions of the documents as the pending list and the query tab's list
    // (of the view shown) last showed them, by number (readListedVersions).
    QHash<QString, QString> m_pendingShown;
    QHash<QString, QString> m_queryShown;
    DatePeriodMenu *m_dateMenu = nullptr;
    GoodsPicker *m_picker = nullptr;
    GoodsPicker *m_giftPicker = nullptr;
    LineDialog *m_line = nullptr;
    TF_GoodsAdd *m_goodsAdd = nullptr;
    TF_PartyEdit *m_partyAdd = nullptr;
    TF_PartyEdit *m_partyModi = nullptr;
};

} // namespace jxc
