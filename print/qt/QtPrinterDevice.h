// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The printer of the print job over a QPainter on a real paged device: a PDF file (QPdfWriter),
// or the system's printer through QtSystemPrinterDevice. Positions are in the character-cell
// scale, from the top-left corner of the printable area.

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "print/PrinterDevice.h"

namespace zabuki {

class QtPrinterDevice : public PrinterDevice {
public:
  // The device must outlive this object. Nothing is drawn, and no print job is opened, before
  // the first text, line or page operation.
  explicit QtPrinterDevice(QPagedPaintDevice& device);
  ~QtPrinterDevice() override;

  QtPrinterDevice(const QtPrinterDevice&) = delete;
  QtPrinterDevice& operator=(const QtPrinterDevice&) = delete;

  void SetFontName(std::u16string_view name) override;
  void SetFontSize(double points) override;
  void SetScaleMode(int mode) override;
  void SetFontBold(bool bold) override;
  double TextWidth(std::u16string_view text) override;
  double TextHeight(std::u16string_view text) override;
  double Height() override;
  void SetCurrentX(double x) override { x_ = x; }
  void SetCurrentY(double y) override { y_ = y; }
  void Print(std::u16string_view text) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void NewPage() override;
  void EndDoc() override;

  std::u16string Failure() const override { return failure_; }

  // Marks the device as failed before a job starts (an output file that cannot be created);
  // the job then reports this reason and draws nothing.
  void Fail(const QString& reason);

  // The font as it is set up for the device, for checks of the face that was found.
  QFont Font() const { return font_; }

protected:
  // What a device that is a real printer checks after it has begun, after a new page and after
  // the end of the document; nothing for a file.
  virtual void CheckPrinterState() {}
  virtual void CheckSpoolerAnswer() {}
  // A job has begun and not ended yet.
  bool JobOpen() const { return painter_.isActive(); }

private:
  // A text in runs drawn as the face draws them, and single characters fitted into the cells
  // their code-page bytes take.
  enum class Fit {
    None,     // a run as the face draws it
    Advance,  // a character of the face, its advance stretched or squeezed to its cells
    Ink,      // a character of a fallback face: its ink centred in its cells, squeezed to fit
  };
  struct Piece {
    QString text;
    double dots;  // the width it takes on the device
    Fit fit;
  };
  // How the face draws one character (one or two UTF-16 units), in dots.
  struct Glyph {
    double advance = 0;
    bool fallback = false;  // the face lacks it: another face draws it
    double inkLeft = 0, inkWidth = 0;
  };
  std::vector<Piece> Pieces(std::u16string_view text) const;
  const Glyph& GlyphOf(std::u16string_view ch, const QFontMetricsF& metrics) const;
  void DrawPiece(const Piece& piece, QPointF baseline);
  // Whether the face has a bold of its own; otherwise bold is drawn by a stroke offset.
  bool FaceHasBold() const;
  bool Begin();
  QPointF DevicePoint(double x, double y) const;
  double DotsPerCellX() const;
  double DotsPerLineY() const;

  QPagedPaintDevice& device_;
  QPainter painter_;
  QFont font_;
  double x_ = 0, y_ = 0;
  bool ended_ = false;
  bool offsetBold_ = false;  // bold asked of a face without a bold of its own
  std::u16string failure_;
  mutable std::unordered_map<std::uint64_t, Glyph> glyphs_;  // by boldness and character
};

}  // namespace zabuki
