#pragma once
// The printer of the print job over a QPainter on a real paged device: the system's printer
// (QPrinter) or a PDF file (QPdfWriter). Positions are in the character-cell scale, from the
// top-left corner of the printable area.

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

#include "PrinterDevice.h"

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
  QFont font() const { return font_; }

private:
  // A text in runs drawn as the face draws them, and single characters fitted into the cells
  // their code-page bytes take.
  struct Piece {
    QString text;
    double dots;  // the width it takes on the device
    bool fitted;
  };
  std::vector<Piece> Pieces(std::u16string_view text) const;
  bool Begin();
  void CheckPrinterState();
  void CheckSpoolerAnswer();
  QPointF DevicePoint(double x, double y) const;
  double DotsPerCellX() const;
  double DotsPerLineY() const;

  QPagedPaintDevice& device_;
  QPainter painter_;
  QFont font_;
  double x_ = 0, y_ = 0;
  bool begun_ = false;
  bool ended_ = false;
  std::u16string failure_;
};

}  // namespace zabuki
