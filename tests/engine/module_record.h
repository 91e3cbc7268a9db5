#pragma once

#include "engine/design_state.h"

namespace juv::test {

// A module record with only the figures the string check and the assistant read.
inline TModuleData module(double power, double duanluI, double kailuV, double kailuKx, double mppV,
                          double mppMx) {
    TModuleData m;
    m.power = power;
    m.duanlu_i = duanluI;
    m.kailu_V = kailuV;
    m.kailu_kx = kailuKx;
    m.MPP_V = mppV;
    m.mpp_mx = mppMx;
    return m;
}

}  // namespace juv::test
