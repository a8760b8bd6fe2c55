// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// zabuki-cli's CSV commands and its file reasons, run as the real program.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/CodePage.h"
#include "core/NumberRules.h"
#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "tests/support/Files.h"
#include "tests/support/Program.h"

namespace zabuki {
namespace {

namespace fs = std::filesystem;

using Outcome = test::Finished;

// Runs the built zabuki-cli on files in a scratch folder and checks its exit code, both output
// streams and the files it leaves. Raw and Sheet prepare the inputs, Run starts the program, and
// results are read back with ReadSheetFile, ReadBytes or the show command. Many tests go from a
// sheet to CSV and back and compare the two ends. A refusal must give code 1 with the file's name
// and must not create or change an output; wrong usage gives code 2. The tests using shell pipes
// or memory limits are left out on Windows.
class CsvCliTest : public ::testing::Test {
protected:
  fs::path Path(const std::string& name) const { return dir_ / name; }

  // Returns the path so that a file can be written and passed on in one expression. Writing the
  // same name again replaces the file.
  fs::path Raw(const std::string& name, const std::string& bytes) const {
    test::WriteBytes(Path(name), bytes);
    return Path(name);
  }

  // The program with these arguments, each reaching it whole; stdout and stderr come back whole.
  static Outcome Run(const std::vector<std::string>& args) {
    return test::RunProgram(ZABUKI_CLI, args);
  }

  // Unlike a fixed file name, `name` lets several sheets stand side by side in one test. The
  // window numbers are in the order top, left, height, width. The sheet memo is always "memo", so
  // csv on such a sheet prints its note about the memo on standard error.
  fs::path Sheet(const std::string& name,
                 const std::vector<std::tuple<std::u16string, std::u16string, double>>& rows) {
    RowTable t;
    for (const auto& [m1, m2, v] : rows) {
      const int k = t.AppendRow(RowField::Memo1, m1).row;
      t.SetRowField(k, RowField::Memo2, m2);
      t.SetRowField(k, v);
    }
    EXPECT_TRUE(WriteSheetFile(Path(name), {1200, 900, 7000, 8000}, u"memo", t).ok);
    return Path(name);
  }

