#pragma once

// Base of the engine's one-instance managers: it only gives them a virtual
// destructor, so a manager can be destroyed through its base.
template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

protected:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};
