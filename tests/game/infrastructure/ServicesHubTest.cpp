/*
 * Checks the service registry without a scene, using small services that append their calls to a
 * log owned by the test. A hub files each service under the type named at registration, then
 * starts and updates them in registration order, and the log shows which calls came and when. The
 * last case covers the static Container, which follows the construction and destruction of hubs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/NullReferenceError.h"
#include "game/infrastructure/ServicesHub.h"

namespace {

using game::infrastructure::IService;
using game::infrastructure::IUpdateableService;
using game::infrastructure::ServicesHub;

using CallLog = std::vector<std::string>;

// Services that write their calls into a shared log.
class IGreeter : public virtual IService {
 public:
  // This text is the name that shows up in the hub's error messages, so the expected strings below
  // depend on it.
  static constexpr std::string_view ServiceTypeName = "tests::IGreeter";
};

class Greeter : public IGreeter {
 public:
  static constexpr std::string_view ServiceTypeName = "tests::Greeter";
  // Holds the log by reference, so each test declares the log ahead of the services that write to
  // it.
  explicit Greeter(CallLog& log) : _log(log) {}
  void Init() override { _log.push_back("greeter.init"); }

 private:
  CallLog& _log;
};

class Ticker : public IUpdateableService {
 public:
  static constexpr std::string_view ServiceTypeName = "tests::Ticker";
  Ticker(CallLog& log, std::string name) : _log(log), _name(std::move(name)) {}
  void Init() override { _log.push_back(_name + ".init"); }
  void Update() override { _log.push_back(_name + ".update"); }

 private:
  CallLog& _log;
  std::string _name;
};

// Behaves like Ticker but has a key of its own, because one hub takes a key only once.
class OtherTicker : public Ticker {
 public:
  static constexpr std::string_view ServiceTypeName = "tests::OtherTicker";
  using Ticker::Ticker;
};

TEST(ServicesHub, ResolvesByTheKeyNamedAtRegistrationNotByTheObjectsClass) {
  CallLog log;
  ServicesHub hub;
  auto greeter = std::make_unique<Greeter>(log);
  Greeter* raw = greeter.get();
  hub.RegisterService<IGreeter>(std::move(greeter));

  // The object comes back under the interface it was registered with; its own class, tried next,
  // is no key.
  EXPECT_EQ(&hub.Resolve<IGreeter>(), raw);
  try {
    hub.Resolve<Greeter>();
    FAIL() << "resolving by the object's own class must fail";
  } catch (const common::NullReferenceError& e) {
    EXPECT_STREQ(e.what(), "There is no manager of type tests::Greeter!");
  }
}

TEST(ServicesHub, ASecondRegistrationOfAKeyFailsAndKeepsTheFirst) {
  CallLog log;
  ServicesHub hub;
  auto first = std::make_unique<Ticker>(log, "first");
  Ticker* firstRaw = first.get();
  hub.RegisterService<Ticker>(std::move(first));

  try {
    hub.RegisterService<Ticker>(std::make_unique<Ticker>(log, "second"));
    FAIL() << "a second registration must fail";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Service typeof(tests::Ticker) has been registered");
  }
  EXPECT_EQ(&hub.Resolve<Ticker>(), firstRaw);
  hub.Update();
  // Only one entry: the rejected service is not updated. There is no init entry, since
  // InitServices was not called.
  EXPECT_EQ(log, (CallLog{"first.update"}));
}

TEST(ServicesHub, InitFollowsRegistrationOrderAndUpdateRunsOnlyUpdateableServicesOnce) {
  CallLog log;
  ServicesHub hub;
  // Registered by reference below, so it stays the test's own object, while the other two are
  // handed over as unique_ptr.
  Greeter outside(log);
  hub.RegisterService<Ticker>(std::make_unique<Ticker>(log, "b"))
      .RegisterService<IGreeter>(outside)
      .RegisterService<OtherTicker>(std::make_unique<OtherTicker>(log, "a"));

  hub.InitServices();
  hub.Update();
  // The names run b before a, so sorting by name would fail here. The greeter is not updateable
  // and appears only with its init.
  EXPECT_EQ(log, (CallLog{"b.init", "greeter.init", "a.init", "b.update", "a.update"}));
}

TEST(ServicesHub, ContainerIsTheNewestLiveRegistryAndNeverAFreedOne) {
  auto older = std::make_unique<ServicesHub>();
  EXPECT_EQ(&ServicesHub::Container(), older.get());
  {
    ServicesHub newer;
    EXPECT_EQ(&ServicesHub::Container(), &newer);
  }
  // The newest one went away with its scene; nothing points at it.
  EXPECT_FALSE(ServicesHub::HasContainer());
  // The older hub is still alive at this point, yet the container does not fall back to it: once
  // the newest is gone there is none.
  EXPECT_THROW(ServicesHub::Container(), common::NullReferenceError);
}

}  // namespace
