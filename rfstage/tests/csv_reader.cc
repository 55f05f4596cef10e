/*
 * Splits CSV text in one pass over its characters with a four-state machine. Two lambdas close
 * fields and records, and a third resets the state at a separator, so that quoted commas and line
 * ends stay in the field. A misplaced quote, or one left open, discards the records read so far.
 */
#include "rfstage/tests/csv_reader.h"

namespace rfstage::testing {

std::optional<std::vector<std::vector<std::string>>> ReadCsv(std::string_view text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  enum class State { kStart, kPlain, kQuoted, kQuoteInQuoted } state = State::kStart;
  auto end_field = [&] {
    record.push_back(field);
    field.clear();
  };
  auto end_record = [&] {
    end_field();
    records.push_back(record);
    record.clear();
  };
  // A comma ends the field, CR LF, CR or LF the record; false for any other character.
  auto separator = [&](std::size_t* i) {
    const char c = text[*i];
    if (c == ',') {
      end_field();
    } else if (c == '\r' || c == '\n') {
      // Skips the LF of a CR LF pair, which would otherwise end a second record holding one empty
      // field.
      if (c == '\r' && *i + 1 < text.size() && text[*i + 1] == '\n') ++*i;
      end_record();
    } else {
      return false;
    }
    state = State::kStart;
    return true;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (state) {
      case State::kStart:
      case State::kPlain:
        if (c == '"') {
          if (state == State::kPlain) return std::nullopt;
          state = State::kQuoted;
        } else if (!separator(&i)) {
          field += c;
          state = State::kPlain;
        }
        break;
      case State::kQuoted:
        if (c == '"') {
          state = State::kQuoteInQuoted;
        } else {
          field += c;
        }
        break;
      case State::kQuoteInQuoted:
        if (c == '"') {
          field += '"';
          state = State::kQuoted;
        } else if (!separator(&i)) {
          return std::nullopt;
        }
        break;
    }
  }
  if (state == State::kQuoted) return std::nullopt;
  // Keeps a last record that has no line end; after a final line end both are empty and nothing is
  // added.
  if (!field.empty() || !record.empty()) end_record();
  return records;
}

}  // namespace rfstage::testing
