// The module records of the tests: one data sheet of a module that can exist, which a test
// changes where its case is about.
#pragma once

#include <string>

#include "engine/design_state.h"

namespace juv::test {

// The figures a test usually changes; the defaults meet every rule of a catalogue row.
struct ModuleFigures {
    double power = 250;
    double MPP_V = 30;
    double mpp_i = 8.3;
    double kailu_V = 37.5;
    double duanlu_i = 8.9;
    double kailu_kx = -0.34;
    double mpp_mx = -110;
};

inline TModuleData moduleRecord(const std::string& maker = "Acme", const std::string& type = "X1",
                                const ModuleFigures& figures = {}) {
    TModuleData m;
    m.product_name = maker;
    m.strings_type = type;
    m.power = figures.power;
    m.MPP_V = figures.MPP_V;
    m.mpp_i = figures.mpp_i;
    m.kailu_V = figures.kailu_V;
    m.duanlu_i = figures.duanlu_i;
    m.panel_maxv = 1000;
    m.efficient = 15;
    m.area = 1.63;
    m.material = "mono";
    m.kailu_kx = figures.kailu_kx;
    m.duanlu_dx = 0.05;
    m.mpp_mx = figures.mpp_mx;
    m.i_mx = 0.04;
    return m;
}

// The six figures the string check and the sizing assistant read, in the order of the
// engine tests' tables.
inline TModuleData module(double power, double duanluI, double kailuV, double kailuKx, double mppV,
                          double mppMx) {
    return moduleRecord("", "",
                        {.power = power,
                         .MPP_V = mppV,
                         .kailu_V = kailuV,
                         .duanlu_i = duanluI,
                         .kailu_kx = kailuKx,
                         .mpp_mx = mppMx});
}

}  // namespace juv::test
