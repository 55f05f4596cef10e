/*
 * Answers a command line that carries arguments, before any dialogue starts. HandleCommandLine
 * returns when there are none; otherwise AnswerCommandLine classifies them, builds the matching
 * text and writes it, and the process exits with the resulting status. The text builders only
 * return strings, so their results can be compared without a stream. The encoding named in the
 * answers is fixed at compile time.
 */
#include "console/arguments.h"

#include <cstdlib>
#include <string>
#include <vector>

#ifndef RFSTAGE_VERSION
#error "RFSTAGE_VERSION must be defined by the build"
#endif

namespace kit {
namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kShortHelpOption = "-h";  // the usual short form of --help
constexpr std::string_view kVersionOption = "--version";

#ifdef CONSOLE_ENCODING_UTF8
// Both branches define the same two constants, so HelpText and VersionText need no conditional of
// their own.
constexpr std::string_view kEncodingNote =
    "This build writes and reads UTF-8, for today's terminals.\n";
constexpr std::string_view kEncodingName = "UTF-8";
#else
constexpr std::string_view kEncodingNote =
    "This build writes and reads CP866, the Russian DOS code page; on a UTF-8\n"
    "terminal run it under luit -encoding CP866, or use the build that speaks UTF-8.\n";
constexpr std::string_view kEncodingName = "CP866";
#endif

// Appends the bytes of an argument with control bytes (and DEL) as \xNN, so that the refusal
// stays one line whatever was typed.
void AppendShown(std::string& text, std::string_view argument) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : argument) {
    // Where plain char is signed, bytes from 0x80 up would be negative and pass the test below as
    // control bytes; as unsigned they are appended unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      text += "\\x";
      // The high half comes first: 0x1B gives digits 1 and 11, shown as \x1B.
      text += kHex[byte >> 4];
      text += kHex[byte & 0x0F];
    } else {
      text += c;
    }
  }
}

// Writes the whole text and flushes; false if any of it could not be written.
bool WriteAll(std::FILE* stream, const std::string& text) {
  // The result is kept instead of returned at once, so that the flush runs even after a short
  // write. A short text may only reach the buffer here, and its error then appears in fflush.
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written && std::ferror(stream) == 0;
}

}  // namespace

CommandLineRequest ClassifyArguments(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return CommandLineRequest::RunDialogue;
  // The size is tested before the element is read, and the match is exact: "--help=yes" or a
  // second argument falls through to Refuse.
  if (arguments.size() == 1 && (arguments[0] == kHelpOption || arguments[0] == kShortHelpOption)) {
    return CommandLineRequest::ShowHelp;
  }
  if (arguments.size() == 1 && arguments[0] == kVersionOption) {
    return CommandLineRequest::ShowVersion;
  }
  return CommandLineRequest::Refuse;
}

std::string HelpText(const ProgramUsage& usage) {
  const std::string name(usage.name);
  std::string text = "Usage: " + name + "\n  or:  " + name + " -h | --help | --version\n\n";
  text += usage.summary;
  // The leading line end closes the summary, which comes without one.
  text +=
      "\nThe dialogue is in Russian on an 80-column console: every answer is typed\n"
      "at its question, and the program takes no arguments besides these:\n\n"
      "  -h, --help  show this help and exit\n"
      "  --version   show the version and exit\n\n";
  text += kEncodingNote;
  text += "The manual: man " + name + "\n";
  return text;
}

std::string VersionText(const ProgramUsage& usage) {
  std::string text(usage.name);
  // The literals join around the macro, so RFSTAGE_VERSION has to be a quoted string.
  text += " (rfstage) " RFSTAGE_VERSION ", the build that speaks ";
  text += kEncodingName;
  text += "\n";
  return text;
}

std::string RefusalText(const ProgramUsage& usage, std::span<const std::string_view> arguments) {
  std::string text(usage.name);
  text += ": ";
  // An empty span gives an empty view, since front() needs an element.
  const std::string_view first = arguments.empty() ? std::string_view{} : arguments.front();
  if (first.starts_with("-")) {
    text += "unknown option '";
  } else {
    text += "takes no arguments, not '";
  }
  AppendShown(text, first);
  text += "' (";
  text += usage.name;
  text += " --help tells more)\n";
  return text;
}

CommandLineStatus AnswerCommandLine(const ProgramUsage& usage,
                                    std::span<const std::string_view> arguments, std::FILE* out,
                                    std::FILE* err) {
  std::string answer;
  switch (ClassifyArguments(arguments)) {
    case CommandLineRequest::ShowHelp: answer = HelpText(usage); break;
    case CommandLineRequest::ShowVersion: answer = VersionText(usage); break;
    // HandleCommandLine never gets here with an empty list; a direct call with one is answered as
    // misuse.
    case CommandLineRequest::RunDialogue:
    case CommandLineRequest::Refuse:
      WriteAll(err, RefusalText(usage, arguments));
      return CommandLineStatus::Misused;
  }
  if (WriteAll(out, answer)) return CommandLineStatus::Answered;
  WriteAll(err, std::string(usage.name) + ": write error on standard output\n");
  return CommandLineStatus::WriteFailed;
}

void HandleCommandLine(int argc, char** argv, const ProgramUsage& usage) {
  // This also covers an argc of 0, for which the range below would start past its end.
  if (argc <= 1) return;
  // The views point into the argv strings, which outlive them.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  std::exit(static_cast<int>(AnswerCommandLine(usage, arguments, stdout, stderr)));
}

}  // namespace kit
