/*
 * Checks how integers and booleans are read from and written to an INI file. ParseIniInteger is
 * tested alone with a table of texts; TIniFile works on a real file in the temporary folder, which
 * the fixture deletes before and after each test. Unreadable values fall back to the caller's
 * default, while a failed write raises EInOutError.
 */
#include "ui/framework/ini_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/errors.h"

namespace zarn {

namespace {

TEST(ParseIniInteger, ReadsDecimalAndHexAndRefusesTheRest) {
  // Decimal has to fit an int, but hex may use all 32 bits: 0xFFFFFFFF wraps to -1 and one digit
  // more is refused. The lowest int is spelled -2147483647 - 1 because 2147483648 does not fit an
  // int before the minus applies.
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"0", 0},           {"386", 386},          {"-50", -50},       {"+7", 7},
      {"0x10", 16},       {"0XfF", 255},         {"0xFFFFFFFF", -1}, {"-0x10", -16},
      {"2147483647", 2147483647},                {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},              {"0x100000000", std::nullopt},
      {"", std::nullopt}, {"abc", std::nullopt}, {"12px", std::nullopt},
      {"0x", std::nullopt}, {"-", std::nullopt}, {"1.5", std::nullopt}, {"$10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, ParseIniInteger(c.text)) << c.text;
}

class IniFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // GetTempPathA ends its result with a backslash, so the name can follow directly.
    path = std::string(folder) + "zarn_ini_file_test.ini";
    DeleteFileA(path.c_str());
  }
  void TearDown() override { DeleteFileA(path.c_str()); }
  // Binary mode keeps each \r\n as given. The temporary stream closes at the end of the statement,
  // so the text is in the file before a TIniFile reads it.
  void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string path;
};

TEST_F(IniFileTest, MissingAndNonsenseValuesGiveTheDefault) {
  Write("[Position]\r\nLeft=0x20\r\nTop=abc\r\nWidth=\r\n[Default]\r\nLogWriteToEventLogItem=2\r\n");
  TIniFile ini(path);
  EXPECT_EQ(32, ini.ReadInteger("Position", "Left", 0));
  // The defaults here are not zero, so a parser that turned bad text into 0 would be noticed. Top
  // is not a number, Width is empty and Height is absent.
  EXPECT_EQ(5, ini.ReadInteger("Position", "Top", 5));
  EXPECT_EQ(386, ini.ReadInteger("Position", "Width", 386));
  EXPECT_EQ(234, ini.ReadInteger("Position", "Height", 234));
  // The stored 2 reads as true: a value need not be exactly 1.
  EXPECT_TRUE(ini.ReadBool("Default", "LogWriteToEventLogItem", false));
  EXPECT_FALSE(ini.ReadBool("Default", "Missing", false));
  EXPECT_TRUE(ini.ReadBool("Default", "Missing", true));
}

TEST_F(IniFileTest, WritesDecimalAndBooleansAsOneOrZeroInTheOrderOfFirstWrites) {
  TIniFile ini(path);
  ini.WriteInteger("Default", "LogLevel", 7);
  ini.WriteBool("Default", "LogWriteToEventLogItem", true);
  ini.WriteInteger("Position", "Left", -50);
  ini.WriteBool("Position", "Off", false);
  // Windows puts a blank line between sections, Wine does not.
  std::string text = Read();
  // Removes one line break of each doubled pair and searches again until none is left, so both
  // layouts compare equal.
  for (size_t blank; (blank = text.find("\r\n\r\n")) != std::string::npos;) text.erase(blank, 2);
  EXPECT_EQ("[Default]\r\nLogLevel=7\r\nLogWriteToEventLogItem=1\r\n[Position]\r\nLeft=-50\r\nOff=0\r\n",
            text);
}

TEST_F(IniFileTest, AWriteThatCannotReachTheFileRaises) {
  // A folder in the file's place cannot be written as a file, even by root.
  ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
  // Opening is expected to succeed even here; only the write raises.
  TIniFile ini(path);
  EXPECT_THROW(ini.WriteInteger("Default", "LogLevel", 0), EInOutError);
  // The DeleteFileA in TearDown cannot remove a folder, and one left behind would make the next
  // CreateDirectoryA fail.
  RemoveDirectoryA(path.c_str());
}

}  // namespace

}  // namespace zarn
