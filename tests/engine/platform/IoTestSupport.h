#pragma once
// GoogleTest support for IoResult: EXPECT_TRUE(IoOk(result)) shows the
// error's kind and message when it fails.
#include <gtest/gtest.h>

#include "engine/platform/IoResult.h"

template <class T>
::testing::AssertionResult IoOk(const engine::IoResult<T>& result) {
    if (result) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << engine::ToString(result.kind()) << ": " << result.error().message;
}
