// The settings the single-graph dialog shows for the two graphs drawn as
// one line (the single-channel line graph and the templated line): taken
// from the graph before the dialog runs and given back after OK. Each
// graph adds what only it has.
#pragma once

class CLinegraphInstrument;
struct SingleGraphValues;

namespace design::single_line_values {

void Take(const ::CLinegraphInstrument& graph, SingleGraphValues& values);
void Apply(::CLinegraphInstrument& graph, const SingleGraphValues& values);

}  // namespace design::single_line_values
