#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "internal_error.h"
#include "kelbrin/except.h"

namespace {

// Every test starts and must end with nothing in flight.
class ExceptTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(co_ExcTypes.InFlight()); }
  void TearDown() override { EXPECT_FALSE(co_ExcTypes.InFlight()); }
};

kb::JumpBuffer Snapshot() { return co_JumpBuf; }
bool Same(const kb::JumpBuffer& a, const kb::JumpBuffer& b) {
  return std::memcmp(a.ab_Bytes, b.ab_Bytes, sizeof a.ab_Bytes) == 0;
}

TEST_F(ExceptTest, GlobalsAndTypeNumbers) {
  EXPECT_EQ(GetJumpBuf(), &co_JumpBuf);
  EXPECT_EQ(GetExcTypes(), &co_ExcTypes);
  EXPECT_EQ(sizeof(co_JumpBuf), 20u);
  // The one record drew the first two numbers at load.
  EXPECT_EQ(co_ExcTypes.i_IntType, 0);
  EXPECT_EQ(co_ExcTypes.i_SecondType, 1);
  EXPECT_EQ(co_ExcTypes.i_CurrType, -1);
  EXPECT_GE(ct_ExcTypeNumber::i_Number, 2);
}

TEST_F(ExceptTest, LocalJumpBufRestoresTheWholeBuffer) {
  const kb::JumpBuffer before = Snapshot();
  {
    ct_LocalJumpBuf saved;
    std::memset(co_JumpBuf.ab_Bytes, 0xA5, sizeof co_JumpBuf.ab_Bytes);
  }
  EXPECT_TRUE(Same(co_JumpBuf, before));
}

TEST_F(ExceptTest, GuardGivesCodeOrNothing) {
  EXPECT_EQ(kb::CatchInt([] {}), std::nullopt);
  for (int code : {1, 3, 4, 5, 0, -2}) {
    const auto caught = kb::CatchInt([&] { RaiseError(code); });
    ASSERT_TRUE(caught.has_value()) << code;
    EXPECT_EQ(*caught, code);
    EXPECT_EQ(co_ExcTypes.i_Value, code);
    EXPECT_STREQ(co_ExcTypes.pc_TypeName, "int");
    EXPECT_FALSE(co_ExcTypes.InFlight());
  }
}

TEST_F(ExceptTest, NestedGuardsRestoreTheOuterBuffer) {
  const kb::JumpBuffer outside = Snapshot();
  kb::JumpBuffer outer{}, inner{}, afterInner{};
  std::optional<int> innerCode;
  const auto outerCode = kb::CatchInt([&] {
    outer = Snapshot();
    innerCode = kb::CatchInt([&] {
      inner = Snapshot();
      RaiseError(3);
    });
    afterInner = Snapshot();
    EXPECT_FALSE(co_ExcTypes.InFlight());  // the inner guard handled and cleared it
    RaiseError(4);                         // so this one reaches the outer guard
  });
  EXPECT_EQ(innerCode, 3);
  EXPECT_EQ(outerCode, 4);
  EXPECT_FALSE(Same(outer, outside));  // each guard sets its own mark
  EXPECT_FALSE(Same(inner, outer));
  EXPECT_TRUE(Same(afterInner, outer));
  EXPECT_TRUE(Same(co_JumpBuf, outside));
}

// Throws an error object while the record names the other kind, as a
// thrower of a second exception type would.
[[noreturn]] void ThrowSecondKind() {
  co_ExcTypes.SetCurrExcType(co_ExcTypes.i_SecondType);
  co_ExcTypes.pc_TypeName = "other";
  throw kb::IntError{7};
}

TEST_F(ExceptTest, OtherKindsPassTheIntGuardUnchanged) {
  struct Case {
    const char* name;
    void (*thrower)();
    int16_t expectedType;  // the record the outer guard sees
  };
  const Case cases[] = {
      {"second type number", &ThrowSecondKind, co_ExcTypes.i_SecondType},
      {"standard exception", [] { throw std::runtime_error("disk"); }, -1},
  };
  for (const auto& c : cases) {
    bool innerReturned = false;
    int16_t seenType = -5;
    const bool caught = kb::CatchAny([&] {
      (void)kb::CatchInt([&] { c.thrower(); });
      innerReturned = true;
    });
    // CatchAny cleared the record; look at it from a guard that rethrows.
    EXPECT_TRUE(caught) << c.name;
    EXPECT_FALSE(innerReturned) << c.name;
    (void)kb::CatchAny([&] {
      try {
        (void)kb::CatchInt([&] { c.thrower(); });
      } catch (...) {
        seenType = co_ExcTypes.i_CurrType;
        throw;
      }
    });
    EXPECT_EQ(seenType, c.expectedType) << c.name;
  }
}

