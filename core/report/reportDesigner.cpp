/*
 * Lets the user edit a print template on a drawn sheet and in a properties panel beside it. The
 * dialog holds the working template m_t and the sheet edits that same object by reference, so
 * neither side has to copy changes to the other. Mouse and key edits on the sheet emit edited, on
 * which the dialog reloads the panel and marks the template modified; panel edits go through the
 * apply methods, which change m_t and repaint the sheet. The m_loading flag stops a panel reload
 * from being taken for user input. The edits stay in memory until save() writes them to m_path.
 */
#include "core/report/reportDesigner.h"

#include "core/report/reportPreview.h"
#include "core/report/reportRender.h"

#include "core/widgets/dialogParts.h"
#include "core/widgets/msgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace jxc {

namespace {

// Painting and hit testing both round through here, so a handle is caught where it is drawn.
int px(double mm)
{
    return int(std::lround(mm * DesignSheet::kDotsPerMm));
}

double mm(int pixels)
{
    return pixels / DesignSheet::kDotsPerMm;
}

const QColor kAccent(0x2f, 0x7f, 0xd6);

// A spin box of the properties panel: it takes a typed value when editing ends.
QDoubleSpinBox *spin(double min, double max, double step, int decimals)
{
    auto *s = new QDoubleSpinBox;
    s->setRange(min, max);
    s->setSingleStep(step);
    s->setDecimals(decimals);
    // With tracking on, typing 12 would first report 1; the apply methods would act on it and the
    // reload could overwrite the box in the middle of typing.
    s->setKeyboardTracking(false);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// DesignSheet

DesignSheet::DesignSheet(ReportTemplate &t, QWidget *parent) : QWidget(parent), m_t(t)
{
    setObjectName(QStringLiteral("sheet"));
    // Clicking or tabbing to the sheet must give it focus, or the arrow and Delete keys would not
    // arrive.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and the cursor could not
    // change over handles.
    setMouseTracking(true);
    setAutoFillBackground(false);
}

// bandTop of the band count is the place where one more body would start, below a caption that
// does not exist; that caption is taken off again. With no bands the height is just two margins.
QSize DesignSheet::sizeHint() const
{
    return {2 * kMargin + px(m_t.page.printableWidth()) + 1, bandTop(int(m_t.bands.size())) - kCaption + kMargin};
}

// To be called when bands or fields were added or removed, or a band height changed. It drops
// selection indexes that are out of range, but one still in range is kept even if it now names
// another item, and selectionChanged is not emitted; callers that add or delete therefore select
// anew afterwards.
void DesignSheet::templateChanged()
{
    if (!designText(m_t, m_text))
        m_text = {};
    if (m_band >= m_t.bands.size())
        m_band = -1;
    // The scroll area leaves the sheet's size alone, so the sheet has to resize itself.
    resize(sizeHint());
    updateGeometry();
    update();
}

// Gives the top of the body, below the caption. Each height is rounded to pixels before adding, as
// bandBodyRect does, so neighbouring bands meet without gaps or overlaps.
int DesignSheet::bandTop(int band) const
{
    int y = kMargin + kCaption;
    for (int i = 0; i < band && i < m_t.bands.size(); ++i)
        y += px(m_t.bands.at(i).height) + kCaption;
    return y;
}

QRect DesignSheet::bandBodyRect(int band) const
{
    if (band < 0 || band >= m_t.bands.size())
        return {};
    return QRect(kMargin, bandTop(band), px(m_t.page.printableWidth()), px(m_t.bands.at(band).height));
}

QPoint DesignSheet::toPixels(int band, double xMm, double yMm) const
{
    return QPoint(kMargin + px(xMm), bandTop(band) + px(yMm));
}

// A reference to no field gives an empty rectangle, which paintEvent tests with isValid().
QRect DesignSheet::textRect(DesignRef ref) const
{
    const ReportText *f = designText(m_t, ref);
    if (!f)
        return {};
    return QRect(toPixels(ref.band, f->x, f->y), QSize(px(f->width), px(f->height)));
}

// Selecting a field selects its band too, so the band controls of the panel belong to the field
// shown. An invalid reference clears the field but leaves the band selected.
void DesignSheet::selectText(DesignRef ref)
{
    m_text = designText(m_t, ref) ? ref : DesignRef{};
    if (m_text.isText())
        m_band = ref.band;
    update();
    Q_EMIT selectionChanged();
}

// Clears the field selection and emits even when the band stays the same, which callers use to
// refresh the panel.
void DesignSheet::selectBand(int band)
{
    m_text = {};
    m_band = band >= 0 && band < m_t.bands.size() ? band : -1;
    update();
    Q_EMIT selectionChanged();
}

// The caption counts as part of its band. The area reaches a few pixels into the next caption, and
// there the upper band wins because the search runs from the top.
int DesignSheet::bandAt(const QPoint &pos) const
{
    for (int b = 0; b < m_t.bands.size(); ++b) {
        const QRect body = bandBodyRect(b);
        if (pos.y() >= body.top() - kCaption && pos.y() < body.bottom() + kGrip && pos.x() >= kMargin - kGrip &&
            pos.x() <= body.right() + kGrip)
            return b;
    }
    return -1;
}

// Decides what a press or hover at pos acts on. Both outputs are filled on every return: ref is a
// text for field actions and empty for band actions, and band is -1 outside the bands.
DesignSheet::Drag DesignSheet::handleAt(const QPoint &pos, DesignRef *ref, int *band) const
{
    // The selected field's handles come first, then fields from the top
    // (drawn last), then band bottom edges.
    if (m_text.isText()) {
        const QRect r = textRect(m_text);
        // The tolerance applies on both sides of the edge, so a handle can be caught slightly
        // outside the field.
        const bool nearRight = qAbs(pos.x() - r.right()) <= kGrip;
        const bool nearBottom = qAbs(pos.y() - r.bottom()) <= kGrip;
        const bool inX = pos.x() >= r.left() && pos.x() <= r.right() + kGrip;
        const bool inY = pos.y() >= r.top() && pos.y() <= r.bottom() + kGrip;
        *ref = m_text;
        *band = m_text.band;
        // The corner has to be tested first, since a point there also satisfies the right and
        // bottom tests.
        if (nearRight && nearBottom)
            return Drag::Corner;
        if (nearRight && inY)
            return Drag::Right;
        if (nearBottom && inX)
            return Drag::Bottom;
    }
    // Runs against the painting order, so that of overlapping fields the one visible on top is
    // hit.
    for (int b = int(m_t.bands.size()) - 1; b >= 0; --b)
        for (int i = int(m_t.bands.at(b).texts.size()) - 1; i >= 0; --i)
            if (textRect({b, i}).contains(pos)) {
                *ref = {b, i};
                *band = b;
                return Drag::Move;
            }
    *ref = {};
    *band = bandAt(pos);
    // An edge overrides the result of bandAt: just below it the point already lies on the next
    // caption, yet the drag must resize the band above. top + height is the row where paintEvent
    // draws the bottom line.
    for (int b = 0; b < m_t.bands.size(); ++b) {
        const QRect body = bandBodyRect(b);
        if (qAbs(pos.y() - (body.top() + body.height())) <= kGrip && pos.x() >= body.left() &&
            pos.x() <= body.right()) {
            *band = b;
            return Drag::BandHeight;
        }
    }
    return Drag::None;
}

// Records the start of a possible drag: the press position and a copy of the field, or the band's
// height. mouseMoveEvent computes from these values for as long as the button is held.
void DesignSheet::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    DesignRef ref;
    int band = -1;
    m_drag = handleAt(event->position().toPoint(), &ref, &band);
    m_pressPos = event->position().toPoint();
    if (ref.isText()) {
        if (ref != m_text)
            selectText(ref);
        // Taken after the selection, when ref is known to exist; a copy is needed because the drag
        // changes the field itself.
        m_pressText = *designText(m_t, ref);
    } else {
        // A plain press inside a band sets where a new field would go. On the caption the y
        // distance is negative and becomes 0.
        if (band >= 0 && m_drag == Drag::None) {
            const QRect body = bandBodyRect(band);
            m_insertAt = QPointF(snapToGrid(mm(m_pressPos.x() - body.left())),
                                 snapToGrid(qMax(0.0, mm(m_pressPos.y() - body.top()))));
        }
        // Also runs for a band edge, since the height drag works on m_band; a press outside the
        // bands passes -1 and clears the selection.
        selectBand(band);
        if (band >= 0)
            m_pressBandHeight = m_t.bands.at(band).height;
    }
}

void DesignSheet::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Without a drag, or once the left button is up, a move only updates the cursor.
    if (m_drag == Drag::None || !(event->buttons() & Qt::LeftButton)) {
        DesignRef ref;
        int band = -1;
        switch (handleAt(pos, &ref, &band)) {
        case Drag::Corner: setCursor(Qt::SizeFDiagCursor); break;
        case Drag::Right: setCursor(Qt::SizeHorCursor); break;
        case Drag::Bottom:
        case Drag::BandHeight: setCursor(Qt::SizeVerCursor); break;
        case Drag::Move: setCursor(Qt::SizeAllCursor); break;
        case Drag::None: unsetCursor(); break;
        }
        return;
    }
    // Measured from the press point, not from the last event. Steps of 0.2 mm added one by one to
    // a snapped value would each be rounded away, whereas from x = 10 a total of 0.4 mm gives
    // 10.4, which snaps to 10.5.
    const double dx = mm(pos.x() - m_pressPos.x());
    const double dy = mm(pos.y() - m_pressPos.y());
    switch (m_drag) {
    case Drag::Move:
        moveDesignText(m_t, m_text, m_pressText.x + dx, m_pressText.y + dy);
        break;
    case Drag::Right:
        resizeDesignText(m_t, m_text, m_pressText.width + dx, m_pressText.height);
        break;
    case Drag::Bottom:
        resizeDesignText(m_t, m_text, m_pressText.width, m_pressText.height + dy);
        break;
    case Drag::Corner:
        resizeDesignText(m_t, m_text, m_pressText.width + dx, m_pressText.height + dy);
        break;
    case Drag::BandHeight:
        setDesignBandHeight(m_t, m_band, m_pressBandHeight + dy);
        // Bands below shift and the sheet's height changes, which a mere repaint would not cover.
        templateChanged();
        break;
    case Drag::None:
        break;
    }
    update();
    Q_EMIT edited();
}

