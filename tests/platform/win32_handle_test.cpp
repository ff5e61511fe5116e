/*
 * Runs one set of ownership tests over many kinds of Windows handle. Each kind names its owner
 * type and supplies Make and Alive, and the typed fixture combines them, so a new kind needs just
 * such a struct and an entry in Kinds. The tests keep the raw handle next to the owner and ask
 * Alive afterwards whether the system object is really gone.
 */
#include "platform/win32_handle.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <type_traits>
#include <utility>

namespace zarn {
namespace {

// One kind of handle: how a test makes one and tells whether it still exists.
struct BitmapKind {
  using Owner = UniqueBitmap;
  static HBITMAP Make() { return CreateBitmap(4, 4, 1, 32, nullptr); }
  // GetObjectType returns 0 for a handle that is no longer valid, so a destroyed bitmap compares
  // unequal.
  static bool Alive(HBITMAP bitmap) { return GetObjectType(bitmap) == OBJ_BITMAP; }
};

struct FontKind {
  using Owner = UniqueFont;
  static HFONT Make() {
    LOGFONTW font{};
    // A negative height asks for the character height rather than the cell height.
    font.lfHeight = -12;
    return CreateFontIndirectW(&font);
  }
  static bool Alive(HFONT font) { return GetObjectType(font) == OBJ_FONT; }
};

// Builds its owner from NullableHandleTraits directly, with DeleteObject as the function that
// destroys the handle.
struct BrushKind {
  using Owner = UniqueHandle<NullableHandleTraits<HBRUSH, &DeleteObject>>;
  static HBRUSH Make() { return CreateSolidBrush(RGB(1, 2, 3)); }
  static bool Alive(HBRUSH brush) { return GetObjectType(brush) == OBJ_BRUSH; }
};

struct PenKind {
  using Owner = UniqueHandle<NullableHandleTraits<HPEN, &DeleteObject>>;
  static HPEN Make() { return CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); }
  static bool Alive(HPEN pen) { return GetObjectType(pen) == OBJ_PEN; }
};

struct MenuKind {
  using Owner = UniqueMenu;
  static HMENU Make() { return CreatePopupMenu(); }
  static bool Alive(HMENU menu) { return IsMenu(menu) != FALSE; }
};

struct AcceleratorTableKind {
  using Owner = UniqueAcceleratorTable;
  static HACCEL Make() {
    ACCEL entry{FVIRTKEY | FCONTROL, 'R', 100};
    return CreateAcceleratorTableW(&entry, 1);
  }
  // With no destination the call returns the number of entries, 1 for the table made above and 0
  // for a destroyed one.
  static bool Alive(HACCEL table) { return CopyAcceleratorTableW(table, nullptr, 0) > 0; }
};

struct MemoryDCKind {
  using Owner = UniqueMemoryDC;
  static HDC Make() { return CreateCompatibleDC(nullptr); }
  static bool Alive(HDC dc) { return GetObjectType(dc) == OBJ_MEMDC; }
};

struct IconKind {
  using Owner = UniqueIcon;
  // The icon from LoadIconA is shared and must not be destroyed, so the owner gets a copy.
  static HICON Make() { return CopyIcon(LoadIconA(nullptr, IDI_APPLICATION)); }
  static bool Alive(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    // GetIconInfo creates both bitmaps for the caller; without these calls each check would leak
    // them.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return true;
  }
};

struct EventKind {
  using Owner = UniqueKernelObject;
  static HANDLE Make() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  // The event is never signalled, so a live one times out at once; only an invalid handle gives
  // WAIT_FAILED.
  static bool Alive(HANDLE event) { return WaitForSingleObject(event, 0) != WAIT_FAILED; }
};

// A scratch file that goes with its last handle; "none" is
// INVALID_HANDLE_VALUE here, not null.
struct FileKind {
  using Owner = UniqueFileHandle;
  static HANDLE Make() {
    char folder[MAX_PATH + 1] = {};
    char path[MAX_PATH + 1] = {};
    GetTempPathA(sizeof folder, folder);
    // Passing 0 makes the system choose a unique name and create the file, which the next call
    // then opens again.
    GetTempFileNameA(folder, "zh", 0, path);
    return CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  }
  static bool Alive(HANDLE file) {
    DWORD flags = 0;
    return GetHandleInformation(file, &flags) != FALSE;
  }
};

template <typename Kind>
class UniqueHandleTest : public ::testing::Test {
 protected:
  using Owner = typename Kind::Owner;
  using Handle = typename Owner::Handle;

