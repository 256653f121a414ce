#pragma once
// A read-only two-column list of name and value, as the item dialogs show their parameters and
// inputs. Whole rows are selected; a double-click, or Enter on the current row, reports the row
// through RowActivated (Enter stays with the list, so it never also presses the dialog's
// default button). The column titles are message keys, shown in the current language.

#include <QAbstractTableModel>
#include <QTableView>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/logic/KeyValueRows.h"

namespace zel {

class KeyValueModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit KeyValueModel(QObject* parent = nullptr);

    void SetColumnKeys(std::string_view keyColumnKey, std::string_view valueColumnKey);
    void SetRows(std::vector<KeyValueRow> rows);
    const std::vector<KeyValueRow>& Rows() const { return rows_; }
    // The column titles follow the language.
    void Retranslate();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::string columnKeys_[2];
    std::vector<KeyValueRow> rows_;
};

class KeyValueList final : public QTableView {
    Q_OBJECT
public:
    explicit KeyValueList(QWidget* parent = nullptr);

    void SetColumnKeys(std::string_view keyColumnKey, std::string_view valueColumnKey);
    // Replaces the rows; the current row stays where it was when it still exists.
    void SetRows(std::vector<KeyValueRow> rows);
    const std::vector<KeyValueRow>& Rows() const { return model_->Rows(); }
    int RowCount() const { return static_cast<int>(Rows().size()); }
    void Retranslate() { model_->Retranslate(); }

signals:
    void RowActivated(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    KeyValueModel* model_;
};

}  // namespace zel
