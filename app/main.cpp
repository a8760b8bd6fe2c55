#include <QApplication>

#include "ApplicationSetup.h"
#include "FirstPaintProbe.h"
#include "MainForm.h"
#include "QtPlatform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zabuki::ui::PrepareApplication();
  zabuki::ui::QtPlatform platform;
  zabuki::ui::MainForm form(platform);
  zabuki::ui::WatchFirstPaintIfAsked(&form);
  // The system has split the command line already; the sheet path is all of it again.
  const QString commandLine = QCoreApplication::arguments().mid(1).join(u' ');
  if (!form.Load({commandLine, QCoreApplication::applicationDirPath()})) return 1;
  return app.exec();
}
