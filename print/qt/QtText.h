#pragma once
// Texts between the plain code (std::u16string) and Qt (QString): both are UTF-16, so no
// conversion happens.

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace zabuki {

inline QString Q(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string U16(const QString& text) { return text.toStdU16String(); }

// A path chosen in a dialog or named on the command line, as the file system wants it.
inline std::filesystem::path ToPath(const QString& path) {
#ifdef _WIN32
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(path.toStdU16String());
#endif
}

}  // namespace zabuki