TEST_F(ExceptTest, StandardHandlersDoNotSwallowErrorCodes) {
  bool swallowed = false;
  const auto code = kb::CatchInt([&] {
    try {
      RaiseError(5);
    } catch (const std::exception&) {
      swallowed = true;
    }
  });
  EXPECT_FALSE(swallowed);
  EXPECT_EQ(code, 5);
}

TEST_F(ExceptTest, AbandonedFramesAreUnwound) {
  std::vector<int> order;
  struct Owner {
    std::vector<int>& log;
    int id = 0;
    ~Owner() { log.push_back(id); }
  };
  const auto code = kb::CatchInt([&] {
    Owner a{order, 1};
    [&] {
      Owner b{order, 2};
      RaiseError(1);
    }();
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST_F(ExceptTest, RecordStateErrors) {
  EXPECT_ASSERT_CODE(co_ExcTypes.ClearCurrExcType(), "EXCEPT C56");
  co_ExcTypes.SetCurrExcType(co_ExcTypes.i_SecondType);
  EXPECT_ASSERT_CODE(co_ExcTypes.SetCurrExcType(co_ExcTypes.i_IntType), "EXCEPT C50");
  EXPECT_ASSERT_CODE(RaiseError(1), "EXCEPT C50");  // raising before the last one was handled
  co_ExcTypes.ClearCurrExcType();
  // The test seam's failures are not exceptions of the system: even a guard
  // for every kind lets them through.
  EXPECT_ASSERT_CODE((void)kb::CatchAny([] { co_ExcTypes.ClearCurrExcType(); }), "EXCEPT C56");
}

TEST(ExceptDeathTest, RecordStateErrorsEndTheProgram) {
  EXPECT_INTERNAL_ERROR(
      {
        co_ExcTypes.SetCurrExcType(co_ExcTypes.i_IntType);
        co_ExcTypes.SetCurrExcType(co_ExcTypes.i_IntType);
      },
      "EXCEPT C50");
  EXPECT_INTERNAL_ERROR(co_ExcTypes.ClearCurrExcType(), "EXCEPT C56");
}

void ReportAndExit() {
  std::fputs("library terminate\n", stderr);
  std::_Exit(3);
}

// The death-test machinery catches what its statement throws, so the
// unguarded throw happens on a thread of its own.
void RaiseUnguarded(int code) {
  std::thread([code] { RaiseError(code); }).join();
}

TEST(ExceptDeathTest, ThrowWithoutGuardEndsAbnormally) {
  EXPECT_EXIT(RaiseUnguarded(1), ::testing::KilledBySignal(SIGABRT), "");
  // The library's handler runs first; an error escaping a noexcept callback
  // takes the same path.
  EXPECT_EXIT(
      {
        kb::SetTerminate(&ReportAndExit);
        [] () noexcept { RaiseError(4); }();
      },
      ::testing::ExitedWithCode(3), "library terminate");
  // A null handler still ends the program.
  EXPECT_EXIT(
      {
        kb::SetTerminate(nullptr);
        RaiseUnguarded(1);
      },
      ::testing::KilledBySignal(SIGABRT), "");
}

TEST(ExceptDeathTest, UnexpectedCallsTerminate) {
  EXPECT_EXIT(
      {
        kb::SetTerminate(&ReportAndExit);
        kb::Unexpected();
      },
      ::testing::ExitedWithCode(3), "library terminate");
}

TEST(Except, HandlerSettersReturnThePrevious) {
  const kb::ExcHandler initialTerminate = pf_Terminate;
  const kb::ExcHandler initialUnexpected = pf_Unexpected;
  EXPECT_NE(initialTerminate, nullptr);
  EXPECT_EQ(initialUnexpected, &kb::Terminate);
  EXPECT_EQ(kb::SetTerminate(&ReportAndExit), initialTerminate);
  EXPECT_EQ(kb::SetTerminate(initialTerminate), &ReportAndExit);
  EXPECT_EQ(kb::SetUnexpected(&ReportAndExit), initialUnexpected);
  EXPECT_EQ(kb::SetUnexpected(initialUnexpected), &ReportAndExit);
  EXPECT_EQ(pf_Terminate, initialTerminate);
  EXPECT_EQ(pf_Unexpected, initialUnexpected);
}

}  // namespace
