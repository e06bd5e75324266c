// Editing print templates: placing and sizing fields and bands inside their
// limits, adding and deleting them, the starter template, and the sample data
// of the designer's preview.
#include "core/report/reportDesign.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

namespace {

// A4 portrait with 10 mm margins (printable width 190 mm); one 20 mm band
// with one 30 x 6 mm field at (10, 4).
ReportTemplate oneField()
{
    ReportTemplate t;
    ReportBand &b = t.addBand(ReportBandType::ReportTitle, 20);
    ReportText f;
    f.name = QStringLiteral("Title");
    f.x = 10;
    f.y = 4;
    f.width = 30;
    f.height = 6;
    b.texts.append(f);
    return t;
}

// Band index first, then field index within that band: this is the sole field that oneField()
// makes.
const DesignRef kField{0, 0};

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data: the latter fills a table,
// and the former runs once for each row, reading it with QFETCH or QTEST.
class TstReportDesign : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void expressions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");   // kind:name-or-dataset.field
        QTest::newRow("variable and literal") << "开单日期：[jhDate]" << QStringList{"var:jhDate"};
        QTest::newRow("field") << "单号：[frxDBDataset1.\"gl_djh\"]" << QStringList{"field:frxDBDataset1.gl_djh"};
        // COUNT names a band, not a dataset field, so dataset and field stay empty and the
        // expected entry is "count:.".
        QTest::newRow("sum and count") << "[SUM(<ds.\"je\">)]/[COUNT(MasterData1)]"
                                       << QStringList{"sum:ds.je", "count:."};
        QTest::newRow("counters") << "第 [PAGE#] 页 共 [TOTALPAGES#] 页 [LINE#]"
                                  << QStringList{"page:.", "pages:.", "line:."};
        // A space in the name, a dotted name without quotes and a bracket that is not closed must
        // all be passed over as plain text.
        QTest::newRow("not expressions") << "[a b] [x.y] [" << QStringList{};
    }
    void expressions()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        // Indexed by e.kind, so the order here has to follow the values of the kinds in
        // ReportExpression.
        static const char *kinds[] = {"var", "field", "sum", "count", "page", "pages", "line"};
        QStringList got;
        for (const ReportExpression &e : reportExpressions(text))
            got << QString::fromLatin1(kinds[e.kind]) + QLatin1Char(':') +
                       (e.kind == ReportExpression::Variable ? e.name : e.dataset + QLatin1Char('.') + e.field);
        QCOMPARE(got, found);
    }

    void moveStaysInBand_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("wantX");
        QTest::addColumn<double>("wantY");
        // Positions snap to half millimetres: 12.3 goes up to 12.5 and 4.2 down to 4.0.
        QTest::newRow("inside, snapped") << 12.3 << 4.2 << 12.5 << 4.0;
        QTest::newRow("before the edges") << -5.0 << -3.0 << 0.0 << 0.0;
        // The far limits leave room for the whole field: 190 - 30 = 160 across and 20 - 6 = 14
        // down.
        QTest::newRow("past right and bottom") << 180.0 << 19.0 << 160.0 << 14.0;
    }
    void moveStaysInBand()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        ReportTemplate t = oneField();
        moveDesignText(t, kField, x, y);
        QTEST(t.bands[0].texts[0].x, "wantX");
        QTEST(t.bands[0].texts[0].y, "wantY");
        // A move held back by the band's edge must not shrink the field to make it fit.
        QCOMPARE(t.bands[0].texts[0].width, 30.0);
    }

    void resizeStaysInBand_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("wantWidth");
        QTest::addColumn<double>("wantHeight");
        QTest::newRow("snapped") << 20.2 << 5.1 << 20.0 << 5.0;
        QTest::newRow("below the smallest size") << 0.4 << -1.0 << design::kMinTextSize << design::kMinTextSize;
        // The corner at (10, 4) stays put, so the field can grow to 190 - 10 = 180 wide and 20 - 4
        // = 16 high.
        QTest::newRow("past right and bottom") << 500.0 << 30.0 << 180.0 << 16.0;
    }
    void resizeStaysInBand()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        ReportTemplate t = oneField();
        resizeDesignText(t, kField, width, height);
        QTEST(t.bands[0].texts[0].width, "wantWidth");
        QTEST(t.bands[0].texts[0].height, "wantHeight");
    }

    void bandHeightKeepsFields_data()
    {
        QTest::addColumn<bool>("withField");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("want");
        QTest::newRow("taller") << true << 25.3 << 25.5;
        // The field ends at 4 + 6 = 10 mm, so a height of 5 is raised to 10 instead of cutting it
        // off.
        QTest::newRow("above the lowest field") << true << 5.0 << 10.0;
        QTest::newRow("empty band, below the smallest") << false << 0.0 << design::kMinBandHeight;
    }
    void bandHeightKeepsFields()
    {
        QFETCH(bool, withField);
        QFETCH(double, height);
        ReportTemplate t = oneField();
        // Without its field the band is limited by the smallest band height alone.
        if (!withField)
            t.bands[0].texts.clear();
        setDesignBandHeight(t, 0, height);
        QTEST(t.bands[0].height, "want");
    }

    void addAndDeleteFields()
    {
        ReportTemplate t = oneField();
        t.bands[0].texts[0].name = QStringLiteral("text1");   // names compare without case
        ReportBand &low = t.addBand(ReportBandType::PageFooter, 4);
        // With "text1" and "Text3" taken, in different bands, the next free names are Text2 and
        // then Text4: names are unique over the whole template.
        low.texts.append(ReportText{.name = QStringLiteral("Text3")});

        // The point (200, 50) lies outside the band. The new 30 x 6 field is pulled back to 190 -
        // 30 = 160 and 20 - 6 = 14.
        const DesignRef added = addDesignText(t, 0, 200, 50, QStringLiteral("审核：[Checker]"));
        QCOMPARE(added, (DesignRef{0, 1}));
        const ReportText &f = *designText(t, added);
        QCOMPARE(f.name, QStringLiteral("Text2"));
        QCOMPARE(f.text, QStringLiteral("审核：[Checker]"));
        QCOMPARE(QRectF(f.x, f.y, f.width, f.height), QRectF(160, 14, 30, 6));   // held inside the band

        // A band lower than a new field's height gets a field of its height.
        const DesignRef inLow = addDesignText(t, 1, 0, 0, QString());
        QCOMPARE(designText(t, inLow)->height, 4.0);
        QCOMPARE(designText(t, inLow)->name, QStringLiteral("Text4"));

        // Deleting index 0 moves the later field down, so references to fields after it in the
        // band no longer point at the same field.
        deleteDesignText(t, kField);
        QCOMPARE(t.bands[0].texts.size(), 1);
        QCOMPARE(t.bands[0].texts[0].name, QStringLiteral("Text2"));
        // References to nothing change nothing.
        const ReportTemplate before = t;
        // Band 0 has no field 5, and there is no band 7. Adding to a missing band returns a
        // default DesignRef.
        deleteDesignText(t, {0, 5});
        moveDesignText(t, {7, 0}, 1, 1);
        QCOMPARE(addDesignText(t, 7, 0, 0, QString()), DesignRef{});
        // Comparing whole templates also catches a change in a place the test does not name.
        QCOMPARE(t, before);
    }

    void bands()
    {
        ReportTemplate t = starterTemplate(QStringLiteral("cgjh2"));
        QCOMPARE(t.name, QStringLiteral("cgjh2"));
        // Captures t by reference, so each call lists the bands as they stand at that moment.
        auto types = [&t] {
            QStringList out;
            for (const ReportBand &b : t.bands)
                out << reportBandTypeName(b.type);
            return out;
        };
        QCOMPARE(types(), QStringList({"reportTitle", "columnHeader", "masterData", "summary", "pageFooter"}));
        QCOMPARE(t.band(ReportBandType::MasterData)->dataset, QStringLiteral("frxDBDataset1"));

        // New bands go where they print; a second band of a type is refused.
        QCOMPARE(addDesignBand(t, ReportBandType::PageHeader), 1);
        QCOMPARE(addDesignBand(t, ReportBandType::MasterData), -1);
        QCOMPARE(types(), QStringList({"reportTitle", "pageHeader", "columnHeader", "masterData", "summary",
                                       "pageFooter"}));
        deleteDesignBand(t, 1);
        // Index 9 is out of range and is ignored, so the six bands lose just the page header and
        // five remain.
        deleteDesignBand(t, 9);
        QCOMPARE(t.bands.size(), 5);
        // A new band's name is one no band has.
        deleteDesignBand(t, 0);
        // The column header now holds the name a new title band would otherwise get, which forces
        // the number up to 2.
        t.bands[0].name = QStringLiteral("reportTitle1");
        QCOMPARE(addDesignBand(t, ReportBandType::ReportTitle), 0);
        QCOMPARE(t.bands[0].name, QStringLiteral("reportTitle2"));
    }

    // The shipped purchase template with sample data: variables show their
    // names, three sample lines, totalled and formatted fields are numbers.
    void sampleDataOfShippedTemplate()
    {
        test::TempProgramDir dir;
        ReportTemplate t;
        QString error;
        QVERIFY2(t.load(Report::templatePath(QStringLiteral("cgjh.fr3")), &error), qPrintable(error));

        const TemplateReferences refs = templateReferences(t);
        QVERIFY(refs.variables.contains(QStringLiteral("comName")));
        QCOMPARE(refs.datasets, QStringList{"frxDBDataset1"});
        // Numeric fields are keyed in lower case as dataset.field, unlike the dataset names, which
        // keep their spelling.
        QVERIFY(refs.numericFields.contains(QStringLiteral("frxdbdataset1.jh_zje")));
        QVERIFY(refs.numericFields.contains(QStringLiteral("frxdbdataset1.jh_sl")));
        QVERIFY(!refs.numericFields.contains(QStringLiteral("frxdbdataset1.g_name")));

        const PreparedReport prepared = sampleReport(t).prepare();
        QCOMPARE(prepared.pageCount(), 1);
        const QStringList texts = prepared.texts();
        // The figures fit samples of 10.50 times the row number: 10.50 + 21.00 + 31.50 = 63.00.
        for (const char *want : {"comName", "开单日期：jhDate", "单号：gl_djh1", "g_name1", "g_name3", "10.50", "31.50",
                                 "63", "63.00", "供货商名称：ghsName"})
            QVERIFY2(texts.contains(QString::fromUtf8(want)), want);
        // A fourth name would mean more than three sample rows.
        QVERIFY(!texts.contains(QStringLiteral("g_name4")));

        // Order matters here: variables come first, then a field listed once, and the three
        // counters close the list.
        const QStringList insert = designInsertTexts(t);
        QCOMPARE(insert.first(), QStringLiteral("[comName]"));
        QVERIFY(insert.contains(QStringLiteral("[frxDBDataset1.\"jh_zje\"]")));
        QCOMPARE(insert.count(QStringLiteral("[frxDBDataset1.\"jh_zje\"]")), 1);
        QCOMPARE(insert.mid(insert.size() - 3), QStringList({"[LINE#]", "[PAGE#]", "[TOTALPAGES#]"}));
    }

    // A data band whose dataset no field names still repeats for the sample rows.
    void sampleRowsForBareDataBand()
    {
        ReportTemplate t = starterTemplate(QStringLiteral("x"));
        // Index 2 is the masterData band in the starter template's order, as bands() checks.
        ReportBand &data = t.bands[2];
        data.texts.append(ReportText{.name = QStringLiteral("No"), .text = QStringLiteral("[LINE#]")});
        const PreparedReport prepared = sampleReport(t).prepare();
        // The starter bands print no text of their own, so the three line numbers are the entire
        // output.
        QCOMPARE(prepared.texts(), QStringList({"1", "2", "3"}));
    }
};

// Runs on a QCoreApplication, so the code tested here must get by without widgets or pixmaps.
QTEST_GUILESS_MAIN(TstReportDesign)
#include "tst_reportdesign.moc"
