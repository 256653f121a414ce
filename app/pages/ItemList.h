#pragma once
// A read-only list of one-line texts for the configuration pages: whole rows selected, one at
// a time. A double-click, or Enter on the current row, reports the row through RowActivated;
// a newly selected row (a click, an arrow key) through RowClicked, once the selection holds
// it. Reached by the keyboard, the list selects its current row. The page keeps what each row
// stands for; the list only shows its text.

#include <QAbstractListModel>
#include <QListView>
#include <string>
#include <vector>

namespace zel {

class ItemListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ItemListModel(QObject* parent = nullptr);

    void SetTexts(std::vector<std::string> texts);
    const std::vector<std::string>& Texts() const { return texts_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<std::string> texts_;
};

class ItemList final : public QListView {
    Q_OBJECT
public:
    explicit ItemList(QWidget* parent = nullptr);

    // Replaces the rows; nothing is selected afterwards.
    void SetTexts(std::vector<std::string> texts);
    const std::vector<std::string>& Texts() const { return model_->Texts(); }
    int RowCount() const { return static_cast<int>(Texts().size()); }
    // The selected row; -1 when none.
    int SelectedRow() const;

signals:
    void RowActivated(int row);
    void RowClicked(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    ItemListModel* model_;
};

}  // namespace zel
