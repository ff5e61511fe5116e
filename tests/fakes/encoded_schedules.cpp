/*
 * Supplies small schedule files in several Japanese text encodings as test data. The files share
 * one XML layout, with a single task whose name, command, parameter and directory hold non-ASCII
 * text. The list is built once and handed out by reference.
 */
#include "tests/fakes/encoded_schedules.h"

namespace zarn::testing {

// Prints the label alone, which keeps the raw file bytes out of test messages.
std::ostream& operator<<(std::ostream& out, const EncodedSchedule& s) { return out << s.encoding; }

const std::vector<EncodedSchedule>& EncodedSchedules() {
  // A hex escape takes in every hex digit after it, so the Shift_JIS entry also escapes second
  // bytes that are such digits, as in \x83\x66, while [ or N can stand plain. There a backslash
  // after \x97 or \x95 is half of a character and not a path separator. In the ISO-2022-JP entry,
  // & and < between the escape sequences are character halves too, so the text must be decoded
  // before markup is looked for.
  static const std::vector<EncodedSchedule> schedules = {
    EncodedSchedule{
        "UTF-8",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<zarntab>\n"
        " <task name='\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF\xE3\x83\x81\xE3\x82\xA7\xE3\x83"
        "\x83\xE3\x82\xAF'>\n"
        "  <command>C:\\\xE3\x83\x84\xE3\x83\xBC\xE3\x83\xAB\\\xE3\x81\x86\xE5\x8F\x97\xE4"
        "\xBB\x98.bat</command>\n"
        "  <parameter>/\xE4\xBA\x88\xE5\xAE\x9A\xE8\xA1\xA8 /\xE5\x87\xBA\xE5\x8A\x9B"
        "</parameter>\n"
        "  <defaultdir>C:\\\xE3\x83\x84\xE3\x83\xBC\xE3\x83\xAB</defaultdir>\n"
        "  <minute>0</minute>\n"
        " </task>\n"
        "</zarntab>\n",
        "UTF-8"},
    EncodedSchedule{"ISO-2022-JP",
                    "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?>\n"
                    "<zarntab>\n"
                    " <task name='\x1B$B%G!<%?%A%'%C%/\x1B(B'>\n"
                    "  <command>C:\\\x1B$B%D!<%k\x1B(B\\\x1B$B$&<uIU\x1B(B.bat</command>\n"
                    "  <parameter>/\x1B$BM=DjI=\x1B(B /\x1B$B=PNO\x1B(B</parameter>\n"
                    "  <defaultdir>C:\\\x1B$B%D!<%k\x1B(B</defaultdir>\n"
                    "  <minute>0</minute>\n"
                    " </task>\n"
                    "</zarntab>\n",
                    "ISO-2022-JP"},
    EncodedSchedule{
        "EUC-JP",
        "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n"
        "<zarntab>\n"
        " <task name='\xA5\xC7\xA1\xBC\xA5\xBF\xA5\xC1\xA5\xA7\xA5\xC3\xA5\xAF'>\n"
        "  <command>C:\\\xA5\xC4\xA1\xBC\xA5\xEB\\\xA4\xA6\xBC\xF5\xC9\xD5.bat</command>\n"
        "  <parameter>/\xCD\xBD\xC4\xEA\xC9\xBD /\xBD\xD0\xCE\xCF</parameter>\n"
        "  <defaultdir>C:\\\xA5\xC4\xA1\xBC\xA5\xEB</defaultdir>\n"
        "  <minute>0</minute>\n"
        " </task>\n"
        "</zarntab>\n",
        "EUC-JP"},
    EncodedSchedule{"Shift_JIS without declaration",
                    "<zarntab>\n"
                    " <task name='\x83\x66\x81[\x83^\x83`\x83\x46\x83\x62\x83N'>\n"
                    "  <command>C:\\\x83\x63\x81[\x83\x8B\\\x82\xA4\x8E\xF3\x95t.bat"
                    "</command>\n"
                    "  <parameter>/\x97\\\x92\xE8\x95\\ /\x8Fo\x97\xCD</parameter>\n"
                    "  <defaultdir>C:\\\x83\x63\x81[\x83\x8B</defaultdir>\n"
                    "  <minute>0</minute>\n"
                    " </task>\n"
                    "</zarntab>\n",
                    "UTF-8"}};
  return schedules;
}

}  // namespace zarn::testing
