#pragma once
// An interface a higher layer implements and installs, as the layer that calls it holds it: the
// one way a lower layer asks a higher one. The holder is declared beside the interface, installed
// by the layer above and emptied by the owning layer's reset.
//
// The holder's type says how it is reached, so that the compiler refuses the other way:
// - Installed<X>, a service (what is asked must be done), through operator(): calling it before
//   the installation is a fault of the start-up, so it throws, naming the interface, rather than
//   doing nothing.
// - InstalledWatcher<X>, a watcher (what is only told: status to draw, a run that ended), through
//   ifInstalled(): with none installed (tests, benchmarks, tools) nobody is told.
#include <stdexcept>
#include <string>

namespace installed_detail {

template <class Interface>
class Holder {
public:
    Holder() = default;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // implementation must stay alive while it is installed.
    void install(Interface& implementation) { implementation_ = &implementation; }
    // Uninstalls implementation when it is the one installed (another may have taken its place).
    void uninstall(const Interface* implementation)
    {
        if (implementation_ == implementation)
            implementation_ = nullptr;
    }
    // The owning layer's reset: nothing installed.
    void reset() { implementation_ = nullptr; }

protected:
    Interface* implementation_ = nullptr;
};

}  // namespace installed_detail

template <class Interface>
class Installed : public installed_detail::Holder<Interface> {
public:
    explicit constexpr Installed(const char* name) : name_(name) {}

    Interface& operator()() const
    {
        if (!this->implementation_)
            throw std::logic_error(std::string(name_) + " was not installed");
        return *this->implementation_;
    }

private:
    const char* name_;
};

template <class Interface>
class InstalledWatcher : public installed_detail::Holder<Interface> {
public:
    Interface* ifInstalled() const { return this->implementation_; }
};
