// A long sweep (computed on every processor, the batches written in order) writes the same
// bytes as the same points computed one short sweep after another in the calling thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rfstage/tests/run_process.h"

namespace rfstage {
namespace {

using testing::Ran;
using testing::RunProcess;

Ran Tool(std::vector<std::string> args) {
  args.insert(args.begin(), RFSTAGE_BINARY);
  return RunProcess(args);
}

// The text of a run after its first `skip` lines (its header).
std::string After(const std::string& text, int skip) {
  std::size_t at = 0;
  for (int i = 0; i < skip; ++i) at = text.find('\n', at) + 1;
  return text.substr(at);
}

/// A long sweep over every transistor and the short sweep of one transistor it is made of.
struct LongSweep {
  const char* what;                  ///< shown on a failure
  std::vector<std::string> command;  ///< the program and its options but --transistor
  int transistors;                   ///< the catalogue's records
  int header_lines;                  ///< the lines before the first row
};

TEST(LongSweep, WritesTheRowsOfItsShortSweepsInTheirOrder) {
  const LongSweep cases[] = {
      {"mwstage csv",
       {"mwstage", "--freq", "1e8:2e9:700", "--power", "1,10", "--format", "csv"},
       18,
       1},
      {"mwstage jsonl",
       {"mwstage", "--power", "3:30:7", "--freq", "4e8:9e8:100", "--format", "jsonl"},
       18,
       0},
      {"hfstage table",
       {"hfstage", "--angle", "30:120:700", "--freq", "3e6,3e7", "--power", "10", "--format",
        "table"},
       8,
       1},
  };
  for (const LongSweep& c : cases) {
    std::vector<std::string> all = c.command;
    all.insert(all.begin() + 1, {"--transistor", "all"});
    const Ran whole = Tool(all);
    ASSERT_EQ(whole.status, 0) << c.what << whole.err;
    std::string pieces;
    for (int k = 1; k <= c.transistors; ++k) {
      std::vector<std::string> one = c.command;
      one.insert(one.begin() + 1, {"--transistor", std::to_string(k)});
      const Ran ran = Tool(one);
      ASSERT_EQ(ran.status, 0) << c.what << ran.err;
      pieces += k == 1 ? ran.out : After(ran.out, c.header_lines);
    }
    EXPECT_GT(whole.out.size(), 1'000'000u) << c.what;  // long enough to be computed in batches
    EXPECT_TRUE(whole.out == pieces) << c.what;
  }
}

}  // namespace
}  // namespace rfstage
