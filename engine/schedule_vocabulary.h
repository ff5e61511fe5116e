#pragma once

#include <string>
#include <string_view>

namespace zarn {

// The schedule file's own words: its root, its task element and their
// attributes. A task's values and their child elements are kTaskValueInfo's
// (task_values.h).
inline constexpr std::string_view kRootElement = "zarntab";
inline constexpr std::string_view kTaskElement = "task";
inline constexpr std::string_view kVersionAttribute = "version";
inline constexpr std::string_view kLogDirAttribute = "logdir";
inline constexpr std::string_view kNameAttribute = "name";

// The root's version attribute, "1.1" when it is missing or empty.
inline std::string FormatVersionOf(std::string_view versionAttribute) {
  return versionAttribute.empty() ? std::string("1.1") : std::string(versionAttribute);
}

// A version "1.0" file names a task by its child element "name"; every
// other version by the task's name attribute.
inline bool NamesTaskByChild(std::string_view formatVersion) { return formatVersion == "1.0"; }

}  // namespace zarn