void DesignSheet::mouseReleaseEvent(QMouseEvent *)
{
    m_drag = Drag::None;
}

// Arrow steps go through the same snapping as the mouse: a field at 10.2 mm moved right becomes
// 10.7 and lands on 10.5, so the first step brings it onto the grid.
void DesignSheet::keyPressEvent(QKeyEvent *event)
{
    ReportText *f = designText(m_t, m_text);
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    case Qt::Key_Delete:
        // Only requests the removal; the dialog does it, so the key and the toolbar button take
        // the same path.
        Q_EMIT deleteRequested();
        return;
    default:
        // Keys not used here go on to the parent, so that Escape still reaches the dialog.
        QWidget::keyPressEvent(event);
        return;
    }
    if (!f)
        return;
    // Arrows move the field by one grid step; with Shift they size it.
    if (event->modifiers() & Qt::ShiftModifier)
        resizeDesignText(m_t, m_text, f->width + dx * design::kGrid, f->height + dy * design::kGrid);
    else
        moveDesignText(m_t, m_text, f->x + dx * design::kGrid, f->y + dy * design::kGrid);
    update();
    Q_EMIT edited();
}

// Draws each band as caption, white body, dots, field outlines and then field contents, with the
// selection last so no later band covers it.
void DesignSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xdd, 0xe3, 0xea));
    const QFont captionFont = font();
    for (int b = 0; b < m_t.bands.size(); ++b) {
        const ReportBand &band = m_t.bands.at(b);
        const QRect body = bandBodyRect(b);
        const QRect caption(body.left(), body.top() - kCaption, body.width(), kCaption);
        const bool current = b == m_band;
        p.fillRect(caption, current ? kAccent : QColor(0xc8, 0xd6, 0xe6));
        p.setPen(current ? Qt::white : QColor(0x24, 0x38, 0x4f));
        p.setFont(captionFont);
        QString title = designBandCaption(band.type) + QStringLiteral("  ") + band.name;
        if (!band.dataset.isEmpty())
            title += QStringLiteral("  （%1）").arg(band.dataset);
        p.drawText(caption.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, title);

        p.fillRect(body, Qt::white);
        // A dot every 5 mm.
        p.setPen(QColor(0xc8, 0xd0, 0xda));
        // Dots start at 5 mm and stay short of the edge: a band 10 mm high gets a single row at 5.
        for (double y = 5; y < band.height; y += 5)
            for (double x = 5; x < m_t.page.printableWidth(); x += 5)
                p.drawPoint(body.left() + px(x), body.top() + px(y));

        // Fields pass through the report's own placing and painting functions, so fonts, alignment
        // and frames come from the same code as the pages; the text is then put back to its
        // unevaluated form.
        PreparedPage page;
        for (const ReportText &f : band.texts) {
            PreparedText t = placeReportText(f, band.type, 0, 0);
            t.text = f.text;   // as written, brackets and all
            page.texts.append(t);
        }
        p.save();
        // The fields are placed relative to 0, 0, so the origin moves to the body; the clip keeps
        // long text from running into the neighbouring bands.
        p.translate(body.topLeft());
        p.setClipRect(QRect(QPoint(0, 0), body.size()));
        QPen outline(QColor(0xa0, 0xae, 0xbe), 1, Qt::DotLine);
        p.setPen(outline);
        // The dotted outline goes under the contents and makes fields without frames or text
        // visible.
        for (const ReportText &f : band.texts)
            p.drawRect(QRect(px(f.x), px(f.y), px(f.width), px(f.height)));
        paintReportPage(p, page, kDotsPerMm);
        p.restore();
        p.setPen(QColor(0x8a, 0x9b, 0xb0));
        p.drawLine(body.bottomLeft() + QPoint(0, 1), body.bottomRight() + QPoint(0, 1));
    }
    if (const QRect r = textRect(m_text); r.isValid()) {
        p.setPen(QPen(kAccent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.setBrush(kAccent);
        p.setPen(Qt::white);
        const int h = 6;
        // Handles sit where handleAt offers sizing: right edge, bottom edge and corner. The left
        // and top edges have none, as dragging there moves the field.
        for (const QPoint &c : {QPoint(r.right(), r.center().y()), QPoint(r.center().x(), r.bottom()),
                                QPoint(r.right(), r.bottom())})
            p.drawRect(QRect(c.x() - h / 2, c.y() - h / 2, h, h));
    }
}

// ---------------------------------------------------------------------------
// ReportDesigner

ReportDesigner::ReportDesigner(const Report &report, const QString &savePath, QWidget *parent,
                               const QStringList &printFields)
    : QDialog(parent), m_t(report.reportTemplate()), m_printFields(printFields), m_path(savePath)
{
    setObjectName(QStringLiteral("F_ReportDesigner"));
    setModal(true);
    // The order of these steps matters: the starter template must be in m_t before the sheet is
    // sized for it, the widgets must exist before connectSignals, and the signals must be
    // connected before loadInitialState makes its first selection.
    const QString notice = adoptMissingTemplate(report, savePath);
    QToolBar *bar = buildToolbar();
    buildSheet(notice);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(6, 6, 6, 6);
    middle->setSpacing(6);
    middle->addWidget(m_scroll, 1);
    middle->addWidget(buildPropertiesArea());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(lblNotice);
    layout->addLayout(middle, 1);
    layout->addWidget(lblStatus);

    connectSignals();
    loadInitialState();
}

// A template that could not be read is replaced by a starter one; returns the
// notice that says so and what saving will do (empty when the template was read).
QString ReportDesigner::adoptMissingTemplate(const Report &report, const QString &savePath)
{
    // Three cases: a template that was read leaves everything as it is; a file that exists but
    // could not be read is to be backed up before the first save; a file that does not exist will
    // be created.
    const QFileInfo info(savePath);
    QString notice;
    if (!report.missingTemplate().isEmpty()) {
        // completeBaseName drops just the last suffix, so "stock.list.xml" names the template
        // "stock.list".
        m_t = starterTemplate(info.completeBaseName());
        if (QFileInfo::exists(report.missingTemplate())) {
            // The copy is made from the save path, which may differ from the path that failed to
            // load; without a file there, there is nothing to back up.
            m_backupFirst = QFileInfo::exists(savePath);
            notice = report.loadError() + QStringLiteral("。保存时原文件另存为 %1.bak。").arg(info.fileName());
        } else {
            notice = report.loadError() + QStringLiteral("。保存时新建该文件。");
        }
    }
    return notice;
}

QToolBar *ReportDesigner::buildToolbar()
{
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto addButton = [bar](const QString &name, const QString &text, const QString &tip) {
        auto *b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    btnSave = addButton(QStringLiteral("btnSave"), QStringLiteral("保存"), QStringLiteral("保存模板 (Ctrl+S)"));
    btnPreview = addButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QStringLiteral("用示例数据预览"));
    bar->addSeparator();
    btnAddText = addButton(QStringLiteral("btnAddText"), QStringLiteral("添加文本"),
                           QStringLiteral("在选中的栏中添加文本框"));
    btnDelete = addButton(QStringLiteral("btnDelete"), QStringLiteral("删除文本"),
                          QStringLiteral("删除选中的文本框 (Delete)"));
    bar->addSeparator();
    btnAddBand = addButton(QStringLiteral("btnAddBand"), QStringLiteral("添加栏"), QStringLiteral("添加一个栏"));
    btnAddBand->setPopupMode(QToolButton::InstantPopup);
    auto *bandMenu = new QMenu(btnAddBand);
    // One action per type, in the order of designBandTypes(). The aboutToShow handler pairs
    // actions and types by index, so other entries or separators must not be put among them.
    for (ReportBandType type : designBandTypes()) {
        QAction *a = bandMenu->addAction(designBandCaption(type));
        connectGuarded(a, &QAction::triggered, this, [this, type] { addBandClick(type); });
    }
    // Checked each time the menu opens, because bands come and go while the dialog is open; types
    // already present are greyed out.
    connect(bandMenu, &QMenu::aboutToShow, this, [this, bandMenu] {
        const QVector<ReportBandType> types = designBandTypes();
        for (int i = 0; i < types.size(); ++i)
            bandMenu->actions().at(i)->setEnabled(!m_t.band(types.at(i)));
    });
    btnAddBand->setMenu(bandMenu);
    btnDeleteBand = addButton(QStringLiteral("btnDeleteBand"), QStringLiteral("删除栏"),
                              QStringLiteral("删除选中的栏及其中的文本框"));
    return bar;
}

// The notice over the sheet, the sheet in its scroll area, the status line under it.
void ReportDesigner::buildSheet(const QString &notice)
{
    lblNotice = new QLabel(notice, this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true);
    lblNotice->setStyleSheet(QStringLiteral("QLabel{color:#b00000;font-weight:bold;padding:4px 8px}"));
    lblNotice->setVisible(!notice.isEmpty());

    // Given the dialog's own m_t, not a copy. The scroll area becomes the sheet's owner in
    // setWidget.
    sheet = new DesignSheet(m_t);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(sheet);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Mid);
    // Gives the sheet its first size; until then it has not been fitted to the template.
    sheet->templateChanged();

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setContentsMargins(8, 2, 8, 2);
}