  test::ScratchFolder dir_;
};

TEST_F(CsvCliTest, CsvWritesTheRowsToStdoutOrAFile) {
  const std::string sheet =
      Sheet("s.123", {{u"交通費", u"ﾀｸｼｰ, 深夜", 1380}, {u" lead", u"say \"hi\"", -2.5}}).string();
  // Shows when a field is quoted: for a comma, a leading blank or a quote inside it, the last
  // being doubled, so say "hi" becomes "say ""hi""". Every line ends in CR LF, the heading
  // included.
  const std::string expected =
      "ﾒﾓ1,ﾒﾓ2,数値\r\n"
      "交通費,\"ﾀｸｼｰ, 深夜\",1380\r\n"
      "\" lead\",\"say \"\"hi\"\"\",-2.5\r\n";
  const Outcome toStdout = Run({"csv", sheet});
  EXPECT_EQ(toStdout.code, 0) << toStdout.err;
  // Standard output holds nothing but the CSV; the note about the memo goes to standard error, so
  // a pipe receives clean rows.
  EXPECT_EQ(toStdout.out, expected);
  // The sheet memo has no place in a CSV: standard error says so, and how to keep it.
  EXPECT_EQ(toStdout.err, sheet + ": シートのメモ「memo」はCSVに入りません。from-csv に --like " +
                              sheet + " を付けると戻ります。\n");

  const std::string out = Path("out.csv").string();
  EXPECT_EQ(Run({"csv", "--bom", sheet, out}).code, 0);
  // The mark appears only when --bom asks for it: the output is the three bytes and then the same
  // text as on standard output.
  EXPECT_EQ(test::ReadBytes(out), "\xEF\xBB\xBF" + expected);
  EXPECT_EQ(Run({"csv", sheet, out, "--cp932"}).code, 0);
  // Half-width katakana take one byte each in code page 932, so the first two headings with their
  // commas are 8 bytes. The literal is split because \xD3 followed directly by 1 would be read as
  // one longer hex escape.
  EXPECT_EQ(test::ReadBytes(out).substr(0, 8),
            "\xD2\xD3"
            "1,\xD2\xD3"
            "2,");  // ﾒﾓ1,ﾒﾓ2, in code page 932
  EXPECT_EQ(test::ReadBytes(out).find("\xEF\xBB\xBF"), std::string::npos);

  // In turn: no sheet, two encodings that exclude each other, an unknown option, and one operand
  // too many.
  for (const auto& args : std::vector<std::vector<std::string>>{{"csv"},
                                                                {"csv", "--bom", "--cp932", sheet},
                                                                {"csv", "--tabs", sheet},
                                                                {"csv", sheet, out, "third"}}) {
    const Outcome wrong = Run(args);
    EXPECT_EQ(wrong.code, 2);
    EXPECT_NE(wrong.err.find("usage: zabuki-cli csv"), std::string::npos) << wrong.err;
  }
}

TEST_F(CsvCliTest, FromCsvWritesASheetFileCentredOrAtTheGivenGeometry) {
  const std::string in =
      Raw("in.csv", "ﾒﾓ1,ﾒﾓ2,数値\r\n食費,\"昼, 夜\",800\r\n,,12.5\r\n").string();
  const std::string out = Path("out.123").string();
  const Outcome made = Run({"from-csv", in, out});
  EXPECT_EQ(made.code, 0) << made.err;
  // Joining both streams checks in one step that a successful conversion prints nothing.
  EXPECT_EQ(made.out + made.err, "");

  const ReadResult read = ReadSheetFile(out);
  ASSERT_TRUE(read.Ok()) << ToUtf8(read.reason);
  ASSERT_EQ(read.content.rows.size(), 2u);
  EXPECT_EQ(read.content.rows[0].memo2, u"昼, 夜");
  EXPECT_EQ(read.content.rows[1].value, 12.5);
  EXPECT_EQ(read.content.sheetMemo, u"");
  // The design size, 6180 x 6765 twips, centred on 1280 x 1024 pixels of 15 twips.
  const WindowGeometryText& g = read.content.geometry;
  // Half of the space left over: (1024 × 15 − 6765) / 2 = 4297.5 for the top and (1280 × 15 −
  // 6180) / 2 = 6510 for the left.
  EXPECT_EQ(CoerceNumber(g.top), 4297.5f);
  EXPECT_EQ(CoerceNumber(g.left), 6510.f);
  EXPECT_EQ(CoerceNumber(g.height), 6765.f);
  EXPECT_EQ(CoerceNumber(g.width), 6180.f);

  // The option's order is top, left, height, width. The geometry is kept as text, so the next
  // check also covers how the writer spells a number, with a blank on each side.
  EXPECT_EQ(Run({"from-csv", "--geometry", "100,200,7000,9000", in, out}).code, 0);
  const ReadResult placed = ReadSheetFile(out);
  EXPECT_EQ(placed.content.geometry,
            (WindowGeometryText{u" 100 ", u" 200 ", u" 7000 ", u" 9000 "}));

  // Too few numbers, one that is no number, too many, and none: each is an error in the command
  // line, hence code 2 with the option named.
  for (const std::string geometry : {"1,2,3", "1,2,3,x", "1,2,3,4,5", ""}) {
    const Outcome wrong = Run({"from-csv", "--geometry", geometry, in, out});
    EXPECT_EQ(wrong.code, 2) << geometry;
    EXPECT_NE(wrong.err.find("--geometry"), std::string::npos) << wrong.err;
  }
}

TEST_F(CsvCliTest, RefusedCsvNamesFileAndLineAndLeavesNoOutput) {
  std::string rows302;
  for (int k = 1; k <= 302; ++k) rows302 += "r,," + std::to_string(k) + "\n";
  struct Case {
    std::string name, bytes, reason;
  };
  const Case cases[] = {
      {"breaks.csv", "a,b,1\n\"x\r\ny\",b,2\n",
       "ファイルの2行目のﾒﾓ1に改行が含まれているため保存できません。"},
      {"emoji.csv", "a,😀,1\n",
       "ファイルの1行目のﾒﾓ2に保存できない文字「😀」（U+1F600）があります。"
       "Shift_JIS（コードページ932）にない文字です。"},
      {"many.csv", rows302,
       "データが301件を超えています（ファイルの302行目から302件目が始まります）。"},
      {"quote.csv", "a,b,1\n\"open,b,2\n",
       "ファイルの2行目で始まる引用符（\"）が閉じられないまま、ファイルが終わっています。"},
  };
  const fs::path out = Path("out.123");
  const fs::path kept = Sheet("kept.123", {{u"keep", u"me", 1}});
  const std::string keptBytes = test::ReadBytes(kept);
  for (const Case& c : cases) {
    const std::string in = Raw(c.name, c.bytes).string();
    // Each bad CSV is tried twice: towards a name that does not exist, which must stay absent, and
    // over a good sheet, which must keep its bytes.
    const Outcome fresh = Run({"from-csv", in, out.string()});
    EXPECT_EQ(fresh.code, 1) << c.name;
    EXPECT_EQ(fresh.err, in + ": " + c.reason + "\n");
    EXPECT_FALSE(fs::exists(out)) << c.name;
    // Over an existing sheet file: the file stays as it was, and no temporary is left beside it.
    EXPECT_EQ(Run({"from-csv", in, kept.string()}).code, 1);
    EXPECT_EQ(test::ReadBytes(kept), keptBytes) << c.name;
  }
  // The exact list of the folder catches a temporary file under any name. It has to be taken
  // before same.csv is created below.
  EXPECT_EQ(
      test::EntriesOf(dir_.Path()),
      (std::set<std::string>{"breaks.csv", "emoji.csv", "kept.123", "many.csv", "quote.csv"}));

  // Neither command writes over the file it reads.
  const std::string csvIn = Raw("same.csv", "a,b,1\n").string();
  const std::string sheetIn = kept.string();
  // Writing over the input could destroy the only copy, so both directions refuse it, and the
  // bytes are read again to prove that nothing was written.
  const Outcome overCsv = Run({"from-csv", csvIn, csvIn});
  EXPECT_EQ(overCsv.code, 1);
  EXPECT_EQ(overCsv.err, csvIn + ": 読込むファイルと同じファイルには書き出せません。\n");
  EXPECT_EQ(test::ReadBytes(csvIn), "a,b,1\n");
  const Outcome overSheet = Run({"csv", sheetIn, sheetIn});
  EXPECT_EQ(overSheet.code, 1);
  EXPECT_EQ(overSheet.err, sheetIn + ": 読込むファイルと同じファイルには書き出せません。\n");
  EXPECT_EQ(test::ReadBytes(kept), keptBytes);

  const std::string missing = Path("missing.csv").string();
  const Outcome unreadable = Run({"from-csv", missing, out.string()});
  EXPECT_EQ(unreadable.code, 1);
  EXPECT_TRUE(unreadable.err.starts_with(missing + ": ")) << unreadable.err;
}

// The rows hold what a CSV could easily lose: a comma, outer blanks, quotes, an empty row, text
// that looks like a number, and a very large and a very small value. The output of show is
// compared instead of the bytes, because the sheet memo and the window do not travel in the CSV.
TEST_F(CsvCliTest, RoundTripShowsTheSameSheet) {
  const std::string sheet = Sheet("orig.123", {{u"交通費", u"ﾀｸｼｰ, 深夜", 1380},
                                               {u" spaced ", u"say \"hi\"", -2.5},
                                               {u"", u"", 0},
                                               {u"＝全角", u"1,234", 1e15},
                                               {u"tiny", u"", 0.000012345678901234}})
                                .string();
  const Outcome original = Run({"show", sheet});
  ASSERT_EQ(original.code, 0) << original.err;
  struct Way {
    std::vector<std::string> toCsv, fromCsv;
  };
  // A byte order mark needs no option when reading back, but code page 932 has to be named in both
  // directions. The passes reuse the same two files, so an existing output is also replaced each
  // time.
  const Way ways[] = {{{}, {}}, {{"--bom"}, {}}, {{"--cp932"}, {"--cp932"}}};
  const std::string csv = Path("rows.csv").string(), back = Path("back.123").string();
  for (const Way& way : ways) {
    std::vector<std::string> toCsv = {"csv", sheet, csv};
    toCsv.insert(toCsv.end(), way.toCsv.begin(), way.toCsv.end());
    ASSERT_EQ(Run(toCsv).code, 0);
    std::vector<std::string> fromCsv = {"from-csv", csv, back};
    fromCsv.insert(fromCsv.end(), way.fromCsv.begin(), way.fromCsv.end());
    const Outcome made = Run(fromCsv);
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_EQ(Run({"show", back}).out, original.out);
  }
}

TEST_F(CsvCliTest, CsvNamesWhatItCannotCarryAndFromCsvLikePutsItBack) {
  // The fixture has a sheet memo, reserved texts in its rows and a window of its own; the same
  // sheet as this program writes it is what a round trip must give back, byte for byte.
  const fs::path normal = fs::path(ZABUKI_TEST_DATA) / "normal.123";
  const ReadResult read = ReadSheetFile(normal);
  ASSERT_TRUE(read.Ok());
  RowTable rows;
  rows.ReplaceRows(std::vector<RowRecord>(read.content.rows));
  const auto& g = read.content.geometry;
  const fs::path canonical = Path("canonical.123");
  // The stars take the number out of each geometry text, which relies on the fixture's texts all
  // being readable as numbers.
  ASSERT_TRUE(WriteSheetFile(canonical,
                             {*CoerceNumber(g.top), *CoerceNumber(g.left), *CoerceNumber(g.height),
                              *CoerceNumber(g.width)},
                             read.content.sheetMemo, rows)
                  .ok);
  // Counts rows, not texts: a row with several reserved texts adds one, as any_of gives true or
  // false. The note on standard error must show this same number.
  int withReserved = 0;
  for (const RowRecord& row : read.content.rows)
    withReserved += std::any_of(row.reserved.begin(), row.reserved.end(),
                                [](const std::u16string& t) { return !t.empty(); });
  // Without such a row the note would have nothing to say about reserved texts, and the comparison
  // below would prove less.
  ASSERT_GT(withReserved, 0);

  const std::string csv = Path("n.csv").string(), back = Path("back.123").string();
  const Outcome toCsv = Run({"csv", canonical.string(), csv});
  EXPECT_EQ(toCsv.code, 0);
  EXPECT_EQ(toCsv.err, canonical.string() + ": シートのメモ「2024年 家計簿～ﾒﾓ」と予備の欄（" +
                           std::to_string(withReserved) +
                           "件）はCSVに入りません。from-csv に --like " + canonical.string() +
                           " を付けると戻ります。\n");
  const Outcome like = Run({"from-csv", csv, back, "--like", canonical.string()});
  EXPECT_EQ(like.code, 0) << like.err;
  // Equal bytes cover everything at once: the memo, the window and the reserved texts come from
  // the --like sheet, the rows from the CSV.
  EXPECT_EQ(test::ReadBytes(back), test::ReadBytes(canonical));

  // --memo alone, or over the sheet's memo; the window and the reserved texts still come along.
  EXPECT_EQ(Run({"from-csv", "--memo", "二月の分", csv, back}).code, 0);
  EXPECT_EQ(ReadSheetFile(back).content.sheetMemo, u"二月の分");
  // An empty --memo= counts as given: it clears the memo that the --like sheet would otherwise
  // supply.
  EXPECT_EQ(Run({"from-csv", "--like=" + canonical.string(), "--memo=", csv, back}).code, 0);
  const ReadResult mixed = ReadSheetFile(back);
  EXPECT_EQ(mixed.content.sheetMemo, u"");
  EXPECT_EQ(mixed.content.geometry, read.content.geometry);
  EXPECT_EQ(mixed.content.rows, read.content.rows);
  // The faulty memo is part of the command line, so this is wrong usage with code 2. The --like
  // file below is spelt correctly but its content is refused, so that gives code 1.
  const Outcome badMemo = Run({"from-csv", "--memo", "a\nb", csv, back});
  EXPECT_EQ(badMemo.code, 2);
  EXPECT_TRUE(badMemo.err.starts_with(
      "zabuki-cli from-csv: --memo: メモに改行が含まれているため保存できません。\nusage: "))
      << badMemo.err;
  const Outcome badLike = Run({"from-csv", "--like", csv, csv, back});
  EXPECT_EQ(badLike.code, 1);
  EXPECT_EQ(badLike.err, csv + ": これは【ざぶきのすけ】のファイルではありません。\n");
}

TEST_F(CsvCliTest, ShowEscapesTabsAndControlCharacters) {
  const std::string sheet =
      Sheet("c.123", {{u"a\tb", u"\x1B]0;TITLE\x07", 1}, {u"\x7F", u"¥", 2}}).string();
  const Outcome shown = Run({"show", "--rows-only", sheet});
  EXPECT_EQ(shown.code, 0) << shown.err;
  // show separates its columns by tabs, so a tab inside a memo is printed as \t to keep four
  // columns per row. Control characters come out as \x and two hex digits, so a terminal does not
  // act on the title sequence; ¥ is an ordinary character and stays.
  EXPECT_EQ(shown.out, "1\ta\\tb\t\\x1B]0;TITLE\\x07\t1\n2\t\\x7F\t¥\t2\n");
}

TEST_F(CsvCliTest, FromCsvCheckValidatesWithoutAnOutput) {
  const std::string good = Raw("g.csv", "a,b,1\nc,d,2\n").string();
  const Outcome ok = Run({"from-csv", "--check", good});
  EXPECT_EQ(ok.code, 0);
  EXPECT_EQ(ok.out, "ok: 2 rows\n");
  EXPECT_EQ(ok.err, "");
  const std::string bad = Raw("b.csv", "a,b,1\nc,d,x\n").string();
  const Outcome refused = Run({"from-csv", bad, "--check"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, bad + ": ファイルの2行目の数値「x」は数値として読めません。\n");
  // --check writes nothing, so naming an output along with it is a contradiction and counts as
  // wrong usage.
  const Outcome both = Run({"from-csv", "--check", good, Path("o.123").string()});
  EXPECT_EQ(both.code, 2);
  EXPECT_FALSE(fs::exists(Path("o.123")));
}

TEST_F(CsvCliTest, FromCsvNamesTheCsvLineOfAMemoPastTheLimit) {
  const std::string in =
      Raw("d8.csv", "a,b,1\nc,d,2\n" + std::string(1024 * 1024 + 1, 'm') + ",e,3\n").string();
  const std::string out = Path("d8.123").string();
  const Outcome refused = Run({"from-csv", in, out});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err,
            in + ": ファイルの3行目のﾒﾓ1が長すぎます（1項目は1048576バイトまでです）。\n");
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(CsvCliTest, SeparatorOptionSaysWhichOneAndIsChecked) {
  const std::string in = Raw("t.csv", "a,b\tc,d\t1\n").string();
  const std::string out = Path("t.123").string();
  // With the tab as separator the commas are plain text, so the line gives "a,b", "c,d" and 1.
  EXPECT_EQ(Run({"from-csv", "--separator=tab", in, out}).code, 0);
  EXPECT_EQ(Run({"show", "--rows-only", out}).out, "1\ta,b\tc,d\t1\n");
  // A semicolon is an accepted separator, but this file has none, so the content is refused with
  // code 1. The vertical bar below is no accepted value, which gives code 2.
  EXPECT_EQ(Run({"from-csv", "--separator", ";", in, out}).code, 1);
  const Outcome wrong = Run({"from-csv", "--separator=|", in, out});
  EXPECT_EQ(wrong.code, 2);
  EXPECT_TRUE(wrong.err.starts_with("zabuki-cli from-csv: --separator |: ")) << wrong.err;
}

TEST_F(CsvCliTest, Cp932OnAUtf8FileIsRefusedUnlessForced) {
  const std::string in = Raw("u.csv", "家計簿,食費,1\n").string();
  const std::string out = Path("u.123").string();
  const Outcome refused = Run({"from-csv", "--cp932", in, out});
  EXPECT_EQ(refused.code, 1);
  // The nine UTF-8 bytes of 家計簿 are also valid code page 932 and decode to 螳ｶ險育ｰｿ, so no decoding
  // error would reveal the mix-up. The message shows both readings and leaves the choice to the
  // user.
  EXPECT_EQ(refused.err,
            in + ": ファイルの1行目の「螳ｶ險育ｰｿ」は、UTF-8として読むと「家計簿」です。"
                 "UTF-8のファイルなら --cp932 を外して下さい。Shift_JISとして正しければ "
                 "--force を付けて下さい。\n");
  EXPECT_FALSE(fs::exists(out));
  // --force takes the file as code page 932 all the same. The next call reads it as UTF-8 and
  // replaces the output, so show sees only the proper text.
  EXPECT_EQ(Run({"from-csv", "--cp932", "--force", in, out}).code, 0);
  EXPECT_EQ(Run({"from-csv", in, out}).code, 0);
  EXPECT_EQ(Run({"show", "--rows-only", out}).out, "1\t家計簿\t食費\t1\n");
}

#ifndef _WIN32
TEST_F(CsvCliTest, DashPipesAndDevStdinAreReadAndWrittenAsFiles) {
  const std::string csv = Raw("p.csv", "ﾒﾓ1,ﾒﾓ2,数値\r\n家賃,1月分,\"120,000\"\r\n").string();
  const std::string out = Path("p.123").string();
  // Through a shell, for real pipes and process substitution.
  auto shell = [](const std::string& script, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"-c", script, ZABUKI_CLI};
    all.insert(all.end(), args.begin(), args.end());
    return test::RunProgram("/bin/bash", all);
  };
  // The quoted "120,000" is read as one field, and its thousands comma is dropped from the number.
  const std::string shown = "1\t家賃\t1月分\t120000\n";
  for (const char* script :
       {"cat \"$1\" | \"$0\" from-csv - \"$2\"", "\"$0\" from-csv - \"$2\" < \"$1\"",
        "\"$0\" from-csv /dev/stdin \"$2\" < \"$1\"",
        "cat \"$1\" | \"$0\" from-csv /dev/stdin \"$2\"", "\"$0\" from-csv <(cat \"$1\") \"$2\"",
        "cat \"$1\" | \"$0\" from-csv - - > \"$2\""}) {
    // Otherwise a sheet left by the pass before could make a failing script look successful.
    fs::remove(out);
    const Outcome made = shell(script, {csv, out});
    EXPECT_EQ(made.code, 0) << script << ": " << made.err;
    EXPECT_EQ(Run({"show", "--rows-only", out}).out, shown) << script;
  }
  // A sheet from standard input to show, check and csv; csv's - is standard output, never a
  // file named "-".
  for (const char* script :
       {"\"$0\" show --rows-only - < \"$1\"",
        "cat \"$1\" | \"$0\" csv - - | \"$0\" from-csv - - | \"$0\" show --rows-only -"}) {
    // `out` is the sheet that the last script above left behind, so this loop depends on that one.
    const Outcome piped = shell(script, {out});
    EXPECT_EQ(piped.code, 0) << script << ": " << piped.err;
    EXPECT_EQ(piped.out, shown) << script;
  }
  // Runs inside the scratch folder so that a file wrongly named "-" would turn up where the check
  // below looks for it.
  const Outcome dash = shell("cd \"$2\" && \"$0\" csv \"$1\" -", {out, dir_.Path().string()});
  EXPECT_EQ(dash.out, "ﾒﾓ1,ﾒﾓ2,数値\r\n家賃,1月分,120000\r\n");
  EXPECT_FALSE(fs::exists(Path("-")));
  const Outcome checked = shell("cat \"$1\" | \"$0\" check -", {out});
  EXPECT_EQ(checked.out, "ok: 1 rows\n");
  const Outcome refused = shell("echo x | \"$0\" check -", {});
  EXPECT_EQ(refused.code, 1);
  // Standard input has no path, so 標準入力 stands in its place in the message.
  EXPECT_EQ(refused.err, "標準入力: これは【ざぶきのすけ】のファイルではありません。\n");

  // A pipe with no end is read with the bounds of a file: refused at row 302.
  const Outcome endless = shell("yes r,,1 | \"$0\" from-csv - \"$1\"", {out + ".new"});
  EXPECT_EQ(endless.code, 1);
  EXPECT_EQ(
      endless.err,
      "標準入力: データが301件を超えています（ファイルの302行目から302件目が始まります）。\n");
  // A hundred million zero bytes with no line break make a single field; it is refused for passing
  // the limit of 1048576 bytes for a field.
  const Outcome zeros = shell("head -c 100000000 /dev/zero | \"$0\" from-csv --check -", {});
  EXPECT_EQ(zeros.code, 1);
  EXPECT_EQ(zeros.err,
            "標準入力: ファイルの1行目のﾒﾓ1が長すぎます（1項目は1048576バイトまでです）。\n");
  EXPECT_FALSE(fs::exists(out + ".new"));
}
#endif

TEST_F(CsvCliTest, ShowRowsOnlyLeavesOutTotalAndAverage) {
  const std::string sheet = Sheet("s.123", {{u"a", u"b", 2}, {u"c", u"", 3}}).string();
  const Outcome rows = Run({"show", "--rows-only", sheet});
  EXPECT_EQ(rows.code, 0);
  EXPECT_EQ(rows.out, "1\ta\tb\t2\n2\tc\t\t3\n");
  // The full output must be exactly the rows-only output plus the two summary lines, 2 + 3 = 5 and
  // 5 / 2 = 2.5.
  EXPECT_EQ(Run({"show", sheet}).out, rows.out + "合計\t5\n平均\t2.5\n");
  EXPECT_EQ(Run({"show", "--rows-only", Sheet("e.123", {}).string()}).out, "");
  // A shortened option name is not accepted as the long one.
  EXPECT_EQ(Run({"show", "--rows", sheet}).code, 2);
}

TEST_F(CsvCliTest, EveryReadErrorNamesTheFile) {
  const std::string foreign = Raw("foreign.123", "hello\r\n").string();
  // A correct first line and one line of the head, encoded as a sheet file is, so the file passes
  // as a sheet and is refused for the third line it lacks.
  const std::string cut =
      Raw("cut.123", cp932::Encode(u"【ざぶきのすけ】Ver.1.0\r\n 1 \r\n").value()).string();
  const std::string missing = Path("missing.123").string();
  const std::string out = Path("o.csv").string();
  for (const std::string command : {"show", "check", "csv"}) {
    // csv is given an output file, which a refused sheet must not bring into being.
    auto args = [&](const std::string& file) {
      return command == "csv" ? std::vector<std::string>{command, file, out}
                              : std::vector<std::string>{command, file};
    };
    const Outcome notSheet = Run(args(foreign));
    EXPECT_EQ(notSheet.code, 1) << command;
    EXPECT_EQ(notSheet.err, foreign + ": これは【ざぶきのすけ】のファイルではありません。\n");
    const Outcome ended = Run(args(cut));
    EXPECT_EQ(ended.err, cut +
                             ": ファイルが途中で終わっています。先頭の11行がそろっていません"
                             "（ファイルの3行目がありません）。\n");
    const Outcome absent = Run(args(missing));
    EXPECT_EQ(absent.code, 1);
    EXPECT_TRUE(absent.err.starts_with(missing + ": ")) << absent.err;
    EXPECT_EQ(absent.out, "");
  }
  // Stands after the loop, when csv has been given all three bad files with this output.
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(CsvCliTest, FromCsvOptionsSayWhatTheFirstLineIsAndNoteWhatChanges) {
  const std::string in = Raw("h.csv", "品名,備考,2024\na,b,1\n").string();
  const std::string ours = Raw("o.csv", "ﾒﾓ1,ﾒﾓ2,数値\na,b,1\n").string();
  const std::string out = Path("out.123").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string shown;  // show --rows-only of the new file
  };
  // The first line counts as a heading by itself only when it is the program's own, ﾒﾓ1,ﾒﾓ2,数値.
  // Any other stays a row unless --header drops it. With --no-header the own heading becomes data,
  // and 数値 is no number, hence code 1. Options that contradict each other or come twice are wrong
  // usage.
  const Case cases[] = {
      {{"from-csv", in, out}, 0, "1\t品名\t備考\t2024\n2\ta\tb\t1\n"},
      {{"from-csv", "--header", in, out}, 0, "1\ta\tb\t1\n"},
      {{"from-csv", in, out, "--no-header"}, 0, "1\t品名\t備考\t2024\n2\ta\tb\t1\n"},
      {{"from-csv", ours, out}, 0, "1\ta\tb\t1\n"},
      {{"from-csv", "--no-header", ours, out}, 1, ""},
      {{"from-csv", "--header", "--no-header", in, out}, 2, ""},
      {{"from-csv", "--header", "--header", in, out}, 2, ""},
  };
  for (const Case& c : cases) {
    // Each case starts without an output, so a file found afterwards was made by that case.
    fs::remove(out);
    const Outcome made = Run(c.args);
    EXPECT_EQ(made.code, c.code) << c.args[1] << made.err;
    if (c.code == 2) {
      EXPECT_NE(made.err.find("usage: zabuki-cli from-csv"), std::string::npos);
    }
    if (c.code != 0) {
      EXPECT_FALSE(fs::exists(out)) << c.args[1];
      continue;
    }
    EXPECT_EQ(made.err, "");
    EXPECT_EQ(Run({"show", "--rows-only", out}).out, c.shown) << c.args[1];
  }

  // The characters a sheet file keeps as others are named once, and the file is written.
  const std::string yen = Raw("yen.csv", "¥500,a〜b,1\nC:\\x,−,2\n").string();
  const Outcome noted = Run({"from-csv", yen, out});
  EXPECT_EQ(noted.code, 0);
  // The note names the output, where the change happens, and lists the characters in the order
  // they first appear. ¥ is in the input too but is not listed, as it reads back as itself.
  EXPECT_EQ(noted.err, out +
                           ": 次の文字はShift_JISでは別の文字と同じバイトになるため、読込むと"
                           "右の文字になります：〜 → ～、\\ → ¥、− → －\n");
  EXPECT_EQ(Run({"show", "--rows-only", out}).out, "1\t¥500\ta～b\t1\n2\tC:¥x\t－\t2\n");
}

TEST_F(CsvCliTest, CsvGuardsFormulaMemosUnlessRawAndFromCsvUndoesItExactly) {
  const std::string sheet =
      Sheet("f.123",
            {{u"=HYPERLINK(\"http://evil.example/\",\"click\")", u"@x", 1}, {u"'-2", u"plain", -2}})
          .string();
  const Outcome guarded = Run({"csv", sheet});
  // A spreadsheet may run a memo that starts with = or @ as a formula, so an apostrophe is put in
  // front. A memo that already begins with an apostrophe before such a character gets a second
  // one: '-2 becomes ''-2, so removing one gives the memo back. The number -2 is left alone.
  EXPECT_EQ(guarded.out,
            "ﾒﾓ1,ﾒﾓ2,数値\r\n"
            "\"'=HYPERLINK(\"\"http://evil.example/\"\",\"\"click\"\")\",'@x,1\r\n"
            "''-2,plain,-2\r\n");
  const Outcome raw = Run({"csv", "--raw", sheet});
  EXPECT_EQ(raw.out,
            "ﾒﾓ1,ﾒﾓ2,数値\r\n"
            "\"=HYPERLINK(\"\"http://evil.example/\"\",\"\"click\"\")\",@x,1\r\n"
            "'-2,plain,-2\r\n");
  const std::string shown = Run({"show", sheet}).out;
  // The flag goes to both commands or to neither: the two have to agree on whether a leading
  // apostrophe is a guard or part of the memo.
  for (const std::string& flag : {std::string(), std::string("--raw")}) {
    std::vector<std::string> toCsv = {"csv", sheet, Path("f.csv").string()};
    std::vector<std::string> fromCsv = {"from-csv", Path("f.csv").string(), Path("b.123").string()};
    if (!flag.empty()) {
      toCsv.push_back(flag);
      fromCsv.push_back(flag);
    }
    ASSERT_EQ(Run(toCsv).code, 0);
    ASSERT_EQ(Run(fromCsv).code, 0) << flag;
    EXPECT_EQ(Run({"show", Path("b.123").string()}).out, shown) << flag;
  }
}

#ifndef _WIN32
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves a huge range of addresses for its own use, so a program built with it
// cannot run under the address space limits used below.
#define ZABUKI_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test for the feature is nested because a compiler without __has_feature could not parse it
// in the same condition as the defined() check.
#define ZABUKI_UNDER_ASAN 1
#endif
#endif

TEST_F(CsvCliTest, FromCsvStopsAtTheSizeOrRowLimitWithinLittleMemory) {
  // A sparse file of 1 GiB, a million short lines, 64 MiB of commas and 65 lines of 1 MiB.
  const fs::path sparse = Raw("sparse.csv", "");
  // Extends the empty file with zero bytes, so it reads as one field without a line break.
  fs::resize_file(sparse, std::uintmax_t{1} << 30);
  std::string lines;
  for (int k = 1; k <= 1000000; ++k) lines += "r,," + std::to_string(k) + "\n";
  const fs::path many = Raw("many.csv", lines);
  const fs::path commas = Raw("commas.csv", std::string(std::size_t{64} << 20, ','));
  std::string big;
  // The memo is 4 bytes short of 1 MiB and ",,1" with the line feed fills them, so every line is
  // exactly 1 MiB. Each memo is within the field limit; only the sum is too much.
  for (int k = 1; k <= 65; ++k) big += std::string(1024 * 1024 - 4, 'm') + ",,1\n";
  const fs::path large = Raw("large.csv", big);
  const std::string out = Path("out.123").string();
  struct Case {
    fs::path in;
    std::string reason;
  };
  const Case cases[] = {
      {sparse, "ファイルの1行目のﾒﾓ1が長すぎます（1項目は1048576バイトまでです）。"},
      {many, "データが301件を超えています（ファイルの302行目から302件目が始まります）。"},
      {commas,
       "ファイルの1行目の欄が4個以上あります（区切りは「,」）。ﾒﾓ1、ﾒﾓ2、数値の3個にして下さい。"
       "1行目が見出しなら --header を付けて下さい。"},
      // Its rows make a sheet file past 64 MiB before the CSV gets there: the line says where.
      {large,
       "ファイルの64行目まで読んだところで、シートが大きすぎるため保存できません（ファイルは"
       "67108864バイトまでです）。"},
  };
  for (const Case& c : cases) {
    const Outcome refused = Run({"from-csv", c.in.string(), out});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, c.in.string() + ": " + c.reason + "\n");
#ifndef ZABUKI_UNDER_ASAN
    // Within 200 MB of address space, which holding a file of 300 MB would take alone (and
    // collecting 64 MiB of empty fields, gigabytes).
    const Outcome limited = test::RunProgram(ZABUKI_CLI, {"from-csv", c.in.string(), out},
                                             {.addressSpaceBytes = 200'000'000});
    EXPECT_EQ(limited.code, 1);
    EXPECT_EQ(limited.err, c.in.string() + ": " + c.reason + "\n");
#endif
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(CsvCliTest, FromCsvTakesTheLargestCsvWithinThreeTimesItsSize) {
  // 64 MB of long memos, ASCII: twice as large as UTF-16 text, as large again as the sheet file.
  const std::string memo(1'000'000, 'a');
  std::string text;
  // Every memo stays under the field limit of 1048576 bytes, and the whole, about 64,000,000
  // bytes, under the 67108864 allowed for a sheet file, so this input must be accepted.
  for (int k = 1; k <= 32; ++k) text += memo + "," + memo + "," + std::to_string(k) + "\n";
  const fs::path in = Raw("long.csv", text);
  const std::string out = Path("out.123").string();
#ifndef ZABUKI_UNDER_ASAN
  // The limit is about 192 MB and also has to hold the program itself, so there is no room for the
  // CSV, its UTF-16 form and the finished sheet file all at once.
  const Outcome made = test::RunProgram(ZABUKI_CLI, {"from-csv", in.string(), out},
                                        {.addressSpaceBytes = 3 * text.size()});
#else
  // Without the limit this build checks only that the conversion is correct.
  const Outcome made = Run({"from-csv", in.string(), out});
#endif
  EXPECT_EQ(made.code, 0) << made.err;
  const ReadResult read = ReadSheetFile(out);
  ASSERT_TRUE(read.Ok()) << ToUtf8(read.reason);
  ASSERT_EQ(read.content.rows.size(), 32u);
  // The last row is checked because a conversion that works piece by piece would most likely lose
  // or cut its end.
  EXPECT_EQ(read.content.rows[31].memo2, FromUtf8(memo));
  EXPECT_EQ(read.content.rows[31].value, 32);
}
#endif

}  // namespace
}  // namespace zabuki
