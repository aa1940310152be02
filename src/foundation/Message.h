#pragma once

#include "foundation/VariableSet.h"

#include <string>

// The record the engine's components, the game and the scripts send each
// other. A publisher beginning with "post:" is delivered one frame later.
class Message
{
public:
    Message() = default;
    explicit Message(int integerParam) : integerParam_(integerParam) {}
    explicit Message(const std::string& publisher) : publisher_(publisher) {}
    Message(const std::string& publisher, const std::string& data) : publisher_(publisher), data_(data) {}
    Message(const std::string& publisher, int integerParam) : publisher_(publisher), integerParam_(integerParam) {}
    Message(const std::string& publisher, const std::string& data, int integerParam)
        : publisher_(publisher), data_(data), integerParam_(integerParam)
    {
    }

    // Exact, case-sensitive comparisons.
    bool is(const std::string& publisher) const { return publisher_ == publisher; }
    bool is(const std::string& publisher, const std::string& data) const
    {
        return publisher_ == publisher && data_ == data;
    }

    std::string getPublisher() const { return publisher_; }
    void setPublisher(const std::string& publisher) { publisher_ = publisher; }
    std::string getData() const { return data_; }
    std::string getTargetLayer() const { return targetLayer_; }
    void setTargetLayer(const std::string& layer) { targetLayer_ = layer; }
    int getIntegerParam() const { return integerParam_; }

    // The message's own set: changes through it change the message.
    VariableSet& getVariables() { return variables_; }
    const VariableSet& getVariables() const { return variables_; }

private:
    std::string publisher_;
    std::string targetLayer_;
    std::string data_;
    int integerParam_ = 0;
    VariableSet variables_;
};
