// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Inside the Qt texts: how a byte of a file name that is no UTF-8 stands in a QString, and the
// part of a file address that differs between systems.

#include <QByteArray>
#include <QString>

namespace zabuki {

inline constexpr char16_t kEscapeBase = 0xDC00;  // + a byte 0x80..0xFF that is no UTF-8

constexpr bool IsEscape(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// The path of a local file address, from the bytes of its path.
QString PathOfAddressBytes(const QByteArray& bytes);

}  // namespace zabuki
