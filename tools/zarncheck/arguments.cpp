/*
 * Turns the command line of a checking tool into Options, or into a message about the first
 * problem found. ParseArguments walks the arguments once, hands option values to ParseMinute and
 * ParseCount, and checks at the end which options go together. Both parsers accept nothing but
 * digits in their number fields.
 */
#include "tools/zarncheck/arguments.h"

#include <cctype>

namespace zarn::check {
namespace {

// The decimal number of text[start, start + length), digits only.
std::optional<int> Digits(const std::string& text, size_t start, size_t length) {
  // The range must lie within the text, which is not checked here. Callers ask for at most four
  // digits, so the value stays within 9999 and cannot overflow.
  int value = 0;
  for (size_t i = start; i < start + length; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::optional<std::size_t> ParseCount(const std::string& text) {
  // The length limit counts leading zeros: "0012" is 12, but "00012" is refused.
  if (text.empty() || text.size() > 4) return std::nullopt;
  const auto value = Digits(text, 0, text.size());
  if (!value || *value < 1 || static_cast<std::size_t>(*value) > kMaxRuns) return std::nullopt;
  return static_cast<std::size_t>(*value);
}

}  // namespace

std::optional<CalendarMinute> ParseMinute(const std::string& text) {
  // 0123456789012345
  // YYYY-MM-DDTHH:MM
  if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') {
    return std::nullopt;
  }
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2),
             hour = Digits(text, 11, 2), minute = Digits(text, 14, 2);
  if (!year || !month || !day || !hour || !minute) return std::nullopt;
  // The month is checked before DaysInMonth is asked about it. 2027-02-29 is refused, as that
  // February has 28 days.
  if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) ||
      *hour > 23 || *minute > 59) {
    return std::nullopt;
  }
  return CalendarMinute{*year, *month, *day, *hour, *minute};
}

std::variant<Options, std::string> ParseArguments(const std::vector<std::string>& arguments) {
  Options options;
  bool haveFile = false;
  bool optionsEnded = false;
  bool haveNext = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is taken as the FILE, and so is anything after "--", even "--fix".
    const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
    if (!isOption) {
      if (haveFile) return "more than one FILE: " + options.file + ", " + argument;
      options.file = argument;
      haveFile = true;
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--explain") {
      options.explain = true;
      continue;
    }
    if (argument == "--fix") {
      options.fix = true;
      continue;
    }
    if (argument != "--from" && argument != "--next") return "unknown option " + argument;
    if (i + 1 == arguments.size()) return argument + " needs a value";
    // The next argument is the value whatever it looks like, and the loop skips it.
    const std::string& value = arguments[++i];
    if (argument == "--from") {
      options.from = ParseMinute(value);
      if (!options.from) return "--from needs an existing minute as YYYY-MM-DDTHH:MM, not " + value;
    } else {
      const auto count = ParseCount(value);
      if (!count) {
        return "--next needs a whole number from 1 to " + std::to_string(kMaxRuns) + ", not " +
               value;
      }
      options.next = *count;
      haveNext = true;
    }
  }
  // Checked after the loop, so the order of the arguments does not matter.
  if (!haveFile) return "no FILE given";
  if (options.explain && (options.from || haveNext)) return "--explain takes no --from or --next";
  if (options.fix && (options.explain || options.from || haveNext)) {
    return "--fix takes no --explain, --from or --next";
  }
  return options;
}

}  // namespace zarn::check
