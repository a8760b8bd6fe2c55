// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "app/Program.h"

int main(int argc, char** argv) { return zabuki::app::RunProgram(argc, argv); }
