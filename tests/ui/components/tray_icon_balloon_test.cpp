/*
 * Checks the balloon a tray icon shows: the record sent for it, how its texts are cut, what a
 * refusal leaves untouched and which notifications raise its click event. The fixture keeps
 * balloon records in balloons, apart from the icon's own records in sent, so a test can tell that
 * one changed without the other. ShownIcon prepares a visible icon and clears sent, after which
 * ShowBalloonHint or a simulated notification is the first action recorded. Record fields are also
 * read at fixed byte offsets, so the layout is checked independently of the struct's declaration.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "tests/ui/components/tray_icon_fixture.h"
#include "ui/components/TrayIcon.h"

namespace zarn::uitest {

namespace {

using Strings = std::vector<std::string>;

class TrayIconBalloonTest : public TrayIconTest {
 protected:
  // A shown icon with a balloon's texts set; nothing sent yet.
  IdlePtr<TTrayIcon> ShownIcon() {
    auto icon = MakeIcon();
    icon->SetVisible(true);
    icon->SetBalloonTitle(L"Zarn");
    icon->SetBalloonHint(L"hint \U0001F600");
    icon->SetBalloonFlags(bfError);
    // Forgets the records from showing the icon, so whatever is in the list later was caused by
    // the test itself.
    sent.clear();
    return icon;
  }

  template <typename T>
  static T At(const TNotifyIconBalloonData& data, size_t offset) {
    // Copying the bytes avoids reading through a cast pointer, which would break the aliasing
    // rules. The caller has to pick a T and an offset that lie within the record.
    T value{};
    std::memcpy(&value, reinterpret_cast<const char*>(&data) + offset, sizeof value);
    return value;
  }
  static std::wstring TextAt(const TNotifyIconBalloonData& data, size_t offset, size_t room) {
    // room counts UTF-16 units, not bytes. Text without a terminator comes back at full length,
    // because find then returns npos and substr takes everything.
    std::wstring text(room, L'\0');
    std::memcpy(text.data(), reinterpret_cast<const char*>(&data) + offset, room * sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
  }
};

TEST_F(TrayIconBalloonTest, TheBalloonGoesAsAChangeOfItsOwnInTheLargerRecordAtItsOffsets) {
  auto icon = ShownIcon();
  icon->SetBalloonTimeout(15000);
  ASSERT_TRUE(icon->ShowBalloonHint());

  ASSERT_EQ(1u, balloons.size());
  EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), balloons[0].message);
  const TNotifyIconBalloonData& data = balloons[0].data;
  // The offsets of NOTIFYICONDATAW up to dwInfoFlags, for this word size.
  const bool wide = sizeof(void*) == 8;
  // The size follows from the last field: the flags lie at 948 or 932 and take 4 bytes, giving 952
  // or 936. In the same way the title's 64 units from 820 take 128 bytes and end at 948.
  EXPECT_EQ(wide ? 952u : 936u, At<DWORD>(data, 0));
  EXPECT_EQ(static_cast<DWORD>(NOTIFYICONDATAW_V2_SIZE), data.cbSize);
  EXPECT_EQ(FindCallbackWindow(), At<HWND>(data, wide ? 8 : 4));
  EXPECT_EQ(icon->IconId(), At<UINT>(data, wide ? 16 : 8));
  EXPECT_EQ(static_cast<UINT>(NIF_INFO), At<UINT>(data, wide ? 20 : 12)) << "the balloon alone changes";
  EXPECT_EQ(nullptr, At<HICON>(data, wide ? 32 : 20));
  EXPECT_EQ(L"", TextAt(data, wide ? 40 : 24, 128));
  EXPECT_EQ(L"hint \U0001F600", TextAt(data, wide ? 304 : 288, 256)) << "UTF-16, a pair in full";
  EXPECT_EQ(15000u, At<UINT>(data, wide ? 816 : 800));
  EXPECT_EQ(L"Zarn", TextAt(data, wide ? 820 : 804, 64));
  EXPECT_EQ(static_cast<DWORD>(NIIF_ERROR), At<DWORD>(data, wide ? 948 : 932));

  // The icon's own record is the version 1 record still, without the balloon.
  EXPECT_EQ(Strings{}, SentMessages());
  // A change of the tip goes out in the icon's own record. It must not send the balloon again,
  // which the unchanged count of balloons confirms.
  icon->SetTipHelp("tip");
  ASSERT_EQ(Strings{"modify 1"}, SentMessages());
  EXPECT_EQ(static_cast<DWORD>(NOTIFYICONDATAA_V1_SIZE), sent[0].data.cbSize);
  EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), sent[0].data.uFlags);
  EXPECT_EQ(1u, balloons.size());
}

TEST_F(TrayIconBalloonTest, ANewBalloonReplacesTheOneShowingOnTheSameWindowAndId) {
  // Made first and never shown, it takes id 1. The balloons must therefore carry 2, which a fixed
  // id of 1 would fail.
  auto other = MakeIcon();
  auto icon = ShownIcon();
  ASSERT_TRUE(icon->ShowBalloonHint());
  icon->SetBalloonHint(L"second");
  ASSERT_TRUE(icon->ShowBalloonHint());

  ASSERT_EQ(2u, balloons.size());
  for (const TSentBalloon& balloon : balloons) {
    EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), balloon.message) << "no second icon, no queue";
    EXPECT_EQ(2u, balloon.data.uID);
    EXPECT_EQ(FindCallbackWindow(), balloon.data.hWnd);
  }
  EXPECT_EQ(std::wstring(L"second"), balloons[1].data.szInfo);
}

TEST_F(TrayIconBalloonTest, TextsAreCutToTheirRoomNeverInsideACharacter) {
  auto icon = MakeIcon();
  // The fields hold 256 and 64 units with one needed for the terminator, so 255 and 63 remain. A
  // character beyond U+FFFF takes two units: after 254 others just its first half would fit, so it
  // is dropped whole and 254 stay, while after 253 it fits and 255 stay.
  const struct {
    const char* name;
    std::wstring given;
    void (TTrayIcon::*set)(const std::wstring&);
    const std::wstring& (TTrayIcon::*get)() const;
    size_t kept;
  } cases[] = {
      {"hint of 255 units", std::wstring(255, L'h'), &TTrayIcon::SetBalloonHint,
       &TTrayIcon::BalloonHint, 255},
      {"hint of 256 units", std::wstring(256, L'h'), &TTrayIcon::SetBalloonHint,
       &TTrayIcon::BalloonHint, 255},
      {"hint ending in half a pair", std::wstring(254, L'h') + L"\U00020BB7",
       &TTrayIcon::SetBalloonHint, &TTrayIcon::BalloonHint, 254},
      {"hint ending in a whole pair", std::wstring(253, L'h') + L"\U00020BB7",
       &TTrayIcon::SetBalloonHint, &TTrayIcon::BalloonHint, 255},
      {"title of 63 units", std::wstring(63, L't'), &TTrayIcon::SetBalloonTitle,
       &TTrayIcon::BalloonTitle, 63},
      {"title of 64 units", std::wstring(64, L't'), &TTrayIcon::SetBalloonTitle,
       &TTrayIcon::BalloonTitle, 63},
      {"title ending in half a pair", std::wstring(62, L't') + L"\U0001F600",
       &TTrayIcon::SetBalloonTitle, &TTrayIcon::BalloonTitle, 62},
  };
  // The cases share one icon, so each one also checks that a setter replaces the text of the case
  // before.
  for (const auto& c : cases) {
    ((*icon).*c.set)(c.given);
    EXPECT_EQ(c.given.substr(0, c.kept), ((*icon).*c.get)()) << c.name;
  }
}

TEST_F(TrayIconBalloonTest, ARefusedOrUnshownBalloonIsFalseAndChangesNothingElse) {
  auto hidden = MakeIcon();
  hidden->SetBalloonHint(L"hint");
  EXPECT_FALSE(hidden->ShowBalloonHint()) << "an icon not in the notification area";
  EXPECT_TRUE(balloons.empty());

  auto icon = ShownIcon();
  refuseBalloons = true;
  EXPECT_FALSE(icon->ShowBalloonHint());
  // The refused attempt is still recorded, so this shows that it was made once and not repeated.
  EXPECT_EQ(1u, balloons.size());
  EXPECT_TRUE(icon->Registered());
  EXPECT_TRUE(icon->Visible());
  EXPECT_EQ(Strings{}, SentMessages()) << "the icon is neither added again nor changed";
}

TEST_F(TrayIconBalloonTest, AClickOnTheBalloonIsItsOwnEventAndOnlyThat) {
  auto icon = ShownIcon();
  // Records clicks and mouse events as well, so a balloon notification that also raised one of
  // those would show up as an extra entry.
  RecordEvents(*icon);
  icon->OnBalloonClick = [this](TTrayIcon& sender) {
    events.push_back(sender.IconId() == 1 ? "balloon click" : "balloon click of another icon");
  };
  const struct {
    const char* name;
    UINT message;
    Strings events;
  } cases[] = {
      {"user click", NIN_BALLOONUSERCLICK, {"balloon click"}},
      {"shown", NIN_BALLOONSHOW, {}},
      {"hidden", NIN_BALLOONHIDE, {}},
      {"timed out", NIN_BALLOONTIMEOUT, {}},
  };
  for (const auto& c : cases) {
    events.clear();
    // Delivered synchronously, so the events are complete when this returns.
    Notify(*icon, c.message);
    EXPECT_EQ(c.events, events) << c.name;
  }

  // Like every message, ignored while the icon is disabled.
  events.clear();
  icon->SetEnabled(false);
  Notify(*icon, NIN_BALLOONUSERCLICK);
  EXPECT_EQ(Strings{}, events);
}

}  // namespace

}  // namespace zarn::uitest
