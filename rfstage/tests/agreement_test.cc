// The tool agrees with the dialogues: for a table of points per program, the values of the
// tool's row, shown through the program's own number display, are the numbers the
// interactive program prints for the same typed inputs (run as a process); the warnings,
// limit checks, stops and faults match too. The tool and the dialogues share the cores'
// formulas, so this tests the tool's rows and their agreement with the dialogues' screens, not
// the formulas: a changed formula changes both alike. The cores' own tests test the formulas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "console/encoding.h"
#include "console/number_display.h"
#include "mwmult/number_fields.h"
#include "rfstage/tests/run_process.h"

namespace rfstage {
namespace {

using testing::RunProcess;

// The dialogue's screen in UTF-8, whatever this build speaks to the terminal.
std::string Screen(const std::string& bytes) {
  return kit::TerminalIsUtf8() ? bytes : kit::Cp866ToUtf8(bytes);
}

// The tool's one row for these arguments, as JSON.
nlohmann::json ToolRow(std::vector<std::string> args) {
  args.insert(args.begin(), RFSTAGE_BINARY);
  args.push_back("--format");
  args.push_back("jsonl");
  const testing::Ran ran = RunProcess(args);
  EXPECT_EQ(ran.status, 0) << ran.err;
  return nlohmann::json::parse(ran.out);
}

std::string Trim(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
  return text;
}

// What follows `label` on its line of the screen; "(missing)" when the label is not there.
std::string After(const std::string& screen, const std::string& label) {
  const std::size_t at = screen.find(label);
  if (at == std::string::npos) return "(missing)";
  const std::size_t start = at + label.size();
  return Trim(screen.substr(start, screen.find('\n', start) - start));
}

struct Shown {
  const char* label;   // the report label, UTF-8
  const char* column;  // the tool's column
};

// The report lines of mwstage and the column of each.
// clang-format off
const std::vector<Shown> kMwstageLines = {
    {"     Выходная мощность     ", "Pout_W"},
    {"     Мощность возбуждения       ", "PEX_W"},
    {"     Коэффициент усиления       ", "KP"},
    {"     Потребляемая мощность      ", "P0_W"},
    {"     Мощность потерь            ", "PD_W"},
    {"     действия                   ", "eta"},
    {"    По напряжению на коллекторе ", "res_U1"},
    {"    По напряжению на базе       ", "res_U2"},
    {"    По рассеиваемой мощности    ", "res_P2"},
    {"    корпуса транзистора (град)  ", "Tcase_C"},
    {"     Напряжение питания         ", "U0_used_V"},
    {"     Амплитуда напряжения       ", "UK_V"},
    {"     Напряженность режима       ", "UK_U0"},
    {"     Амплитуда  тока            ", "IK_A"},
    {"     Постоянная сост. тока      ", "IK0_A"},
    {"     Активная сост. нагрузки    ", "RN_Ohm"},
    {"     Реактивная сост.нагрузки   ", "XN_Ohm"},
    {"     Напряжение смещения        ", "U4_V"},
    {"     Амплитуда тока возбужд.    ", "IB_A"},
    {"     Угол отсечки               ", "theta_deg"},
    {"     Активная составл. Zвх      ", "RIN_Ohm"},
    {"     Реактивная составл.Zвх     ", "XIN_Ohm"},
};
// clang-format on

struct MwPoint {
  const char *record, *F, *P1, *U0, *U4;  // U0 empty: the record's own
};

TEST(Agreement, MwstageAsTheDialoguePrintsIt) {
  // clang-format off
  const MwPoint points[] = {
      {"11", "4E8", "10", "", ""},     // the sample session
      {"15", "4E9", "2", "", ""},      // common base, supply raised, two warnings
      {"1", "3E8", "2", "", ""},       // common emitter, no warning
      {"8", "2E9", "1", "", ""},       // common base at FR = 1
      {"6", "3E9", "0.5", "", "0.3"},  // a bias
      {"2", "1E8", "5", "24", "0"},    // a lower supply, low boundary frequency
      {"17", "3E9", "2", "", ""},      // U0 raised to U1: a division by zero
      {"7", "1E9", "4", "", ""},
  };
  // clang-format on
  for (const MwPoint& p : points) {
    std::string typed = std::string(p.F) + "\n" + p.P1 + "\n2\n" + p.record + "\n";
    std::vector<std::string> args = {"mwstage", "--transistor", p.record, "--freq",
                                     p.F,       "--power",      p.P1};
    if (*p.U0 != 0 || *p.U4 != 0) {
      const std::string U0 = *p.U0 != 0 ? p.U0 : "";
      // Action 4 asks for both; the record's supply is kept by typing it again.
      const nlohmann::json plain = ToolRow(args);
      const std::string supply = U0.empty() ? std::to_string(plain["U0_V"].get<float>()) : U0;
      typed += "4\n" + supply + "\n" + (*p.U4 != 0 ? p.U4 : "0") + "\n";
      args.insert(args.end(), {"--supply", supply, "--bias", *p.U4 != 0 ? p.U4 : "0"});
    }
    typed += "1\n1\n5\n";
    const nlohmann::json row = ToolRow(args);
    const testing::Ran dialogue = RunProcess({MWSTAGE_BINARY}, typed);
    const std::string screen = Screen(dialogue.out);
    SCOPED_TRACE(std::string("record ") + p.record + " F=" + p.F + " P1=" + p.P1);
    if (!row["error"].is_null()) {
      EXPECT_EQ(dialogue.status, 255);
      EXPECT_NE(screen.find("at address " + row["step"].get<std::string>()), std::string::npos)
          << screen;
      EXPECT_EQ(row["error"], 11);
      continue;
    }
    EXPECT_EQ(dialogue.status, 0) << dialogue.err;
    for (const Shown& line : kMwstageLines) {
      const float value = row[line.column].get<float>();
      EXPECT_EQ(After(screen, line.label), Trim(kit::MicrowaveDisplay(value))) << line.column;
    }
    const std::string warnings = row["warnings"].get<std::string>();
    for (std::size_t start = 0; start < warnings.size();) {
      std::size_t end = warnings.find("; ", start);
      if (end == std::string::npos) end = warnings.size();
      std::string warning = warnings.substr(start, end - start);
      warning =
          warning.substr(0, warning.find('=') + (warning.find('=') == std::string::npos ? 0 : 1));
      EXPECT_NE(screen.find(warning), std::string::npos) << warning;
      start = end + 2;
    }
    for (const char* text : {"МАЛА ГРАНИЧНАЯ", "ИЗМЕНИТЕ РАБОЧУЮ", "КРИТИЧЕСКАЯ НАПРЯЖЕННОСТЬ",
                             "НЕ ПРОХОДИТ", "САМОВОЗБУЖДЕНИЕ", "ТЯЖЕЛЫЙ ТЕПЛОВОЙ"}) {
      EXPECT_EQ(screen.find(text) != std::string::npos, warnings.find(text) != std::string::npos)
          << text;
    }
  }
}

// The rows of a search, one JSON object a line.
std::vector<nlohmann::json> ToolRows(std::vector<std::string> args) {
  args.insert(args.begin(), RFSTAGE_BINARY);
  args.insert(args.end(), {"--format", "jsonl"});
  const testing::Ran ran = RunProcess(args);
  EXPECT_EQ(ran.status, 0) << ran.err;
  std::vector<nlohmann::json> rows;
  for (std::size_t start = 0; start < ran.out.size();) {
    const std::size_t end = ran.out.find('\n', start);
    rows.push_back(nlohmann::json::parse(ran.out.substr(start, end - start)));
    start = end + 1;
  }
  return rows;
}

// How many times `text` stands in `screen`.
std::size_t Count(const std::string& screen, const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = screen.find(text); at != std::string::npos;
       at = screen.find(text, at + 1)) {
    ++count;
  }
  return count;
}

TEST(Agreement, TheSearchesListWhatTheDialoguesList) {
  struct Point {
    bool hf;
    const char *F, *P1;
  } points[] = {
      {false, "4E8", "3"}, {false, "2E9", "1"}, {false, "3E9", "0.5"}, {false, "4E8", "10"},
      {true, "3E7", "50"}, {true, "1E8", "5"},  {true, "3E7", "90"},   {true, "2E8", "40"},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(std::string(p.hf ? "hfstage" : "mwstage") + " F=" + p.F + " P1=" + p.P1);
    const auto rows =
        ToolRows({p.hf ? "hfstage" : "mwstage", "--search", "--freq", p.F, "--power", p.P1});
    // Up to the search's table and the selection; the end of the input ends the dialogue.
    const std::string typed = std::string(p.F) + "\n" + p.P1 + "\n" + (p.hf ? "90\n" : "") + "1\n";
    const std::string screen =
        Screen(RunProcess({p.hf ? HFSTAGE_BINARY : MWSTAGE_BINARY}, typed).out);
    ASSERT_NE(screen.find("Проверка по предельным параметрам не проводилась"), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("НУЖНОГО ТРАНЗИСТОРА В КАТАЛОГЕ НЕТ") != std::string::npos, rows.empty());
    for (const nlohmann::json& row : rows) {
      const std::string name = row["name"].get<std::string>();
      if (p.hf) {
        EXPECT_EQ(Count(screen, "НОМЕР, ТИП-" + name), 1u) << name;
      } else {
        EXPECT_EQ(Count(screen, "\n " + name + " "), 1u) << name;
        EXPECT_NE(
            screen.find(" " + name +
                        kit::PictureDisplay("   ##.#^^^^    ##.#     ##.#",
                                            {row["F2_Hz"].get<float>(), row["P3_W"].get<float>(),
                                             row["K1"].get<float>()}) +
                        "       " + row["scheme"].get<std::string>()),
            std::string::npos)
            << name;
      }
    }
    if (p.hf) {
      EXPECT_EQ(Count(screen, "НОМЕР, ТИП-"), rows.size());
    } else {
      EXPECT_EQ(Count(screen, "\n+----------+----------+---------+---------+-----+"),
                rows.size() + 2);
    }
  }
}

// clang-format off
const std::vector<Shown> kHfstageLines = {
    {"     Выходная мощность     ", "Pout_W"},
    {"     Мощность возбуждения       ", "PEX_W"},
    {"     Коэффициент усиления       ", "KP"},
    {"     Потребляемая мощность      ", "P0_W"},
    {"     Мощность потерь            ", "PD_W"},
    {"     действия                   ", "eta"},
    {"    По напряжению на коллекторе ", "res_U0"},
    {"    По току ноллектора          ", "res_I6"},
    {"    По напряжению на базе       ", "res_U3"},
    {"     По току базы                ", "res_I9"},
    {"    По рассеиваемой мощности    ", "res_P3"},
    {"     Напряжение питания         ", "E_V"},
    {"     Амплитуда напряжения       ", "UK_V"},
    {"     Напряженность режима       ", "UK_E"},
    {"     Амплитуда  тока            ", "IK_A"},
    {"     Постоянная сост. тока      ", "IK0_A"},
    {"     Активная сост. нагрузки    ", "RL_Ohm"},
    {"     Напряжение смещения        ", "EB_V"},
    {"     Амплитуда тока возбужд.    ", "IB_A"},
    {"     Угол отсечки               ", "T_deg"},
    {"     Активная составл. Zвх      ", "RIN_Ohm"},
    {"     Реактивная составл.Zвх     ", "XIN_Ohm"},
};
// clang-format on

TEST(Agreement, HfstageAsTheDialoguePrintsIt) {
  struct Point {
    const char *record, *F, *P1, *T;
  } points[] = {
      {"1", "3E7", "50", "90"},    // the worked example
      {"1", "2.8E7", "40", "90"},  // the sample session
      {"1", "3E7", "50", "70"},    // check 5
      {"6", "3E7", "50", "90"},    // check 1
      {"2", "1E8", "5", "120"},   {"8", "2E8", "40", "60"}, {"4", "3E8", "1", "90"},
  };
  for (const Point& p : points) {
    const std::string typed =
        std::string(p.F) + "\n" + p.P1 + "\n" + p.T + "\n2\n" + p.record + "\n1\n1\n1\n1\n5\n";
    const nlohmann::json row = ToolRow(
        {"hfstage", "--transistor", p.record, "--freq", p.F, "--power", p.P1, "--angle", p.T});
    const testing::Ran dialogue = RunProcess({HFSTAGE_BINARY}, typed);
    const std::string screen = Screen(dialogue.out);
    SCOPED_TRACE(std::string("record ") + p.record + " F=" + p.F + " T=" + p.T);
    if (!row["check"].is_null()) {
      const std::string check = row["check"].get<std::string>();
      EXPECT_NE(screen.find(check.substr(0, check.find("!!!!!! ") == std::string::npos
                                                ? check.size()
                                                : check.find("!!!!!! ") + 6)),
                std::string::npos)
          << check << "\n"
          << screen;
      EXPECT_EQ(screen.find("ЭНЕРГЕТИЧЕСКИЕ ПАРАМЕТРЫ"), std::string::npos);
      continue;
    }
    ASSERT_NE(screen.find("ЭНЕРГЕТИЧЕСКИЕ ПАРАМЕТРЫ"), std::string::npos) << screen;
    for (const Shown& line : kHfstageLines) {
      const float value = row[line.column].get<float>();
      EXPECT_EQ(After(screen, line.label), Trim(kit::HighFrequencyDisplay(value))) << line.column;
    }
  }
}

TEST(Agreement, MwmultAsTheDialoguePrintsIt) {
  const std::string doubler =
      "&PARAMETERS PN=4, U0=28, FV=2E9, N=2, Q=60, H=40, U=0.7, SG=0.8, FG=4E9, C1=8E-12,\n"
      " C2=60E-12, RB=1.5, RA=0.2, RK=2, L1=1E-9, L2=1E-9, L3=0.3E-9, IR=2.5, T=60 /\n";
  const struct Point {
    const char* set;        // NAME=VALUE over the doubler
    const char* amplitude;  // typed where the dialogue asks for a smaller amplitude
    const char* expect;     // "report", or the stop's text
  } points[] = {
      {"PN=4", "", "report"},
      {"PN=7", "", "report"},
      {"Q=90", "", "report"},
      {"N=3", "", "ТОК КОЛЛЕКТОРА В ИМПУЛЬСЕ ПРЕВЫШАЕТ ДОПУСТИМЫЙ"},
      {"PN=10", "", "ТОК КОЛЛЕКТОРА В ИМПУЛЬСЕ ПРЕВЫШАЕТ ДОПУСТИМЫЙ"},
      {"FG=1E9", "", "ТРАНЗИСТОР НЕ ПОДХОДИТ ПО Fгр И(или) ПО Н21э"},
      {"PN=1", "", "ЗАДАЙТЕ МЕНЬШУЮ АМПЛИТУДУ"},
      {"PN=1", "0.2", "report"},
      {"PN=1", "0.9", "ТОК КОЛЛЕКТОРА В ИМПУЛЬСЕ ПРЕВЫШАЕТ ДОПУСТИМЫЙ"},
  };
  const char* labels[] = {"UK=", "IN=", "IM=", "IK=", "IA=", "UA=", "UB=", " B=", "R1=",
                          "X1=", "KP=", "PV=", "P0=", "NK=", "PP=", "RN=", "XN="};
  const char* columns[] = {"UK_V", "IN_A",  "IM_A",   "IK_A",   "IA_A",  "UA_V",
                           "UB_V", "B_Ohm", "R1_Ohm", "X1_Ohm", "KP",    "PV_W",
                           "P0_W", "NK",    "PP_W",   "RN_Ohm", "XN_Ohm"};
  for (const Point& p : points) {
    testing::TempDir dir;
    const std::string set = p.set;
    const std::string name = set.substr(0, set.find('='));
    std::string file = doubler;
    const std::size_t at = file.find(" " + name + "=") + 1;
    file.replace(at, file.find_first_of(", ", at + name.size() + 1) - at, set);
    const std::string path = dir.Write("INPUTP.PAR", file);
    std::vector<std::string> args = {"mwmult", "--file", path};
    std::string typed = "\n\n";
    if (*p.amplitude != 0) {
      args.insert(args.end(), {"--amplitude", p.amplitude});
      typed += std::string(p.amplitude) + "\n";
    }
    const nlohmann::json row = ToolRow(args);
    const testing::Ran dialogue = RunProcess({MWMULT_BINARY}, typed, dir.path());
    const std::string screen = Screen(dialogue.out);
    SCOPED_TRACE(set + " " + p.amplitude);
    if (std::string(p.expect) != "report") {
      EXPECT_EQ(row["stop"], p.expect);
      EXPECT_NE(screen.find(p.expect), std::string::npos) << screen;
      // Asked for a smaller amplitude, the dialogue meets the end of its input instead.
      EXPECT_EQ(dialogue.status, std::string(p.expect) == "ЗАДАЙТЕ МЕНЬШУЮ АМПЛИТУДУ" ? 1 : 0);
      continue;
    }
    EXPECT_TRUE(row["stop"].is_null()) << row.dump();
    ASSERT_NE(screen.find("Выходные данные"), std::string::npos) << screen;
    const std::string report = screen.substr(screen.find("Выходные данные"));
    for (std::size_t i = 0; i < 17; ++i) {
      const std::string field = mwmult::RealField(row[columns[i]].get<float>());
      const std::size_t line = report.find(labels[i]);
      ASSERT_NE(line, std::string::npos) << labels[i];
      EXPECT_EQ(report.compare(line + std::string(labels[i]).size(), field.size(), field), 0)
          << columns[i] << " shown as [" << field << "]\n"
          << report;
    }
  }
}

}  // namespace
}  // namespace rfstage
