// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/PdfCommand.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/System.h"
#include "core/SheetState.h"
#include "core/Utf.h"
#include "print/qt/SheetPrinting.h"
#include "sheetfile/SheetFile.h"

using namespace Qt::StringLiterals;

namespace zabuki::cli {

namespace {

// Qt's own notes (a missing runtime folder and the like) are not the command's output; a print
// failure carries what Qt said in its reason.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << "\n";
}

// Fonts and the PDF writer need a Gui application, on a platform that needs no display.
std::unique_ptr<QGuiApplication> HeadlessApplication() {
  if (QGuiApplication::instance() != nullptr) return nullptr;
  qInstallMessageHandler(&QuietQt);
  static int argc = 3;
  static char name[] = "zabuki-cli";
  static char platformOption[] = "-platform";
  static std::string platform = HeadlessQtPlatform();
  static char* argv[] = {name, platformOption, platform.data(), nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

int Pdf(const Parsed& parsed, std::ostream& out, std::ostream& err) {
  const std::string& in = parsed.operands[0];
  const std::string& target = parsed.operands[1];
  if (SameFile(in, target, err)) return 1;
  SheetState state;
  if (!LoadSheet(in, state, err)) return 1;
  // As after opening the file in the window: the document title is the bare file name.
  if (in != kStandardStream) {
    const std::u8string fileName = std::filesystem::u8path(in).filename().u8string();
    state.documentTitle = FromUtf8(std::string(fileName.begin(), fileName.end()));
  }

  const auto application = HeadlessApplication();
  // The PDF writer needs a file: for standard output it writes one in a folder of its own.
  QTemporaryDir folder;
  const bool toStandardOutput = target == kStandardStream;
  if (toStandardOutput && !folder.isValid()) {
    err << "zabuki-cli: " << folder.errorString().toStdString() << "\n";
    return 1;
  }
  const QString path =
      toStandardOutput ? folder.filePath(u"sheet.pdf"_s) : QString::fromStdString(target);
  const PrintResult result = PrintToPdfFile(path, state.rows, state.documentTitle, state.sheetMemo);
  if (result.outcome != PrintOutcome::Printed) {
    err << ToUtf8(result.reason) << "\n";
    return 1;
  }
  if (toStandardOutput) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      err << "zabuki-cli: " << file.errorString().toStdString() << "\n";
      return 1;
    }
    const QByteArray bytes = file.readAll();
    out.write(bytes.constData(), bytes.size());
  }
  return 0;
}

}  // namespace

void RegisterPdfCommand() { SetPdfRunner(&Pdf); }

}  // namespace zabuki::cli
