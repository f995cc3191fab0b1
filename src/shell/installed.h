#pragma once
// An interface a higher layer implements and installs at start-up, as the layer that calls it
// holds it. Calling it before the installation is a fault of the start-up: it throws, naming the
// interface, rather than doing nothing.
#include <stdexcept>
#include <string>

template <class Interface>
Interface& installed(Interface* implementation, const char* name)
{
    if (!implementation)
        throw std::logic_error(std::string(name) + " was not installed");
    return *implementation;
}
