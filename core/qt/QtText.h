// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Texts between the plain code (std::u16string) and Qt (QString): both are UTF-16, so no
// conversion happens. For every layer that uses Qt: print/qt, ui, app and their tests.

#include <QString>
#include <QUrl>
#include <filesystem>
#include <string>
#include <string_view>

namespace zabuki {

inline QString Q(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string U16(const QString& text) { return text.toStdU16String(); }

// File names. A file name on Windows is UTF-16 and a QString holds it as it is. On other systems
// it is bytes, which may be no UTF-8 at all (a Shift_JIS name from an old archive). A QString
// from FromNativeBytes keeps every byte: UTF-8 as its characters, any other byte 0xXY as the
// lone surrogate U+DCXY. ToPath gives back the same bytes, and Shown puts U+FFFD in place of
// each such byte for the screen.
QString FromNativeBytes(std::string_view bytes);

// A path chosen in a dialog or named on the command line, as the file system wants it (wide on
// Windows: QtTextWin32.cpp, QtTextPosix.cpp).
std::filesystem::path ToPath(const QString& path);

// The path or name as a person reads it.
QString Shown(const QString& path);

// The local path of a file:// address, its bytes kept (those that are no UTF-8 come
// percent-encoded), when it is a file of this machine: no host, "localhost", or the host name
// given (this machine's name). Empty otherwise.
QString LocalPathOf(const QUrl& url, const QString& thisHost);

}  // namespace zabuki
