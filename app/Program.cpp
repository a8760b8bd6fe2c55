// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "app/Program.h"

#include <QApplication>
#include <QFileInfo>
#include <cstring>
#include <vector>

#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/System.h"
#include "core/Texts.h"
#include "ui/platform/QtPlatform.h"
#include "ui/recovery/RecoveryCopy.h"
#include "ui/recovery/RecoveryPlace.h"
#include "ui/window/MainForm.h"

namespace zabuki::app {
namespace {

constexpr const char* kUsage =
    "使い方: zabuki [ファイル.123]\n"
    "usage:  zabuki [FILE.123]\n"
    "\n"
    "【ざぶきのすけ】の窓を開きます。データのファイルを指定すると、それを読み込んで開きます。\n"
    "Opens the tally sheet; given a sheet file, opens it.\n"
    "\n"
    "  -h, --help    この説明を表示して終了します (show this text and exit)\n"
    "  --version     版を表示して終了します (show the version and exit)\n"
    "\n"
    "「--help」という名前のファイルは、-- の後に指定してください（zabuki -- --help）。\n"
    "使い方の詳しい説明は、窓の「ヘルプ」ボタンで開く zabuki.wri にあります。\n";

bool Is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

}  // namespace

int RunProgram(int argc, char** argv, const std::function<void(QWidget*)>& watchWindow) {
  // Answered before any window, so they work without a display too.
  if (argc == 2 && (Is(argv[1], "--help") || Is(argv[1], "-h"))) {
    PrintToConsole(kUsage);
    return 0;
  }
  if (argc == 2 && Is(argv[1], "--version")) {
    PrintToConsole("zabuki " ZABUKI_VERSION "\n");
    PrintToConsole(texts::kLicenceLines.data());
    return 0;
  }
  // Qt takes its own options out of the list it is given; a sheet file's name must not be one.
  const QStringList given = ArgumentsOf(argc, argv);
  const ArgumentShare share =
      ShareArguments(given, [](const QString& name) { return QFileInfo::exists(name); });
  std::vector<char*> forQt{argv[0]};
  for (const int k : share.forQt) forQt.push_back(argv[k + 1]);
  forQt.push_back(nullptr);
  int qtArgc = static_cast<int>(forQt.size()) - 1;
  QApplication app(qtArgc, forQt.data());
  PrepareApplication();
  ui::QtPlatform platform;
  ui::MainForm form(platform);
  if (watchWindow) watchWindow(&form);
  // Whatever ends the program, a sheet not saved is in the recovery copy first.
  auto writeCopy = [&form] { form.Recovery().WriteNow(); };
  ui::WatchEndRequests(writeCopy);
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, writeCopy);
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, writeCopy);
  if (!form.Load(
          {StartFileName(share, qtArgc, forQt.data()), QCoreApplication::applicationDirPath()}))
    return 1;
  return QApplication::exec();
}

}  // namespace zabuki::app
