// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "core/SelectionFigures.h"

#include <string>

#include "core/NumberRules.h"
#include "core/Texts.h"
#include "core/Utf.h"

namespace zabuki {

namespace {

// " 3～ 5行を選択中": each row number takes the sign place of a non-negative number.
std::u16string RangeStatus(int first, int last) {
  return u" " + Decimal(first) + u"～ " + Decimal(last) + std::u16string(texts::kRangeSuffix);
}

}  // namespace

SelectionFigures ComputeSelectionFigures(int s, int e, int n,
                                         const std::vector<std::u16string>& numberTexts) {
  SelectionFigures f;
  if (s <= 0) {
    f.invalid = true;
    return f;
  }
  int last = e;
  // Only the new row is selected: no text is read and lastRowRead stays 0.
  if (e == n + 1 && s == e) {
    f.status = texts::kNewRowSelected;
    f.total = u"0";
    f.average = u"0";
    return f;
  }
  // A range that runs into the new row ends at the last data row: s = 2, e = 4, n = 3 reads rows 2
  // to 3.
  if (e == n + 1) last = e - 1;
  double sum = 0;
  for (int k = s; k <= last; ++k) {
    const std::size_t index = static_cast<std::size_t>(k) - 1;
    if (index < numberTexts.size()) sum += ValueParse(numberTexts[index]);
  }
  f.lastRowRead = last;
  f.status = RangeStatus(s, last);
  f.total = NumberText(sum);
  // The divisor counts rows without a text too. When s lies past last the sum stays 0, so no
  // division takes place.
  f.average = sum == 0 ? u"0" : NumberText(sum / (last - s + 1));
  return f;
}

}  // namespace zabuki