// The properties scroll when the screen is too low for all of them.
QScrollArea *ReportDesigner::buildPropertiesArea()
{
    auto *properties = new QScrollArea(this);
    properties->setWidget(buildProperties());
    properties->setWidgetResizable(true);
    properties->setFrameShape(QFrame::NoFrame);
    properties->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Reserves room for the vertical scroll bar beside the panel, as the horizontal one is
    // switched off and could not reveal covered controls. With a bar of 17 pixels this is 300 + 17
    // + 4 = 321.
    properties->setFixedWidth(properties->widget()->width()
                              + properties->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    // Allows the dialog to be much lower than the full panel, which then scrolls.
    properties->setMinimumHeight(200);
    return properties;
}

void ReportDesigner::connectSignals()
{
    connectGuarded(btnSave, &QToolButton::clicked, this, [this] { btnSaveClick(); });
    connectGuarded(btnPreview, &QToolButton::clicked, this, [this] { btnPreviewClick(); });
    connectGuarded(btnAddText, &QToolButton::clicked, this, [this] { btnAddTextClick(); });
    connectGuarded(btnDelete, &QToolButton::clicked, this, [this] { btnDeleteClick(); });
    connectGuarded(btnDeleteBand, &QToolButton::clicked, this, [this] { btnDeleteBandClick(); });
    onKey(this, QKeySequence::Save, [this] { btnSaveClick(); });
    connectGuarded(sheet, &DesignSheet::deleteRequested, this, [this] { btnDeleteClick(); });
    // A new selection fills the panel without marking the template modified; an edit on the sheet
    // does both.
    connect(sheet, &DesignSheet::selectionChanged, this, [this] { loadProperties(); });
    connect(sheet, &DesignSheet::edited, this, [this] {
        loadProperties();
        markModified();
    });
}

void ReportDesigner::loadInitialState()
{
    // As large as wanted where there is room; within the screen, frame and
    // title bar included, where there is not (down to 1366 x 768).
    const QWidget *parent = parentWidget();
    const QScreen *where = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The 16 by 48 pixels stand for the window frame and title bar, which resize() does not count.
    // An available area of 1366 x 728 leaves 1350 x 680, so the dialog becomes 1180 x 680.
    const QSize room = where ? where->availableGeometry().size() - QSize(16, 48) : QSize(1180, 760);
    resize(QSize(1180, 760).boundedTo(room));
    updateTitle();
    // Selecting the first band loads the panel through selectionChanged. Without bands the direct
    // call is needed to disable the controls.
    if (!m_t.bands.isEmpty())
        sheet->selectBand(0);
    else
        loadProperties();
}

// Moves the window back onto its screen if part of the frame lies outside, which can be judged
// only with the frame's real position and size.
void ReportDesigner::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QScreen *where = screen();
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    QRect frame = frameGeometry();
    if (area.contains(frame))
        return;
    // right() is the last pixel inside, hence the + 1: on an area from 0 to 1365 a frame 1200 wide
    // may start at 166 at most. The outer qMax makes the left and top edges win for a frame larger
    // than the area, so the title bar stays reachable.
    frame.moveLeft(qMax(area.left(), qMin(frame.left(), area.right() - frame.width() + 1)));
    frame.moveTop(qMax(area.top(), qMin(frame.top(), area.bottom() - frame.height() + 1)));
    move(frame.topLeft());
}

