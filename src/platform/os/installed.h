#pragma once
// An interface a higher layer implements and installs, as the layer that calls it holds it: the
// one way a lower layer asks a higher one. The holder is declared beside the interface, installed
// by the layer above and emptied by the owning layer's reset.
//
// A service (what is asked must be done) is reached through operator(): calling it before the
// installation is a fault of the start-up, so it throws, naming the interface, rather than doing
// nothing. A watcher (what is only told: status to draw, a run that ended) is reached through
// ifInstalled(): with none installed (tests, benchmarks, tools) nobody is told.
#include <stdexcept>
#include <string>

template <class Interface>
class Installed {
public:
    explicit constexpr Installed(const char* name) : name_(name) {}
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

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

    Interface& operator()() const
    {
        if (!implementation_)
            throw std::logic_error(std::string(name_) + " was not installed");
        return *implementation_;
    }
    Interface* ifInstalled() const { return implementation_; }

private:
    const char* name_;
    Interface* implementation_ = nullptr;
};
