#pragma once
// The goods modify dialog TF_Spxxgl_Modi: the add dialog's fields, category
// panel and kit section on one stored goods, its opening stock while no approved
// document has moved it, and its code, which every table holding goods codes follows.
#include "masterdata/spxxglAdd.h"

namespace jxc {

class TF_Spxxgl_Modi : public TF_GoodsDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Modi(TF_DataModule &dm, QWidget *parent = nullptr);

    // Opens the dialog by class name on the goods `id`.
    static void open(QWidget *from, qint64 id);

    qint64 goodsId() const { return m_id; }
    // The code the goods had when the dialog opened: the owner of its kit rows.
    QString oldSn() const { return m_oldSn; }

public Q_SLOTS:
    void FormActivate() override;
    void btnSaveClick() override;

private:
    qint64 m_id = 0;
    QString m_oldSn;
};

} // namespace jxc
