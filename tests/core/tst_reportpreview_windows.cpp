// Reports on screen and paper: the preview (missing templates, pages and
// zoom, every export and its file dialog), printing every page, and the
// purchase receipt's template previewed from its print data.
#include "core/Database.h"
#include "core/Decimal.h"
#include "core/QueryModel.h"
#include "core/appPaths.h"
#include "core/files/xlsReader.h"
#include "core/report/report.h"
#include "core/report/reportBuilder.h"
#include "core/report/reportPreview.h"
#include "core/report/reportRender.h"
#include "core/widgets/fileDialogs.h"
#include "tests/core/reportFixture.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QFontMetricsF>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <tuple>

// Lets a PreparedPage travel through a QTest data column. It has to stand outside any namespace
// and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(jxc::PreparedPage)

using namespace jxc;
using test::kNote;
using test::kTitle;
using test::listReport;

namespace {

// Plain text of an RTF file: \uN? escapes decoded, control words dropped.
QString rtfToText(const QByteArray &rtf)
{
    // Walks the bytes once, with i on the next unread character. Each branch leaves i on the last
    // character it used, because the loop itself steps past it.
    QString out;
    const QString s = QString::fromLatin1(rtf);
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // Braces group and bare line feeds merely break up the source: neither is text in RTF.
        if (c == '{' || c == '}' || c == '\n')
            continue;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash before a backslash or brace stands for that character itself. Stepping i
        // first takes both, so an escaped brace does not reach the test for groups above.
        if (i + 1 < s.size() && QStringLiteral("\\{}").contains(s.at(i + 1))) {
            out += s.at(++i);
            continue;
        }
        // Letters, an optional signed number, then one delimiter: a space or the "?" that stands
        // in for readers without Unicode. The delimiter belongs to the control word and must go
        // with it, or stray spaces and question marks would turn up in the text.
        static const QRegularExpression word(QStringLiteral(R"(\\([a-z]+)(-?\d+)?[ ?]?)"));
        // Anchored at i, so the match cannot skip ahead to a later control word and swallow the
        // text before it.
        const auto m = word.match(s, i, QRegularExpression::NormalMatch,
                                  QRegularExpression::AnchorAtOffsetMatchOption);
        // Without a control word just the backslash is dropped, and what follows is read as
        // ordinary characters.
        if (!m.hasMatch())
            continue;
        if (m.captured(1) == "u")
            out += QChar(ushort(m.captured(2).toInt()));
        else if (m.captured(1) == "par" || m.captured(1) == "line")
            out += '\n';
        // capturedEnd is the first position after the control word; the loop's ++i brings it back
        // there.
        i = int(m.capturedEnd()) - 1;
    }
    return out;
}

// Looks at every second pixel of every second row for one darker than mid grey. That is enough for
// text and blocks, but a lone dot can fall between the samples.
bool hasInk(const QImage &image, const QRect &area)
{
    // Clipping to the image keeps pixel() within its bounds. An area wholly outside gives an empty
    // rectangle, neither loop runs, and the answer is false.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// Dots per millimetre at 300 dpi, about 11.81. The frame tests compare in these units.
constexpr double kPdfDotsPerMm = 300 / 25.4;

// The defaults give a cell framed on all four sides with a 0.2 mm pen, so a test row states just
// what differs.
PreparedText framedCell(const QRectF &mm, int frames = FrameAll, double width = 0.2)
{
    PreparedText t;
    t.rect = mm;
    t.frames = frames;
    t.frameWidth = width;
    return t;
}

// One side of a framed field in device pixels, as the field alone would draw it.
struct Side {
    bool horizontal;
    // For a horizontal side `at` is its y and from/to run along x; for a vertical one `at` is its
    // x and from/to run along y.
    double at, from, to, width;
};

// Works out the expected sides from the fields alone, without any joining, so the result of
// reportFrameLines can be held against it.
QVector<Side> sidesOf(const PreparedPage &page)
{
    QVector<Side> out;
    for (const PreparedText &t : page.texts) {
        const QRectF r(t.rect.topLeft() * kPdfDotsPerMm, t.rect.size() * kPdfDotsPerMm);
        // A pen is at least one device pixel wide: 0.2 mm gives about 2.36 dots, while anything
        // below about 0.085 mm is raised to 1.
        const double w = qMax(1.0, t.frameWidth * kPdfDotsPerMm);
        if (t.frames & FrameLeft)
            out.append({false, r.left(), r.top(), r.bottom(), w});
        if (t.frames & FrameTop)
            out.append({true, r.top(), r.left(), r.right(), w});
        if (t.frames & FrameRight)
            out.append({false, r.right(), r.top(), r.bottom(), w});
        if (t.frames & FrameBottom)
            out.append({true, r.bottom(), r.left(), r.right(), w});
    }
    return out;
}

// A joined line as a side: position across it and its span along it.
Side sideOf(const ReportFrameLine &l)
{
    // The two ends are put in order with qMin and qMax, so from <= to holds whichever way the line
    // was drawn. The comparisons in the test depend on that.
    const bool horizontal = qFuzzyCompare(l.line.y1(), l.line.y2());
    return horizontal ? Side{true, l.line.y1(), qMin(l.line.x1(), l.line.x2()), qMax(l.line.x1(), l.line.x2()), l.width}
                      : Side{false, l.line.x1(), qMin(l.line.y1(), l.line.y2()), qMax(l.line.y1(), l.line.y2()), l.width};
}

bool onSameLine(const Side &a, const Side &b)
{
    // Widths must match exactly, as different pens are different lines. Positions may differ by
    // 0.02 dots, far more than the 1e-9 mm (about 1.2e-8 dots) by which the test data sets edges
    // apart.
    return a.horizontal == b.horizontal && a.width == b.width && qAbs(a.at - b.at) <= 0.02;
}

// Answers the save dialog with one file name and records what it was asked.
class AnswerSaveDialog : public FileDialogs {
public:
    // Installs itself as the program's file dialogs and keeps the ones that were there. The
    // destructor puts them back, so the object's scope decides how long the answer holds, and
    // nested ones must end in reverse order.
    explicit AnswerSaveDialog(const QString &answer) : m_answer(answer), m_before(FileDialogs::install(this)) {}
    ~AnswerSaveDialog() override { FileDialogs::install(m_before); }
    QString saveFileName(QWidget *, const QString &, const QString &fileName, const QString &filter) override
    {
        // Recorded as "suggested name filter", so a test can check both with one string.
        asked << fileName + " " + filter;
        // An empty answer is what a cancelled dialog returns.
        return m_answer;
    }
    QString openFileName(QWidget *, const QString &, const QString &) override { return {}; }
    QStringList asked;

private:
    QString m_answer;
    FileDialogs *m_before;
};

// Where the painter puts glyphs: every run of text drawn on it, with its text
// and its box in device pixels (clipping left aside: a clipped glyph is drawn
// all the same, and lost on paper).
class GlyphRecorder : public QPaintDevice {
public:
    struct Run {
        QString text;
        QRectF box;
    };
    // The engine gets the device's address here and reports back through it, so a recorder must
    // stay where it was built.
    GlyphRecorder(QSize size, double dpi) : m_size(size), m_dpi(dpi), m_engine(this) {}
    // QPaintDevice declares this const yet hands out a pointer that can be changed, which is why
    // m_engine is mutable.
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<Run> runs;

protected:
    // Qt works out font sizes and layout from these answers. Size in millimetres and dpi have to
    // agree, or text would be laid out for a different scale from the one the page is painted at.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // Pixels to millimetres: 1240 pixels at 150 dpi give 1240 * 25.4 / 150 = 210 mm, the width
        // of A4.
        case PdmWidthMM: return qRound(m_size.width() * 25.4 / m_dpi);
        case PdmHeightMM: return qRound(m_size.height() * 25.4 / m_dpi);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return qRound(m_dpi);
        case PdmDevicePixelRatio: return 1;
        // Qt wants this ratio as an integer multiplied by its own scale factor. For a ratio of 1
        // that is the factor itself.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming all features keeps QPainter from emulating any of them, so text arrives in its
        // own coordinates and the transform comes separately through updateState.
        explicit Engine(GlyphRecorder *device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            // The state carries a meaningful transform just when its dirty flag is set. Otherwise
            // the last one stays in force.
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        // Pictures and polygons are dropped, as glyph positions are all that is recorded.
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &p, const QTextItem &ti) override
        {
            // p lies on the baseline, so the box starts one ascent above it. With the baseline at
            // 100, ascent 12 and descent 3 it runs from 88 down to 103.
            const QRectF box(p.x(), p.y() - ti.ascent(), ti.width(), ti.ascent() + ti.descent());
            // Mapped through the current transform, so runs drawn under different scales or
            // offsets can all be compared with a field in device pixels.
            m_device->runs.append({ti.text(), m_transform.mapRect(box)});
        }
        Type type() const override { return User; }

    private:
        GlyphRecorder *m_device;
        QTransform m_transform;
    };
    QSize m_size;
    double m_dpi;
    mutable Engine m_engine;
};

