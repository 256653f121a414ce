/*
 * Provides the models and views for the tag table and the actual-value table. TagTableModel
 * replaces everything on each SetRows. ActualValueModel first checks whether only the log id,
 * status and value cells changed, and if so emits dataChanged row by row instead of resetting.
 * GridView gives both tables a read-only, one-row-at-a-time look and turns activation into
 * CellActivated. TagTable lays a second QTableView, sharing its model and selection, over the
 * first FrozenTagColumns columns, keeps its widths, vertical scroll and geometry in step, and
 * shifts horizontal scrolling so that a current cell never sits under that band.
 */
#include "app/pages/TagTables.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "dialogs/ViewKeys.h"
#include "ui/QtText.h"

namespace zel {

namespace {

// The cells a refresh of the actual values changes.
bool OnlyValuesDiffer(const ActualValueRow& before, const ActualValueRow& after) {
    // A different entry means the row stands for another value, so the update cannot be done in
    // place.
    if (before.Entry != after.Entry) return false;
    // Every column other than the three refreshed ones must keep its text. For example, a changed
    // parameter text returns false and forces a model reset.
    for (int column = 0; column < ActualValueColumnCount; ++column) {
        if (column == actualValueListLogID || column == actualValueListStatus ||
            column == actualValueListValue)
            continue;
        if (before.Text[column] != after.Text[column]) return false;
    }
    return true;
}

// `hidden` maps a column number to whether it should be hidden. setColumnHidden is called only
// where the current state differs from the wanted one.
void ApplyHidden(QTableView& view, int columns, auto hidden) {
    for (int column = 0; column < columns; ++column)
        if (view.isColumnHidden(column) != hidden(column))
            view.setColumnHidden(column, hidden(column));
}

// Columns fitted to their contents, within a sensible width.
void FitColumns(QTableView& view, int columns) {
    // Columns are first sized to their contents and then capped at thirty advances of 'M' in the
    // view's font. For example, with a 9-pixel 'M', no column ends up wider than 270 pixels.
    view.resizeColumnsToContents();
    const int widest = view.fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30;
    for (int column = 0; column < columns; ++column)
        if (view.columnWidth(column) > widest) view.setColumnWidth(column, widest);
}

}  // namespace

// ---- TagTableModel ----

TagTableModel::TagTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TagTableModel::SetRows(std::vector<TagRow> rows, const TagColumnSetup& setup) {
    // Wrapping the swap in beginResetModel and endResetModel makes attached views drop their old
    // indexes and selection. The setup is stored together with the rows, so headerData reads
    // captions that match them.
    beginResetModel();
    rows_ = std::move(rows);
    setup_ = setup;
    endResetModel();
}

// No data changes here; the header signal over all columns only makes the views ask for the
// captions again.
void TagTableModel::Retranslate() { emit headerDataChanged(Qt::Horizontal, 0, TagColumnCount - 1); }

int TagTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no children, so only the invisible root reports rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TagTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : TagColumnCount;
}

QVariant TagTableModel::data(const QModelIndex& index, int role) const {
    // An index outside the stored rows or columns yields an empty QVariant rather than reading
    // past rows_.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= TagColumnCount)
        return {};
    const TagRow& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    // Tick columns answer only the check-state role, so they show a box and no text.
    if (IsCheckColumn(column)) {
        if (role == Qt::CheckStateRole) return row.Checked[column] ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole) {
        // The decimals column is returned as a number so the view treats it as one. Text that is
        // not a number becomes 0 through toInt.
        if (column == tagListDecimals) return Q(row.Text[column]).toInt();
        return Q(row.Text[column]);
    }
    // Only the parameter column carries a tooltip, so a text cut off by the width cap can still be
    // read in full.
    if (role == Qt::ToolTipRole && column == tagListParameter) return Q(row.Text[column]);
    return {};
}

QVariant TagTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers, other roles and out-of-range sections are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= TagColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Captions come from the stored setup, so a SetRows with another setup changes the headers as
    // well.
    const std::string_view key = setup_.TagCaptionKeys[section];
    return KeyText(key);
}

