// A request of the web API as the command line it stands for.
#include "rfstage/api_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rfstage {
namespace {

// The lists are told apart by position, and the cases below lean on the difference: "parts" names
// a file option, so its content may come in "files", while "output" is refused as an option.
// "serve" stands in none of them and is therefore no command.
const ApiCommands kOffered = {{"mwstage", "mwmult", "catalogue"},
                              {"parts", "file"},
                              {"output", "plot", "help"},
                              {"mwstage", "mwmult", "catalogue"}};

// Returns the line even when reading failed, because an ASSERT cannot be used in a function that
// returns a value. A refused request shows its message here and then the mismatch in the caller.
ApiCommandLine LineOf(const std::string& command, const std::string& body) {
  ApiCommandLine line;
  const Status read = ApiArguments(kOffered, command, body, &line);
  EXPECT_TRUE(read.ok()) << read.message();
  return line;
}

TEST(ApiRequest, OptionsKeepTheirOrderAsTheAxesDo) {
  using Arguments = std::vector<std::string>;
  // The keys are not in alphabetical order: a parser that sorts an object's keys would put --freq
  // before --power and fail here. The number 1 and the text "10" both end up as plain option text.
  EXPECT_EQ(LineOf("mwstage", R"({"options": {"power": "10", "freq": "1:2:3", "transistor": 1}})")
                .arguments,
            (Arguments{"mwstage", "--power=10", "--freq=1:2:3", "--transistor=1", "--format=jsonl"}));
  // A list of pairs carries the order without leaning on the order of an object's keys.
  EXPECT_EQ(LineOf("mwstage", R"({"options": [["freq", "4e8"], ["power", "10"]]})").arguments,
            (Arguments{"mwstage", "--freq=4e8", "--power=10", "--format=jsonl"}));
}

TEST(ApiRequest, FlagsListsPositionalsFormatAndFiles) {
  using Arguments = std::vector<std::string>;
  // True becomes a bare flag and false leaves the option out. The value "-KP" is joined with '=',
  // so its leading minus cannot be taken for another option.
  EXPECT_EQ(LineOf("mwstage", R"({"options": {"search": true, "best": false, "sort": "-KP"}})")
                .arguments,
            (Arguments{"mwstage", "--search", "--sort=-KP", "--format=jsonl"}));
  // A list repeats the option once for each item, and a format in the request replaces the added
  // jsonl instead of standing beside it.
  EXPECT_EQ(LineOf("mwmult", R"({"options": {"set": ["PN=1", "N=2"], "format": "csv"}})").arguments,
            (Arguments{"mwmult", "--set=PN=1", "--set=N=2", "--format=csv"}));
  const ApiCommandLine catalogue =
      LineOf("catalogue", R"({"args": ["hfstage"], "files": {"parts": "[[hfstage]]"}})");
  // The file's content does not enter the arguments; it comes back apart, under the option's name
  // without dashes.
  EXPECT_EQ(catalogue.arguments, (Arguments{"catalogue", "hfstage", "--format=jsonl"}));
  ASSERT_EQ(catalogue.files.size(), 1u);
  EXPECT_EQ(catalogue.files[0].option, "parts");
  EXPECT_EQ(catalogue.files[0].content, "[[hfstage]]");
  // An empty body is a request with no parts, unlike "{", which is refused below.
  EXPECT_EQ(LineOf("mwstage", "").arguments, (Arguments{"mwstage", "--format=jsonl"}));
  // A command that writes a file answers with it: no format of rows is added.
  const ApiCommandLine sheet = LineOf("mwstage", R"({"args": ["hfstage"], "output": "s-1.pdf"})");
  EXPECT_EQ(sheet.arguments, (Arguments{"mwstage", "hfstage"}));
  EXPECT_EQ(sheet.output, "s-1.pdf");
}

TEST(ApiRequest, RefusesWhatNamesAPathOrIsNoRequest) {
  // Each body holds a single fault, so the message expected does not depend on which check runs
  // first.
  const struct {
    std::string command;
    std::string body;
    std::string message;
  } kCases[] = {
      {"serve", "{}", "\"serve\" is not a command of the API"},
      {"mwstage", "{", "the request is not a JSON object"},
      {"mwstage", "3", "the request is not a JSON object"},
      {"mwstage", R"({"argv": []})",
       "\"argv\": not a part of a request (args, options, files, output)"},
      {"mwstage", R"({"output": "../sheet.html"})",
       "\"output\": a file's name of letters, digits, '-' and '_' and an extension (sheet.html), "
       "no path"},
      {"mwstage", R"({"output": "sheet"})",
       "\"output\": a file's name of letters, digits, '-' and '_' and an extension (sheet.html), "
       "no path"},
      {"mwstage", R"({"options": {"parts": "/etc/passwd"}})",
       "--parts: not taken by the server (send the file's content in \"files\")"},
      {"mwstage", R"({"options": {"output": "x.svg"}})", "--output: not taken by the server"},
      {"mwstage", R"({"options": {"--freq": "1"}})", "\"--freq\" is not an option's name"},
      {"mwstage", R"({"options": {"fr eq": "1"}})", "\"fr eq\" is not an option's name"},
      {"mwstage", R"({"options": {"freq": null}})", "--freq: a value must be a string or a number"},
      {"mwstage", R"({"options": [["freq"]]})", "\"options\": each pair must be [\"name\", value]"},
      {"mwstage", R"({"options": "freq"})", "\"options\" must be an object or a list of pairs"},
      {"catalogue", R"({"args": ["-h"]})", "\"args\": each must be a word, not an option"},
      {"mwstage", R"({"files": {"freq": "1"}})", "\"files\": --freq reads no file"},
      {"mwstage", R"({"files": {"parts": 3}})", "\"files\": parts must be a text"},
  };
  for (const auto& c : kCases) {
    ApiCommandLine line;
    const Status read = ApiArguments(kOffered, c.command, c.body, &line);
    EXPECT_EQ(read.code(), ExitStatus::kUsage) << c.body;
    // The whole message is compared, so a change of wording in ApiArguments has to be made in this
    // table too.
    EXPECT_EQ(read.message(), c.message) << c.body;
  }
}

}  // namespace
}  // namespace rfstage
