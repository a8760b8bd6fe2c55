// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// zabuki-cli csv and from-csv: a sheet file's rows to a spreadsheet's CSV and back.

#include <ostream>

#include "cli/Arguments.h"

namespace zabuki::cli {

extern const Syntax kCsvSyntax, kFromCsvSyntax;
int Csv(const Parsed& parsed, std::ostream& out, std::ostream& err);
int FromCsv(const Parsed& parsed, std::ostream& out, std::ostream& err);

}  // namespace zabuki::cli