Qt::ItemFlags TagTableModel::flags(const QModelIndex& index) const {
    // No editable or user-checkable flag is set, so cells can be selected but never edited or
    // ticked.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- ActualValueModel ----

ActualValueModel::ActualValueModel(QObject* parent) : QAbstractTableModel(parent) {}

bool ActualValueModel::SetRows(std::vector<ActualValueRow> rows, const TagColumnSetup& setup) {
    // In place requires the same row count, an equal setup, and every row pair passing
    // OnlyValuesDiffer; std::equal is safe here only because the sizes were checked first. For
    // example, 10 rows before and 11 now always means a reset.
    const bool inPlace = rows.size() == rows_.size() && setup == setup_ &&
                         std::equal(rows.begin(), rows.end(), rows_.begin(), OnlyValuesDiffer);
    if (!inPlace) {
        beginResetModel();
        rows_ = std::move(rows);
        setup_ = setup;
        endResetModel();
        // False tells ActualValueTable to reapply hidden columns and refit all widths.
        return false;
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Rows that compare equal as a whole send no signal at all.
        if (rows[row] == rows_[row]) continue;
        rows_[row] = std::move(rows[row]);
        const int at = static_cast<int>(row);
        // One signal per changed row covers the columns from actualValueListLogID to
        // actualValueListValue and the display role only, so the view repaints those cells and
        // keeps its selection and scroll position.
        emit dataChanged(index(at, actualValueListLogID), index(at, actualValueListValue),
                         {Qt::DisplayRole});
    }
    return true;
}

void ActualValueModel::Retranslate() {
    emit headerDataChanged(Qt::Horizontal, 0, ActualValueColumnCount - 1);
}

int ActualValueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ActualValueModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ActualValueColumnCount;
}

QVariant ActualValueModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ActualValueColumnCount)
        return {};
    const ActualValueRow& row = rows_[static_cast<std::size_t>(index.row())];
    // Every column is shown as text; this table has no tick columns.
    if (role == Qt::DisplayRole) return Q(row.Text[index.column()]);
    if (role == Qt::ToolTipRole && index.column() == actualValueListParameter)
        return Q(row.Text[index.column()]);
    return {};
}

QVariant ActualValueModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ActualValueColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    const std::string_view key = setup_.ActualCaptionKeys[section];
    return KeyText(key);
}

// ---- Views ----

GridView::GridView(QWidget* parent) : QTableView(parent) {
    // Together these make the grid read-only, with selection by whole rows and at most one row
    // selected.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table instead of moving between cells, so the page's tab order chain works.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setSortingEnabled(false);
    verticalHeader()->hide();
    // Row height is the font height plus eight pixels; the frozen band copies this value so its
    // rows line up.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    // The activated index is split into row and column for CellActivated.
    connect(this, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { emit CellActivated(index.row(), index.column()); });
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // When ActivateCurrentOnEnter does not take the key, the normal table handling runs.
    if (!ActivateCurrentOnEnter(*this, event)) QTableView::keyPressEvent(event);
}

TagTable::TagTable(QWidget* parent)
    : GridView(parent), model_(new TagTableModel(this)), frozen_(new QTableView(this)) {
    setModel(model_);
    setHorizontalScrollMode(ScrollPerPixel);
    frozen_->setObjectName("TagListFrozenBand");
    frozen_->setModel(model_);
    // Sharing the selection model means a row selected in either view is highlighted in both.
    frozen_->setSelectionModel(selectionModel());
    // The band never takes the keyboard focus, so all key navigation stays with the main view.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->setSelectionBehavior(QAbstractItemView::SelectRows);
    frozen_->setSelectionMode(QAbstractItemView::SingleSelection);
    frozen_->setWordWrap(false);
    frozen_->verticalHeader()->hide();
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->horizontalHeader()->setHighlightSections(false);
    // The band sizes no columns itself and shows no scroll bars; its widths and vertical position
    // come from the main view.
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollMode(verticalScrollMode());
    frozen_->setStyleSheet("QTableView { border: none; }");
    // Stacking the viewport under the band makes the band paint on top of the frozen columns.
    viewport()->stackUnder(frozen_);
    frozen_->show();

    // The band follows the main view's widths and rows, and a click in it selects the row.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int size) {
                // Only resizes of the frozen columns are copied, and the band is placed again
                // because its width has changed.
                if (column < FrozenTagColumns) {
                    frozen_->setColumnWidth(column, size);
                    PlaceFrozenBand();
                }
            });
    // Each view's vertical scroll bar drives the other. This does not loop because a slider emits
    // valueChanged only when its value actually changes.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // Activation inside the band is re-emitted as the main view's activated, so GridView still
    // reports it as CellActivated.
    connect(frozen_, &QAbstractItemView::activated, this, &QAbstractItemView::activated);
}

