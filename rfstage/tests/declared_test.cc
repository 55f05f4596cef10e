// The command line declares only the subcommand its first word names: every help text, error
// line, output and status must be the one the declaration of all the subcommands gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "rfstage/cli.h"

namespace rfstage {
namespace {

// What one run of the command line wrote and its exit status.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// The whole content of the file `fd`, from its start.
std::string ContentOf(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  lseek(fd, 0, SEEK_SET);
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// Runs MainDeclaring in a child process (its standard streams into files) with `words`.
Outcome RunMain(std::vector<std::string> words, Declared declared) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::cout.flush();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fileno(out), 1);
    dup2(fileno(err), 2);
    std::vector<char*> argv;
    std::string name = "rfstage";
    argv.push_back(name.data());
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int status = MainDeclaring(static_cast<int>(argv.size() - 1), argv.data(), declared);
    std::cout.flush();
    std::fflush(nullptr);
    _exit(status);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                  ContentOf(fileno(out)), ContentOf(fileno(err))};
  std::fclose(out);
  std::fclose(err);
  return outcome;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string line = "rfstage";
  for (const std::string& word : words) line += " " + word;
  return line;
}

TEST(NarrowedDeclaration, SameHelpErrorsAndRowsAsTheWholeDeclaration) {
  const std::vector<std::vector<std::string>> cases = {
      // help of each subcommand, and of the programs under match and sheet
      {"mwstage", "--help"},
      {"hfstage", "-h"},
      {"mwmult", "--help"},
      {"catalogue", "--help"},
      {"catalogue", "mwstage", "--help"},
      {"match", "--help"},
      {"match", "mwstage", "--help"},
      {"sheet", "hfstage", "--help"},
      {"mwstage", "--help-all"},
      {"mwstage", "--transistor", "11", "--help"},
      // the program's own flags after a subcommand
      {"mwstage", "--version"},
      {"catalogue", "--version"},
      // usage errors
      {"mwstage"},
      {"match"},
      {"catalogue"},
      {"catalogue", "mwmult"},
      {"mwstage", "--transistor", "11", "--frq", "4e8", "--power", "10"},
      {"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--bogus"},
      {"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "extra"},
      {"mwstage", "hfstage"},
      {"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "hfstage"},
      {"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "serve"},
      {"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "mwstage"},
      {"hfstage", "mwstage", "--transistor", "1"},
      {"catalogue", "mwstage", "hfstage"},
      {"match", "mwstage", "hfstage"},
      {"match", "mwstge"},
      {"mwstage", "--transistor", "11", "--power", "10"},
      {"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--format", "xml"},
      {"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--supply", ""},
      {"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--freq", "5e8"},
      {"mwstage", "--search", "--supply", "12", "--freq", "4e8", "--power", "10"},
      {"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "50"},
      {"mwmult", "--set", "nonsense"},
      {"mwstage", "-x"},
      {"mwstage", "--"},
      {"mwstage", "--transistor"},
      // the program itself, and serve, which describes every subcommand
      {"--help"},
      {"--version"},
      {},
      {"mwstge"},
      {"--format", "csv", "mwstage"},
      {"serve", "--help"},
      {"serve", "--describe"},
      // rows
      {"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--format", "jsonl"},
      {"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "50", "--angle", "90"},
      {"catalogue", "hfstage", "--format", "csv"},
      {"match", "mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10"},
  };
  for (const std::vector<std::string>& words : cases) {
    const Outcome all = RunMain(words, Declared::kAll);
    const Outcome named = RunMain(words, Declared::kNamed);
    EXPECT_EQ(named.status, all.status) << Joined(words);
    EXPECT_EQ(named.out, all.out) << Joined(words);
    EXPECT_EQ(named.err, all.err) << Joined(words);
    // Each case writes something: a help, an error line or rows.
    EXPECT_FALSE(all.out.empty() && all.err.empty()) << Joined(words);
  }
}

}  // namespace
}  // namespace rfstage
