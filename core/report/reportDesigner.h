#pragma once
// The report designer: a print template on a sheet of bands where the
// operator moves and sizes text fields and bands with the mouse or the arrow
// keys, edits a field's text, font, alignment and frame beside the sheet,
// adds and deletes fields and bands, previews with sample data and saves the
// template back to its file.
#include "core/report/reportDesign.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QToolBar;
class QToolButton;

namespace jxc {

// The sheet: bands one under the other, each under a caption strip, at
// screen size (96 dots per inch).
class DesignSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDotsPerMm = 96 / 25.4;
    static constexpr int kMargin = 12;      // px round the bands
    static constexpr int kCaption = 18;     // px of a band's caption strip
    static constexpr int kGrip = 5;         // px of a handle or band edge

    explicit DesignSheet(ReportTemplate &t, QWidget *parent = nullptr);

    DesignRef selectedText() const { return m_text; }
    int selectedBand() const { return m_band; }
    void selectText(DesignRef ref);
    void selectBand(int band);
    // The point of the band last clicked on empty space (mm), where a new field goes.
    QPointF insertPoint() const { return m_insertAt; }
    // Refits the sheet after the template changed.
    void templateChanged();

    // Where things are on the sheet, in widget pixels.
    QRect bandBodyRect(int band) const;
    QRect textRect(DesignRef ref) const;
    QPoint toPixels(int band, double xMm, double yMm) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectionChanged();
    // A field or band was moved or sized; emitted while dragging too.
    void edited();
    // The Delete key.
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Drag { None, Move, Right, Bottom, Corner, BandHeight };
    Drag handleAt(const QPoint &pos, DesignRef *ref, int *band) const;
    int bandAt(const QPoint &pos) const;
    int bandTop(int band) const;   // px of the band's body

    ReportTemplate &m_t;
    DesignRef m_text;
    int m_band = -1;
    QPointF m_insertAt;
    Drag m_drag = Drag::None;
    QPoint m_pressPos;
    ReportText m_pressText;
    double m_pressBandHeight = 0;
};

class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    // Edits the report's template; saving writes `savePath`. When the report
    // could not load its file, the designer says so and starts from the
    // starter template (a file that exists but cannot be read is kept as
    // <file>.bak on the first save). `printFields` are the fields of the print
    // data frxDBDataset1, offered for placing whatever the template holds.
    // The window fits the screen it opens on, down to 1366 x 768.
    ReportDesigner(const Report &report, const QString &savePath, QWidget *parent = nullptr,
                   const QStringList &printFields = {});

    QToolButton *btnSave = nullptr;
    QToolButton *btnPreview = nullptr;
    QToolButton *btnAddText = nullptr;
    QToolButton *btnDelete = nullptr;
    QToolButton *btnAddBand = nullptr;
    QToolButton *btnDeleteBand = nullptr;
    QLabel *lblNotice = nullptr;
    QLabel *lblStatus = nullptr;
    DesignSheet *sheet = nullptr;
    // Band properties
    QGroupBox *gbBand = nullptr;
    QLabel *lblBandType = nullptr;
    QDoubleSpinBox *spBandHeight = nullptr;
    // Field properties
    QGroupBox *gbText = nullptr;
    QLabel *lblTextName = nullptr;
    QPlainTextEdit *edText = nullptr;
    QComboBox *cbInsert = nullptr;
    QComboBox *cbFont = nullptr;
    QDoubleSpinBox *spFontSize = nullptr;
    QCheckBox *chkBold = nullptr;
    QCheckBox *chkItalic = nullptr;
    QCheckBox *chkUnderline = nullptr;
    QComboBox *cbHAlign = nullptr;
    QComboBox *cbVAlign = nullptr;
    QCheckBox *chkFrameLeft = nullptr;
    QCheckBox *chkFrameTop = nullptr;
    QCheckBox *chkFrameRight = nullptr;
    QCheckBox *chkFrameBottom = nullptr;
    QDoubleSpinBox *spFrameWidth = nullptr;
    QComboBox *cbFormat = nullptr;
    QCheckBox *chkWrap = nullptr;
    QDoubleSpinBox *spLeft = nullptr;
    QDoubleSpinBox *spTop = nullptr;
    QDoubleSpinBox *spWidth = nullptr;
    QDoubleSpinBox *spHeight = nullptr;

    const ReportTemplate &reportTemplate() const { return m_t; }
    QString savePath() const { return m_path; }
    bool isModified() const { return m_modified; }
    bool wasSaved() const { return m_saved; }
    // Writes the template; a failure is shown and gives false.
    bool save();
    // The report the preview shows: the template with sample data.
    PreparedReport previewData() const;

public Q_SLOTS:
    void btnSaveClick();
    void btnPreviewClick();
    void btnAddTextClick();
    void btnDeleteClick();
    void addBandClick(jxc::ReportBandType type);
    void btnDeleteBandClick();
    // Closing with unsaved changes asks whether to save them first.
    void done(int result) override;

protected:
    // Keeps the whole window, frame included, on the screen it opens on.
    void showEvent(QShowEvent *event) override;

private:
    // The steps the constructor builds the window in.
    QString adoptMissingTemplate(const Report &report, const QString &savePath);
    QToolBar *buildToolbar();
    void buildSheet(const QString &notice);
    QScrollArea *buildPropertiesArea();
    void connectSignals();
    void loadInitialState();

    // The properties panel: the band's group over the text field's.
    QWidget *buildProperties();
    QGroupBox *buildBandGroup(QWidget *panel);
    void addTextRows(QFormLayout *form);
    void addStyleRows(QFormLayout *form);
    void addFormatAndPlaceRows(QFormLayout *form);
    void connectProperties();
    void loadProperties();
    void applyText();
    void applyGeometry();
    void applyBandHeight();
    void markModified();
    void updateTitle();
    void refillInsert();

    ReportTemplate m_t;
    QStringList m_printFields;
    QString m_path;
    bool m_modified = false;
    bool m_saved = false;
    bool m_backupFirst = false;
    bool m_loading = false;
    QScrollArea *m_scroll = nullptr;
};

} // namespace jxc
