#pragma once
// A "QuestRegions" receiver recording the finish texts, for the games' tests.
#include <string>
#include <vector>

#include "game/widgets/MessageReceiver.h"

namespace minitest {

class RegionsLog : public MessageReceiver {
public:
    explicit RegionsLog(std::vector<std::string>& log) : MessageReceiver(std::string("QuestRegions")), log_(log) {}
    void Receive(std::string message) override { log_.push_back(message); }

private:
    std::vector<std::string>& log_;
};

}  // namespace minitest
