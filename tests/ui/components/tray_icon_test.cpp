/*
 * Checks what the notification-area icon tells the shell and when, along with its numbering, its
 * limit of 100 and its defaults. Calls on the icon end in records at the shell seam, which the
 * fixture keeps in sent, and a test compares their order as text such as "add 1" or looks into a
 * single record. Setting a result to FALSE plays a shell that refuses. Visible is what the program
 * asked for and Registered what the shell accepted, and several tests drive the two apart. The
 * last ones cover a restarted taskbar and the end of many icons with clicks still waiting.
 */
#include "ui/components/TrayIcon.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ansi_text.h"
#include "tests/ui/components/tray_icon_fixture.h"
#include "ui/components/TrayCallbackWindow.h"
#include "ui/framework/image_list.h"

namespace zarn::uitest {

namespace {

// A menu or a message may let these go inside their own calls: only an
// IdlePtr may free them.
static_assert(!std::is_destructible_v<TTrayIcon>);
static_assert(!std::is_destructible_v<TCallbackWindow>);

using Strings = std::vector<std::string>;

// The numbers in the order of the list itself, unsorted, so that a test can check the order too.
std::vector<UINT> ListedIds() {
  std::vector<UINT> ids;
  for (const auto& entry : TrayIconList()) ids.push_back(entry.id);
  return ids;
}

}  // namespace

TEST_F(TrayIconTest, IdentifiersCountUpAndTheNewestIsUsedAgainAfterItGoes) {
  auto first = MakeIcon();
  auto second = MakeIcon();
  EXPECT_EQ(1u, first->IconId());
  EXPECT_EQ(2u, second->IconId());

  second.reset();
  auto again = MakeIcon();
  EXPECT_EQ(2u, again->IconId());

  // Only the newest one's number comes back; the list keeps creation order.
  first.reset();
  // A new number is one above the newest icon's, not the lowest free one: with only 2 left the
  // next is 3, and 1 stays unused.
  auto third = MakeIcon();
  EXPECT_EQ(3u, third->IconId());
  EXPECT_EQ((std::vector<UINT>{2, 3}), ListedIds());
}

TEST_F(TrayIconTest, TheHundredAndFirstIconFailsWithItsMessageAndLeavesNothingBehind) {
  std::vector<IdlePtr<TTrayIcon>> icons;
  // Made without pictures and never shown, so the shell hears nothing of them, as the last check
  // confirms.
  for (int i = 0; i < 100; ++i) icons.push_back(MakeIcon(false));
  EXPECT_EQ(100u, icons.back()->IconId());

  try {
    // The constructor throws, so no object remains to clean up after itself; the list must be as
    // it was before the attempt.
    MakeIdlePtr<TTrayIcon>(&Host());
    FAIL() << "a 101st icon was made";
  } catch (const ENotifyIconError& error) {
    // The message is kept as ANSI text and is widened for the comparison.
    EXPECT_EQ(L"タスクトレイにアイコンを登録できません。", AnsiToWide(error.what()));
  }
  EXPECT_EQ(100u, TrayIconList().size());
  EXPECT_EQ(100u, TrayIconList().back().id);

  // The failed one took no place: after one goes, one more fits.
  icons.pop_back();
  icons.push_back(MakeIcon(false));
  EXPECT_EQ(100u, icons.back()->IconId());
  EXPECT_EQ(Strings{}, SentMessages());
}

TEST_F(TrayIconTest, AnAddSendsTheVersionOneRecordForTheCallbackWindow) {
  auto icon = MakeIcon();
  icon->SetVisible(true);

  ASSERT_EQ(Strings{"add 1"}, SentMessages());
  const TNotifyIconData& data = sent[0].data;
  EXPECT_EQ(sizeof(TNotifyIconData), data.cbSize);
  // The record has the size of the first version of the ANSI structure, and the shell reads its
  // layout from cbSize. A field added to the record would break this.
  EXPECT_EQ(static_cast<DWORD>(NOTIFYICONDATAA_V1_SIZE), data.cbSize);
  EXPECT_EQ(FindCallbackWindow(), data.hWnd);
  EXPECT_NE(HostHandle(), data.hWnd) << "the callback window is a window of its own";
  EXPECT_EQ(1u, data.uID);
  EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), data.uFlags);
  // Part of the contract between the record and the callback window: the shell sends this number
  // back with each mouse message. It lies in the WM_USER range, which starts at 0x0400.
  EXPECT_EQ(0x04C8u, data.uCallbackMessage);
  EXPECT_EQ(icon->Icon().Handle(), data.hIcon);
  EXPECT_EQ("TipHelp", sent[0].Tip());
  EXPECT_TRUE(icon->Registered());
  // The callback window only receives: it is never shown, and it is top-level
  // so that broadcasts reach it.
  EXPECT_FALSE(IsWindowVisible(data.hWnd));
  EXPECT_EQ(data.hWnd, GetAncestor(data.hWnd, GA_ROOT));
}

