/*
 * Finds the known name nearest to a mistyped one by edit distance. Nearest runs Distance against
 * each known name and keeps the smallest result, and Distance compares letters through Lower, so
 * case costs nothing.
 */
#include "rfstage/suggest.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace rfstage {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The edits (insertions, deletions, substitutions, swaps of neighbours) from a to b.
std::size_t Distance(std::string_view a, std::string_view b) {
  // d[i][j] is the cost of turning the first i characters of a into the first j of b.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
          Lower(a[i - 2]) == Lower(b[j - 1])) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string Nearest(std::string_view typed, const std::vector<std::string>& known) {
  std::string best;
  // Starting at 3 admits two edits at most, and the strict comparison below keeps the earlier of
  // two equally near names.
  std::size_t best_distance = 3;
  for (const std::string& name : known) {
    const std::size_t distance = Distance(typed, name);
    if (distance < best_distance && distance < typed.size()) {
      best = name;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace rfstage
