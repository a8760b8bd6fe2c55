#pragma once
// Texts between the plain code (std::u16string) and Qt (QString): both are UTF-16, so no
// conversion happens. For every layer that uses Qt: print/qt, ui, app and their tests.

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace zabuki {

inline QString Q(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string U16(const QString& text) { return text.toStdU16String(); }

// A path chosen in a dialog or named on the command line, as the file system wants it (wide on
// Windows: QtTextWin32.cpp, QtTextPosix.cpp).
std::filesystem::path ToPath(const QString& path);

}  // namespace zabuki
