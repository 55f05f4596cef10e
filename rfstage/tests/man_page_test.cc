// The manual page of rfstage against the cores' tables of quantities: the columns each
// subcommand lists, the options of its inputs, the fields of a parts file, the names --set
// takes and the words a quantity answers to are those rfstage derives from the tables.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hfstage/quantities.h"
#include "mwmult/quantities.h"
#include "mwstage/quantities.h"
#include "rfstage/hfstage_sweep.h"
#include "rfstage/input_options.h"
#include "rfstage/mwmult_sweep.h"
#include "rfstage/mwstage_sweep.h"

namespace rfstage {
namespace {

std::string ManPage() {
  std::ifstream file(std::string(RFSTAGE_SOURCE_DIR) + "/packaging/man/rfstage.1");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The text from `start` (which must be there) up to the first of `ends` after it.
std::string Between(const std::string& text, const std::string& start,
                    const std::vector<std::string>& ends) {
  const std::size_t from = text.find(start);
  EXPECT_NE(from, std::string::npos) << start;
  if (from == std::string::npos) return {};
  std::size_t to = text.size();
  for (const std::string& end : ends) to = std::min(to, text.find(end, from + start.size()));
  return text.substr(from + start.size(), to - from - start.size());
}

// The names (letters, digits, '_') of the macro lines of `text` (.B, .BR, .RB), with the
// quoted roman text between them left out.
std::vector<std::string> BoldNames(const std::string& text) {
  std::vector<std::string> names;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".B", 0) != 0 && line.rfind(".RB", 0) != 0) continue;
    line = line.substr(line.find(' ') == std::string::npos ? line.size() : line.find(' '));
    bool quoted = false;
    std::string name;
    for (const char c : line + " ") {
      if (c == '"') quoted = !quoted;
      if (!quoted && (std::isalnum(static_cast<unsigned char>(c)) || c == '_')) {
        name += c;
      } else if (!name.empty()) {
        names.push_back(name);
        name.clear();
      }
    }
  }
  return names;
}

// The words of a plain text: runs of letters, digits and '_'.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text + " ") {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

std::vector<std::string> Headers(const std::vector<Column>& columns) {
  std::vector<std::string> headers;
  for (const Column& column : columns) headers.push_back(column.name);
  return headers;
}

// The "Columns:" paragraph of a subcommand's section.
std::vector<std::string> ColumnsOf(const std::string& page, const std::string& section) {
  const std::string text = Between(page, ".SS " + section + "\n", {".SS ", ".SH "});
  return BoldNames(Between(text, "Columns:", {".SS ", ".SH "}));
}

TEST(ManPage, ListsTheColumnsOfEverySubcommandInOrder) {
  const std::string page = ManPage();
  EXPECT_EQ(ColumnsOf(page, "mwstage"), Headers(MwstageStages(MwstageTransistors({})).columns()));
  EXPECT_EQ(ColumnsOf(page, "hfstage"), Headers(HfstageStages(HfstageTransistors({})).columns()));
  EXPECT_EQ(ColumnsOf(page, "mwmult"), Headers(MwmultModes().columns()));
}

// Whether the section of `program` describes the option `option` (.BI \-\-name ...).
bool Describes(const std::string& page, const std::string& program, const std::string& option) {
  const std::string text = Between(page, ".SS " + program + "\n", {".SS ", ".SH "});
  return text.find(".BI \\-\\-" + option.substr(2) + " ") != std::string::npos;
}

TEST(ManPage, DescribesTheOptionOfEveryInput) {
  const std::string page = ManPage();
  for (const auto& input : mwstage::InputQuantities()) {
    EXPECT_TRUE(Describes(page, "mwstage", OptionName(input))) << OptionName(input);
  }
  for (const auto& input : hfstage::InputQuantities()) {
    EXPECT_TRUE(Describes(page, "hfstage", OptionName(input))) << OptionName(input);
  }
  EXPECT_TRUE(Describes(page, "mwmult", OptionName(mwmult::InputQuantities()[mwmult::kSetValues])));
}

std::vector<std::string> Keys(std::span<const FieldRule> fields) {
  std::vector<std::string> keys;
  for (const FieldRule& field : fields) keys.push_back(field.key);
  return keys;
}

TEST(ManPage, NamesEveryFieldOfAPartsFile) {
  const std::string fields = Between(ManPage(), ".SH PARTS FILE", {".SH "});
  EXPECT_EQ(Words(Between(fields, "for mwstage\n", {"(1 common base"})), Keys(MwstageFields()));
  EXPECT_EQ(Words(Between(fields, "for\nhfstage", {".\n"})), Keys(HfstageFields()));
}

TEST(ManPage, NamesTheNineteenValuesOfSet) {
  const std::string text = Between(ManPage(), "replace one of the nineteen values (", {","});
  std::vector<std::string> symbols;
  for (const auto& value : mwmult::InputQuantities().first(mwmult::kSetValues))
    symbols.emplace_back(value.symbol);
  EXPECT_EQ(Words(text), symbols);
}

TEST(ManPage, EveryWordAQuantityAnswersToIsAnAlias) {
  const std::vector<std::string> words =
      BoldNames(Between(ManPage(), "the header without its unit", {".SH "}));
  ASSERT_GT(words.size(), 2u);
  std::vector<std::string> aliases;
  for (const std::vector<Column>& columns :
       {MwstageStages(MwstageTransistors({})).columns(),
        HfstageStages(HfstageTransistors({})).columns(), MwmultModes().columns()}) {
    for (const Column& column : columns) {
      aliases.insert(aliases.end(), column.aliases.begin(), column.aliases.end());
    }
  }
  for (const std::string& word : std::vector<std::string>(words.begin() + 1, words.end())) {
    EXPECT_NE(std::find(aliases.begin(), aliases.end(), word), aliases.end()) << word;
  }
}

}  // namespace
}  // namespace rfstage
