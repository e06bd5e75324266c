#pragma once
// A label that opens its address when clicked (link labels, help pane).
#include <QLabel>
#include <QString>

class QMouseEvent;

namespace jxc {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);
    void setUrl(const QString &url);
    QString url() const { return m_url; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_url;
};

} // namespace jxc
