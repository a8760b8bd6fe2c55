// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The words after a sub-command's name: options (`--name`, `--name VALUE`, `--name=VALUE`)
// anywhere among the operands, `--` ending the options, and `-` an operand like any other (the
// commands read it as standard input or standard output). `-h` and `--help` ask for the
// command's usage.

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zabuki::cli {

struct Option {
  std::string_view name;  // with its dashes: "--cp932"
  bool takesValue = false;
};

// What a sub-command takes: its name, its usage text (the synopsis line and what it does), its
// options and how many operands.
struct Syntax {
  std::string_view name;
  std::string_view usage;
  std::vector<Option> options;
  std::size_t fewestOperands = 0, mostOperands = 0;
};

struct Parsed {
  std::map<std::string, std::string, std::less<>> options;  // a flag's value is empty
  std::vector<std::string> operands;
  bool Has(std::string_view option) const { return options.contains(option); }
  std::string Value(std::string_view option) const;
};

enum class Parse { Run, Help, Wrong };

// Reads the words after the sub-command's name into parsed. Help and Wrong have already been
// answered: the usage on out for Help, on err for Wrong after a line that names the word.
Parse ParseArguments(const Syntax& syntax, const std::vector<std::string>& words, Parsed& parsed,
                     std::ostream& out, std::ostream& err);

// "usage: zabuki-cli …" and the command's usage text.
void PrintUsage(const Syntax& syntax, std::ostream& to);

// A wrong use the parser cannot see (two options that exclude each other, a bad value): the
// message naming it, then the usage, on err; gives exit code 2.
int WrongUsage(const Syntax& syntax, std::string_view message, std::ostream& err);

}  // namespace zabuki::cli
