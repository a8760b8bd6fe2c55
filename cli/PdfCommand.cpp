// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/PdfCommand.h"

#include <QGuiApplication>
#include <QString>

#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliCommands.h"
#include "core/SheetState.h"
#include "core/Utf.h"
#include "print/qt/SheetPrinting.h"
#include "sheetfile/SheetFile.h"

namespace zabuki::cli {

namespace {

// Qt's own notes (a missing runtime folder and the like) are not the command's output; a print
// failure carries what Qt said in its reason.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << "\n";
}

// Fonts and the PDF writer need a Gui application; the offscreen platform needs no display.
std::unique_ptr<QGuiApplication> HeadlessApplication() {
  if (QGuiApplication::instance() != nullptr) return nullptr;
  qInstallMessageHandler(&QuietQt);
  static int argc = 3;
  static char name[] = "zabuki-cli";
  static char platformOption[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, platformOption, platform, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

int Pdf(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  if (args.size() != 3) {
    err << "usage: zabuki-cli " << kPdfUsageLine << "\n";
    return 2;
  }
  const std::filesystem::path sheetPath = std::filesystem::u8path(args[1]);
  SheetState state;
  if (!LoadSheet(args[1], state, err)) return 1;
  // As after opening the file in the window: the document title is the bare file name.
  const std::u8string fileName = sheetPath.filename().u8string();
  state.documentTitle = FromUtf8(std::string(fileName.begin(), fileName.end()));

  const auto application = HeadlessApplication();
  const PrintResult result = PrintToPdfFile(QString::fromStdString(args[2]), state.rows,
                                            state.documentTitle, state.sheetMemo);
  if (result.outcome != PrintOutcome::Printed) {
    err << ToUtf8(result.reason) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

void RegisterPdfCommand() { RegisterCommand("pdf", kPdfUsageLine, &Pdf); }

}  // namespace zabuki::cli
