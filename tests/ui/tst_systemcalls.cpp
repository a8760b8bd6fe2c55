// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Names with the characters a shell acts on reach the system as they are: sheet files through
// Save, Open and the command line, the help document as a file URL, programs as a path and an
// argument list that no shell ever reads.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "app/ApplicationSetup.h"
#include "tests/support/QtSkip.h"
#include "tests/ui/WindowFixture.h"
#include "ui/commands/DesktopCommands.h"
#include "ui/design/ControlNames.h"
#include "ui/platform/QtPlatform.h"
#include "ui/platform/System.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::testing::kAppTitle;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteBytes;

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// The standard output and error of this process go into a file until Finish, which gives what
// was written there; a child started meanwhile inherits them.
class OutputCapture {
public:
  explicit OutputCapture(const QString& path) : path_(path) {
    const int file =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::fflush(stdout);
    std::fflush(stderr);
    for (int fd : {1, 2}) {
      saved_[fd - 1] = ::dup(fd);
      ::dup2(file, fd);
    }
    ::close(file);
  }
  // A check that failed meanwhile wrote its message into the file: it is shown after all.
  ~OutputCapture() {
    const QByteArray text = Finish();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
  }
  QByteArray Finish() {
    if (saved_[0] < 0) return {};
    std::fflush(stdout);
    std::fflush(stderr);
    for (int fd : {1, 2}) {
      ::dup2(saved_[fd - 1], fd);
      ::close(saved_[fd - 1]);
      saved_[fd - 1] = -1;
    }
    QFile file(path_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

private:
  QString path_;
  int saved_[2] = {-1, -1};
};
#endif

QList<QStringList> Rows(const Window& w) {
  QList<QStringList> rows;
  for (int r = 1; r <= w.DataRows(); ++r) rows << w.Row(r);
  return rows;
}

}  // namespace

class SystemCallsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void aSheetFileKeepsItsName_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("; and $()") << u"a;b $(x).123"_s;
#ifndef Q_OS_WIN  // names the system there refuses anyway
    QTest::newRow("quotes, back quote, pipe, redirection") << u"it's \"q\" `x` | & > y *.123"_s;
#endif
  }

  void aSheetFileKeepsItsName() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    {
      Window w;
      QVERIFY(w.WaitActive());
      w.TypeAndEnter(names::kMemo1Field, u"rent"_s);
      w.TypeAndEnter(names::kMemo2Field, u"may"_s);
      w.TypeAndEnter(names::kNumberField, u"100"_s);
      w.Field(names::kSheetMemoField)->setText(u"memo"_s);
      const QList<QStringList> saved = Rows(w);

      w.platform.QueueFileName(path);
      w.Click(names::kSaveButton);
      QVERIFY(w.platform.messages.empty());
      QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
      QCOMPARE(w.form->windowTitle(), kAppTitle + u"  "_s + name);

      w.TypeAndEnter(names::kNumberField, u"7"_s);
      w.platform.QueueFileName(path);
      w.Click(names::kOpenButton);
      QVERIFY(w.platform.messages.empty());
      QCOMPARE(Rows(w), saved);
      QCOMPARE(w.Field(names::kSheetMemoField)->text(), u"memo"_s);
      QCOMPARE(w.form->Sheet().documentTitle, name.toStdU16String());
      // Saved again under the name it proposes, it is the same file.
      w.platform.QueueFileName(path);
      w.Click(names::kSaveButton);
      QCOMPARE(w.platform.proposedNames.last(), name);
      QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }
    // And named on the command line, whole.
    Window started(path);
    QVERIFY(started.loaded);
    QVERIFY(started.WaitActive());
    QVERIFY(started.platform.messages.empty());
    QCOMPARE(started.form->windowTitle(), kAppTitle + u"  "_s + path);
    QCOMPARE(started.Row(1), (QStringList{u"1"_s, u"rent"_s, u"may"_s, u"100"_s}));
  }

  void helpGoesToTheShellAsAFileUrl() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"x;y $(z) `w`"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString help = folder + u"/zabuki.wri"_s;
    WriteBytes(help, "help");
    Window w({}, folder);
    QVERIFY(w.WaitActive());
    w.Click(names::kHelpButton);
    QVERIFY(w.platform.messages.empty());
    QCOMPARE(w.platform.openedDocuments.size(), 1);
    const QUrl url = w.platform.openedDocuments[0];
    QVERIFY(url.isLocalFile());
    QCOMPARE(url.toLocalFile(), help);
  }

  void programsGetTheirArgumentsAsAList() {
    // The window hands the calculator over as a path and an empty list.
    {
      Window w;
      QVERIFY(w.WaitActive());
      // The system's own calculator: calc.exe on Windows, the last resort (xcalc) elsewhere.
      const QString calculator = zabuki::ui::CalculatorCandidates().constLast();
      w.platform.SetProgramsOnPath({calculator});
      w.Click(names::kSystemCalculatorButton);
      QCOMPARE(w.platform.startedPrograms.size(), std::size_t{1});
      QCOMPARE(w.platform.startedPrograms[0].first, u"/usr/bin/"_s + calculator);
      QCOMPARE(w.platform.startedPrograms[0].second, QStringList());
    }
#ifdef Q_OS_UNIX
    // And the real platform starts what it is given as it is: a program whose path and
    // arguments a shell would split, expand and run, writes them back one a line.
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"bin;touch pwned $(touch pwned)"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + u"/fake calc"_s;
    WriteBytes(program,
               "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out\"\n");
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", folder.toLocal8Bit());
    zabuki::ui::QtPlatform platform;
    const QString found = platform.FindProgram(u"fake calc"_s);
    qputenv("PATH", path);
    QCOMPARE(found, program);
    const QStringList arguments{u"$(touch pwned)"_s, u"a;b"_s, u"`touch pwned`"_s, u"*"_s};
    const QString workDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const bool started = platform.StartProgram(found, arguments);
    QDir::setCurrent(workDir);
    QVERIFY(started);
    QFile written(program + u".out"_s);
    QTRY_VERIFY(written.exists() && written.size() > 0);
    QTRY_COMPARE(written.size(), arguments.join(u'\n').toUtf8().size() + 1);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), arguments.join(u'\n') + u'\n');
    QVERIFY(!QFileInfo::exists(dir.filePath(u"pwned"_s)));
    QVERIFY(!QFileInfo::exists(folder + u"/pwned"_s));
