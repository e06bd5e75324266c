#pragma once
// The code-table list: one small modal list per code table that adds, changes
// and deletes entries and, opened for a combo box of another window, refills
// that box and selects the chosen entry. Each table is a member configured by
// its CodeTableKind; the member classes carry the window names.
#include "core/QueryModel.h"
#include "core/widgets/formBase.h"
#include "masterdata/codeTableLogic.h"

#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace jxc {

class ListGrid;
class TF_DataModule;

// Who opened a code-table list: the opener's tag, the combo box the list refills
// and, for a customer being changed, its number.
struct CodeTableCaller {
    QString callerForm;
    QPointer<QComboBox> combo;
    QString curKhSn;
};

// Opens the code-table list `windowClass` by class name for the opener's combo
// box; the list refills the box when its entry is chosen. The caller is known to
// the list only while it is shown.
void openCodeTable(QWidget *from, const QString &windowClass, const QString &callerForm, QComboBox *combo,
                   const QString &curKhSn = QString());
// The caller of the list being opened (empty outside openCodeTable).
const CodeTableCaller &pendingCodeTableCaller();

// The name dialog of the lists: one name field with 保存(F5) and 退出(Esc).
class TF_CodeName : public TF_Form {
    Q_OBJECT
public:
    TF_CodeName(const QString &caption, const QString &label, int maxLength, QWidget *parent);

    QLabel *lblName = nullptr;
    QLineEdit *edtName = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnExit = nullptr;

    // Checks and stores the name; returns false (the dialog stays) when refused.
    std::function<bool(const QString &entry)> save;

public Q_SLOTS:
    void FormActivate() override;
    void btnSaveClick();
};

class TF_CodeTable : public TF_Form {
    Q_OBJECT
public:
    TF_CodeTable(CodeTableKind kind, TF_DataModule &dm, QWidget *parent);
    ~TF_CodeTable() override;

    const CodeTableDef &def() const { return m_def; }

    QPushButton *btnAdd = nullptr;  // 增加 / 添加
    QPushButton *btnModi = nullptr; // 修改
    QPushButton *btnDel = nullptr;  // 删除
    QPushButton *btnOK = nullptr;   // 确定
    QPushButton *btnExit = nullptr; // 退出
    ListGrid *grid = nullptr;
    QueryModel Q_List;

    // The inline panel of regions and supplier types.
    QFrame *pnlEdit = nullptr;
    QLineEdit *edtName = nullptr;
    QCheckBox *chkDefault = nullptr;
    QPushButton *btnPanelOK = nullptr;
    QPushButton *btnPanelExit = nullptr;

    // The name dialog, once opened.
    TF_CodeName *nameDialog() const { return m_dialog; }
    // The mode of the open panel or dialog: "add", "modi" or empty.
    QString openMode() const { return m_openMode; }

public Q_SLOTS:
    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnOKClick();
    void btnExitClick();
    void btnPanelOKClick();
    void btnPanelExitClick();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    // The steps the constructor builds the window in.
    QVBoxLayout *buildBody(); // inside a tab where the table has one
    QHBoxLayout *buildToolbar();
    void buildGrid();
    QFrame *buildEditPanel();
    void connectSignals();

    bool usesPanel() const;
    void openList();
    void setButtons();
    void locateSn(const QString &sn);
    QString focusedName() const;
    qint64 focusedId() const;
    // Refills the opener's combo box (when the list serves it) and selects the focused name.
    void refillCaller();
    void showPanel(const QString &mode);
    void hidePanel();
    TF_CodeName *dialog();
    bool saveFromDialog(const QString &entry);

    const CodeTableDef &m_def;
    TF_DataModule &m_dm;
    CodeTableCaller m_caller;
    TF_CodeName *m_dialog = nullptr;
    QString m_openMode;
};

// A member list: the list configured for one table, under the member's window name.
template <CodeTableKind Kind>
class TF_CodeTableOf : public TF_CodeTable {
public:
    explicit TF_CodeTableOf(TF_DataModule &dm, QWidget *parent = nullptr) : TF_CodeTable(Kind, dm, parent) {}
};

using TF_Color = TF_CodeTableOf<CodeTableKind::Color>;
using TF_Dwgl = TF_CodeTableOf<CodeTableKind::Dw>;
using TF_HJxx = TF_CodeTableOf<CodeTableKind::Hjxx>;
using TF_Dept = TF_CodeTableOf<CodeTableKind::Dept>;
using TF_Zone = TF_CodeTableOf<CodeTableKind::Zone>;
using TF_Ghsgl_Type = TF_CodeTableOf<CodeTableKind::GhsType>;
using TF_Khgl_Type = TF_CodeTableOf<CodeTableKind::KhType>;

} // namespace jxc
