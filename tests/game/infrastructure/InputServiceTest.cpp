/*
 * Drives InputService frame by frame with a scripted pointer and checks the steering vector it
 * reports. Each helper sets one pointer state and runs one Update, so a test reads as the sequence
 * of frames a player's finger would make. While a drag is followed, x is the movement since the
 * last frame divided by the screen width and z is 1; otherwise the vector is zero.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/infrastructure/InputService.h"

namespace {

using common::Vec3;
using game::infrastructure::InputService;
using game::infrastructure::IPointerSource;
using game::infrastructure::PointerState;

// A pointer whose state the test sets before each frame.
class ScriptedPointer : public IPointerSource {
 public:
  explicit ScriptedPointer(float width) : width(width) {}
  PointerState Pointer() const override { return state; }
  float ScreenWidth() const override { return width; }

  PointerState state;
  float width;
};

class InputServiceTest : public ::testing::Test {
 protected:
  InputServiceTest() {
    auto source = std::make_unique<ScriptedPointer>(1080.0f);
    // The service takes ownership of the source, so this raw pointer is kept for changing its
    // state and is valid only while input lives.
    pointer = source.get();
    input = std::make_unique<InputService>(std::move(source));
    input->Init();
  }

  void Frame(PointerState state) {
    pointer->state = state;
    input->Update();
  }
  // The press frame sets the first two flags together: the pointer is already held in the frame it
  // goes down. The release frame sets neither.
  void Press(float x) { Frame({true, true, false, x}); }
  void Hold(float x) { Frame({false, true, false, x}); }
  void Release(float x) { Frame({false, false, true, x}); }

  ScriptedPointer* pointer = nullptr;
  std::unique_ptr<InputService> input;
};

TEST_F(InputServiceTest, ADragReportsTheSidewaysMovementOfEachFrameAsAFractionOfTheWidth) {
  input->EnableInput(true);
  Press(300.0f);
  EXPECT_EQ(input->InputVector(), Vec3(0.0f, 0.0f, 1.0f));  // the press frame never steers
  Hold(354.0f);
  // (354 - 300) / 1080 = 0.05.
  EXPECT_NEAR(input->InputVector().x, 0.05f, 1e-6f);
  EXPECT_EQ(input->InputVector().z, 1.0f);
  Hold(354.0f);
  EXPECT_EQ(input->InputVector(), Vec3(0.0f, 0.0f, 1.0f));  // holding still runs straight
  Hold(246.0f);
  // Measured from the previous frame, not from the press: (246 - 354) / 1080 = -0.1.
  EXPECT_NEAR(input->InputVector().x, -0.1f, 1e-6f);
  Release(246.0f);
  EXPECT_EQ(input->InputVector(), Vec3::Zero());
  Frame({});
  EXPECT_EQ(input->InputVector(), Vec3::Zero());
}

TEST_F(InputServiceTest, WhileOffNothingIsReadAndSwitchingOffZeroesTheInput) {
  Press(300.0f);
  Hold(500.0f);
  EXPECT_EQ(input->InputVector(), Vec3::Zero());

  input->EnableInput(true);
  Press(300.0f);
  Hold(408.0f);
  // The drag had moved by 108 pixels, so there is a nonzero input to clear here.
  input->EnableInput(false);
  EXPECT_EQ(input->InputVector(), Vec3::Zero());
  Hold(900.0f);
  EXPECT_EQ(input->InputVector(), Vec3::Zero());
}

TEST_F(InputServiceTest, SwitchingOnAgainKeepsTheStateLeftFromBefore) {
  input->EnableInput(true);
  Press(300.0f);
  Hold(354.0f);
  input->EnableInput(true);
  EXPECT_NEAR(input->InputVector().x, 0.05f, 1e-6f);
  Hold(408.0f);
  // (408 - 354) / 1080: the last position survived the second EnableInput(true), and so did the
  // running drag.
  EXPECT_NEAR(input->InputVector().x, 0.05f, 1e-6f);
  EXPECT_EQ(input->InputVector().z, 1.0f);
}

TEST_F(InputServiceTest, SwitchedOnWhileAlreadyHeldItWaitsForAFreshPress) {
  input->EnableInput(true);
  Hold(540.0f);
  EXPECT_EQ(input->InputVector(), Vec3::Zero());  // no jump of 540 / 1080 sideways
  Hold(600.0f);
  EXPECT_EQ(input->InputVector(), Vec3::Zero());
  Release(600.0f);
  Press(100.0f);
  Hold(208.0f);
  // The fresh press at 100 is the new origin: (208 - 100) / 1080 = 0.1.
  EXPECT_NEAR(input->InputVector().x, 0.1f, 1e-6f);
  EXPECT_EQ(input->InputVector().z, 1.0f);
}

TEST_F(InputServiceTest, TheScreenWidthIsTakenOnceAtInit) {
  pointer->width = 540.0f;  // a resize after start-up does not change the scale
  input->EnableInput(true);
  Press(0.0f);
  Hold(108.0f);
  // 108 / 1080 = 0.1; with the resized width it would be 0.2.
  EXPECT_NEAR(input->InputVector().x, 0.1f, 1e-6f);
}

}  // namespace
