// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/widgets/GridView.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "core/NumberRules.h"
#include "core/qt/QtText.h"
#include "ui/widgets/NumberCellDelegate.h"
#include "ui/widgets/RowNumberDelegate.h"

namespace zabuki::ui {

// A data cell of the table widget. Its text is the grid's own (GridView::texts_): the grid
// changes texts without a notification for every cell, and tells the view of the changed rows
// at once. A text set from outside the grid still notifies at once.
class GridCell : public QTableWidgetItem {
public:
  static constexpr int kType = QTableWidgetItem::UserType + 1;

  explicit GridCell(GridView& grid) : QTableWidgetItem(kType), grid_(grid) {}

  // The view draws as much of the text as the cell shows; the whole text is the cell's data.
  QVariant data(int role) const override {
    if (role == Qt::DisplayRole) return grid_.ShownText(row() + 1, column());
    if (role == Qt::EditRole) return grid_.CellText(row() + 1, column());
    return QTableWidgetItem::data(role);
  }
  void setData(int role, const QVariant& value) override {
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
      grid_.SetCellFromOutside(row() + 1, column(), value.toString());
    } else {
      QTableWidgetItem::setData(role, value);
    }
  }
  QTableWidgetItem* clone() const override { return new GridCell(*this); }

private:
  GridView& grid_;
};

// Marks the program's own changes of the grid, which notify nobody.
class QuietGrid {
public:
  explicit QuietGrid(GridView& grid) : grid_(grid) { ++grid_.quiet_; }
  ~QuietGrid() {
    if (--grid_.quiet_ == 0) grid_.FlushChanges();
  }
  QuietGrid(const QuietGrid&) = delete;
  QuietGrid& operator=(const QuietGrid&) = delete;

private:
  GridView& grid_;
};

