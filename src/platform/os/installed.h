#pragma once
// An interface a higher layer implements and installs at start-up, as the layer that calls it
// holds it. Calling it before the installation is a fault of the start-up: it throws, naming the
// interface, rather than doing nothing.
#include <stdexcept>
#include <string>

template <class Interface>
class Installed {
public:
    explicit constexpr Installed(const char* name) : name_(name) {}
    // nullptr uninstalls.
    void install(Interface* implementation) { implementation_ = implementation; }
    // Uninstalls implementation when it is the one installed (another may have taken its place).
    void uninstall(const Interface* implementation)
    {
        if (implementation_ == implementation)
            implementation_ = nullptr;
    }
    Interface& operator()() const
    {
        if (!implementation_)
            throw std::logic_error(std::string(name_) + " was not installed");
        return *implementation_;
    }

private:
    const char* name_;
    Interface* implementation_ = nullptr;
};
