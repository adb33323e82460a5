// Test helpers for the internal-error path.
#pragma once

#include <gtest/gtest.h>

#include "kelbrin/assert.h"

// The statement must end the process as a user meets it: exit code 1 and the
// error code on standard error.
#define EXPECT_INTERNAL_ERROR(stmt, code) \
  EXPECT_EXIT(stmt, ::testing::ExitedWithCode(1), "Error code: " code "\n")

// Fast form for tables: the statement must raise exactly this code.
#define EXPECT_ASSERT_CODE(stmt, expected)                          \
  do {                                                          \
    ::kb::ScopedAssertThrows kb_throws_;                        \
    try {                                                       \
      stmt;                                                     \
      ADD_FAILURE() << "no internal error, expected " << (expected); \
    } catch (const ::kb::InternalError& e) {                    \
      EXPECT_EQ(e.code, (expected));                            \
    }                                                           \
  } while (0)
