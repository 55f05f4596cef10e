// The checks of a run must catch what they are there for: each case is a made-up run that
// breaks one rule (or breaks none although it looks suspicious).
#include "tests/random_sessions/screen_check.h"

#include <gtest/gtest.h>

#include "console/cp866.h"
#include "console/encoding.h"

using test_support::RunResult;

using kit::ToTerminal;
using kit::operator""_cp866;

namespace {

// Leaves the seed, the parameter file and last_line_ended at their defaults, so the last typed
// line counts as ended.
Session Typed(Program program, std::vector<std::string> lines) {
  Session session;
  session.program = program;
  session.lines = std::move(lines);
  return session;
}

// Makes a run that started and exited by itself; a case that needs another ending changes the
// result afterwards. Both texts are given as CP866 and converted to this build's terminal bytes,
// so the same cases serve a CP866 and a UTF-8 build.
RunResult Exited(int status, std::string_view out_cp866, std::string_view err = "") {
  RunResult run;
  run.started = true;
  run.exited = true;
  run.status = status;
  run.out = ToTerminal(out_cp866);
  run.err = ToTerminal(err);
  return run;
}

// The report mwstage must leave on stderr when its input runs out; status_1_without_its_line omits
// it and must be caught.
const std::string kEnd = "mwstage: end of input\n";

// The expected verdict is fine: true when CheckRun must return no problem at all.
struct Case {
  const char* name;
  Session session;
  RunResult run;
  bool fine;
};

// Several cases stand in pairs on the two sides of a rule, so a check that is too strict fails as
// well as one that is too lax: "inf" passes in the echo of a typed line but not in a display after
// it, and 80 columns pass where 81 do not.
std::vector<Case> Cases() {
  RunResult hung = Exited(1, "? \n", kEnd);
  hung.timed_out = true;
  // A process ended by a signal has no exit status of its own, so exited is cleared when signal is
  // set; the 1 left in status means nothing here.
  RunResult killed = Exited(1, "? \n");
  killed.exited = false;
  killed.signal = 11;
  // With nothing typed there is no echo to allow for, so the whole screen must be the program's
  // own text.
  const Session nothing = Typed(Program::Mwstage, {});
  // Two empty lines answer mwmult's two pauses without running a command.
  const Session mwmult_two = Typed(Program::Mwmult, {"", ""});
  // Two echoes need care. In hf_editor_echo the arrow and the backspace edit the line, so the echo
  // is the edited 14 and not the bytes typed. In the last case "read line" takes "x" from stdin
  // before the program can echo it, and the "inf" after it must still be matched to its typed
  // line.
  return {
      {"plain_entry", Typed(Program::Mwstage, {"2E9"}), Exited(1, "F\n? 2E9\n 2E+09 \n? \n", kEnd),
       true},
      {"inf_in_a_display", Typed(Program::Mwstage, {"2E9"}), Exited(1, "? 2E9\n inf \n? \n", kEnd),
       false},
      {"nan_any_case", Typed(Program::Mwstage, {"1"}), Exited(1, "? 1\nX= -NaN\n? \n", kEnd),
       false},
      {"inf_typed_and_echoed", Typed(Program::Mwstage, {"inf"}),
       Exited(1, "? inf\n\nRedo from start\n? \n", kEnd), true},
      {"inf_echoed_then_displayed", Typed(Program::Mwstage, {"inf"}),
       Exited(1, "? inf\nF= inf \n? \n", kEnd), false},
      {"typed_name_printed_back", Typed(Program::Mwstage, {"  nancy\t"}),
       Exited(1, "?   nancy\t\n                     nancy\nnancy ,ОБЩАЯ БАЗА, F= 1 \n? \n"_cp866,
              kEnd),
       true},
      {"control_byte_on_screen", Typed(Program::Mwstage, {"1"}),
       Exited(1, "? 1\n\x1b[2J\n? \n", kEnd), false},
      {"box_drawing_byte_on_screen", nothing, Exited(1, "\xB3\n? \n", kEnd), false},
      {"tab_in_echo", Typed(Program::Mwstage, {"1\t"}), Exited(1, "? 1\t\n? \n", kEnd), true},
      {"line_of_81_columns", nothing, Exited(1, std::string(81, 'x') + "\n? \n", kEnd), false},
      {"line_of_80_columns", nothing, Exited(1, std::string(80, 'x') + "\n? \n", kEnd), true},
      {"no_line_end_at_the_end", nothing, Exited(1, "? ", kEnd), false},
      {"status_outside_the_set", nothing, Exited(2, "? \n", kEnd), false},
      {"status_1_without_its_line", nothing, Exited(1, "? \n"), false},
      {"timed_out", nothing, hung, false},
      {"killed_by_a_signal", nothing, killed, false},
      {"banner_then_0", Typed(Program::Mwstage, {"5"}),
       Exited(0, "? 5\n\n************ КОНЕЦ ПРОГРАММЫ **************\n\n"_cp866), true},
      {"status_0_without_banner", Typed(Program::Mwstage, {"5"}), Exited(0, "? 5\n"), false},
      {"fatal_display_then_255", nothing,
       Exited(255,
              "\nOverflow in module MWSTAGE at address S1\n\nHit any key to return to system\n"),
       true},
      {"hf_error_display", Typed(Program::Hfstage, {}),
       Exited(255, "\nError 11  at pgm-ctr:ST22\n"), true},
      {"hf_255_elsewhere", Typed(Program::Hfstage, {}), Exited(255, "? \n"), false},
      {"hf_editor_echo", Typed(Program::Hfstage, {"12\x1b[D3\b4"}),
       Exited(1, "? 14\n 14 \n? \n", "hfstage: end of input\n"), true},
      {"mwmult_report", mwmult_two, Exited(0, "P\n\n\n XN=     2.13    (OM)\n"), true},
      {"mwmult_255", mwmult_two, Exited(255, "P\n\n\n XN=\n"), false},
      {"mwmult_quoted_nan_on_stderr", Typed(Program::Mwmult, {"", "", "nan"}),
       Exited(1, "P\n\n\nnan\n",
              "mwmult: input error in the amplitude dialogue: \"nan\" is not a number\n"),
       true},
      {"mwmult_control_byte_on_stderr", mwmult_two,
       Exited(1, "P\n\n\n", "mwmult: INPUTP.PAR, line 1: unknown name \"\x1b[2J\"\n"), false},
      {"mwmult_inf_on_stderr", mwmult_two, Exited(1, "P\n\n\n", "mwmult: INPUTP.PAR: X=inf\n"),
       false},
      {"mwmult_shell_line", Typed(Program::Mwmult, {"no_such", ""}),
       Exited(0, "P\nno_such\n\nStop - Program terminated.\n", "sh: 1: no_such: not found\n"),
       true},
      {"mwmult_stray_stderr_line", mwmult_two,
       Exited(1, "P\n\n\n", "something else\nmwmult: INPUTP.PAR: no such file\n"), false},
      {"mwmult_command_complaint", Typed(Program::Mwmult, {"rm -f INPUTP.PAR", ""}),
       Exited(1, "P\nrm -f INPUTP.PAR\n\n",
              "rm: cannot remove\nmwmult: INPUTP.PAR: no such file\n"),
       true},
      {"mwmult_1_without_report", mwmult_two, Exited(1, "P\n\n\n"), false},
      {"mwmult_echo_after_a_command_read_a_line",
       Typed(Program::Mwmult, {"", "read line", "x", "inf"}),
       Exited(1, "P\n\nP\nread line\n\ninf\n", "mwmult: input error\n"), true},
  };
}

TEST(ScreenCheck, FindsExactlyTheBrokenRules) {
  for (const Case& c : Cases()) {
    const std::vector<std::string> problems = CheckRun(c.session, c.run);
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    // Only the verdict is compared, so a case may break more than one rule; the joined sentences
    // show which ones were found. EXPECT lets the remaining cases run after a wrong verdict.
    EXPECT_EQ(problems.empty(), c.fine) << c.name << ":\n" << all;
  }
}

TEST(ScreenCheck, ScreenBytesAreAsciiAndCyrillicLetters) {
  std::string letters(ToTerminal("АЯаяпрЁё"_cp866));
  std::string cp866;
  // Must stop the test on failure: with cp866 left empty the loop below would check nothing and
  // pass.
  ASSERT_TRUE(ScreenAsCp866(letters, &cp866));
  for (const char c : cp866) EXPECT_TRUE(IsScreenByte(static_cast<unsigned char>(c))) << int(c);
  // Several of these are neighbours of allowed ranges: 0x7F follows "~", 0xB0 follows "п", 0xDF
  // precedes "р" and 0xF2 follows "ё". Tab is refused here although it may appear in an echo.
  for (int byte : {0x00, 0x09, 0x1B, 0x7F, 0xB0, 0xDF, 0xF2, 0xFF}) {
    EXPECT_FALSE(IsScreenByte(static_cast<unsigned char>(byte))) << byte;
  }
}

}  // namespace
