#pragma once
// The model speaks std::u16string, Qt speaks QString; both are UTF-16, so no conversion happens.

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace zabuki::ui {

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

}  // namespace zabuki::ui
