// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Main_form: builds the controls from the design table and wires each one to its handler. The
// handlers are plain functions over the sheet, the grid adapter and the platform seam.

#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/SheetState.h"
#include "ui/place/Twips.h"
#include "ui/sheet/WindowParts.h"

class QDialog;
class QKeyEvent;

namespace zabuki::ui {

struct ControlDef;
struct DialogDesign;
class GridUndo;
class RecoveryCopy;
class SheetChanges;

class MainForm : public QWidget {
  Q_OBJECT

public:
  struct Startup {
    QString commandLine;       // the program's arguments joined by one blank; empty: a new sheet
    QString executableFolder;  // where the help document is looked for
  };

  explicit MainForm(Platform& platform, QWidget* parent = nullptr);
  ~MainForm() override;

  // The window's Load: a new sheet, or the file on the command line. False when that file is
  // not a sheet file: its message has been shown, the window never was, and the program ends.
  bool Load(const Startup& startup);

  const SheetState& Sheet() const { return sheet_; }
  const GridView& Grid() const { return *grid_; }
  // Tells of every change of the sheet, after the window shows it.
  SheetChanges& Changes() const { return *changes_; }
  // The recovery copy of the unsaved sheet; written at once before the program ends.
  RecoveryCopy& Recovery() const { return *recovery_; }
  GridUndo& Undo() const { return *undo_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  WindowParts Parts() {
    return {sheet_, *grid_, controls_, platform_, twips_, sheetFolder_, onDisk_, *changes_};
  }
  void BuildControls();
  int StatusRoom() const;  // from the design: Label6's left to the right edge of Command4
  void WireControls();
  template <class Handler>
  void OnClick(const char* button, Handler handler);
  void LayoutPass();
  // A click on the box that shows or hides the field.
  void ShownSwitch(RowField field);
  void ApplyColumnWidths();
  void OpenConfirm(const DialogDesign& design, std::function<bool(QDialog*)> onYes);
  void OpenClearAll();
  void OpenQuit();
  void OpenPrint();
  // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in an entry field or the sheet memo: the field's own undo
  // while it has one, the sheet's after that, and from an entry field the focus then goes to
  // the first field shown when the fields start a new row. False for any other key.
  bool SheetUndoKey(QObject* watched, const QKeyEvent& key);

  Platform& platform_;
  Twips twips_;
  SheetState sheet_;
  MainControls controls_;
  std::unique_ptr<GridView> grid_;
  SheetChanges* changes_ = nullptr;
  RecoveryCopy* recovery_ = nullptr;
  GridUndo* undo_ = nullptr;
  std::vector<std::pair<const ControlDef*, QWidget*>> placed_;
  QString programFolder_;
  QString sheetFolder_;
  SheetOnDisk onDisk_;
};

}  // namespace zabuki::ui