// What is set, what remains of it after the cut, and the flags the add must then carry.
struct TTipCase {
  const char* name;
  std::wstring given;
  std::wstring kept;
  UINT flags;
};

class TrayIconTipTest : public TrayIconTest, public testing::WithParamInterface<TTipCase> {};

TEST_P(TrayIconTipTest, TheTipIsCutToSixtyTwoBytesAndAnEmptyOneDropsTheTipFlag) {
  auto icon = MakeIcon();
  // Set before the icon is shown, so the tip travels in the add and one record is all there is.
  icon->SetTipHelp(WideToAnsi(GetParam().given));
  icon->SetVisible(true);

  EXPECT_EQ(WideToAnsi(GetParam().kept), icon->TipHelp());
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(GetParam().flags, sent[0].data.uFlags);
  EXPECT_EQ(icon->TipHelp(), sent[0].Tip());
  // Every byte after the tip is zero.
  const std::size_t length = icon->TipHelp().size();
  // The first version's tip field has 64 bytes, so a full tip of 62 leaves two zeros. A shorter
  // tip must not leave remains of other text behind it.
  for (std::size_t i = length; i < sizeof sent[0].data.szTip; ++i) {
    ASSERT_EQ(0, sent[0].data.szTip[i]) << "byte " << i;
  }
}

// The cut counts bytes but keeps whole characters: 62 letters and "cdef" are 66 bytes and lose
// four, while 61 letters and a double-byte character would be 63, so only the 61 stay.
INSTANTIATE_TEST_SUITE_P(
    Tips, TrayIconTipTest,
    testing::Values(TTipCase{"Empty", L"", L"", NIF_MESSAGE | NIF_ICON},
                    TTipCase{"SixtyTwoBytesStay", std::wstring(62, L'a'), std::wstring(62, L'a'),
                             NIF_MESSAGE | NIF_ICON | NIF_TIP},
                    TTipCase{"LongerIsCut", std::wstring(62, L'b') + L"cdef", std::wstring(62, L'b'),
                             NIF_MESSAGE | NIF_ICON | NIF_TIP},
                    // 31 double-byte characters are 62 bytes; a 32nd does not fit.
                    TTipCase{"JapaneseFits", std::wstring(31, L'実') + L"行",
                             std::wstring(31, L'実'), NIF_MESSAGE | NIF_ICON | NIF_TIP},
                    // The 62nd byte would be half a character: it goes too.
                    TTipCase{"NoHalfCharacter", std::wstring(61, L'x') + L"中止",
                             std::wstring(61, L'x'), NIF_MESSAGE | NIF_ICON | NIF_TIP}),
    [](const testing::TestParamInfo<TTipCase>& info) { return std::string(info.param.name); });

