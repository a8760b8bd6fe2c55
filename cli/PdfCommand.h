// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// zabuki-cli pdf FILE OUT.pdf: the printout of a sheet file as a PDF file on A4, no display needed.

#include "cli/Arguments.h"

namespace zabuki::cli {

inline const Syntax kPdfSyntax{
    "pdf", "pdf FILE OUT.pdf  the printout of a sheet file as a PDF on A4", {}, 2, 2};

void RegisterPdfCommand();

}  // namespace zabuki::cli