namespace {

constexpr int kRowHeightTwips = 270;
// A cell shows fewer characters than it has pixels, save for marks without width. The view is
// handed at most twice that many, so that drawing a cell never costs more than its width,
// however long the text it holds.
constexpr int kShownPerPixel = 2;
constexpr qsizetype kFewestShown = 64;

Qt::Alignment DataAlignment(int column) {
  if (column == GridView::kRowNumberColumn) return Qt::AlignCenter;
  // A number stands right-aligned, a text left-aligned.
  const FieldDef* field = FieldAt(&FieldDef::gridColumn, column);
  return (field && field->IsNumber() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QString FieldText(const RowRecord& row, RowField field) { return Q(row.Shown(field)); }

// The cells of data row n: its number, and each field's text in the field's column.
std::array<QString, GridView::kColumnCount> CellsOf(int n, const RowRecord& row) {
  std::array<QString, GridView::kColumnCount> cells{QString::number(n)};
  for (const FieldDef& def : kRowFields)
    cells[static_cast<std::size_t>(def.gridColumn)] = FieldText(row, def.field);
  return cells;
}

}  // namespace

GridView::GridView(QTableWidget* table, const Twips& twips) : table_(table), twips_(twips) {
  connect(table_, &QAbstractItemView::clicked, this, &GridView::OnClicked);
  table_->installEventFilter(this);
  table_->viewport()->installEventFilter(this);
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    ShowHeldRow();
  }
  if (watched == table_) {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (PickKey(*static_cast<QKeyEvent*>(event))) return true;
        break;
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        FollowFocus(*static_cast<QFocusEvent*>(event));
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void GridView::FollowFocus(const QFocusEvent& event) {
  // The view's current cell is the one a screen reader takes for focused: it is set only while
  // the grid has the focus. It is back before the view handles the focus, which would otherwise
  // pick a cell of its own; a click does not scroll to it first, so the press lands where aimed.
  QuietGrid quiet(*this);
  QItemSelectionModel* selection = table_->selectionModel();
  if (event.type() == QEvent::FocusOut || currentRow_ == 0) {
    selection->clearCurrentIndex();
  } else {
    const bool autoScroll = table_->hasAutoScroll();
    if (event.reason() == Qt::MouseFocusReason) table_->setAutoScroll(false);
    selection->setCurrentIndex(table_->model()->index(currentRow_ - 1, currentColumn_),
                               QItemSelectionModel::NoUpdate);
    table_->setAutoScroll(autoScroll);
  }
}

bool GridView::PickKey(const QKeyEvent& key) {
  // Enter and F2 pick the current row, as a click on it does.
  const bool picks =
      key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_F2;
  if (!picks || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (quiet_ == 0) {
    picked_ = true;
    emit CellPicked();
  }
  return true;
}

void GridView::SetUp() {
  QuietGrid quiet(*this);
  table_->setColumnCount(kColumnCount);
  table_->setRowCount(1);  // the new row
  BlankRowHeaders(0, 1);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(twips_.ToPxY(kRowHeightTwips));
  table_->verticalHeader()->setMinimumSectionSize(1);
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  header->setMinimumSectionSize(0);
  header->setDefaultAlignment(Qt::AlignCenter);
  header->setStretchLastSection(false);
  QString headers[kColumnCount] = {QStringLiteral("行")};
  for (const FieldDef& def : kRowFields) headers[def.gridColumn] = Q(def.header);
  for (int c = 0; c < kColumnCount; ++c) {
    auto* item = new QTableWidgetItem(headers[c]);
    item->setTextAlignment(Qt::AlignCenter);
    table_->setHorizontalHeaderItem(c, item);
  }
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->setWordWrap(false);
  table_->setItemDelegateForColumn(kRowNumberColumn, new RowNumberDelegate(table_));
  for (const FieldDef& def : kRowFields) {
    if (def.IsNumber())
      table_->setItemDelegateForColumn(def.gridColumn, new NumberCellDelegate(table_));
  }
  // Tab and Shift+Tab go on to the next and the previous control, as from any other control.
  table_->setTabKeyNavigation(false);

  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &GridView::OnCurrentChanged);
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &GridView::OnSelectionChanged);
  currentRow_ = 0;
  currentColumn_ = selectionEndColumn_ = kNumberColumn;
  ShowCurrent();
}

int GridView::DataRows() const { return table_->rowCount() - 1; }

void GridView::SetCurrentRow(int row) {
  QuietGrid quiet(*this);
  currentRow_ = std::clamp(row, 0, NewRow());
  selectionEndColumn_ = currentColumn_;
  picked_ = false;
  ShowCurrent();
}

void GridView::MoveCurrentCell(int row, int column) {
  currentRow_ = std::clamp(row, 0, NewRow());
  currentColumn_ = column;
}

void GridView::HoldSummedRow(int row) {
  MoveCurrentCell(row, kNumberColumn);
  heldRow_ = currentRow_;
}

QString GridView::CellText(int row, int column) const {
  if (row == 0) {
    const QTableWidgetItem* item = table_->horizontalHeaderItem(column);
    return item ? item->text() : QString();
  }
  if (!IsDataRow(row) || column < 0 || column >= kColumnCount) return {};
  // A copy of its own: the text may lie in the pool of the last rewrite.
  const QString& text = Text(row, column);
  return QString(text.constData(), text.size());
}

QString GridView::ShownText(int row, int column) const {
  if (!IsDataRow(row) || column < 0 || column >= kColumnCount) return {};
  const QString& text = Text(row, column);
  const qsizetype most =
      std::max<qsizetype>(kFewestShown, qsizetype{kShownPerPixel} * table_->columnWidth(column));
  if (text.size() <= most) return QString(text.constData(), text.size());
  // Cut between two characters, and marked as cut for a text whose rest has no width.
  const qsizetype cut = text.at(most - 1).isHighSurrogate() ? most - 1 : most;
  return QString(text.constData(), cut) + u'…';
}

std::vector<std::u16string> GridView::NumberTexts() const {
  std::vector<std::u16string> texts;
  texts.reserve(static_cast<std::size_t>(DataRows()));
  for (int k = 1; k <= DataRows(); ++k) texts.push_back(U16(Text(k, kNumberColumn)));
  return texts;
}

std::bitset<RowTable::kSlots> GridView::BlankNumbers() const {
  std::bitset<RowTable::kSlots> blank;
  for (int k = 1; k <= DataRows(); ++k) {
    if (Text(k, kNumberColumn).isEmpty()) blank.set(static_cast<std::size_t>(k));
  }
  return blank;
}

GridView::Selection GridView::CurrentSelection() const {
  const QItemSelection ranges = table_->selectionModel()->selection();
  if (ranges.isEmpty()) return {currentRow_, currentRow_, selectionEndColumn_};
  int top = ranges.front().top(), bottom = ranges.front().bottom();
  for (const QItemSelectionRange& range : ranges) {
    top = std::min(top, range.top());
    bottom = std::max(bottom, range.bottom());
  }
  return {top + 1, bottom + 1, selectionEndColumn_};
}

void GridView::MirrorAppend(const RowTable& rows, RowField field) {
  QuietGrid quiet(*this);
  const int n = rows.Count();
  const RowRecord& row = rows.Slot(n);
  Cells cells{QString::number(n)};
  cells[static_cast<std::size_t>(Field(field).gridColumn)] = FieldText(row, field);
  AddRow(n, cells);
  ShowCurrent();
}

void GridView::MirrorSetField(const RowTable& rows, int k, RowField field) {
  QuietGrid quiet(*this);
  SetCell(k, Field(field).gridColumn, FieldText(rows.Slot(k), field));
  currentRow_ = k;
  currentColumn_ = Field(field).gridColumn;
  ShowCurrent();
}

void GridView::MirrorInsert(const RowTable& rows, int k) {
  QuietGrid quiet(*this);
  const int n = rows.Count();
  AddRow(n, CellsOf(n, rows.Slot(n)));
  for (int i = n; i >= k; --i) RewriteRow(rows, i);
  ShowCurrent();
}

void GridView::MirrorDelete(const RowTable& rows, int k) {
  QuietGrid quiet(*this);
  const int n = rows.Count();
  RemoveRow(n + 1);  // the former last data row, so the row numbers stay in place
  for (int i = k; i <= n; ++i) RewriteRow(rows, i);
  ShowCurrent();
}

void GridView::RewriteAll(const RowTable& rows) {
  QuietGrid quiet(*this);
  const int n = rows.Count();
  // Every field's cell of the data rows gets its text anew. The texts go into one new pool, one
  // after the other, and each cell points at its own part: one allocation instead of one per
  // cell, and no old cell text to release one by one. A number's text is made once, here.
  std::vector<std::u16string> numbers;
  std::size_t size = 0;
  for (int i = 1; i <= n; ++i) {
    const RowRecord& record = rows.Slot(i);
    for (const FieldDef& def : kRowFields) {
      if (def.IsNumber()) {
        numbers.push_back(NumberText(record.*def.number));
        size += numbers.back().size();
      } else {
        size += (record.*def.text).size();
      }
    }
  }
  std::vector<char16_t> pool;
  pool.reserve(size);
  auto inPool = [&pool](std::u16string_view text) {
    const std::size_t start = pool.size();
    pool.insert(pool.end(), text.begin(), text.end());
    return QString::fromRawData(reinterpret_cast<const QChar*>(pool.data() + start),
                                static_cast<qsizetype>(text.size()));
  };
  std::size_t nextNumber = 0;
  for (int i = 1; i <= n; ++i) {
    const RowRecord& record = rows.Slot(i);
    Cells& texts = texts_[static_cast<std::size_t>(i - 1)];
    for (const FieldDef& def : kRowFields) {
      texts[static_cast<std::size_t>(def.gridColumn)] =
          inPool(def.IsNumber() ? std::u16string_view(numbers[nextNumber++])
                                : std::u16string_view(record.*def.text));
    }
  }
  pool_ = std::move(pool);  // the old pool goes; no cell points into it any more
  if (n > 0) {
    NoteChanged(1, n);
    currentRow_ = n;
    currentColumn_ = kNumberColumn;
  }
  ShowCurrent();
}

void GridView::Clear() {
  QuietGrid quiet(*this);
  // As n removals of row 1, in one step: the current row ends on the header row if it was
  // there, otherwise on the new row.
  const int n = DataRows();
  if (n > 0) table_->model()->removeRows(0, n);
  texts_.clear();
  pool_.clear();
  if (currentRow_ >= 1) currentRow_ = NewRow();
  picked_ = false;
  ShowCurrent();
}

void GridView::ReplaceRows(const RowTable& rows) {
  QuietGrid quiet(*this);
  // Ends as a Clear followed by the loaded rows would: every data row shows the table, the
  // current row is on the header row if it was there and on the new row otherwise, and nothing
  // is highlighted.
  const int n = rows.Count(), before = DataRows();
  QAbstractItemModel* model = table_->model();
  if (before > n) model->removeRows(n, before - n);
  if (before < n) model->insertRows(before, n - before);
  texts_.resize(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    texts_[static_cast<std::size_t>(i - 1)] = CellsOf(i, rows.Slot(i));
  }
  pool_.clear();  // no cell points into it any more
  if (before < n) {
    const QSignalBlocker batch(model);
    for (int i = before + 1; i <= n; ++i) PlaceCells(i);
    BlankRowHeaders(before, n - before);
  }
  if (n > 0) NoteChanged(1, n);
  if (currentRow_ >= 1) currentRow_ = NewRow();
  ShowCurrent();
}

void GridView::BlankNumberCells(const std::bitset<RowTable::kSlots>& rows) {
  QuietGrid quiet(*this);
  for (int k = 1; k <= DataRows(); ++k) {
    if (rows.test(static_cast<std::size_t>(k))) SetCell(k, kNumberColumn, QString());
  }
}

void GridView::SetColumnWidths(const std::array<int, kColumnCount>& twips) {
  for (int c = 0; c < kColumnCount; ++c) {
    table_->setColumnWidth(c, twips_.ToPxX(twips[static_cast<std::size_t>(c)]));
  }
}

int GridView::WidthTwips() const {
  return static_cast<int>(std::lround(twips_.ToTwipsX(table_->width())));
}

void GridView::AddRow(int row, const Cells& cells) {
  table_->insertRow(row - 1);
  BlankRowHeaders(row - 1, 1);
  texts_.insert(texts_.begin() + (row - 1), cells);
  PlaceCells(row);
  if (currentRow_ >= row) ++currentRow_;
}

void GridView::RemoveRow(int row) {
  table_->removeRow(row - 1);
  texts_.erase(texts_.begin() + (row - 1));
  if (currentRow_ > row) --currentRow_;
  currentRow_ = std::min(currentRow_, NewRow());
}

void GridView::PlaceCells(int row) {
  for (int c = 0; c < kColumnCount; ++c) {
    auto* cell = new GridCell(*this);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    cell->setTextAlignment(DataAlignment(c));
    if (c == kRowNumberColumn) cell->setBackground(table_->palette().button());
    table_->setItem(row - 1, c, cell);
  }
}

void GridView::BlankRowHeaders(int first, int count) {
  // The hidden row header would give a screen reader each row number a second time, beside the
  // row-number cell: its cells have no text.
  for (int r = first; r < first + count; ++r)
    table_->setVerticalHeaderItem(r, new QTableWidgetItem);
}

void GridView::RewriteRow(const RowTable& rows, int row) {
  const RowRecord& record = rows.Slot(row);
  for (const FieldDef& def : kRowFields) SetCell(row, def.gridColumn, FieldText(record, def.field));
  currentRow_ = row;
  currentColumn_ = kNumberColumn;
}

void GridView::SetCell(int row, int column, const QString& text) {
  texts_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)] = text;
  NoteChanged(row, row);
}

