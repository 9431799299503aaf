// Ties the protocol's names to classes: builds request texts by class and
// turns received answer and event texts into typed objects by their "ID".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "devices/wearable/protocol/CommandBase.h"

namespace QZR::Orvo::Commands {

class CommandFactory {
 public:
  using Maker = std::function<std::shared_ptr<CommandBase>()>;

  // The one factory; its table is built on the first call.
  static CommandFactory& Instance();

  template <typename Request, typename... Args>
  std::string BuildRequestText(Args&&... args) const {
    return Request(std::forward<Args>(args)...).ToText();
  }

  // The object registered under the text's "ID", filled from the text
  // whatever FromText answered; empty for a text that is not a JSON object
  // with a string "ID" of the table. Never throws.
  std::shared_ptr<CommandBase> Create(std::string text) const;

  size_t Size() const { return table_.size(); }

 private:
  CommandFactory();
  std::unordered_map<std::string, Maker> table_;
};

}  // namespace QZR::Orvo::Commands