TEST_F(TrayIconTest, ChangesWhileShownAreModifiedAndHidingOrDestroyingDeletes) {
  auto icon = MakeIcon();
  icon->SetTipHelp("before");  // not shown yet: nothing to tell the shell
  icon->SetVisible(true);
  icon->SetTipHelp("after");
  icon->SetTipHelp("after");  // no change, no request
  icon->Icon().SetHandle(NewIconPicture());
  TIcon other;
  other.SetHandle(NewIconPicture());
  // The icon takes a copy, so the caller's picture may change or go without touching what the
  // shell shows.
  icon->SetIcon(&other);
  icon->SetIcon(&icon->Icon());  // its own picture: no change
  icon->SetVisible(false);
  EXPECT_FALSE(icon->Registered());
  icon->SetVisible(true);
  icon.reset();

  // In order: shown, new tip, new picture, copied picture, hidden, shown again, destroyed. The
  // early tip, the repeated tip and the icon's own picture add nothing.
  EXPECT_EQ((Strings{"add 1", "modify 1", "modify 1", "modify 1", "delete 1", "add 1", "delete 1"}),
            SentMessages());
  EXPECT_EQ("after", sent[1].Tip());
  // A copy of the other picture, not the other picture itself.
  EXPECT_NE(nullptr, sent[3].data.hIcon);
  EXPECT_NE(other.Handle(), sent[3].data.hIcon);
  EXPECT_NE(sent[2].data.hIcon, sent[3].data.hIcon);
}

TEST_F(TrayIconTest, ARefusedAddOrModifyRaisesAndARefusedDeleteDoesNot) {
  auto icon = MakeIcon();
  results[NIM_ADD] = FALSE;
  EXPECT_THROW(icon->SetVisible(true), ENotifyIconError);
  // The wish to be visible outlives the refusal; that is what lets a taskbar that comes later pick
  // the icon up.
  EXPECT_TRUE(icon->Visible());
  EXPECT_FALSE(icon->Registered());
  icon->SetTipHelp("no request while the shell does not show it");

  results[NIM_ADD] = TRUE;
  // Hiding an icon the shell never took sends no delete, which is why the list at the end has two
  // adds for icon 1 in a row.
  icon->SetVisible(false);
  icon->SetVisible(true);
  ASSERT_TRUE(icon->Registered());

  results[NIM_MODIFY] = FALSE;
  EXPECT_THROW(icon->SetTipHelp("refused"), ENotifyIconError);
  // The new tip is stored although the call raised, so a caller that catches the error finds the
  // property changed.
  EXPECT_EQ("refused", icon->TipHelp());
  EXPECT_THROW(icon->Icon().SetHandle(NewIconPicture()), ENotifyIconError);

  results[NIM_DELETE] = FALSE;
  // A refused delete is swallowed and the icon counts as unregistered all the same.
  EXPECT_NO_THROW(icon->SetVisible(false));
  EXPECT_FALSE(icon->Registered());

  // The add at the end of loading is refused the same way.
  auto loaded = MakeIcon();
  results[NIM_ADD] = FALSE;
  loaded->ReadState();
  loaded->SetVisible(true);
  // SetVisible only recorded the wish during loading, so the error surfaces here, from Loaded.
  EXPECT_THROW(loaded->Loaded(), ENotifyIconError);
  EXPECT_TRUE(loaded->Visible());
  EXPECT_FALSE(loaded->Registered());
  EXPECT_EQ((Strings{"add 1", "add 1", "modify 1", "modify 1", "delete 1", "add 2"}), SentMessages());
}

TEST_F(TrayIconTest, WithoutAnyPictureTheIconStaysInvisible) {
  // The test program has no icon resource, and the host window no icon.
  auto icon = MakeIcon(false);
  EXPECT_EQ(nullptr, icon->CurrentIconHandle());
  icon->SetVisible(true);
  // The request does not stick: without a picture there is nothing to add, and Visible falls back
  // to false without an error.
  EXPECT_FALSE(icon->Visible());
  EXPECT_EQ(Strings{}, SentMessages());
  EXPECT_EQ(Strings{}, errorBoxes);
}

