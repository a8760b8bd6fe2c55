// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/window/MainForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "core/qt/QtText.h"
#include "ui/commands/CalculatorCommands.h"
#include "ui/commands/DesktopCommands.h"
#include "ui/commands/EntryCommands.h"
#include "ui/commands/PrintCommands.h"
#include "ui/commands/SelectionCommands.h"
#include "ui/commands/SheetCommands.h"
#include "ui/commands/SortCommands.h"
#include "ui/design/ConfirmDialog.h"
#include "ui/design/ControlFactory.h"
#include "ui/design/ControlNames.h"
#include "ui/design/MainFormDesign.h"
#include "ui/input/EnterPressesButtons.h"
#include "ui/input/RowsCopy.h"
#include "ui/input/SheetDrop.h"
#include "ui/input/Shortcuts.h"
#include "ui/place/WindowPlacement.h"
#include "ui/platform/Platform.h"
#include "ui/recovery/RecoveryCopy.h"
#include "ui/sheet/FiguresNews.h"
#include "ui/sheet/LayoutRules.h"
#include "ui/sheet/SheetChange.h"
#include "ui/sheet/WindowRefresh.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/KeyRuledField.h"
#include "ui/widgets/KeyRules.h"
#include "ui/window/GridUndo.h"

namespace zabuki::ui {

MainForm::MainForm(Platform& platform, QWidget* parent)
    : QWidget(parent), platform_(platform), twips_(Twips::ForScreen(screen())) {
  setObjectName(QString::fromLatin1(names::kMainForm));
  changes_ = new SheetChanges(this);
  recovery_ = new RecoveryCopy([this] { return Parts(); }, this);
  connect(changes_, &SheetChanges::Changed, recovery_, &RecoveryCopy::Changed);
  SetBackground(this, kMainBackground);
  // Window frames differ between platforms, so the minimum is the design's client area.
  setMinimumSize(twips_.ToPxX(kDesignClientWidth), twips_.ToPxY(kDesignClientHeight));
  resize(minimumSize());
  BuildControls();
  WireControls();
  InstallShortcuts(this);
  LetEnterPressButtons(this);
  auto* table = findChild<QTableWidget*>(QString::fromLatin1(names::kGrid));
  undo_ = new GridUndo([this] { return Parts(); }, table, this);
  connect(changes_, &SheetChanges::Changed, undo_, &GridUndo::Changed);
  connect(grid_.get(), &GridView::CellPicked, undo_, &GridUndo::EndPass);
  connect(grid_.get(), &GridView::SelectionChanged, undo_, &GridUndo::EndPass);
  new RowsCopy(*grid_, table, controls_.entryFields, this);
  new SheetDrop(this, [this](const QList<QUrl>& urls) { sheet::DropSheet(Parts(), urls); });
}

MainForm::~MainForm() = default;

void MainForm::BuildControls() {
  for (const ControlDef& def : MainFormControls()) {
    QWidget* widget = CreateControl(def, this, twips_);
    placed_.emplace_back(&def, widget);
    // The frame's controls come next, so that Tab visits them where the frame stands.
    if (def.kind == ControlKind::Frame) {
      for (const ControlDef& inner : CalculatorControls()) CreateControl(inner, widget, twips_);
    }
  }

  auto find = [this]<class W>(W*& into, const char* name) {
    into = findChild<W*>(QString::fromLatin1(name));
    Q_ASSERT(into);
  };
  controls_.window = this;
  for (const FieldDef& def : kRowFields) {
    const names::FieldControls& named = names::kFieldControls[static_cast<std::size_t>(def.field)];
    const auto at = static_cast<std::size_t>(def.field);
    find(controls_.entryFields[at], named.entryField);
    if (named.shownBox) find(controls_.shownBoxes[at], named.shownBox);
  }
  find(controls_.sheetMemoField, names::kSheetMemoField);
  find(controls_.calculatorDisplay, names::kCalculatorDisplay);
  find(controls_.statusLabel, names::kStatusLabel);
  find(controls_.totalLabel, names::kTotalLabel);
  find(controls_.averageLabel, names::kAverageLabel);
  controls_.statusRoom = StatusRoom();
  QTableWidget* table = nullptr;
  find(table, names::kGrid);
  grid_ = std::make_unique<GridView>(table, twips_);

  // The fields are tied to the captions beside them, for screen readers and Alt keys alike.
  findChild<QLabel*>(QString::fromLatin1(names::kNumberCaption))
      ->setBuddy(controls_.Field(RowField::Value));
  findChild<QLabel*>(QString::fromLatin1(names::kSheetMemoCaption))
      ->setBuddy(controls_.sheetMemoField);
  // The figures are read with their captions: "合計 4500".
  auto* totalCaption = findChild<QLabel*>(QString::fromLatin1(names::kTotalCaption));
  auto* averageCaption = findChild<QLabel*>(QString::fromLatin1(names::kAverageCaption));
  totalCaption->setBuddy(controls_.totalLabel);
  averageCaption->setBuddy(controls_.averageLabel);
  controls_.figuresNews = new FiguresNews(this, totalCaption, averageCaption);
  // Only the key rules decide what reaches the number fields, also for a text that comes whole.
  const auto beep = [this] { platform_.Beep(); };
  qobject_cast<KeyRuledField*>(controls_.Field(RowField::Value))
      ->SetTextRule([](const QString& text,
                       bool fieldEmpty) { return NumberTextAdmitted(U16(text), fieldEmpty); },
                    beep);
  qobject_cast<KeyRuledField*>(controls_.calculatorDisplay)
      ->SetTextRule([](const QString& text, bool) { return CalcTextAdmitted(U16(text)); }, beep);
}

int MainForm::StatusRoom() const {
  QRect status, column;
  for (const auto& [def, widget] : placed_) {
    if (def->name == std::string_view(names::kStatusLabel)) status = twips_.ToPx(def->place);
    if (def->name == std::string_view(names::kClearAllButton)) column = twips_.ToPx(def->place);
  }
  return column.right() - status.left() + 1;
}

template <class Handler>
void MainForm::OnClick(const char* button, Handler handler) {
  auto* widget = findChild<QPushButton*>(QString::fromLatin1(button));
  Q_ASSERT(widget);
  connect(widget, &QPushButton::clicked, this, handler);
}

void MainForm::WireControls() {
  for (QLineEdit* field : controls_.entryFields) field->installEventFilter(this);
  for (QLineEdit* field : {controls_.sheetMemoField, controls_.calculatorDisplay})
    field->installEventFilter(this);
  for (const FieldDef& def : kRowFields) {
    if (QCheckBox* box = controls_.shownBoxes[static_cast<std::size_t>(def.field)])
      connect(box, &QCheckBox::clicked, this, [this, field = def.field] { ShownSwitch(field); });
  }
  connect(controls_.sheetMemoField, &QLineEdit::textChanged, this, [this](const QString& text) {
    // A load or clear all has set the memo already and only shows it.
    std::u16string memo = U16(text);
    if (memo == sheet_.sheetMemo) return;
    sheet_.sheetMemo = std::move(memo);
    CommitChange(Parts(), {ChangeKind::SheetMemo, 0, RowField::Value, grid_->CurrentRow()});
  });
  connect(grid_.get(), &GridView::CellPicked, this, [this] { entry::CellPick(Parts()); });
  connect(grid_.get(), &GridView::SelectionChanged, this,
          [this] { selection::ShowStats(Parts()); });

  for (const FieldDef& def : kRowFields) {
    OnClick(names::kFieldControls[static_cast<std::size_t>(def.field)].sortButton,
            [this, key = def.sortKey] { sort::SortBy(Parts(), key); });
  }
  OnClick(names::kClearAllButton, [this] { OpenClearAll(); });
  OnClick(names::kSaveButton, [this] { sheet::Save(Parts()); });
  OnClick(names::kOpenButton, [this] { sheet::Open(Parts()); });
  OnClick(names::kPrintButton, [this] { OpenPrint(); });
  OnClick(names::kHelpButton, [this] { desktop::OpenHelp(Parts(), programFolder_); });
  OnClick(names::kSystemCalculatorButton, [this] { desktop::StartSystemCalculator(Parts()); });
  OnClick(names::kQuitButton, [this] { OpenQuit(); });
  OnClick(names::kDeselectButton, [this] { SummaryRefresh(Parts()); });
  OnClick(names::kInsertRowButton, [this] { entry::InsertRow(Parts()); });
  OnClick(names::kDeleteRowButton, [this] { entry::DeleteRow(Parts()); });

  OnClick(names::kCalcTotalButton,
          [this] { calculator::Append(Parts(), controls_.totalLabel->text()); });
  OnClick(names::kCalcAverageButton,
          [this] { calculator::Append(Parts(), controls_.averageLabel->text()); });
  const std::pair<const char*, char16_t> operators[] = {{names::kCalcPlusButton, u'+'},
                                                        {names::kCalcMinusButton, u'-'},
                                                        {names::kCalcTimesButton, u'*'},
                                                        {names::kCalcDivideButton, u'/'}};
  for (const auto& [button, op] : operators) {
    OnClick(button, [this, op = op] { calculator::Append(Parts(), QString(QChar(op))); });
  }
  OnClick(names::kCalcEqualsButton, [this] { calculator::Evaluate(Parts()); });
  OnClick(names::kCalcClearButton, [this] { calculator::ClearDisplay(Parts()); });
}

bool MainForm::Load(const Startup& startup) {
  CentreOnScreen(this);
  programFolder_ = desktop::ProgramFolder(startup.executableFolder);
  grid_->SetUp();
  grid_->SetColumnWidths(ColumnWidths(grid_->WidthTwips(), kAllShown));
  if (startup.commandLine.isEmpty()) {
    sheet::SetUpNewSheet(Parts());
    show();
  } else {
    switch (sheet::StartupLoad(Parts(), startup.commandLine)) {
      case sheet::StartupOutcome::Refused:
        return false;
      case sheet::StartupOutcome::NewSheet:
        show();
        break;
      case sheet::StartupOutcome::Loaded:
        break;  // shown at the file's place and size already
    }
  }
  // Asked at every start, over the window as it stands: a sheet left unsaved matters as much
  // to someone who always opens files by a double click.
  recovery_->OfferLeftOver();
  undo_->Reset();
  update();
  return true;
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (SheetUndoKey(watched, *key)) return true;
  // A paste is no typed character: the field checks the pasted text against its rules.
  if (key->matches(QKeySequence::Paste)) return false;
  const std::optional<char16_t> ch = KeyCharacter(*key);
  if (!ch) return false;
  for (const FieldDef& def : kRowFields)
    if (watched == controls_.Field(def.field)) return entry::FieldKey(Parts(), def.field, *ch);
  if (watched == controls_.calculatorDisplay) return calculator::DisplayKey(Parts(), *ch);
  return false;
}

bool MainForm::SheetUndoKey(QObject* watched, const QKeyEvent& key) {
  // The grid's undo keys, in a field that has nothing of its own to undo or redo with them, as a
  // spreadsheet undoes outside the editing of a cell: so the menu's Ctrl+Z is reached also after
  // a click on the grid has sent the focus to a field.
  QList<QLineEdit*> fields{controls_.entryFields.begin(), controls_.entryFields.end()};
  fields.append(controls_.sheetMemoField);
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (!field || !fields.contains(field)) return false;
  const QKeyCombination pressed(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key()));
  const bool undo = pressed == (Qt::CTRL | Qt::Key_Z);
  const bool redo =
      pressed == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z) || pressed == (Qt::CTRL | Qt::Key_Y);
  if (!undo && !redo) return false;
  if (undo ? field->isUndoAvailable() : field->isRedoAvailable()) {
    undo ? field->undo() : field->redo();
    return true;
  }
  const bool done = undo ? undo_->Undo() : undo_->Redo();
  // The fields start a new row where they did after a number: at the first one shown.
  if (done && field != controls_.sheetMemoField && !grid_->IsDataRow(grid_->CurrentRow())) {
    Focus(controls_, FirstShownField(controls_.Shown()));
  }
  return true;
}

void MainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutPass();
}

void MainForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // Restoring may leave the size as it was, so no resize event would run the pass.
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  // Passes are skipped while the window is minimised, so a pass missed then is made up for here.
  if (change->oldState().testFlag(Qt::WindowMinimized) && !isMinimized()) LayoutPass();
}

void MainForm::closeEvent(QCloseEvent* event) {
  // Closing the window ends the program at once, without the quit dialog; rows not saved stay
  // in the recovery copy.
  recovery_->WriteNow();
  event->accept();
  platform_.ExitProcess(0);
}

void MainForm::LayoutPass() {
  if (isMinimized() || !grid_) return;
  // Qt keeps the window at its minimum itself, so the growth is never negative.
  const int dw = std::max(0, width() - minimumWidth());
  const int dh = std::max(0, height() - minimumHeight());
  for (const auto& [def, widget] : placed_) {
    if (def->rule == ResizeRule::Fixed) continue;
    const QRect place = Resized(twips_.ToPx(def->place), def->rule, dw, dh);
    if (def->look & kSizedToText) {
      widget->move(place.topLeft());
    } else {
      widget->setGeometry(place);
    }
  }
  // Only memo 1's field follows its box here; each other field's follows its own switch.
  controls_.Field(RowField::Memo1)->setVisible(controls_.Shown(RowField::Memo1));
  ApplyColumnWidths();
  Focus(controls_, FirstShownField(controls_.Shown()));
}

