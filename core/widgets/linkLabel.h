#pragma once
// A label that opens its address when clicked (link labels, help pane).
#include <QLabel>
#include <QString>

class QMouseEvent;
class QUrl;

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

// Opens an address or a file with the desktop's program for it (xdg-open). Where
// the system has no such program it says so, instead of doing nothing: at once
// (false) when xdg-open is missing, when xdg-open ends without finding one (no
// browser) as soon as it has ended.
bool openWithDesktop(QWidget *parent, const QUrl &url);

} // namespace jxc
