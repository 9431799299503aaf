// One input channel of a recorder: its status record (which channel,
// whether a sensor is plugged in, which one, the recorder's status word).
#pragma once

#include "devices/wearable/commands/ChannelStatusCommands.h"

namespace QZR::Utils {

class Channel {
 public:
  virtual ~Channel() = default;

  virtual bool IsActive() const { return record_.connected != 0; }
  virtual void SetRecord(const Orvo::Commands::ChannelStatusRecord& record) { record_ = record; }

  const Orvo::Commands::ChannelStatusRecord& Record() const { return record_; }

 protected:
  Orvo::Commands::ChannelStatusRecord record_;
};

}  // namespace QZR::Utils
