#include "WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "QtText.h"

namespace zabuki::ui::testing {

void WriteSheet(const QString& path, const std::vector<SampleRow>& rows,
                const WindowGeometry& geometry, const QString& sheetMemo) {
  std::vector<RowRecord> records;
  for (const SampleRow& row : rows) {
    RowRecord& record = records.emplace_back();
    record.memo1 = U16(row.memo1);
    record.memo2 = U16(row.memo2);
    record.value = row.value;
    for (std::size_t i = 0; i < row.reserved.size(); ++i) record.reserved[i] = U16(row.reserved[i]);
  }
  RowTable table;
  table.ReplaceRows(std::move(records));
  const WriteResult written = WriteSheetFile(ToPath(path), geometry, U16(sheetMemo), table);
  if (!written.ok) qFatal("cannot write the test sheet %s", qPrintable(path));
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    qFatal("cannot write %s", qPrintable(path));
  }
}

Window::Window(const QString& commandLine, const QString& executableFolder)
    : form(std::make_unique<MainForm>(platform)) {
  loaded = form->Load({commandLine, executableFolder});
}

Window::~Window() {
  // Dialogs still open belong to the form and go with it.
  form.reset();
}

bool Window::WaitActive() const { return QTest::qWaitForWindowActive(form.get()); }

QLineEdit* Window::Field(const char* name) const { return Get<QLineEdit>(name); }

QString Window::LabelText(const char* name) const { return Get<QLabel>(name)->text(); }

QTableWidget* Window::Grid() const { return Get<QTableWidget>("Grid1"); }

QWidget* Window::Focused() const { return QApplication::focusWidget(); }

void Window::Type(const char* field, const QString& text) const {
  QTest::keyClicks(Field(field), text);
}

void Window::Enter(const char* field) const { QTest::keyClick(Field(field), Qt::Key_Return); }

void Window::TypeAndEnter(const char* field, const QString& text) const {
  Type(field, text);
  Enter(field);
}

void Window::ComposeAndEnter(const char* field, const QString& text) const {
  QInputMethodEvent composed;
  composed.setCommitString(text);
  QApplication::sendEvent(Field(field), &composed);
  Enter(field);
}

void Window::Click(const char* button) const {
  QTest::mouseClick(Get<QAbstractButton>(button), Qt::LeftButton);
}

void Window::ShiftClickCell(int row, int column) const {
  QTableWidget* grid = Grid();
  const QModelIndex index = grid->model()->index(row - 1, column);
  grid->scrollTo(index);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    grid->visualRect(index).center());
}

QDialog* Window::OpenDialog(const char* button, const char* dialogName) const {
  Click(button);
  QDialog* dialog = nullptr;
  const bool shown = QTest::qWaitFor([&] {
    dialog = form->findChild<QDialog*>(QString::fromLatin1(dialogName));
    return dialog && dialog->isVisible();
  });
  return shown ? dialog : nullptr;
}

bool Window::Answer(QDialog* dialog, const char* button) {
  QPointer<QDialog> guard(dialog);
  QTest::mouseClick(dialog->findChild<QAbstractButton*>(QString::fromLatin1(button)),
                    Qt::LeftButton);
  return QTest::qWaitFor([&] { return guard.isNull(); });
}

void Window::TypeRows(const QList<QStringList>& rows) const {
  for (const QStringList& row : rows) {
    TypeAndEnter("Text1", row[0]);
    TypeAndEnter("Text2", row[1]);
    TypeAndEnter("Text3", row[2]);
  }
}

int Window::DataRows() const { return Grid()->rowCount() - 1; }

QString Window::Cell(int row, int column) const {
  const QTableWidgetItem* item =
      row == 0 ? Grid()->horizontalHeaderItem(column) : Grid()->item(row - 1, column);
  return item ? item->text() : QString();
}

QStringList Window::Row(int row) const {
  QStringList cells;
  for (int c = 0; c < 4; ++c) cells << Cell(row, c);
  return cells;
}

void Window::PickCell(int row, int column) const {
  QTableWidget* grid = Grid();
  const QModelIndex index = grid->model()->index(row - 1, column);
  grid->scrollTo(index);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

}  // namespace zabuki::ui::testing