#endif
  }

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  // The document goes to xdg-open as one argument, and its exit code comes back: 0 when a
  // program took the document, 3 or 4 when none is there for its type.
  void theDesktopsAnswerComesBack_data() {
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a program took it") << 0 << false;
    QTest::newRow("a tool is missing") << 3 << true;
    QTest::newRow("no program for the type") << 4 << true;
  }

  void theDesktopsAnswerComesBack() {
    QFETCH(int, exitCode);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString opener = dir.filePath(u"xdg-open"_s);
    WriteBytes(opener,
               "#!/bin/sh\necho 'xdg-open: no method available'\necho 'xdg-open: chatter' >&2\n"
               "printf '%s\\n' \"$@\" > \"$0.tmp\"\n/bin/mv \"$0.tmp\" \"$0.out\"\nexit " +
                   QByteArray::number(exitCode) + "\n");
    QVERIFY(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString document = dir.filePath(u"my help; $(x).wri"_s);

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit());
    zabuki::ui::QtPlatform platform;
    // What the shell's helpers print would land in the terminal the program came from.
    OutputCapture terminal(dir.filePath(u"terminal"_s));
    bool toldRefused = false;
    // The answer holds a token: once the platform has let go of every copy of the answer, the
    // opener has ended and been answered for, and no later answer can come.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> answerHeld = token;
    const bool handedOver = platform.OpenDocument(QUrl::fromLocalFile(document),
                                                  [&toldRefused, token] { toldRefused = true; });
    token.reset();
    qputenv("PATH", path);
    QVERIFY(handedOver);

    QFile written(opener + u".out"_s);
    QTRY_VERIFY(written.exists());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), document + u'\n');
    QTRY_VERIFY(answerHeld.expired());
    QCOMPARE(toldRefused, refused);
    QCOMPARE(terminal.Finish(), QByteArray());
  }

  // xdg-mime tells whether the desktop names a program for the type it takes a file for: a
  // Rich Text file named *.wri is a Write document to it (as to xdg-open), so a program for
  // Rich Text alone does not count for zabuki.wri.
  void theDesktopNamesAProgramForTheDocumentsType_data() {
    QTest::addColumn<QString>("registered");  // the types one program is the default for
    QTest::addColumn<bool>("program");
    QTest::newRow("a bare desktop") << QString() << false;
    QTest::newRow("a program for Rich Text only") << u"application/rtf;text/rtf"_s << false;
    QTest::newRow("a program for Write documents") << u"application/x-mswrite"_s << true;
  }

  void theDesktopNamesAProgramForTheDocumentsType() {
    QFETCH(QString, registered);
    QFETCH(bool, program);
    if (QStandardPaths::findExecutable(u"xdg-mime"_s).isEmpty()) {
      ZABUKI_QSKIP("xdg-mime is not installed (xdg-utils; scripts/setup.sh installs it)");
    }
    QTemporaryDir dir;
    // The system's type database, none of its programs.
    QVERIFY(QDir().mkpath(dir.filePath(u"shared"_s)));
    QVERIFY(QFile::link(u"/usr/share/mime"_s, dir.filePath(u"shared/mime"_s)));
    const char* const names[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME",       "XDG_DATA_DIRS",
                                 "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"};
    std::vector<std::optional<QByteArray>> saved;
    for (const char* name : names) {
      saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                      : std::nullopt);
      qunsetenv(name);
    }
    qputenv("XDG_CONFIG_HOME", dir.filePath(u"config"_s).toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir.filePath(u"data"_s).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", dir.filePath(u"shared"_s).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", dir.filePath(u"none"_s).toLocal8Bit());
    QVERIFY(QDir().mkpath(dir.filePath(u"data/applications"_s)));
    QVERIFY(QDir().mkpath(dir.filePath(u"config"_s)));
    if (!registered.isEmpty()) {
      WriteBytes(dir.filePath(u"data/applications/writer-test.desktop"_s),
                 ("[Desktop Entry]\nType=Application\nName=Writer\nExec=true %f\nMimeType=" +
                  registered.toUtf8() + ";\n"));
      QByteArray defaults = "[Default Applications]\n";
      for (const QString& type : registered.split(u';')) {
        defaults += type.toUtf8() + "=writer-test.desktop\n";
      }
      WriteBytes(dir.filePath(u"config/mimeapps.list"_s), defaults);
    }
    // A Rich Text document, as the help document is.
    const QString document = dir.filePath(u"zabuki.wri"_s);
    WriteBytes(document, "{\\rtf1\\ansi help}\n");
    zabuki::ui::QtPlatform platform;
    const bool found = platform.HasProgramForDocument(document);
    for (std::size_t i = 0; i < saved.size(); ++i) {
      if (saved[i]) {
        qputenv(names[i], *saved[i]);
      } else {
        qunsetenv(names[i]);
      }
    }
    QCOMPARE(found, program);
  }

  void withoutXdgOpenNothingIsHandedOver() {
    QTemporaryDir dir;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit());
    bool toldRefused = false;
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> answerHeld = token;
    const bool handedOver =
        zabuki::ui::QtPlatform().OpenDocument(QUrl::fromLocalFile(dir.filePath(u"zabuki.wri"_s)),
                                              [&toldRefused, token] { toldRefused = true; });
    token.reset();
    qputenv("PATH", path);
    QVERIFY(!handedOver);
    // Nothing was started, so nothing keeps the answer for later.
    QVERIFY(answerHeld.expired());
    QVERIFY(!toldRefused);
  }
#endif
};

QTEST_MAIN(SystemCallsTest)
#include "tst_systemcalls.moc"
