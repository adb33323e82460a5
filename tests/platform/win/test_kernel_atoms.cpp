/*
 * Checks the atom tables, which give a name a 16-bit number and hand the name back on request. The
 * tests add names to the global or the local table, find them without regard to case, read them
 * through NameOf and delete them. The tables last as long as the process, so a test has to delete
 * what it adds: the full-table test counts on an empty local table when it expects exactly 0x4000
 * names to fit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/kernel_atoms.h"

namespace {

std::string NameOf(ATOM atom, int size = 300, bool global = true) {
  std::vector<char> buffer(static_cast<size_t>(size) + 1, 'x');
  const UINT n = global ? GlobalGetAtomName(atom, buffer.data(), size) : GetAtomName(atom, buffer.data(), size);
  // The returned count leaves out the terminator: "Corvane..." read with size 4 gives "Cor" and 3.
  EXPECT_EQ(std::string(buffer.data()).size(), n);
  return buffer.data();
}

TEST(Atoms, EqualNamesGiveEqualAtomsCountedByReference) {
  const ATOM a = GlobalAddAtom("Vandelix");
  ASSERT_GE(a, 0xC000);
  EXPECT_EQ(GlobalAddAtom("VANDELIX"), a);
  EXPECT_EQ(GlobalFindAtom("vandelix"), a);
  EXPECT_EQ(NameOf(a), "Vandelix");  // the name as first added
  EXPECT_NE(GlobalAddAtom("BackgroundSearch"), a);

  EXPECT_EQ(GlobalDeleteAtom(a), 0);  // one reference left
  EXPECT_EQ(GlobalFindAtom("Vandelix"), a);
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("Vandelix"), 0);
  // A delete returns 0 when it succeeds and the atom itself when it is refused.
  EXPECT_EQ(GlobalDeleteAtom(a), a);  // no longer there: refused
  EXPECT_EQ(NameOf(a), "");
  GlobalDeleteAtom(GlobalFindAtom("BackgroundSearch"));
}

TEST(Atoms, IntegerAndInvalidNames) {
  struct Case {
    LPCSTR name;
    ATOM atom;  // 0: refused
  };
  const std::string longest(kMaxAtomName, 'n'), tooLong(kMaxAtomName + 1, 'n');
  // Integer names run from 1 to 0xBFFF (49151). "#49152" would be 0xC000, the first number used
  // for ordinary names, so it is refused, as is 0.
  const Case cases[] = {
      {"#123", 123},        {"#00042", 42},         {MAKEINTATOM(5), 5}, {"#49151", 0xBFFF},
      {"#49152", 0},        {"#0", 0},              {MAKEINTATOM(0), 0}, {nullptr, 0},
      {"", 0},              {tooLong.c_str(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddAtom(c.name), c.atom);
    EXPECT_EQ(FindAtom(c.name), c.atom);
  }
  // Reading an integer atom makes the text from its number, although nothing was stored.
  EXPECT_EQ(NameOf(123, 300, false), "#123");
  EXPECT_EQ(DeleteAtom(123), 0);  // integer atoms are never held
  EXPECT_EQ(FindAtom("#123"), 123);
  // Names that only look like numbers are ordinary names.
  for (LPCSTR name : {"#", "#12a", "12", longest.c_str()}) {
    const ATOM atom = AddAtom(name);
    EXPECT_GE(atom, 0xC000) << name;
    EXPECT_EQ(NameOf(atom, 300, false), name);
    EXPECT_EQ(DeleteAtom(atom), 0);
  }
}

TEST(Atoms, NamesAreCutToTheBuffer) {
  const ATOM a = GlobalAddAtom("CorvaneTerminologyImport");
  EXPECT_EQ(NameOf(a, 4), "Cor");
  EXPECT_EQ(NameOf(a, 1), "");
  char untouched[2] = {'q', 0};
  EXPECT_EQ(GlobalGetAtomName(a, untouched, 0), 0u);
  EXPECT_EQ(untouched[0], 'q');
  EXPECT_EQ(GlobalGetAtomName(0xC000 + 4000, untouched, 2), 0u);
  GlobalDeleteAtom(a);
}

TEST(Atoms, LocalAndGlobalTablesAreApart) {
  const ATOM local = AddAtom("Shared Name");
  EXPECT_EQ(GlobalFindAtom("Shared Name"), 0);
  const ATOM global = GlobalAddAtom("Other");
  EXPECT_EQ(FindAtom("Other"), 0);
  EXPECT_EQ(DeleteAtom(local), 0);
  EXPECT_EQ(GlobalDeleteAtom(global), 0);
}

TEST(Atoms, FullTableRefusesAndFreedAtomsAreReused) {
  std::vector<ATOM> atoms;
  for (int i = 0;; ++i) {
    const ATOM atom = AddAtom(("name " + std::to_string(i)).c_str());
    if (atom == 0) break;
    atoms.push_back(atom);
    // Ends the loop should the table never refuse a name.
    ASSERT_LT(atoms.size(), 20'000u);
  }
  EXPECT_EQ(atoms.size(), 0x4000u);  // 0xC000 to 0xFFFF
  // The name now has two references, so it takes two deletes to free its atom.
  EXPECT_EQ(AddAtom("name 7"), atoms[7]);  // a present name still counts up
  EXPECT_EQ(DeleteAtom(atoms[7]), 0);
  EXPECT_EQ(DeleteAtom(atoms[7]), 0);
  EXPECT_EQ(DeleteAtom(atoms[9]), 0);
  EXPECT_EQ(AddAtom("fresh"), atoms[7]);  // the lowest free one
  EXPECT_EQ(AddAtom("fresh 2"), atoms[9]);
  EXPECT_EQ(AddAtom("fresh 3"), 0);
  // The two fresh names took over the freed atoms, so this list again covers the whole table.
  for (ATOM atom : atoms) EXPECT_EQ(DeleteAtom(atom), 0);
  EXPECT_EQ(FindAtom("fresh"), 0);
}

}  // namespace
