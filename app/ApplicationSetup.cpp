// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "app/ApplicationSetup.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>
#include <QTranslator>

#include "ApplicationIconPng.h"
#include "core/Texts.h"
#include "core/qt/QtText.h"
#include "print/PrintJob.h"
#include "ui/widgets/FlatStyle.h"

namespace zabuki::app {
namespace {

constexpr double kDesignPointSize = 11.25;

// The installed icon at the sizes a window manager asks for most: PNG images the build draws
// from it (app/CMakeLists.txt), so that no picture is drawn and no Qt Svg is needed at start-up.
QIcon ApplicationIcon() {
  QIcon icon;
  for (const IconPng& png : kIconPngs) {
    QPixmap pixmap;
    if (pixmap.loadFromData(png.data, static_cast<uint>(png.length), "PNG")) icon.addPixmap(pixmap);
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
  QApplication::setApplicationVersion(QStringLiteral(ZABUKI_VERSION));
  // The id of the installed desktop entry: the window's group and icon in a task bar.
  QGuiApplication::setDesktopFileName(QStringLiteral(ZABUKI_APP_ID));
  QApplication::setStyle(new ui::FlatStyle);
  QApplication::setPalette(ui::FixedPalette());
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

}  // namespace zabuki::app
