/*
 * Builds the account-set list window with its four dialogs and turns clicks into calls of the
 * account-set functions. Activating the window disconnects the set in use and opens the catalogue;
 * closing it reverses this, with m_dbName carrying the file name in between. Actions on an
 * existing set read the focused row from the catalogue and hand it to the dialog before running
 * it. Rules come back as refusal texts: empty means go on, otherwise the text is shown and the
 * action stops.
 */
#include "core/system/ztgl.h"

#include "core/QueryModel.h"
#include "core/appTimer.h"
#include "core/system/backupWidgets.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// A dialog of the window, created on first use and kept.
template <class Dialog>
Dialog *kept(Dialog *&dialog, TF_DataModule &dm, QWidget *parent)
{
    // The pointer comes in by reference, so the first call fills the window's member and later
    // calls return the same object. As the widgets keep their contents between runs, the dialogs'
    // FormActivate has to reset them.
    if (!dialog)
        dialog = new Dialog(dm, parent);
    return dialog;
}

} // namespace

// ---------------------------------------------------------------------------
// Name and note dialogs

ZtglEditDialog::ZtglEditDialog(TF_DataModule &dm, const QString &title, QWidget *parent)
    : ConfirmDialog(parent), m_dm(dm)
{
    setWindowTitle(title);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(22, 20, 22, 14);
    lay->setSpacing(16);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(12);
    tName = new QLineEdit;
    tName->setObjectName(QStringLiteral("tName"));
    // Limits the characters typed; trimming and safeSqlName are applied later, when the text is
    // stored.
    tName->setMaxLength(32);
    tNote = new QLineEdit;
    tNote->setObjectName(QStringLiteral("tNote"));
    tNote->setMaxLength(32);
    g->addWidget(new QLabel(QStringLiteral("帐套名称：")), 0, 0);
    g->addWidget(tName, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("帐套备注：")), 1, 0);
    g->addWidget(tNote, 1, 1);
    g->setColumnStretch(1, 1);
    lay->addLayout(g);
    addButtons(lay, QStringLiteral("取消(Esc)"));
    // Comes last because sizeHint gives the right height only once the fields and buttons are in
    // the layout.
    setFixedSize(380, sizeHint().height());
}

TF_Ztgl_Add::TF_Ztgl_Add(TF_DataModule &dm, QWidget *parent)
    : ZtglEditDialog(dm, QStringLiteral("建立新帐套"), parent)
{
    setObjectName(QStringLiteral("F_Ztgl_Add"));
}

void TF_Ztgl_Add::FormActivate()
{
    // The dialog is reused, so the number from an earlier run is dropped here; newSn would
    // otherwise still report the old set before a new one exists.
    m_newSn.clear();
    tName->clear();
    tNote->clear();
    tName->setFocus();
}

void TF_Ztgl_Add::btnOKClick()
{
    QString sn;
    // Only broken rules come back as text, and then the dialog stays open with the input kept. A
    // database failure is thrown instead and skips accept, so m_newSn is set only for a set that
    // was really created.
    const QString refusal = createAccountSet(m_dm, tName->text(), tNote->text(), &sn);
    if (!refusal.isEmpty()) {
        msg::info(this, refusal);
        tName->setFocus();
        return;
    }
    m_newSn = sn;
    accept();
}

TF_Ztgl_Modi::TF_Ztgl_Modi(TF_DataModule &dm, QWidget *parent)
    : ZtglEditDialog(dm, QStringLiteral("修改帐套"), parent)
{
    setObjectName(QStringLiteral("F_Ztgl_Modi"));
}

void TF_Ztgl_Modi::FormActivate()
{
    tName->setText(m_set.name);
    tNote->setText(m_set.note);
    // The built-in set keeps its name and note.
    const bool builtIn = m_set.sn == QLatin1String(kBuiltInZtSn);
    // Set in both directions, because the same dialog object may have shown the built-in set last
    // time and would otherwise stay disabled for an ordinary one.
    tName->setEnabled(!builtIn);
    tNote->setEnabled(!builtIn);
    if (!builtIn)
        tName->setFocus();
}

