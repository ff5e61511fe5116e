/*
 * Checks that a claim belongs to the schedule file itself and not to one spelling of its path, and
 * that the claim's holder can be found and called forward. The tests use real files in a temporary
 * folder and a hidden window as the holder. A claim lasts as long as its object, so resetting the
 * pointer is what frees the file.
 */
#include "platform/schedule_claim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32_handle.h"
#include "tests/platform/temp_folder_fixture.h"

namespace zarn::wintest {

namespace {

// The call returns 0 on failure and the size it needs when the buffer is too small; in both cases
// the path comes back unchanged.
std::string ShortPath(const std::string& path) {
  char shorter[MAX_PATH] = {};
  const DWORD length = GetShortPathNameA(path.c_str(), shorter, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::string(shorter) : path;
}

std::string Upper(std::string text) {
  CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

class ScheduleClaimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryA((FFolder / "Long Folder Name").c_str(), nullptr);
    CreateDirectoryA((FFolder / "Long Folder Name\\sub").c_str(), nullptr);
    FFile = FFolder / "Long Folder Name\\ZarnTab Schedule.xml";
    WriteBytes(FFile, "<zarntab/>");
    WriteBytes(FFolder / "other.xml", "<zarntab/>");
    // Created without WS_VISIBLE, so it never shows; the claim just needs a real window handle.
    FWindow.Reset(CreateWindowExW(0, L"STATIC", L"holder", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(FWindow);
  }

  // The same file in every form a user or a shortcut may give it.
  std::vector<std::string> SameFile() const {
    return {FFile,
            Upper(FFile),
            FFolder / "long folder name\\zarntab schedule.xml",
            FFolder / "Long Folder Name\\sub\\..\\.\\ZarnTab Schedule.xml",
            ShortPath(FFile),
            FFolder / "Long Folder Name/ZarnTab Schedule.xml"};
  }

  TempFolder FFolder;
  std::string FFile;
  UniqueWindow FWindow;
};

TEST_F(ScheduleClaimTest, EveryFormOfAPathNamesOneFileAndAnotherFileIsAnother) {
  const std::wstring identity = ScheduleFileIdentity(FFile);
  // With an empty identity the comparisons below could all hold without any file having been told
  // apart.
  ASSERT_FALSE(identity.empty());
  for (const std::string& path : SameFile()) EXPECT_EQ(identity, ScheduleFileIdentity(path)) << path;
  EXPECT_NE(identity, ScheduleFileIdentity(FFolder / "other.xml"));
  // A file that is not there yet still has one name in every form.
  EXPECT_EQ(ScheduleFileIdentity(FFolder / "missing.xml"), ScheduleFileIdentity(Upper(FFolder / "x\\..\\missing.xml")));
}

TEST_F(ScheduleClaimTest, AClaimedFileCannotBeClaimedAgainUntilItsClaimGoes) {
  auto claim = TScheduleClaim::TryClaim(FFile, FWindow.Get());
  ASSERT_NE(nullptr, claim);
  for (const std::string& path : SameFile()) {
    EXPECT_EQ(nullptr, TScheduleClaim::TryClaim(path, nullptr)) << path;
    // The refused claim passed a null window, so this also shows that it did not replace the
    // holder's.
    EXPECT_EQ(FWindow.Get(), TScheduleClaim::HolderWindow(path)) << path;
  }
  // Two schedules, two claims.
  auto other = TScheduleClaim::TryClaim(FFolder / "other.xml", nullptr);
  EXPECT_NE(nullptr, other);
  // A claim made without a window reads the same as no claim here, so null does not prove that a
  // file is free.
  EXPECT_EQ(nullptr, TScheduleClaim::HolderWindow(FFolder / "other.xml"));

  claim.reset();
  EXPECT_EQ(nullptr, TScheduleClaim::HolderWindow(FFile));
  // Claimed through another spelling than the first claim's, which shows the file itself was
  // released.
  EXPECT_NE(nullptr, TScheduleClaim::TryClaim(Upper(FFile), nullptr));
}

TEST_F(ScheduleClaimTest, TheHolderIsAskedToComeForwardAndNobodyElse) {
  const UINT message = TScheduleClaim::ComeForwardMessage();
  ASSERT_NE(0u, message);
  EXPECT_FALSE(TScheduleClaim::AskHolderToComeForward(FFile));
  auto claim = TScheduleClaim::TryClaim(FFile, FWindow.Get());
  ASSERT_NE(nullptr, claim);
  EXPECT_TRUE(TScheduleClaim::AskHolderToComeForward(Upper(FFile)));
  MSG posted = {};
  // The filter lets through this one message and PM_REMOVE takes it off the queue, so a second
  // peek finds something only if it was posted twice.
  ASSERT_TRUE(PeekMessageW(&posted, FWindow.Get(), message, message, PM_REMOVE));
  EXPECT_FALSE(PeekMessageW(&posted, FWindow.Get(), message, message, PM_REMOVE)) << "posted twice";
}

}  // namespace

}  // namespace zarn::wintest
