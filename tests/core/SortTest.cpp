// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <random>

#include "core/NumberRules.h"
#include "core/Sort.h"

namespace zabuki {
namespace {

// Checks the row sort against small hand-made tables and against a plain exchange sort run on
// random ones, then checks how sorting by a key turns that key's direction. Row gives a record a
// text derived from its first memo, Table loads the records, and after sorting Memo1s reads the
// order back while confirming that the derived text moved along. The random test builds its own
// records and compares whole tables and pass counts with ReferencePasses.
RowRecord Row(std::u16string memo1, double value = 0, std::u16string memo2 = u"") {
  RowRecord r;
  r.memo1 = std::move(memo1);
  r.memo2 = std::move(memo2);
  r.value = value;
  r.reserved[0] = u"r" + r.memo1;  // travels with its row
  return r;
}

RowTable Table(std::vector<RowRecord> rows) {
  RowTable t;
  t.ReplaceRows(std::move(rows));
  return t;
}

// Slots count from 1. The check inside holds just for rows made by Row, so a table filled another
// way would fail here even when sorted correctly.
std::vector<std::u16string> Memo1s(const RowTable& t) {
  std::vector<std::u16string> out;
  for (int k = 1; k <= t.Count(); ++k) {
    out.push_back(t.Slot(k).memo1);
    EXPECT_EQ(t.Slot(k).reserved[0], u"r" + t.Slot(k).memo1);
  }
  return out;
}

using Names = std::vector<std::u16string>;

TEST(SortRows, MemoKeysCompareUtf16Units) {
  RowTable t = Table({Row(u"b"), Row(u"A"), Row(u"a"), Row(u"")});
  SortRows(t, SortKey::Memo1, SortOrder::Ascending);
  EXPECT_EQ(Memo1s(t), (Names{u"", u"A", u"a", u"b"}));

  // As text, "10" comes before "9" because '1' is below '9'; a numeric comparison would give the
  // opposite order.
  t = Table({Row(u"9"), Row(u"10")});
  SortRows(t, SortKey::Memo1, SortOrder::Ascending);
  EXPECT_EQ(Memo1s(t), (Names{u"10", u"9"}));

  // Plain code unit order: U+3042, U+30A2, U+4E9C, U+FF21, U+FF71. A locale-aware comparison could
  // put the kana variants side by side.
  t = Table({Row(u"ｱ"), Row(u"亜"), Row(u"Ａ"), Row(u"ア"), Row(u"あ")});
  SortRows(t, SortKey::Memo1, SortOrder::Ascending);
  EXPECT_EQ(Memo1s(t), (Names{u"あ", u"ア", u"亜", u"Ａ", u"ｱ"}));
}

TEST(SortRows, ValueKeyIsStableInBothDirections) {
  RowTable t = Table({Row(u"x", 1), Row(u"y", 1), Row(u"z", 0)});
  SortRows(t, SortKey::Value, SortOrder::Ascending);
  EXPECT_EQ(Memo1s(t), (Names{u"z", u"x", u"y"}));
  // Starts from z, x, y. The tied x and y must keep their order, so sorting ascending and
  // reversing the result would fail with y, x, z.
  SortRows(t, SortKey::Value, SortOrder::Descending);
  EXPECT_EQ(Memo1s(t), (Names{u"x", u"y", u"z"}));

  // Compared as text, "10" would come before "2.5", so this order shows that the numbers
  // themselves are compared.
  t = Table({Row(u"-5", -5), Row(u"10", 10), Row(u"2.5", 2.5)});
  SortRows(t, SortKey::Value, SortOrder::Ascending);
  EXPECT_EQ(Memo1s(t), (Names{u"-5", u"2.5", u"10"}));
  SortRows(t, SortKey::Value, SortOrder::Descending);
  EXPECT_EQ(Memo1s(t), (Names{u"10", u"2.5", u"-5"}));

  // Same shown text, so never exchanged.
  t = Table({Row(u"long", 0.30000000000000004), Row(u"short", 0.3)});
  // Ascending is the telling direction: comparing the raw doubles would move 0.3 to the front,
  // while descending would leave this order alone either way.
  SortRows(t, SortKey::Value, SortOrder::Ascending);
  EXPECT_EQ(Memo1s(t), (Names{u"long", u"short"}));
  SortRows(t, SortKey::Value, SortOrder::Descending);
  EXPECT_EQ(Memo1s(t), (Names{u"long", u"short"}));
}

// The literal exchange sort: whole records swapped by neighbours, pass after pass.
int ReferencePasses(RowTable& t, SortKey key, SortOrder order) {
  std::vector<RowRecord> rows;
  for (int k = 1; k <= t.Count(); ++k) rows.push_back(t.Slot(k));
  auto keyLess = [key](const RowRecord& a, const RowRecord& b) {
    if (key == SortKey::Value) return ShownValue(a.value) < ShownValue(b.value);
    return key == SortKey::Memo1 ? a.memo1 < b.memo1 : a.memo2 < b.memo2;
  };
  int passes = 0;
  bool flag = true;
  while (flag) {
    flag = false;
    // Written as i + 1 < size because size() - 1 would wrap around on an empty table.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
      // Both directions use a strict comparison, so equal neighbours stay put. That keeps the sort
      // stable and lets the loop end; swapping ties would set the flag forever.
      bool out = order == SortOrder::Ascending ? keyLess(rows[i + 1], rows[i])
                                               : keyLess(rows[i], rows[i + 1]);
      if (out) {
        std::swap(rows[i], rows[i + 1]);
        flag = true;
      }
    }
    // The last pass, which swaps nothing, counts too: b, a takes two passes, and a sorted or empty
    // table takes one.
    ++passes;
  }
  t.ReplaceRows(rows);
  return passes;
}

TEST(SortRows, EqualsThePassByPassExchangeSortWithAHookAfterEveryPass) {
  // The fixed seed lets a failing trial number be reproduced by running the test again.
  std::mt19937 rng(42);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<RowRecord> rows;
    int n = static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) {
      RowRecord r;
      // Four letters for up to 39 rows make ties frequent, which is where an unstable sort would
      // differ.
      r.memo1 = std::u16string(1, static_cast<char16_t>(u'a' + rng() % 4));
      r.memo2 = std::u16string(rng() % 3, static_cast<char16_t>(u'あ' + rng() % 3));
      // The tiny addend survives only next to 0; added to 1 through 4 it is lost in rounding.
      r.value = static_cast<double>(rng() % 5) + (rng() % 2 ? 1e-17 : 0);
      // A different tag for each row of the trial, so two tied rows in the wrong order can be told
      // apart.
      r.reserved[4] = std::u16string(1, static_cast<char16_t>(u'A' + i));
      rows.push_back(r);
    }
    for (SortKey key : {SortKey::Memo1, SortKey::Memo2, SortKey::Value}) {
      for (SortOrder order : {SortOrder::Ascending, SortOrder::Descending}) {
        RowTable expected = Table(rows);
        // Copied before ReferencePasses sorts expected in place, so both sorts start from the same
        // order.
        RowTable actual = expected;
        int expectedPasses = ReferencePasses(expected, key, order);
        int passes = 0;
        SortRows(actual, key, order, [&] { ++passes; });
        ASSERT_EQ(actual, expected) << "trial " << trial;
        EXPECT_EQ(passes, expectedPasses);
        // Reversed distinct rows are the worst case: n - 1 passes that swap and one that does not.
        // The max covers n = 0, which still takes one pass.
        EXPECT_LE(passes, std::max(n, 1));
      }
    }
  }
}

