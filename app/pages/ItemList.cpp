#include "app/pages/ItemList.h"

#include <utility>

#include "app/QtText.h"
#include "dialogs/ViewKeys.h"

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
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) emit RowClicked(current.row());
            });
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
