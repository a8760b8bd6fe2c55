// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// zabuki-cli csv and from-csv: a sheet file's rows to a spreadsheet's CSV and back.

namespace zabuki::cli {

void RegisterCsvCommands();

}  // namespace zabuki::cli
