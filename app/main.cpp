#include <QApplication>
#include <cstring>
#include <iostream>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#endif

#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/FirstPaintProbe.h"
#include "core/Texts.h"
#include "ui/platform/QtPlatform.h"
#include "ui/recovery/RecoveryCopy.h"
#include "ui/recovery/RecoveryPlace.h"
#include "ui/window/MainForm.h"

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
    "「--help」という名前のファイルは ./--help と指定してください。\n"
    "使い方の詳しい説明は、窓の「ヘルプ」ボタンで開く zabuki.wri にあります。\n";

bool Is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

// A window program on Windows starts without a console: the text goes to the console it was
// started from (unless its output is redirected), as UTF-8.
void Print(const char* text) {
#ifdef _WIN32
  if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN &&
      AttachConsole(ATTACH_PARENT_PROCESS)) {
    (void)std::freopen("CONOUT$", "w", stdout);
  }
  SetConsoleOutputCP(CP_UTF8);
#endif
  std::cout << text << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window, so they work without a display too.
  if (argc == 2 && (Is(argv[1], "--help") || Is(argv[1], "-h"))) {
    Print(kUsage);
    return 0;
  }
  if (argc == 2 && Is(argv[1], "--version")) {
    Print("zabuki " ZABUKI_VERSION "\n");
    Print(zabuki::texts::kLicenceLines.data());
    return 0;
  }
  QApplication app(argc, argv);
  zabuki::app::PrepareApplication();
  zabuki::ui::QtPlatform platform;
  zabuki::ui::MainForm form(platform);
  zabuki::app::WatchFirstPaintIfAsked(&form);
  // Whatever ends the program, a sheet not saved is in the recovery copy first.
  auto writeCopy = [&form] { form.Recovery().WriteNow(); };
  zabuki::ui::WatchEndRequests(writeCopy);
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, writeCopy);
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, writeCopy);
  if (!form.Load({zabuki::app::CommandLineText(), QCoreApplication::applicationDirPath()})) {
    return 1;
  }
  return app.exec();
}
