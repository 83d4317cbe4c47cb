// Named key sets: the scan-code strings the field editors are given, the
// lookup of keys in them, and the display types' cells.
#include "runtime/ui/key_set.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/ui/display_type.h"

namespace {

namespace scan = rt::scan;
using rt::ui::KeySet;

TEST(UiKeySet, NamedKeysGiveTheScanCodesOfTheKeys) {
  struct Case {
    KeySet set;
    std::string codes;
  };
  const Case cases[] = {
      {KeySet{}, ""},
      {KeySet{scan::f1, scan::f4, scan::pgUp}, ";>I"},
      {KeySet{scan::ctrlLeft, scan::ctrlRight, scan::up, scan::down, scan::f1, scan::f4, scan::f5, scan::f9, scan::pgUp,
              scan::pgDn},
       "stHP;>?CIQ"},
      {KeySet{scan::left, scan::right, scan::ins, scan::del, scan::home, scan::end}, "KMRSGO"},
      {KeySet{scan::f2, scan::f3, scan::f6, scan::f7, scan::f8, scan::f10}, "<=@ABD"},
      {KeySet{scan::f5, scan::f5}, "?"},  // a key named twice is in the set once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes);
    EXPECT_EQ(c.set.scanCodes(), c.codes);
    std::string assigned = "old";
    assigned = c.set;  // as a field editor's exit keys are set
    EXPECT_EQ(assigned, c.codes);
  }
}

TEST(UiKeySet, HoldsExtendedKeysOnlyNeverTheCharacterOfTheirScanCode) {
  constexpr KeySet set{scan::f1, scan::pgUp, scan::ctrlLeft};
  EXPECT_TRUE(set.contains(rt::keys::f1));
  EXPECT_TRUE(set.contains(rt::keys::pgUp));
  EXPECT_TRUE(set.contains(rt::keys::ctrlLeft));
  EXPECT_FALSE(set.contains(rt::keys::ctrlRight));
  EXPECT_FALSE(set.contains(rt::keys::f10));
  // Typed ";", "I" and "s" share the scan codes' characters but are no keys of the set.
  for (const char* typed : {";", "I", "s"}) EXPECT_FALSE(set.contains(rt::Key{typed})) << typed;
  EXPECT_FALSE(set.contains(rt::Key{}));
  static_assert(set.contains(scan::pgUp) && !set.contains(scan::pgDn));
}

TEST(UiKeySet, JoinedSetsKeepTheOrderAndHoldEachKeyOnce) {
  constexpr KeySet entry{scan::ctrlLeft, scan::ctrlRight, scan::f5};
  constexpr KeySet pages{scan::pgUp, scan::f5, scan::pgDn};
  static_assert((entry + pages).scanCodes() == "st?IQ");
  static_assert((pages + entry).scanCodes() == "I?Qst");
  static_assert((entry + KeySet{}).scanCodes() == entry.scanCodes());
  KeySet full;
  for (char c = 'a'; c < 'a' + static_cast<char>(KeySet::capacity); ++c) full = full + KeySet{c};
  EXPECT_EQ(full.scanCodes().size(), KeySet::capacity);
  EXPECT_NO_THROW(full = full + KeySet{'a'});  // already held: nothing to add
  EXPECT_THROW(full = full + KeySet{'A'}, std::length_error);
}

TEST(UiDisplayType, CellOfEachDisplayType) {
  ASSERT_TRUE(rt::ui::cellSizeOf("C").has_value());
  EXPECT_EQ(rt::ui::cellSizeOf("C")->width, 8);
  EXPECT_EQ(rt::ui::cellSizeOf("C")->height, 8);
  ASSERT_TRUE(rt::ui::cellSizeOf("H").has_value());
  EXPECT_EQ(rt::ui::cellSizeOf("H")->width, 9);
  EXPECT_EQ(rt::ui::cellSizeOf("H")->height, 14);
  for (const char* other : {"", "c", "h", "CH", "C ", "M"})
    EXPECT_FALSE(rt::ui::cellSizeOf(other).has_value()) << other;
}

}  // namespace