void TF_Ztgl_Modi::btnOKClick()
{
    // For the built-in set this writes nothing and returns no refusal once the name passes its
    // check, so the dialog closes as after a normal change.
    const QString refusal = modifyAccountSet(m_dm.ADOConnZT(), m_set.sn, tName->text(), tNote->text());
    if (!refusal.isEmpty()) {
        msg::info(this, refusal);
        tName->setFocus();
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------
// Backup and restore dialogs

ZtglFileDialog::ZtglFileDialog(TF_DataModule &dm, const QString &title, const QString &pathCaption, bool folder,
                               QWidget *parent)
    : ConfirmDialog(parent), m_dm(dm)
{
    setWindowTitle(title);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(18, 14, 18, 14);
    lay->setSpacing(14);
    groupBox = new QGroupBox(QStringLiteral("帐套信息"));
    auto *info = new QGridLayout(groupBox);
    info->setContentsMargins(14, 16, 14, 12);
    info->setHorizontalSpacing(8);
    info->setVerticalSpacing(10);
    tZtName = new QLineEdit;
    tZtName->setObjectName(QStringLiteral("tZtName"));
    tZtNote = new QLineEdit;
    tZtNote->setObjectName(QStringLiteral("tZtNote"));
    // These two only display the set. Read-only stops typing, and without focus they are left out
    // of the tab order.
    for (QLineEdit *e : {tZtName, tZtNote}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    info->addWidget(new QLabel(QStringLiteral("帐套名称：")), 0, 0);
    info->addWidget(tZtName, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("帐套备注：")), 1, 0);
    info->addWidget(tZtNote, 1, 1);
    info->setColumnStretch(1, 1);
    lay->addWidget(groupBox);

    auto *g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(12);
    // The folder flag decides both the kind of picker and the caption of the progress row:
    // TF_Ztgl_BackUp passes true, TF_Ztgl_Restore passes false.
    pathEdit = folder ? new PathEdit(PathEdit::Folder, QStringLiteral("选择备份目录"))
                      : new PathEdit(PathEdit::File, QStringLiteral("选择备份文件"));
    // This is the line edit inside pathEdit, not a second field, so a change through either name
    // shows in the other.
    tPath = pathEdit->edit;
    tPath->setObjectName(QStringLiteral("tPath"));
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    g->addWidget(new QLabel(pathCaption), 0, 0);
    g->addWidget(pathEdit, 0, 1);
    g->addWidget(new QLabel(folder ? QStringLiteral("备份进度：") : QStringLiteral("恢复进度：")), 1, 0);
    g->addWidget(ProgressBar1, 1, 1);
    g->setColumnStretch(1, 1);
    lay->addLayout(g);
    addButtons(lay, QStringLiteral("退出(Esc)"));
    m_progress = new BackupProgress(ProgressBar1, this);
    setFixedSize(460, sizeHint().height());
}

AppTimer *ZtglFileDialog::Timer1() const
{
    // m_progress is created near the end of the constructor, so the timer can be asked for only
    // once the dialog is built.
    return m_progress->timer();
}

void ZtglFileDialog::FormActivate()
{
    // setAccountSet must have been called before this, since the fields are filled from m_set. The
    // path is cleared so that a folder or file chosen for one set does not carry over to the next.
    tZtName->setText(m_set.name);
    tZtNote->setText(m_set.note);
    tPath->clear();
    m_progress->reset();
    tPath->setFocus();
}

TF_Ztgl_BackUp::TF_Ztgl_BackUp(TF_DataModule &dm, QWidget *parent)
    : ZtglFileDialog(dm, QStringLiteral("帐套数据备份到文件"), QStringLiteral("备份位置："), true, parent)
{
    setObjectName(QStringLiteral("F_Ztgl_BackUp"));
}

void TF_Ztgl_BackUp::btnOKClick()
{
    // The lambda receives the chosen folder and adds the set, the password and the current time,
    // which becomes part of the backup's file name. The dialog is accepted only when runBackup
    // returns true; otherwise it stays open.
    if (runBackup(this, tPath, m_progress, [this](const QString &folder) {
            return backupAccountSetFile(m_set, m_dm.dbPassword(), folder, clockNow());
        }))
        accept();
}

TF_Ztgl_Restore::TF_Ztgl_Restore(TF_DataModule &dm, QWidget *parent)
    : ZtglFileDialog(dm, QStringLiteral("从备份文件恢复帐套数据"), QStringLiteral("恢复文件："), false, parent)
{
    setObjectName(QStringLiteral("F_Ztgl_Restore"));
}

void TF_Ztgl_Restore::btnOKClick()
{
    // The chosen file is the source and the set's own file the target. accountSetPath is evaluated
    // inside the lambda, so an invalid file name in the catalogue raises its DbError only when the
    // lambda runs.
    if (runRestore(this, tPath, m_progress, [this](const QString &file) {
            return restoreAccountSetFile(file, accountSetPath(m_set.dbName), m_dm.dbPassword());
        }))
        accept();
}

// ---------------------------------------------------------------------------
// TF_Ztgl

TF_Ztgl::TF_Ztgl(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Ztgl"));
    setWindowTitle(QStringLiteral("帐套管理"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(14, 14, 14, 12);
    lay->setSpacing(10);

    QueryXtzt = new QueryModel(this);
    QueryXtzt->setObjectName(QStringLiteral("QueryXtzt"));
    cxGrid1 = new ListGrid;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(QueryXtzt);
    cxGrid1->setColumn(QStringLiteral("zt_sn"), QStringLiteral("编号"), 90);
    cxGrid1->setColumn(QStringLiteral("zt_name"), QStringLiteral("帐套名称"), 200);
    cxGrid1->setColumn(QStringLiteral("zt_note"), QStringLiteral("备注"), 260);
    cxGrid1->setVisibleColumns({QStringLiteral("zt_sn"), QStringLiteral("zt_name"), QStringLiteral("zt_note")});
    cxGrid1->setFooterText(QStringLiteral("zt_sn"), QStringLiteral("合计:"));
    cxGrid1->setKeyField(QStringLiteral("zt_sn"));
    lay->addWidget(cxGrid1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnAdd = named(new QPushButton(QStringLiteral("增加")), "btnAdd");
    btnModi = named(new QPushButton(QStringLiteral("修改")), "btnModi");
    btnBackRestore = named(new QPushButton(QStringLiteral("备份恢复")), "btnBackRestore");
    auto *menu = new QMenu(btnBackRestore);
    N_BackUp = named(menu->addAction(QStringLiteral("备份帐套数据到文件(&Y)")), "N_BackUp");
    N_Restore = named(menu->addAction(QStringLiteral("从帐套备份文件恢复数据(&Z)")), "N_Restore");
    btnBackRestore->setMenu(menu);
    btnDel = named(new QPushButton(QStringLiteral("删除")), "btnDel");
    btnExit = named(new QPushButton(QStringLiteral("退出")), "btnExit");
    // Push buttons in a QDialog are auto-default, so Enter in the list could press one of them.
    // With this off, Enter does not start an action such as 删除 by accident.
    for (QPushButton *b : {btnAdd, btnModi, btnBackRestore, btnDel, btnExit}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(88);
        buttons->addWidget(b);
    }
    // Room for the drop-down mark beside the text.
    btnBackRestore->setMinimumWidth(btnBackRestore->sizeHint().width() + 8);
    lay->addLayout(buttons);
    resize(620, 440);

    connectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connectGuarded(btnModi, &QPushButton::clicked, this, [this] { btnModiClick(); });
    connectGuarded(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    // Needs no guarded connection: reject leads to done, which guards its database work itself.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connectGuarded(N_BackUp, &QAction::triggered, this, [this] { N_BackUpClick(); });
    connectGuarded(N_Restore, &QAction::triggered, this, [this] { N_RestoreClick(); });
    connectGuarded(cxGrid1, &ListGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
}

TF_Ztgl_Add *TF_Ztgl::F_Ztgl_Add()
{
    return kept(m_add, m_dm, this);
}

TF_Ztgl_Modi *TF_Ztgl::F_Ztgl_Modi()
{
    return kept(m_modi, m_dm, this);
}

TF_Ztgl_BackUp *TF_Ztgl::F_Ztgl_BackUp()
{
    return kept(m_backUp, m_dm, this);
}

TF_Ztgl_Restore *TF_Ztgl::F_Ztgl_Restore()
{
    return kept(m_restore, m_dm, this);
}

void TF_Ztgl::FormActivate()
{
    // The account-set files are free to be copied and deleted while this window is
    // open: the set in use is disconnected, the catalogue connected.
    if (m_dm.ADOConn().isOpen()) {
        // The name must be read before the connection is closed. If the window is activated again,
        // the connection is already closed, this block is skipped and m_dbName keeps the name from
        // the first time.
        m_dbName = m_dm.currentDbName();
        m_dm.ADOConn().close();
    }
    // Must precede openXtzt, which runs its query on the catalogue connection.
    m_dm.connectZT();
    openXtzt();
}

void TF_Ztgl::done(int result)
{
    guard(this, [this] {
        // The list is closed before the connection it was read from.
        QueryXtzt->close();
        m_dm.closeZT();
        // Skipped when no set was in use on opening, or when the connection is already open again.
        // m_dbName is empty in the first case, so there is nothing to return to.
        if (!m_dbName.isEmpty() && !m_dm.ADOConn().isOpen())
            m_dm.connectDb(m_dbName);
    });
    // Stands after the guarded block, so the set in use is connected again before the dialog ends
    // and its caller goes on.
    QDialog::done(result);
}

void TF_Ztgl::openXtzt(const QString &focusSn)
{
    // The number to return to is read before the query runs again, because reopening replaces the
    // rows. After an add, focusSn names the new set; otherwise the current row is kept.
    const QVariant keep = focusSn.isEmpty() ? cxGrid1->currentValue(QStringLiteral("zt_sn")) : QVariant(focusSn);
    QueryXtzt->setQuerySql(QStringLiteral("SELECT * FROM jxc_xtzt ORDER BY id"));
    QueryXtzt->open(m_dm.ADOConnZT());
    // Reached with a failed locate when, for instance, the focused set was just deleted. The first
    // row is then taken, or -1 for an empty list.
    if (!keep.isValid() || !cxGrid1->locate(QStringLiteral("zt_sn"), keep))
        cxGrid1->setCurrentRow(QueryXtzt->rowCount() > 0 ? 0 : -1);
}

std::optional<AccountSetRow> TF_Ztgl::focusedSet()
{
    if (QueryXtzt->rowCount() == 0)
        return std::nullopt;
    const QVariant sn = cxGrid1->currentValue(QStringLiteral("zt_sn"));
    if (!sn.isValid())
        return std::nullopt;
    // Looked up in the catalogue rather than taken from the grid, so the file name and default
    // flag come along and the values are current. A set that has vanished meanwhile gives nothing,
    // and the callers then return.
    return findAccountSet(m_dm.ADOConnZT(), sn.toString());
}

void TF_Ztgl::btnAddClick()
{
    TF_Ztgl_Add *dlg = F_Ztgl_Add();
    // The list is reloaded only when a set was created; cancelling leaves the list and its focus
    // alone.
    if (dlg->exec() == QDialog::Accepted)
        openXtzt(dlg->newSn());
}

void TF_Ztgl::btnModiClick()
{
    const std::optional<AccountSetRow> set = focusedSet();
    if (!set)
        return;
    TF_Ztgl_Modi *dlg = F_Ztgl_Modi();
    dlg->setAccountSet(*set);
    dlg->exec();
    // Runs whether the dialog was accepted or cancelled. It writes nothing as long as some set is
    // marked as default.
    applyDefaultRule(m_dm.ADOConnZT());
    openXtzt();
}

void TF_Ztgl::btnDelClick()
{
    const std::optional<AccountSetRow> set = focusedSet();
    if (!set)
        return;
    // The set in use is known here only through m_dbName, since its connection was closed when the
    // window was activated. Asking for the refusal before the question spares the user a
    // confirmation that could not be carried out.
    if (const QString refusal = deleteRefusal(m_dm.ADOConnZT(), set->sn, m_dbName); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    if (msg::ask(this, QStringLiteral("删除帐套后，该帐套所包含的数据也将一起被删除，\n\n确定要删除所选的帐套信息吗？"))
        != MsgBox::Yes)
        return;
    // May still refuse although the check above passed, because the file can come into use while
    // the question is open.
    if (const QString refusal = deleteAccountSet(m_dm.ADOConnZT(), set->sn); !refusal.isEmpty())
        msg::info(this, refusal);
    openXtzt();
}

void TF_Ztgl::N_BackUpClick()
{
    const std::optional<AccountSetRow> set = focusedSet();
    if (!set)
        return;
    TF_Ztgl_BackUp *dlg = F_Ztgl_BackUp();
    dlg->setAccountSet(*set);
    // The list is not reloaded, since a backup changes nothing in the catalogue.
    dlg->exec();
}

void TF_Ztgl::N_RestoreClick()
{
    const std::optional<AccountSetRow> set = focusedSet();
    if (!set)
        return;
    // Checked before the dialog opens, so no file has to be picked for a set that cannot be
    // restored here. The set in use is refused and the user is directed to another window.
    if (const QString refusal = restoreRefusal(*set, m_dbName); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    TF_Ztgl_Restore *dlg = F_Ztgl_Restore();
    dlg->setAccountSet(*set);
    dlg->exec();
}

} // namespace jxc