QWidget *ReportDesigner::buildProperties()
{
    auto *panel = new QWidget(this);
    panel->setFixedWidth(300);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 4, 0, 0);
    col->setSpacing(8);

    col->addWidget(buildBandGroup(panel));

    gbText = new QGroupBox(QStringLiteral("文本框"), panel);
    auto *form = new QFormLayout(gbText);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addTextRows(form);
    addStyleRows(form);
    addFormatAndPlaceRows(form);
    col->addWidget(gbText);
    col->addStretch(1);

    // Connected after the controls have received their items and ranges, so that filling them does
    // not call the apply methods.
    connectProperties();
    refillInsert();
    return panel;
}

QGroupBox *ReportDesigner::buildBandGroup(QWidget *panel)
{
    gbBand = new QGroupBox(QStringLiteral("栏"), panel);
    auto *bandForm = new QFormLayout(gbBand);
    lblBandType = new QLabel;
    // The box bounds just the typed value; setDesignBandHeight applies the limit set by the band's
    // fields.
    spBandHeight = spin(design::kMinBandHeight, 500, design::kGrid, 1);
    spBandHeight->setSuffix(QStringLiteral(" 毫米"));
    bandForm->addRow(QStringLiteral("类型："), lblBandType);
    bandForm->addRow(QStringLiteral("高度："), spBandHeight);
    return gbBand;
}

