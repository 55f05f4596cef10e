/*
 * Maps each limit check to its message lines as a span over constants, so a caller can print one
 * line, two lines or none with the same loop. Nothing is copied or allocated.
 */
#include <array>
#include <string_view>

#include "console/cp866.h"
#include "hfstage/core.h"

namespace hfstage {

namespace {

using kit::operator""_cp866;

// These constants stay at namespace scope because the returned spans point at them and must remain
// valid after the call.
constexpr std::array<std::string_view, 2> kLoadFactor = {
    "ТРАНЗИСТОР НЕ ПОДХОДИТ!!!!!!"_cp866, "НЕОБХОДИМО УВЕЛИЧИТЬ S1 ИЛИ УВЕЛИЧИТЬ E"_cp866};
constexpr std::string_view kCollectorVoltage = "НЕДОПУСТИМОЕ НАПРЯЖЕНИЕ НА КОЛЛЕКТОРЕ !!!"_cp866;
constexpr std::string_view kCollectorCurrent = "НЕДОПУСТИМЫЙ ТОК КОЛЛЕКТОРА !!!"_cp866;
constexpr std::string_view kDissipatedPower =
    "НЕДОПУСТИМАЯ РАССЕИВАЕМАЯ МОЩНОСТЬ НА КОЛЛЕКТОРЕ !"_cp866;
constexpr std::string_view kBaseVoltage = "НЕДОПУСТИМОЕ НАПРЯЖЕНИЕ БАЗЫ !"_cp866;
constexpr std::string_view kBaseCurrent = "НЕДОПУСТИМЫЙ ТОК БАЗЫ !!!"_cp866;

}  // namespace

std::span<const std::string_view> LimitCheckLines(LimitCheck check) {
  switch (check) {
    case LimitCheck::None: return {};
    case LimitCheck::LoadFactor: return kLoadFactor;
    // A single string_view is presented as a span of length 1.
    case LimitCheck::CollectorVoltage: return {&kCollectorVoltage, 1};
    case LimitCheck::CollectorCurrent: return {&kCollectorCurrent, 1};
    case LimitCheck::DissipatedPower: return {&kDissipatedPower, 1};
    case LimitCheck::BaseVoltage: return {&kBaseVoltage, 1};
    case LimitCheck::BaseCurrent: return {&kBaseCurrent, 1};
  }
  // Reached only by a value outside the enumeration.
  return {};
}

}  // namespace hfstage
