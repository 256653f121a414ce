// The sensor, parameter, tag, actual-value and output pages filled from a loaded configuration,
// the tag table's frozen band, and refreshes of the actual values that keep the user's place.

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/ItemList.h"
#include "app/pages/TagPages.h"
#include "app/pages/TagTables.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "tests/uisupport/FixtureFolder.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/QtText.h"

using zel::test::Named;
using zel::test::Pages;

namespace {

// Rows of actual values "Value 0" ... with the given value in every row.
std::vector<zel::ActualValueRow> ValueRows(int count, const std::string& value) {
    // The vector is sized up front and each row is filled in place by index. Every row is an
    // in-use sensor entry whose owner id and position are its index, all on output "1" at position
    // 0. A count of 3 gives owners "0" to "2" and labels "Value 0" to "Value 2".
    std::vector<zel::ActualValueRow> rows(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        zel::ActualValueRow& row = rows[static_cast<std::size_t>(index)];
        row.Entry.Kind = zel::kSensorEntry;
        row.Entry.InUse = true;
        row.Entry.OwnerId = std::to_string(index);
        row.Entry.OwnerPosition = index;
        row.Entry.OutputId = "1";
        row.Entry.OutputPosition = 0;
        row.Entry.Label = "Value " + std::to_string(index);
        // The parameter column repeats the label, so two calls with the same count differ only in
        // the value column. The scroll test relies on this to refresh the same rows with new
        // values.
        row.Text[zel::actualValueListParameter] = row.Entry.Label;
        row.Text[zel::actualValueListValue] = value;
    }
    return rows;
}

// Each slot works on the window that StartedWindowTest provides as `form`. The slots that need
// data load config_full.xml through OpenPumpStation first.
class ListPagesTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    bool OpenPumpStation() {
        // The fixture is loaded into a fresh document, moved into the window, and then the
        // configured device type is selected. It returns false at the first failing step, so each
        // caller can wrap it in QVERIFY. The document is handed over only after a successful load.
        auto document = std::make_unique<TZelConfigXml>();
        if (!document->LoadFromFile(zel::test::FixtureFolder::FixtureFile("config_full.xml")))
            return false;
        if (!form->ReplaceDocument(std::move(document))) return false;
        form->SelectConfiguredDeviceType();
        return true;
    }

private slots:
    // After loading config_full.xml this checks each list: three sensors, seven outputs in every
    // value table, and one data output and one analog output. The analog output's change button is
    // enabled only once a row is current. A blank document then empties the lists.
    void aLoadedConfigurationFillsEveryList() {
        QVERIFY(OpenPumpStation());
        const zel::SensorsPage& sensors = *Pages(*form).sensorsPage;
        QCOMPARE(Named<zel::ItemList>(sensors, "SensorList")->RowCount(), 3);
        QCOMPARE(Named<zel::ItemList>(sensors, "SensorList")->Texts().front(),
                 std::string("Analog sensor; AI 1"));
        QVERIFY(Named<zel::ItemList>(sensors, "AvailableSensorList")->RowCount() > 0);
        QVERIFY(!Named<QPushButton>(sensors, "ChangeSensorBtn")->isEnabled());

        // Five sensor outputs and two calculation outputs, the same in every table.
        const int values =
            Named<zel::ItemList>(*Pages(*form).parameterPage, "ParameterList")->RowCount();
        QCOMPARE(values, 7);
        // Each later count is compared against `values`, so a change to the fixture's output count
        // moves all four checks together.
        QCOMPARE(Pages(*form).tagPage->RowCount(), values);
        QCOMPARE(Named<zel::ActualValueTable>(*Pages(*form).actualPage, "ActualValueList")
                     ->Model()
                     ->rowCount(),
                 values);
        QCOMPARE(
            Named<zel::ItemList>(*Pages(*form).analogOutputPage, "ParameterAnalogList")->RowCount(),
            values);
        // Calculations follow their drivers' catalogue order: the sum before the average.
        QCOMPARE(Pages(*form).parameterPage->ParameterRows().back().Reference(),
                 std::string("calculation.1.1"));

        // The whole text vector is compared, so this also proves there is exactly one data output.
        QCOMPARE(Named<zel::ItemList>(*Pages(*form).dataOutputPage, "DataOutputList")->Texts(),
                 std::vector<std::string>{"Relay output; DO 1"});
        QCOMPARE(
            Named<zel::ItemList>(*Pages(*form).analogOutputPage, "AnalogOutputList")->RowCount(),
            1);
        // The change button stays disabled until the analog output list has a current row. Making
        // row 0 current is enough to enable it.
        QVERIFY(!Named<QPushButton>(*Pages(*form).analogOutputPage, "ChangeAnalogOutputBTN")
                     ->isEnabled());
        Named<zel::ItemList>(*Pages(*form).analogOutputPage, "AnalogOutputList")
            ->setCurrentIndex(
                Named<zel::ItemList>(*Pages(*form).analogOutputPage, "AnalogOutputList")
                    ->model()
                    ->index(0, 0));
        QVERIFY(Named<QPushButton>(*Pages(*form).analogOutputPage, "ChangeAnalogOutputBTN")
                    ->isEnabled());

        // A new document empties every list.
        QVERIFY(form->ReplaceDocument(std::make_unique<TZelConfigXml>()));
        // Only ReplaceDocument runs here, with no device type selected, and that alone brings the
        // lists to zero rows.
        QCOMPARE(Named<zel::ItemList>(*Pages(*form).sensorsPage, "SensorList")->RowCount(), 0);
        QCOMPARE(Pages(*form).tagPage->RowCount(), 0);
        QCOMPARE(Named<zel::ItemList>(*Pages(*form).dataOutputPage, "DataOutputList")->RowCount(),
                 0);
    }