void TagTable::SetRows(std::vector<TagRow> rows, const TagColumnSetup& setup) {
    model_->SetRows(std::move(rows), setup);
    // The main view hides only the columns the setup marks as hidden. The band additionally hides
    // every column from FrozenTagColumns onward.
    ApplyHidden(*this, TagColumnCount, [&](int column) { return setup.TagHidden[column]; });
    ApplyHidden(*frozen_, TagColumnCount,
                [&](int column) { return column >= FrozenTagColumns || setup.TagHidden[column]; });
    // Widths are fitted on the main view first and then copied to the band, so FrozenWidth in
    // PlaceFrozenBand sees the new sizes.
    FitColumns(*this, TagColumnCount);
    for (int column = 0; column < FrozenTagColumns; ++column)
        frozen_->setColumnWidth(column, columnWidth(column));
    PlaceFrozenBand();
}

// Adds up the visible frozen columns only. For example, widths 80 and 120 with the second one
// hidden give 80.
int TagTable::FrozenWidth() const {
    int width = 0;
    for (int column = 0; column < FrozenTagColumns; ++column)
        if (!isColumnHidden(column)) width += columnWidth(column);
    return width;
}

void TagTable::PlaceFrozenBand() {
    // The band starts just inside the frame, after the vertical header. Its height covers the
    // header and the viewport, so its own header lies over the main header.
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), FrozenWidth(),
                         viewport()->height() + horizontalHeader()->height());
}

void TagTable::resizeEvent(QResizeEvent* event) {
    // After a resize, the viewport height changes and the band's height must follow.
    GridView::resizeEvent(event);
    PlaceFrozenBand();
}

void TagTable::updateGeometries() {
    // Header and scroll bar sizes are settled here, so the band is placed again after the base
    // class has done it.
    GridView::updateGeometries();
    PlaceFrozenBand();
}

QModelIndex TagTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    // Moving left keeps the current cell out from under the band.
    QModelIndex current = GridView::moveCursor(cursorAction, modifiers);
    // Only a move left onto a scrolling column whose left edge lies under the band needs
    // correction.
    if (cursorAction == MoveLeft && current.column() >= FrozenTagColumns &&
        visualRect(current).topLeft().x() < FrozenWidth()) {
        // The view scrolls back by the overlap. For example, with the scroll value at 500, the
        // cell's left edge at 150 and a band 200 wide, the new value is 450.
        const int target =
            horizontalScrollBar()->value() + visualRect(current).topLeft().x() - FrozenWidth();
        horizontalScrollBar()->setValue(target);
    }
    return current;
}

void TagTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // The sideways position is saved before the base class scrolls, so it can be put back.
    const int across = horizontalScrollBar()->value();
    GridView::scrollTo(index, hint);
    if (!index.isValid()) return;
    // A frozen cell is always visible under the band, so any sideways scroll the base class did is
    // undone.
    if (index.column() < FrozenTagColumns) {
        // A cell of the band is always in sight sideways: only its row comes into view.
        horizontalScrollBar()->setValue(across);
        return;
    }
    // Another cell comes out from under the band.
    const int left = visualRect(index).left();
    if (left < FrozenWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - FrozenWidth());
}

ActualValueTable::ActualValueTable(QWidget* parent)
    : GridView(parent), model_(new ActualValueModel(this)) {
    setModel(model_);
}

void ActualValueTable::SetRows(std::vector<ActualValueRow> rows, const TagColumnSetup& setup) {
    // On the in-place path, only the three refreshed columns are checked, and each may only widen.
    if (model_->SetRows(std::move(rows), setup)) {
        // New values may be wider than the old; the columns only ever widen here, so nothing
        // jumps under the user's eyes.
        for (const int column : {actualValueListLogID, actualValueListStatus, actualValueListValue})
            if (sizeHintForColumn(column) > columnWidth(column))
                setColumnWidth(column, sizeHintForColumn(column));
        return;
    }
    // After a reset, the hidden columns of the new setup are applied and all widths are fitted
    // again.
    ApplyHidden(*this, ActualValueColumnCount,
                [&](int column) { return setup.ActualHidden[column]; });
    FitColumns(*this, ActualValueColumnCount);
}

}  // namespace zel