void ReportDesigner::addTextRows(QFormLayout *form)
{
    lblTextName = new QLabel;
    form->addRow(QStringLiteral("名称："), lblTextName);
    edText = new QPlainTextEdit;
    edText->setObjectName(QStringLiteral("edText"));
    edText->setFixedHeight(64);
    // Tab moves on to the next control instead of putting a tab character into the printed text.
    edText->setTabChangesFocus(true);
    form->addRow(QStringLiteral("文本："), edText);
    cbInsert = new QComboBox;
    cbInsert->setObjectName(QStringLiteral("cbInsert"));
    form->addRow(QStringLiteral("插入："), cbInsert);
}

void ReportDesigner::addStyleRows(QFormLayout *form)
{
    cbFont = new QComboBox;
    // Editable, so a template's font that is not in the list can still be shown and kept.
    cbFont->setEditable(true);
    cbFont->addItems({QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("微软雅黑"),
                      QStringLiteral("楷体"), QStringLiteral("仿宋")});
    spFontSize = spin(4, 72, 0.5, 1);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(cbFont, 1);
    fontRow->addWidget(spFontSize);
    form->addRow(QStringLiteral("字体："), fontRow);
    chkBold = new QCheckBox(QStringLiteral("粗体"));
    chkItalic = new QCheckBox(QStringLiteral("斜体"));
    chkUnderline = new QCheckBox(QStringLiteral("下划线"));
    auto *styleRow = new QHBoxLayout;
    for (QCheckBox *c : {chkBold, chkItalic, chkUnderline})
        styleRow->addWidget(c);
    form->addRow(QString(), styleRow);

    // The order of the entries here and in cbVAlign must match ReportHAlign and ReportVAlign,
    // because loadProperties and applyText convert between index and enumeration by a plain cast.
    cbHAlign = new QComboBox;
    cbHAlign->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
    cbVAlign = new QComboBox;
    cbVAlign->addItems({QStringLiteral("顶端"), QStringLiteral("居中"), QStringLiteral("底端")});
    auto *alignRow = new QHBoxLayout;
    alignRow->addWidget(cbHAlign);
    alignRow->addWidget(cbVAlign);
    form->addRow(QStringLiteral("对齐："), alignRow);

    chkFrameLeft = new QCheckBox(QStringLiteral("左"));
    chkFrameTop = new QCheckBox(QStringLiteral("上"));
    chkFrameRight = new QCheckBox(QStringLiteral("右"));
    chkFrameBottom = new QCheckBox(QStringLiteral("下"));
    auto *frameRow = new QHBoxLayout;
    for (QCheckBox *c : {chkFrameLeft, chkFrameTop, chkFrameRight, chkFrameBottom})
        frameRow->addWidget(c);
    form->addRow(QStringLiteral("边框："), frameRow);
    spFrameWidth = spin(0.1, 5, 0.1, 1);
    spFrameWidth->setSuffix(QStringLiteral(" 毫米"));
    form->addRow(QStringLiteral("线宽："), spFrameWidth);
}

