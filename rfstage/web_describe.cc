/*
 * Walks the declared command line once and fills two things together: the JSON description for the
 * page and the sets of names by which the API reads requests. OptionOf does both for an option, so
 * page and API follow the same declaration. The quantities and codes of the cores are added at the
 * end, and the whole is kept as one string.
 */
#include "rfstage/web_describe.h"

#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "console/cp866.h"
#include "console/quantity.h"
#include "hfstage/core.h"
#include "hfstage/quantities.h"
#include "mwmult/core.h"
#include "mwmult/quantities.h"
#include "mwmult/stop_codes.h"
#include "mwstage/core.h"
#include "mwstage/quantities.h"
#include "rfstage/sheet_pdf.h"
#include "rfstage/warning_codes.h"

namespace rfstage {

namespace {

using Json = nlohmann::ordered_json;

// The command of the server itself, which a request does not run.
constexpr const char* kServe = "serve";

// The options a request may not give: they write files or drive the terminal.
const std::set<std::string> kRefused = {"output", "plot", "help", "version", "help-all"};

// The quantities of one table.
template <class Source>
Json QuantitiesOf(std::span<const kit::Quantity<Source>> table) {
  // An explicit array, so that an empty table is written as [] and not as null.
  Json list = Json::array();
  for (const kit::Quantity<Source>& q : table) {
    Json aliases = Json::array();
    for (const std::string_view alias : q.aliases) {
      if (!alias.empty()) aliases.push_back(std::string(alias));
    }
    // A braced list of pairs that start with a string becomes a JSON object. The label is
    // converted because dump() throws on text that is not valid UTF-8.
    list.push_back({{"header", kit::Header(q)},
                    {"symbol", std::string(q.symbol)},
                    {"unit", std::string(kit::UnitName(q.unit))},
                    {"meaning", std::string(q.meaning)},
                    {"label", kit::Cp866ToUtf8(q.label)},
                    {"aliases", aliases}});
  }
  return list;
}

// The message the dialogue shows for the `index`-th code of `program` (the cores' tables are
// in the order of their codes), in UTF-8 with the spaces at its ends taken off.
std::string DialogueText(CodedProgram program, std::size_t index) {
  std::string text;
  switch (program) {
    case CodedProgram::kMwstage:
      // Here the index is the enum's value as it stands, unlike the limit checks below, which are
      // shifted by one.
      text = mwstage::WarningText(static_cast<mwstage::Warning>(index));
      break;
    case CodedProgram::kHfstage:
      // LimitCheck::None comes first: the checks are numbered from 1.
      for (const std::string_view line :
           hfstage::LimitCheckLines(static_cast<hfstage::LimitCheck>(index + 1))) {
        text += (text.empty() ? "" : " ") + std::string(line);
      }
      break;
    case CodedProgram::kMwmult:
      text = mwmult::StopText(mwmult::kStops.at(index));
      break;
  }
  text = kit::Cp866ToUtf8(text);
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  // A text of spaces alone gives npos for both ends and must not reach substr, which would throw.
  // For "  ab " the ends are 2 and 3, so two characters are kept.
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The position in the code table also selects the dialogue's message. An entry inserted in a table
// without the same change to the core's numbering would pair codes with the wrong texts.
Json CodesOf(CodedProgram program) {
  Json list = Json::array();
  const std::span<const kit::ConditionCode> codes = ConditionCodes(program);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    list.push_back({{"code", std::string(codes[i].code)},
                    {"meaning", std::string(codes[i].meaning)},
                    {"advice", std::string(codes[i].advice)},
                    {"text", DialogueText(program, i)}});
  }
  return list;
}

// The programs do not share one shape: mwmult has "stops" where the other two have "fields".
Json Quantities() {
  return {{"mwstage",
           {{"inputs", QuantitiesOf(mwstage::InputQuantities())},
            {"fields", QuantitiesOf(mwstage::TransistorFields())},
            {"results", QuantitiesOf(mwstage::ResultQuantities())},
            {"codes", CodesOf(CodedProgram::kMwstage)}}},
          {"hfstage",
           {{"inputs", QuantitiesOf(hfstage::InputQuantities())},
            {"fields", QuantitiesOf(hfstage::TransistorFields())},
            {"results", QuantitiesOf(hfstage::ResultQuantities())},
            {"codes", CodesOf(CodedProgram::kHfstage)}}},
          {"mwmult",
           {{"inputs", QuantitiesOf(mwmult::InputQuantities())},
            {"results", QuantitiesOf(mwmult::ResultQuantities())},
            {"stops", QuantitiesOf(mwmult::StopQuantities())},
            {"codes", CodesOf(CodedProgram::kMwmult)}}}};
}

// One option as the page shows it, and what it tells the API.
Json OptionOf(const CLI::Option& option, const std::string& command, ServedCommandLine* served) {
  // Precondition: the option is positional or has a long name. Without either, get_lnames()[0]
  // would read an empty list, so the callers skip such options first.
  const std::string name = option.get_positional() ? option.get_name() : option.get_lnames()[0];
  // The declared type name alone makes an option an upload; a file option declared with another
  // type name is treated as plain text.
  const bool file = option.get_type_name() == "FILE";
  // One set serves all commands: a name that takes a file in one command counts as an upload name
  // in the others as well.
  if (file && !kRefused.contains(name)) served->commands.uploads.insert(name);
  // For the options of a nested program, `command` is still the outer command's name, the one
  // under which the request is made.
  if (name == "format") served->commands.formatted.insert(command);
  return {{"name", name},
          {"help", option.get_description()},
          {"type", option.get_type_name()},
          {"required", option.get_required()},
          {"flag", option.get_expected_min() == 0 && !option.get_positional()},
          {"positional", option.get_positional()},
          {"refused", kRefused.contains(name)},
          {"upload", file && !kRefused.contains(name)}};
}

}  // namespace

ServedCommandLine DescribeCommandLine(const CLI::App& app, const ServeOptions& options) {
  ServedCommandLine served;
  served.commands.refused = kRefused;
  Json commands = Json::array();
  // The overload with a filter goes through the declared subcommands; without an argument it would
  // give only those parsed on this run.
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    const std::string name = command->get_name();
    // Skipped before the insert below, so the name enters neither the description nor the set of
    // commands the API accepts.
    if (name == kServe) continue;
    served.commands.commands.insert(name);
    Json list = Json::array();
    for (const CLI::Option* option : command->get_options()) {
      if (option->get_lnames().empty() && !option->get_positional()) continue;
      list.push_back(OptionOf(*option, name, &served));
    }
    // A command over the programs (match mwstage ...): the options of each program.
    Json programs = Json::object();
    // Commands without nested programs keep the empty object, so "programs" is present in every
    // entry.
    for (const CLI::App* program : command->get_subcommands([](const CLI::App*) { return true; })) {
      Json program_options = Json::array();
      for (const CLI::Option* option : program->get_options()) {
        if (option->get_lnames().empty() && !option->get_positional()) continue;
        program_options.push_back(OptionOf(*option, name, &served));
      }
      programs[program->get_name()] = program_options;
    }
    commands.push_back({{"name", name},
                        {"help", command->get_description()},
                        {"options", list},
                        {"programs", programs}});
  }
  const auto list = [](const std::set<std::string>& names) { return Json(names); };
  // Built after the loops, because OptionOf fills the upload and format sets while the options are
  // visited; earlier, the lists would be incomplete.
  const Json description = {
      {"commands", commands},
      {"api",
       {{"commands", list(served.commands.commands)},
        {"uploads", list(served.commands.uploads)},
        {"refused", list(served.commands.refused)},
        {"formatted", list(served.commands.formatted)}}},
      {"quantities", Quantities()},
      // The design sheet as PDF needs a browser to print it on the server's machine.
      {"sheet_formats", ChromiumPath().empty() ? Json::array({"html"}) : Json::array({"html", "pdf"})},
      {"limits", {{"body_bytes", kMaxRequestBody}, {"seconds", options.time_limit}}}};
  // Serialised once here; the server answers its describe requests with this same string.
  served.description = description.dump();
  return served;
}

}  // namespace rfstage
