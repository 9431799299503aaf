/*
 * Hands out the program's single AcquisitionProgram, built when Program() is first called.
 */
#include "acquisition/AcquisitionProgram.h"

namespace acq {

AcquisitionProgram& Program() {
  static AcquisitionProgram program;
  return program;
}

}  // namespace acq
