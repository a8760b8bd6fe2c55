/*
 * Opens the help file and starts a calculator, both through parts.platform. OpenHelp joins folder
 * and file name directly, so its folder must end in a separator, which ProgramFolder sees to. What
 * cannot be found is reported in a stop message owned by the main window.
 */
#include "DesktopCommands.h"

#include <QFileInfo>
#include <QUrl>

#include "Platform.h"
#include "QtText.h"

namespace zabuki::ui::desktop {

// Either separator at the end is accepted as it is; "C:/zabuki" becomes "C:/zabuki/".
QString ProgramFolder(const QString& executableFolder) {
  if (executableFolder.endsWith(u'/') || executableFolder.endsWith(u'\\')) {
    return executableFolder;
  }
  return executableFolder + u'/';
}

QStringList CalculatorCandidates() {
#ifdef _WIN32
  return {QStringLiteral("calc.exe")};
#else
  return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
          QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
          QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
#endif
}

void OpenHelp(const WindowParts& parts, const QString& programFolder) {
  const QString path = programFolder + Q(kHelpFileName);
  if (!QFileInfo(path).isFile()) {
    parts.platform.ShowMessage(parts.controls.window, Q(kNoHelpFile), Q(kHelpTitle), kStopMessage);
    return;
  }
  parts.platform.OpenDocument(QUrl::fromLocalFile(path));
}

void StartSystemCalculator(const WindowParts& parts) {
  for (const QString& name : CalculatorCandidates()) {
    const QString program = parts.platform.FindProgram(name);
    if (program.isEmpty()) continue;
    // The first program found settles the matter: if it fails to start, the user is told and no
    // further candidate is tried.
    if (!parts.platform.StartProgram(program, {})) {
      parts.platform.ShowMessage(parts.controls.window, Q(kCalculatorDidNotStart) + program,
                                 Q(kCalculatorTitle), kStopMessage);
    }
    return;
  }
  parts.platform.ShowMessage(parts.controls.window, Q(kNoCalculator), Q(kCalculatorTitle),
                             kStopMessage);
}

}  // namespace zabuki::ui::desktop