void ReportDesigner::addFormatAndPlaceRows(QFormLayout *form)
{
    cbFormat = new QComboBox;
    cbFormat->setEditable(true);
    // The empty first entry stands for no number format; other formats can be typed.
    cbFormat->addItems({QString(), QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("#,##0.00"),
                        QStringLiteral("#.##")});
    form->addRow(QStringLiteral("数字格式："), cbFormat);
    chkWrap = new QCheckBox(QStringLiteral("自动换行"));
    form->addRow(QString(), chkWrap);

    // The wide ranges are not the real limits: applyGeometry clamps to the band and writes the
    // result back into the boxes.
    spLeft = spin(0, 1000, design::kGrid, 1);
    spTop = spin(0, 1000, design::kGrid, 1);
    spWidth = spin(design::kMinTextSize, 1000, design::kGrid, 1);
    spHeight = spin(design::kMinTextSize, 1000, design::kGrid, 1);
    auto *place = new QGridLayout;
    place->setHorizontalSpacing(4);
    const std::pair<const char *, QDoubleSpinBox *> places[] = {
        {"左", spLeft}, {"上", spTop}, {"宽", spWidth}, {"高", spHeight}};
    // Two label and box pairs per row: i = 3 goes to row 1, with the label in column 2 and the box
    // in column 3.
    for (int i = 0; i < 4; ++i) {
        place->addWidget(new QLabel(QString::fromUtf8(places[i].first)), i / 2, (i % 2) * 2);
        place->addWidget(places[i].second, i / 2, (i % 2) * 2 + 1);
    }
    form->addRow(QStringLiteral("位置："), place);
    auto *unit = new QLabel(QStringLiteral("单位：毫米；方向键移动，Shift+方向键调整大小"));
    unit->setWordWrap(true);
    unit->setStyleSheet(QStringLiteral("QLabel{color:#6b7c90}"));
    form->addRow(unit);
}

// Every control writes its value into the selected field.
void ReportDesigner::connectProperties()
{
    for (QCheckBox *c : {chkBold, chkItalic, chkUnderline, chkFrameLeft, chkFrameTop, chkFrameRight, chkFrameBottom,
                         chkWrap})
        connect(c, &QCheckBox::toggled, this, [this] { applyText(); });
    for (QComboBox *c : {cbHAlign, cbVAlign})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { applyText(); });
    // These boxes are editable, so the text is watched; typed values need not match an index.
    for (QComboBox *c : {cbFont, cbFormat})
        connect(c, &QComboBox::currentTextChanged, this, [this] { applyText(); });
    for (QDoubleSpinBox *s : {spFontSize, spFrameWidth})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { applyText(); });
    connect(edText, &QPlainTextEdit::textChanged, this, [this] { applyText(); });
    for (QDoubleSpinBox *s : {spLeft, spTop, spWidth, spHeight})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { applyGeometry(); });
    connect(spBandHeight, &QDoubleSpinBox::valueChanged, this, [this] { applyBandHeight(); });
    // activated comes from the user's choice and not from setCurrentIndex, so the reset below does
    // not call this again. Entry 0 is the prompt and inserts nothing. Inserting changes edText,
    // whose textChanged then stores the text through applyText.
    connect(cbInsert, &QComboBox::activated, this, [this](int index) {
        if (index > 0) {
            edText->insertPlainText(cbInsert->itemText(index));
            edText->setFocus();
        }
        cbInsert->setCurrentIndex(0);
    });
}

// Runs when the panel is built and after a successful save, so variables and fields newly typed
// into texts are offered from then on.
void ReportDesigner::refillInsert()
{
    const QSignalBlocker block(cbInsert);
    cbInsert->clear();
    cbInsert->addItem(QStringLiteral("（选择要插入的数据项）"));
    cbInsert->addItems(designInsertTexts(m_t, m_printFields));
}