void GridView::SetCellFromOutside(int row, int column, const QString& text) {
  if (!IsDataRow(row) || column < 0 || column >= kColumnCount) return;
  if (Text(row, column) == text) return;
  QuietGrid quiet(*this);
  SetCell(row, column, text);
}

void GridView::NoteChanged(int firstRow, int lastRow) {
  changedTop_ = changedTop_ == 0 ? firstRow : std::min(changedTop_, firstRow);
  changedBottom_ = std::max(changedBottom_, lastRow);
}

void GridView::FlushChanges() {
  if (changedTop_ == 0) return;
  const int top = changedTop_, bottom = std::min(changedBottom_, DataRows());
  changedTop_ = changedBottom_ = 0;
  if (top > bottom) return;
  QAbstractItemModel* model = table_->model();
  emit model->dataChanged(model->index(top - 1, 0), model->index(bottom - 1, kColumnCount - 1));
}

void GridView::ShowCurrent() {
  // The program's moves highlight nothing: a highlight is always the user's own selection.
  QItemSelectionModel* selection = table_->selectionModel();
  selection->clearSelection();
  heldRow_ = 0;
  if (currentRow_ == 0) {
    selection->clearCurrentIndex();
    return;
  }
  const QModelIndex index = table_->model()->index(currentRow_ - 1, currentColumn_);
  if (table_->hasFocus()) {
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  } else {
    selection->clearCurrentIndex();
    table_->scrollTo(index);
  }
}

