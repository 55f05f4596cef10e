#include "console/formula.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>

namespace kit {

namespace {

TEST(Single, EvaluatesInExtendedPrecisionAndStoresOnce) {
  const Single a = 16777216.0f;  // 2^24: a + 1 is not a single, (a + 1) - a is 1 in long double
  const Single one = 1.0f;
  static_assert(std::is_same_v<decltype(a + one), long double>);
  Single r;
  r = a + one - a;
  EXPECT_EQ(static_cast<float>(r), 1.0f);
  r = 2 * one / 3;
  EXPECT_EQ(static_cast<float>(r), static_cast<float>(2.0L / 3.0L));
}

TEST(Single, ConstantsAreSinglesOfTheirDecimal) {
  const Single x = 1.0f;
  Single r;
  r = x * 0.7f;
  EXPECT_EQ(static_cast<float>(r), 0.7f);
}

// A fault is thrown by the statement with its error number and the step named before it.
#define EXPECT_FAULT(statement, expected)              \
  do {                                                 \
    try {                                              \
      statement;                                       \
      ADD_FAILURE() << #statement " raised no fault";  \
    } catch (const ArithmeticFault& fault) {           \
      EXPECT_EQ(fault.number, expected) << #statement; \
      EXPECT_EQ(fault.step, "T1") << #statement;       \
    }                                                  \
  } while (false)

// Values the compiler cannot see, so that every formula is computed when the program runs.
volatile float g_zero = 0.0f, g_one = 1.0f, g_big = 3e38f, g_minus = -1.0f;

TEST(Single, FaultsAreThrownWithTheirNumberAndStep) {
  const Single zero = g_zero, one = g_one, big = g_big, minus = g_minus;
  Single r = 7.0f;
  AtStep("T1");
  EXPECT_FAULT(r = one / zero, ErrorNumber::DivisionByZero);
  EXPECT_FAULT(r = zero / zero, ErrorNumber::DivisionByZero);
  EXPECT_FAULT(r = big * big, ErrorNumber::Overflow);
  EXPECT_FAULT(r = Sqrt(minus), ErrorNumber::IllegalFunctionCall);
  EXPECT_FAULT(r = Log(zero), ErrorNumber::IllegalFunctionCall);
  EXPECT_FAULT(
      {
        const Single fresh_zero = g_zero;  // read again: the compiler may not reuse 1/0 above
        if (one / fresh_zero > 1.0L) g_one = 1.0f;
        CheckFaults();
      },
      ErrorNumber::DivisionByZero);
  // A faulty store leaves the quantity as it was.
  EXPECT_EQ(static_cast<float>(r), 7.0f);
}

TEST(Single, AFaultLeavesNothingPendingForTheNextFormula) {
  const Single zero = g_zero, one = g_one, minus = g_minus;
  Single r;
  AtStep("T1");
  EXPECT_FAULT(r = one / zero, ErrorNumber::DivisionByZero);
  EXPECT_FAULT(r = Sqrt(minus), ErrorNumber::IllegalFunctionCall);
  r = one + one;
  EXPECT_EQ(static_cast<float>(r), 2.0f);
}

TEST(Single, AFaultFreeFormulaLeavesNoFaultBehind) {
  const Single four = 4.0f;
  Single r;
  r = Sqrt(four) / 2;
  EXPECT_EQ(static_cast<float>(r), 1.0f);
  CheckFaults();
  SUCCEED();
}

TEST(Single, AFlagRaisedOutsideTheFormulaIsFoundByTheNextStore) {
  // A zero divisor in single (SSE) and in extended (x87) arithmetic: both status registers
  // are read, as fetestexcept reads them.
  volatile float zero = 0.0f;
  volatile long double extended_zero = 0.0L;
  const Single one = 1.0f;
  const auto float_division = [&] { [[maybe_unused]] volatile float q = 1.0f / zero; };
  const auto extended_division = [&] {
    [[maybe_unused]] volatile long double q = 1.0L / extended_zero;
  };
  for (const auto& divide :
       {std::function<void()>(float_division), std::function<void()>(extended_division)}) {
    ClearFaults();
    divide();
    Single r;
    try {
      r = one + 1;
      ADD_FAILURE() << "the pending flag was not seen";
    } catch (const ArithmeticFault& fault) {
      EXPECT_EQ(fault.number, ErrorNumber::DivisionByZero);
    }
    ClearFaults();
    r = one + 1;  // cleared: nothing pending any more
    EXPECT_EQ(static_cast<float>(r), 2.0f);
  }
}

// A calculation of three steps, the second one's formula given, run as a program's calculation
// is: faults cleared first, every fault turned into its number and step.
struct CalculationOutcome {
  float result = 0.0f;
  std::optional<ArithmeticFault> fault;
  int runs = 0;  ///< how often the calculation ran
};

CalculationOutcome ThreeSteps(long double (*second)(Single), int* runs) {
  ++*runs;
  ClearFaults();
  CalculationOutcome outcome;
  const Single one = g_one;
  try {
    Single x;
    AtStep("S1");
    x = one + one;
    AtStep("S2");
    x = second(x);
    AtStep("S3");
    x = x + one;
    outcome.result = x;
  } catch (const ArithmeticFault& fault) {
    outcome.fault = fault;
  }
  outcome.runs = *runs;
  return outcome;
}

/// A formula of the second step and the fault it gives.
struct SecondStep {
  const char* name;
  long double (*formula)(Single);
  std::optional<ErrorNumber> fault;  ///< at step S2
};

TEST(DeferredChecks, GiveEveryFaultAtItsStepAndRunAFaultFreeCalculationOnce) {
  const SecondStep cases[] = {
      {"fault-free", [](Single x) { return x * 3; }, std::nullopt},
      // 1/(x/0) is 0, a finite single: only the sticky flag tells of the division by zero.
      {"a zero divisor on the way to a finite value",
       [](Single x) { return 1 / (x / Single(g_zero)); }, ErrorNumber::DivisionByZero},
      {"a zero divisor", [](Single x) { return x / Single(g_zero); }, ErrorNumber::DivisionByZero},
      {"0/0", [](Single) { return Single(g_zero) / Single(g_zero); }, ErrorNumber::DivisionByZero},
      {"an overflow", [](Single x) { return x * Single(g_big) * Single(g_big); },
       ErrorNumber::Overflow},
      {"a root of a negative", [](Single x) { return Sqrt(-x); }, ErrorNumber::IllegalFunctionCall},
      {"a raised fault",
       [](Single) -> long double { RaiseFault(ErrorNumber::OutOfData); },
       ErrorNumber::OutOfData},
  };
  for (const SecondStep& c : cases) {
    int checked_runs = 0;
    const CalculationOutcome checked = ThreeSteps(c.formula, &checked_runs);
    int runs = 0;
    const CalculationOutcome deferred =
        WithDeferredChecks([&] { return ThreeSteps(c.formula, &runs); });
    ASSERT_EQ(deferred.fault.has_value(), c.fault.has_value()) << c.name;
    EXPECT_EQ(checked.fault.has_value(), c.fault.has_value()) << c.name;
    if (c.fault) {
      EXPECT_EQ(deferred.fault->number, *c.fault) << c.name;
      EXPECT_EQ(deferred.fault->step, "S2") << c.name;
      EXPECT_EQ(deferred.runs, 2) << c.name << ": found by the checked run";
    } else {
      EXPECT_EQ(deferred.result, 7.0f) << c.name;
      EXPECT_EQ(deferred.runs, 1) << c.name << ": run once";
    }
    // The stores check again afterwards.
    EXPECT_FAULT(
        {
          AtStep("T1");
          Single r;
          r = Single(g_one) / Single(g_zero);
        },
        ErrorNumber::DivisionByZero);
  }
}

TEST(Trigonometry, RepeatedArgumentsGiveTheLibraryValueBitForBit) {
  // Angles in the order a calculation takes them: θ several times, then ψ, then θ again, and
  // arguments that compare equal but are different numbers (+0 and -0).
  const long double theta = static_cast<float>(1.5707963705062866L);
  const long double psi = static_cast<float>(0.3490658503988659L);
  const long double arguments[] = {theta, theta, psi,  theta,  psi,   -psi, theta,
                                   0.0L,  -0.0L, 0.0L, 1e-30L, theta, psi,  7.0L};
  for (const long double x : arguments) {
    const long double sine = Sin(x), cosine = Cos(x);
    const long double library_sine = std::sin(x), library_cosine = std::cos(x);
    EXPECT_EQ(sine, library_sine) << static_cast<double>(x);
    EXPECT_EQ(cosine, library_cosine) << static_cast<double>(x);
    EXPECT_EQ(std::signbit(sine), std::signbit(library_sine)) << static_cast<double>(x);
  }
}

TEST(Trigonometry, ArgumentsThatShareBytesButNotTheirValueAreNotMixedUp) {
  // Pairs of different arguments taken one after the other, each pair alike in part of its
  // bytes: 1 and 2 differ only in the exponent (in a 128-bit long double their first 10
  // bytes are the same), a value and its neighbour only in the last bit of the significand,
  // +0 and -0 only in the sign. Each call must give the library's value for its own argument.
  const long double one_up = std::nextafter(1.0L, 2.0L);
  const long double pairs[][2] = {{1.0L, 2.0L},  {2.0L, 4.0L},  {0.5L, 8.0L}, {1.0L, one_up},
                                  {-1.0L, 1.0L}, {0.0L, -0.0L}, {3.0L, 3.0L}};
  for (const auto& pair : pairs) {
    for (const long double x : pair) {
      const long double sine = Sin(x), cosine = Cos(x);
      EXPECT_EQ(sine, std::sin(x))
          << static_cast<double>(pair[0]) << " then " << static_cast<double>(x);
      EXPECT_EQ(cosine, std::cos(x))
          << static_cast<double>(pair[0]) << " then " << static_cast<double>(x);
      EXPECT_EQ(std::signbit(sine), std::signbit(std::sin(x))) << static_cast<double>(x);
    }
  }
}

TEST(Trigonometry, ANotANumberAngleIsNeverTakenFromTheMemory) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::isnan(Sin(nan)));
    EXPECT_TRUE(std::isnan(Cos(nan)));
    EXPECT_EQ(Sin(0.5L), std::sin(0.5L)) << "after a NaN, call " << i;
  }
  ClearFaults();
}

TEST(Trigonometry, AnInfiniteAngleFaultsEveryTime) {
  const long double infinity = std::numeric_limits<long double>::infinity();
  for (int i = 0; i < 2; ++i) {
    Single r;
    try {
      r = Sin(infinity);
      ADD_FAILURE() << "no fault at call " << i;
    } catch (const ArithmeticFault& fault) {
      EXPECT_EQ(fault.number, ErrorNumber::DivisionByZero);
    }
    ClearFaults();
  }
}

}  // namespace

}  // namespace kit
