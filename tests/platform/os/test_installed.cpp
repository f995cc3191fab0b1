// A service is reached only as a service and a watcher only as a watcher: the holder's type
// refuses the other way at compile time.
#include "platform/os/installed.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct Asked {
    virtual ~Asked() = default;
    virtual int value() = 0;
};
struct Answers : Asked {
    explicit Answers(int v) : v_(v) {}
    int value() override { return v_; }
    int v_;
};

template <class Holder>
concept CalledAsService = requires(const Holder& h)
{
    h();
};
template <class Holder>
concept ToldAsWatcher = requires(const Holder& h)
{
    h.ifInstalled();
};

static_assert(CalledAsService<Installed<Asked>> && !ToldAsWatcher<Installed<Asked>>);
static_assert(ToldAsWatcher<InstalledWatcher<Asked>> && !CalledAsService<InstalledWatcher<Asked>>);

TEST(Installed, AServiceUsedBeforeItsInstallationThrowsNamingIt)
{
    Installed<Asked> service{"Asked"};
    EXPECT_THAT([&] { service(); },
                ::testing::ThrowsMessage<std::logic_error>(::testing::StrEq("Asked was not installed")));
    Answers one(1), two(2);
    service.install(one);
    EXPECT_EQ(service().value(), 1);
    // Another took its place: the first one going leaves it.
    service.install(two);
    service.uninstall(&one);
    EXPECT_EQ(service().value(), 2);
    service.reset();
    EXPECT_THROW(service(), std::logic_error);
}

TEST(Installed, AWatcherIsToldOnlyWhileInstalled)
{
    InstalledWatcher<Asked> watcher;
    EXPECT_EQ(watcher.ifInstalled(), nullptr);
    Answers one(1), two(2);
    watcher.install(one);
    EXPECT_EQ(watcher.ifInstalled(), &one);
    watcher.uninstall(&two);
    EXPECT_EQ(watcher.ifInstalled(), &one);
    watcher.uninstall(&one);
    EXPECT_EQ(watcher.ifInstalled(), nullptr);
    watcher.install(two);
    watcher.reset();
    EXPECT_EQ(watcher.ifInstalled(), nullptr);
}

}  // namespace