void GridView::OnCurrentChanged(const QModelIndex& current) {
  if (quiet_ > 0 || !current.isValid()) return;
  selectionEndColumn_ = current.column();
  picked_ = true;
  // Within the range the figures have read, their last row stays current: a drag makes the
  // cell under the mouse current only after the selection it grew was summed.
  if (heldRow_ > 0 && table_->selectionModel()->isSelected(current)) return;
  currentRow_ = current.row() + 1;
  currentColumn_ = current.column();
}

void GridView::ShowHeldRow() {
  // At the end of a drag the view's current cell is where the mouse let go; the grid's is the
  // last row the figures summed, and the view shows that one, for the eye and a screen reader.
  // Not while the mouse moves: the view would scroll back to it under the hand.
  if (heldRow_ == 0 || !table_->hasFocus()) return;
  QuietGrid quiet(*this);
  const bool autoScroll = table_->hasAutoScroll();
  table_->setAutoScroll(false);
  table_->selectionModel()->setCurrentIndex(table_->model()->index(heldRow_ - 1, kNumberColumn),
                                            QItemSelectionModel::NoUpdate);
  table_->setAutoScroll(autoScroll);
}

void GridView::OnSelectionChanged() {
  if (quiet_ > 0) return;
  heldRow_ = 0;
  emit SelectionChanged();
  if (heldRow_ > 0) return;
  // The figures read no row (the new row alone, a busy sheet): the view's current cell is the
  // current cell, also where the view made it current before this selection (a press).
  const QModelIndex current = table_->selectionModel()->currentIndex();
  if (!current.isValid()) return;
  currentRow_ = current.row() + 1;
  currentColumn_ = current.column();
}

void GridView::OnClicked(const QModelIndex& index) {
  // The press has made the cell current already, and the selection figures may have moved the
  // current cell on to the last row they read: the pick works on that row. The focus goes by
  // the column clicked, also when the click changed neither the row nor the view's current
  // cell, which the view then does not report.
  if (quiet_ > 0 || !index.isValid()) return;
  selectionEndColumn_ = index.column();
  picked_ = true;
  emit CellPicked();
}

}  // namespace zabuki::ui
