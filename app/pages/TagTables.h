#pragma once
// The tag table and the actual-value table: Qt models over the rows the tag-list builder made
// (app/logic/rows/TagRows.h), and the tag table's view whose first band stays at the left while the
// rest scrolls. The models hold values only (texts, ticks and each row's entry), never a
// pointer into the document.

#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "app/logic/rows/TagRows.h"

namespace zel {

class TagTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TagTableModel(QObject* parent = nullptr);

    void SetRows(std::vector<TagRow> rows, const TagColumnSetup& setup);
    const std::vector<TagRow>& Rows() const { return rows_; }
    const TagColumnSetup& Setup() const { return setup_; }
    // The column captions follow the language.
    void Retranslate();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Ticks are shown, never toggled: the dialogs change them.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<TagRow> rows_;
    TagColumnSetup setup_;
};

class ActualValueModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ActualValueModel(QObject* parent = nullptr);

    // New rows. When they are the same values as before (same entries and texts) with only
    // the value, status and log id changed, the cells change in place (dataChanged), so the
    // view keeps its selection and scroll position; true then. Otherwise the model resets.
    bool SetRows(std::vector<ActualValueRow> rows, const TagColumnSetup& setup);
    const std::vector<ActualValueRow>& Rows() const { return rows_; }
    const TagColumnSetup& Setup() const { return setup_; }
    void Retranslate();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<ActualValueRow> rows_;
    TagColumnSetup setup_;
};

// A read-only grid of whole rows with plain looks shared by both tables.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

signals:
    // A double click, or Enter, on a cell.
    void CellActivated(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The tag table: a grid whose first FrozenTagColumns columns are a second view on the same
// model laid over the left edge, so that they stay while the other columns scroll.
class TagTable final : public GridView {
    Q_OBJECT
public:
    explicit TagTable(QWidget* parent = nullptr);

    TagTableModel* Model() const { return model_; }
    // New rows and columns; widths fitted to the contents.
    void SetRows(std::vector<TagRow> rows, const TagColumnSetup& setup);
    QTableView* FrozenBand() const { return frozen_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;

private:
    int FrozenWidth() const;
    void PlaceFrozenBand();

    TagTableModel* model_;
    QTableView* frozen_;
};

// The actual-value table.
class ActualValueTable final : public GridView {
    Q_OBJECT
public:
    explicit ActualValueTable(QWidget* parent = nullptr);

    ActualValueModel* Model() const { return model_; }
    // New rows; in place when only values changed (see ActualValueModel::SetRows).
    void SetRows(std::vector<ActualValueRow> rows, const TagColumnSetup& setup);

private:
    ActualValueModel* model_;
};

}  // namespace zel