TEST(SortByKey, EachKeyKeepsAndFlipsItsOwnDirection) {
  SheetState s;
  s.rows = Table({Row(u"b", 2, u"y"), Row(u"a", 1, u"x")});
  EXPECT_EQ(SortByKey(s, SortKey::Memo1), SortOrder::Ascending);
  EXPECT_EQ(SortByKey(s, SortKey::Value), SortOrder::Ascending);
  // The sort by value in between must not disturb the direction remembered for Memo1, so this
  // second sort by it turns to descending.
  EXPECT_EQ(SortByKey(s, SortKey::Memo1), SortOrder::Descending);
  EXPECT_EQ(Memo1s(s.rows), (Names{u"b", u"a"}));
  EXPECT_EQ(s.Direction(SortKey::Memo1), SortDirection::Down);
  EXPECT_EQ(s.Direction(SortKey::Value), SortDirection::Up);
  // Never sorted by, so still at its starting direction. Down is the start value because the first
  // sort by a key flips it to ascending.
  EXPECT_EQ(s.Direction(SortKey::Memo2), SortDirection::Down);

  // Unset (after a start-up load) sorts descending; an empty sheet still flips.
  SheetState loaded;
  loaded.sortDirections = {SortDirection::Unset, SortDirection::Unset, SortDirection::Unset};
  int passes = 0;
  EXPECT_EQ(SortByKey(loaded, SortKey::Memo2, [&] { ++passes; }), SortOrder::Descending);
  EXPECT_EQ(passes, 1);  // the first pass always runs
  EXPECT_EQ(loaded.Direction(SortKey::Memo2), SortDirection::Down);
  EXPECT_EQ(SortByKey(loaded, SortKey::Memo2), SortOrder::Ascending);
}

}  // namespace
}  // namespace zabuki