    // The window is shown and exposed first so that column widths, viewport positions and scroll
    // ranges are laid out. The band is checked as a second view sharing the table's model and
    // selection model.
    void theTagTablesBandStaysAtTheLeft() {
        QVERIFY(OpenPumpStation());
        form->ShowPage(zel::PageId::tagPage);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        zel::TagTable& table = *Named<zel::TagTable>(*Pages(*form).tagPage, "TagList");
        QTableView& band = *table.FrozenBand();
        QCOMPARE(band.model(), table.model());
        QCOMPARE(band.selectionModel(), table.selectionModel());
        // A band column is hidden exactly when its index is at or past FrozenTagColumns, so the
        // band shows only the leading columns.
        for (int column = 0; column < zel::TagColumnCount; ++column)
            QCOMPARE(band.isColumnHidden(column), column >= zel::FrozenTagColumns);
        // The band's width must equal the sum of the table widths of its visible columns, so it
        // covers the frozen columns and nothing more.
        int width = 0;
        for (int column = 0; column < zel::FrozenTagColumns; ++column) {
            QCOMPARE(band.columnWidth(column), table.columnWidth(column));
            width += table.columnWidth(column);
        }
        QCOMPARE(band.width(), width);
        // Scrolling sideways moves the other columns, never the band; rows move together.
        const QPoint at = band.pos();
        table.horizontalScrollBar()->setValue(table.horizontalScrollBar()->maximum());
        // A positive value proves the fixture's columns are wider than the view; otherwise the
        // scrolling checks below would prove nothing.
        QVERIFY(table.horizontalScrollBar()->value() > 0);
        QCOMPARE(band.pos(), at);
        // An offset of 0 means the band's own header did not scroll with the table.
        QCOMPARE(band.horizontalHeader()->offset(), 0);
        // Choosing a row by its band leaves the other columns where they are.
        const int across = table.horizontalScrollBar()->value();
        // Row 3 becomes current through its tag-name cell. Because the selection model is shared,
        // the band reports row 3 selected, while the table's horizontal position must not move.
        table.setCurrentIndex(table.model()->index(3, zel::tagListTagName));
        QCOMPARE(band.selectionModel()->selectedRows().front().row(), 3);
        QCOMPARE(table.horizontalScrollBar()->value(), across);
        // A cell under the band comes out at the band's edge.
        const int under = table.columnAt(band.width() - 1);
        QVERIFY(under >= zel::FrozenTagColumns);
        table.setCurrentIndex(table.model()->index(3, under));
        QCOMPARE(table.columnViewportPosition(under), band.width());
        // Another document starts at the left edge, its cells under their captions.
        {
            auto other = std::make_unique<TZelConfigXml>();
            QVERIFY(
                other->LoadFromFile(zel::test::FixtureFolder::FixtureFile("config_family4.xml")));
            QVERIFY(form->ReplaceDocument(std::move(other)));
            form->SelectConfiguredDeviceType();
            // Pending events are handled before the scroll checks, so both the bar value and the
            // header offset are read after the new document's layout.
            QCoreApplication::processEvents();
            QCOMPARE(table.horizontalScrollBar()->value(), 0);
            QCOMPARE(table.horizontalHeader()->offset(), 0);
        }
        // config_full.xml is reloaded, so the caption and check-state checks run against it rather
        // than the family 4 document.
        QVERIFY(OpenPumpStation());
        // Captions are texts, never bare keys; family 2 shows no log column.
        const QString caption =
            table.model()->headerData(zel::tagListTagName, Qt::Horizontal).toString();
        QVERIFY(!caption.isEmpty());
        QVERIFY(caption != QStringLiteral("TAG_NAME"));
        QVERIFY(table.isColumnHidden(zel::tagListLog));
        // A tick is a check state, not a text.
        const QModelIndex sms = table.model()->index(0, zel::tagListAlarmSMS);
        // Row 0's alarm SMS cell reports Qt::Checked in CheckStateRole but lacks
        // ItemIsUserCheckable, so the tick is shown but cannot be toggled in the table.
        QCOMPARE(table.model()->data(sms, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(!(table.model()->flags(sms) & Qt::ItemIsUserCheckable));
    }

    // A refresh with an unchanged configuration updates the table in place: no model reset, a
    // single dataChanged and row 4 still selected. Renaming an output then causes exactly one
    // reset.
    void aRefreshOfTheValuesKeepsTheSelectedRow() {
        QVERIFY(OpenPumpStation());
        zel::ActualValueTable& table =
            *Named<zel::ActualValueTable>(*Pages(*form).actualPage, "ActualValueList");
        table.selectRow(4);
        QSignalSpy resets(table.model(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(table.model(), &QAbstractItemModel::dataChanged);
        // The first output of the first sensor is row 0 of the table, which is why its new value
        // 7.5 is read back from row 0's value column.
        auto& level = *ConfigXml->Sensors->First()->Outputs->First();
        level.Value = 7.5F;
        level.Status = 0x40;
        level.ValueState = TZelInternalOutput::ReadState::Current;
        form->FillTagLists();
        QCOMPARE(resets.count(), 0);
        // One dataChanged signal for the whole refresh, not one per changed cell.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(table.selectionModel()->selectedRows().front().row(), 4);
        QCOMPARE(table.model()->data(table.model()->index(0, zel::actualValueListValue)).toString(),
                 QStringLiteral("7.5"));
        // A changed configuration is new rows: the table starts afresh.
        ConfigXml->Sensors->First()->Outputs->First()->Name = "Renamed";
        form->FillTagLists();
        QCOMPARE(resets.count(), 1);
    }

    // A standalone table with 200 rows: row 150 is centred, then the same rows arrive with value
    // "2". The scroll position and selection must survive, and row 150 must show the new value.
    void aRefreshKeepsTheScrollPosition() {
        zel::ActualValueTable table;
        // 160 pixels hold far fewer than 200 rows, so the vertical bar gets a range and `scrolled`
        // can be positive.
        table.resize(400, 160);
        zel::TagColumnSetup setup;
        table.SetRows(ValueRows(200, "1"), setup);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.selectRow(150);
        table.scrollTo(table.model()->index(150, 0), QAbstractItemView::PositionAtCenter);
        const int scrolled = table.verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        table.SetRows(ValueRows(200, "2"), setup);
        QCOMPARE(table.verticalScrollBar()->value(), scrolled);
        QCOMPARE(table.selectionModel()->selectedRows().front().row(), 150);
        QCOMPARE(
            table.model()->data(table.model()->index(150, zel::actualValueListValue)).toString(),
            QStringLiteral("2"));
    }
};

}  // namespace

ZEL_QTEST(ListPagesTest)
#include "ListPagesTest.moc"
