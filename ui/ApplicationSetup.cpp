#include "ApplicationSetup.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>

#include "FlatStyle.h"
#include "MainFormDesign.h"
#include "PrintJob.h"
#include "QtText.h"
#include "Texts.h"

namespace zabuki::ui {
namespace {

constexpr double kDesignPointSize = 11.25;

// A ruled sheet on the window's green: drawn, so no font is needed this early.
QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 32, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(QColor::fromRgb(kMainBackground));
    QPainter painter(&pixmap);
    const QColor blue = QColor::fromRgb(0x0000FF);
    painter.setPen(blue);
    painter.drawRect(0, 0, size - 1, size - 1);
    const int step = size / 4;
    for (int y = step; y < size - 1; y += step) painter.drawLine(2, y, size - 3, y);
    painter.drawLine(size * 2 / 3, 2, size * 2 / 3, size - 3);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// Qt's own texts (file dialogs, the replace question, the line edits' menu, message box buttons)
// in Japanese like all of ours, whatever the system's language. Windows has no shared Qt, so the
// translation travels beside the program there.
void LoadQtTranslation() {
  static bool loaded = false;
  if (loaded) return;
  const QString programFolder = QCoreApplication::applicationDirPath();
  const QString folders[] = {programFolder, programFolder + QStringLiteral("/translations"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
  auto* translator = new QTranslator(QCoreApplication::instance());
  for (const QString& folder : folders) {
    if (translator->load(QStringLiteral("qtbase_ja"), folder)) {
      loaded = QCoreApplication::installTranslator(translator);
      return;
    }
  }
  delete translator;
}

}  // namespace

void PrepareApplication() {
  LoadQtTranslation();
  QApplication::setApplicationName(Q(texts::kShortTitle));
  QApplication::setStyle(new FlatStyle);
  QApplication::setPalette(FixedPalette());
  // IPAPGothic and IPAMincho keep the metrics of the faces the design names. A substitute is
  // only tried when the named face is not installed.
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                             {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                              QStringLiteral("Noto Sans CJK JP")});
  QFont::insertSubstitutions(Q(kPrintFontName),
                             {QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho"),
                              QStringLiteral("Noto Serif CJK JP")});
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPointSizeF(kDesignPointSize);
  QApplication::setFont(font);
  QApplication::setWindowIcon(ApplicationIcon());
}

}  // namespace zabuki::ui
