#include "app/pages/ItemList.h"

#include <QFocusEvent>
#include <utility>

#include "dialogs/ViewKeys.h"
#include "ui/QtText.h"

namespace zel {

ItemListModel::ItemListModel(QObject* parent) : QAbstractListModel(parent) {}

void ItemListModel::SetTexts(std::vector<std::string> texts) {
    beginResetModel();
    texts_ = std::move(texts);
    endResetModel();
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) return {};
    return Q(texts_[static_cast<std::size_t>(index.row())]);
}

ItemList::ItemList(QWidget* parent) : QListView(parent), model_(new ItemListModel(this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { emit RowActivated(index.row()); });
    // From the selection, once it has moved: the current row changes before the selection
    // does, and a list's only row is current before it is ever selected.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int row = SelectedRow();
        if (row >= 0) emit RowClicked(row);
    });
}

void ItemList::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // Reached by the keyboard, the list shows its current row selected, so the first arrow
    // key moves from the row the user sees.
    const Qt::FocusReason reason = event->reason();
    const bool keyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                          reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
    if (!keyboard || RowCount() == 0 || SelectedRow() >= 0) return;
    QModelIndex current = currentIndex();
    if (!current.isValid()) current = model_->index(0, 0);
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
}

void ItemList::SetTexts(std::vector<std::string> texts) {
    model_->SetTexts(std::move(texts));
    selectionModel()->clear();
}

int ItemList::SelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void ItemList::keyPressEvent(QKeyEvent* event) {
    if (!ActivateCurrentOnEnter(*this, event)) QListView::keyPressEvent(event);
}

}  // namespace zel
