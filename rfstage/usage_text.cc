#include "rfstage/usage_text.h"

#include <vector>

#include "rfstage/suggest.h"

namespace rfstage {

namespace {

// Splits "A WORDS B" at the first " WORDS ", or nothing.
bool SplitAt(const std::string& text, const std::string& words, std::string* a, std::string* b) {
  const std::size_t at = text.find(" " + words + " ");
  if (at == std::string::npos) return false;
  *a = text.substr(0, at);
  *b = text.substr(at + words.size() + 2);
  return true;
}

// The long names of the options of `command` and the names of its subcommands.
std::vector<std::string> KnownNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  for (const CLI::App* sub : command.get_subcommands({})) names.push_back(sub->get_name());
  return names;
}

// The subcommand being parsed, or the program itself.
const CLI::App& Active(const CLI::App& app) {
  for (const CLI::App* sub : app.get_subcommands({})) {
    if (sub->parsed()) return *sub;
  }
  return app;
}

// "unknown option --frq; did you mean --freq?", or nothing when no name is near.
std::string Unknown(const CLI::App& app) {
  const CLI::App& command = Active(app);
  for (const std::string& extra : command.remaining()) {
    const std::string near = Nearest(extra, KnownNames(command));
    const char* what = extra.rfind("-", 0) == 0 ? "option" : "subcommand";
    if (!near.empty())
      return "unknown " + std::string(what) + " " + extra + "; did you mean " + near + "?";
  }
  return "";
}

}  // namespace

std::string UsageText(const CLI::App& app, const CLI::ParseError& error) {
  // An unknown option near a known one is what went wrong, whatever was found missing after.
  const std::string unknown = Unknown(app);
  if (!unknown.empty()) return unknown;
  const std::string text = error.what();
  std::string a, b;
  if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr &&
      SplitAt(text, "requires", &a, &b)) {
    return b + ": required by " + a;
  } else if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr &&
             SplitAt(text, "excludes", &a, &b)) {
    return a + ": not with " + b;
  } else if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr && text.size() > 12 &&
             text.rfind("--", 0) == 0 && text.compare(text.size() - 12, 12, " is required") == 0) {
    return text.substr(0, text.size() - 12) + ": required";
  }
  return text;
}

}  // namespace rfstage
