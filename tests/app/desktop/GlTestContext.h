#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/desktop/SdlWindow.h"

namespace desktop_test {

// Tests that draw: one hidden window with a GL context per suite, on SDL's offscreen video
// driver so no display is needed. Without any GL at all the suite is skipped, saying why.
class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static app::desktop::SdlWindow* Window() { return _window.get(); }

 private:
  static std::unique_ptr<app::desktop::SdlWindow> _window;
  static std::string _error;
};

}  // namespace desktop_test
