// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The operations the print job needs of a printer, in its character-cell scale: one horizontal
// unit is 120 twips, one vertical unit 240 twips, origin at the top-left of the printable area.

#include <string>
#include <string_view>

namespace zabuki {

class PrinterDevice {
public:
  virtual ~PrinterDevice() = default;

  virtual void SetFontName(std::u16string_view name) = 0;
  virtual void SetFontSize(double points) = 0;
  virtual void SetScaleMode(int mode) = 0;  // 4: character cells
  virtual void SetFontBold(bool bold) = 0;
  virtual double TextWidth(std::u16string_view text) = 0;
  virtual double TextHeight(std::u16string_view text) = 0;
  virtual double Height() = 0;  // paper height in twips
  virtual void SetCurrentX(double x) = 0;
  virtual void SetCurrentY(double y) = 0;
  virtual void Print(std::u16string_view text) = 0;
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;

  // Empty while the device works; otherwise the reason it failed (the job then stops).
  virtual std::u16string Failure() const { return {}; }
};

inline constexpr int kCharacterCellScale = 4;
inline constexpr double kTwipsPerVerticalUnit = 240.0;
inline constexpr double kTwipsPerHorizontalUnit = 120.0;

}  // namespace zabuki
