#include "WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "QtText.h"

namespace zabuki::ui::testing {

void WriteSheet(const QString& path, const std::vector<SampleRow>& rows,
                const WindowGeometry& geometry, const QString& sheetMemo) {
  RowTable table;
  for (const SampleRow& row : rows) {
    const int k = table.AppendRow(RowField::Memo1, U16(row.memo1)).row;
    table.SetRowField(k, RowField::Memo2, U16(row.memo2));
    table.SetRowField(k, row.value);
  }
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

void Window::Click(const char* button) const {
  QTest::mouseClick(Get<QAbstractButton>(button), Qt::LeftButton);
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
