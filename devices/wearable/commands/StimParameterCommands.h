// Stimulation session parameters and the recorder's stored stimulation
// programs: the parameter block travels as 36 members (pairs AB and CD,
// then channels A to D), numbers as they are and enumerations by name.
#pragma once

#include <cstdint>

#include "devices/wearable/api/OrvoApi.h"
#include "devices/wearable/commands/SimpleCommand.h"

namespace QZR::Orvo::Commands {

// Writes the block's members into content; a value without a name in its
// enumeration goes as "".
void WriteStimParameters(const OrvoStimSessionParameters& block, nlohmann::json& content);
// Reads the members in record order, each stored as it is read; with
// skipModalityAB the modality members of channels A and B are not read.
void ReadStimParameters(const nlohmann::json& content, OrvoStimSessionParameters& block, bool skipModalityAB);

struct StimParametersContent {
  OrvoStimSessionParameters record{};
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

// "ProgramPos", "Name" (at most the 129 bytes of its field, up to a NUL)
// and the block; read back as "Name" (cut to 128 characters), "ProgramPos"
// and the block without the modalities of channels A and B, which the
// recorder's program answer does not carry.
struct StimProgramContent {
  OrvoStimProgram record{};
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

namespace names {
inline constexpr char kUploadStimSession[] = "UploadStimSessionParameters";
inline constexpr char kGetStimSession[] = "GetStimSessionParameters";
inline constexpr char kUploadStimProgram[] = "UploadCustomStimProgram";
inline constexpr char kGetStimProgram[] = "GetStimProgramParameters";
inline constexpr char kProgramPos[] = "ProgramPos";
}  // namespace names

using CommandUploadStimSessionParametersRequest = SimpleRequest<names::kUploadStimSession, StimParametersContent>;
using CommandUploadStimSessionParametersResponse = SimpleResponse<names::kUploadStimSession>;
using CommandGetStimSessionParametersRequest = SimpleRequest<names::kGetStimSession>;
using CommandGetStimSessionParametersResponse = SimpleResponse<names::kGetStimSession, StimParametersContent>;
using CommandUploadCustomStimProgramRequest = SimpleRequest<names::kUploadStimProgram, StimProgramContent>;
using CommandUploadCustomStimProgramResponse = SimpleResponse<names::kUploadStimProgram>;
using CommandGetStimProgramParametersRequest =
    SimpleRequest<names::kGetStimProgram, NumberMember<uint8_t, names::kProgramPos>>;
using CommandGetStimProgramParametersResponse = SimpleResponse<names::kGetStimProgram, StimProgramContent>;

}  // namespace QZR::Orvo::Commands
