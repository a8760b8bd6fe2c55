// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Qt's own texts and message boxes, through the real platform seam on the offscreen platform,
// which has no native dialogs: Qt's own file dialog and message box are what the user meets.

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/ApplicationSetup.h"
#include "tests/support/QtSkip.h"
#include "ui/platform/QtPlatform.h"

using namespace Qt::StringLiterals;
using zabuki::ui::FileKind;
using zabuki::ui::MessageKind;
using zabuki::ui::MessageStyle;
using zabuki::ui::QtPlatform;

namespace {

// Opens Qt's file dialogs, message boxes and line edit menu and checks their wording, width and
// side effects. The dialogs are modal, so the call that shows one does not return until it is
// closed. Each test therefore queues a zero timer first; it fires inside the dialog's own event
// loop, copies what is shown into local variables and closes the dialog. The checks come after the
// call has returned and use only those copies.
QStringList ButtonTexts(const QList<QAbstractButton*>& buttons) {
  QStringList texts;
  for (const QAbstractButton* button : buttons) texts << button->text();
  // The order of buttons depends on the platform's layout, so they are sorted by character code;
  // the expected lists are written in that order, キ before 保 and い before は.
  texts.sort();
  return texts;
}

}  // namespace

class QtTextsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void saveDialogAndReplaceQuestionReadJapanese() {
    if (QGuiApplication::platformName() == u"windows"_s)
      ZABUKI_QSKIP("Windows shows its own file dialog, with its own texts, not Qt's");
    QTemporaryDir dir;
    const QString existing = dir.filePath(u"家計.123"_s);
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QString title, fileNameLabel, question, startFolder;
    QStringList dialogButtons, answers;
    QFileDialog* dialog = nullptr;
    QTimer::singleShot(0, this, [&] {
      dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      title = dialog->windowTitle();
      startFolder = dialog->directory().absolutePath();
      if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
        dialogButtons = ButtonTexts(box->buttons());
      }
      if (auto* label = dialog->findChild<QLabel*>(u"fileNameLabel"_s)) {
        fileNameLabel = label->text();
      }
      auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
      if (!edit) return dialog->reject();
      edit->setText(existing);
      // The replace question is modal inside accept; answer No, then cancel the dialog.
      QTimer::singleShot(0, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          question = box->text();
          answers = ButtonTexts(box->buttons());
          box->button(QMessageBox::No)->click();
        }
        QTimer::singleShot(0, dialog, [&] { dialog->reject(); });
      });
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QtPlatform platform;
    const QString chosen =
        platform.AskSaveFileName(nullptr, u"新規.123"_s, FileKind::Sheet, dir.path());
    QVERIFY2(dialog, "no file dialog was shown");
    QCOMPARE(startFolder, QDir(dir.path()).absolutePath());  // the folder it was given
    QCOMPARE(chosen, QString());
    QCOMPARE(title, u"名前を付けて保存"_s);
    QCOMPARE(fileNameLabel, u"ファイル名(&N):"_s);
    QCOMPARE(dialogButtons, (QStringList{u"キャンセル"_s, u"保存(&S)"_s}));
    QVERIFY2(question.contains(u"既に存在します"_s) && question.contains(u"置き換えますか"_s),
             qPrintable(question));
    QCOMPARE(answers, (QStringList{u"いいえ(&N)"_s, u"はい(&Y)"_s}));
  }

  // The program keeps no settings: neither dialog leaves its history in the user's
  // configuration, and each has its caption.
  void fileDialogsLeaveNothingInTheConfiguration_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("caption");
    QTest::newRow("save") << true << u"名前を付けて保存"_s;
    QTest::newRow("open") << false << u"開く"_s;
  }

  void fileDialogsLeaveNothingInTheConfiguration() {
    QFETCH(bool, save);
    QFETCH(QString, caption);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The next line deletes the whole configuration folder, so the test has to run with a home
    // directory set aside for it. A failed check returns before the deletion.
    QVERIFY(config.startsWith(QDir::homePath()));  // the test's own HOME
    QDir(config).removeRecursively();
    QTemporaryDir dir;
    QString title;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      // If no dialog came up the title stays empty and the caption check fails.
      if (!dialog) return;
      title = dialog->windowTitle();
      dialog->reject();
    });
    QtPlatform platform;
    if (save) {
      platform.AskSaveFileName(nullptr, u"家計.123"_s, FileKind::Sheet, dir.path());
    } else {
      platform.AskOpenFileName(nullptr, dir.path());
    }
    QCOMPARE(title, caption);
    // Hidden entries count as well; a folder that was never created again gives an empty list and
    // passes.
    const QStringList left =
        QDir(config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u", "_s)));
  }

  // Style 8 is neither a button set nor an icon value: OK and no icon, like style 0. Every box
  // is wide enough for its title, also when its text is short. A lone CR breaks the line, as
  // CR LF does. A screen reader meets a box by its title, reads its text as its description,
  // and hears what it means: a warning or an error as an alert, anything else as a dialog,
  // whatever its style.
  void messageBoxesShowTheirStyleAndTheirWholeTitle_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("kind");  // -1: the style's own
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("shown");
    const int alert = QAccessible::AlertMessage, dialog = QAccessible::Dialog;
    const auto add = [](const char* tag, const QString& text, const QString& title, int style,
                        int kind, QMessageBox::Icon icon, int role, const QString& shown = {}) {
      QTest::newRow(tag) << text << title << style << kind << int(icon) << role
                         << (shown.isEmpty() ? text : shown);
    };
    add("style 8", u"これ以上行を追加できません。"_s, u"【ざぶきのすけ】Ver.1.0"_s, 8, -1,
        QMessageBox::NoIcon, alert);
    add("style 8, no title", u"その行は削除できません"_s, QString(), 8, -1, QMessageBox::NoIcon,
        alert);
    add("style 8 that tells the job is done", u"印刷を終了しました。"_s,
        u"【ざぶきのすけ】Ver.1.0"_s, 8, int(MessageKind::Information), QMessageBox::NoIcon,
        dialog);
    add("style 0", u"全体の合計と平均を表示します。"_s, u"選択された範囲が不正です。"_s, 0, -1,
        QMessageBox::NoIcon, dialog);
    add("style 16", u"zabuki.wriファイルがありません。"_s, u"【ざぶきのすけ】Ver.1.0"_s, 16, -1,
        QMessageBox::Critical, alert);
    add("a short text", u"０"_s, u"【ざぶきのすけ】を起動できません。"_s, 8, -1,
        QMessageBox::NoIcon, alert);
    add("line breaks", u"一行目\r二行目\r\n三行目\n四行目"_s, QString(), 8, -1, QMessageBox::NoIcon,
        alert, u"一行目\n二行目\n三行目\n四行目"_s);
  }

  void messageBoxesShowTheirStyleAndTheirWholeTitle() {
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, style);
    QFETCH(int, kind);
    QFETCH(int, icon);
    QFETCH(int, role);
    QFETCH(QString, shown);
    QMessageBox* box = nullptr;
    int shownIcon = -1, width = 0, shownRole = -1;
    QString shownTitle, shownText, accessibleName, description;
    QStringList buttons;
    QTimer::singleShot(0, this, [&] {
      box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      shownText = box->text();
      shownIcon = box->icon();
      shownTitle = box->windowTitle();
      buttons = ButtonTexts(box->buttons());
      width = box->width();
      if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box)) {
        shownRole = accessible->role();
        accessibleName = accessible->text(QAccessible::Name);
        description = accessible->text(QAccessible::Description);
      }
      box->button(QMessageBox::Ok)->click();
    });
    QtPlatform platform;
    if (kind < 0) {
      platform.ShowMessage(nullptr, text, title, static_cast<MessageStyle>(style));
    } else {
      platform.ShowMessage(nullptr, text, title, static_cast<MessageStyle>(style),
                           static_cast<MessageKind>(kind));
    }
    QVERIFY2(box, "no message box was shown");
    QCOMPARE(shownText, shown);
    QCOMPARE(shownIcon, icon);
    QCOMPARE(buttons, QStringList{u"OK"_s});
    QCOMPARE(shownTitle, title.isEmpty() ? u"zabuki"_s : title);
    QCOMPARE(shownRole, role);
    QCOMPARE(accessibleName, shownTitle);
    QCOMPARE(description, shown);
    // The caption in a bold face, and at least the window icon and three caption buttons
    // beside it.
    QFont caption = QApplication::font();
    caption.setBold(true);
    const QFontMetrics metrics(caption);
    QVERIFY2(width >= metrics.horizontalAdvance(shownTitle) + 4 * metrics.height(),
             qPrintable(QString::number(width)));
  }

  // A message that comes up of itself takes no key in its first moments: a Return typed for the
  // window under it a moment too late does not close it unread. Read, it closes on Return.
  void anUnaskedMessageTakesNoKeysAtFirst() {
    bool openAfterFirstReturn = false;
    int returns = 0;
    QElapsedTimer shown;
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      shown.start();
      QTest::keyClick(box, Qt::Key_Return);
      ++returns;
      openAfterFirstReturn = box->isVisible();
      // Then Return again and again, as someone who has read it would press it.
      auto* again = new QTimer(box);
      connect(again, &QTimer::timeout, box, [&, box] {
        ++returns;
        QTest::keyClick(box, Qt::Key_Return);
      });
      again->start(50);
    });
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, this, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    limit.start(5000);
    QtPlatform platform;
    platform.ShowUnaskedMessage(nullptr, u"text"_s, u"title"_s, zabuki::ui::kWarningMessage);
    QVERIFY2(openAfterFirstReturn, "a Return at once does not close it");
    QVERIFY2(limit.isActive(), "Return closes it after a while");
    QVERIFY(returns > 1);
    QVERIFY(shown.elapsed() >= QtPlatform::kUnaskedKeysAfterMs);
  }

  void lineEditMenuReadsJapanese() {
    QLineEdit edit;
    // The caller owns the menu. It is declared after the edit and so destroyed before it, which
    // matters because the edit is also its parent.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
      // An action's text can carry its shortcut after a tab; only the part before it is kept.
      if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);
    }
    QVERIFY(!texts.isEmpty());
    // Only the beginnings are compared, since a mnemonic such as (&U) can follow the words.
    QVERIFY2(texts.first().startsWith(u"元に戻す"_s), qPrintable(texts.join(u", "_s)));
    QVERIFY2(texts.last().startsWith(u"すべてを選択"_s), qPrintable(texts.join(u", "_s)));
  }
};

QTEST_MAIN(QtTextsTest)
#include "tst_qttexts.moc"