void MainForm::ShownSwitch(RowField field) {
  controls_.Field(field)->setVisible(controls_.Shown(field));
  ApplyColumnWidths();
  Focus(controls_, FocusAfterSwitch(field, controls_.Shown()));
}

void MainForm::ApplyColumnWidths() {
  grid_->SetColumnWidths(ColumnWidths(grid_->WidthTwips(), controls_.Shown()));
}

// show() returns at once, so the caller goes on before the user answers. onYes is moved into the
// connection and lives there until the dialog is gone.
void MainForm::OpenConfirm(const DialogDesign& design, std::function<bool(QDialog*)> onYes) {
  // Made afresh at every opening and destroyed on close; "いいよ" closes it when onYes says so.
  auto* dialog = new ConfirmDialog(design, this, twips_);
  connect(dialog, &ConfirmDialog::YesClicked, this, [dialog, onYes = std::move(onYes)] {
    // A false result leaves the dialog open, so the user can try again or close it.
    if (onYes(dialog)) dialog->accept();
  });
  dialog->show();
}

void MainForm::OpenClearAll() {
  platform_.Beep();
  OpenConfirm(GohasanDesign(), [this](QDialog*) {
    sheet::ClearAll(Parts());
    return true;
  });
}

void MainForm::OpenQuit() {
  platform_.Beep();
  OpenConfirm(OwariDesign(), [this](QDialog*) {
    // The user has said the sheet may go.
    recovery_->Remove();
    platform_.ExitProcess(0);
    return true;
  });
}

void MainForm::OpenPrint() {
  platform_.Beep();
  // PrintSheet is given the dialog, and its result decides whether the dialog closes.
  OpenConfirm(InsatsuDesign(),
              [this](QDialog* dialog) { return print::PrintSheet(Parts(), dialog); });
}

}  // namespace zabuki::ui
