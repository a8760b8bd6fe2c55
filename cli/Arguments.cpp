// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/Arguments.h"

#include <algorithm>

namespace zabuki::cli {

// An option that was not given and a flag that was both come back empty; Has tells them apart.
std::string Parsed::Value(std::string_view option) const {
  const auto it = options.find(option);
  return it == options.end() ? std::string() : it->second;
}

void PrintUsage(const Syntax& syntax, std::ostream& to) {
  to << "usage: zabuki-cli " << syntax.usage << "\n";
}

int WrongUsage(const Syntax& syntax, std::string_view message, std::ostream& err) {
  err << "zabuki-cli " << syntax.name << ": " << message << "\n";
  PrintUsage(syntax, err);
  return 2;
}

Parse ParseArguments(const Syntax& syntax, const std::vector<std::string>& words, Parsed& parsed,
                     std::ostream& out, std::ostream& err) {
  auto wrong = [&](const std::string& message) {
    WrongUsage(syntax, message, err);
    return Parse::Wrong;
  };
  bool optionsEnded = false;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string& word = words[k];
    // A lone "-" and anything else that does not start with "--" is an operand ("-5+3" too).
    if (optionsEnded || word == "-" || (!word.starts_with("--") && word != "-h")) {
      parsed.operands.push_back(word);
      continue;
    }
    // Only the first "--" is dropped. A second one meets optionsEnded above and becomes an
    // operand.
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    if (word == "--help" || word == "-h") {
      PrintUsage(syntax, out);
      return Parse::Help;
    }
    // The word is cut at its first '=', so "--name=a=b" gives the name "--name" and the value
    // "a=b". Without '=' the find gives npos and substr takes the whole word.
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const auto option = std::find_if(syntax.options.begin(), syntax.options.end(),
                                     [&](const Option& o) { return o.name == name; });
    if (option == syntax.options.end())
      return wrong("「" + name + "」というオプションはありません。");
    std::string value;
    if (option->takesValue) {
      if (equals != std::string::npos) {
        value = word.substr(equals + 1);
      } else if (k + 1 < words.size()) {
        // The next word is taken whatever it looks like, even "--" or "-h", and stepping k keeps
        // the loop from reading it again.
        value = words[++k];
      } else {
        return wrong("「" + name + "」の後に値がありません。");
      }
    } else if (equals != std::string::npos) {
      return wrong("「" + name + "」は値を取りません（「" + word + "」）。");
    }
    // Checked before the assignment, which would otherwise replace the first value silently.
    if (parsed.Has(name)) return wrong("「" + name + "」が二度あります。");
    parsed.options[name] = value;
  }
  // Counted only after every word is read, so a later --help or unknown option is answered first.
  // With mostOperands 1 and the operands a and b, operands[1] names b.
  if (parsed.operands.size() > syntax.mostOperands)
    return wrong("「" + parsed.operands[syntax.mostOperands] + "」は余分です。");
  if (parsed.operands.size() < syntax.fewestOperands)
    return wrong(parsed.operands.empty()
                     ? "指定が足りません。"
                     : "「" + parsed.operands.back() + "」の後に、もう一つ指定が要ります。");
  return Parse::Run;
}

}  // namespace zabuki::cli