TEST_F(TrayIconTest, WithoutItsOwnPictureTheIconShowsTheOwnerWindowsIcon) {
  TIcon windowIcon;
  windowIcon.SetHandle(NewIconPicture());
  SendMessageW(HostHandle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(windowIcon.Handle()));
  auto icon = MakeIcon(false);
  icon->SetVisible(true);
  // WM_SETICON lends the handle to the window without giving it away, so it is taken back before
  // windowIcon goes.
  SendMessageW(HostHandle(), WM_SETICON, ICON_BIG, 0);

  ASSERT_EQ(Strings{"add 1"}, SentMessages());
  EXPECT_EQ(windowIcon.Handle(), sent[0].data.hIcon);
  // A picture of its own goes before the window's as soon as there is one.
  icon->Icon().SetHandle(NewIconPicture());
  EXPECT_EQ(icon->Icon().Handle(), sent.back().data.hIcon);
}

TEST_F(TrayIconTest, DuringLoadingVisibleIsOnlyRecordedAndTheTipStartsEmpty) {
  auto stored = MakeIcon();
  auto unstored = MakeIcon();
  EXPECT_EQ("TipHelp", stored->TipHelp()) << "an icon made in code";

  stored->ReadState();
  stored->SetTipHelp("Zarn");
  stored->SetVisible(true);
  // Called twice on purpose: loading does not nest, and the single Loaded below ends it.
  unstored->ReadState();
  unstored->ReadState();
  unstored->SetVisible(true);
  EXPECT_EQ(Strings{}, SentMessages());

  stored->Loaded();
  unstored->Loaded();
  ASSERT_EQ((Strings{"add 1", "add 2"}), SentMessages());
  EXPECT_EQ("Zarn", sent[0].Tip());
  // ReadState dropped the default "TipHelp", and no stored value replaced it. The empty tip then
  // leaves NIF_TIP out of the flags.
  EXPECT_EQ("", sent[1].Tip());
  EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON), sent[1].data.uFlags);

  // After loading, Visible acts at once again.
  unstored->SetVisible(false);
  EXPECT_EQ("delete 2", SentMessages().back());
}

TEST_F(TrayIconTest, SettersKeepTheirDefaultsAndBounds) {
  auto icon = MakeIcon();
  EXPECT_EQ(500, icon->AnimateRate());
  EXPECT_TRUE(icon->AutoPopup());
  EXPECT_TRUE(icon->Enabled());
  EXPECT_FALSE(icon->Visible());
  EXPECT_EQ(nullptr, icon->LBPopupMenu());
  EXPECT_EQ(nullptr, icon->RBPopupMenu());
  EXPECT_EQ(nullptr, icon->AnimateIcons());

  // Pairs of given and stored rate: anything below 100 is raised to 100, so 99 and -5 both end
  // there, while 250 stays.
  const std::pair<int, int> rates[] = {{99, 100}, {-5, 100}, {100, 100}, {250, 250}};
  for (const auto& [given, stored] : rates) {
    icon->SetAnimateRate(given);
    EXPECT_EQ(stored, icon->AnimateRate()) << "given " << given;
  }

  icon->SetIcon(nullptr);
  EXPECT_TRUE(icon->Icon().Empty());
}

TEST_F(TrayIconTest, ADestroyedMenuOrImageListClearsEveryPropertyThatReferredToIt) {
  auto icon = MakeIcon();
  auto menu = std::make_unique<TRecordingPopupMenu>();
  auto other = std::make_unique<TRecordingPopupMenu>();
  auto images = std::make_unique<TImageList>(16, 16);
  icon->SetLBPopupMenu(menu.get());
  // One menu in two properties: its end must clear both, not just the first one found.
  icon->SetRBPopupMenu(menu.get());
  icon->SetAnimateIcons(images.get());

  menu.reset();
  EXPECT_EQ(nullptr, icon->LBPopupMenu());
  EXPECT_EQ(nullptr, icon->RBPopupMenu());
  images.reset();
  EXPECT_EQ(nullptr, icon->AnimateIcons());

  // A menu replaced, or an icon gone first, no longer hears of it.
  icon->SetLBPopupMenu(other.get());
  icon->SetLBPopupMenu(nullptr);
  icon->SetRBPopupMenu(other.get());
  // If the menu still knew the icon, its own end on the next line would reach into freed memory.
  icon.reset();
  other.reset();
}

