/*
 * Translates a JSON request into command-line arguments, with uploaded texts and an output name
 * kept beside them. ApiCommandsOf fills the sets of permitted names, and ApiArguments checks each
 * request against them. Small helpers each handle one part of the body and append to the same
 * ApiCommandLine, so the order of their calls is the order of the arguments. The first failing
 * Status ends the work and goes back to the caller unchanged.
 */
#include "rfstage/api_request.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace rfstage {

namespace {

using Json = nlohmann::ordered_json;

// Whether `name` may be an option's name: lower-case letters, digits and inner dashes.
bool IsOptionName(const std::string& name) {
  if (name.empty() || name.front() == '-' || name.back() == '-') return false;
  for (const char c : name) {
    // An underscore passes as well, but '=' does not: a name like "a=b" would otherwise carry its
    // own value and miss the lookups in the refused and uploads sets.
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  }
  return true;
}

// The text of a value: a string as it is, a number as JSON writes it.
Status ValueText(const std::string& name, const Json& value, std::string* text) {
  // Numbers are written from their parsed form, not copied from the body: 4e8 is read as floating
  // point and comes out as 400000000.0. Null, objects, nested arrays and booleans inside an array
  // end in the usage error.
  if (value.is_string()) {
    *text = value.get<std::string>();
  } else if (value.is_number()) {
    *text = value.dump();
  } else {
    return Status::Usage("--" + name + ": a value must be a string or a number");
  }
  return Status::Ok();
}

// One option of the request, as "--name=value" (repeated for an array, alone for true).
Status AddOption(const ApiCommands& offered, const std::string& name, const Json& value,
                 ApiCommandLine* line) {
  if (!IsOptionName(name)) return Status::Usage("\"" + name + "\" is not an option's name");
  // Tested before the value is looked at, so a refused name fails even when its value is false or
  // an empty array.
  if (offered.refused.contains(name) || offered.uploads.contains(name)) {
    return Status::Usage("--" + name + ": not taken by the server" +
                         (offered.uploads.contains(name) ? " (send the file's content in \"files\")"
                                                         : ""));
  }
  if (value.is_boolean()) {
    // False adds no argument, the same as leaving the option out.
    if (value.get<bool>()) line->arguments.push_back("--" + name);
    return Status::Ok();
  }
  // A single value is wrapped so that one loop serves both shapes: [1, 2] gives --name=1 --name=2,
  // and an empty array gives nothing.
  const Json values = value.is_array() ? value : Json::array({value});
  for (const Json& each : values) {
    std::string text;
    if (Status read = ValueText(name, each, &text); !read.ok()) return read;
    // With several formats the last one stays here, while each of them is still passed as an
    // argument.
    if (name == "format") line->format = text;
    line->arguments.push_back("--" + name + "=" + text);
  }
  return Status::Ok();
}

// The options: an object (in its order) or an array of [name, value] pairs.
Status AddOptions(const ApiCommands& offered, const Json& options, ApiCommandLine* line) {
  if (options.is_object()) {
    for (const auto& [name, value] : options.items()) {
      if (Status added = AddOption(offered, name, value, line); !added.ok()) return added;
    }
    return Status::Ok();
  }
  if (!options.is_array()) return Status::Usage("\"options\" must be an object or a list of pairs");
  // Unlike an object, a list of pairs can give the same name twice, with other options in between.
  for (const Json& pair : options) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) {
      return Status::Usage("\"options\": each pair must be [\"name\", value]");
    }
    if (Status added = AddOption(offered, pair[0].get<std::string>(), pair[1], line); !added.ok()) {
      return added;
    }
  }
  return Status::Ok();
}

// The positional arguments ("args": ["mwstage"]), none of them an option.
Status AddPositionals(const Json& args, ApiCommandLine* line) {
  if (!args.is_array()) return Status::Usage("\"args\" must be a list of strings");
  for (const Json& arg : args) {
    // The type test has to come first, because get<std::string>() throws on a value that is not a
    // string.
    if (!arg.is_string() || arg.get<std::string>().empty() || arg.get<std::string>()[0] == '-') {
      return Status::Usage("\"args\": each must be a word, not an option");
    }
    line->arguments.push_back(arg.get<std::string>());
  }
  return Status::Ok();
}

