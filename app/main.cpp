#include <QApplication>

#include "ApplicationSetup.h"
#include "CommandLine.h"
#include "FirstPaintProbe.h"
#include "MainForm.h"
#include "QtPlatform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zabuki::ui::PrepareApplication();
  zabuki::ui::QtPlatform platform;
  zabuki::ui::MainForm form(platform);
  zabuki::ui::WatchFirstPaintIfAsked(&form);
  if (!form.Load({zabuki::ui::CommandLineText(), QCoreApplication::applicationDirPath()})) {
    return 1;
  }
  return app.exec();
}