// The runs of glyphs that painting `t` alone on its page puts outside its field.
QStringList glyphsOutside(const PreparedPage &page, const PreparedText &t, QString *drawn)
{
    const double dpi = 150, dotsPerMm = dpi / 25.4;
    // The copy keeps the page's size and settings; replacing its texts with one field makes every
    // recorded run belong to that field.
    PreparedPage alone = page;
    alone.texts = {t};
    GlyphRecorder device(QSize(qRound(page.width * dotsPerMm), qRound(page.height * dotsPerMm)), dpi);
    QPainter painter(&device);
    paintReportPage(painter, alone, dotsPerMm);
    painter.end();
    const QRectF field(t.rect.topLeft() * dotsPerMm, t.rect.size() * dotsPerMm);
    QStringList outside;
    // Cleared first, so a string reused between calls does not keep the text of an earlier field.
    drawn->clear();
    for (const GlyphRecorder::Run &run : device.runs) {
        *drawn += run.text;
        // Allows half a pixel at the sides and one pixel above and below for rounding. At 150 dpi
        // a pixel is about 0.17 mm.
        if (!field.adjusted(-0.5, -1, 0.5, 1).contains(run.box))
            outside << QStringLiteral("%1 at %2,%3 %4×%5 outside %6,%7 %8×%9")
                           .arg(run.text).arg(run.box.x()).arg(run.box.y()).arg(run.box.width()).arg(run.box.height())
                           .arg(field.x()).arg(field.y()).arg(field.width()).arg(field.height());
    }
    // Wrapping may split the text into runs with white space around the breaks. Without it the
    // runs can be compared with a source text that has none itself.
    drawn->remove(QRegularExpression(QStringLiteral("\\s")));
    return outside;
}

} // namespace