TEST_F(TrayIconTest, ATaskbarCreatedBroadcastAddsEveryVisibleIconAgain) {
  auto shown = MakeIcon();
  auto hidden = MakeIcon();
  auto refused = MakeIcon();
  shown->SetVisible(true);
  results[NIM_ADD] = FALSE;
  // Raises, but leaves the icon visible and unregistered, so the broadcast has to bring it in as
  // well.
  EXPECT_THROW(refused->SetVisible(true), ENotifyIconError);  // no taskbar yet, say
  results[NIM_ADD] = TRUE;
  sent.clear();

  PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  // The broadcast is posted, so its effect comes only while pumping. The extra 50 ms after it
  // would show a fifth record.
  ASSERT_TRUE(PumpUntil([&] { return sent.size() >= 4; }, 5000)) << testing::PrintToString(SentMessages());
  PumpFor(50);

  // Each visible icon is deleted before it is added, whether or not the shell had it. Icon 2 is
  // hidden and gets no record.
  EXPECT_EQ((Strings{"delete 1", "add 1", "delete 3", "add 3"}), SentMessages());
  EXPECT_TRUE(shown->Registered());
  EXPECT_FALSE(hidden->Registered());
  EXPECT_TRUE(refused->Registered());
  EXPECT_EQ("TipHelp", sent[1].Tip());
  EXPECT_EQ(shown->Icon().Handle(), sent[1].data.hIcon);
}

TEST_F(TrayIconTest, ARefusedAddAfterTheTaskbarCameBackIsShownAndTheOthersStillCome) {
  auto first = MakeIcon();
  auto second = MakeIcon();
  first->SetVisible(true);
  second->SetVisible(true);
  sent.clear();
  bool refusedOnce = false;
  // Takes the place of the fixture's hook while it is held, yet writes to the same list. Only the
  // first add is refused, so icon 2 can show that the loop went on.
  const auto refusingOnce = InstallHook(ShellNotifyHook(), [&](DWORD message, const TNotifyIconData& data) {
    sent.push_back({message, data});
    if (message == NIM_ADD && !refusedOnce) {
      refusedOnce = true;
      return FALSE;
    }
    return TRUE;
  });

  // Sent straight to the window, so all the records are there on return and no pumping is needed.
  SendMessageW(FindCallbackWindow(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);

  EXPECT_EQ((Strings{"delete 1", "add 1", "delete 2", "add 2"}), SentMessages());
  EXPECT_FALSE(first->Registered());
  EXPECT_TRUE(second->Registered());
  // No caller of the program's is there to catch an error raised in a message handler, so it is
  // shown in an error box, once for the one refusal.
  EXPECT_EQ(Strings{ENotifyIconError().what()}, errorBoxes);
  errorBoxes.clear();
}

TEST_F(TrayIconTest, NoWindowOrThreadOutlivesManyIconsWithClicksPending) {
  // This fixture does not restore the session's double-click time, so the test does. It uses no
  // ASSERT before that, as leaving early would skip the restore.
  const UINT savedTime = GetDoubleClickTime();
  SetDoubleClickTime(5000);  // every wait is still running when its icon goes
  {
    std::vector<IdlePtr<TTrayIcon>> icons;
    for (int i = 0; i < 100; ++i) {
      icons.push_back(MakeIcon());
      icons.back()->SetVisible(true);
      icons.back()->OnClick = [this](TTrayIcon&) { events.push_back("click"); };
      Notify(*icons.back(), WM_LBUTTONDOWN);
      Notify(*icons.back(), WM_LBUTTONUP);
    }
    // One waiting thread for each pending click; no OnMouseUp is set, so every release started
    // one.
    EXPECT_EQ(threadsBefore + 100, ThreadCount());
    EXPECT_NE(nullptr, FindCallbackWindow());
  }
  SetDoubleClickTime(savedTime);
  PumpFor(100);
  EXPECT_EQ(Strings{}, events);
  EXPECT_EQ(100, std::count_if(sent.begin(), sent.end(),
                               [](const TSentRecord& record) { return record.message == NIM_DELETE; }));
  // TearDown checks that the threads and the callback window are gone.
}

}  // namespace zarn::uitest
