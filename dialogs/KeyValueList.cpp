/*
 * Shows rows of name and value in a read-only table. KeyValueModel holds the rows and the message
 * keys of the two column titles. KeyValueList sets up the view and passes rows and keys to the
 * model. It keeps the current row across a row replacement and turns activation into RowActivated
 * with the row's index.
 */
#include "dialogs/KeyValueList.h"

#include <QFont>
#include <QHeaderView>
#include <utility>

#include "dialogs/ViewKeys.h"
#include "ui/QtText.h"

namespace zel {

KeyValueModel::KeyValueModel(QObject* parent) : QAbstractTableModel(parent) {}

void KeyValueModel::SetColumnKeys(std::string_view keyColumnKey, std::string_view valueColumnKey) {
    columnKeys_[0] = std::string(keyColumnKey);
    columnKeys_[1] = std::string(valueColumnKey);
    // Emitting the header change makes the new titles appear at once, without waiting for a
    // language change.
    Retranslate();
}

void KeyValueModel::SetRows(std::vector<KeyValueRow> rows) {
    // A full reset tells the views that all content was replaced, so their selection is lost;
    // KeyValueList::SetRows restores it.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void KeyValueModel::Retranslate() { emit headerDataChanged(Qt::Horizontal, 0, 1); }

int KeyValueModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has rows, and no cell has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int KeyValueModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant KeyValueModel::data(const QModelIndex& index, int role) const {
    // This guards against indexes past the last row, for example from a view that has not yet
    // caught up with a reset.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const KeyValueRow& row = rows_[static_cast<std::size_t>(index.row())];
    // Heading rows are bold in both columns. Any role other than font and display gives an empty
    // value.
    if (role == Qt::FontRole && row.Heading) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole) return {};
    return Q(index.column() == 0 ? row.Key : row.Value);
}

QVariant KeyValueModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Other orientations, roles and sections fall back to the base class. An empty key gives an
    // empty title rather than a looked-up text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 1)
        return QAbstractTableModel::headerData(section, orientation, role);
    const std::string& key = columnKeys_[section];
    return key.empty() ? QString() : KeyText(key);
}

KeyValueList::KeyValueList(QWidget* parent) : QTableView(parent), model_(new KeyValueModel(this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the list for the next control instead of walking its cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Compact rows: a line of text and a little air.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setHighlightSections(false);
    // The view's activated signal (for example a double-click) is passed on with only the row
    // number, since both columns stand for the same item.
    connect(this, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { emit RowActivated(index.row()); });
}

void KeyValueList::SetColumnKeys(std::string_view keyColumnKey, std::string_view valueColumnKey) {
    model_->SetColumnKeys(keyColumnKey, valueColumnKey);
}

void KeyValueList::SetRows(std::vector<KeyValueRow> rows) {
    // The row is read before the reset clears the selection. For example, row 3 is selected again
    // only if the new rows number at least 4; with no current row, -1 selects nothing.
    const int current = currentIndex().row();
    model_->SetRows(std::move(rows));
    if (current >= 0 && current < RowCount()) selectRow(current);
}

void KeyValueList::keyPressEvent(QKeyEvent* event) {
    // Keys that ActivateCurrentOnEnter does not take get the table's normal handling.
    if (!ActivateCurrentOnEnter(*this, event)) QTableView::keyPressEvent(event);
}

}  // namespace zel