// Copies the selected band and field into the controls and enables what applies to the selection.
// It must run after each change of selection or geometry, as the apply methods read the controls
// back.
void ReportDesigner::loadProperties()
{
    // Setting a control emits its change signal. Without this flag, switching from one field to
    // another would write the first field's remaining values into the second as soon as one
    // control was set.
    m_loading = true;
    const int band = sheet->selectedBand();
    const ReportText *f = designText(m_t, sheet->selectedText());
    gbBand->setEnabled(band >= 0);
    btnDeleteBand->setEnabled(band >= 0);
    btnAddText->setEnabled(band >= 0);
    btnDelete->setEnabled(f != nullptr);
    if (band >= 0) {
        const ReportBand &b = m_t.bands.at(band);
        lblBandType->setText(designBandCaption(b.type) + QStringLiteral("（") + b.name + QStringLiteral("）"));
        spBandHeight->setValue(b.height);
    } else {
        lblBandType->clear();
    }
    gbText->setEnabled(f != nullptr);
    // With no field selected, the disabled controls show the defaults of an empty field.
    const ReportText blank;
    const ReportText &t = f ? *f : blank;
    lblTextName->setText(f ? t.name : QString());
    // Setting the text again would move the cursor to the start and clear the undo history, so
    // equal text is left alone.
    if (edText->toPlainText() != t.text)
        edText->setPlainText(t.text);
    cbFont->setCurrentText(t.font.family);
    spFontSize->setValue(t.font.pointSize);
    chkBold->setChecked(t.font.bold);
    chkItalic->setChecked(t.font.italic);
    chkUnderline->setChecked(t.font.underline);
    cbHAlign->setCurrentIndex(int(t.hAlign));
    cbVAlign->setCurrentIndex(int(t.vAlign));
    chkFrameLeft->setChecked(t.frames & FrameLeft);
    chkFrameTop->setChecked(t.frames & FrameTop);
    chkFrameRight->setChecked(t.frames & FrameRight);
    chkFrameBottom->setChecked(t.frames & FrameBottom);
    spFrameWidth->setValue(t.frameWidth);
    cbFormat->setCurrentText(t.displayFormat);
    chkWrap->setChecked(t.wordWrap);
    spLeft->setValue(t.x);
    spTop->setValue(t.y);
    spWidth->setValue(t.width);
    spHeight->setValue(t.height);
    if (f)
        lblStatus->setText(QStringLiteral("%1：左 %2  上 %3  宽 %4  高 %5 毫米")
                               .arg(t.name)
                               .arg(t.x)
                               .arg(t.y)
                               .arg(t.width)
                               .arg(t.height));
    else if (band >= 0)
        lblStatus->setText(QStringLiteral("%1：高 %2 毫米").arg(m_t.bands.at(band).name).arg(m_t.bands.at(band).height));
    else
        lblStatus->clear();
    m_loading = false;
}

// Reads all text and style controls at once, whichever of them changed. Name, position and size
// are not read here and stay as they were in the copy.
void ReportDesigner::applyText()
{
    ReportText *f = designText(m_t, sheet->selectedText());
    if (m_loading || !f)
        return;
    ReportText t = *f;
    t.text = edText->toPlainText();
    // A blank font box keeps the old family, so clearing it to type another does not leave the
    // field without a font.
    t.font.family = cbFont->currentText().trimmed().isEmpty() ? f->font.family : cbFont->currentText().trimmed();
    t.font.pointSize = spFontSize->value();
    t.font.bold = chkBold->isChecked();
    t.font.italic = chkItalic->isChecked();
    t.font.underline = chkUnderline->isChecked();
    t.hAlign = ReportHAlign(cbHAlign->currentIndex());
    t.vAlign = ReportVAlign(cbVAlign->currentIndex());
    // Joins the four boxes into the bit set that loadProperties takes apart.
    t.frames = (chkFrameLeft->isChecked() ? FrameLeft : 0) | (chkFrameTop->isChecked() ? FrameTop : 0) |
               (chkFrameRight->isChecked() ? FrameRight : 0) | (chkFrameBottom->isChecked() ? FrameBottom : 0);
    t.frameWidth = spFrameWidth->value();
    t.displayFormat = cbFormat->currentText().trimmed();
    t.wordWrap = chkWrap->isChecked();
    // Signals that lead to the same values must not mark the template modified.
    if (t == *f)
        return;
    *f = t;
    sheet->update();
    markModified();
}

void ReportDesigner::applyGeometry()
{
    const DesignRef ref = sheet->selectedText();
    const ReportText *f = designText(m_t, ref);
    if (m_loading || !f)
        return;
    // Held by value, because f points at the field that is about to change.
    const ReportText before = *f;
    // Moving comes first, as resizeDesignText measures the room from the new position. With 190 mm
    // printable width and a field at x = 160, a typed width of 50 is cut to 30, and the reload
    // shows 30.
    moveDesignText(m_t, ref, spLeft->value(), spTop->value());
    resizeDesignText(m_t, ref, spWidth->value(), spHeight->value());
    loadProperties();   // shows where the band's edges held the field
    if (*designText(m_t, ref) == before)
        return;
    sheet->update();
    markModified();
}