// The files' contents ("files": {"parts": "..."}), each for an option that reads one.
Status AddFiles(const ApiCommands& offered, const Json& files, ApiCommandLine* line) {
  if (!files.is_object()) return Status::Usage("\"files\" must be an object of texts");
  for (const auto& [name, content] : files.items()) {
    if (!offered.uploads.contains(name)) {
      return Status::Usage("\"files\": --" + name + " reads no file");
    }
    if (!content.is_string()) return Status::Usage("\"files\": " + name + " must be a text");
    line->files.push_back({name, content.get<std::string>()});
  }
  return Status::Ok();
}

// The strings of a list of the description.
bool NamesOf(const Json& list, std::set<std::string>* names) {
  // A list absent from the description arrives as null and fails here, so all four lists are
  // required, though each may be empty.
  if (!list.is_array()) return false;
  for (const Json& name : list) {
    if (!name.is_string()) return false;
    names->insert(name.get<std::string>());
  }
  return true;
}

// The file the command is to write and the server answers with: a bare name, no path.
Status OutputName(const Json& name, ApiCommandLine* line) {
  static const char* kForm = "\"output\": a file's name of letters, digits, '-' and '_' and an "
                             "extension (sheet.html), no path";
  if (!name.is_string()) return Status::Usage(kForm);
  const std::string text = name.get<std::string>();
  // Only the last dot counts as the extension's: "sheet.html" passes with dot = 5, while
  // "a.b.html" fails at its first dot, and ".html" and "sheet." fail for an empty half.
  const std::size_t dot = text.rfind('.');
  if (text.empty() || text.size() > 64 || dot == 0 || dot == std::string::npos ||
      dot + 1 == text.size()) {
    return Status::Usage(kForm);
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    if (!plain && i != dot) return Status::Usage(kForm);
  }
  line->output = text;
  return Status::Ok();
}

}  // namespace

bool ApiCommandsOf(const std::string& description, ApiCommands* commands) {
  // With exceptions turned off, malformed text yields a discarded value that the next line tests.
  const Json parsed = Json::parse(description, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("api")) return false;
  const Json& api = parsed["api"];
  // The object test guards value(), which throws on other types. Names are inserted into the
  // caller's sets without clearing them, and a failure part way leaves those already read.
  return api.is_object() && NamesOf(api.value("commands", Json()), &commands->commands) &&
         NamesOf(api.value("uploads", Json()), &commands->uploads) &&
         NamesOf(api.value("refused", Json()), &commands->refused) &&
         NamesOf(api.value("formatted", Json()), &commands->formatted);
}

Status ApiArguments(const ApiCommands& offered, const std::string& command,
                    const std::string& body, ApiCommandLine* line) {
  if (!offered.commands.contains(command)) {
    return Status::Usage("\"" + command + "\" is not a command of the API");
  }
  // An empty body is a request with no parts, so the command runs with its defaults.
  const Json request = body.empty() ? Json::object() : Json::parse(body, nullptr, false);
  if (request.is_discarded() || !request.is_object()) {
    return Status::Usage("the request is not a JSON object");
  }
  *line = {};
  line->arguments.push_back(command);
  // Unknown keys are refused before any part is read, so a misspelt "option" is reported, not
  // silently dropped.
  for (const auto& [key, value] : request.items()) {
    if (key != "args" && key != "options" && key != "files" && key != "output") {
      return Status::Usage("\"" + key +
                           "\": not a part of a request (args, options, files, output)");
    }
  }
  // Positionals precede options whatever the order of keys in the body. After an error in any
  // part, the line holds what was added up to then.
  if (request.contains("args")) {
    if (Status added = AddPositionals(request["args"], line); !added.ok()) return added;
  }
  if (request.contains("options")) {
    if (Status added = AddOptions(offered, request["options"], line); !added.ok()) return added;
  }
  if (request.contains("output")) {
    if (Status named = OutputName(request["output"], line); !named.ok()) return named;
  }
  if (request.contains("files")) {
    if (Status added = AddFiles(offered, request["files"], line); !added.ok()) return added;
  }
  // Positionals cannot begin with '-', so only an option can match. The default needs both the
  // options and the output name settled: a named output suppresses it, as does a command outside
  // the formatted set. line->format already holds "jsonl" from the reset, so only the argument is
  // added.
  const bool format_given = std::any_of(line->arguments.begin(), line->arguments.end(),
                                        [](const std::string& a) { return a.starts_with("--format="); });
  if (!format_given && line->output.empty() && offered.formatted.contains(command)) {
    line->arguments.push_back("--format=jsonl");
  }
  return Status::Ok();
}

}  // namespace rfstage