// Runs reports from template to output: prepare() lays out the pages, and the preview, the
// exporters and the printer each take that same prepared report. Several tests call pdftotext,
// pdftoppm or pdfinfo to read a written PDF back.
class TstReportPreviewWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingTemplateSaysWhichFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("message");
        // %1 is replaced by the path in the test. The rows for unreadable files may stop after the
        // opening bracket, where the reason follows, because the test compares the start of the
        // message.
        QTest::newRow("missing") << QByteArray() << false << "打印模板文件不存在：%1";
        QTest::newRow("not xml") << QByteArray("PK\x03\x04") << true << "打印模板文件无法读取：%1（";
        // Well-formed XML whose column count of 0 is refused, so this row reaches the check of
        // values and not the XML parser's error.
        QTest::newRow("bad value") << QByteArray("<report><page columns=\"0\"/></report>") << true
                                   << "打印模板文件无法读取：%1（纸张设置无效）";
    }

    void missingTemplateSaysWhichFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        QFETCH(QString, message);
        test::TempProgramDir dir;
        const QString path = dir.file("report/cgjh2.fr3");
        // For the missing file not even its folder is created.
        if (create) {
            QDir().mkpath(dir.file("report"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // f closes at the end of this block, which flushes the bytes to disk before the report
            // loads the file.
            f.write(content);
        }
        Report r = listReport();
        QVERIFY(!r.loadFromFile(path));
        // The path is reported for a file that exists but cannot be read, as well as for one that
        // is absent.
        QCOMPARE(r.missingTemplate(), path);
        // A report without a template can still be prepared: it yields one page whose single text
        // is the message, so preview and print have something to show.
        const PreparedReport p = r.prepare();
        QCOMPARE(p.pageCount(), 1);
        QVERIFY2(p.message.startsWith(message.arg(path)), qPrintable(p.message));
        QCOMPARE(p.texts(), QStringList({p.message}));

        ReportPreview preview(p);
        QVERIFY(!preview.messageLabel()->isHidden());
        QCOMPARE(preview.messageLabel()->text(), p.message);
        // A template that loads again clears the message.
        QVERIFY(r.loadFromFile(test::sourceFile("tests/fixtures/list_report.fr3")));
        QVERIFY(r.prepare().message.isEmpty());
        QVERIFY(ReportPreview(r.prepare()).messageLabel()->isHidden());
    }

    // The text layer of an exported PDF reads as the page prints it: document
    // numbers and figures whole, common characters as themselves (not the
    // radicals some CJK faces share their glyphs with).
    void pdfTextReadsAsPrinted()
    {
        // Without the tool the text layer cannot be read back, so the test is skipped and not
        // failed.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        test::TempProgramDir dir;
        ListReportBuilder b;
        // The widths 10 and 8 are tight for a 14-character number and for 124,408,857.04. A value
        // broken over two lines would come out of pdftotext in pieces and fail the search below.
        b.setTitle("入库统计表")
            .addColumn({.caption = "单据号", .field = "djh", .width = 10, .footer = ListColumn::Text,
                        .footerText = "合计"})
            .addColumn({.caption = "入库日期", .field = "rq", .width = 30})
            .addColumn({.caption = "商品名称", .field = "g_name", .width = 60})
            .addColumn({.caption = "总金额", .field = "je", .width = 8, .align = ReportHAlign::Right,
                        .format = "#,##0.00", .footer = ListColumn::Sum});
        ResultSet rs;
        rs.columns = {"djh", "rq", "g_name", "je"};
        // The two amounts add up to 124,408,857.04 + 1,196,811.00 = 125,605,668.04, which the
        // footer has to show with its separators.
        rs.rows = {{"CJ261215010002", "2026-12-15", "金色杯子", 124408857.04},
                   {"CJ261215010003", "2026-12-15", "日用碗", 1196811.0}};
        Report r;
        r.setTemplate(b.build());
        r.setDataset(b.dataset(), rs);
        const QString pdf = dir.file("入库.pdf");
        QString error;
        QVERIFY2(exportReportPdf(r.prepare(), pdf, &error), qPrintable(error));
        QProcess pp;
        // pdftotext writes its result to the second file. The file is read after the process has
        // ended with code 0, so it is complete by then.
        pp.start("pdftotext", {pdf, dir.file("入库.txt")});
        QVERIFY(pp.waitForFinished(60000));
        QCOMPARE(pp.exitCode(), 0);
        QFile f(dir.file("入库.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // Searched for one by one, so the order in which pdftotext puts the cells does not matter.
        for (const QString e : {"入库统计表", "CJ261215010002", "入库日期", "金色杯子", "日用碗", "124,408,857.04",
                                 "1,196,811.00", "125,605,668.04", "合计"})
            QVERIFY2(text.contains(e), qPrintable(e + " in: " + text));
    }

    // On paper a page's frame lines are drawn once each: the edges fields
    // share, and the lines along a row or column, are joined. Every side of
    // every field is still drawn, with its own pen, and nothing is drawn
    // where no field has a side (gaps stay open).
    void frameLinesJoinWithoutLosingASide_data()
    {
        QTest::addColumn<PreparedPage>("page");
        QTest::addColumn<int>("lines");
        PreparedPage grid;
        // Positions summed the way the layout sums them, so shared edges
        // differ in their last bits.
        double y = 30.3;
        // Steps by adding the cell size, so a cell's bottom edge (y plus height) and the next
        // row's y come from different additions.
        for (int row = 0; row < 3; ++row, y += 6.1) {
            double x = 10.7;
            for (int col = 0; col < 4; ++col, x += 19.3)
                grid.texts.append(framedCell(QRectF(x, y, 19.3, 6.1)));
        }
        // Twelve cells have 48 sides. Joined, they are 4 horizontal lines across the whole row and
        // 5 vertical lines down the whole column.
        QTest::newRow("grid of 3 rows by 4 columns") << grid << 4 + 5;
        PreparedPage hair;
        // The second cell starts 1e-9 mm below the end of the first. The shared edge counts once,
        // giving 3 horizontal lines, and left and right each join into one, giving 2 vertical.
        hair.texts = {framedCell(QRectF(10, 10, 30, 5)), framedCell(QRectF(10, 15 + 1e-9, 30, 5))};
        QTest::newRow("rows a hair apart") << hair << 3 + 2;
        PreparedPage earlier;
        // The second line is a hair to the right of the first and starts above it.
        earlier.texts = {framedCell(QRectF(50, 20, 20, 5), FrameRight),
                         framedCell(QRectF(50 + 1e-9, 0, 20, 5), FrameRight)};
        QTest::newRow("line a hair over starting earlier") << earlier << 2;
        PreparedPage gap;
        // The tops run from 10 to 30 and from 35 to 55, so the 5 mm between them must stay blank.
        gap.texts = {framedCell(QRectF(10, 10, 20, 5), FrameTop), framedCell(QRectF(35, 10, 20, 5), FrameTop)};
        QTest::newRow("gap between fields") << gap << 2;
        PreparedPage pens;
        // The cells touch at x = 30, but their pens differ, so the two tops and two bottoms stay
        // four lines.
        pens.texts = {framedCell(QRectF(10, 10, 20, 5), FrameTop | FrameBottom, 0.2),
                      framedCell(QRectF(30, 10, 20, 5), FrameTop | FrameBottom, 0.5)};
        QTest::newRow("pens of two widths") << pens << 4;
        PreparedPage overlap;
        // The tops run 10 to 40, 15 to 25 and 40 to 50: one inside another and one touching, which
        // makes a single line from 10 to 50. The left side at x = 40 is the second line.
        overlap.texts = {framedCell(QRectF(10, 10, 30, 5), FrameTop), framedCell(QRectF(15, 10, 10, 5), FrameTop),
                         framedCell(QRectF(40, 10, 10, 5), FrameTop | FrameLeft)};
        QTest::newRow("overlapping and touching") << overlap << 2;
        PreparedPage none;
        none.texts = {framedCell(QRectF(10, 10, 30, 5), FrameNone)};
        QTest::newRow("no frames") << none << 0;
    }
    void frameLinesJoinWithoutLosingASide()
    {
        QFETCH(PreparedPage, page);
        QFETCH(int, lines);
        // The count alone would not show a line of the wrong length, so the result is then checked
        // both ways: every side is covered, and no line runs where there is no side.
        const QVector<ReportFrameLine> joined = reportFrameLines(page, kPdfDotsPerMm);
        QCOMPARE(joined.size(), lines);
        QVector<Side> drawn;
        for (int i = 0; i < joined.size(); ++i) {
            drawn << sideOf(joined.at(i));
            // Output goes from the thinnest pen to the thickest, so a painter working through it
            // changes pens as seldom as possible.
            if (i > 0)
                QVERIFY2(joined.at(i - 1).width <= joined.at(i).width, "lines are ordered by pen");
        }
        const QVector<Side> sides = sidesOf(page);
        for (const Side &s : sides) {
            // One drawn line has to cover the whole side from end to end. Two shorter pieces that
            // meet would not pass.
            const bool covered = std::any_of(drawn.cbegin(), drawn.cend(), [&](const Side &d) {
                return onSameLine(s, d) && d.from <= s.from + 0.02 && d.to >= s.to - 0.02;
            });
            QVERIFY2(covered, qPrintable(QString("side at %1 from %2 to %3").arg(s.at).arg(s.from).arg(s.to)));
        }
        // Each drawn line runs only where some field has that side.
        for (const Side &d : drawn)
            for (double along = d.from; along <= d.to; along += qMax(0.5, (d.to - d.from) / 200)) {
                // The step is at least half a dot and otherwise a 200th of the line. A false join
                // over the 5 mm gap, 45 mm or about 531 dots long, would be probed every 2.7 dots,
                // while the gap is 59 dots wide.
                const bool inked = std::any_of(sides.cbegin(), sides.cend(), [&](const Side &s) {
                    return onSameLine(s, d) && along >= s.from - 0.02 && along <= s.to + 0.02;
                });
                QVERIFY2(inked, qPrintable(QString("line at %1 runs over %2").arg(d.at).arg(along)));
            }
    }

    // Texts that repeat (a figure in two fonts, on two pages) print each in
    // its own font and place.
    void repeatedTextKeepsItsFontAndPlace()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        test::TempProgramDir dir;
        PreparedText cell;
        cell.text = "1,234.50";
        cell.rect = QRectF(10, 10, 60, 8);
        // Copied from the first cell, so the text is the same and just place, size and weight
        // differ. An exporter that reused the first text's font or position would be caught here.
        PreparedText heading = cell;
        heading.rect = QRectF(10, 30, 60, 8);
        heading.font.pointSize = 16;
        heading.font.bold = true;
        PreparedText later = cell;
        later.rect = QRectF(100, 50, 60, 8);
        PreparedReport report;
        // Built by hand and not from a template, so the pages keep their default size and nothing
        // but these three texts is on them.
        report.pages.resize(2);
        report.pages[0].texts = {cell, heading};
        report.pages[1].texts = {later};
        const QString pdf = dir.file("repeat.pdf");
        QVERIFY(exportReportPdf(report, pdf));
        QProcess pp;
        // With -bbox pdftotext writes an HTML file that gives every word's box in points, measured
        // from the top left of the page.
        pp.start("pdftotext", {"-bbox", pdf, dir.file("repeat.html")});
        QVERIFY(pp.waitForFinished(60000));
        QCOMPARE(pp.exitCode(), 0);
        QFile f(dir.file("repeat.html"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Captures xMin, yMin and xMax in that order. The figure is matched whole, so one split
        // into several words would be missing from the count.
        static const QRegularExpression word(
            QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">1,234\.50</word>)re"));
        QVector<QRectF> words;  // mm
        // Matches are taken in file order. The checks below count on the first cell, the heading
        // and then the text on the second page.
        for (auto it = word.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();) {
            const auto m = it.next();
            // Points to millimetres: 72 points are 25.4 mm.
            const double mm = 25.4 / 72;
            // The height is left at 0, since just the left edge, top and width are compared.
            words << QRectF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm,
                            (m.captured(3).toDouble() - m.captured(1).toDouble()) * mm, 0);
        }
        QCOMPARE(words.size(), 3);
        // The words should start about 0.6 mm inside their fields, whose left edges are at 10 mm
        // on the first page and 100 mm on the second. Half a millimetre either way is allowed.
        for (const QRectF &w : words)
            QVERIFY2(qAbs(w.left() - (w == words.at(2) ? 100.6 : 10.6)) < 0.5, qPrintable(QString::number(w.left())));
        QVERIFY2(words.at(1).width() > 1.6 * words.at(0).width(), "the heading prints in its larger font");
        QVERIFY2(qAbs(words.at(2).width() - words.at(0).width()) < 0.1, "the same font prints the same width");
        // The fields start 20 mm apart. Asking for more than 15 leaves room for the different line
        // heights of the two fonts.
        QVERIFY(words.at(1).top() > words.at(0).top() + 15);
    }

    // A line of text that fits its field is drawn just where the painter's
    // drawText puts it in the field (less its padding), in every alignment,
    // and clipped where its line is a little taller than the field.
    void lineDrawsWhereDrawTextPutsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hAlign");
        QTest::addColumn<int>("vAlign");
        QTest::addColumn<double>("height");  // mm; 0: a little less than the line
        QTest::addColumn<bool>("underline");
        const char *h[] = {"left", "centre", "right"};
        const char *v[] = {"top", "middle", "bottom"};
        // a and b are the numbers later cast to ReportHAlign and ReportVAlign, so the names in h
        // and v must stand in the same order as those enums' values.
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                QTest::addRow("figure %s %s", h[a], v[b]) << "1,234.50" << a << b << 6.3 << false;
        QTest::newRow("ideographs") << "商品名称" << 1 << 1 << 7.0 << false;
        // Right-aligned with two spaces in front: a painter that trimmed or collapsed them would
        // no longer match the reference.
        QTest::newRow("leading space") << "  12" << 2 << 1 << 5.0 << false;
        QTest::newRow("underlined") << "签字 Signed" << 1 << 1 << 6.0 << true;
        // Height 0 is a marker. The test replaces it once the font's line height is known.
        QTest::newRow("line taller than its field") << "Agj 9,876" << 0 << 1 << 0.0 << false;
    }
    void lineDrawsWhereDrawTextPutsIt()
    {
        QFETCH(QString, text);
        QFETCH(int, hAlign);
        QFETCH(int, vAlign);
        QFETCH(double, height);
        QFETCH(bool, underline);
        const double dpi = 150, dotsPerMm = dpi / 25.4;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setUnderline(underline);
        // The size is set in whole pixels: 9 pt at 150 dpi is 18.75, rounded to 19. Both images
        // need the same rounding, or the glyphs would differ in size.
        font.setPixelSize(qRound(9 * 25.4 / 72.0 * dotsPerMm));
        font.setStyleStrategy(QFont::PreferAntialias);
        QImage reference(400, 200, QImage::Format_RGB32);
        // Gives the image the same resolution as the page, so that font metrics taken from it fit
        // 150 dpi and not the screen.
        reference.setDotsPerMeterX(qRound(dotsPerMm * 1000));
        reference.setDotsPerMeterY(qRound(dotsPerMm * 1000));
        // Takes 0.4 pixel off the line's height, so the text fails to fit by less than half a
        // pixel and the clipped case is reached.
        if (height == 0)
            height = (QFontMetricsF(font, &reference).height() - 0.4) / dotsPerMm;

        PreparedPage page;
        // The page is sized backwards from the pixels, so rendering it at the same dpi gives 400 x
        // 200 again and the images can be compared.
        page.width = 400 / dotsPerMm;
        page.height = 200 / dotsPerMm;
        PreparedText t;
        t.rect = QRectF(10, 10, 40, height);
        t.text = text;
        t.font.family = QStringLiteral("DejaVu Sans");
        t.font.pointSize = 9;
        t.font.underline = underline;
        t.hAlign = ReportHAlign(hAlign);
        t.vAlign = ReportVAlign(vAlign);
        page.texts = {t};
        const QImage painted = renderReportPage(page, dpi);
        QCOMPARE(painted.size(), reference.size());

        // A new QImage holds undefined pixels. It is filled before painting starts, so the
        // background equals the white page.
        reference.fill(Qt::white);
        QPainter p(&reference);
        // The images are compared pixel by pixel, so these hints must match those of the rendered
        // page, or the edges of the glyphs would differ.
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        const int flags = (hAlign == 0 ? Qt::AlignLeft : hAlign == 1 ? Qt::AlignHCenter : Qt::AlignRight)
                          | (vAlign == 0 ? Qt::AlignTop : vAlign == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
        const QRectF field(t.rect.topLeft() * dotsPerMm, t.rect.size() * dotsPerMm);
        // Padding is taken off at the left and right alone: top and bottom alignment use the full
        // height of the field.
        const double pad = kReportTextPadding * dotsPerMm;
        p.drawText(field.adjusted(pad, 0, -pad, 0), flags | Qt::TextSingleLine, text);
        p.end();
        // Guards against two blank images, which would be equal as well.
        QVERIFY(hasInk(painted, QRect(0, 0, 400, 200)));
        QCOMPARE(painted, reference);
    }

    void exportsEveryFormat_data()
    {
        QTest::addColumn<int>("format");
        // The enum travels as an int, which needs no metatype of its own, and is cast back in the
        // test.
        QTest::newRow("pdf") << int(ReportPreview::Format::Pdf);
        QTest::newRow("jpeg") << int(ReportPreview::Format::Jpeg);
        QTest::newRow("html") << int(ReportPreview::Format::Html);
        QTest::newRow("rtf") << int(ReportPreview::Format::Rtf);
        QTest::newRow("xls") << int(ReportPreview::Format::Xls);
    }

    void exportsEveryFormat()
    {
        QFETCH(int, format);
        test::TempProgramDir dir;
        ReportPreview preview(listReport().prepare());
        // The total and the page count come from the end of the list, so finding them shows that
        // the export reached the last page. The quotes and brackets in the product name test each
        // format's escaping.
        const QStringList expected{kTitle, QStringLiteral("备注：") + kNote, QStringLiteral("商品100 \"特价\" [100]"),
                                   "7,575.00", "第 3 页  共  3  页"};
        QString error;
        switch (ReportPreview::Format(format)) {
        case ReportPreview::Format::Pdf: {
            const QString pdf = dir.file("清单.pdf");
            QVERIFY2(preview.exportTo(ReportPreview::Format::Pdf, pdf, &error), qPrintable(error));
            QProcess pp;
            // Draws every page as a PNG at 20 dpi: enough to tell the page size and whether there
            // is ink, and quick to make.
            pp.start("pdftoppm", {"-r", "20", "-png", pdf, dir.file("page")});
            QVERIFY(pp.waitForFinished(60000));
            QCOMPARE(pp.exitCode(), 0);
            const QStringList pages = QDir(dir.path()).entryList({"page*.png"}, QDir::Files, QDir::Name);
            QCOMPARE(pages.size(), 3);
            const QImage first(dir.file(pages.first()));
            // 210 x 297 mm at 20 dpi is 165.4 x 233.9 pixels. One pixel either way allows for the
            // tool's rounding.
            QVERIFY(qAbs(first.width() - 165) <= 1 && qAbs(first.height() - 234) <= 1);   // A4 at 20 dpi
            QVERIFY(hasInk(first, first.rect()));
            if (const QString keep = qEnvironmentVariable("JXC_TEST_ARTIFACTS"); !keep.isEmpty()) {
                QDir().mkpath(keep);
                // QFile::copy does not overwrite, so the file kept from an earlier run has to go
                // first.
                QFile::remove(keep + "/list.pdf");
                QFile::copy(pdf, keep + "/list.pdf");
            }
            break;
        }
        case ReportPreview::Format::Jpeg: {
            QStringList files;
            // Calls the export function itself, not exportTo, because it also returns the names of
            // the files written: one for each page, numbered from 1 before the extension.
            QVERIFY2(exportReportJpeg(preview.report(), dir.file("清单.jpg"), &files, &error), qPrintable(error));
            QCOMPARE(files, QStringList({dir.file("清单_1.jpg"), dir.file("清单_2.jpg"), dir.file("清单_3.jpg")}));
            for (const QString &f : files) {
                const QImage image(f);
                QCOMPARE(image.size(), QSize(1240, 1754));   // A4 at 150 dpi
                QVERIFY(hasInk(image, image.rect()));
            }
            // A one-page report is written to the chosen name itself.
            PreparedReport one = preview.report();
            // Cut down from the full report, which leaves one page and so no need for numbers in
            // the file name.
            one.pages.resize(1);
            QVERIFY(exportReportJpeg(one, dir.file("one.jpg"), &files));
            QCOMPARE(files, QStringList({dir.file("one.jpg")}));
            break;
        }
        case ReportPreview::Format::Html: {
            const QString html = dir.file("清单.html");
            QVERIFY2(preview.exportTo(ReportPreview::Format::Html, html, &error), qPrintable(error));
            QFile f(html);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            // The expected text is escaped in the same way, since the quotes in the product name
            // would stand as &quot; in the file.
            for (const QString &e : expected)
                QVERIFY2(text.contains(e.toHtmlEscaped()), qPrintable(e));
            QCOMPARE(text.count("class=\"page\""), 3);
            break;
        }
        case ReportPreview::Format::Rtf: {
            const QString rtf = dir.file("清单.rtf");
            QVERIFY2(preview.exportTo(ReportPreview::Format::Rtf, rtf, &error), qPrintable(error));
            QFile f(rtf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QVERIFY(bytes.startsWith("{\\rtf1"));
            // Sections separate the pages, so three pages have two breaks between them.
            QCOMPARE(bytes.count("\\sect\\sectd"), 2);
            const QString text = rtfToText(bytes);
            for (const QString &e : expected)
                QVERIFY2(text.contains(e), qPrintable(e));
            break;
        }
        case ReportPreview::Format::Xls: {
            const QString xls = dir.file("清单.xls");
            QVERIFY2(preview.exportTo(ReportPreview::Format::Xls, xls, &error), qPrintable(error));
            const XlsWorkbook book = XlsWorkbook::open(xls);
            const XlsSheet &sheet = book.sheet(0);
            QCOMPARE(sheet.name, QStringLiteral("测试清单"));
            QCOMPARE(sheet.captions.value(0), kTitle);
            // Three rows stand before the goods, then come 100 lines at indexes 3 to 102, the
            // totals at 103 and one last row.
            QCOMPARE(sheet.rows.size(), 105);
            QCOMPARE(sheet.rows.at(3).mid(0, 5), QStringList({"1", "商品1 \"特价\" [1]", "", "1", "1.5"}));
            QCOMPARE(sheet.rows.at(102).mid(0, 5), QStringList({"100", "商品100 \"特价\" [100]", "", "100", "150"}));
            // The quantities 1 to 100 add up to 5050, and at 1.5 a piece the amounts add up to
            // 7575.
            QCOMPARE(sheet.rows.at(103).mid(0, 5), QStringList({"合计", "", "", "5050", "7575"}));
            break;
        }
        }
        // An unwritable place is an error, not a silent success.
        if (ReportPreview::Format(format) == ReportPreview::Format::Pdf)
            QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        // Runs for every format, after its successful export. For PDF, Qt also prints a warning
        // that it cannot begin painting, which is announced above so that it is expected.
        QVERIFY(!preview.exportTo(ReportPreview::Format(format), dir.file("no/such/folder/x.out"), &error));
        QVERIFY(!error.isEmpty());
    }

    void previewTurnsPagesAndZooms()
    {
        ReportPreview preview(listReport().prepare());
        QCOMPARE(preview.pageText(), QStringLiteral("第 1 页 / 共 3 页"));
        // Pages count from 0 and are clamped: 7 becomes 2, the last of three, and -1 becomes 0.
        preview.setPage(7);
        QCOMPARE(preview.page(), 2);
        QCOMPARE(preview.pageText(), QStringLiteral("第 3 页 / 共 3 页"));
        preview.setPage(-1);
        QCOMPARE(preview.page(), 0);
        preview.setZoom(0.5);
        // Zoom 1 stands for 96 dpi, so 0.5 draws A4 at 48 dpi: 396.9 x 561.3, rounded to 397 x
        // 561. Zoom 2 is 192 dpi, drawn afresh at 1587 x 2245.
        QCOMPARE(preview.pageView()->pixmap().size(), QSize(397, 561));
        preview.setZoom(2);
        QCOMPARE(preview.pageView()->pixmap().size(), QSize(1587, 2245));
    }

    void exportButtonAsksForTheFile()
    {
        test::TempProgramDir dir;
        // Catches the message boxes, so the test can count them and does not wait for a click.
        test::ScriptedMsgBox boxes;
        ReportPreview preview(listReport().prepare());
        {
            // No extension typed: the format's own is added.
            AnswerSaveDialog dialog(dir.file("导出"));
            preview.exportClick(ReportPreview::Format::Xls);
            // The suggested name is the report's title with the format's extension, followed by
            // the filter for that format.
            QCOMPARE(dialog.asked, QStringList({"测试清单.xls Excel 表格 (*.xls)"}));
            QVERIFY(QFile::exists(dir.file("导出.xls")));
        }
        {
            // Braces are needed: with round brackets this line would declare a function and
            // install no dialog.
            AnswerSaveDialog cancelled{QString()};
            preview.exportClick(ReportPreview::Format::Pdf);
            // The folder still holds just the file of the first export, so a cancelled dialog
            // writes nothing.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"导出.xls"}));
        }
        // Neither the successful export nor the cancelled one may bother the user with a box.
        QVERIFY(boxes.shown().empty());
        {
            // A failed write is shown as an error.
            AnswerSaveDialog dialog(dir.file("no/such/folder/x.html"));
            preview.exportClick(ReportPreview::Format::Html);
            QCOMPARE(boxes.errors().size(), 1);
            QVERIFY2(boxes.errors().first().contains("x.html"), qPrintable(boxes.errors().first()));
        }
    }

    void printsEveryPage()
    {
        test::TempProgramDir dir;
        const PreparedReport p = listReport().prepare();
        QPrinter printer(QPrinter::HighResolution);
        // Output goes to a PDF file, so the test needs no printer, yet it takes the same
        // printReport path as paper does.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file("printed.pdf"));
        QVERIFY(printReport(p, printer));
        QProcess info;
        info.start("pdfinfo", {dir.file("printed.pdf")});
        QVERIFY(info.waitForFinished(60000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        // The word boundary after the 3 keeps counts such as 30 from matching.
        QVERIFY2(out.contains(QRegularExpression("Pages:\\s+3\\b")), qPrintable(out));
        // A4 is 595.28 x 841.89 points, which may be shown rounded or cut off, so both 841 and 842
        // are accepted.
        QVERIFY2(out.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")), qPrintable(out));
    }

    // A text that mixes Chinese with a long run of Latin letters (a spec such
    // as "规格ABCDEFGHIJKLMNOPQRSTUVWXYZ") wraps inside its field, within the
    // Latin run where it must: every glyph of it lands inside the field, in the
    // eleven document templates and in a list print alike.
    void mixedTextStaysInItsField_data()
    {
        QTest::addColumn<QString>("file"); // empty: a list print
        for (const char *f : {"cgjh.fr3", "cgjh2.fr3", "cgth.fr3", "cgth2.fr3", "spxs.fr3", "xsth.fr3", "scrkd.fr3",
                              "sctkd.fr3", "bmlyd.fr3", "bmthd.fr3", "kcpdd.fr3"})
            QTest::newRow(f) << QString::fromLatin1(f);
        QTest::newRow("list print") << QString();
    }
    void mixedTextStaysInItsField()
    {
        QFETCH(QString, file);
        const QString spec = QStringLiteral("规格ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        ResultSet rs;
        // One set of columns serves all the templates and the list print; a template simply leaves
        // alone those it does not name.
        rs.columns = {"gl_djh", "g_sn", "g_name", "dw_name", "gg_name", "color_name", "g_sptm", "t_ph", "a_name",
                      "jh_dj", "jh_sl", "jh_zje", "th_dj", "th_sl", "th_zje", "ls_dj", "ls_sl", "ls_zje", "ls_dzl",
                      "sj", "sc_dj", "sc_sl", "sc_zje", "ly_dj", "ly_sl", "ly_zje", "pd_sl", "kc_sl", "cysl"};
        // These nine values belong to the first nine columns, with the long text under gg_name. A
        // column inserted among them needs a value at the same place here.
        QVector<QVariant> row{QStringLiteral("CJ261218010001"), QStringLiteral("300001"), QStringLiteral("铝合金支架"),
                              QStringLiteral("个"), spec, QString(), QString(), QString(), QStringLiteral("张仓管")};
        // The remaining columns are all numbers and get 1, so that formats and totals have
        // something to work on.
        while (row.size() < rs.columns.size())
            row << qlonglong(1);
        rs.rows = {row};
        Report r;
        if (file.isEmpty()) {
            ListReportBuilder b;
            b.setTitle(QStringLiteral("商品采购进货汇总表"));
            // The element type is spelled out because a list of bare braces gives the compiler
            // nothing to deduce it from. The long text goes into the last column, 30 wide.
            for (const auto &[caption, field, width] :
                 std::initializer_list<std::tuple<const char *, const char *, double>>{
                     {"商品编号", "g_sn", 24}, {"商品名称", "g_name", 44}, {"单位", "dw_name", 12},
                     {"数量", "jh_sl", 20}, {"总金额", "jh_zje", 26}, {"规格型号", "gg_name", 30}})
                b.addColumn(ListColumn{QString::fromUtf8(caption), QString::fromLatin1(field), width});
            r.setTemplate(b.build());
            r.setDataset(b.dataset(), rs);
        } else {
            QVERIFY2(r.loadFromFile(test::sourceFile("resources/report/" + file)), qPrintable(r.loadError()));
            // The data must be set under the name the templates use in their fields, or their
            // expressions would find no rows.
            r.setDataset(QStringLiteral("frxDBDataset1"), rs);
        }
        const PreparedReport p = r.prepare();
        if (const QString keep = qEnvironmentVariable("JXC_TEST_ARTIFACTS"); !keep.isEmpty() && QDir().mkpath(keep))
            renderReportPage(p.pages.first(), 150)
                .save(QStringLiteral("%1/mixed_text_%2.png").arg(keep, file.isEmpty() ? QStringLiteral("list") : file));
        int fields = 0;
        for (const PreparedText &t : p.pages.first().texts) {
            // Compares the whole text, so captions and other cells are passed over.
            if (t.text != spec)
                continue;
            ++fields;
            QString drawn;
            const QStringList outside = glyphsOutside(p.pages.first(), t, &drawn);
            QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
            // Staying inside is not enough: the runs put together must give the text again, so
            // nothing was lost or drawn twice where it wraps.
            QCOMPARE(drawn, spec);
        }
        // Exactly one field must hold the text. Without this check the loop would also pass if the
        // template never printed it.
        QCOMPARE(fields, 1);
    }

    void purchaseReceiptTemplatePreviews()
    {
        test::TempProgramDir dir;
        Report r;
        QVERIFY2(r.loadFromFile(Report::templatePath("cgjh.fr3")), qPrintable(r.loadError()));
        r.setVariable("comName", "晨光文具商行");
        r.setVariable("comTele", "0571-88886666");
        r.setVariable("comAddress", "杭州市西湖区文三路 88 号");
        r.setVariable("jhDate", "2024-03-15");
        r.setVariable("Note", "月底前付清 'A' [急]");
        r.setVariable("yf", "壹仟贰佰叁拾肆元伍角");
        r.setVariable("sf", "壹仟元整");
        r.setVariable("ghsName", "宁波美华纸品有限公司");
        r.setVariable("ghsLxr", "王经理");
        r.setVariable("ghsTele", "13800138000");
        r.setVariable("ghsAddress", "宁波市鄞州区工业园 6 号");
        // The print data as a window hands it over: its query model.
        Database db;
        db.openMemory();
        db.execScript("CREATE TABLE lines(id INTEGER PRIMARY KEY, gl_djh TEXT, g_sn TEXT, g_name TEXT, dw_name TEXT,"
                      " gg_name TEXT, jh_dj NUMERIC(19,6), jh_sl NUMERIC(19,6), jh_zje NUMERIC(19,6), t_ph TEXT,"
                      " a_name TEXT)");
        // In the order of the seven placeholders below: number, name, unit, specification, price,
        // quantity and amount. The amounts add up to 1,234.50 and the quantities to 89, the totals
        // looked for later.
        const QList<QVariantList> lines{{"100001", "A4 复印纸", "箱", "70g 500张×5包", 120, 5, 600},
                                        {"100002", "中性笔", "盒", "0.5mm 黑色", 18.5, 20, 370},
                                        {"100003", "文件夹", "个", "A4 蓝色", 3.2, 50, 160},
                                        {"100004", "订书机", "台", "12号", 25, 4, 100},
                                        {"100005", "便利贴", "本", "76×76", 0.45, 10, 4.5}};
        for (const QVariantList &l : lines)
            db.exec("INSERT INTO lines(gl_djh, g_sn, g_name, dw_name, gg_name, jh_dj, jh_sl, jh_zje, t_ph, a_name)"
                    " VALUES('CJ240315010001', ?, ?, ?, ?, ?, ?, ?, '', '张会计')", Params(l));
        QueryModel Q_GoodsPrin;
        // Sorted by id, since SQL promises no order of rows without it.
        Q_GoodsPrin.setQuerySql("SELECT * FROM lines ORDER BY id");
        Q_GoodsPrin.open(db);
        r.setDataset("frxDBDataset1", Q_GoodsPrin);
        // Closed before prepare() on purpose: the report must hold the rows itself by now, because
        // a window may close its query once it has handed it over.
        Q_GoodsPrin.close();
        const PreparedReport p = r.prepare();
        QCOMPARE(p.pageCount(), 1);
        const QStringList texts = p.texts();
        // Covers each way a text can arise: variables, a fixed heading, a caption joined to a
        // field, formatted numbers, totals and the page counters. The note's quotes and brackets
        // must come through as they are and not be read as an expression.
        for (const char *e : {"晨光文具商行", "采购入库单", "单号：CJ240315010001", "开单日期：2024-03-15",
                                 "供货商名称：宁波美华纸品有限公司", "A4 复印纸", "18.50", "1,234.50", "89",
                                 "备注：月底前付清 'A' [急]", "应付金额：壹仟贰佰叁拾肆元伍角", "张会计",
                                 "第 1 页  共  1  页"})
            QVERIFY2(texts.contains(QString::fromUtf8(e)), e);

        ReportPreview preview(p);
        preview.resize(900, 1200);
        preview.setZoom(1.0);
        QCOMPARE(preview.pageText(), QStringLiteral("第 1 页 / 共 1 页"));
        const QImage shot = preview.grab().toImage();
        const QImage page = preview.pageView()->pixmap().toImage();
        // 210 x 297 mm at 96 dpi is 793.7 x 1122.5 pixels, rounded up to whole ones.
        QCOMPARE(page.size(), QSize(794, 1123));   // A4 at 96 dpi
        // Ink where the title and the line table stand, none in the margin.
        QVERIFY(hasInk(page, QRect(300, 75, 200, 30)));
        QVERIFY(hasInk(page, QRect(40, 200, 700, 100)));
        // The 30 pixels at the left are about 7.9 mm of the sheet, over its full height.
        QVERIFY(!hasInk(page, QRect(0, 0, 30, 1123)));
        const QString keep = qEnvironmentVariable("JXC_TEST_ARTIFACTS");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            // The first picture shows the whole preview window, the second the page alone.
            shot.save(keep + "/cgjh_preview.png");
            page.save(keep + "/cgjh_page.png");
        }
    }
};

// The preview is a widget and the pages need fonts, so this runs with a full application object
// and not with the guiless main.
QTEST_MAIN(TstReportPreviewWindows)
#include "tst_reportpreview_windows.moc"