void ReportDesigner::applyBandHeight()
{
    const int band = sheet->selectedBand();
    if (m_loading || band < 0)
        return;
    const double before = m_t.bands.at(band).height;
    // May end higher than typed: with a field reaching down to 8 mm, an entry of 5 gives 8. The
    // reload puts that value in the box, and if the band was 8 already nothing counts as modified.
    setDesignBandHeight(m_t, band, spBandHeight->value());
    loadProperties();
    if (m_t.bands.at(band).height == before)
        return;
    // The bands below move and the sheet changes its height, so update() alone would not do.
    sheet->templateChanged();
    markModified();
}

void ReportDesigner::markModified()
{
    if (!m_modified) {
        m_modified = true;
        updateTitle();
    }
}

void ReportDesigner::updateTitle()
{
    setWindowTitle(QStringLiteral("报表设计器 - %1%2").arg(m_path, m_modified ? QStringLiteral(" *") : QString()));
}

// Returns false, after showing a message, when the backup or the writing fails; the template then
// stays marked modified, and done() keeps the dialog open.
bool ReportDesigner::save()
{
    if (m_backupFirst) {
        const QString backup = m_path + QStringLiteral(".bak");
        // QFile::copy does not overwrite, so an older backup has to go first.
        QFile::remove(backup);
        if (!QFile::copy(m_path, backup)) {
            msg::error(this, QStringLiteral("无法保留原模板文件：%1").arg(backup));
            return false;
        }
        // Cleared only once the copy exists: a failed copy is tried again at the next save, while
        // later saves do not replace the kept original with the designer's own output.
        m_backupFirst = false;
    }
    QString error;
    if (!m_t.save(m_path, &error)) {
        msg::error(this, QStringLiteral("模板保存失败：%1\r\n%2").arg(m_path, error));
        return false;
    }
    m_modified = false;
    m_saved = true;
    // The notice announced what saving would do, and that has now happened.
    lblNotice->hide();
    lblStatus->setText(QStringLiteral("已保存：%1").arg(m_path));
    updateTitle();
    refillInsert();
    return true;
}

void ReportDesigner::btnSaveClick()
{
    save();
}

PreparedReport ReportDesigner::previewData() const
{
    // Works from the template in memory, so unsaved edits appear in the preview.
    return sampleReport(m_t).prepare();
}

void ReportDesigner::btnPreviewClick()
{
    ReportPreview preview(previewData(), this);
    preview.setObjectName(QStringLiteral("F_DesignPreview"));
    preview.exec();
}

void ReportDesigner::btnAddTextClick()
{
    int band = sheet->selectedBand();
    if (band < 0)
        return;
    QPointF at = sheet->insertPoint();
    if (sheet->selectedText().isText()) {
        // Under the selected field.
        const ReportText *f = designText(m_t, sheet->selectedText());
        // With a selected field at y = 2 and 6 mm high the new one is wanted at 8; in a band 10 mm
        // high it is held at 4, because it is 6 mm high itself.
        at = QPointF(f->x, f->y + f->height);
    }
    const DesignRef ref = addDesignText(m_t, band, at.x(), at.y(), QStringLiteral("文本"));
    sheet->selectText(ref);
    markModified();
    // The placeholder is selected, so typing replaces it at once.
    edText->setFocus();
    edText->selectAll();
}

void ReportDesigner::btnDeleteClick()
{
    const DesignRef ref = sheet->selectedText();
    if (!ref.isText())
        return;
    deleteDesignText(m_t, ref);
    // After the removal the old index may name the next field or none. templateChanged drops it in
    // the second case, and selectBand then clears it in either; ref is a copy and still knows the
    // band.
    sheet->templateChanged();
    sheet->selectBand(ref.band);
    markModified();
}

void ReportDesigner::addBandClick(ReportBandType type)
{
    const int band = addDesignBand(m_t, type);
    if (band < 0)
        return;
    // The sheet takes in the new band count before the band is selected, and selectBand drops a
    // field reference whose band index may have shifted.
    sheet->templateChanged();
    sheet->selectBand(band);
    markModified();
}

void ReportDesigner::btnDeleteBandClick()
{
    const int band = sheet->selectedBand();
    if (band < 0)
        return;
    const ReportBand &b = m_t.bands.at(band);
    // An empty band is deleted without asking. b refers into m_t.bands and must not be used after
    // the deletion below.
    if (!b.texts.isEmpty() &&
        msg::ask(this, QStringLiteral("确定删除“%1”栏及其中的 %2 个文本框吗？")
                           .arg(designBandCaption(b.type))
                           .arg(b.texts.size())) != MsgBox::Yes)
        return;
    deleteDesignBand(m_t, band);
    sheet->templateChanged();
    // Selects the band that moved into the place, or the last one: deleting index 4 of five gives
    // min(4, 3) = 3. After the only band it is -1, which selects nothing.
    sheet->selectBand(qMin(band, int(m_t.bands.size()) - 1));
    markModified();
}

// Closing the window and Escape also end here, through reject(), so unsaved changes are asked
// about on those ways too. An answer other than yes closes and drops the changes; yes closes only
// if save() succeeded.
void ReportDesigner::done(int result)
{
    if (m_modified) {
        bool closing = true;
        guard(this, [&] {
            if (msg::ask(this, QStringLiteral("模板已修改，是否保存？")) == MsgBox::Yes)
                closing = save();
        });
        if (!closing)
            return;
    }
    QDialog::done(result);
}

} // namespace jxc
