#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/settings/SettingsStore.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "game/infrastructure/LevelsMangerService.h"
#include "game/presentation/MuteChoice.h"

namespace {

using engine::settings::SettingsStore;
using game::presentation::MuteChoice;

constexpr std::string_view kLevelKey = game::infrastructure::LevelsMangerService::CURRENT_LEVEL_KEY;

TEST(MuteChoice, TheChoiceOutlivesTheGameBesideTheProgress) {
  const engine::settings::TemporaryDataDirectory data;
  const auto file = data.Path() / SettingsStore::kFileName;
  {
    auto store = std::make_shared<SettingsStore>(file);
    store->SetInt(kLevelKey, 4);
    MuteChoice choice(store);
    EXPECT_FALSE(choice.Muted()) << "sound is on until the player mutes it";
    choice.Toggle();
    store->Flush();
  }
  auto reopened = std::make_shared<SettingsStore>(file);
  MuteChoice choice(reopened);
  EXPECT_TRUE(choice.Muted());
  EXPECT_EQ(reopened->GetInt(kLevelKey), 4) << "muting keeps the progress";
  choice.Set(false);
  reopened->Flush();
  EXPECT_FALSE(MuteChoice(std::make_shared<SettingsStore>(file)).Muted());
}

// A damaged settings file never stops the game: a strange mute value reads as a choice, and
// the progress beside it stays. A file that is no JSON at all is set aside by the store; the
// choice then reads as sound on.
TEST(MuteChoice, ADamagedSettingsFileStillGivesAChoice) {
  struct Case {
    const char* text;
    bool muted;
    std::optional<std::int32_t> level;  // the progress read back, where the file still gives it
  };
  for (const Case& c : {Case{R"({"CurrenLevelIndex": 3, "Muted": 7})", true, 3},
                        Case{R"({"CurrenLevelIndex": 3, "Muted": -1})", true, 3},
                        Case{R"({"CurrenLevelIndex": 3, "Muted": 0})", false, 3},
                        Case{R"({"CurrenLevelIndex": 3, "Muted": "yes"})", false, 3},
                        Case{R"({"CurrenLevelIndex": 3})", false, 3},
                        Case{"{\"CurrenLevelIndex\": 3, \"Mu", false, std::nullopt}}) {
    SCOPED_TRACE(c.text);
    const engine::settings::TemporaryDataDirectory data;
    const auto file = data.Path() / SettingsStore::kFileName;
    std::ofstream(file) << c.text;
    auto store = std::make_shared<SettingsStore>(file);
    EXPECT_EQ(MuteChoice(store).Muted(), c.muted);
    if (c.level) {
      EXPECT_EQ(store->GetInt(kLevelKey), *c.level);
    }
  }
}

}  // namespace
