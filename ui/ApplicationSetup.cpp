#include "ApplicationSetup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>

#include "MainFormDesign.h"
#include "QtText.h"
#include "Texts.h"

namespace zabuki::ui {
namespace {

constexpr double kDesignPointSize = 11.25;

void SubstituteWhereMissing(const QString& family, const QStringList& standIns) {
  if (QFontDatabase::hasFamily(family)) return;
  QFont::insertSubstitutions(family, standIns);
}

QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 32, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(QColor::fromRgb(kMainBackground));
    QPainter painter(&pixmap);
    painter.setPen(QColor::fromRgb(0x0000FF));
    painter.drawRect(0, 0, size - 1, size - 1);
    QFont font = QApplication::font();
    font.setPixelSize(size * 3 / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("ざ"));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

void PrepareApplication() {
  QApplication::setApplicationName(Q(texts::kShortTitle));
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
  // IPAPGothic and IPAMincho keep the metrics of the faces the design names.
  SubstituteWhereMissing(QStringLiteral("ＭＳ Ｐゴシック"),
                         {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                          QStringLiteral("Noto Sans CJK JP")});
  SubstituteWhereMissing(QStringLiteral("ＭＳ 明朝"),
                         {QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho"),
                          QStringLiteral("Noto Serif CJK JP")});
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPointSizeF(kDesignPointSize);
  QApplication::setFont(font);
  QApplication::setWindowIcon(ApplicationIcon());
}

}  // namespace zabuki::ui