  static Handle Make() {
    const Handle handle = Kind::Make();
    // Shows that Alive recognises a fresh handle; otherwise a later "not alive" would prove
    // nothing.
    EXPECT_TRUE(Kind::Alive(handle));
    return handle;
  }
};

using Kinds = ::testing::Types<BitmapKind, FontKind, BrushKind, PenKind, MenuKind, MemoryDCKind,
                               IconKind, EventKind, AcceleratorTableKind, FileKind>;
TYPED_TEST_SUITE(UniqueHandleTest, Kinds);

TYPED_TEST(UniqueHandleTest, OwnsOneHandleAndCannotBeCopied) {
  using Owner = typename TestFixture::Owner;
  // Checked at compile time: a copy would leave two owners destroying the same handle.
  static_assert(!std::is_copy_constructible_v<Owner> && !std::is_copy_assignable_v<Owner>);
  static_assert(std::is_nothrow_move_constructible_v<Owner>);
  EXPECT_FALSE(Owner());
}

TYPED_TEST(UniqueHandleTest, DestroysItsHandleWhenItGoes) {
  const auto handle = TestFixture::Make();
  {
    const typename TestFixture::Owner owner(handle);
    EXPECT_TRUE(owner);
    EXPECT_EQ(handle, owner.Get());
  }
  // Asked right after the scope ends, with nothing created in between that could be given the same
  // handle value.
  EXPECT_FALSE(TypeParam::Alive(handle));
}

TYPED_TEST(UniqueHandleTest, MovesHandOverTheHandleAndAssignmentDestroysTheOldOne) {
  using Owner = typename TestFixture::Owner;
  const auto first = TestFixture::Make();
  const auto second = TestFixture::Make();
  Owner source(first);
  Owner moved(std::move(source));
  // The source must be empty after the move, or both owners would destroy first.
  EXPECT_FALSE(source);
  EXPECT_EQ(first, moved.Get());

  Owner target(second);
  // Here the target already holds a handle: second has to be destroyed, while first passes over
  // unharmed.
  target = std::move(moved);
  EXPECT_FALSE(TypeParam::Alive(second));
  EXPECT_TRUE(TypeParam::Alive(first));
  EXPECT_FALSE(moved);
  EXPECT_EQ(first, target.Get());
}

TYPED_TEST(UniqueHandleTest, ResetDestroysTheHandleItHeld) {
  const auto first = TestFixture::Make();
  const auto second = TestFixture::Make();
  typename TestFixture::Owner owner(first);
  owner.Reset(second);
  EXPECT_FALSE(TypeParam::Alive(first));
  EXPECT_EQ(second, owner.Get());
  // Without an argument the owner destroys what it holds and ends up empty.
  owner.Reset();
  EXPECT_FALSE(TypeParam::Alive(second));
  EXPECT_FALSE(owner);
}

TYPED_TEST(UniqueHandleTest, ReleaseGivesTheHandleBackUndestroyed) {
  const auto handle = TestFixture::Make();
  {
    typename TestFixture::Owner owner(handle);
    EXPECT_EQ(handle, owner.Release());
    // The emptied owner goes out of scope next and must leave the released handle alone.
    EXPECT_FALSE(owner);
  }
  EXPECT_TRUE(TypeParam::Alive(handle));
  // After Release the test itself is responsible for the handle, so a new owner takes it. Close
  // gives a result to check, which destruction cannot.
  typename TestFixture::Owner cleanup(handle);
  EXPECT_TRUE(cleanup.Close());
  EXPECT_FALSE(TypeParam::Alive(handle));
}

}  // namespace
}  // namespace zarn
