// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// "いいよ" in F_insatsu: the sheet on the default printer, or, with no printer to print on, the
// same printout in a PDF file the user names. The job reads the rows, the document title and
// the sheet memo as Text4 shows it, and changes nothing of the sheet or the window.

#include <QString>
#include <string_view>

#include "ui/sheet/WindowParts.h"

class QWidget;

namespace zabuki::ui::print {

inline constexpr std::u16string_view kCannotPrintTitle = u"印刷できません。";
inline constexpr std::u16string_view kPdfInstead =
    u"代わりに、同じ内容をPDFファイルに保存できます。";
// Before the path of the PDF file in the closing message.
inline constexpr std::u16string_view kSavedAs = u"保存先: ";

// The name the PDF save dialog proposes: the document title without its ".123", or "無題",
// with ".pdf".
QString ProposedPdfName(std::u16string_view documentTitle);

// True once the printout is made and the dialog is to close; false leaves it open (an empty
// sheet, a cancelled PDF file, a printer or file that failed, each told in a message box
// owned by the dialog).
bool PrintSheet(const WindowParts& parts, QWidget* dialog);

}  // namespace zabuki::ui::print
