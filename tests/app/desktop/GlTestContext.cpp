/*
 * Opens one hidden 320 by 180 window for the whole suite and holds it in a static member; when
 * that fails, SetUp skips each test and prints the reason kept in _error.
 */
#include "GlTestContext.h"

#include <cstdlib>

namespace desktop_test {

std::unique_ptr<app::desktop::SdlWindow> GlTest::_window;
std::string GlTest::_error;

void GlTest::SetUpTestSuite() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  app::desktop::SdlWindow::Settings settings;
  settings.width = 320;
  settings.height = 180;
  settings.hidden = true;
  settings.vsync = false;
  _window = app::desktop::SdlWindow::Open(settings, _error);
}

void GlTest::TearDownTestSuite() { _window.reset(); }

void GlTest::SetUp() {
  if (_window == nullptr) GTEST_SKIP() << "no GL context can be created on this machine: " << _error;
}

}  // namespace desktop_test
